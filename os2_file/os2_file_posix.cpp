// The OS/2 file operations on POSIX: one small function per operation, each
// mapping to as few system calls as it can, errors returned as OS/2 codes and
// nothing remembered between calls.  A handle is the file descriptor itself.
// Every system call goes through posix_calls.h.
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "civil_time/local_time.h"
#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "os2_file/posix_calls.h"

namespace {

constexpr ULONG32 kMaxUlong32 = 0xFFFFFFFFu;

APIRET ErrorFromErrno(int error, APIRET otherwise) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EWOULDBLOCK:
      return ERROR_SHARING_VIOLATION;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return otherwise;
  }
}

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

// What a query needs of a file's status, from whichever call the system
// allows.
struct FileStatus {
  std::optional<std::time_t> creation;  // where the file system keeps one
  std::time_t access;
  std::time_t write;
  long long size;
  long long allocated;
  mode_t mode;
};

// Returns 0 or the errno of the call.  Any answer but 0 is a failure: one that
// is not -1, or -1 with no errno, says nothing of why, and is taken as an I/O
// error rather than as a status that was never filled in.
int StatxOf(int fd, FileStatus *out) {
  struct statx status;
  const int result = posix::StatxOfDescriptor(fd, STATX_BASIC_STATS | STATX_BTIME, &status);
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
// answers EPERM, EACCES, EINVAL or EOPNOTSUPP), so that fstat may still
// answer.  glibc answers a kernel without statx (ENOSYS) from fstatat itself.
bool StatxRefused(int error) {
  return error == EPERM || error == EACCES || error == EINVAL || error == EOPNOTSUPP;
}

struct PackedPair {
  FDATE date;
  FTIME time;
  bool operator==(const PackedPair &other) const {
    return PackedWord(date) == PackedWord(other.date) &&
           PackedWord(time) == PackedWord(other.time);
  }
};

// A moment the packed words cannot hold (before 1980 or after 2107), and a
// stamp the file system does not keep, read as zero words.
PackedPair PackLocal(const std::optional<std::time_t> &moment) {
  PackedPair pair{};
  CivilTime local;
  if (!moment || !UnixToLocalCivil(*moment, &local) || local.year < kPackedBaseYear ||
      local.year > kPackedLastYear) {
    return pair;
  }
  PackCivil(local, &pair.date, &pair.time);
  return pair;
}

struct ResolvedPair {
  bool valid;
  timespec moment;  // futimens's form; UTIME_OMIT leaves the stamp alone
};

// Interprets one date/time pair of a record sent to DosSetFileInfo.  The
// search refuses any fields that no moment shows: a day, hour or minute past
// its end (31 April, hour 24) rolls over into fields the clocks show
// instead, and so does month 0 or 13 to 15.  A second of 60 is checked
// first: it is a leap second, which in a zone that counts them the search
// would find, but OS/2's stamps stop at :58 and a query never gives one.
ResolvedPair ResolvePair(const PackedPair &pair) {
  if (PackedWord(pair.date) == 0 && PackedWord(pair.time) == 0) {
    return ResolvedPair{true, timespec{0, UTIME_OMIT}};
  }
  const CivilTime local = UnpackCivil(pair.date, pair.time);
  std::time_t moment;
  if (local.second > 59 || !LocalCivilToUnix(local, &moment)) {
    return ResolvedPair{false, timespec{}};
  }
  return ResolvedPair{true, timespec{moment, 0}};
}

// An open whose wait a signal cut short is made again.
int OpenRetrying(const char *name, int flags) {
  int fd;
  do {
    fd = posix::Open(name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Without O_CREAT nothing is ever created; O_NOCTTY keeps a terminal from
// becoming ours, O_CLOEXEC keeps the descriptor out of child processes.
constexpr int kOpenToStamp = O_RDWR | O_NOCTTY | O_CLOEXEC;

// How long a lease wait sleeps between two tries: short at first, as most
// holders let go at once, and never so long that a stamp lags far behind the
// holder's letting go.
constexpr long kFirstPauseNs = 1'000'000;
constexpr long kLongestPauseNs = 50'000'000;

// A leased file (a file server holding it for a client, say) answers an open
// with O_NONBLOCK at once with EWOULDBLOCK, the break of the lease already
// begun.  The open is tried again, at short intervals, until the holder lets
// go, or the kernel takes the lease back itself once
// /proc/sys/fs/lease-break-time has passed, which is as long as a blocking
// open would wait.  Every try keeps O_NONBLOCK and opens the name itself, so
// no device put in the file's place can make the call wait, and nothing but
// what the name designates is opened.  The wait ends, refused, when the name
// no longer names a regular file (only those carry leases), and on any
// signal: nanosleep answers EINTR even under SA_RESTART, so the host's
// handler for Ctrl-C gets its turn.  (A signal that lands during a try rather
// than a sleep goes unseen until the next one.)
int OpenWhenLeaseBroken(const char *name) {
  timespec pause{0, kFirstPauseNs};
  for (;;) {
    struct stat status;
    if (posix::Stat(name, &status) != 0 || !S_ISREG(status.st_mode) ||
        posix::Sleep(&pause) != 0) {
      errno = EWOULDBLOCK;
      return -1;
    }
    const int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    pause.tv_nsec = pause.tv_nsec * 2 < kLongestPauseNs ? pause.tv_nsec * 2 : kLongestPauseNs;
  }
}

// O_NONBLOCK keeps the open of a device from waiting: a serial line's, for
// one, waits for its carrier.  (A FIFO opened for reading and writing never
// waits on Linux.)
int OpenExisting(const char *name) {
  const int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
  if (fd < 0 && errno == EWOULDBLOCK) return OpenWhenLeaseBroken(name);
  return fd;
}

// DosQueryFileInfo on a descriptor.
APIRET QueryRecord(int fd, void *info) {
  FileStatus status{};
  int error = StatxOf(fd, &status);
  // fstat still tells all but the birth time.
  if (StatxRefused(error)) error = FstatOf(fd, &status);
  if (error != 0) return ErrorFromErrno(error, ERROR_ACCESS_DENIED);

  // A stamp puts its own moment into every pair a query gives, so the query
  // follows the zone only where that is free; the set pays the stat that
  // the system's zone costs, once per stamp (see SetRecord).
  FollowZoneNamedByTz();
  // A stamp usually carries one moment in all three pairs: each distinct one
  // is converted once, and its result copied to the pairs alike it.
  const std::optional<std::time_t> moments[3] = {status.creation, status.access, status.write};
  PackedPair pairs[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && moments[same] != moments[i]) ++same;
    pairs[i] = same < i ? pairs[same] : PackLocal(moments[i]);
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
  // The zone in force now, whatever the host loaded since the last stamp: TZ
  // set, removed or changed, or /etc/localtime replaced.
  FollowZoneInForce();
  const PackedPair pairs[3] = {{record.fdateCreation, record.ftimeCreation},
                               {record.fdateLastAccess, record.ftimeLastAccess},
                               {record.fdateLastWrite, record.ftimeLastWrite}};
  ResolvedPair resolved[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && !(pairs[same] == pairs[i])) ++same;
    resolved[i] = same < i ? resolved[same] : ResolvePair(pairs[i]);
    if (!resolved[i].valid) return ERROR_INVALID_PARAMETER;
  }

  // Linux cannot set a birth time: the creation pair was checked, and stops
  // here.  futimens takes last access, then last write; where both are
  // omitted it changes nothing and says so.
  const timespec times[2] = {resolved[1].moment, resolved[2].moment};
  if (posix::Futimens(fd, times) != 0) return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
  return NO_ERROR;
}

// What DosQueryFileInfo and DosSetFileInfo both ask of their caller, the one
// level they provide, a whole record, and a handle that can be a descriptor,
// before `operation` does the work.
APIRET WithRecordCall(HFILE handle, ULONG level, void *record, ULONG length,
                      APIRET (*operation)(int fd, void *record)) {
  if (level != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (record == nullptr) return ERROR_INVALID_PARAMETER;
  if (length < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
  int fd;
  if (!DescriptorOf(handle, &fd)) return ERROR_INVALID_HANDLE;
  return operation(fd, record);
}

}  // namespace

extern "C" {

APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG /*cbFile*/, ULONG /*ulAttribute*/, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2) {
  if (pszFileName == nullptr || phf == nullptr || pulAction == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  // Only what stamping needs is provided: an existing file, read and write
  // access, no share restriction (POSIX has none), no extended attributes.
  // Size and attribute matter only to a file being created, so they are moot.
  if (fsOpenFlags != (OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS) ||
      fsOpenMode != (OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE) || peaop2 != nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  const int fd = OpenExisting(pszFileName);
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
