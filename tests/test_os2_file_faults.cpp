// The file layer over system calls that fail as real files seldom make them
// fail: a signal during the open, a sandbox refusing statx, errors no file in
// a scratch directory gives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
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
      // fstat gives no birth time: the creation time is looked for apart.
      {-1, EPERM, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EACCES, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EINVAL, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
      {-1, EOPNOTSUPP, 0, NO_ERROR, {"statx", "fstat", "getxattr"}},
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

// The creation pair goes first where the file system keeps a creation time
// that can be set: a refusal there changes nothing, "keeps none" is no
// refusal, and a refusal of the other two stamps undoes it.  (On the scratch
// directory's file system the attribute is really missing; the cases that
// find it are made up by the stand-in.)
TEST_F(FileLayerFaults, TheCreationTimeComesFirstAndIsUndoneWhenTheRestIsRefused) {
  const PosixFault kept{1, 0, 8};     // getxattr finds 8 bytes, all zero
  const PosixFault takes{1, 0, 0};    // setxattr succeeds
  const struct {
    const char *what;
    PosixFault getxattr, setxattr, futimens;
    APIRET code;
    Names calls;
  } cases[] = {
      {"none kept, really", {}, {}, {}, NO_ERROR, {"getxattr", "futimens"}},
      {"none kept", {1, EOPNOTSUPP}, {}, {}, NO_ERROR, {"getxattr", "futimens"}},
      {"none stored", {1, ENODATA}, {}, {}, NO_ERROR, {"getxattr", "futimens"}},
      {"reading refused", {1, EPERM}, {}, {}, ERROR_ACCESS_DENIED, {"getxattr"}},
      {"reading fails", {1, EIO}, {}, {}, ERROR_ACCESS_DENIED, {"getxattr"}},
      {"set", kept, takes, {}, NO_ERROR, {"getxattr", "setxattr", "futimens"}},
      {"shown but not settable", kept, {1, EOPNOTSUPP}, {}, NO_ERROR,
       {"getxattr", "setxattr", "futimens"}},
      {"setting refused", kept, {1, EPERM}, {}, ERROR_ACCESS_DENIED, {"getxattr", "setxattr"}},
      {"setting fails", kept, {1, EIO}, {}, ERROR_ACCESS_DENIED, {"getxattr", "setxattr"}},
      {"the rest refused", kept, {2, 0, 0}, {1, EPERM}, ERROR_ACCESS_DENIED,
       {"getxattr", "setxattr", "futimens", "setxattr"}},
  };
  ASSERT_TRUE(UseZone("UTC0"));
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(Utc(1999, 6, 15, 14, 30, 58)) + 11644473600ULL) * 10000000ULL;
  std::vector<unsigned char> wanted;
  for (int i = 0; i < 8; ++i) wanted.push_back(static_cast<unsigned char>(ticks >> (8 * i)));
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
    faults.futimens = c.futimens;
    EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), c.code) << c.what;
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    for (const PosixCallLog &call : PosixFaults().calls) {
      if (call.name == "getxattr" || call.name == "setxattr") {
        EXPECT_EQ(call.path, "system.ntfs_crtime") << c.what;
      }
    }
    // The moment, little-endian, and on an undo the value read before it.
    const std::vector<unsigned char> &sent = PosixFaults().set_values;
    if (!sent.empty()) {
      EXPECT_EQ(std::vector<unsigned char>(sent.begin(), sent.begin() + 8), wanted) << c.what;
    }
    if (sent.size() == 16) {
      EXPECT_EQ(std::vector<unsigned char>(sent.begin() + 8, sent.end()),
                std::vector<unsigned char>(8, 0))
          << c.what;
    }
    DosClose(file);
  }
}

// Zero creation words leave the creation time alone: it is not even looked at.
TEST_F(FileLayerFaults, ZeroCreationWordsLeaveTheCreationTimeAlone) {
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  FILESTATUS3 status;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  status.fdateCreation = FDATE{};
  status.ftimeCreation = FTIME{};
  ResetPosixFaults().getxattr = {1, 0, 8};
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(CallNames(), Names{"futimens"});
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
