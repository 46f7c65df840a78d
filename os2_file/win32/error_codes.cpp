// The errors a stamp meets by name, which Windows numbers as OS/2 does
// (OS/2's codes are where Windows's came from), held so below; calls.cpp
// holds the same numbers against <windows.h>'s.
#include "os2_file/win32/error_codes.h"

#include "os2_file/file_platform.h"
#include "os2_file/win32/calls.h"

namespace {

struct Named {
  unsigned long windows;
  APIRET os2;
};

constexpr Named kNamed[] = {
    {win32::kErrorFileNotFound, ERROR_FILE_NOT_FOUND},
    {win32::kErrorPathNotFound, ERROR_PATH_NOT_FOUND},
    {win32::kErrorTooManyOpenFiles, ERROR_TOO_MANY_OPEN_FILES},
    {win32::kErrorAccessDenied, ERROR_ACCESS_DENIED},
    {win32::kErrorInvalidHandle, ERROR_INVALID_HANDLE},
    {win32::kErrorSharingViolation, ERROR_SHARING_VIOLATION},
    {win32::kErrorInvalidParameter, ERROR_INVALID_PARAMETER},
    {win32::kErrorFilenameExcedRange, ERROR_FILENAME_EXCED_RANGE},
};

constexpr bool NumberedAlike() {
  for (const Named &named : kNamed) {
    if (named.windows != named.os2) return false;
  }
  return true;
}

static_assert(NumberedAlike(), "each error a stamp meets by name is its own OS/2 code");

}  // namespace

namespace os2_win32 {

APIRET ErrorFromWindows(unsigned long error) {
  for (const Named &named : kNamed) {
    if (named.windows == error) return named.os2;
  }
  return file_platform::kNoOs2Code;
}

}  // namespace os2_win32
