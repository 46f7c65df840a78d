// The REXX host's side of every call: its string record, the external-function
// call form and the two return codes the library uses.  Declared here rather
// than taken from a host's header so that one module serves any SAA host, laid
// out as the host speaks them on the target.
#ifndef ZYLUTIL_REXX_BOUNDARY_H
#define ZYLUTIL_REXX_BOUNDARY_H

#include <cstddef>

// OS/2 hosts call external functions with the _System convention, 32-bit
// Windows hosts with __stdcall (the callee pops its arguments); everywhere
// else the platform's C convention is the host's (64-bit Windows has one
// convention only, and ignores the word).
#if defined(__OS2__)
#define ZYL_APIENTRY _System
#elif defined(_WIN32)
#define ZYL_APIENTRY __stdcall
#else
#define ZYL_APIENTRY
#endif

// The entry points carry their upper-case export names as their symbols, so
// the loader finds ZYLSETFILETIMESTAMP while the code still reads
// ZylSetFileTimestamp.  On 32-bit Windows the name also stands without the
// underscore and the @20 that __stdcall would add, as the module definition
// has it (the PE linker puts the underscore of C names before what it looks
// up).
#if defined(_WIN32) && defined(__i386__)
#define ZYL_EXPORT_NAME(name) __asm__("_" name)
#else
#define ZYL_EXPORT_NAME(name) __asm__(name)
#endif
// Only entry points leave the module; everything else is compiled hidden.
// A Windows DLL exports what its module definition lists, and nothing else.
#if defined(_WIN32)
#define ZYL_ENTRY
#else
#define ZYL_ENTRY __attribute__((visibility("default")))
#endif

extern "C" {

// The host's ULONG: 32 bits on OS/2, the width of a long under a 64-bit host.
// On 64-bit Windows a long is 32 bits, and the hosts disagree: Regina passes
// the argument count and keeps each string's length as a 32-bit ULONG (in
// a 64-bit slot, the upper half padding), ooRexx as a 64-bit size_t.  The
// lower 32 bits are the value for both, little-endian as Windows is, so the
// count and the lengths are read as 32 bits, and a length is written as 64
// bits with the upper half zero: padding to Regina, the rest of the number
// to ooRexx.  (A string of 4 GiB or more, which only ooRexx could pass, is
// read as its length modulo 2**32, which the NUL check below refuses unless
// that place holds a NUL.)  The answer, a 32-bit value, comes back in a
// register whose upper half x86-64 clears, so ooRexx's size_t reads it too.
typedef unsigned long RexxULong;

#if defined(_WIN64)
// A string's length on 64-bit Windows: read as its lower 32 bits, written
// as 64 bits with the upper half zero.
struct RexxStringLength {
  RexxULong lower;
  RexxULong upper;
  constexpr RexxStringLength(RexxULong length = 0) : lower(length), upper(0) {}  // NOLINT
  constexpr operator RexxULong() const { return lower; }  // NOLINT: read as a ULONG is
};
#else
typedef RexxULong RexxStringLength;
#endif

struct RXSTRING {
  RexxStringLength strlength;
  char *strptr;
};

typedef RexxULong ZYL_APIENTRY RexxFunctionHandler(const char *called_name,
                                                   RexxULong arg_count,
                                                   RXSTRING *args,
                                                   const char *queue_name,
                                                   RXSTRING *result);

}  // extern "C"

static_assert(offsetof(RXSTRING, strlength) == 0, "RXSTRING starts with its count");
static_assert(offsetof(RXSTRING, strptr) == sizeof(char *),
              "RXSTRING's pointer follows its count, which takes a pointer's width");
static_assert(sizeof(RXSTRING) == 2 * sizeof(char *),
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
