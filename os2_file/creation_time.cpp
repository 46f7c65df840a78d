#include "os2_file/creation_time.h"

#include <cerrno>
#include <cstddef>

#include "os2_file/posix_calls.h"

namespace os2_posix {

namespace {

constexpr char kAttribute[] = "system.ntfs_crtime";
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::size_t kSize = 8;

// The answers that mean "no such attribute here", as opposed to a refusal:
// file systems without it say EOPNOTSUPP (ENOTSUP is the same number on
// Linux), one that stores arbitrary attributes ENODATA.
bool NotKept(int error) { return error == EOPNOTSUPP || error == ENOTSUP || error == ENODATA; }

}  // namespace

// Stamps start in 1980, so the count never goes below 1601.
std::uint64_t CreationTicksOf(std::time_t moment) {
  return (static_cast<std::uint64_t>(moment) + kSecondsFrom1601To1970) * kTicksPerSecond;
}

std::time_t MomentOfCreationTicks(std::uint64_t ticks) {
  return static_cast<std::time_t>(ticks / kTicksPerSecond) -
         static_cast<std::time_t>(kSecondsFrom1601To1970);
}

// Little-endian on every architecture: the bytes are put in order, never
// copied from a word.
CreationTime ReadCreationTicks(int fd, std::uint64_t *ticks) {
  unsigned char bytes[kSize];
  const long size = posix::GetAttribute(fd, kAttribute, bytes, sizeof bytes);
  if (size < 0) return NotKept(errno) ? CreationTime::kNotKept : CreationTime::kRefused;
  if (size != static_cast<long>(kSize)) return CreationTime::kNotKept;
  std::uint64_t value = 0;
  for (std::size_t i = kSize; i-- > 0;) value = value << 8 | bytes[i];
  *ticks = value;
  return CreationTime::kKept;
}

CreationTime WriteCreationTicks(int fd, std::uint64_t ticks) {
  unsigned char bytes[kSize];
  for (std::size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<unsigned char>(ticks >> (8 * i));
  if (posix::SetAttribute(fd, kAttribute, bytes, sizeof bytes) == 0) return CreationTime::kKept;
  return errno == EOPNOTSUPP || errno == ENOTSUP ? CreationTime::kNotKept : CreationTime::kRefused;
}

CreationTime SetCreationTime(int fd, std::time_t moment, std::uint64_t *before) {
  const CreationTime kept = ReadCreationTicks(fd, before);
  if (kept != CreationTime::kKept) return kept;
  return WriteCreationTicks(fd, CreationTicksOf(moment));
}

}  // namespace os2_posix
