// The open a stamp makes: an existing file only, for reading and writing,
// never waiting on a device, and waiting for a lease's holder to let go.
#ifndef ZYLUTIL_OS2_FILE_OPEN_EXISTING_H
#define ZYLUTIL_OS2_FILE_OPEN_EXISTING_H

namespace os2_posix {

// A descriptor, or -1 with errno set.
int OpenExisting(const char *name);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_OPEN_EXISTING_H
