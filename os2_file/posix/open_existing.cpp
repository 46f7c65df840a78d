#include "os2_file/posix/open_existing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "os2_file/posix/calls.h"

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
// holders let go at once, and never longer than a holder that takes a new
// lease at once after letting go leaves the file free: one that does so
// 5 ms later meets a try first.
constexpr long kFirstPauseNs = 1'000'000;
constexpr long kLongestPauseNs = 4'000'000;

// The kernel takes a lease back itself this long after telling its holder to
// let go, which is as long as a blocking open would wait; 45 s unless the
// system says otherwise.  The wait gives up half a second later, so that a
// holder that takes a new lease every time cannot keep the call for good.
constexpr long long kDefaultLeaseBreakSeconds = 45;
constexpr long long kGraceNs = 500'000'000;

// The kernel's setting as procfs gives it, up to `size` bytes of its text:
// how many were read, or -1.  Only procfs's own file is believed: a /proc
// that is a directory like any other (a chroot's) holds whatever its owner
// put there, and a link there could lead anywhere.
long ReadLeaseBreakTime(char *text, unsigned long size) {
  constexpr long kProcfs = 0x9fa0;  // PROC_SUPER_MAGIC
  const int fd = posix::Open("/proc/sys/fs/lease-break-time",
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  long type = 0;
  long length = -1;
  if (posix::FileSystemType(fd, &type) == 0 && type == kProcfs) {
    length = posix::Read(fd, text, size);
  }
  posix::Close(fd);
  return length;
}

// How long since `start`, or -1 where the clock cannot be read: a wait that
// cannot tell how long it has waited gives up, as on any refused call.
long long NsSince(const timespec &start) {
  timespec now;
  if (posix::Now(&now) != 0) return -1;
  return (static_cast<long long>(now.tv_sec) - start.tv_sec) * 1'000'000'000 +
         (now.tv_nsec - start.tv_nsec);
}

// The tries of a lease wait, with every signal blocked but for the sleeps,
// which run under the caller's mask (`caller`; null where nothing could be
// blocked, and then a signal during a try is taken at once and missed by
// the wait): a signal that comes during a try waits for the next sleep,
// which then ends at once, so none goes unseen however long a try takes.
// What a try opens must still be a regular file: a FIFO or a device renamed
// over the name since the look ends the wait, as the look would have.  A
// descriptor, or -1 with `*error` set.
int TryUntilLeaseBroken(const char *name, const sigset_t *caller, int *error) {
  *error = EWOULDBLOCK;
  timespec start{};
  if (posix::Now(&start) != 0) return -1;
  const long long limit = LeaseBreakNs() + kGraceNs;
  timespec pause{0, kFirstPauseNs};
  const timespec no_pause{0, 0};
  for (;;) {
    struct stat status;
    if (posix::Stat(name, &status) != 0 || !S_ISREG(status.st_mode) ||
        posix::Sleep(&pause, caller) != 0) {
      return -1;
    }
    const int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
    if (fd >= 0) {
      // A signal during the try that got the file ends the wait all the same.
      if (posix::Fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
          posix::Sleep(&no_pause, caller) == 0) {
        return fd;
      }
      posix::Close(fd);
      return -1;
    }
    if (errno != EWOULDBLOCK) {
      *error = errno;
      return -1;
    }
    const long long waited = NsSince(start);
    if (waited < 0 || waited >= limit) return -1;
    pause.tv_nsec = pause.tv_nsec * 2 < kLongestPauseNs ? pause.tv_nsec * 2 : kLongestPauseNs;
  }
}

// A descriptor of 0, 1 or 2 (the host was started with its standard
// descriptors closed: a daemon, a cron job) moved above them, so that
// nothing another thread writes to standard output meanwhile lands in the
// file; the file's descriptor, or -1 with errno set, the file closed.
int AboveTheStandardOnes(int fd) {
  const int moved = posix::DuplicateFrom(fd, STDERR_FILENO + 1);
  const int error = errno;
  posix::Close(fd);
  errno = error;
  return moved;
}

}  // namespace

long long LeaseBreakNs() {
  char text[24];
  const long length = ReadLeaseBreakTime(text, sizeof text);
  long long seconds = 0;
  long digits = 0;
  // Nine digits at most, so that the nanoseconds fit: the kernel's own
  // limit is far below.
  while (digits < length && digits < 9 && text[digits] >= '0' && text[digits] <= '9') {
    seconds = seconds * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) seconds = kDefaultLeaseBreakSeconds;
  return seconds * 1'000'000'000;
}

// A leased file (a file server holding it for a client, say) answers an open
// with O_NONBLOCK at once with EWOULDBLOCK, the break of the lease already
// begun.  The open is tried again, at short intervals, until the holder lets
// go, or the kernel takes the lease back itself (see LeaseBreakNs).  Every
// try keeps O_NONBLOCK and opens the name itself, so no device put in the
// file's place can make the call wait (a serial line's open, for one, waits
// for its carrier; a FIFO opened for reading and writing never waits on
// Linux), and nothing but what the name designates is opened.  The wait
// ends, refused, when the name no longer names a regular file (only those
// carry leases), and on a signal to the calling thread, so the host's
// handler for Ctrl-C gets its turn at once.  Signals are blocked from the
// first try on: one that comes while that try runs (a leased file's open is
// no quicker than any) then waits for the first sleep, which ends at once;
// let through, the host's handler would run before the wait began, and no
// sleep would ever see it.  Where they cannot be blocked (a sandbox that
// refuses the call), the stamp goes on without: a signal during a sleep
// still ends the wait, one during a try is the host's alone.
int OpenExisting(const char *name) {
  sigset_t caller;
  const bool blocked = posix::BlockSignals(&caller) == 0;
  int fd = OpenRetrying(name, kOpenToStamp | O_NONBLOCK);
  int error = errno;
  if (fd < 0 && error == EWOULDBLOCK) {
    fd = TryUntilLeaseBroken(name, blocked ? &caller : nullptr, &error);
  }
  if (fd >= 0 && fd <= STDERR_FILENO) {
    fd = AboveTheStandardOnes(fd);
    error = errno;
  }
  if (blocked) posix::RestoreSignals(&caller);
  if (fd < 0) errno = error;
  return fd;
}

}  // namespace os2_posix
