// The open a stamp makes: an existing file only, for reading and writing,
// never waiting on a device, and waiting for a lease's holder to let go.
#ifndef ZYLUTIL_OS2_FILE_POSIX_OPEN_EXISTING_H
#define ZYLUTIL_OS2_FILE_POSIX_OPEN_EXISTING_H

namespace os2_posix {

// A descriptor, or -1 with errno set.
int OpenExisting(const char *name);

// How long the kernel lets a lease's holder keep it once told to let go
// (/proc/sys/fs/lease-break-time, from procfs alone; 45 s where procfs
// shows none), in nanoseconds: what a lease wait goes by.
long long LeaseBreakNs();

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_POSIX_OPEN_EXISTING_H
