// The OS/2 error code that stands for an errno.
#ifndef ZYLUTIL_OS2_FILE_POSIX_ERRNO_CODES_H
#define ZYLUTIL_OS2_FILE_POSIX_ERRNO_CODES_H

#include "os2_file/os2_types.h"

namespace os2_posix {

// file_platform::kNoOs2Code for an errno OS/2 has no name of its own for.
APIRET ErrorFromErrno(int error);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_POSIX_ERRNO_CODES_H
