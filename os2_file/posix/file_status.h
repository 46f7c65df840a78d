// What a query needs of a file's status, from whichever calls the system
// allows.
#ifndef ZYLUTIL_OS2_FILE_POSIX_FILE_STATUS_H
#define ZYLUTIL_OS2_FILE_POSIX_FILE_STATUS_H

#include <sys/types.h>

#include <ctime>
#include <optional>

namespace os2_posix {

struct FileStatus {
  std::optional<std::time_t> creation;  // where the file system keeps one
  std::time_t access;
  std::time_t write;
  long long size;
  long long allocated;
  mode_t mode;
};

// Fills `*out` and returns 0, or returns the errno of the refusal.  statx
// gives it all; where a sandbox refuses statx itself, fstat gives all but
// the creation time.  Where neither gives a birth time, the creation time
// that a file system keeps apart (NTFS under ntfs-3g) is read: one call more
// there, none on the file systems that give one.
int ReadFileStatus(int fd, FileStatus *out);

}  // namespace os2_posix

#endif  // ZYLUTIL_OS2_FILE_POSIX_FILE_STATUS_H
