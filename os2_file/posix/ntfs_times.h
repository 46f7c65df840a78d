// A file's three times where the file system keeps a creation time that a
// program can set: NTFS volumes under ntfs-3g (and lowntfs-3g) show them in
// the extended attribute system.ntfs_times, creation, last write and last
// access, each 8 bytes little-endian, as Windows counts a file's times
// (civil_time/file_time.h).  ext4, xfs, btrfs and tmpfs keep a birth time that
// no program can set, and have no such attribute.
//
// All three are written in one call, never the creation time apart: once a
// time of a file is set through an attribute, ntfs-3g ignores every other
// change of its times until it lets go of the file, so a futimens after it
// would answer 0 and never reach the volume.
#ifndef ZYLUTIL_OS2_FILE_POSIX_NTFS_TIMES_H
#define ZYLUTIL_OS2_FILE_POSIX_NTFS_TIMES_H

#include <cstdint>
#include <ctime>

namespace os2_posix {

struct NtfsTimes {
  std::uint64_t creation;
  std::uint64_t write;
  std::uint64_t access;
};

// Whether the file system keeps such times, with them in `*out`: kept; not
// kept (the file system has no such attribute, or no extended attributes
// at all); or the read cannot tell (refused, as a sandbox refuses it, or an
// attribute of another size), which the caller weighs by the file system.
enum class NtfsTimesRead { kKept, kNotKept, kCannotTell };
NtfsTimesRead ReadNtfsTimes(int fd, NtfsTimes *out);

// Where a read cannot tell: 0 where the file's file system surely keeps no
// such times, else the errno to refuse a stamp with: EACCES where it is a
// FUSE one (ntfs-3g is one), or that of the look at the file system that
// failed.
int WhyNtfsTimesMayBeKept(int fd);

// Writes all three; 0, or the errno of the refusal.
int WriteNtfsTimes(int fd, const NtfsTimes &times);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_POSIX_NTFS_TIMES_H
