#include "os2_file/posix_calls.h"

#include <sys/xattr.h>
#include <unistd.h>

namespace posix {

int Open(const char *path, int flags) { return open(path, flags); }

int Stat(const char *path, struct stat *out) { return stat(path, out); }

// Kept in step with a network file system's server exactly as fstat is.
int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  return statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, mask, out);
}

int Fstat(int fd, struct stat *out) { return fstat(fd, out); }

int Futimens(int fd, const timespec times[2]) { return futimens(fd, times); }

long GetAttribute(int fd, const char *name, void *value, unsigned long size) {
  return static_cast<long>(fgetxattr(fd, name, value, size));
}

// Created or replaced, whichever it takes.
int SetAttribute(int fd, const char *name, const void *value, unsigned long size) {
  return fsetxattr(fd, name, value, size, 0);
}

int Close(int fd) { return close(fd); }

int Sleep(const timespec *duration) { return nanosleep(duration, nullptr); }

}  // namespace posix
