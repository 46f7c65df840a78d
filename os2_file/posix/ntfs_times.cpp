#include "os2_file/posix/ntfs_times.h"

#include <cerrno>
#include <cstddef>

#include "os2_file/posix/calls.h"

namespace os2_posix {

namespace {

constexpr char kAttribute[] = "system.ntfs_times";
constexpr std::size_t kTimes = 3;
constexpr std::size_t kSize = 8 * kTimes;

}  // namespace

// Little-endian on every architecture: the bytes are put in order, never
// copied from a word.  ntfs-3g gives a fourth time (the record's change)
// when the buffer has room for it; 24 bytes asks for the three alone.
NtfsTimesRead ReadNtfsTimes(int fd, NtfsTimes *out) {
  unsigned char bytes[kSize];
  const long length = posix::GetAttribute(fd, kAttribute, bytes, sizeof bytes);
  if (length < 0 && (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP)) {
    return NtfsTimesRead::kNotKept;
  }
  if (length != static_cast<long>(kSize)) return NtfsTimesRead::kCannotTell;
  std::uint64_t values[kTimes] = {};
  for (std::size_t which = 0; which < kTimes; ++which) {
    for (std::size_t i = 8; i-- > 0;) values[which] = values[which] << 8 | bytes[8 * which + i];
  }
  *out = NtfsTimes{values[0], values[1], values[2]};
  return NtfsTimesRead::kKept;
}

int WhyNtfsTimesMayBeKept(int fd) {
  constexpr long kFuse = 0x65735546;  // FUSE_SUPER_MAGIC
  long type;
  if (posix::FileSystemType(fd, &type) != 0) return errno;
  return type == kFuse ? EACCES : 0;
}

int WriteNtfsTimes(int fd, const NtfsTimes &times) {
  const std::uint64_t values[kTimes] = {times.creation, times.write, times.access};
  unsigned char bytes[kSize];
  for (std::size_t which = 0; which < kTimes; ++which) {
    for (std::size_t i = 0; i < 8; ++i) {
      bytes[8 * which + i] = static_cast<unsigned char>(values[which] >> (8 * i));
    }
  }
  return posix::SetAttribute(fd, kAttribute, bytes, sizeof bytes) == 0 ? 0 : errno;
}

}  // namespace os2_posix
