// The count of 100-nanosecond intervals from 1601-01-01 00:00 UTC in which
// Windows keeps a file's times (FILETIME), and NTFS on its volume (as
// ntfs-3g shows them on Linux), against moments in whole seconds since 1970.
#ifndef ZYLUTIL_CIVIL_TIME_FILE_TIME_H
#define ZYLUTIL_CIVIL_TIME_FILE_TIME_H

#include <cstdint>
#include <ctime>

constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::uint64_t kFileTimeTicksPerSecond = 10'000'000;

// A moment from 1601 on: before it there is no count.
constexpr bool FileTimeHolds(std::time_t moment) { return moment >= -kSecondsFrom1601To1970; }

constexpr std::uint64_t FileTimeTicksOf(std::time_t moment) {
  return static_cast<std::uint64_t>(moment + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond;
}

// The whole second the count falls in.
constexpr std::time_t MomentOfFileTimeTicks(std::uint64_t ticks) {
  return static_cast<std::time_t>(static_cast<std::int64_t>(ticks / kFileTimeTicksPerSecond) -
                                  kSecondsFrom1601To1970);
}

#endif  // ZYLUTIL_CIVIL_TIME_FILE_TIME_H
