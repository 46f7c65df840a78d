// The narrow interface below the OS/2 file layer (os2_file.cpp), one
// implementation per platform, each in a room of its own: POSIX's in
// posix/file_platform.cpp, Windows's in win32/file_platform.cpp.  Each says
// what a stamp needs of the system in plain values (a moment in whole
// seconds since 1970, UTC, or none), answers with the OS/2 code of its own
// error where OS/2 has one (kNoOs2Code where not: the layer above answers
// its step's own), makes its system calls through its own call table
// (posix/calls.h, win32/calls.h), and remembers nothing between calls.
// The handle is the OS/2 one, which each platform makes from its own and
// takes back.
#ifndef ZYLUTIL_OS2_FILE_FILE_PLATFORM_H
#define ZYLUTIL_OS2_FILE_FILE_PLATFORM_H

#include <cstdint>
#include <ctime>
#include <optional>

#include "os2_file/os2_types.h"

namespace file_platform {

// A failure whose error OS/2 has no code for: the OS/2 layer answers the
// code it gives for any failure of that step.
constexpr APIRET kNoOs2Code = ~APIRET{0};

// What a query needs of a file: its three times where it keeps them, its
// size and what it takes on its volume, and whether it is read-only.
struct FileFacts {
  std::optional<std::time_t> creation, access, write;
  std::uint64_t size = 0, allocated = 0;
  bool read_only = false;
};

// Opens an existing file for stamping, as the platform's refusals have it
// (nothing is ever created; what is no file on a disk is refused).
APIRET OpenToStamp(const char *name, HFILE *file);

APIRET Query(HFILE file, FileFacts *out);

// Sets the times given, leaving those not given as they are; the creation
// time where the file system keeps one that can be set.
APIRET SetTimes(HFILE file, const std::optional<std::time_t> &creation,
                const std::optional<std::time_t> &access, const std::optional<std::time_t> &write);

APIRET Close(HFILE file);

}  // namespace file_platform

#endif  // ZYLUTIL_OS2_FILE_FILE_PLATFORM_H
