// The OS/2 file operations on Windows: each one a few Win32 calls, made
// through win32_calls.h, errors returned as OS/2 codes (which Windows
// numbers alike) and nothing remembered between calls.  A handle is the
// Windows handle: only its lower 32 bits are significant, as 64-bit Windows
// keeps them for 32-bit programs, so it fits the 32-bit ULONG of a 64-bit
// Windows build and is sign-extended back.
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "civil_time/local_time.h"
#include "os2_file/call_checks.h"
#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "os2_file/win32_calls.h"

namespace {

constexpr ULONG32 kMaxUlong32 = 0xFFFFFFFFu;
// The longest path Windows takes, in characters, with the \\?\ prefix that
// lifts the 260-character limit.
constexpr unsigned long kLongestPath = 32768;
// From 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The codes a stamp meets, which Windows numbers as OS/2 does; any other is
// `otherwise`.
APIRET ErrorFromWindows(unsigned long error, APIRET otherwise) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_SHARING_VIOLATION:
    case ERROR_INVALID_PARAMETER:
    case ERROR_FILENAME_EXCED_RANGE:
      return error;
    default:
      return otherwise;
  }
}

win32::Handle HandleOf(HFILE handle) {
  return reinterpret_cast<win32::Handle>(
      static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(handle))));
}

HFILE FileOf(win32::Handle handle) {
  return static_cast<HFILE>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

bool StartsWith(const wchar_t *text, const wchar_t *prefix) {
  return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

// What follows a device namespace's prefix (\\?\, \\.\ or \??\) names a file
// on a drive or a share, not a device (GLOBALROOT\Device\Null, pipe\...,
// COM1) nor a volume (C: alone).
bool NamesADriveOrShare(const wchar_t *rest) {
  return (rest[0] != L'\0' && rest[1] == L':' && rest[2] == L'\\') ||
         StartsWith(rest, L"UNC\\");
}

// \\?\ and the rest; the rest of at most `length` characters and its NUL.
void InLongPathNamespace(const wchar_t *rest, std::size_t length, wchar_t *path) {
  std::wmemmove(path + 4, rest, length + 1);
  std::wmemcpy(path, L"\\\\?\\", 4);
}

// The name the host gave, in its code page, as the path CreateFileW takes:
// made whole (GetFullPathNameW, which also resolves . and ..) and given the
// \\?\ prefix, so that a path longer than 260 characters is opened too.  A
// device's name (NUL, CON, COM1) comes back in the \\.\ namespace, naming
// no drive's file: refused here.  (GetFileType would tell too, but Wine
// reads the file for it, which moves the last-access time of a file whose
// stamp is then refused.)
APIRET LongPathOf(const char *name, wchar_t (&path)[kLongestPath]) {
  wchar_t wide[kLongestPath];
  int wide_length;
  if (win32::WideFromAnsi(name, wide, static_cast<int>(kLongestPath), &wide_length) != 0) {
    return ERROR_FILE_NOT_FOUND;
  }
  // The host's own file functions open a file named in a device namespace
  // too, as Windows does: \\?\ as it stands, \??\ (the kernel's name for
  // the same namespace), and, made whole below, \\.\ and their forms with
  // slashes (//./C:/dir/f.txt).  Only a drive's or a share's file is taken.
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\??\\")) {
    if (!NamesADriveOrShare(wide + 4)) return ERROR_ACCESS_DENIED;
    InLongPathNamespace(wide + 4, std::wcslen(wide + 4), path);
    return NO_ERROR;
  }
  constexpr unsigned long kPrefix = 8;  // room for \\?\UNC\ before the path
  unsigned long length;
  if (win32::FullPath(wide, path + kPrefix, kLongestPath - kPrefix, &length) != 0) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (length >= kLongestPath - kPrefix) return ERROR_FILENAME_EXCED_RANGE;
  wchar_t *const whole = path + kPrefix;
  if (StartsWith(whole, L"\\\\.\\") || StartsWith(whole, L"\\\\?\\")) {
    if (!NamesADriveOrShare(whole + 4)) return ERROR_ACCESS_DENIED;
    InLongPathNamespace(whole + 4, length - 4, path);
    return NO_ERROR;
  }
  if (StartsWith(whole, L"\\\\")) {
    // \\server\share\file is \\?\UNC\server\share\file.
    std::wmemcpy(path, L"\\\\?\\UNC", 7);
    std::wmemmove(path + 7, whole + 1, length);
    return NO_ERROR;
  }
  std::wmemcpy(path, L"\\\\?\\", 4);
  std::wmemmove(path + 4, whole, length + 1);
  return NO_ERROR;
}

std::int64_t SecondsOf(const win32::FileTime &time) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(time.high) << 32 | time.low;
  return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

win32::FileTime FileTimeOf(std::time_t seconds) {
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
  return win32::FileTime{static_cast<std::uint32_t>(ticks),
                         static_cast<std::uint32_t>(ticks >> 32)};
}

// A moment in the packed words of the local zone; zero words for one they
// cannot hold (before 1980 or after 2107), and for a time never set (0).
void PackLocal(const win32::FileTime &time, FDATE *date, FTIME *packed_time) {
  *date = FDATE{0};
  *packed_time = FTIME{0};
  CivilTime local;
  if ((time.low == 0 && time.high == 0) ||
      !UnixToLocalCivil(static_cast<std::time_t>(SecondsOf(time)), &local) ||
      local.year < kPackedBaseYear || local.year > kPackedLastYear) {
    return;
  }
  PackCivil(local, date, packed_time);
}

// One pair of a record sent to DosSetFileInfo: zero words leave that time as
// it is (`*given` false), fields that no moment of the local zone shows are
// refused, as on every platform (civil_time/local_time.h).
bool ResolvePair(FDATE date, FTIME time, win32::FileTime *out, bool *given) {
  *given = PackedWord(date) != 0 || PackedWord(time) != 0;
  if (!*given) return true;
  const CivilTime local = UnpackCivil(date, time);
  std::time_t moment;
  if (local.second > 59 || !LocalCivilToUnix(local, &moment)) return false;
  *out = FileTimeOf(moment);
  return true;
}

ULONG32 Saturated(std::uint64_t value) {
  return value > kMaxUlong32 ? kMaxUlong32 : static_cast<ULONG32>(value);
}

APIRET QueryRecord(win32::Handle file, void *info) {
  win32::FileInformation information;
  unsigned long error = win32::QueryInformation(file, &information);
  if (error != 0) return ErrorFromWindows(error, ERROR_ACCESS_DENIED);
  std::uint64_t allocated;
  error = win32::QueryAllocation(file, &allocated);
  if (error != 0) return ErrorFromWindows(error, ERROR_ACCESS_DENIED);
  FollowZoneNamedByTz();
  FILESTATUS3 record{};
  PackLocal(information.creation, &record.fdateCreation, &record.ftimeCreation);
  PackLocal(information.access, &record.fdateLastAccess, &record.ftimeLastAccess);
  PackLocal(information.write, &record.fdateLastWrite, &record.ftimeLastWrite);
  record.cbFile = Saturated(information.size);
  record.cbFileAlloc = Saturated(allocated);
  record.attrFile =
      (information.attributes & win32::kAttributeReadOnly) != 0 ? FILE_READONLY : FILE_NORMAL;
  std::memcpy(info, &record, sizeof record);
  return NO_ERROR;
}

APIRET SetRecord(win32::Handle file, void *info) {
  FILESTATUS3 record;
  std::memcpy(&record, info, sizeof record);
  // Everything is checked before anything is applied, so a refusal changes
  // nothing; the attribute as on POSIX (see os2_file.h).
  if ((record.attrFile & ~FILE_READONLY) != 0) return ERROR_INVALID_PARAMETER;
  FollowZoneInForce();
  win32::FileTime times[3];
  bool given[3];
  if (!ResolvePair(record.fdateCreation, record.ftimeCreation, &times[0], &given[0]) ||
      !ResolvePair(record.fdateLastAccess, record.ftimeLastAccess, &times[1], &given[1]) ||
      !ResolvePair(record.fdateLastWrite, record.ftimeLastWrite, &times[2], &given[2])) {
    return ERROR_INVALID_PARAMETER;
  }
  // All three in one call, the creation time among them: Windows sets it
  // like the other two.
  const unsigned long error = win32::SetTimes(file, given[0] ? &times[0] : nullptr,
                                              given[1] ? &times[1] : nullptr,
                                              given[2] ? &times[2] : nullptr);
  return error == 0 ? NO_ERROR : ErrorFromWindows(error, ERROR_ACCESS_DENIED);
}

APIRET WithRecordCall(HFILE handle, ULONG level, void *record, ULONG length,
                      APIRET (*operation)(win32::Handle file, void *record)) {
  const APIRET checked = CheckRecordCall(level, record, length);
  return checked != NO_ERROR ? checked : operation(HandleOf(handle), record);
}

}  // namespace

extern "C" {

APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG /*cbFile*/, ULONG /*ulAttribute*/, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2) {
  // The file is opened for its attributes alone: a stamp reads and writes
  // no data, and no share mode another program holds withholds them.
  const APIRET checked =
      CheckStampOpen(pszFileName, phf, pulAction, fsOpenFlags, fsOpenMode, peaop2);
  if (checked != NO_ERROR) return checked;
  wchar_t path[kLongestPath];
  const APIRET named = LongPathOf(pszFileName, path);
  if (named != NO_ERROR) return named;
  win32::Handle file;
  const unsigned long error = win32::OpenForAttributes(path, &file);
  if (error != 0) return ErrorFromWindows(error, ERROR_OPEN_FAILED);
  // A directory cannot be opened so, nor is one taken from a file system
  // that would open it; what is no file at all has no information to give.
  win32::FileInformation information{};
  if (win32::QueryInformation(file, &information) != 0 ||
      (information.attributes & win32::kAttributeDirectory) != 0) {
    win32::Close(file);
    return ERROR_ACCESS_DENIED;
  }
  *phf = FileOf(file);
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
  const unsigned long error = win32::Close(HandleOf(hf));
  return error == 0 ? NO_ERROR : ErrorFromWindows(error, ERROR_INVALID_HANDLE);
}

}  // extern "C"
