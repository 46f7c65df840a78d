// The system calls the POSIX file layer makes, one function each, answering
// as the C library does (-1 and errno on failure).  The module links
// calls.cpp, which makes the calls (real_calls.h); tests link
// their own definitions in its place to make any call fail as a kernel, a
// sandbox or a signal can, and make the others through the same functions.
#ifndef ZYLUTIL_OS2_FILE_POSIX_CALLS_H
#define ZYLUTIL_OS2_FILE_POSIX_CALLS_H

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>

namespace posix {

int Open(const char *path, int flags);
int Stat(const char *path, struct stat *out);
int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out);
int Fstat(int fd, struct stat *out);
int Futimens(int fd, const timespec times[2]);
// An extended attribute of an open file: its size, or -1; and 0, or -1.
long GetAttribute(int fd, const char *name, void *value, unsigned long size);
int SetAttribute(int fd, const char *name, const void *value, unsigned long size);
long Read(int fd, void *buffer, unsigned long size);
// A duplicate of `fd`, close-on-exec, at the lowest free number from `lowest`.
int DuplicateFrom(int fd, int lowest);
int Close(int fd);
// The file system's type, as statfs gives it (its magic number).
int FileSystemType(int fd, long *type);
// Blocks, on the calling thread only, every signal but those a fault raises,
// with the mask it had in `*caller`; and puts a mask back.
int BlockSignals(sigset_t *caller);
int RestoreSignals(const sigset_t *caller);
// One sleep with `mask` in force while it lasts (ppoll's; null keeps the
// thread's own), never made again after a signal: EINTR tells that one
// came, also one that was already waiting under the blocked mask.
int Sleep(const timespec *duration, const sigset_t *mask);
// CLOCK_MONOTONIC's now.
int Now(timespec *now);

}  // namespace posix

#endif  // ZYLUTIL_OS2_FILE_POSIX_CALLS_H
