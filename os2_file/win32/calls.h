// The Win32 calls the Windows file layer makes, one function each, answering
// 0 or the error Windows gives (GetLastError's).  The module links
// calls.cpp, which makes the calls; tests link their own definitions in its
// place to record what each call was given and to make any call fail.
// <windows.h> stays out of this header: its names (HFILE, ERROR_*) clash
// with the OS/2 ones of os2_types.h, which the layer reads beside it; the
// numbers of its own that the layer needs are here, and calls.cpp holds
// each against <windows.h>'s.
#ifndef ZYLUTIL_OS2_FILE_WIN32_CALLS_H
#define ZYLUTIL_OS2_FILE_WIN32_CALLS_H

#include <cstdint>

namespace win32 {

using Handle = void *;

// A FILETIME: 100-nanosecond ticks since 1601-01-01 UTC.
struct FileTime {
  std::uint32_t low;
  std::uint32_t high;
};

// What GetFileInformationByHandle tells of a file.
struct FileInformation {
  std::uint32_t attributes;  // FILE_ATTRIBUTE_*
  FileTime creation;
  FileTime access;
  FileTime write;
  std::uint64_t size;
};

constexpr std::uint32_t kAttributeReadOnly = 0x0001;
constexpr std::uint32_t kAttributeDirectory = 0x0010;

// The errors a stamp meets by name (error_codes.cpp).
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorPathNotFound = 3;
constexpr unsigned long kErrorTooManyOpenFiles = 4;
constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorInvalidHandle = 6;
constexpr unsigned long kErrorSharingViolation = 32;
constexpr unsigned long kErrorInvalidParameter = 87;
constexpr unsigned long kErrorFilenameExcedRange = 206;

// MultiByteToWideChar from the ANSI code page (CP_ACP), whose names the
// host's own file calls take, refusing bytes the page has no character for;
// `*length` characters written, the NUL among them.
unsigned long WideFromAnsi(const char *text, wchar_t *out, int capacity, int *length);
// GetFullPathNameW: `*length` characters the whole path needs (its NUL
// among them when it did not fit), as Windows counts.
unsigned long FullPath(const wchar_t *path, wchar_t *out, unsigned long capacity,
                       unsigned long *length);
// CreateFileW of an existing file, for its attributes alone (read and
// write), every share mode allowed to others.
unsigned long OpenForAttributes(const wchar_t *path, Handle *out);
unsigned long QueryInformation(Handle file, FileInformation *out);
// GetFileInformationByHandleEx's FileStandardInfo: the space the file takes.
unsigned long QueryAllocation(Handle file, std::uint64_t *out);
// SetFileTime: a null time is left as it is.
unsigned long SetTimes(Handle file, const FileTime *creation, const FileTime *access,
                       const FileTime *write);
unsigned long Close(Handle file);

}  // namespace win32

#endif  // ZYLUTIL_OS2_FILE_WIN32_CALLS_H
