// The OS/2 error code that stands for an errno.
#ifndef ZYLUTIL_OS2_FILE_ERRORS_H
#define ZYLUTIL_OS2_FILE_ERRORS_H

#include "os2_file/os2_file.h"

namespace os2_posix {

// `otherwise` for an errno OS/2 has no name of its own for.
APIRET ErrorFromErrno(int error, APIRET otherwise);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_ERRORS_H
