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
#include "tests/faulty_posix_calls.h"
#include "tests/scratch_dir.h"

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
    int statx_error;
    int fstat_error;
    APIRET code;
    Names calls;
  } cases[] = {
      {EPERM, 0, NO_ERROR, {"statx", "fstat"}},
      {EACCES, 0, NO_ERROR, {"statx", "fstat"}},
      {EINVAL, 0, NO_ERROR, {"statx", "fstat"}},
      {EOPNOTSUPP, 0, NO_ERROR, {"statx", "fstat"}},
      {EPERM, EIO, ERROR_ACCESS_DENIED, {"statx", "fstat"}},
      {EIO, 0, ERROR_ACCESS_DENIED, {"statx"}},
  };
  HFILE file;
  ASSERT_EQ(Open(path_, &file), NO_ERROR);
  for (const auto &c : cases) {
    ResetPosixFaults().statx = {1, c.statx_error};
    PosixFaults().fstat = {c.fstat_error != 0 ? 1 : 0, c.fstat_error};
    FILESTATUS3 status;
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), c.code)
        << "statx errno " << c.statx_error << ", fstat errno " << c.fstat_error;
    EXPECT_EQ(CallNames(), c.calls) << "statx errno " << c.statx_error;
  }
  DosClose(file);
}

// A leased regular file is opened again, waiting, through its descriptor's
// /proc link; anything else that answers EWOULDBLOCK is refused, never opened
// without O_NONBLOCK.
TEST_F(FileLayerFaults, OnlyARegularFileIsOpenedAgainToWaitForItsLease) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string path;
    APIRET code;
    Names calls;
  } cases[] = {
      {path_, NO_ERROR, {"open", "open", "fstat", "open", "close"}},
      {fifo, ERROR_SHARING_VIOLATION, {"open", "open", "fstat", "close"}},
  };
  for (const auto &c : cases) {
    ResetPosixFaults().open = {1, EWOULDBLOCK};
    HFILE file = 0;
    EXPECT_EQ(Open(c.path, &file), c.code) << c.path;
    EXPECT_EQ(CallNames(), c.calls) << c.path;
    const std::vector<PosixCallLog> &calls = PosixFaults().calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[0].flags & O_NONBLOCK, 0);
    EXPECT_NE(calls[1].flags & O_PATH, 0);
    if (calls.size() == 5) {
      EXPECT_EQ(calls[3].path.rfind("/proc/self/fd/", 0), 0u) << calls[3].path;
      EXPECT_EQ(calls[3].flags & (O_NONBLOCK | O_CREAT), 0);
      EXPECT_NE(calls[3].flags & O_RDWR, 0);
    }
    if (c.code == NO_ERROR) DosClose(file);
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
