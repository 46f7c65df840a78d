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

typedef unsigned long ULONG;
typedef ULONG APIRET;
typedef ULONG HFILE;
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

// Information level FIL_STANDARD.  The sizes and the attribute are OS/2's
// ULONG, 32 bits wide whatever the build's long is, so the record keeps its
// 24 bytes everywhere.
struct FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  std::uint32_t cbFile;
  std::uint32_t cbFileAlloc;
  std::uint32_t attrFile;
};

APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2);
APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosClose(HFILE hf);

}  // extern "C"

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
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_INVALID_LEVEL = 124;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;

#endif  // ZYLUTIL_OS2_FILE_H
