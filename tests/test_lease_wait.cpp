// A file that another process holds a lease on (as a file server does for a
// client's oplock): the stamp waits for the holder to let go, stamps only
// what the name designates, needs no /proc, and yields to a signal.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <sstream>
#include <string>
#include <thread>

#include "os2_file/posix/open_existing.h"
#include "os2_file/posix/calls.h"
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

// The kernel's lease-break-time as every program of the project takes it:
// through scripts/lease-break-time.sh, under a lock of the machine's, which
// puts back first a value that a keeper killed before its end noted.  The
// script runs in a session of its own whose parent is none of the test's,
// out of reach of a kill of the test's process group or tree; its input is
// a pipe that only this object writes to, so that its end tells the script
// that the test is gone, however it went.
class LeaseBreakScript {
 public:
  LeaseBreakScript(const LeaseBreakScript &) = delete;
  LeaseBreakScript &operator=(const LeaseBreakScript &) = delete;
  ~LeaseBreakScript() { End(); }

  static constexpr const char *kLock = "/run/lock/zylutil-lease-break-time.lock";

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

 protected:
  // The script's first line of answer, once it has started with `command`
  // and `argument` (either may be null); empty where it could not start.
  LeaseBreakScript(const char *command, const char *argument) {
    char *const argv[] = {const_cast<char *>("bash"), const_cast<char *>(ZYL_LEASE_BREAK_TIME),
                          const_cast<char *>(command), const_cast<char *>(argument), nullptr};
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      return;
    }
    const pid_t starter = fork();
    if (starter == 0) {
      if (setsid() < 0 || fork() != 0) _exit(0);
      if (dup2(input[0], STDIN_FILENO) < 0 || dup2(output[1], STDOUT_FILENO) < 0) _exit(127);
      execvp("bash", argv);
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (starter > 0) waitpid(starter, nullptr, 0);
    for (char byte; read(output_, &byte, 1) == 1 && byte != '\n';) answer_ += byte;
  }

  const std::string &answer() const { return answer_; }

 private:
  // Ends the script's wait, and waits for it to have done its part (put the
  // setting back, let go of the lock): for the end of its output.
  void End() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (output_ < 0) return;
    for (char byte; read(output_, &byte, 1) > 0;) {
    }
    close(output_);
    output_ = -1;
  }

  int input_ = -1, output_ = -1;
  std::string answer_;
};

// The setting as it is, held so while the object lives: no keeper of this
// run's or another's lowers it meanwhile.  A test that tells a wait that a
// signal ended from one that the kernel ended needs it long.
class KernelLeaseBreakTime : public LeaseBreakScript {
 public:
  KernelLeaseBreakTime() : LeaseBreakScript("hold", nullptr) {}
  // The setting in seconds, or 0 where it could not be read.
  int seconds() const { return std::atoi(answer().c_str()); }
  // Long enough that no load can bring a signal's effect past it.
  bool long_enough() const { return seconds() >= 10; }
  std::string TooShort() const {
    return "lease-break-time is '" + answer() +
           "' s here, too short to tell a wait a signal ended from one the kernel ended";
  }
};

// The setting lowered to `seconds` while the object lives, by a keeper that
// puts it back when the test ends, however it ends.
class LoweredLeaseBreakTime : public LeaseBreakScript {
 public:
  explicit LoweredLeaseBreakTime(int seconds)
      : LeaseBreakScript("lower", std::to_string(seconds).c_str()) {}
  bool set() const { return answer() == "y"; }
  // The lock was held by another program all the while.
  bool busy() const { return answer() == "b"; }
  // This user may not change the setting: root of a user namespace (a
  // package build's), not the machine's.
  bool refused() const { return answer() == "r"; }
  // Why the setting could not be lowered, for the test that fails on it.
  std::string WhyNot() const {
    if (busy()) return "lease-break-time could not be lowered in 240 s: " + Holder();
    return "lease-break-time could not be lowered (the keeper answered '" + answer() + "')";
  }
};

// A host catches SIGINT with SA_RESTART, as the hosts do for Ctrl-C.  A signal
// during the wait for a holder that does not let go ends the call, refused,
// with the file unchanged; were the signal missed, the kernel would take the
// lease back after lease-break-time, held as it is meanwhile, and the file be
// stamped.  The signal is sent once the holder has been told, so the wait has
// begun.
TEST_F(PosixFileLayer, ASignalEndsALeaseWait) {
  const KernelLeaseBreakTime kernel;
  if (!kernel.long_enough()) GTEST_SKIP() << kernel.TooShort();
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
  ASSERT_GE(answer.after_signal, 0) << "the call ended before the signal came";
  EXPECT_EQ(answer.rc, ERROR_SHARING_VIOLATION) << "the wait went on after the signal";
  std::printf("the call ended %.3f s after the signal\n", answer.after_signal);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7));
}

// A holder that lets go 40 ms after each notice and takes a new lease 5 ms
// later cannot starve the wait: a try gets there first, and the file is
// stamped long before the kernel would take the lease back (the setting is
// held as it is meanwhile).
TEST_F(PosixFileLayer, AHolderThatLeasesAgainSoonAfterCannotStarveTheWait) {
  const KernelLeaseBreakTime kernel;
  if (!kernel.long_enough()) GTEST_SKIP() << kernel.TooShort();
  const std::string path = MakeFile("busy-5");
  LeaseHolder holder;
  if (!holder.Start(path, F_RDLCK, 5)) GTEST_SKIP() << "no lease can be taken";
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const APIRET rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58));
  const double seconds = SecondsSince(start);
  std::printf("5 ms later: %s after %.3f s\n", rc == NO_ERROR ? "stamped" : "refused", seconds);
  EXPECT_TRUE(holder.Stop()) << "the holder was never told";
  EXPECT_EQ(rc, NO_ERROR);
  EXPECT_LT(seconds, kernel.seconds() / 2.0) << "the wait lasted until the kernel took the lease";
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
}

// One that takes it back at once (1 ms later, or none) keeps the call no
// longer than lease-break-time, lowered to 2 s here, and half a second: the
// call ends far sooner than the kernel's 45 s of a setting not read, and if
// it gives up, it is refused with the file unchanged.
TEST_F(PosixFileLayer, AHolderThatLeasesAgainAtOnceCannotKeepTheWaitGoing) {
  if (geteuid() != 0) GTEST_SKIP() << "lowering lease-break-time needs root";
  const LoweredLeaseBreakTime lowered(2);
  if (lowered.refused()) GTEST_SKIP() << "only the machine's root may lower lease-break-time";
  ASSERT_TRUE(lowered.set()) << lowered.WhyNot();
  const struct {
    const char *what;
    int relets_after_ms;
  } cases[] = {{"1 ms later", 1}, {"at once", 0}};
  for (const auto &c : cases) {
    const std::string path = MakeFile(std::string("busy-") + std::to_string(c.relets_after_ms));
    LeaseHolder holder;
    if (!holder.Start(path, F_RDLCK, c.relets_after_ms)) GTEST_SKIP() << "no lease can be taken";
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const APIRET rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58));
    const double seconds = SecondsSince(start);
    std::printf("%s: %s after %.3f s\n", c.what, rc == NO_ERROR ? "stamped" : "refused",
                seconds);
    EXPECT_LT(seconds, 20.0) << c.what << ": the lowered lease-break-time was not followed";
    EXPECT_TRUE(holder.Stop()) << c.what << ": the holder was never told";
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
// there is no kernel's setting, and the wait goes by the kernel's default.
TEST_F(PosixFileLayer, LeaseBreakTimeIsReadFromProcfsAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting over /proc/sys/fs needs root";
  constexpr int kNoNamespace = 78;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", "/proc/sys/fs", "tmpfs", 0, nullptr) != 0) {
      _exit(kNoNamespace);
    }
    if (!(std::ofstream("/proc/sys/fs/lease-break-time") << "1\n")) _exit(10);
    _exit(os2_posix::LeaseBreakNs() == 45'000'000'000 ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace) {
    GTEST_SKIP() << "no mount namespace of its own to change /proc in (this container refuses "
                    "one, or its /proc/sys/fs cannot be mounted over)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a lease-break-time on tmpfs was believed";
  const KernelLeaseBreakTime kernel;
  EXPECT_EQ(os2_posix::LeaseBreakNs(), kernel.seconds() * 1'000'000'000LL)
      << "procfs's own was not read";
}

// The thread that a signal handler ran on, for the tests with more threads.
volatile sig_atomic_t usr1_seen = 0;
std::atomic<pthread_t> usr1_thread{};

void CountUsr1(int) {
  usr1_seen = usr1_seen + 1;
  usr1_thread = pthread_self();
}

// A signal sent to the stamping thread itself, in a host with more threads
// than that one, ends the wait at once, refused, the file unchanged; missed,
// the kernel would take the lease back after lease-break-time, held as it
// is meanwhile, and the file be stamped.
TEST_F(PosixFileLayer, ASignalToTheStampingThreadEndsItsWait) {
  const KernelLeaseBreakTime kernel;
  if (!kernel.long_enough()) GTEST_SKIP() << kernel.TooShort();
  struct sigaction action {}, before {};
  action.sa_handler = CountUsr1;
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  const std::string path = MakeFile("threads-t");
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
  ASSERT_TRUE(holder.WaitUntilTold()) << "the holder was never told";
  // Past the first open, which told the holder, and into the wait.
  usleep(20000);
  timespec signalled;
  clock_gettime(CLOCK_MONOTONIC, &signalled);
  pthread_kill(stamper.native_handle(), SIGUSR1);
  stamper.join();
  const double after = static_cast<double>(ended.tv_sec - signalled.tv_sec) +
                       static_cast<double>(ended.tv_nsec - signalled.tv_nsec) / 1e9;
  std::printf("to the stamping thread: %s %.3f s after the signal\n",
              rc == NO_ERROR ? "stamped" : "refused", after);
  EXPECT_EQ(usr1_seen, 1);
  EXPECT_EQ(rc, ERROR_SHARING_VIOLATION) << "the wait went on after the signal";
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7));
  holder.Stop();
  sigaction(SIGUSR1, &before, nullptr);
}

// A signal sent to the process goes to whichever thread does not block it:
// mostly another than the stamping one, whose wait blocks them all but in
// its sleeps; then the wait goes on until the kernel takes the lease back,
// after lease-break-time (lowered to 2 s here), and the file is stamped.
// Taken by the stamping thread in one of its sleeps, it ends the wait,
// refused, the file unchanged.  Either way the thread the handler ran on
// tells which, as docs/departures.md says.
TEST_F(PosixFileLayer, ASignalToTheProcessEndsTheWaitOnlyOnTheThreadThatTakesIt) {
  if (geteuid() != 0) GTEST_SKIP() << "lowering lease-break-time needs root";
  const LoweredLeaseBreakTime lowered(2);
  if (lowered.refused()) GTEST_SKIP() << "only the machine's root may lower lease-break-time";
  ASSERT_TRUE(lowered.set()) << lowered.WhyNot();
  struct sigaction action {}, before {};
  action.sa_handler = CountUsr1;
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  const std::string path = MakeFile("threads-p");
  LeaseHolder holder;
  if (!holder.Start(path, F_RDLCK, LeaseHolder::kKeeps, true)) {
    GTEST_SKIP() << "no lease can be taken";
  }
  usr1_seen = 0;
  APIRET rc = 0;
  std::thread stamper([&] { rc = StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)); });
  ASSERT_TRUE(holder.WaitUntilTold()) << "the holder was never told";
  usleep(20000);
  kill(getpid(), SIGUSR1);
  const pthread_t stamping = stamper.native_handle();
  stamper.join();
  const bool on_the_stamping_thread = pthread_equal(usr1_thread.load(), stamping) != 0;
  std::printf("to the process: taken by %s thread, %s\n",
              on_the_stamping_thread ? "the stamping" : "another",
              rc == NO_ERROR ? "stamped" : "refused");
  EXPECT_EQ(usr1_seen, 1);
  EXPECT_EQ(rc, on_the_stamping_thread ? ERROR_SHARING_VIOLATION : NO_ERROR);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec,
            rc == NO_ERROR ? Utc(1999, 6, 15, 14, 30, 58) : Utc(2002, 3, 4, 5, 6, 7));
  holder.Stop();
  sigaction(SIGUSR1, &before, nullptr);
}

// The name swapped back and forth between a leased file whose holder keeps
// it and a FIFO: no call waits on the file until the kernel takes the lease
// back (the setting held as it is meanwhile), and each "stamped" lands on
// the FIFO, the one object the name designated that could be opened.
TEST_F(PosixFileLayer, ANameSwappedBetweenALeasedFileAndAFifoNeverWaits) {
  const KernelLeaseBreakTime kernel;
  if (!kernel.long_enough()) GTEST_SKIP() << kernel.TooShort();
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
  double longest = 0;
  int stamped = 0;
  for (int i = 0; i < 20; ++i) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const APIRET rc = StampAll(name, Date(1999, 6, 15), Time(14, 30, 58));
    longest = std::max(longest, SecondsSince(start));
    EXPECT_TRUE(rc == NO_ERROR || rc == ERROR_SHARING_VIOLATION) << rc;
    if (rc == NO_ERROR) ++stamped;
  }
  stop = true;
  swapper.join();
  EXPECT_LT(longest, kernel.seconds() / 2.0) << "a call waited for the leased file";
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
