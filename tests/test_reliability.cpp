// The library with the real file layer under load: concurrent stamps stay
// independent, and no path, failing or not, leaves a descriptor open.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/rexx_args.h"
#include "tests/scratch_dir.h"
#include "timestamp/set_file_timestamp.h"

namespace {

class Reliability : public ScratchDirTest {
 protected:
  std::string MakeFile(const std::string &name) {
    const std::string path = PathOf(name);
    std::ofstream(path) << name;
    return path;
  }

  // The answer to one call, "40" for an incorrect call.
  static std::string Stamp(const std::string &file, int day, int month, int year, int hour,
                           int minute, int second) {
    RexxArgs args{file,
                  std::to_string(day),
                  std::to_string(month),
                  std::to_string(year),
                  std::to_string(hour),
                  std::to_string(minute),
                  std::to_string(second)};
    ResultBuffer result;
    if (ZylSetFileTimestamp("ZYLSETFILETIMESTAMP", args.count(), args.data(), "", &result.rx) !=
        0) {
      return "40";
    }
    return result.Text();
  }

  static int OpenDescriptors() {
    int count = 0;
    DIR *fds = opendir("/proc/self/fd");
    while (dirent *entry = readdir(fds)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(fds);
    return count - 1;  // the one opendir holds
  }

};

TEST_F(Reliability, EightThreadsEachEndWithTheirOwnLastStamp) {
  constexpr int kThreads = 8;
  constexpr int kStampsEach = 1000;
  std::vector<std::string> files;
  for (int t = 0; t < kThreads; ++t) files.push_back(MakeFile("thread-" + std::to_string(t)));

  std::atomic<int> failures{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // Every thread walks its own sequence of moments, so a stamp that landed
      // on another thread's file would show.
      for (int i = 0; i < kStampsEach; ++i) {
        if (Stamp(files[t], 1 + t, 1 + i % 12, 1981 + t, i % 24, i % 60, 2 * (i % 30)) != "0") {
          ++failures;
        }
      }
    });
  }
  go = true;
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);

  const int last = kStampsEach - 1;
  for (int t = 0; t < kThreads; ++t) {
    std::tm moment{};
    moment.tm_year = 1981 + t - 1900;
    moment.tm_mon = last % 12;
    moment.tm_mday = 1 + t;
    moment.tm_hour = last % 24;
    moment.tm_min = last % 60;
    moment.tm_sec = 2 * (last % 30);
    struct stat status {};
    ASSERT_EQ(stat(files[t].c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, timegm(&moment)) << "thread " << t;
    EXPECT_EQ(status.st_atim.tv_sec, timegm(&moment)) << "thread " << t;
  }
}

TEST_F(Reliability, FailingCallsLeaveNoDescriptorOpen) {
  const std::string file = MakeFile("kept");
  std::filesystem::create_directory(dir_ + "/dir");
  const int before = OpenDescriptors();
  struct Failure {
    std::string file;
    int day, month;
    const char *answer;
  };
  const Failure failures[] = {
      {dir_ + "/missing", 15, 6, "1"},  // refused at the open
      {dir_ + "/dir", 15, 6, "1"},      // refused at the open
      {file, 31, 2, "1"},               // refused at the set, after an open
      {file, 32, 2, "40"},              // refused before any open
      {file, 15, 6, "0"},
  };
  for (int round = 0; round < 4000; ++round) {
    for (const Failure &f : failures) {
      ASSERT_EQ(Stamp(f.file, f.day, f.month, 1999, 12, 0, 0), f.answer) << f.file;
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing"));
}

}  // namespace
