// The file platform on Windows (file_platform.h): each operation a few
// Win32 calls, made through win32_calls.h, errors returned as OS/2 codes
// (which Windows numbers alike).  A handle is the Windows handle: only its
// lower 32 bits are significant, as 64-bit Windows keeps them for 32-bit
// programs, so it fits the 32-bit ULONG of a 64-bit Windows build and is
// sign-extended back.
#include <cstdint>
#include <cwchar>
#include <optional>

#include "civil_time/file_time.h"
#include "os2_file/file_platform.h"
#include "os2_file/win32_calls.h"

namespace {

// The longest path Windows takes, in characters, with the \\?\ prefix that
// lifts the 260-character limit.
constexpr unsigned long kLongestPath = 32768;

// The codes a stamp meets, which Windows numbers as OS/2 does; any other is
// `otherwise`.
APIRET ErrorFromWindows(unsigned long error, APIRET otherwise) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_SHARING_VIOLATION:
    case ERROR_INVALID_PARAMETER:
    case ERROR_FILENAME_EXCED_RANGE:
      return error;
    default:
      return otherwise;
  }
}

win32::Handle HandleOf(HFILE handle) {
  return reinterpret_cast<win32::Handle>(
      static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(handle))));
}

HFILE FileOf(win32::Handle handle) {
  return static_cast<HFILE>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

bool StartsWith(const wchar_t *text, const wchar_t *prefix) {
  return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

// What follows a device namespace's prefix (\\?\, \\.\ or \??\) names a file
// on a drive or a share, not a device (GLOBALROOT\Device\Null, pipe\...,
// COM1) nor a volume (C: alone).
bool NamesADriveOrShare(const wchar_t *rest) {
  return (rest[0] != L'\0' && rest[1] == L':' && rest[2] == L'\\') ||
         StartsWith(rest, L"UNC\\");
}

// \\?\ and the rest; the rest of at most `length` characters and its NUL.
void InLongPathNamespace(const wchar_t *rest, std::size_t length, wchar_t *path) {
  std::wmemmove(path + 4, rest, length + 1);
  std::wmemcpy(path, L"\\\\?\\", 4);
}

// The name the host gave, in its code page, as the path CreateFileW takes:
// made whole (GetFullPathNameW, which also resolves . and ..) and given the
// \\?\ prefix, so that a path longer than 260 characters is opened too.  A
// device's name (NUL, CON, COM1) comes back in the \\.\ namespace, naming
// no drive's file: refused here.  (GetFileType would tell too, but Wine
// reads the file for it, which moves the last-access time of a file whose
// stamp is then refused.)
APIRET LongPathOf(const char *name, wchar_t (&path)[kLongestPath]) {
  // The name as the host gave it, and below (`path`, the caller's) the whole
  // path: two buffers of the longest path, 128 KiB of the stack in all,
  // since GetFullPathNameW cannot work in place and the library allocates
  // nothing; a Windows thread has 1 MiB of stack unless its program asks
  // for less.
  wchar_t wide[kLongestPath];
  int wide_length;
  if (win32::WideFromAnsi(name, wide, static_cast<int>(kLongestPath), &wide_length) != 0) {
    return ERROR_FILE_NOT_FOUND;
  }
  // The host's own file functions open a file named in a device namespace
  // too, as Windows does: \\?\ as it stands, \??\ (the kernel's name for
  // the same namespace), and, made whole below, \\.\ and their forms with
  // slashes (//./C:/dir/f.txt).  Only a drive's or a share's file is taken.
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\??\\")) {
    if (!NamesADriveOrShare(wide + 4)) return ERROR_ACCESS_DENIED;
    InLongPathNamespace(wide + 4, std::wcslen(wide + 4), path);
    return NO_ERROR;
  }
  constexpr unsigned long kPrefix = 8;  // room for \\?\UNC\ before the path
  unsigned long length;
  if (win32::FullPath(wide, path + kPrefix, kLongestPath - kPrefix, &length) != 0) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (length >= kLongestPath - kPrefix) return ERROR_FILENAME_EXCED_RANGE;
  wchar_t *const whole = path + kPrefix;
  if (StartsWith(whole, L"\\\\.\\") || StartsWith(whole, L"\\\\?\\")) {
    if (!NamesADriveOrShare(whole + 4)) return ERROR_ACCESS_DENIED;
    InLongPathNamespace(whole + 4, length - 4, path);
    return NO_ERROR;
  }
  if (StartsWith(whole, L"\\\\")) {
    // \\server\share\file is \\?\UNC\server\share\file.
    std::wmemcpy(path, L"\\\\?\\UNC", 7);
    std::wmemmove(path + 7, whole + 1, length);
    return NO_ERROR;
  }
  std::wmemcpy(path, L"\\\\?\\", 4);
  std::wmemmove(path + 4, whole, length + 1);
  return NO_ERROR;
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
  if (error != 0) return ErrorFromWindows(error, ERROR_OPEN_FAILED);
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
  if (error != 0) return ErrorFromWindows(error, ERROR_ACCESS_DENIED);
  std::uint64_t allocated;
  error = win32::QueryAllocation(HandleOf(file), &allocated);
  if (error != 0) return ErrorFromWindows(error, ERROR_ACCESS_DENIED);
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
  return error == 0 ? NO_ERROR : ErrorFromWindows(error, ERROR_ACCESS_DENIED);
}

APIRET Close(HFILE file) {
  const unsigned long error = win32::Close(HandleOf(file));
  return error == 0 ? NO_ERROR : ErrorFromWindows(error, ERROR_INVALID_HANDLE);
}

}  // namespace file_platform
