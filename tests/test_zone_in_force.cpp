// The zone a stamp is made in is the one in force at that stamp, whatever the
// host did with TZ and its own clock in between, and whatever the system's
// zone became.
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "tests/file_layer_fixture.h"

namespace {

constexpr int kNoOwnZone = 77;

// Makes `zone`, a file of /usr/share/zoneinfo, the system's zone for this
// process alone: bound over /etc/localtime in its own mount namespace.
bool UseSystemZone(const char *zone) {
  const std::string file = std::string("/usr/share/zoneinfo/") + zone;
  return mount(file.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr) == 0;
}

// Runs `body` in a child process with a mount namespace of its own; its exit
// status, or kNoOwnZone where no such namespace can be had (not root, or a
// sandbox that forbids it).
int InOwnMountNamespace(const std::function<int()> &body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      _exit(kNoOwnZone);
    }
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A failure in the child, said on its standard error.
int Failed(int code, const char *what) {
  std::fprintf(stderr, "%s\n", what);
  return code;
}

// The order in which a host makes a stamp land in the zone TZ last named: a
// stamp with TZ unset; TZ set and the clock read in it (ooRexx's time(), C's
// localtime()); TZ removed, and a stamp.  The system's zone is Europe/Berlin
// here, neither UTC nor the zone TZ named; then it is replaced between two
// stamps, as date follows it.  What a stamp did before in the same process
// matters, so this is worth running alone too, as CTest runs each test.
TEST_F(PosixFileLayer, EachStampIsMadeInTheZoneInForceAtIt) {
  const std::string path = MakeFile("zones.txt");
  const int status = InOwnMountNamespace([&] {
    if (!UseSystemZone("Europe/Berlin")) return kNoOwnZone;
    unsetenv("TZ");
    if (StampAll(path, Date(1999, 6, 15), Time(11, 0, 0)) != NO_ERROR ||
        StatOf(path).st_mtim.tv_sec != Utc(1999, 6, 15, 9, 0, 0)) {
      return Failed(10, "the first stamp, TZ unset, is not in the system's zone");
    }
    setenv("TZ", "Asia/Tokyo", 1);
    const std::time_t now = std::time(nullptr);
    (void)std::localtime(&now);
    unsetenv("TZ");
    if (StampAll(path, Date(1999, 6, 15), Time(12, 0, 0)) != NO_ERROR ||
        StatOf(path).st_mtim.tv_sec != Utc(1999, 6, 15, 10, 0, 0)) {
      return Failed(11, "after TZ was set, read in and removed, the stamp is not in the "
                        "system's zone");
    }
    if (!UseSystemZone("America/New_York")) return kNoOwnZone;
    if (StampAll(path, Date(1999, 6, 15), Time(13, 0, 0)) != NO_ERROR ||
        StatOf(path).st_mtim.tv_sec != Utc(1999, 6, 15, 17, 0, 0)) {
      return Failed(12, "after the system's zone was replaced, the stamp is in the old one");
    }
    return 0;
  });
  if (status == kNoOwnZone) {
    GTEST_SKIP() << "no mount namespace of its own to put a zone over /etc/localtime";
  }
  EXPECT_EQ(status, 0);
}

// A program that stamped with TZ set and then removed it gets the system's
// zone at its next stamp, whether or not something (the host's own
// localtime) read the zone again in between.
TEST_F(PosixFileLayer, RemovingTzBringsBackTheSystemsZone) {
  const std::string path = MakeFile("unzoned.txt");
  for (const bool host_read_the_zone : {false, true}) {
    setenv("TZ", "XXX-14", 1);  // far from any system's zone
    ASSERT_EQ(StampAll(path, Date(1999, 6, 15), Time(12, 0, 0)), NO_ERROR);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 14, 22, 0, 0));
    unsetenv("TZ");
    if (host_read_the_zone) {
      const std::time_t now = std::time(nullptr);
      (void)std::localtime(&now);
    }
    ASSERT_EQ(StampAll(path, Date(1999, 6, 15), Time(12, 0, 0)), NO_ERROR);
    tzset();
    std::tm noon{};
    noon.tm_year = 99;
    noon.tm_mon = 5;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, std::mktime(&noon))
        << (host_read_the_zone ? "with" : "without") << " the zone read in between";
  }
}

}  // namespace
