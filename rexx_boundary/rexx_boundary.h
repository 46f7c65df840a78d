// The REXX host's side of every call: its string record, the external-function
// call form and the two return codes the library uses.  Declared here rather
// than taken from a host's header so that one module serves any SAA host, laid
// out as the host speaks them on the target.
#ifndef ZYLUTIL_REXX_BOUNDARY_H
#define ZYLUTIL_REXX_BOUNDARY_H

#include <cstddef>

// OS/2 hosts call external functions with the _System convention; everywhere
// else the platform's C convention is the host's.
#if defined(__OS2__)
#define ZYL_APIENTRY _System
#else
#define ZYL_APIENTRY
#endif

// The entry points carry their upper-case export names as their symbols, so
// the loader finds ZYLSETFILETIMESTAMP while the code still reads
// ZylSetFileTimestamp.
#define ZYL_EXPORT_NAME(name) __asm__(name)
// Only entry points leave the module; everything else is compiled hidden.
#define ZYL_ENTRY __attribute__((visibility("default")))

extern "C" {

// The host's ULONG: 32 bits on OS/2, the width of a long under a 64-bit host.
typedef unsigned long RexxULong;

struct RXSTRING {
  RexxULong strlength;
  char *strptr;
};

typedef RexxULong ZYL_APIENTRY RexxFunctionHandler(const char *called_name,
                                                   RexxULong arg_count,
                                                   RXSTRING *args,
                                                   const char *queue_name,
                                                   RXSTRING *result);

}  // extern "C"

static_assert(offsetof(RXSTRING, strlength) == 0, "RXSTRING starts with its count");
static_assert(offsetof(RXSTRING, strptr) == sizeof(RexxULong),
              "RXSTRING's pointer follows its count with no padding");
static_assert(sizeof(RXSTRING) == sizeof(RexxULong) + sizeof(char *),
              "RXSTRING is exactly a count and a pointer");
#if defined(__OS2__) || defined(__i386__)
static_assert(sizeof(RXSTRING) == 8, "a 32-bit host's RXSTRING is 8 bytes");
#endif
#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(RXSTRING) == 16, "a 64-bit host's RXSTRING is 16 bytes");
#endif

// A valid call whose result has been set.
constexpr RexxULong kRexxCallValid = 0;
// An incorrect call: the host raises error 40 in the calling program.
constexpr RexxULong kRexxCallIncorrect = 40;

// Copies `length` characters and a terminating NUL into the host's result
// buffer and sets the result's length.  The host's buffer is never replaced:
// every result this library gives fits the smallest buffer a host hands out.
void SetResultText(RXSTRING *result, const char *text, std::size_t length);

// Whether `arg` carries a text that C code may read up to its NUL: present, with
// no NUL inside its counted characters and the host's terminator right after.
// A REXX string may hold a NUL, and reading such a text as C text would
// silently use only its first part.
bool IsWholeCText(const RXSTRING &arg);

#endif  // ZYLUTIL_REXX_BOUNDARY_H
