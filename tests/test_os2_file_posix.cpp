// The real file layer on real files in a scratch directory, in fixed zones.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/file_layer_fixture.h"
#include "tests/utc.h"

namespace {

// Open flags and modes the layer does not provide, as OS/2 numbers them.
constexpr ULONG kReplaceIfExists = 0x0002;
constexpr ULONG kCreateIfNew = 0x0010;
constexpr ULONG kReadOnly = 0x0000;
constexpr ULONG kDenyWrite = 0x0020;

TEST_F(PosixFileLayer, StampsAccessAndWriteKeepingContentsSizeAndMode) {
  const std::string path = MakeFile("data.txt", "contents stay\n", 0640);
  const struct stat before = StatOf(path);
  ASSERT_EQ(StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)), NO_ERROR);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
  EXPECT_EQ(after.st_atim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
  EXPECT_EQ(after.st_mtim.tv_nsec, 0);
  EXPECT_EQ(after.st_atim.tv_nsec, 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(ContentsOf(path), "contents stay\n");
}

TEST_F(PosixFileLayer, ConvertsInTheProcesssLocalZone) {
  struct ZoneCase {
    const char *zone;
    FDATE date;
    FTIME time;
    std::time_t expected;
  };
  const ZoneCase cases[] = {
      {"EST5", Date(1999, 1, 2), Time(3, 4, 6), Utc(1999, 1, 2, 8, 4, 6)},
      {kCentralEurope, Date(1999, 7, 1), Time(12, 0, 0), Utc(1999, 7, 1, 10, 0, 0)},
      {kCentralEurope, Date(1999, 1, 1), Time(12, 0, 0), Utc(1999, 1, 1, 11, 0, 0)},
      // Just after the spring change, and a time shown twice in autumn.
      {kCentralEurope, Date(1999, 3, 28), Time(3, 0, 0), Utc(1999, 3, 28, 1, 0, 0)},
      {kCentralEurope, Date(1999, 10, 31), Time(2, 30, 0), Utc(1999, 10, 31, 1, 30, 0)},
      {"UTC0", Date(2107, 12, 31), Time(23, 59, 58), Utc(2107, 12, 31, 23, 59, 58)},
      {"UTC0", Date(1996, 2, 29), Time(0, 0, 0), Utc(1996, 2, 29, 0, 0, 0)},
      // Moments that count leap seconds: 22 of them by 1999.
      {"right/UTC", Date(1999, 6, 15), Time(14, 30, 58), Utc(1999, 6, 15, 14, 30, 58) + 22},
  };
  const std::string path = MakeFile("zone.txt");
  for (const ZoneCase &c : cases) {
    ASSERT_TRUE(UseZone(c.zone));
    ASSERT_EQ(StampAll(path, c.date, c.time), NO_ERROR) << c.zone;
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, c.expected) << c.zone;

    // Reading back gives the words that were written.
    HFILE file;
    ULONG action;
    ASSERT_EQ(DosOpen(path.c_str(), &file, &action, 0, FILE_NORMAL, kStampFlags, kStampMode,
                      nullptr),
              NO_ERROR);
    EXPECT_EQ(action, FILE_EXISTED);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(PackedWord(status.fdateLastWrite), PackedWord(c.date)) << c.zone;
    EXPECT_EQ(PackedWord(status.ftimeLastWrite), PackedWord(c.time)) << c.zone;
    EXPECT_EQ(PackedWord(status.fdateLastAccess), PackedWord(c.date)) << c.zone;
    EXPECT_EQ(PackedWord(status.ftimeLastAccess), PackedWord(c.time)) << c.zone;
    DosClose(file);
  }
}

TEST_F(PosixFileLayer, RefusesDatesAndTimesThatDoNotExistAndChangesNothing) {
  struct BadCase {
    const char *what;
    const char *zone;
    FDATE date;
    FTIME time;
  };
  const BadCase cases[] = {
      {"31 February", "UTC0", Date(1999, 2, 31), Time(12, 0, 0)},
      {"29 February 1999", "UTC0", Date(1999, 2, 29), Time(12, 0, 0)},
      {"30 February 2000", "UTC0", Date(2000, 2, 30), Time(12, 0, 0)},
      {"31 April", "UTC0", Date(1999, 4, 31), Time(12, 0, 0)},
      {"day 0", "UTC0", PackFDate(0, 6, 19), Time(12, 0, 0)},
      {"month 0", "UTC0", PackFDate(1, 0, 19), Time(12, 0, 0)},
      {"month 13", "UTC0", PackFDate(1, 13, 19), Time(12, 0, 0)},
      {"month 15", "UTC0", PackFDate(1, 15, 19), Time(12, 0, 0)},
      {"hour 24", "UTC0", Date(1999, 6, 1), PackFTime(0, 0, 24)},
      {"minute 60", "UTC0", Date(1999, 6, 1), PackFTime(0, 60, 12)},
      {"second 60", "UTC0", Date(1999, 6, 1), PackFTime(30, 0, 12)},
      {"zero date words with a time", "UTC0", PackFDate(0, 0, 0), Time(12, 0, 0)},
      {"skipped by summer time", kCentralEurope, Date(1999, 3, 28), Time(2, 30, 0)},
      // A leap second that the zone shows as 23:59:60.
      {"second 60 where the zone counts leap seconds", "right/UTC", Date(1998, 12, 31),
       PackFTime(30, 59, 23)},
  };
  const std::string path = MakeFile("bad.txt");
  const struct stat before = StatOf(path);
  for (const BadCase &c : cases) {
    ASSERT_TRUE(UseZone(c.zone));
    EXPECT_EQ(StampAll(path, c.date, c.time), ERROR_INVALID_PARAMETER) << c.what;
    // The creation pair is checked as strictly where none is kept: bad there
    // alone, with two good pairs beside it, refuses the whole stamp.
    EXPECT_EQ(Restamp(path,
                      [&](FILESTATUS3 &status) {
                        status.fdateCreation = c.date;
                        status.ftimeCreation = c.time;
                        status.fdateLastAccess = status.fdateLastWrite = Date(1999, 6, 15);
                        status.ftimeLastAccess = status.ftimeLastWrite = Time(14, 30, 58);
                      }),
              ERROR_INVALID_PARAMETER)
        << c.what << ", in the creation pair alone";
  }
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
}

TEST_F(PosixFileLayer, ZeroWordsLeaveThatStampAlone) {
  const std::string path = MakeFile("partial.txt");
  const struct stat before = StatOf(path);
  ASSERT_EQ(Restamp(path,
                    [](FILESTATUS3 &status) {
                      status.fdateLastAccess = FDATE{};
                      status.ftimeLastAccess = FTIME{};
                      status.fdateLastWrite = Date(1990, 5, 6);
                      status.ftimeLastWrite = Time(7, 8, 10);
                    }),
            NO_ERROR);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
  EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, Utc(1990, 5, 6, 7, 8, 10));
}

TEST_F(PosixFileLayer, QueryReportsSizesAttributesAndLocalStamps) {
  const std::string path = MakeFile("query.txt", std::string(5000, 'x'));
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  // Made read-only while open, as by another program: only root may open a
  // file of mode 0444 for writing.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_TRUE(UseZone("EST5"));
  FILESTATUS3 status;
  std::memset(&status, 0xEE, sizeof status);
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  // MakeFile's stamps, five hours behind UTC.
  EXPECT_EQ(PackedWord(status.fdateLastAccess), PackedWord(Date(2001, 2, 2)));
  EXPECT_EQ(PackedWord(status.ftimeLastAccess), PackedWord(Time(23, 5, 6)));
  EXPECT_EQ(PackedWord(status.fdateLastWrite), PackedWord(Date(2002, 3, 4)));
  EXPECT_EQ(PackedWord(status.ftimeLastWrite), PackedWord(Time(0, 6, 6)));
  EXPECT_EQ(status.cbFile, 5000u);
  EXPECT_EQ(status.cbFileAlloc, static_cast<std::uint32_t>(StatOf(path).st_blocks * 512));
  EXPECT_EQ(status.attrFile, FILE_READONLY);
  // The birth time where the file system keeps one, zero words otherwise;
  // either way not left as it was.
  EXPECT_NE(PackedWord(status.fdateCreation), 0xEEEE);
  EXPECT_NE(PackedWord(status.ftimeCreation), 0xEEEE);
  DosClose(file);
}

// What a query gives for a stamp at the edges of what the words hold.
TEST_F(PosixFileLayer, ReadsBackTheWordsOfEachMomentTheyCanHold) {
  struct ReadBackCase {
    const char *what;
    const char *zone;
    std::time_t moment;
    std::uint16_t date, time;  // both zero: the words cannot hold it
  };
  const ReadBackCase cases[] = {
      {"the first moment", "UTC0", Utc(1980, 1, 1, 0, 0, 0), PackedWord(Date(1980, 1, 1)),
       PackedWord(Time(0, 0, 0))},
      {"the second before it", "UTC0", Utc(1979, 12, 31, 23, 59, 59), 0, 0},
      {"the last moment", "UTC0", Utc(2107, 12, 31, 23, 59, 59), PackedWord(Date(2107, 12, 31)),
       PackedWord(Time(23, 59, 58))},
      {"the second after it", "UTC0", Utc(2108, 1, 1, 0, 0, 0), 0, 0},
      // 23:59:60 on the last day of 1998, the 22nd leap second.
      {"a leap second", "right/UTC", Utc(1999, 1, 1, 0, 0, 0) + 21,
       PackedWord(Date(1998, 12, 31)), PackedWord(Time(23, 59, 58))},
  };
  const std::string path = MakeFile("edges.txt");
  for (const ReadBackCase &c : cases) {
    ASSERT_TRUE(UseZone(c.zone));
    const timespec times[2] = {{c.moment, 0}, {c.moment, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    HFILE file;
    ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    DosClose(file);
    EXPECT_EQ(PackedWord(status.fdateLastWrite), c.date) << c.what;
    EXPECT_EQ(PackedWord(status.ftimeLastWrite), c.time) << c.what;
  }
}

// Read-only is what OS/2 calls a file that nobody may write.
TEST_F(PosixFileLayer, ReadsAFileAsReadOnlyOnlyWhenNobodyMayWriteIt) {
  const struct {
    mode_t mode;
    std::uint32_t attribute;
  } cases[] = {{0444, FILE_READONLY}, {0644, FILE_NORMAL}, {0464, FILE_NORMAL},
               {0446, FILE_NORMAL},   {0200, FILE_NORMAL}, {0000, FILE_READONLY}};
  const std::string path = MakeFile("modes.txt");
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  for (const auto &c : cases) {
    ASSERT_EQ(fchmod(static_cast<int>(file), c.mode), 0);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.attrFile, c.attribute) << std::oct << c.mode;
  }
  DosClose(file);
}

TEST_F(PosixFileLayer, AFileOfFourGibibytesOrMoreStillStamps) {
  const std::string path = MakeFile("sparse.bin", "");
  ASSERT_EQ(truncate(path.c_str(), 5LL << 30), 0);
  std::uint32_t size_seen = 0;
  EXPECT_EQ(Restamp(path,
                    [&](FILESTATUS3 &status) {
                      size_seen = status.cbFile;
                      status.fdateLastWrite = Date(1999, 6, 15);
                      status.ftimeLastWrite = Time(14, 30, 58);
                    }),
            NO_ERROR);
  EXPECT_EQ(size_seen, 0xFFFFFFFFu);
  EXPECT_EQ(StatOf(path).st_size, 5LL << 30);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
}

// The attribute is never applied and never compared with the file: either
// value a query gives is taken whatever the mode, and the mode stays.
TEST_F(PosixFileLayer, NeverChangesModeBitsAndRefusesOnlyAttributesNoFileHasHere) {
  struct AttributeCase {
    mode_t mode;
    std::uint32_t attributes;
    APIRET expected;
  };
  const AttributeCase cases[] = {
      {04751, FILE_NORMAL, NO_ERROR},
      {0444, FILE_READONLY, NO_ERROR},
      {0644, FILE_READONLY, NO_ERROR},
      {0444, FILE_NORMAL, NO_ERROR},
      {0644, 0x02, ERROR_INVALID_PARAMETER},  // hidden
      {0644, 0x04, ERROR_INVALID_PARAMETER},  // system
      {0644, 0x20, ERROR_INVALID_PARAMETER},  // archived
      {0444, FILE_READONLY | 0x20, ERROR_INVALID_PARAMETER},
  };
  int n = 0;
  for (const AttributeCase &c : cases) {
    // The mode is given once the file is open, as by another program: only
    // root may open a file of mode 0444 for writing.
    const std::string path = MakeFile("mode-" + std::to_string(n++), "x");
    HFILE file;
    ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const struct stat before = StatOf(path);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    status.attrFile = c.attributes;
    status.fdateLastWrite = Date(1990, 1, 1);
    status.ftimeLastWrite = Time(0, 0, 0);
    EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), c.expected)
        << std::oct << c.mode << " " << c.attributes;
    DosClose(file);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << c.mode << " " << c.attributes;
    EXPECT_EQ(after.st_mtim.tv_sec,
              c.expected == NO_ERROR ? Utc(1990, 1, 1, 0, 0, 0) : before.st_mtim.tv_sec);
  }
}

// Another program toggling the mode between the query and the set must not
// turn a stamp into a refusal: the system refused nothing.
TEST_F(PosixFileLayer, AModeChangedMeanwhileRefusesNoStamp) {
  const std::string path = MakeFile("toggled.txt");
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  std::atomic<bool> stop{false};
  std::thread toggler([&] {
    for (int i = 0; !stop.load(); ++i) chmod(path.c_str(), i % 2 == 0 ? 0444 : 0644);
  });
  int refused = 0;
  int read_only_seen = 0;
  for (int i = 0; i < 2000; ++i) {
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    if (status.attrFile == FILE_READONLY) ++read_only_seen;
    status.fdateLastWrite = Date(1990 + i % 10, 1, 1);
    if (DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status) != NO_ERROR) ++refused;
  }
  stop = true;
  toggler.join();
  DosClose(file);
  EXPECT_EQ(refused, 0) << "read-only seen in " << read_only_seen << " of 2000 queries";
}

// One record whose pairs share a date or a time but not both: each is its
// own moment.
TEST_F(PosixFileLayer, PairsAlikeInDateOrTimeOnlyEachKeepTheirOwnMoment) {
  struct PairCase {
    FDATE access_date;
    FTIME access_time;
    FDATE write_date;
    FTIME write_time;
    std::time_t access, write;
  };
  const PairCase cases[] = {
      {Date(1999, 6, 15), Time(8, 0, 0), Date(1999, 6, 15), Time(20, 30, 0),
       Utc(1999, 6, 15, 8, 0, 0), Utc(1999, 6, 15, 20, 30, 0)},
      {Date(1998, 1, 2), Time(12, 0, 0), Date(1999, 3, 4), Time(12, 0, 0),
       Utc(1998, 1, 2, 12, 0, 0), Utc(1999, 3, 4, 12, 0, 0)},
  };
  const std::string path = MakeFile("pairs.txt");
  for (const PairCase &c : cases) {
    ASSERT_EQ(Restamp(path,
                      [&](FILESTATUS3 &status) {
                        status.fdateCreation = c.access_date;
                        status.ftimeCreation = c.access_time;
                        status.fdateLastAccess = c.access_date;
                        status.ftimeLastAccess = c.access_time;
                        status.fdateLastWrite = c.write_date;
                        status.ftimeLastWrite = c.write_time;
                      }),
              NO_ERROR);
    EXPECT_EQ(StatOf(path).st_atim.tv_sec, c.access);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, c.write);
  }
}

// A program that sets TZ (REXX's value(..., 'ENVIRONMENT') does no more than
// setenv) gets its next stamp in that zone, read back in it too.
TEST_F(PosixFileLayer, FollowsTheZoneTheProgramSetsBetweenStamps) {
  const std::string path = MakeFile("rezoned.txt");
  ASSERT_EQ(StampAll(path, Date(1999, 6, 15), Time(12, 0, 0)), NO_ERROR);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 12, 0, 0));
  setenv("TZ", "EST5", 1);
  std::uint16_t write_date_seen = 0;
  std::uint16_t write_time_seen = 0;
  ASSERT_EQ(Restamp(path,
                    [&](FILESTATUS3 &status) {
                      write_date_seen = PackedWord(status.fdateLastWrite);
                      write_time_seen = PackedWord(status.ftimeLastWrite);
                      status.fdateLastWrite = Date(1999, 6, 15);
                      status.ftimeLastWrite = Time(12, 0, 0);
                    }),
            NO_ERROR);
  EXPECT_EQ(write_date_seen, PackedWord(Date(1999, 6, 15)));
  EXPECT_EQ(write_time_seen, PackedWord(Time(7, 0, 0)));
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 17, 0, 0));

  // The zone is read once a stamp, when the file is open: changed between
  // the query and the set, it holds from the next stamp on.
  ASSERT_EQ(Restamp(path,
                    [&](FILESTATUS3 &status) {
                      setenv("TZ", "UTC0", 1);
                      status.fdateLastWrite = Date(1999, 6, 15);
                      status.ftimeLastWrite = Time(12, 0, 0);
                    }),
            NO_ERROR);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 17, 0, 0));
  ASSERT_EQ(StampAll(path, Date(1999, 6, 15), Time(12, 0, 0)), NO_ERROR);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 12, 0, 0));
}

// The change time is made to differ from the birth time by more than the
// two seconds a pair can tell apart, so that the one is not read for the
// other.
TEST_F(PosixFileLayer, QueryReadsTheCreationPairFromTheBirthTime) {
  const std::string path = MakeFile("born.txt");
  const std::time_t made = std::time(nullptr);
  while (std::time(nullptr) < made + 3) usleep(20000);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct statx status;
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &status), 0);
  if ((status.stx_mask & STATX_BTIME) == 0) {
    GTEST_SKIP() << "the file system under " << dir_ << " keeps no birth time";
  }
  const std::time_t born = static_cast<std::time_t>(status.stx_btime.tv_sec);
  std::tm fields;
  gmtime_r(&born, &fields);
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  FILESTATUS3 record;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  DosClose(file);
  EXPECT_EQ(PackedWord(record.fdateCreation),
            PackedWord(Date(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday)));
  EXPECT_EQ(PackedWord(record.ftimeCreation),
            PackedWord(Time(fields.tm_hour, fields.tm_min, fields.tm_sec)));
  // MakeFile set the other two long before the file was made.
  EXPECT_NE(PackedWord(record.fdateCreation), PackedWord(record.fdateLastWrite));
  ASSERT_GE(status.stx_ctime.tv_sec, status.stx_btime.tv_sec + 2);
}


// Where a sandbox refuses statx as a call, a stamp still works from fstat,
// and the creation pair reads as zero words, as on a file system that keeps
// no birth time.  Other errors are the file's.  (ENOSYS never reaches the
// layer: glibc answers it from fstatat itself.)
TEST_F(PosixFileLayer, AQueryFallsBackToFstatWhereStatxIsRefused) {
  struct RefusalCase {
    int error;
    APIRET query;
  };
  const RefusalCase cases[] = {{EPERM, NO_ERROR},
                               {EACCES, NO_ERROR},
                               {EINVAL, NO_ERROR},
                               {EOPNOTSUPP, NO_ERROR},
                               {EIO, ERROR_ACCESS_DENIED}};
  constexpr int kSkip = 77;
  std::string skipped;
  for (const RefusalCase &c : cases) {
    const std::string path = MakeFile("sandboxed-" + std::to_string(c.error));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HFILE file;
      if (OpenToStamp(path, &file) != NO_ERROR) {
        _exit(10);
      }
      // qemu-user refuses a seccomp filter, which would apply to its own
      // calls rather than the program's.
      if (!RefuseCall(__NR_statx, c.error)) _exit(kNoSeccompFilter);
      // The system call itself, past glibc's own stand-in for a missing one.
      struct statx probe;
      if (syscall(__NR_statx, static_cast<int>(file), "", AT_EMPTY_PATH, STATX_BASIC_STATS,
                  &probe) == 0 ||
          errno != c.error) {
        _exit(12);
      }
      // A C library whose fstat is itself statx (32-bit glibc) has nothing to
      // fall back to.
      struct stat plain;
      if (c.query == NO_ERROR && fstat(static_cast<int>(file), &plain) != 0) _exit(kSkip);
      FILESTATUS3 status;
      if (DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) != c.query) _exit(13);
      if (c.query != NO_ERROR) _exit(0);
      if (PackedWord(status.fdateCreation) != 0 || PackedWord(status.ftimeCreation) != 0) {
        _exit(14);
      }
      if (PackedWord(status.fdateLastWrite) != PackedWord(Date(2002, 3, 4))) _exit(15);
      // MakeFile's six bytes, mode 0644.
      if (status.cbFile != 6 || status.cbFileAlloc != plain.st_blocks * 512 ||
          status.attrFile != FILE_NORMAL) {
        _exit(17);
      }
      status.fdateLastWrite = Date(1999, 6, 15);
      status.ftimeLastWrite = Time(14, 30, 58);
      if (DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status) != NO_ERROR) _exit(16);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.error;
    if (WEXITSTATUS(status) == kNoSeccompFilter) {
      GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user, for one, refuses it)";
    }
    if (WEXITSTATUS(status) == kSkip) {
      skipped += " " + std::to_string(c.error);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "statx refused with errno " << c.error;
    if (c.query == NO_ERROR) {
      EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
    }
  }
  if (!skipped.empty()) {
    GTEST_SKIP() << "this C library's fstat is itself a statx call (32-bit glibc's), so a "
                    "refused statx leaves no other call to ask; refused with errno"
                 << skipped;
  }
}

// Where a sandbox refuses the read of the NTFS times attribute, as it may
// any call it does not know, nothing tells whether the file system keeps a
// creation time: the other two are stamped, as where none is kept.
TEST_F(PosixFileLayer, AStampGoesOnWhereReadingTheAttributeIsRefused) {
  for (const int error : {EPERM, ENOSYS}) {
    const std::string path = MakeFile("no-xattr-" + std::to_string(error));
    const int status = ExitWithCallRefused(__NR_fgetxattr, error, [&] {
      char byte;
      if (syscall(__NR_fgetxattr, 0, "user.probe", &byte, 1) == 0 || errno != error) return 12;
      return StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)) == NO_ERROR ? 0 : 13;
    });
    if (status == kNoSeccompFilter) {
      GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user, for one, refuses it)";
    }
    EXPECT_EQ(status, 0) << "fgetxattr refused with errno " << error;
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58)) << error;
    EXPECT_EQ(StatOf(path).st_atim.tv_sec, Utc(1999, 6, 15, 14, 30, 58)) << error;
  }
}

TEST_F(PosixFileLayer, OpensOnlyExistingFilesAndCreatesNothing) {
  MakeFile("plain.txt");
  std::filesystem::create_directory(PathOf("dir"));
  struct OpenCase {
    std::string path;
    ULONG flags, mode;
    APIRET expected;
  };
  const OpenCase cases[] = {
      {PathOf("missing.txt"), kStampFlags, kStampMode, ERROR_FILE_NOT_FOUND},
      {PathOf("no-dir/missing.txt"), kStampFlags, kStampMode, ERROR_FILE_NOT_FOUND},
      {PathOf("plain.txt/below"), kStampFlags, kStampMode, ERROR_PATH_NOT_FOUND},
      {PathOf("dir"), kStampFlags, kStampMode, ERROR_ACCESS_DENIED},
      {"", kStampFlags, kStampMode, ERROR_FILE_NOT_FOUND},
      {PathOf(std::string(300, 'n')), kStampFlags, kStampMode, ERROR_FILENAME_EXCED_RANGE},
      // What the layer does not provide is refused, not guessed at.
      {PathOf("created.txt"), kCreateIfNew | OPEN_ACTION_OPEN_IF_EXISTS,
       kStampMode, ERROR_INVALID_PARAMETER},
      {PathOf("plain.txt"), kReplaceIfExists, kStampMode, ERROR_INVALID_PARAMETER},
      {PathOf("plain.txt"), kStampFlags, kReadOnly | OPEN_SHARE_DENYNONE,
       ERROR_INVALID_PARAMETER},
      {PathOf("plain.txt"), kStampFlags, OPEN_ACCESS_READWRITE | kDenyWrite,
       ERROR_INVALID_PARAMETER},
      {PathOf("plain.txt"), kStampFlags, kStampMode | 0x4000, ERROR_INVALID_PARAMETER},
  };
  for (const OpenCase &c : cases) {
    HFILE file = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(c.path.c_str(), &file, &action, 0, FILE_NORMAL, c.flags, c.mode, nullptr),
              c.expected)
        << c.path.substr(dir_.size());
  }
  // Nor are extended attributes.
  HFILE file = 0;
  ULONG action = 0;
  char attributes[64] = {};
  EXPECT_EQ(DosOpen(PathOf("plain.txt").c_str(), &file, &action, 0, FILE_NORMAL, kStampFlags,
                    kStampMode, reinterpret_cast<EAOP2 *>(attributes)),
            ERROR_INVALID_PARAMETER);
  std::size_t entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // plain.txt and dir, nothing new
}

// A symbolic link is followed, as the docs say: the file it points to is
// stamped, through a link to a link too.
TEST_F(PosixFileLayer, ALinkIsFollowedToTheFileItNames) {
  const std::string target = MakeFile("target.txt");
  ASSERT_EQ(symlink(target.c_str(), PathOf("link").c_str()), 0);
  ASSERT_EQ(symlink("link", PathOf("link-to-link").c_str()), 0);
  EXPECT_EQ(StampAll(PathOf("link-to-link"), Date(1999, 6, 15), Time(14, 30, 58)), NO_ERROR);
  EXPECT_EQ(StatOf(target).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
  EXPECT_EQ(StatOf(target).st_atim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
}

// A host started with its standard descriptors closed (a daemon, a cron
// job, `regina prog.rexx <&- >&- 2>&-`) would give the file one of them,
// and whatever another thread wrote to standard output would land in the
// file: the stamp holds it above them, whichever were closed.
TEST_F(PosixFileLayer, TheFileIsNeverHeldOnAStandardDescriptor) {
  for (const int closed_from : {0, 1, 2}) {
    const std::string path = MakeFile("fd-" + std::to_string(closed_from));
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      // The pipe kept above the standard descriptors that are closed.
      const int out = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
      for (int fd = closed_from; fd <= 2; ++fd) close(fd);
      HFILE file = 0;
      int landed = -1;
      bool on_standard = false;
      if (OpenToStamp(path, &file) == NO_ERROR) {
        landed = static_cast<int>(file);
        for (int fd = closed_from; fd <= 2; ++fd) on_standard |= fcntl(fd, F_GETFD) != -1;
        FILESTATUS3 status;
        if (DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) != NO_ERROR) landed = -2;
        DosClose(file);
      }
      const int answer[2] = {landed, on_standard ? 1 : 0};
      _exit(write(out, answer, sizeof answer) == sizeof answer ? 0 : 10);
    }
    close(report[1]);
    int answer[2] = {-3, 1};
    ASSERT_EQ(read(report[0], answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::printf("descriptors %d to 2 closed: the file was held on %d\n", closed_from, answer[0]);
    EXPECT_GE(answer[0], 3) << "descriptors " << closed_from << " to 2 closed";
    EXPECT_EQ(answer[1], 0) << "a standard descriptor was left open onto the file";
  }
}

// Where a sandbox refuses rt_sigprocmask, signals cannot be held across the
// open, and an ordinary file is stamped all the same.
TEST_F(PosixFileLayer, AStampGoesOnWhereSignalsCannotBeBlocked) {
  const std::string path = MakeFile("no-sigmask");
  const int status = ExitWithCallRefused(__NR_rt_sigprocmask, EPERM, [&] {
    sigset_t mask;
    if (syscall(__NR_rt_sigprocmask, SIG_BLOCK, nullptr, &mask, 8) == 0 || errno != EPERM) return 12;
    return StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)) == NO_ERROR ? 0 : 13;
  });
  if (status == kNoSeccompFilter) {
    GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user, for one, refuses it)";
  }
  EXPECT_EQ(status, 0) << "rt_sigprocmask refused";
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
}

TEST_F(PosixFileLayer, AFifoNeitherHangsNorLeaksIntoChildren) {
  const std::string path = PathOf("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  EXPECT_NE(fcntl(static_cast<int>(file), F_GETFD) & FD_CLOEXEC, 0);
  DosClose(file);
}

TEST_F(PosixFileLayer, ATerminalDoesNotBecomeTheControllingTerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A session leader with no terminal would take the first one it opens.
    if (setsid() < 0) _exit(10);
    HFILE file;
    if (OpenToStamp(terminal, &file) != NO_ERROR) {
      _exit(11);
    }
    _exit(open("/dev/tty", O_RDWR) < 0 ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Root is refused nothing by permission bits; a child that has given up root
// shows the refusals a user meets.  A user who is not root meets the first
// in a file of their own that they made read-only; the second needs a file
// of somebody else's, which only root can make here.
TEST_F(PosixFileLayer, RefusalsOfAnUnprivilegedUser) {
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  const bool root = getuid() == 0;
  const std::string not_writable = MakeFile("not-writable.txt", "x", root ? 0644 : 0444);
  const std::string not_owned = MakeFile("not-owned.txt", "x", 0666);
  uid_t user = getuid();
  gid_t group = getgid();
  if (root) {
    const passwd *nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    user = nobody->pw_uid;
    group = nobody->pw_gid;
    ASSERT_EQ(chown(not_writable.c_str(), 0, 0), 0);
    ASSERT_EQ(chown(not_owned.c_str(), 0, 0), 0);
  } else {
    std::printf("a file of somebody else's: skipped, making one needs root\n");
  }
  const struct stat before = StatOf(not_owned);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (setgid(group) != 0 || setuid(user) != 0)) _exit(10);
    HFILE file;
    // No write permission: the open is refused.
    if (OpenToStamp(not_writable, &file) != ERROR_ACCESS_DENIED) _exit(11);
    // Writable but somebody else's: only the owner may set given times.
    if (root && StampAll(not_owned, Date(1999, 6, 15), Time(1, 2, 4)) != ERROR_ACCESS_DENIED) {
      _exit(12);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(StatOf(not_owned).st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(PosixFileLayer, RefusesBadLevelsBuffersAndHandles) {
  const std::string path = MakeFile("args.txt");
  HFILE file;
  ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
  FILESTATUS3 status;
  EXPECT_EQ(DosQueryFileInfo(file, 2, &status, sizeof status), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status - 1),
            ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, nullptr, sizeof status),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(DosSetFileInfo(file, 2, &status, sizeof status), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status - 1),
            ERROR_BUFFER_OVERFLOW);
#if ULONG_MAX > UINT_MAX
  // A handle wider than a descriptor is no descriptor, and never closes the
  // one its low bits name.
  const HFILE wide = (HFILE{1} << 32) | file;
  EXPECT_EQ(DosQueryFileInfo(wide, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosSetFileInfo(wide, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(wide), ERROR_INVALID_HANDLE);
  EXPECT_NE(fcntl(static_cast<int>(file), F_GETFD), -1) << "the descriptor was closed";
#endif
  EXPECT_EQ(DosClose(file), NO_ERROR);
  EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(static_cast<HFILE>(-1)), ERROR_INVALID_HANDLE);
}

}  // namespace
