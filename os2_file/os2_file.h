// The slice of the OS/2 control-program file interface that stamping a file
// needs, laid out as OS/2 lays it out: the four operations and their records.
// The library calls only these; every build provides them in os2_file.cpp,
// over its platform's file platform (file_platform.h), and tests link a
// recording stand-in in their place.
#ifndef ZYLUTIL_OS2_FILE_H
#define ZYLUTIL_OS2_FILE_H

#include <cstddef>
#include <cstdint>

#if defined(__OS2__)
#define ZYL_DOSENTRY _System
#else
#define ZYL_DOSENTRY
#endif

extern "C" {

// The interface's ULONG is the platform's unsigned long, as the callers'
// declarations have it: 32 bits on OS/2 and on Windows, 64 on a 64-bit
// Linux.
typedef unsigned long ULONG;
typedef ULONG APIRET;
typedef ULONG HFILE;
// A ULONG inside a record: OS/2's 32 bits on every build, so the record keeps
// its layout.
typedef std::uint32_t ULONG32;
struct EAOP2;  // extended attributes: never passed, so never laid out here

// The packed 16-bit date and time of the file system, each one word:
//   FDATE: day in bits 0-4, month in 5-8, years since 1980 in 9-15;
//   FTIME: seconds in units of two in bits 0-4, minutes in 5-10, hours in 11-15.
// OS/2 declares the fields as bit-fields, which its compilers fill from the
// low bit; a big-endian target's compiler fills them from the high bit, so
// here the word is built with shifts and masks (os2_file/packed_civil.h),
// the same word on every architecture.
struct FDATE {
  std::uint16_t word;
};
struct FTIME {
  std::uint16_t word;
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

// What the layer keeps of the record, which is all a stamp needs:
//  - DosQueryFileInfo gives the three pairs in the process's local zone
//    (the zone rule is in civil_time/local_time.h), zero words for a moment
//    the words cannot hold or a creation time the file system does not
//    keep; sizes saturate at 0xFFFFFFFF; the attribute is FILE_READONLY
//    for a file the platform calls read-only (on POSIX one nobody may
//    write, on Windows one with the read-only attribute), FILE_NORMAL
//    otherwise.
//  - DosSetFileInfo applies the three pairs in the local zone in force at the
//    call: the creation pair where the file system keeps a creation time
//    that can be set (on Windows every one that keeps it; on Linux NTFS
//    under ntfs-3g, all three in one call), and is checked like the others
//    elsewhere.  Zero words leave that stamp alone.
//    A pair that names no moment of the local zone is refused, and nothing
//    is applied.
//  - A record sent back as a query gave it is not always a record that
//    changes nothing: the words keep two seconds, so an odd second is
//    dropped, and a time shown twice (the hour the clocks are set back)
//    reads back as the one moment the set resolves it to (see
//    LocalCivilToUnix), which may be the other.
//  - Sizes and attribute are never applied: mode bits and attributes stay
//    as they are.  The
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

static_assert(sizeof(FDATE) == 2, "FDATE is one 16-bit word");
static_assert(sizeof(FTIME) == 2, "FTIME is one 16-bit word");
static_assert(sizeof(FILESTATUS3) == 24, "FILESTATUS3 is 24 bytes");
static_assert(offsetof(FILESTATUS3, cbFile) == 12, "the sizes follow the three pairs");
static_assert(offsetof(FILESTATUS3, attrFile) == 20, "the attribute ends the record");

constexpr ULONG FIL_STANDARD = 1;

constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;

// The open flags and mode a stamp opens with, the only ones provided.
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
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
