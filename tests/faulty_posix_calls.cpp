#include "tests/faulty_posix_calls.h"

#include <unistd.h>

#include <cerrno>

#include "os2_file/posix_calls.h"

namespace {

FaultyPosixCalls faults;

// Whether this call is one of those told to fail; errno is then set.
bool Fails(PosixFault &fault) {
  if (fault.times == 0) return false;
  --fault.times;
  errno = fault.error;
  return true;
}

}  // namespace

FaultyPosixCalls &ResetPosixFaults() {
  faults = FaultyPosixCalls{};
  return faults;
}

FaultyPosixCalls &PosixFaults() { return faults; }

namespace posix {

int Open(const char *path, int flags) {
  faults.calls.push_back(PosixCallLog{"open", path, flags});
  return Fails(faults.open) ? -1 : open(path, flags);
}

int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  faults.calls.push_back(PosixCallLog{"statx", "", 0});
  return Fails(faults.statx) ? -1 : statx(fd, "", AT_EMPTY_PATH, mask, out);
}

int Fstat(int fd, struct stat *out) {
  faults.calls.push_back(PosixCallLog{"fstat", "", 0});
  return Fails(faults.fstat) ? -1 : fstat(fd, out);
}

int Futimens(int fd, const timespec times[2]) {
  faults.calls.push_back(PosixCallLog{"futimens", "", 0});
  return Fails(faults.futimens) ? -1 : futimens(fd, times);
}

int Close(int fd) {
  faults.calls.push_back(PosixCallLog{"close", "", 0});
  return Fails(faults.close) ? -1 : close(fd);
}

}  // namespace posix
