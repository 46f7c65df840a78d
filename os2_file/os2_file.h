// The slice of the OS/2 control-program file interface that stamping a file
// needs, laid out as OS/2 lays it out.  The library calls only these four
// operations; the POSIX build provides them in os2_file_posix.cpp, and tests
// link a recording stand-in in their place.
#ifndef ZYLUTIL_OS2_FILE_H
#define ZYLUTIL_OS2_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__OS2__)
#define ZYL_DOSENTRY _System
#else
#define ZYL_DOSENTRY
#endif

extern "C" {

// The interface's ULONG is the platform's unsigned long, as the callers'
// declarations have it: 32 bits on OS/2, 64 on a 64-bit Linux.
typedef unsigned long ULONG;
typedef ULONG APIRET;
typedef ULONG HFILE;
// A ULONG inside a record: OS/2's 32 bits on every build, so the record keeps
// its layout.
typedef std::uint32_t ULONG32;
struct EAOP2;  // extended attributes: never passed, so never laid out here

// The packed 16-bit date and time of the file system: day in the low bits,
// years counted from 1980, seconds in units of two.
struct FDATE {
  std::uint16_t day : 5;
  std::uint16_t month : 4;
  std::uint16_t year : 7;
};
struct FTIME {
  std::uint16_t twosecs : 5;
  std::uint16_t minutes : 6;
  std::uint16_t hours : 5;
};

// Information level FIL_STANDARD, 24 bytes on every build.
struct FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG32 cbFile;
  ULONG32 cbFileAlloc;
  ULONG32 attrFile;
};

// What the POSIX layer keeps of the record, which is all a stamp needs:
//  - DosQueryFileInfo gives the three pairs in the process's local zone as it
//    stands at the call (TZ), zero words for a moment the words cannot hold
//    or a creation time the file system does not keep; sizes saturate at
//    0xFFFFFFFF; the attribute is FILE_READONLY when nobody may write the
//    file, FILE_NORMAL otherwise.
//  - DosSetFileInfo applies the last-access and last-write pairs.  Zero words
//    leave that stamp alone; the creation pair is checked like the others but
//    not applied, since Linux cannot set it.  A pair that names no moment of
//    the local zone is refused, and nothing is applied.
//  - Sizes and attribute are never applied: mode bits stay as they are.  The
//    attribute must be one of the two values a query gives, FILE_NORMAL or
//    FILE_READONLY (any other bit asks for what no file here has, and is
//    refused); which of the two it is changes nothing and is not compared
//    with the file, so another process changing the mode in between cannot
//    turn a stamp into a refusal.
APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2);
APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosClose(HFILE hf);

}  // extern "C"

// A date and time of day, field by field.
struct CivilTime {
  int year;
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59 (60 for a leap second, where a zone shows one)
  bool operator==(const CivilTime &other) const {
    return year == other.year && month == other.month && day == other.day &&
           hour == other.hour && minute == other.minute && second == other.second;
  }
};

constexpr int kPackedBaseYear = 1980;
constexpr int kPackedLastYear = kPackedBaseYear + 127;

// The packed words of a civil date and time.  The year must lie from 1980 to
// 2107; a second is kept to the even second at or below it, and a leap
// second as 58.
inline void PackCivil(const CivilTime &civil, FDATE *date, FTIME *time) {
  const int second = civil.second > 59 ? 59 : civil.second;
  date->day = static_cast<std::uint16_t>(civil.day) & 0x1F;
  date->month = static_cast<std::uint16_t>(civil.month) & 0x0F;
  date->year = static_cast<std::uint16_t>(civil.year - kPackedBaseYear) & 0x7F;
  time->twosecs = static_cast<std::uint16_t>(second / 2) & 0x1F;
  time->minutes = static_cast<std::uint16_t>(civil.minute) & 0x3F;
  time->hours = static_cast<std::uint16_t>(civil.hour) & 0x1F;
}

// The fields that packed words hold, as they are: words that name no real
// date (day 0, month 13, hour 24 ...) come back as such.
inline CivilTime UnpackCivil(FDATE date, FTIME time) {
  return CivilTime{kPackedBaseYear + date.year, date.month,   date.day,
                   time.hours,                  time.minutes, time.twosecs * 2};
}

// The 16-bit word an FDATE or FTIME is stored as.
template <class Packed>
inline std::uint16_t PackedWord(const Packed &packed) {
  static_assert(sizeof packed == 2, "a packed date or time");
  std::uint16_t word;
  std::memcpy(&word, &packed, sizeof word);
  return word;
}

static_assert(sizeof(FDATE) == 2, "FDATE is one 16-bit word");
static_assert(sizeof(FTIME) == 2, "FTIME is one 16-bit word");
static_assert(sizeof(FILESTATUS3) == 24, "FILESTATUS3 is 24 bytes");
static_assert(offsetof(FILESTATUS3, cbFile) == 12, "the sizes follow the three pairs");
static_assert(offsetof(FILESTATUS3, attrFile) == 20, "the attribute ends the record");

constexpr ULONG FIL_STANDARD = 1;

constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;

constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;

// Action word reported by DosOpen.
constexpr ULONG FILE_EXISTED = 0x0001;

constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_SHARING_VIOLATION = 32;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_INVALID_LEVEL = 124;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;

#endif  // ZYLUTIL_OS2_FILE_H
