// The file layer over system calls that fail as real files seldom make them
// fail: a signal during the open, a sandbox refusing statx, errors no file in
// a scratch directory gives.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "os2_file/posix/open_existing.h"
#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/faulty_posix_calls.h"
#include "tests/file_time_ticks.h"
#include "tests/scratch_dir.h"
#include "tests/utc.h"
#include "tests/zone.h"

namespace {

class FileLayerFaults : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    path_ = PathOf("file.txt");
    std::ofstream(path_) << "hello\n";
    ResetPosixFaults();
  }

  APIRET Open(const std::string &path, HFILE *file) {
    ULONG action;
    return DosOpen(path.c_str(), file, &action, 0, FILE_NORMAL,
                   OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
  }

  // The calls made, but the read of the kernel's lease-break-time, which a
  // test of its own looks at.
  static std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const PosixCallLog &call : PosixFaults().calls) {
      if (call.name.find(" lease-break-time") == std::string::npos) names.push_back(call.name);
    }
    return names;
  }

  std::string path_;
};

using Names = std::vector<std::string>;

TEST_F(FileLayerFaults, AnOpenCutShortByASignalIsMadeAgain) {
  PosixFaults().open = {2, EINTR};
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  EXPECT_EQ(CallNames(), (Names{"open", "open", "open"}));
  EXPECT_EQ(DosClose(file), NO_ERROR);
}

// Errors that no file in a scratch directory gives, each as OS/2 names it.
TEST_F(FileLayerFaults, OpenErrorsBecomeOs2Codes) {
  const struct {
    int error;
    APIRET code;
  } cases[] = {{ETXTBSY, ERROR_ACCESS_DENIED},     {ELOOP, ERROR_PATH_NOT_FOUND},
               {EROFS, ERROR_ACCESS_DENIED},       {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
               {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {EPERM, ERROR_ACCESS_DENIED},
               {EINVAL, ERROR_INVALID_PARAMETER}, {EIO, ERROR_OPEN_FAILED}};
  for (const auto &c : cases) {
    ResetPosixFaults().open = {1, c.error};
    HFILE file;
    EXPECT_EQ(Open(path_, &file), c.code) << "errno " << c.error;
    EXPECT_EQ(CallNames(), Names{"open"}) << "errno " << c.error;
  }
}

TEST_F(FileLayerFaults, AQueryAsksFstatOnlyWhenStatxItselfIsRefused) {
  const struct {
    int statx_result;
    int statx_error;
    int fstat_error;
    APIRET code;
    Names calls;
  } cases[] = {
      // fstat gives no birth time: the creation time is looked for apart.
      {-1, EPERM, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EACCES, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EINVAL, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EOPNOTSUPP, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EPERM, EIO, ERROR_ACCESS_DENIED, {"statx", "fstat"}},
      {-1, EIO, 0, ERROR_ACCESS_DENIED, {"statx"}},
      // A positive answer is a call a sandbox did not make: fstat answers.
      {1, 0, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {1, EPERM, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {1, 0, EIO, ERROR_ACCESS_DENIED, {"statx", "fstat"}},
      // -1 with no errno says nothing of why and fails as an I/O error: no
      // status was filled in, and none is made up.
      {-1, 0, 0, ERROR_ACCESS_DENIED, {"statx"}},
  };
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  for (const auto &c : cases) {
    ResetPosixFaults().statx = {1, c.statx_error, c.statx_result};
    PosixFaults().fstat = {c.fstat_error != 0 ? 1 : 0, c.fstat_error};
    FILESTATUS3 status;
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), c.code)
        << "statx " << c.statx_result << " errno " << c.statx_error << ", fstat errno "
        << c.fstat_error;
    EXPECT_EQ(CallNames(), c.calls) << "statx " << c.statx_result << " errno " << c.statx_error;
  }
  DosClose(file);
}

// fstat's answer in each field: the access pair from the access time, the
// write pair from the write time.
TEST_F(FileLayerFaults, TheFstatFallbackReadsEachStampFromItsOwnTime) {
  ASSERT_TRUE(UseZone("UTC0"));
  const timespec times[2] = {{Utc(1991, 2, 3, 4, 5, 6), 0}, {Utc(1997, 8, 9, 10, 11, 12), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  ResetPosixFaults().statx = {1, EPERM};
  FILESTATUS3 status;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  ASSERT_EQ(CallNames(), (Names{"statx", "fstat", "getxattr"}));
  EXPECT_EQ(UnpackCivil(status.fdateLastAccess, status.ftimeLastAccess),
            (CivilTime{1991, 2, 3, 4, 5, 6}));
  EXPECT_EQ(UnpackCivil(status.fdateLastWrite, status.ftimeLastWrite),
            (CivilTime{1997, 8, 9, 10, 11, 12}));
  EXPECT_EQ(status.cbFile, 6u);
  DosClose(file);
}

// A leased file answers the open with EWOULDBLOCK.  The open is tried again,
// with O_NONBLOCK and by the name alone, after sleeps that grow to a bound;
// the wait ends when the name stops naming a regular file, when a try fails
// another way (with that error), or on a signal.
TEST_F(FileLayerFaults, ALeaseWaitTriesTheNameAgainAndEndsOnASignal) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    const char *what;
    std::string path;
    std::vector<int> opens;  // the errnos of the failing opens, in turn
    PosixFault stat, sleep;
    APIRET code;
    Names calls;
  } cases[] = {
      {"let go after two tries", path_, {EWOULDBLOCK, EWOULDBLOCK, EWOULDBLOCK}, {}, {},
       NO_ERROR,
       {"open", "stat", "sleep", "open", "stat", "sleep", "open", "stat", "sleep", "open",
        "fstat", "sleep"}},
      {"no regular file", fifo, {EWOULDBLOCK}, {}, {}, ERROR_SHARING_VIOLATION,
       {"open", "stat"}},
      {"the name gone", path_, {EWOULDBLOCK}, {1, ENOENT}, {}, ERROR_SHARING_VIOLATION,
       {"open", "stat"}},
      {"a try refused another way", path_, {EWOULDBLOCK, EWOULDBLOCK, EACCES}, {}, {},
       ERROR_ACCESS_DENIED,
       {"open", "stat", "sleep", "open", "stat", "sleep", "open"}},
      {"a signal", path_, {5, EWOULDBLOCK}, {}, {1, EINTR}, ERROR_SHARING_VIOLATION,
       {"open", "stat", "sleep"}},
      {"a signal at the second sleep", path_, {5, EWOULDBLOCK}, {}, {1, EINTR, -1, 1},
       ERROR_SHARING_VIOLATION, {"open", "stat", "sleep", "open", "stat", "sleep"}},
      {"a signal during the try that gets the file", path_, {EWOULDBLOCK}, {},
       {1, EINTR, -1, 1}, ERROR_SHARING_VIOLATION, {"open", "stat", "sleep", "open", "fstat",
                                                    "sleep", "close"}},
  };
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    if (c.opens.size() == 2 && c.opens[0] == 5) {
      faults.open_errors.assign(5, c.opens[1]);
    } else {
      faults.open_errors = c.opens;
    }
    faults.stat = c.stat;
    faults.sleep = c.sleep;
    HFILE file = 0;
    EXPECT_EQ(Open(c.path, &file), c.code) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    for (const PosixCallLog &call : PosixFaults().calls) {
      if (call.name != "open") continue;
      EXPECT_EQ(call.path, c.path) << c.what << ": only the name is ever opened";
      EXPECT_NE(call.flags & O_NONBLOCK, 0) << c.what << ": an open that could wait";
      EXPECT_EQ(call.flags & O_CREAT, 0) << c.what;
    }
    if (c.code == NO_ERROR) DosClose(file);
  }
}

// The sleeps between tries double from a millisecond up to 4, then stay: a
// holder that takes a new lease 5 ms after letting go meets a try first.
TEST_F(FileLayerFaults, ALeaseWaitSleepsLongerEachTimeUpToABound) {
  ResetPosixFaults().open_errors.assign(5, EWOULDBLOCK);
  HFILE file = 0;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  std::vector<long> sleeps;
  for (const PosixCallLog &call : PosixFaults().calls) {
    if (call.name == "sleep") sleeps.push_back(call.nanoseconds / 1000000);
  }
  EXPECT_EQ(sleeps, (std::vector<long>{1, 2, 4, 4, 4, 0}));
  DosClose(file);
}

// A holder that takes a new lease every time keeps the file from every try:
// the wait gives up half a second after the kernel's lease-break-time, as
// /proc shows it, or 45 s where it shows none.
TEST_F(FileLayerFaults, ALeaseWaitGivesUpSoonAfterTheKernelsBreakTime) {
  const struct {
    const char *what;
    std::string shown;
    long long seconds;
  } cases[] = {{"lowered", "2\n", 2}, {"the default", "45\n", 45}, {"none shown", "", 45}};
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.lease_break_time = c.shown;
    faults.open = {1000000, EWOULDBLOCK};
    HFILE file = 0;
    EXPECT_EQ(Open(path_, &file), ERROR_SHARING_VIOLATION) << c.what;
    const long long waited_ms = PosixFaults().clock_ns / 1000000;
    EXPECT_GE(waited_ms, c.seconds * 1000 + 500) << c.what;
    EXPECT_LE(waited_ms, c.seconds * 1000 + 504) << c.what;
  }
}

volatile sig_atomic_t signals_seen = 0;

volatile sig_atomic_t signal_at_open = 0;

// A signal that comes while a try runs, which the host's handler takes at
// once (SA_RESTART, as the hosts set it for Ctrl-C), ends the wait at the
// next sleep, however long the try took: the first try too, the open that
// found the file leased, before any sleep of the wait.
TEST_F(FileLayerFaults, ASignalDuringATryEndsTheWait) {
  struct sigaction action {}, before {};
  action.sa_handler = [](int) { signals_seen = signals_seen + 1; };
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  const struct {
    const char *what;
    int at_open;  // the open of the file that meets it, from 1
    Names calls;
  } cases[] = {
      {"during the first open", 1, {"open", "stat", "sleep"}},
      {"during a later try", 2, {"open", "stat", "sleep", "open", "stat", "sleep"}},
  };
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.open_errors.assign(1000, EWOULDBLOCK);
    signal_at_open = c.at_open;
    faults.during_open = [] {
      int opens = 0;
      for (const PosixCallLog &call : PosixFaults().calls) opens += call.name == "open";
      if (opens == signal_at_open) raise(SIGUSR1);
    };
    signals_seen = 0;
    HFILE file = 0;
    EXPECT_EQ(Open(path_, &file), ERROR_SHARING_VIOLATION) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    EXPECT_EQ(signals_seen, 1) << c.what;
  }
  sigaction(SIGUSR1, &before, nullptr);
}

std::string swapped_in_from, swapped_in_to;

// A FIFO renamed over the leased name between the look at the name and the
// try that opens it is no file to wait for: the wait ends, refused, and the
// FIFO is closed unstamped.
TEST_F(FileLayerFaults, WhatATryOpensMustStillBeARegularFile) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  swapped_in_from = fifo;
  swapped_in_to = path_;
  FaultyPosixCalls &faults = ResetPosixFaults();
  faults.open_errors = {EWOULDBLOCK};
  faults.during_open = [] {
    int opens = 0;
    for (const PosixCallLog &call : PosixFaults().calls) opens += call.name == "open";
    if (opens == 2) rename(swapped_in_from.c_str(), swapped_in_to.c_str());
  };
  HFILE file = 0;
  EXPECT_EQ(Open(path_, &file), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(CallNames(), (Names{"open", "stat", "sleep", "open", "fstat", "close"}));
  struct stat status {};
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was not swapped in";
}

// The kernel's setting is read from its procfs file, through no link and
// opened for reading alone; where that cannot be done, the wait goes by the
// kernel's default of 45 s.
TEST_F(FileLayerFaults, TheKernelsBreakTimeIsReadThroughNoLink) {
  const struct {
    const char *what;
    PosixFault open, statfs, read;
    long long seconds;
    Names calls;
  } cases[] = {
      {"read", {}, {}, {}, 7,
       {"open lease-break-time", "statfs lease-break-time", "read lease-break-time",
        "close lease-break-time"}},
      {"no file", {1, ENOENT}, {}, {}, 45, {"open lease-break-time"}},
      {"no file system's type", {}, {1, EACCES}, {}, 45,
       {"open lease-break-time", "statfs lease-break-time", "close lease-break-time"}},
      {"no read", {}, {}, {1, EIO}, 45,
       {"open lease-break-time", "statfs lease-break-time", "read lease-break-time",
        "close lease-break-time"}},
  };
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.lease_break_time = "7\n";
    faults.lease_break_open = c.open;
    faults.statfs = c.statfs;
    faults.read = c.read;
    EXPECT_EQ(os2_posix::LeaseBreakNs(), c.seconds * 1'000'000'000) << c.what;
    Names calls;
    for (const PosixCallLog &call : PosixFaults().calls) calls.push_back(call.name);
    EXPECT_EQ(calls, c.calls) << c.what;
    const int flags = PosixFaults().calls.front().flags;
    EXPECT_NE(flags & O_NOFOLLOW, 0) << c.what << ": a link at the setting's name is followed";
    EXPECT_EQ(flags & (O_ACCMODE | O_CREAT | O_TRUNC), O_RDONLY) << c.what;
  }
}

// Where signals cannot be blocked (a sandbox's filter refuses the call), the
// stamp goes on without: an ordinary file is opened, and a leased one waited
// for, each sleep under the thread's own mask.
TEST_F(FileLayerFaults, WhereSignalsCannotBeBlockedTheOpenGoesOnWithout) {
  const struct {
    const char *what;
    std::vector<int> opens;
    Names calls;
  } cases[] = {{"an ordinary file", {}, {"open"}},
               {"a leased one", {EWOULDBLOCK}, {"open", "stat", "sleep", "open", "fstat", "sleep"}}};
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.block = {1, EPERM};
    faults.open_errors = c.opens;
    HFILE file = 0;
    EXPECT_EQ(Open(path_, &file), NO_ERROR) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    DosClose(file);
  }
}

// A wait that cannot read its clock cannot tell when to give up: it gives
// up at once, as on any refused call, at the start or at any later try.
TEST_F(FileLayerFaults, ALeaseWaitWhoseClockFailsGivesUp) {
  const struct {
    const char *what;
    PosixFault now;
    Names calls;
  } cases[] = {
      {"at the start", {1, EINVAL}, {"open"}},
      {"after a try", {1000000, EINVAL, -1, 1}, {"open", "stat", "sleep", "open"}},
  };
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    // A holder that lets go only after many tries: a wait that never gave
    // up would get the file in the end.
    faults.open = {1000, EWOULDBLOCK};
    faults.now = c.now;
    HFILE file = 0;
    EXPECT_EQ(Open(path_, &file), ERROR_SHARING_VIOLATION) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    if (file != 0) DosClose(file);
  }
}

// The attribute's count of a moment, little-endian, worked out here on its own.
std::vector<unsigned char> NtfsBytes(std::time_t moment) {
  const std::uint64_t ticks = TicksSince1601(moment);
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(ticks >> (8 * i)));
  return bytes;
}

std::vector<unsigned char> Joined(const std::vector<std::vector<unsigned char>> &parts) {
  std::vector<unsigned char> all;
  for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Where the file system shows the three times as NTFS keeps them, all three
// go in one write of the attribute (creation, write, access) and futimens is
// not called; only a refused write refuses the stamp.  A read that cannot
// tell (refused, failed, another size) is "none kept" on a file system that
// keeps no such attribute, where the other two are set; on a FUSE one
// (ntfs-3g's kind), or one that cannot be told, it refuses the stamp,
// which would otherwise answer 0 with the creation time left as it was.
// (On the scratch directory's file system the attribute is really missing;
// the cases that find it are made up by the stand-in.)
TEST_F(FileLayerFaults, WhereNtfsTimesAreKeptAllThreeGoInOneWrite) {
  const PosixFault kept{1, 0, 24};
  const PosixFault takes{1, 0, 0};
  const Names futimens_only{"getxattr", "futimens"};
  const Names weighed{"getxattr", "statfs", "futimens"};
  const Names refused{"getxattr", "statfs"};
  constexpr long kFuse = 0x65735546;
  constexpr long kExt4 = 0xef53;
  const struct {
    const char *what;
    PosixFault getxattr, setxattr;
    long file_system;
    PosixFault statfs;
    APIRET code;
    Names calls;
  } cases[] = {
      {"none kept, really", {}, {}, 0, {}, NO_ERROR, futimens_only},
      {"none kept", {1, EOPNOTSUPP}, {}, kFuse, {}, NO_ERROR, futimens_only},
      {"none stored", {1, ENODATA}, {}, kFuse, {}, NO_ERROR, futimens_only},
      {"reading refused", {1, EPERM}, {}, kExt4, {}, NO_ERROR, weighed},
      {"reading not allowed by a sandbox", {1, ENOSYS}, {}, kExt4, {}, NO_ERROR, weighed},
      {"reading fails", {1, EIO}, {}, kExt4, {}, NO_ERROR, weighed},
      {"an attribute too long", {1, ERANGE}, {}, kExt4, {}, NO_ERROR, weighed},
      {"an attribute too short", {1, 0, 8}, {}, kExt4, {}, NO_ERROR, weighed},
      {"reading refused on FUSE", {1, EPERM}, {}, kFuse, {}, ERROR_ACCESS_DENIED, refused},
      {"reading not allowed on FUSE", {1, ENOSYS}, {}, kFuse, {}, ERROR_ACCESS_DENIED,
       refused},
      {"an attribute too short on FUSE", {1, 0, 8}, {}, kFuse, {}, ERROR_ACCESS_DENIED,
       refused},
      {"reading refused, and the file system unknown", {1, EPERM}, {}, 0, {1, EPERM},
       ERROR_ACCESS_DENIED, refused},
      {"set", kept, takes, kFuse, {}, NO_ERROR, {"getxattr", "setxattr"}},
      {"shown but not settable", kept, {1, EOPNOTSUPP}, kFuse, {}, NO_ERROR,
       {"getxattr", "setxattr", "futimens"}},
      {"setting refused", kept, {1, EPERM}, kFuse, {}, ERROR_ACCESS_DENIED,
       {"getxattr", "setxattr"}},
      {"setting fails", kept, {1, EIO}, kFuse, {}, ERROR_ACCESS_DENIED, {"getxattr", "setxattr"}},
  };
  ASSERT_TRUE(UseZone("UTC0"));
  const std::vector<unsigned char> stamp = NtfsBytes(Utc(1999, 6, 15, 14, 30, 58));
  for (const auto &c : cases) {
    HFILE file;
    ASSERT_EQ(Open(path_, &file), NO_ERROR);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    status.fdateCreation = status.fdateLastAccess = status.fdateLastWrite = PackFDate(15, 6, 19);
    status.ftimeCreation = status.ftimeLastAccess = status.ftimeLastWrite = PackFTime(29, 30, 14);
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.getxattr = c.getxattr;
    faults.setxattr = c.setxattr;
    faults.file_system_type = c.file_system;
    faults.statfs = c.statfs;
    faults.attribute = Joined({NtfsBytes(Utc(1991, 1, 1, 0, 0, 0)),
                               NtfsBytes(Utc(1992, 1, 1, 0, 0, 0)),
                               NtfsBytes(Utc(1993, 1, 1, 0, 0, 0))});
    EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), c.code) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    for (const PosixCallLog &call : PosixFaults().calls) {
      if (call.name == "getxattr" || call.name == "setxattr") {
        EXPECT_EQ(call.path, "system.ntfs_times") << c.what;
      }
    }
    if (!PosixFaults().set_values.empty()) {
      EXPECT_EQ(PosixFaults().set_values, Joined({stamp, stamp, stamp})) << c.what;
    }
    DosClose(file);
  }
}

// Zero words leave that stamp alone: where the three are written together,
// a pair left alone is written back exactly as it was read, to the 100 ns;
// where all three are zero nothing is written (on ntfs-3g a write of the
// attribute, even of the times it holds, freezes the file's times until
// the unmount).
TEST_F(FileLayerFaults, ZeroWordsAreWrittenBackAsReadWhereAllThreeGoTogether) {
  ASSERT_TRUE(UseZone("UTC0"));
  const std::vector<unsigned char> creation = NtfsBytes(Utc(1991, 2, 3, 4, 5, 6));
  const std::vector<unsigned char> write = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x01};
  const std::vector<unsigned char> access = {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0x01};
  const std::vector<unsigned char> stamp = NtfsBytes(Utc(1999, 6, 15, 14, 30, 58));
  const Names written{"getxattr", "setxattr"};
  const struct {
    const char *what;
    unsigned zero;  // the pairs given as zero words: 1 creation, 2 access, 4 write
    std::vector<unsigned char> sent;
    Names calls;
  } cases[] = {
      {"the creation pair", 1, Joined({creation, stamp, stamp}), written},
      {"the access pair", 2, Joined({stamp, stamp, access}), written},
      {"the write pair", 4, Joined({stamp, write, stamp}), written},
      {"all three pairs", 7, {}, {"getxattr"}},
  };
  for (const auto &c : cases) {
    HFILE file;
    ASSERT_EQ(Open(path_, &file), NO_ERROR);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    FDATE *dates[3] = {&status.fdateCreation, &status.fdateLastAccess, &status.fdateLastWrite};
    FTIME *times[3] = {&status.ftimeCreation, &status.ftimeLastAccess, &status.ftimeLastWrite};
    for (int i = 0; i < 3; ++i) {
      const bool zero = (c.zero >> i & 1u) != 0;
      *dates[i] = zero ? FDATE{} : PackFDate(15, 6, 19);
      *times[i] = zero ? FTIME{} : PackFTime(29, 30, 14);
    }
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.getxattr = {1, 0, 24};
    faults.setxattr = {1, 0, 0};
    faults.attribute = Joined({creation, write, access});
    EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    EXPECT_EQ(PosixFaults().set_values, c.sent) << c.what;
    DosClose(file);
  }
}

// Where the file system keeps no such times, zero creation words need
// nothing more than the futimens of the other two.
TEST_F(FileLayerFaults, ZeroCreationWordsNeedOnlyFutimensWhereNoneIsKept) {
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  FILESTATUS3 status;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  status.fdateCreation = FDATE{};
  status.ftimeCreation = FTIME{};
  ResetPosixFaults();
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(CallNames(), (Names{"getxattr", "futimens"}));
  DosClose(file);
}

// In a host started with its standard descriptors closed, the file's is
// moved above them at once; where that cannot be done, the stamp is
// refused with the file closed, never held on 0, 1 or 2.
TEST_F(FileLayerFaults, ADescriptorBelowThreeIsMovedAboveOrTheOpenRefused) {
  const struct {
    const char *what;
    int closed_from;  // the standard descriptors closed: this one and those above it
    PosixFault dupfd;
    APIRET code;
  } cases[] = {{"moved from 0", 0, {}, NO_ERROR},
               {"moved from 2", 2, {}, NO_ERROR},
               {"no descriptor free", 0, {1, EMFILE}, ERROR_TOO_MANY_OPEN_FILES}};
  for (const auto &c : cases) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int fd = c.closed_from; fd <= 2; ++fd) close(fd);
      FaultyPosixCalls &faults = ResetPosixFaults();
      faults.dupfd = c.dupfd;
      HFILE file = 0;
      if (Open(path_, &file) != c.code) _exit(10);
      if (CallNames() != Names{"open", "dupfd", "close"}) _exit(11);
      if (PosixFaults().calls[1].flags != 3) _exit(12);
      // Nothing of the file's is left on 0, 1 or 2.
      for (int fd = c.closed_from; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) _exit(13);
      }
      if (c.code == NO_ERROR &&
          (file < 3 || (fcntl(static_cast<int>(file), F_GETFD) & FD_CLOEXEC) == 0)) {
        _exit(14);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
  }
}

// Linux has released the descriptor even when close says EINTR.
TEST_F(FileLayerFaults, ACloseCutShortByASignalIsNotMadeAgain) {
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  ResetPosixFaults().close = {1, EINTR};
  EXPECT_EQ(DosClose(file), NO_ERROR);
  EXPECT_EQ(CallNames(), Names{"close"});
  close(static_cast<int>(file));  // the stand-in made no real close
}

}  // namespace
