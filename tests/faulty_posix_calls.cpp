#include "tests/faulty_posix_calls.h"

#include <poll.h>
#include <pthread.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "os2_file/posix_calls.h"

namespace {

FaultyPosixCalls faults;

// Whether this call is one of those told to fail; errno is then set, and
// `*result` what the call answers.
bool Fails(PosixFault &fault, int *result) {
  if (fault.after > 0) {
    --fault.after;
    return false;
  }
  if (fault.times == 0) return false;
  --fault.times;
  errno = fault.error;
  *result = fault.result;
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
  faults.calls.push_back(PosixCallLog{"open", path, flags, 0});
  if (faults.during_open != nullptr) faults.during_open();
  int result;
  if (Fails(faults.open, &result)) return result;
  if (!faults.open_errors.empty()) {
    errno = faults.open_errors.front();
    faults.open_errors.erase(faults.open_errors.begin());
    return -1;
  }
  return open(path, flags);
}

int Stat(const char *path, struct stat *out) {
  faults.calls.push_back(PosixCallLog{"stat", path, 0, 0});
  int result;
  return Fails(faults.stat, &result) ? result : stat(path, out);
}

int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  faults.calls.push_back(PosixCallLog{"statx", "", 0, 0});
  int result;
  return Fails(faults.statx, &result) ? result : statx(fd, "", AT_EMPTY_PATH, mask, out);
}

int Fstat(int fd, struct stat *out) {
  faults.calls.push_back(PosixCallLog{"fstat", "", 0, 0});
  int result;
  return Fails(faults.fstat, &result) ? result : fstat(fd, out);
}

int Futimens(int fd, const timespec times[2]) {
  faults.calls.push_back(PosixCallLog{"futimens", "", 0, 0});
  int result;
  return Fails(faults.futimens, &result) ? result : futimens(fd, times);
}

long GetAttribute(int fd, const char *name, void *value, unsigned long size) {
  faults.calls.push_back(PosixCallLog{"getxattr", name, 0, 0});
  int result;
  if (!Fails(faults.getxattr, &result)) return static_cast<long>(fgetxattr(fd, name, value, size));
  if (result >= 0) {
    auto *bytes = static_cast<unsigned char *>(value);
    for (unsigned long i = 0; i < size; ++i) {
      bytes[i] = i < faults.attribute.size() ? faults.attribute[i] : 0;
    }
  }
  return result;
}

int SetAttribute(int fd, const char *name, const void *value, unsigned long size) {
  faults.calls.push_back(PosixCallLog{"setxattr", name, 0, 0});
  const auto *bytes = static_cast<const unsigned char *>(value);
  faults.set_values.insert(faults.set_values.end(), bytes, bytes + size);
  int result;
  return Fails(faults.setxattr, &result) ? result : fsetxattr(fd, name, value, size, 0);
}

int Close(int fd) {
  faults.calls.push_back(PosixCallLog{"close", "", 0, 0});
  int result;
  return Fails(faults.close, &result) ? result : close(fd);
}

int FileSystemType(int fd, long *type) {
  faults.calls.push_back(PosixCallLog{"statfs", "", 0, 0});
  int result;
  if (Fails(faults.statfs, &result)) return result;
  if (faults.file_system_type != 0) {
    *type = faults.file_system_type;
    return 0;
  }
  struct statfs where;
  if (fstatfs(fd, &where) != 0) return -1;
  *type = static_cast<long>(where.f_type);
  return 0;
}

int BlockSignals(sigset_t *caller) {
  sigset_t blocked;
  sigfillset(&blocked);
  return pthread_sigmask(SIG_BLOCK, &blocked, caller) == 0 ? 0 : -1;
}

int RestoreSignals(const sigset_t *caller) {
  return pthread_sigmask(SIG_SETMASK, caller, nullptr) == 0 ? 0 : -1;
}

int Sleep(const timespec *duration, const sigset_t *mask) {
  faults.calls.push_back(PosixCallLog{"sleep", "", 0, duration->tv_nsec});
  faults.clock_ns += duration->tv_sec * 1'000'000'000LL + duration->tv_nsec;
  int result;
  if (Fails(faults.sleep, &result)) return result;
  const timespec none{0, 0};
  return ppoll(nullptr, 0, &none, mask) < 0 ? -1 : 0;
}

int Now(timespec *now) {
  int result;
  if (Fails(faults.now, &result)) return result;
  now->tv_sec = static_cast<time_t>(faults.clock_ns / 1'000'000'000);
  now->tv_nsec = static_cast<long>(faults.clock_ns % 1'000'000'000);
  return 0;
}

long ReadLeaseBreakTime(char *text, unsigned long size) {
  const std::string &shown = faults.lease_break_time;
  const unsigned long length = shown.size() < size ? shown.size() : size;
  shown.copy(text, length);
  return static_cast<long>(length);
}

}  // namespace posix
