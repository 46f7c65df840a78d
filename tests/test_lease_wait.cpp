// A file that another process holds a lease on (as a file server does for a
// client's oplock): the stamp waits for the holder to let go, stamps only
// what the name designates, needs no /proc, and yields to a signal.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>

#include "tests/file_layer_fixture.h"

namespace {

constexpr int kNoLease = 77;

// A child process that takes a lease on a file and, told by the kernel to let
// go, does so or keeps it.
class LeaseHolder {
 public:
  // `kind` is F_RDLCK or F_WRLCK.  False where no lease can be taken here.
  bool Start(const std::string &path, int kind, bool lets_go) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(ready[0]);
      static int held = -1;
      static bool releases = false;
      static volatile sig_atomic_t told = 0, stop = 0;
      releases = lets_go;
      held = open(path.c_str(), (kind == F_RDLCK ? O_RDONLY : O_RDWR) | O_CLOEXEC);
      struct sigaction action {};
      action.sa_handler = [](int) {
        told = 1;
        if (releases) fcntl(held, F_SETLEASE, F_UNLCK);
      };
      sigaction(SIGIO, &action, nullptr);
      action.sa_handler = [](int) { stop = 1; };
      sigaction(SIGTERM, &action, nullptr);
      const char answer = held >= 0 && fcntl(held, F_SETLEASE, kind) == 0 ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1 || answer != 'y') _exit(kNoLease);
      while (!stop) usleep(1000);
      _exit(told ? 0 : 10);
    }
    close(ready[1]);
    char answer = 'n';
    const bool leased = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    if (!leased) Stop();
    return leased;
  }

  // Ends the holder; whether the kernel had told it to let go.
  bool Stop() {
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
    if (!holder.Start(path, c.lease, true)) GTEST_SKIP() << "no lease can be taken under " << dir_;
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
    if (!holder.Start(target, F_RDLCK, true)) GTEST_SKIP() << "no lease can be taken";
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
TEST_F(PosixFileLayer, ASignalEndsALeaseWait) {
  const std::string path = MakeFile("held");
  LeaseHolder holder;
  if (!holder.Start(path, F_RDLCK, false)) GTEST_SKIP() << "no lease can be taken";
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
  usleep(300000);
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
  EXPECT_LT(answer.after_signal, 2.0) << "the wait went on after the signal";
  std::printf("the call ended %.3f s after the signal\n", answer.after_signal);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(2002, 3, 4, 5, 6, 7));
}

// The name swapped back and forth between a leased file whose holder keeps
// it and a FIFO: no call waits on the file, and each "stamped" lands on the
// FIFO, the one object the name designated that could be opened.
TEST_F(PosixFileLayer, ANameSwappedBetweenALeasedFileAndAFifoNeverWaits) {
  const std::string name = MakeFile("swapped");
  const std::string other = PathOf("other");
  ASSERT_EQ(mkfifo(other.c_str(), 0644), 0);
  LeaseHolder holder;
  if (!holder.Start(name, F_RDLCK, false)) GTEST_SKIP() << "no lease can be taken";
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
