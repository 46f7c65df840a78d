#include "os2_file/posix_calls.h"

#include <poll.h>
#include <pthread.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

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

int FileSystemType(int fd, long *type) {
  struct statfs where;
  if (fstatfs(fd, &where) != 0) return -1;
  *type = static_cast<long>(where.f_type);
  return 0;
}

// A fault's signal stays deliverable: blocked, the kernel would kill the
// process outright instead of running the host's handler.
int BlockSignals(sigset_t *caller) {
  sigset_t blocked;
  sigfillset(&blocked);
  constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
  for (const int fault : kFaults) sigdelset(&blocked, fault);
  const int error = pthread_sigmask(SIG_BLOCK, &blocked, caller);
  return error == 0 ? 0 : (errno = error, -1);
}

int RestoreSignals(const sigset_t *caller) {
  const int error = pthread_sigmask(SIG_SETMASK, caller, nullptr);
  return error == 0 ? 0 : (errno = error, -1);
}

int Sleep(const timespec *duration, const sigset_t *mask) {
  return ppoll(nullptr, 0, duration, mask) < 0 ? -1 : 0;
}

int Now(timespec *now) { return clock_gettime(CLOCK_MONOTONIC, now); }

// Only procfs's own file is believed: a /proc that is a directory like any
// other (a chroot's) holds whatever its owner put there.
long ReadLeaseBreakTime(char *text, unsigned long size) {
  constexpr long kProcfs = 0x9fa0;  // PROC_SUPER_MAGIC
  const int fd = open("/proc/sys/fs/lease-break-time",
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct statfs where;
  long length = -1;
  if (fstatfs(fd, &where) == 0 && where.f_type == kProcfs) {
    length = static_cast<long>(read(fd, text, size));
  }
  close(fd);
  return length;
}

}  // namespace posix
