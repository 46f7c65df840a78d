// The OS/2 file operations on POSIX: one small function per operation, each
// mapping to as few system calls as it can, errors returned as OS/2 codes and
// nothing remembered between calls.  A handle is the file descriptor itself.
// Every system call goes through posix_calls.h; the open, the file's status,
// its creation time and the local pairs each have a file of their own here.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "civil_time/local_time.h"
#include "os2_file/call_checks.h"
#include "os2_file/errors.h"
#include "os2_file/file_status.h"
#include "os2_file/local_pairs.h"
#include "os2_file/ntfs_times.h"
#include "os2_file/open_existing.h"
#include "os2_file/os2_file.h"
#include "os2_file/posix_calls.h"

using os2_posix::ErrorFromErrno;
using os2_posix::NtfsTimes;
using os2_posix::PackedPair;
using os2_posix::ResolvedPair;

namespace {

constexpr ULONG32 kMaxUlong32 = 0xFFFFFFFFu;

bool DescriptorOf(HFILE handle, int *fd) {
  if (handle > static_cast<HFILE>(INT_MAX)) return false;
  *fd = static_cast<int>(handle);
  return true;
}

// OS/2 knows no permission bits; a file nobody may write is what it calls
// read-only.
ULONG32 AttributesOf(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? FILE_NORMAL : FILE_READONLY;
}

ULONG32 Saturated(long long value) {
  if (value < 0) return 0;
  return static_cast<unsigned long long>(value) > kMaxUlong32 ? kMaxUlong32
                                                              : static_cast<ULONG32>(value);
}

// DosQueryFileInfo on a descriptor.
APIRET QueryRecord(int fd, void *info) {
  os2_posix::FileStatus status{};
  const int error = os2_posix::ReadFileStatus(fd, &status);
  if (error != 0) return ErrorFromErrno(error, ERROR_ACCESS_DENIED);

  // The zone rule: civil_time/local_time.h.
  FollowZoneNamedByTz();
  // A stamp usually carries one moment in all three pairs: each distinct one
  // is converted once, and its result copied to the pairs alike it.
  const std::optional<std::time_t> moments[3] = {status.creation, status.access, status.write};
  PackedPair pairs[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && moments[same] != moments[i]) ++same;
    pairs[i] = same < i ? pairs[same] : os2_posix::PackLocal(moments[i]);
  }
  FILESTATUS3 record{};
  record.fdateCreation = pairs[0].date;
  record.ftimeCreation = pairs[0].time;
  record.fdateLastAccess = pairs[1].date;
  record.ftimeLastAccess = pairs[1].time;
  record.fdateLastWrite = pairs[2].date;
  record.ftimeLastWrite = pairs[2].time;
  record.cbFile = Saturated(status.size);
  record.cbFileAlloc = Saturated(status.allocated);
  record.attrFile = AttributesOf(status.mode);
  std::memcpy(info, &record, sizeof record);
  return NO_ERROR;
}

// DosSetFileInfo on a descriptor.
APIRET SetRecord(int fd, void *info) {
  FILESTATUS3 record;
  std::memcpy(&record, info, sizeof record);

  // Everything is checked before anything is applied, so a refusal changes
  // nothing.  The attribute is checked against what a query can give, never
  // against the file (see os2_file.h).
  if ((record.attrFile & ~FILE_READONLY) != 0) return ERROR_INVALID_PARAMETER;
  // The zone rule: civil_time/local_time.h.
  FollowZoneInForce();
  const PackedPair pairs[3] = {{record.fdateCreation, record.ftimeCreation},
                               {record.fdateLastAccess, record.ftimeLastAccess},
                               {record.fdateLastWrite, record.ftimeLastWrite}};
  ResolvedPair resolved[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && !(pairs[same] == pairs[i])) ++same;
    resolved[i] = same < i ? resolved[same] : os2_posix::ResolvePair(pairs[i]);
    if (!resolved[i].valid) return ERROR_INVALID_PARAMETER;
  }

  // Where the file system keeps a creation time that can be set (NTFS under
  // ntfs-3g), all three go in one write, the pairs left alone as they were
  // read: nothing to undo, and nothing that ntfs-3g would then ignore (see
  // ntfs_times.h).  Elsewhere the creation pair was checked, and stops here.
  // Where the read cannot tell and the file system may keep them, the stamp
  // is refused: setting the other two and answering 0 would say that the
  // creation time was set too.
  NtfsTimes ntfs;
  const os2_posix::NtfsTimesRead kept = os2_posix::ReadNtfsTimes(fd, &ntfs);
  if (kept == os2_posix::NtfsTimesRead::kCannotTell) {
    const int refusal = os2_posix::WhyNtfsTimesMayBeKept(fd);
    if (refusal != 0) return ErrorFromErrno(refusal, ERROR_ACCESS_DENIED);
  }
  if (kept == os2_posix::NtfsTimesRead::kKept) {
    std::uint64_t *const counts[3] = {&ntfs.creation, &ntfs.access, &ntfs.write};
    bool changes = false;
    for (int i = 0; i < 3; ++i) {
      if (resolved[i].moment.tv_nsec == UTIME_OMIT) continue;
      *counts[i] = os2_posix::NtfsTicksOf(resolved[i].moment.tv_sec);
      changes = true;
    }
    if (!changes) return NO_ERROR;
    const int error = os2_posix::WriteNtfsTimes(fd, ntfs);
    // Shown, but not taken: set what futimens can.
    if (error != EOPNOTSUPP && error != ENOTSUP) {
      return error == 0 ? NO_ERROR : ErrorFromErrno(error, ERROR_ACCESS_DENIED);
    }
  }
  // futimens takes last access, then last write; where both are omitted it
  // changes nothing and says so.
  const timespec times[2] = {resolved[1].moment, resolved[2].moment};
  if (posix::Futimens(fd, times) != 0) return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
  return NO_ERROR;
}

// What DosQueryFileInfo and DosSetFileInfo both ask of their caller, the one
// level they provide, a whole record, and a handle that can be a descriptor,
// before `operation` does the work.
APIRET WithRecordCall(HFILE handle, ULONG level, void *record, ULONG length,
                      APIRET (*operation)(int fd, void *record)) {
  const APIRET checked = CheckRecordCall(level, record, length);
  if (checked != NO_ERROR) return checked;
  int fd;
  if (!DescriptorOf(handle, &fd)) return ERROR_INVALID_HANDLE;
  return operation(fd, record);
}

}  // namespace

extern "C" {

APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG /*cbFile*/, ULONG /*ulAttribute*/, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2) {
  // POSIX has no share restriction to honour.
  const APIRET checked =
      CheckStampOpen(pszFileName, phf, pulAction, fsOpenFlags, fsOpenMode, peaop2);
  if (checked != NO_ERROR) return checked;
  const int fd = os2_posix::OpenExisting(pszFileName);
  if (fd < 0) return ErrorFromErrno(errno, ERROR_OPEN_FAILED);
  *phf = static_cast<HFILE>(fd);
  *pulAction = FILE_EXISTED;
  return NO_ERROR;
}

APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf) {
  return WithRecordCall(hf, ulInfoLevel, pInfo, cbInfoBuf, QueryRecord);
}

APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf) {
  return WithRecordCall(hf, ulInfoLevel, pInfo, cbInfoBuf, SetRecord);
}

APIRET ZYL_DOSENTRY DosClose(HFILE hf) {
  int fd;
  if (!DescriptorOf(hf, &fd)) return ERROR_INVALID_HANDLE;
  // Linux releases the descriptor even when close reports EINTR, so a retry
  // could close a descriptor another thread has just been given.
  if (posix::Close(fd) != 0 && errno == EBADF) return ERROR_INVALID_HANDLE;
  return NO_ERROR;
}

}  // extern "C"
