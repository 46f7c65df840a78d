// The OS/2 types, records and codes that the file operations (os2_file.h)
// and every platform's layer below them (file_platform.h) take, laid out as
// OS/2 lays them out: the one header both layers read, so that neither
// reaches up into the other for them.
#ifndef ZYLUTIL_OS2_FILE_OS2_TYPES_H
#define ZYLUTIL_OS2_FILE_OS2_TYPES_H

#include <cstddef>
#include <cstdint>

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

#endif  // ZYLUTIL_OS2_FILE_OS2_TYPES_H
