// The system calls themselves, one inline function each, answering as the C
// library does (-1 and errno on failure).  calls.cpp gives them to the
// module through the seam (calls.h); a test's stand-in for the seam
// makes every call it does not fault through these same functions, so that
// it cannot come to do anything else than the module does.
#ifndef ZYLUTIL_OS2_FILE_POSIX_REAL_CALLS_H
#define ZYLUTIL_OS2_FILE_POSIX_REAL_CALLS_H

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace posix::system {

inline int Open(const char *path, int flags) { return open(path, flags); }

inline int Stat(const char *path, struct stat *out) { return stat(path, out); }

// Kept in step with a network file system's server exactly as fstat is.
inline int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  return statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, mask, out);
}

inline int Fstat(int fd, struct stat *out) { return fstat(fd, out); }

inline int Futimens(int fd, const timespec times[2]) { return futimens(fd, times); }

inline long GetAttribute(int fd, const char *name, void *value, unsigned long size) {
  return static_cast<long>(fgetxattr(fd, name, value, size));
}

// Created or replaced, whichever it takes.
inline int SetAttribute(int fd, const char *name, const void *value, unsigned long size) {
  return fsetxattr(fd, name, value, size, 0);
}

inline long Read(int fd, void *buffer, unsigned long size) {
  return static_cast<long>(read(fd, buffer, size));
}

inline int DuplicateFrom(int fd, int lowest) { return fcntl(fd, F_DUPFD_CLOEXEC, lowest); }

inline int Close(int fd) { return close(fd); }

inline int FileSystemType(int fd, long *type) {
  struct statfs where;
  if (fstatfs(fd, &where) != 0) return -1;
  *type = static_cast<long>(where.f_type);
  return 0;
}

// A fault's signal stays deliverable: blocked, the kernel would kill the
// process outright instead of running the host's handler.
inline int BlockSignals(sigset_t *caller) {
  sigset_t blocked;
  sigfillset(&blocked);
  constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
  for (const int fault : kFaults) sigdelset(&blocked, fault);
  const int error = pthread_sigmask(SIG_BLOCK, &blocked, caller);
  return error == 0 ? 0 : (errno = error, -1);
}

inline int RestoreSignals(const sigset_t *caller) {
  const int error = pthread_sigmask(SIG_SETMASK, caller, nullptr);
  return error == 0 ? 0 : (errno = error, -1);
}

inline int Sleep(const timespec *duration, const sigset_t *mask) {
  return ppoll(nullptr, 0, duration, mask) < 0 ? -1 : 0;
}

inline int Now(timespec *now) { return clock_gettime(CLOCK_MONOTONIC, now); }

}  // namespace posix::system

#endif  // ZYLUTIL_OS2_FILE_POSIX_REAL_CALLS_H
