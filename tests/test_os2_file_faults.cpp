// The file layer over system calls that fail as real files seldom make them
// fail: a signal during the open, a sandbox refusing statx, errors no file in
// a scratch directory gives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/faulty_posix_calls.h"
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

  static std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const PosixCallLog &call : PosixFaults().calls) names.push_back(call.name);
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
               {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {EIO, ERROR_OPEN_FAILED}};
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
      {-1, EPERM, 0, NO_ERROR, {"statx", "fstat"}},
      {-1, EACCES, 0, NO_ERROR, {"statx", "fstat"}},
      {-1, EINVAL, 0, NO_ERROR, {"statx", "fstat"}},
      {-1, EOPNOTSUPP, 0, NO_ERROR, {"statx", "fstat"}},
      {-1, EPERM, EIO, ERROR_ACCESS_DENIED, {"statx", "fstat"}},
      {-1, EIO, 0, ERROR_ACCESS_DENIED, {"statx"}},
      // Answers that say nothing of why fail as I/O errors: no status was
      // filled in, and none is made up.
      {1, 0, 0, ERROR_ACCESS_DENIED, {"statx"}},
      {1, EPERM, 0, ERROR_ACCESS_DENIED, {"statx"}},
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
  ASSERT_EQ(CallNames(), (Names{"statx", "fstat"}));
  EXPECT_EQ(UnpackCivil(status.fdateLastAccess, status.ftimeLastAccess),
            (CivilTime{1991, 2, 3, 4, 5, 6}));
  EXPECT_EQ(UnpackCivil(status.fdateLastWrite, status.ftimeLastWrite),
            (CivilTime{1997, 8, 9, 10, 11, 12}));
  EXPECT_EQ(status.cbFile, 6u);
  DosClose(file);
}

// A leased file answers the open with EWOULDBLOCK.  The open is tried again,
// with O_NONBLOCK and by the name alone, after sleeps that grow to a bound;
// the wait ends when the name stops naming a regular file, or on a signal.
TEST_F(FileLayerFaults, ALeaseWaitTriesTheNameAgainAndEndsOnASignal) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    const char *what;
    std::string path;
    int refusals;         // EWOULDBLOCK answers to the open
    PosixFault stat, sleep;
    APIRET code;
    Names calls;
  } cases[] = {
      {"let go after two tries", path_, 3, {}, {}, NO_ERROR,
       {"open", "stat", "sleep", "open", "stat", "sleep", "open", "stat", "sleep", "open"}},
      {"no regular file", fifo, 1, {}, {}, ERROR_SHARING_VIOLATION, {"open", "stat"}},
      {"the name gone", path_, 1, {1, ENOENT}, {}, ERROR_SHARING_VIOLATION, {"open", "stat"}},
      {"a signal", path_, 5, {}, {1, EINTR}, ERROR_SHARING_VIOLATION,
       {"open", "stat", "sleep"}},
      {"a signal at the second sleep", path_, 5, {}, {1, EINTR, -1, 1}, ERROR_SHARING_VIOLATION,
       {"open", "stat", "sleep", "open", "stat", "sleep"}},
  };
  for (const auto &c : cases) {
    FaultyPosixCalls &faults = ResetPosixFaults();
    faults.open = {c.refusals, EWOULDBLOCK};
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

// The sleeps between tries double from a millisecond up to 50, then stay.
TEST_F(FileLayerFaults, ALeaseWaitSleepsLongerEachTimeUpToABound) {
  ResetPosixFaults().open = {10, EWOULDBLOCK};
  HFILE file = 0;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  std::vector<long> sleeps;
  for (const PosixCallLog &call : PosixFaults().calls) {
    if (call.name == "sleep") sleeps.push_back(call.nanoseconds / 1000000);
  }
  EXPECT_EQ(sleeps, (std::vector<long>{1, 2, 4, 8, 16, 32, 50, 50, 50, 50}));
  DosClose(file);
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
