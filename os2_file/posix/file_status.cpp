#include "os2_file/posix/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "civil_time/file_time.h"
#include "os2_file/posix/ntfs_times.h"
#include "os2_file/posix/calls.h"

namespace os2_posix {

namespace {

// A statx answer that is no answer of the call's own: a positive one, which
// some sandboxes give in place of the call (seen on s390x in containers).
constexpr int kStatxNotMade = -1;

// Returns 0, the errno of the call, or kStatxNotMade.  Any answer but 0 is a
// failure, never a status that was filled in: a positive one is a call that
// was not made, so fstat may answer; -1 with no errno says nothing of why,
// and is taken as an I/O error.
int StatxOf(int fd, FileStatus *out) {
  struct statx status;
  const int result = posix::StatxOfDescriptor(fd, STATX_BASIC_STATS | STATX_BTIME, &status);
  if (result > 0) return kStatxNotMade;
  if (result != 0) return result == -1 && errno != 0 ? errno : EIO;
  out->creation.reset();
  if ((status.stx_mask & STATX_BTIME) != 0) {
    out->creation = static_cast<std::time_t>(status.stx_btime.tv_sec);
  }
  out->access = static_cast<std::time_t>(status.stx_atime.tv_sec);
  out->write = static_cast<std::time_t>(status.stx_mtime.tv_sec);
  out->size = static_cast<long long>(status.stx_size);
  out->allocated = static_cast<long long>(status.stx_blocks) * 512;
  out->mode = status.stx_mode;
  return 0;
}

// Everything but the birth time.
int FstatOf(int fd, FileStatus *out) {
  struct stat status;
  if (posix::Fstat(fd, &status) != 0) return errno;
  out->creation.reset();
  out->access = status.st_atim.tv_sec;
  out->write = status.st_mtim.tv_sec;
  out->size = static_cast<long long>(status.st_size);
  out->allocated = static_cast<long long>(status.st_blocks) * 512;
  out->mode = status.st_mode;
  return 0;
}

// Whether a failed statx was refused as a call (a sandbox's seccomp filter
// answers EPERM, EACCES, EINVAL or EOPNOTSUPP, or a positive number), so
// that fstat may still answer.  glibc answers a kernel without statx
// (ENOSYS) from fstatat itself.
bool StatxRefused(int error) {
  return error == kStatxNotMade || error == EPERM || error == EACCES || error == EINVAL ||
         error == EOPNOTSUPP;
}

}  // namespace

int ReadFileStatus(int fd, FileStatus *out) {
  int error = StatxOf(fd, out);
  if (StatxRefused(error)) error = FstatOf(fd, out);
  if (error != 0) return error;
  // A creation time that cannot be read is one the query does not know, as
  // where none is kept: the status is still the file's.
  NtfsTimes ntfs;
  if (!out->creation && ReadNtfsTimes(fd, &ntfs) == NtfsTimesRead::kKept) {
    out->creation = MomentOfFileTimeTicks(ntfs.creation);
  }
  return 0;
}

}  // namespace os2_posix
