// The name a host gives, in its code page, as the path Windows opens: the
// path naming of the Windows file platform (file_platform.cpp).
#ifndef ZYLUTIL_OS2_FILE_WIN32_LONG_PATHS_H
#define ZYLUTIL_OS2_FILE_WIN32_LONG_PATHS_H

#include "os2_file/os2_types.h"

namespace os2_win32 {

// The longest path Windows takes, in characters, with the \\?\ prefix that
// lifts the 260-character limit.
constexpr unsigned long kLongestPath = 32768;

// The name the host gave, in its code page, as the path CreateFileW takes:
// made whole (GetFullPathNameW, which also resolves . and ..) and given the
// \\?\ prefix, so that a path longer than 260 characters is opened too.  A
// device's name (NUL, CON, COM1) comes back in the \\.\ namespace, naming
// no drive's file: refused here.  (GetFileType would tell too, but Wine
// reads the file for it, which moves the last-access time of a file whose
// stamp is then refused.)
APIRET LongPathOf(const char *name, wchar_t (&path)[kLongestPath]);

}  // namespace os2_win32

#endif  // ZYLUTIL_OS2_FILE_WIN32_LONG_PATHS_H
