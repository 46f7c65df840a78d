// The OS/2 error code that stands for a Win32 error.
#ifndef ZYLUTIL_OS2_FILE_WIN32_ERROR_CODES_H
#define ZYLUTIL_OS2_FILE_WIN32_ERROR_CODES_H

#include "os2_file/os2_types.h"

namespace os2_win32 {

// file_platform::kNoOs2Code for an error OS/2 has no name of its own for.
APIRET ErrorFromWindows(unsigned long error);

}  // namespace os2_win32

#endif  // ZYLUTIL_OS2_FILE_WIN32_ERROR_CODES_H
