// A file's creation time where the file system keeps one that a program can
// set: NTFS volumes under ntfs-3g hold it in the extended attribute
// system.ntfs_crtime, 8 bytes little-endian, counting 100-nanosecond
// intervals from 1601-01-01 00:00 UTC.  ext4, xfs, btrfs and tmpfs keep a
// birth time that no program can set, and have no such attribute.
#ifndef ZYLUTIL_OS2_FILE_CREATION_TIME_H
#define ZYLUTIL_OS2_FILE_CREATION_TIME_H

#include <cstdint>
#include <ctime>

namespace os2_posix {

// The attribute's count for a moment, and the whole second it falls in.
std::uint64_t CreationTicksOf(std::time_t moment);
std::time_t MomentOfCreationTicks(std::uint64_t ticks);

enum class CreationTime {
  kKept,      // the file system keeps one that can be set
  kNotKept,   // it keeps none that a program can set: no refusal
  kRefused,   // errno says why
};

// Reads the creation time's count into `*ticks`.
CreationTime ReadCreationTicks(int fd, std::uint64_t *ticks);

// Writes it.  kNotKept where the file system, having shown the attribute,
// still takes no new value (EOPNOTSUPP).
CreationTime WriteCreationTicks(int fd, std::uint64_t ticks);

// Sets the creation time to `moment` where the file system keeps one that
// can be set (kKept), with the count it had in `*before`, for an undo.
CreationTime SetCreationTime(int fd, std::time_t moment, std::uint64_t *before);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_CREATION_TIME_H
