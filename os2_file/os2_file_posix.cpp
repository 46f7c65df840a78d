// The OS/2 file operations on POSIX: one small function per operation, each
// mapping to as few system calls as it can, errors returned as OS/2 codes and
// nothing remembered between calls.  A handle is the file descriptor itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "os2_file/local_time.h"
#include "os2_file/os2_file.h"

namespace {

constexpr std::uint32_t kMaxUlong32 = 0xFFFFFFFFu;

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
std::uint32_t AttributesOf(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? FILE_NORMAL : FILE_READONLY;
}

std::uint32_t Saturated(long long value) {
  if (value < 0) return 0;
  return static_cast<unsigned long long>(value) > kMaxUlong32
             ? kMaxUlong32
             : static_cast<std::uint32_t>(value);
}

// A moment the packed words cannot hold (before 1980 or after 2107) reads as
// zero words, the same as a stamp the file system does not keep.
void PackLocal(std::time_t moment, FDATE *date, FTIME *time) {
  *date = FDATE{};
  *time = FTIME{};
  CivilTime local;
  if (!UnixToLocalCivil(moment, &local) || local.year < 1980 || local.year > 1980 + 127) {
    return;
  }
  date->day = static_cast<std::uint16_t>(local.day) & 0x1F;
  date->month = static_cast<std::uint16_t>(local.month) & 0x0F;
  date->year = static_cast<std::uint16_t>(local.year - 1980) & 0x7F;
  // A leap second has no two-second slot of its own.
  const int seconds = local.second > 59 ? 59 : local.second;
  time->twosecs = static_cast<std::uint16_t>(seconds / 2) & 0x1F;
  time->minutes = static_cast<std::uint16_t>(local.minute) & 0x3F;
  time->hours = static_cast<std::uint16_t>(local.hour) & 0x1F;
}

enum class PairMeaning { kLeaveAlone, kMoment, kInvalid };

// Interprets one date/time pair of a record sent to DosSetFileInfo.
PairMeaning ResolvePair(FDATE date, FTIME time, timespec *out) {
  if (PackedWord(date) == 0 && PackedWord(time) == 0) {
    out->tv_sec = 0;
    out->tv_nsec = UTIME_OMIT;
    return PairMeaning::kLeaveAlone;
  }
  const CivilTime local{1980 + date.year, date.month, date.day,
                        time.hours,       time.minutes, time.twosecs * 2};
  // Never let an impossible date roll over into another day.
  if (local.month < 1 || local.month > 12 || local.day < 1 ||
      local.day > DaysInMonth(local.year, local.month) || local.hour > 23 ||
      local.minute > 59 || local.second > 59) {
    return PairMeaning::kInvalid;
  }
  std::time_t moment;
  if (!LocalCivilToUnix(local, &moment)) return PairMeaning::kInvalid;
  out->tv_sec = moment;
  out->tv_nsec = 0;
  return PairMeaning::kMoment;
}

// A stamp usually carries the same pair three times; convert each distinct
// pair once.
struct PairResolver {
  bool have_previous = false;
  std::uint16_t previous_date = 0;
  std::uint16_t previous_time = 0;
  PairMeaning previous_meaning = PairMeaning::kInvalid;
  timespec previous_moment{};

  PairMeaning Resolve(FDATE date, FTIME time, timespec *out) {
    const std::uint16_t date_word = PackedWord(date);
    const std::uint16_t time_word = PackedWord(time);
    if (!have_previous || date_word != previous_date || time_word != previous_time) {
      previous_meaning = ResolvePair(date, time, &previous_moment);
      previous_date = date_word;
      previous_time = time_word;
      have_previous = true;
    }
    *out = previous_moment;
    return previous_meaning;
  }
};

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
  // Without O_CREAT nothing is ever created.  O_NONBLOCK keeps a FIFO with no
  // writer from hanging the open, O_NOCTTY keeps a terminal from becoming ours,
  // O_CLOEXEC keeps the descriptor out of child processes.
  int fd;
  do {
    fd = open(pszFileName, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return ErrorFromErrno(errno, ERROR_OPEN_FAILED);
  *phf = static_cast<HFILE>(fd);
  *pulAction = FILE_EXISTED;
  return NO_ERROR;
}

APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf) {
  if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (pInfo == nullptr) return ERROR_INVALID_PARAMETER;
  if (cbInfoBuf < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
  int fd;
  if (!DescriptorOf(hf, &fd)) return ERROR_INVALID_HANDLE;

  struct statx status;
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME,
            &status) != 0) {
    return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
  }
  FILESTATUS3 record{};
  const std::time_t access = static_cast<std::time_t>(status.stx_atime.tv_sec);
  const std::time_t write = static_cast<std::time_t>(status.stx_mtime.tv_sec);
  PackLocal(write, &record.fdateLastWrite, &record.ftimeLastWrite);
  // A stamp usually gives two or three of the moments alike: convert once.
  const auto pack_like_write = [&record, write](std::time_t moment, FDATE *date, FTIME *time) {
    if (moment != write) return PackLocal(moment, date, time);
    *date = record.fdateLastWrite;
    *time = record.ftimeLastWrite;
  };
  pack_like_write(access, &record.fdateLastAccess, &record.ftimeLastAccess);
  if ((status.stx_mask & STATX_BTIME) != 0) {
    pack_like_write(static_cast<std::time_t>(status.stx_btime.tv_sec), &record.fdateCreation,
                    &record.ftimeCreation);
  }
  record.cbFile = Saturated(static_cast<long long>(status.stx_size));
  record.cbFileAlloc = Saturated(static_cast<long long>(status.stx_blocks) * 512);
  record.attrFile = AttributesOf(status.stx_mode);
  std::memcpy(pInfo, &record, sizeof record);
  return NO_ERROR;
}

APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf) {
  if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (pInfo == nullptr) return ERROR_INVALID_PARAMETER;
  if (cbInfoBuf < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
  int fd;
  if (!DescriptorOf(hf, &fd)) return ERROR_INVALID_HANDLE;
  FILESTATUS3 record;
  std::memcpy(&record, pInfo, sizeof record);

  // Everything is checked before anything is applied, so a refusal changes
  // nothing.  Linux cannot set a birth time: the creation pair is checked
  // like the others and not applied.
  PairResolver resolver;
  timespec creation;
  timespec times[2];  // futimens's order: last access, last write
  if (resolver.Resolve(record.fdateCreation, record.ftimeCreation, &creation) ==
          PairMeaning::kInvalid ||
      resolver.Resolve(record.fdateLastAccess, record.ftimeLastAccess, &times[0]) ==
          PairMeaning::kInvalid ||
      resolver.Resolve(record.fdateLastWrite, record.ftimeLastWrite, &times[1]) ==
          PairMeaning::kInvalid) {
    return ERROR_INVALID_PARAMETER;
  }
  // Sizes are not settable here, as on OS/2, and attributes are never changed:
  // the mode bits stay exactly as they were.  A claim of read-only is checked
  // against the file, since accepting it for a writable file would report a
  // protection that is not there.  Normal is taken without a look: checking
  // it too would add a system call to every stamp, a tenth of its time, and a
  // caller told "stamped" for a read-only file it wanted writable finds out
  // at its first write.
  if (record.attrFile == FILE_READONLY) {
    struct stat status;
    if (fstat(fd, &status) != 0) return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    if (AttributesOf(status.st_mode) != FILE_READONLY) return ERROR_INVALID_PARAMETER;
  } else if (record.attrFile != FILE_NORMAL) {
    return ERROR_INVALID_PARAMETER;
  }

  if (times[0].tv_nsec == UTIME_OMIT && times[1].tv_nsec == UTIME_OMIT) return NO_ERROR;
  if (futimens(fd, times) != 0) return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
  return NO_ERROR;
}

APIRET ZYL_DOSENTRY DosClose(HFILE hf) {
  int fd;
  if (!DescriptorOf(hf, &fd)) return ERROR_INVALID_HANDLE;
  // Linux releases the descriptor even when close reports EINTR, so a retry
  // could close a descriptor another thread has just been given.
  if (close(fd) != 0 && errno == EBADF) return ERROR_INVALID_HANDLE;
  return NO_ERROR;
}

}  // extern "C"
