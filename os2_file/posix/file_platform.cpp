// The file platform on POSIX (os2_file/file_platform.h): one small function
// per operation, each mapping to as few system calls as it can, errors
// returned as OS/2 codes (errno_codes.h).  A handle is the file descriptor
// itself.  Every system call goes through calls.h; the open, the file's
// status and the creation time as NTFS keeps it each have a file of their
// own in this room.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>

#include "civil_time/file_time.h"
#include "os2_file/file_platform.h"
#include "os2_file/posix/calls.h"
#include "os2_file/posix/errno_codes.h"
#include "os2_file/posix/file_status.h"
#include "os2_file/posix/ntfs_times.h"
#include "os2_file/posix/open_existing.h"

namespace {

using os2_posix::ErrorFromErrno;
using os2_posix::NtfsTimes;
using os2_posix::NtfsTimesRead;

bool DescriptorOf(HFILE handle, int *fd) {
  if (handle > static_cast<HFILE>(INT_MAX)) return false;
  *fd = static_cast<int>(handle);
  return true;
}

std::uint64_t NotBelowZero(long long value) {
  return value < 0 ? 0 : static_cast<std::uint64_t>(value);
}

timespec TimespecOf(const std::optional<std::time_t> &moment) {
  return moment ? timespec{*moment, 0} : timespec{0, UTIME_OMIT};
}

}  // namespace

namespace file_platform {

APIRET OpenToStamp(const char *name, HFILE *file) {
  const int fd = os2_posix::OpenExisting(name);
  if (fd < 0) return ErrorFromErrno(errno);
  *file = static_cast<HFILE>(fd);
  return NO_ERROR;
}

// OS/2 knows no permission bits; a file nobody may write is what it calls
// read-only.
APIRET Query(HFILE file, FileFacts *out) {
  int fd;
  if (!DescriptorOf(file, &fd)) return ERROR_INVALID_HANDLE;
  os2_posix::FileStatus status{};
  const int error = os2_posix::ReadFileStatus(fd, &status);
  if (error != 0) return ErrorFromErrno(error);
  out->creation = status.creation;
  out->access = status.access;
  out->write = status.write;
  out->size = NotBelowZero(status.size);
  out->allocated = NotBelowZero(status.allocated);
  out->read_only = (status.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return NO_ERROR;
}

// Where the file system keeps a creation time that can be set (NTFS under
// ntfs-3g), all three go in one write, the times not given left as they
// were read: nothing to undo, and nothing that ntfs-3g would then ignore
// (see ntfs_times.h); where none is given, nothing is written.  Elsewhere
// the creation time stops here.  Where the read cannot tell and the file
// system may keep them, the stamp is refused: setting the other two and
// answering 0 would say that the creation time was set too.
APIRET SetTimes(HFILE file, const std::optional<std::time_t> &creation,
                const std::optional<std::time_t> &access, const std::optional<std::time_t> &write) {
  int fd;
  if (!DescriptorOf(file, &fd)) return ERROR_INVALID_HANDLE;
  NtfsTimes ntfs;
  const NtfsTimesRead kept = os2_posix::ReadNtfsTimes(fd, &ntfs);
  if (kept == NtfsTimesRead::kCannotTell) {
    const int refusal = os2_posix::WhyNtfsTimesMayBeKept(fd);
    if (refusal != 0) return ErrorFromErrno(refusal);
  }
  if (kept == NtfsTimesRead::kKept) {
    if (!creation && !access && !write) return NO_ERROR;
    if (creation) ntfs.creation = FileTimeTicksOf(*creation);
    if (access) ntfs.access = FileTimeTicksOf(*access);
    if (write) ntfs.write = FileTimeTicksOf(*write);
    const int error = os2_posix::WriteNtfsTimes(fd, ntfs);
    // Shown, but not taken: set what futimens can.
    if (error != EOPNOTSUPP && error != ENOTSUP) {
      return error == 0 ? NO_ERROR : ErrorFromErrno(error);
    }
  }
  // futimens takes last access, then last write; where both are omitted it
  // changes nothing and says so.
  const timespec times[2] = {TimespecOf(access), TimespecOf(write)};
  if (posix::Futimens(fd, times) != 0) return ErrorFromErrno(errno);
  return NO_ERROR;
}

APIRET Close(HFILE file) {
  int fd;
  if (!DescriptorOf(file, &fd)) return ERROR_INVALID_HANDLE;
  // Linux releases the descriptor even when close reports EINTR, so a retry
  // could close a descriptor another thread has just been given.
  if (posix::Close(fd) != 0 && errno == EBADF) return ERROR_INVALID_HANDLE;
  return NO_ERROR;
}

}  // namespace file_platform
