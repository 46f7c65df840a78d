#include "tests/faulty_posix_calls.h"

#include <sys/vfs.h>

#include <cerrno>
#include <cstring>

#include "os2_file/posix/calls.h"
#include "os2_file/posix/real_calls.h"

namespace {

FaultyPosixCalls faults;

constexpr char kLeaseBreakTime[] = "/proc/sys/fs/lease-break-time";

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
  if (faults.lease_break_time_fd >= 0) posix::system::Close(faults.lease_break_time_fd);
  faults = FaultyPosixCalls{};
  return faults;
}

FaultyPosixCalls &PosixFaults() { return faults; }

// Every call that is not told to fail is made through the module's own
// (os2_file/posix/real_calls.h).
namespace posix {

int Open(const char *path, int flags) {
  int result;
  // The kernel's setting is another file than the one stamped, with faults
  // of its own; what it holds is the test's.
  if (std::strcmp(path, kLeaseBreakTime) == 0) {
    faults.calls.push_back(PosixCallLog{"open lease-break-time", path, flags, 0});
    if (Fails(faults.lease_break_open, &result)) return result;
    result = system::Open(path, flags);
    if (result >= 0) faults.lease_break_time_fd = result;
    return result;
  }
  faults.calls.push_back(PosixCallLog{"open", path, flags, 0});
  if (faults.during_open != nullptr) faults.during_open();
  if (Fails(faults.open, &result)) return result;
  if (!faults.open_errors.empty()) {
    errno = faults.open_errors.front();
    faults.open_errors.erase(faults.open_errors.begin());
    return -1;
  }
  return system::Open(path, flags);
}

int Stat(const char *path, struct stat *out) {
  faults.calls.push_back(PosixCallLog{"stat", path, 0, 0});
  int result;
  return Fails(faults.stat, &result) ? result : system::Stat(path, out);
}

int StatxOfDescriptor(int fd, unsigned int mask, struct statx *out) {
  faults.calls.push_back(PosixCallLog{"statx", "", 0, 0});
  int result;
  return Fails(faults.statx, &result) ? result : system::StatxOfDescriptor(fd, mask, out);
}

int Fstat(int fd, struct stat *out) {
  faults.calls.push_back(PosixCallLog{"fstat", "", 0, 0});
  int result;
  return Fails(faults.fstat, &result) ? result : system::Fstat(fd, out);
}

int Futimens(int fd, const timespec times[2]) {
  faults.calls.push_back(PosixCallLog{"futimens", "", 0, 0});
  int result;
  return Fails(faults.futimens, &result) ? result : system::Futimens(fd, times);
}

long GetAttribute(int fd, const char *name, void *value, unsigned long size) {
  faults.calls.push_back(PosixCallLog{"getxattr", name, 0, 0});
  int result;
  if (!Fails(faults.getxattr, &result)) return system::GetAttribute(fd, name, value, size);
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
  return Fails(faults.setxattr, &result) ? result : system::SetAttribute(fd, name, value, size);
}

// The name of a call on `fd`: the kernel's setting's are told apart.
std::string NameOf(const char *call, int fd) {
  return fd >= 0 && fd == faults.lease_break_time_fd ? std::string(call) + " lease-break-time"
                                                     : call;
}

long Read(int fd, void *buffer, unsigned long size) {
  faults.calls.push_back(PosixCallLog{NameOf("read", fd), "", 0, 0});
  int result;
  if (Fails(faults.read, &result)) return result;
  if (fd != faults.lease_break_time_fd || !faults.lease_break_time) {
    return system::Read(fd, buffer, size);
  }
  const std::string &shown = *faults.lease_break_time;
  const unsigned long length = shown.size() < size ? shown.size() : size;
  shown.copy(static_cast<char *>(buffer), length);
  return static_cast<long>(length);
}

int DuplicateFrom(int fd, int lowest) {
  faults.calls.push_back(PosixCallLog{"dupfd", "", lowest, 0});
  int result;
  return Fails(faults.dupfd, &result) ? result : system::DuplicateFrom(fd, lowest);
}

int Close(int fd) {
  faults.calls.push_back(PosixCallLog{NameOf("close", fd), "", 0, 0});
  if (fd == faults.lease_break_time_fd) faults.lease_break_time_fd = -1;
  int result;
  return Fails(faults.close, &result) ? result : system::Close(fd);
}

int FileSystemType(int fd, long *type) {
  faults.calls.push_back(PosixCallLog{NameOf("statfs", fd), "", 0, 0});
  int result;
  if (Fails(faults.statfs, &result)) return result;
  if (faults.file_system_type != 0 && fd != faults.lease_break_time_fd) {
    *type = faults.file_system_type;
    return 0;
  }
  return system::FileSystemType(fd, type);
}

// Not logged: every stamp makes them, around its open.
int BlockSignals(sigset_t *caller) {
  int result;
  return Fails(faults.block, &result) ? result : system::BlockSignals(caller);
}

int RestoreSignals(const sigset_t *caller) { return system::RestoreSignals(caller); }

// The sleep takes no time: it only lets a signal that waits under the
// blocked mask in, as the real one does.
int Sleep(const timespec *duration, const sigset_t *mask) {
  faults.calls.push_back(PosixCallLog{"sleep", "", 0, duration->tv_nsec});
  faults.clock_ns += duration->tv_sec * 1'000'000'000LL + duration->tv_nsec;
  int result;
  if (Fails(faults.sleep, &result)) return result;
  const timespec none{0, 0};
  return system::Sleep(&none, mask);
}

int Now(timespec *now) {
  int result;
  if (Fails(faults.now, &result)) return result;
  now->tv_sec = static_cast<time_t>(faults.clock_ns / 1'000'000'000);
  now->tv_nsec = static_cast<long>(faults.clock_ns % 1'000'000'000);
  return 0;
}

}  // namespace posix
