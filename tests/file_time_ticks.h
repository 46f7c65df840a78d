// Windows's (and NTFS's) count of 100-nanosecond intervals from 1601-01-01
// for a moment in seconds since 1970, worked out here on its own, apart from
// the library's, for tests to state expected times in.
#ifndef ZYLUTIL_TESTS_FILE_TIME_TICKS_H
#define ZYLUTIL_TESTS_FILE_TIME_TICKS_H

#include <cstdint>

inline std::uint64_t TicksSince1601(std::int64_t moment) {
  return static_cast<std::uint64_t>(moment + 11644473600LL) * 10000000ULL;
}

#endif  // ZYLUTIL_TESTS_FILE_TIME_TICKS_H
