// The seam as the module has it: each call made for real.
#include "os2_file/posix/calls.h"

#include "os2_file/posix/real_calls.h"

namespace posix {

int Open(const char *path, int flags) { return system::Open(path, flags); }
int Stat(const char *path, struct stat *out) { return system::Stat(path, out); }
int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  return system::StatxOfDescriptor(fd, mask, out);
}
int Fstat(int fd, struct stat *out) { return system::Fstat(fd, out); }
int Futimens(int fd, const timespec times[2]) { return system::Futimens(fd, times); }
long GetAttribute(int fd, const char *name, void *value, unsigned long size) {
  return system::GetAttribute(fd, name, value, size);
}
int SetAttribute(int fd, const char *name, const void *value, unsigned long size) {
  return system::SetAttribute(fd, name, value, size);
}
long Read(int fd, void *buffer, unsigned long size) { return system::Read(fd, buffer, size); }
int DuplicateFrom(int fd, int lowest) { return system::DuplicateFrom(fd, lowest); }
int Close(int fd) { return system::Close(fd); }
int FileSystemType(int fd, long *type) { return system::FileSystemType(fd, type); }
int BlockSignals(sigset_t *caller) { return system::BlockSignals(caller); }
int RestoreSignals(const sigset_t *caller) { return system::RestoreSignals(caller); }
int Sleep(const timespec *duration, const sigset_t *mask) {
  return system::Sleep(duration, mask);
}
int Now(timespec *now) { return system::Now(now); }

}  // namespace posix
