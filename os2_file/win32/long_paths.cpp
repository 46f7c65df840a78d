#include "os2_file/win32/long_paths.h"

#include <cstddef>
#include <cwchar>

#include "os2_file/win32/calls.h"

namespace os2_win32 {

namespace {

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

}  // namespace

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

}  // namespace os2_win32
