// The file platform on Windows (os2_file/file_platform.h): each operation a
// few Win32 calls, made through calls.h, errors returned as OS/2 codes
// (error_codes.h), the name made the path Windows opens by long_paths.h.  A
// handle is the Windows handle: only its lower 32 bits are significant, as
// 64-bit Windows keeps them for 32-bit programs, so it fits the 32-bit
// ULONG of a 64-bit Windows build and is sign-extended back.
#include <cstdint>
#include <optional>

#include "civil_time/file_time.h"
#include "os2_file/file_platform.h"
#include "os2_file/win32/calls.h"
#include "os2_file/win32/error_codes.h"
#include "os2_file/win32/long_paths.h"

namespace {

using os2_win32::ErrorFromWindows;
using os2_win32::kLongestPath;
using os2_win32::LongPathOf;

win32::Handle HandleOf(HFILE handle) {
  return reinterpret_cast<win32::Handle>(
      static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(handle))));
}

HFILE FileOf(win32::Handle handle) {
  return static_cast<HFILE>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

// A time the file does not keep is zero ticks.
std::optional<std::time_t> MomentOf(const win32::FileTime &time) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(time.high) << 32 | time.low;
  if (ticks == 0) return std::nullopt;
  return MomentOfFileTimeTicks(ticks);
}

win32::FileTime FileTimeOf(std::time_t moment) {
  const std::uint64_t ticks = FileTimeTicksOf(moment);
  return win32::FileTime{static_cast<std::uint32_t>(ticks),
                         static_cast<std::uint32_t>(ticks >> 32)};
}

}  // namespace

namespace file_platform {

// The file is opened for its attributes alone: a stamp reads and writes no
// data, and no share mode another program holds withholds them.
APIRET OpenToStamp(const char *name, HFILE *out) {
  wchar_t path[kLongestPath];
  const APIRET named = LongPathOf(name, path);
  if (named != NO_ERROR) return named;
  win32::Handle file;
  const unsigned long error = win32::OpenForAttributes(path, &file);
  if (error != 0) return ErrorFromWindows(error);
  // A directory cannot be opened so, nor is one taken from a file system
  // that would open it; what is no file at all has no information to give.
  win32::FileInformation information{};
  if (win32::QueryInformation(file, &information) != 0 ||
      (information.attributes & win32::kAttributeDirectory) != 0) {
    win32::Close(file);
    return ERROR_ACCESS_DENIED;
  }
  *out = FileOf(file);
  return NO_ERROR;
}

APIRET Query(HFILE file, FileFacts *out) {
  win32::FileInformation information;
  unsigned long error = win32::QueryInformation(HandleOf(file), &information);
  if (error != 0) return ErrorFromWindows(error);
  std::uint64_t allocated;
  error = win32::QueryAllocation(HandleOf(file), &allocated);
  if (error != 0) return ErrorFromWindows(error);
  out->creation = MomentOf(information.creation);
  out->access = MomentOf(information.access);
  out->write = MomentOf(information.write);
  out->size = information.size;
  out->allocated = allocated;
  out->read_only = (information.attributes & win32::kAttributeReadOnly) != 0;
  return NO_ERROR;
}

// All three in one call, the creation time among them: Windows sets it like
// the other two.
APIRET SetTimes(HFILE file, const std::optional<std::time_t> &creation,
                const std::optional<std::time_t> &access, const std::optional<std::time_t> &write) {
  const std::optional<std::time_t> *const given[3] = {&creation, &access, &write};
  win32::FileTime times[3];
  for (int i = 0; i < 3; ++i) {
    // Stamps start in 1980, far past 1601, where the count begins.
    if (*given[i]) times[i] = FileTimeOf(**given[i]);
  }
  const unsigned long error = win32::SetTimes(HandleOf(file), creation ? &times[0] : nullptr,
                                              access ? &times[1] : nullptr,
                                              write ? &times[2] : nullptr);
  return error == 0 ? NO_ERROR : ErrorFromWindows(error);
}

APIRET Close(HFILE file) {
  const unsigned long error = win32::Close(HandleOf(file));
  return error == 0 ? NO_ERROR : ErrorFromWindows(error);
}

}  // namespace file_platform
