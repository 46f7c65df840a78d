// A file that another process holds a lease on (as a file server does for a
// client's oplock): the stamp waits for the holder to let go, stamps only
// what the name designates, needs no /proc, and yields to a signal.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <memory>
#include <ctime>
#include <sstream>
#include <string>
#include <thread>

#include "os2_file/posix_calls.h"
#include "tests/file_layer_fixture.h"

namespace {

constexpr int kNoLease = 77;

// A child process that takes a lease on a file and, told by the kernel to let
// go, does so at once, keeps it, or lets go 40 ms later and takes a new lease
// `relets_after_ms` after that, every time, as a busy file server can.
class LeaseHolder {
 public:
  static constexpr int kKeeps = -2, kLetsGo = -1;

  // `kind` is F_RDLCK or F_WRLCK.  Where `tells`, each time the kernel tells
  // the holder it says so, for WaitUntilTold.  False where no lease can be
  // taken here.
  bool Start(const std::string &path, int kind, int behaviour, bool tells = false) {
    int word[2] = {-1, -1};
    if (tells && pipe(word) != 0) return false;
    const int told_fd = word[1];
    told_ = word[0];
    int ready[2];
    if (pipe(ready) != 0 || (pid_ = fork()) < 0) {
      if (told_fd >= 0) close(told_fd);
      return false;
    }
    if (pid_ == 0) {
      // Gone with the test, however it ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(ready[0]);
      static int held = -1, tell = -1, relets_after_ms = kKeeps;
      static volatile sig_atomic_t told = 0, ever_told = 0, stop = 0;
      relets_after_ms = behaviour;
      tell = told_fd;
      held = open(path.c_str(), (kind == F_RDLCK ? O_RDONLY : O_RDWR) | O_CLOEXEC);
      struct sigaction action {};
      action.sa_handler = [](int) {
        told = ever_told = 1;
        if (tell >= 0 && write(tell, "t", 1) != 1) _exit(11);
        if (relets_after_ms == kLetsGo) fcntl(held, F_SETLEASE, F_UNLCK);
      };
      sigaction(SIGIO, &action, nullptr);
      action.sa_handler = [](int) { stop = 1; };
      sigaction(SIGTERM, &action, nullptr);
      const char answer = held >= 0 && fcntl(held, F_SETLEASE, kind) == 0 ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1 || answer != 'y') _exit(kNoLease);
      while (!stop) {
        if (relets_after_ms >= 0 && told) {
          usleep(40000);
          told = 0;
          fcntl(held, F_SETLEASE, F_UNLCK);
          usleep(static_cast<useconds_t>(relets_after_ms) * 1000);
          // Refused while the stamp holds the file open.
          while (!stop && fcntl(held, F_SETLEASE, kind) != 0) usleep(200);
        } else {
          usleep(1000);
        }
      }
      _exit(ever_told ? 0 : 10);
    }
    close(ready[1]);
    // Only the holder writes: a holder gone ends the wait for its word.
    if (told_fd >= 0) close(told_fd);
    char answer = 'n';
    const bool leased = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    if (!leased) Stop();
    return leased;
  }

  // Waits until the kernel has told the holder to let go; false where the
  // holder is gone without being told.
  bool WaitUntilTold() {
    char byte;
    return told_ >= 0 && read(told_, &byte, 1) == 1;
  }

  // Ends the holder; whether the kernel had told it to let go.
  bool Stop() {
    if (told_ >= 0) close(told_);
    told_ = -1;
    if (pid_ <= 0) return false;
    kill(pid_, SIGTERM);
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  ~LeaseHolder() { Stop(); }

 private:
  pid_t pid_ = -1;
  int told_ = -1;
};

double SecondsSince(const timespec &start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

TEST_F(PosixFileLayer, ALeasedFileIsStampedOnceTheHolderLetsGo) {
  struct LeaseCase {
    const char *what;
    int lease;
  };
  const LeaseCase cases[] = {{"read lease", F_RDLCK}, {"write lease", F_WRLCK}};
  for (const LeaseCase &c : cases) {
    const std::string path = MakeFile(std::string("leased-") + std::to_string(c.lease));
    LeaseHolder holder;
    if (!holder.Start(path, c.lease, LeaseHolder::kLetsGo)) {
      GTEST_SKIP() << "no lease can be taken under " << dir_;
    }
    EXPECT_EQ(StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)), NO_ERROR) << c.what;
    EXPECT_TRUE(holder.Stop()) << c.what << ": the holder was never told";
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58)) << c.what;
    EXPECT_EQ(ContentsOf(path), "hello\n") << c.what;
  }
}

// Where /proc is no procfs (a chroot's plain directory, with links its owner
// chose) or not there at all, a leased file is still stamped once its holder
// lets go, and nothing else is.
TEST_F(PosixFileLayer, ALeaseWaitStampsTheNamedFileWithOrWithoutProc) {
  struct ProcCase {
    const char *what;
    bool links_to_another_file;
  };
  const ProcCase cases[] = {{"a /proc of links to another file", true}, {"no /proc", false}};
  constexpr int kNoNamespace = 78;
  for (const ProcCase &c : cases) {
    const std::string target = MakeFile("target");
    const std::string victim = MakeFile("victim");
    LeaseHolder holder;
    if (!holder.Start(target, F_RDLCK, LeaseHolder::kLetsGo)) GTEST_SKIP() << "no lease can be taken";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        _exit(kNoNamespace);
      }
      if (c.links_to_another_file) {
        if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || mkdir("/proc/self", 0755) != 0 ||
            mkdir("/proc/self/fd", 0755) != 0) {
          _exit(kNoNamespace);
        }
        for (int fd = 0; fd < 1024; ++fd) {
          const std::string link = "/proc/self/fd/" + std::to_string(fd);
          if (symlink(victim.c_str(), link.c_str()) != 0) _exit(kNoNamespace);
        }
      } else if (umount2("/proc", MNT_DETACH) != 0) {
        _exit(kNoNamespace);
      }
      _exit(StampAll(target, Date(1999, 6, 15), Time(14, 30, 58)) == NO_ERROR ? 0 : 10);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    if (WEXITSTATUS(status) == kNoNamespace) {
      GTEST_SKIP() << "no mount namespace of its own to change /proc in";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": the stamp was refused";
    EXPECT_TRUE(holder.Stop()) << c.what << ": the holder was never told";
    EXPECT_EQ(StatOf(target).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58)) << c.what;
    EXPECT_EQ(StatOf(victim).st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7)) << c.what;
  }
}

// A host catches SIGINT with SA_RESTART, as the hosts do for Ctrl-C.  A signal
// during the wait for a holder that does not let go ends the call, refused,
// with the file unchanged, long before the kernel would take the lease back.
// The signal is sent once the holder has been told, so the wait has begun.
TEST_F(PosixFileLayer, ASignalEndsALeaseWait) {
  const std::string path = MakeFile("held");
  LeaseHolder holder;
  if (!holder.Start(path, F_RDLCK, LeaseHolder::kKeeps, true)) {
    GTEST_SKIP() << "no lease can be taken";
  }
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t host = fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    close(report[0]);
    static timespec signalled{};
    struct sigaction action {};
    action.sa_handler = [](int) { clock_gettime(CLOCK_MONOTONIC, &signalled); };
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    const APIRET rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58));
    const double after_signal = signalled.tv_sec == 0 ? -1 : SecondsSince(signalled);
    const struct {
      APIRET rc;
      double after_signal;
    } answer{rc, after_signal};
    _exit(write(report[1], &answer, sizeof answer) == sizeof answer ? 0 : 10);
  }
  close(report[1]);
  ASSERT_TRUE(holder.WaitUntilTold()) << "the holder was never told";
  // Past the first open, which told the holder, and into the wait.
  usleep(20000);
  kill(host, SIGINT);
  struct {
    APIRET rc;
    double after_signal;
  } answer{};
  ASSERT_EQ(read(report[0], &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(host, &status, 0), host);
  EXPECT_EQ(answer.rc, ERROR_SHARING_VIOLATION);
  ASSERT_GE(answer.after_signal, 0) << "the call ended before the signal came";
  // The kernel takes a lease back after lease-break-time, 45 s by default.
  EXPECT_LT(answer.after_signal, 0.2) << "the wait went on after the signal";
  std::printf("the call ended %.3f s after the signal\n", answer.after_signal);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7));
}

// The kernel's lease-break-time, set for one test and put back after it by a
// child of its own, which waits for the test's end on a pipe: put back also
// when the test is killed, or the whole run interrupted.  The child holds a
// lock of the machine's while the setting is lowered, so that a test of
// another run beside this one waits, and then reads the setting as it was.
// It changes the setting only while its test lives: it waits for the lock a
// bounded time (well within the test's own timeout), watching the pipe, and
// goes without a change when the test is gone; where the lock stays taken,
// the test is told who holds it.
class LeaseBreakTime {
 public:
  static constexpr const char *kLock = "/run/lock/zylutil-lease-break-time.lock";
  static constexpr int kLockWaitSeconds = 20;

  explicit LeaseBreakTime(int seconds) {
    int alive[2], ready[2];
    if (pipe(alive) != 0) return;
    if (pipe(ready) != 0) {
      close(alive[0]);
      close(alive[1]);
      return;
    }
    keeper_ = fork();
    if (keeper_ == 0) {
      for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
      // A test gone before the answer must not end the keeper before it puts
      // the setting back.
      std::signal(SIGPIPE, SIG_IGN);
      close(alive[1]);
      close(ready[0]);
      // The pipe is never written: readable means the test is gone.
      const auto test_gone = [&](int wait_ms) {
        pollfd end{alive[0], POLLIN, 0};
        return poll(&end, 1, wait_ms) > 0;
      };
      const int lock = open(kLock, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (lock < 0) {
        const char cannot = 'n';
        _exit(write(ready[1], &cannot, 1) == 1 ? 1 : 2);
      }
      bool locked = false;
      for (int tenth = 0; tenth < kLockWaitSeconds * 10 && !locked; ++tenth) {
        locked = flock(lock, LOCK_EX | LOCK_NB) == 0;
        if (!locked && test_gone(100)) _exit(0);
      }
      if (!locked) {
        const char busy = 'b';
        _exit(write(ready[1], &busy, 1) == 1 ? 1 : 2);
      }
      int before = 0;
      std::ifstream("/proc/sys/fs/lease-break-time") >> before;
      if (test_gone(0)) _exit(0);
      const bool set = before > 0 && static_cast<bool>(std::ofstream("/proc/sys/fs/lease-break-time")
                                                       << seconds << "\n");
      const char answer = set ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) {
        // The test is gone; the setting goes back below all the same.
      }
      if (set) {
        while (!test_gone(-1)) {
        }
        std::ofstream("/proc/sys/fs/lease-break-time") << before << "\n";
      }
      _exit(0);
    }
    close(alive[0]);
    close(ready[1]);
    alive_ = alive[1];
    char answer = 'n';
    const bool answered = keeper_ > 0 && read(ready[0], &answer, 1) == 1;
    set_ = answered && answer == 'y';
    busy_ = answered && answer == 'b';
    close(ready[0]);
  }
  ~LeaseBreakTime() {
    if (alive_ >= 0) close(alive_);
    if (keeper_ > 0) waitpid(keeper_, nullptr, 0);
  }
  bool set() const { return set_; }
  // The lock was held by another program all the while.
  bool busy() const { return busy_; }
  // Why the setting could not be lowered, for the test that fails on it.
  static std::string WhyBusy() {
    return "lease-break-time could not be lowered in " + std::to_string(kLockWaitSeconds) +
           " s: " + Holder();
  }

  // The lock, and who holds it as /proc/locks shows.
  static std::string Holder() {
    std::string who = std::string(kLock) + ", held by";
    struct stat lock {};
    if (stat(kLock, &lock) != 0) return who + " nobody (it is gone)";
    const std::string inode = ":" + std::to_string(lock.st_ino);
    std::ifstream locks("/proc/locks");
    bool any = false;
    for (std::string line; std::getline(locks, line);) {
      std::istringstream fields(line);
      std::string number, kind, advisory, mode, pid, where;
      fields >> number >> kind >> advisory >> mode >> pid >> where;
      if (where.size() < inode.size() ||
          where.compare(where.size() - inode.size(), inode.size(), inode) != 0) {
        continue;
      }
      std::ifstream cmdline("/proc/" + pid + "/cmdline");
      std::string command;
      std::getline(cmdline, command, '\0');
      who += " process " + pid + " (" + command + ")";
      any = true;
    }
    return any ? who : who + " no process now";
  }

 private:
  pid_t keeper_ = -1;
  int alive_ = -1;
  bool set_ = false;
  bool busy_ = false;
};

// A holder that lets go 40 ms after each notice and takes a new lease a few
// milliseconds later cannot starve the wait: at 5 ms a try gets there first,
// well within 2 s.  One that takes it back at once (1 ms, or none) keeps the
// call no longer than lease-break-time and a second; if it gives up, it is
// refused with the file unchanged.
TEST_F(PosixFileLayer, AHolderThatLeasesAgainAtOnceCannotKeepTheWaitGoing) {
  const struct {
    const char *what;
    int relets_after_ms;
    double at_most;
    bool must_stamp;
  } cases[] = {{"5 ms later", 5, 2.0, true},
               {"1 ms later", 1, 3.0, false},
               {"at once", 0, 3.0, false}};
  std::unique_ptr<LeaseBreakTime> lowered;
  if (geteuid() == 0) lowered = std::make_unique<LeaseBreakTime>(2);
  if (lowered != nullptr && lowered->busy()) {
    FAIL() << LeaseBreakTime::WhyBusy();
  }
  for (const auto &c : cases) {
    if (!c.must_stamp && (lowered == nullptr || !lowered->set())) {
      std::printf("%s: skipped, lowering lease-break-time needs root\n", c.what);
      continue;
    }
    const std::string path = MakeFile(std::string("busy-") + std::to_string(c.relets_after_ms));
    LeaseHolder holder;
    if (!holder.Start(path, F_RDLCK, c.relets_after_ms)) GTEST_SKIP() << "no lease can be taken";
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const APIRET rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58));
    const double seconds = SecondsSince(start);
    std::printf("%s: %s after %.3f s\n", c.what, rc == NO_ERROR ? "stamped" : "refused",
                seconds);
    EXPECT_LT(seconds, c.at_most) << c.what;
    EXPECT_TRUE(holder.Stop()) << c.what << ": the holder was never told";
    if (c.must_stamp) {
      EXPECT_EQ(rc, NO_ERROR) << c.what;
    }
    EXPECT_TRUE(rc == NO_ERROR || rc == ERROR_SHARING_VIOLATION) << c.what << ": " << rc;
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec,
              rc == NO_ERROR ? Utc(1999, 6, 15, 14, 30, 58) : Utc(2002, 3, 4, 5, 6, 7))
        << c.what;
  }
}

// A lease wait blocks every signal but a fault's: blocked, a fault's signal
// would kill the host outright instead of running its handler.
TEST_F(PosixFileLayer, ALeaseWaitBlocksEverySignalButAFaults) {
  sigset_t caller, during;
  ASSERT_EQ(posix::BlockSignals(&caller), 0);
  pthread_sigmask(SIG_BLOCK, nullptr, &during);
  ASSERT_EQ(posix::RestoreSignals(&caller), 0);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    EXPECT_FALSE(sigismember(&during, fault)) << "signal " << fault << " blocked";
  }
  for (const int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGCHLD}) {
    EXPECT_TRUE(sigismember(&during, other)) << "signal " << other << " let through";
  }
}

// lease-break-time is believed only from procfs: where /proc/sys/fs is
// another file system (a chroot's, a container's), whatever file it holds
// there is no kernel's setting.
TEST_F(PosixFileLayer, LeaseBreakTimeIsReadFromProcfsAlone) {
  constexpr int kNoNamespace = 78;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", "/proc/sys/fs", "tmpfs", 0, nullptr) != 0) {
      _exit(kNoNamespace);
    }
    if (!(std::ofstream("/proc/sys/fs/lease-break-time") << "1\n")) _exit(10);
    char text[24];
    _exit(posix::ReadLeaseBreakTime(text, sizeof text) < 0 ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace) {
    GTEST_SKIP() << "no mount namespace of its own to change /proc in (needs root)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a lease-break-time on tmpfs was believed";
  char text[24];
  EXPECT_GT(posix::ReadLeaseBreakTime(text, sizeof text), 0) << "procfs's own was not read";
}

volatile sig_atomic_t usr1_seen = 0;

// In a host with more threads than the one that stamps, a signal sent to the
// process goes to a thread that does not block it: not the stamping one,
// whose wait blocks them all but in its sleeps.  Sent to the stamping
// thread itself, it ends the wait at once, refused, the file unchanged; sent
// to the process, another thread takes it and the wait goes on until the
// kernel takes the lease back, after lease-break-time (lowered to 2 s here),
// when the file is stamped.  That is what docs/departures.md says.
TEST_F(PosixFileLayer, ASignalEndsTheWaitOfTheThreadItIsDeliveredToAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "lowering lease-break-time needs root";
  LeaseBreakTime lowered(2);
  if (lowered.busy()) {
    FAIL() << LeaseBreakTime::WhyBusy();
  }
  ASSERT_TRUE(lowered.set());
  struct sigaction action {}, before {};
  action.sa_handler = [](int) { usr1_seen = usr1_seen + 1; };
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  const struct {
    const char *what;
    bool to_the_thread;
    APIRET rc;
    double at_least, at_most;  // seconds from the signal to the call's end
  } cases[] = {{"to the stamping thread", true, ERROR_SHARING_VIOLATION, 0, 0.2},
               {"to the process", false, NO_ERROR, 1.0, 3.0}};
  for (const auto &c : cases) {
    const std::string path = MakeFile(std::string("threads-") + (c.to_the_thread ? "t" : "p"));
    LeaseHolder holder;
    if (!holder.Start(path, F_RDLCK, LeaseHolder::kKeeps, true)) {
      GTEST_SKIP() << "no lease can be taken";
    }
    usr1_seen = 0;
    APIRET rc = 0;
    timespec ended{};
    std::thread stamper([&] {
      rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58));
      clock_gettime(CLOCK_MONOTONIC, &ended);
    });
    ASSERT_TRUE(holder.WaitUntilTold()) << c.what << ": the holder was never told";
    // Past the first open, which told the holder, and into the wait.
    usleep(20000);
    timespec signalled;
    clock_gettime(CLOCK_MONOTONIC, &signalled);
    if (c.to_the_thread) {
      pthread_kill(stamper.native_handle(), SIGUSR1);
    } else {
      kill(getpid(), SIGUSR1);
    }
    stamper.join();
    const double after = static_cast<double>(ended.tv_sec - signalled.tv_sec) +
                         static_cast<double>(ended.tv_nsec - signalled.tv_nsec) / 1e9;
    std::printf("%s: %s %.3f s after the signal\n", c.what,
                rc == NO_ERROR ? "stamped" : "refused", after);
    EXPECT_EQ(usr1_seen, 1) << c.what;
    EXPECT_EQ(rc, c.rc) << c.what;
    EXPECT_GE(after, c.at_least) << c.what;
    EXPECT_LT(after, c.at_most) << c.what;
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec,
              rc == NO_ERROR ? Utc(1999, 6, 15, 14, 30, 58) : Utc(2002, 3, 4, 5, 6, 7))
        << c.what;
    holder.Stop();
  }
  sigaction(SIGUSR1, &before, nullptr);
}

// The name swapped back and forth between a leased file whose holder keeps
// it and a FIFO: no call waits on the file, and each "stamped" lands on the
// FIFO, the one object the name designated that could be opened.
TEST_F(PosixFileLayer, ANameSwappedBetweenALeasedFileAndAFifoNeverWaits) {
  const std::string name = MakeFile("swapped");
  const std::string other = PathOf("other");
  ASSERT_EQ(mkfifo(other.c_str(), 0644), 0);
  LeaseHolder holder;
  if (!holder.Start(name, F_RDLCK, LeaseHolder::kKeeps)) GTEST_SKIP() << "no lease can be taken";
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load()) {
      renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
      usleep(500);
    }
  });
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  int stamped = 0;
  for (int i = 0; i < 20; ++i) {
    const APIRET rc = StampAll(name, Date(1999, 6, 15), Time(14, 30, 58));
    EXPECT_TRUE(rc == NO_ERROR || rc == ERROR_SHARING_VIOLATION) << rc;
    if (rc == NO_ERROR) ++stamped;
  }
  const double seconds = SecondsSince(start);
  stop = true;
  swapper.join();
  EXPECT_LT(seconds, 10.0) << "a call waited for the leased file";
  // Whichever name each now has, the leased file kept its stamps.
  for (const std::string &path : {name, other}) {
    const struct stat status = StatOf(path);
    if (S_ISREG(status.st_mode)) {
      EXPECT_EQ(status.st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7));
    } else if (stamped > 0) {
      EXPECT_EQ(status.st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
    }
  }
}

}  // namespace
