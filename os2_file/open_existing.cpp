#include "os2_file/open_existing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "os2_file/posix_calls.h"

namespace os2_posix {

namespace {

// An open whose wait a signal cut short is made again.
int OpenRetrying(const char *name, int flags) {
  int fd;
  do {
    fd = posix::Open(name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Without O_CREAT nothing is ever created; O_NOCTTY keeps a terminal from
// becoming ours, O_CLOEXEC keeps the descriptor out of child processes.
constexpr int kOpenToStamp = O_RDWR | O_NOCTTY | O_CLOEXEC;

// How long a lease wait sleeps between two tries: short at first, as most
// holders let go at once, and never so long that a stamp lags far behind the
// holder's letting go.
constexpr long kFirstPauseNs = 1'000'000;
constexpr long kLongestPauseNs = 50'000'000;

// A leased file (a file server holding it for a client, say) answers an open
// with O_NONBLOCK at once with EWOULDBLOCK, the break of the lease already
// begun.  The open is tried again, at short intervals, until the holder lets
// go, or the kernel takes the lease back itself once
// /proc/sys/fs/lease-break-time has passed, which is as long as a blocking
// open would wait.  Every try keeps O_NONBLOCK and opens the name itself, so
// no device put in the file's place can make the call wait, and nothing but
// what the name designates is opened.  The wait ends, refused, when the name
// no longer names a regular file (only those carry leases), and on any
// signal: nanosleep answers EINTR even under SA_RESTART, so the host's
// handler for Ctrl-C gets its turn.  (A signal that lands during a try rather
// than a sleep goes unseen until the next one.)
int OpenWhenLeaseBroken(const char *name) {
  timespec pause{0, kFirstPauseNs};
  for (;;) {
    struct stat status;
    if (posix::Stat(name, &status) != 0 || !S_ISREG(status.st_mode) ||
        posix::Sleep(&pause) != 0) {
      errno = EWOULDBLOCK;
      return -1;
    }
    const int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    pause.tv_nsec = pause.tv_nsec * 2 < kLongestPauseNs ? pause.tv_nsec * 2 : kLongestPauseNs;
  }
}

}  // namespace

// O_NONBLOCK keeps the open of a device from waiting: a serial line's, for
// one, waits for its carrier.  (A FIFO opened for reading and writing never
// waits on Linux.)
int OpenExisting(const char *name) {
  const int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
  if (fd < 0 && errno == EWOULDBLOCK) return OpenWhenLeaseBroken(name);
  return fd;
}

}  // namespace os2_posix
