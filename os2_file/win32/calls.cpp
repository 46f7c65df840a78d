// The Win32 calls as the module makes them (calls.h), each with the numbers
// it shares with the layer held against <windows.h>'s.
#include "os2_file/win32/calls.h"

#include <windows.h>

static_assert(win32::kAttributeReadOnly == FILE_ATTRIBUTE_READONLY, "as Windows numbers it");
static_assert(win32::kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY, "as Windows numbers it");
static_assert(win32::kErrorFileNotFound == ERROR_FILE_NOT_FOUND, "as Windows numbers it");
static_assert(win32::kErrorPathNotFound == ERROR_PATH_NOT_FOUND, "as Windows numbers it");
static_assert(win32::kErrorTooManyOpenFiles == ERROR_TOO_MANY_OPEN_FILES, "as Windows numbers it");
static_assert(win32::kErrorAccessDenied == ERROR_ACCESS_DENIED, "as Windows numbers it");
static_assert(win32::kErrorInvalidHandle == ERROR_INVALID_HANDLE, "as Windows numbers it");
static_assert(win32::kErrorSharingViolation == ERROR_SHARING_VIOLATION, "as Windows numbers it");
static_assert(win32::kErrorInvalidParameter == ERROR_INVALID_PARAMETER, "as Windows numbers it");
static_assert(win32::kErrorFilenameExcedRange == ERROR_FILENAME_EXCED_RANGE, "as Windows numbers it");

namespace win32 {

namespace {

unsigned long Answer(BOOL succeeded) { return succeeded ? 0 : GetLastError(); }

FILETIME Native(const FileTime &time) { return FILETIME{time.low, time.high}; }
FileTime Ours(const FILETIME &time) { return FileTime{time.dwLowDateTime, time.dwHighDateTime}; }

}  // namespace

unsigned long WideFromAnsi(const char *text, wchar_t *out, int capacity, int *length) {
  *length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, out, capacity);
  return Answer(*length != 0);
}

unsigned long FullPath(const wchar_t *path, wchar_t *out, unsigned long capacity,
                       unsigned long *length) {
  *length = GetFullPathNameW(path, capacity, out, nullptr);
  return Answer(*length != 0);
}

unsigned long OpenForAttributes(const wchar_t *path, Handle *out) {
  // No FILE_FLAG_BACKUP_SEMANTICS: without it a directory cannot be opened.
  // Windows checks no share mode for an open that asks for attributes alone,
  // of this handle or of any other; every share mode is given all the same,
  // so that nothing here would ever withhold the file from another program.
  const HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  *out = file;
  return 0;
}

unsigned long QueryInformation(Handle file, FileInformation *out) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return GetLastError();
  *out = FileInformation{information.dwFileAttributes, Ours(information.ftCreationTime),
                         Ours(information.ftLastAccessTime), Ours(information.ftLastWriteTime),
                         static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 |
                             information.nFileSizeLow};
  return 0;
}

unsigned long QueryAllocation(Handle file, std::uint64_t *out) {
  FILE_STANDARD_INFO information;
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &information, sizeof information)) {
    return GetLastError();
  }
  *out = static_cast<std::uint64_t>(information.AllocationSize.QuadPart);
  return 0;
}

unsigned long SetTimes(Handle file, const FileTime *creation, const FileTime *access,
                       const FileTime *write) {
  FILETIME times[3];
  const FileTime *const given[3] = {creation, access, write};
  const FILETIME *pointers[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    if (given[i] == nullptr) continue;
    times[i] = Native(*given[i]);
    pointers[i] = &times[i];
  }
  return Answer(SetFileTime(file, pointers[0], pointers[1], pointers[2]));
}

unsigned long Close(Handle file) { return Answer(CloseHandle(file)); }

}  // namespace win32
