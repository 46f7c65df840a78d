
// The Windows file layer and the stamp above it on real files, under Wine
// (or Windows), in a scratch directory of the test's own: which names are
// stamped and which refused, and the times read back with GetFileTime.  The
// creation time is not checked here: Wine keeps none (test_os2_file_win32_calls
// shows what SetFileTime is given).  Run with TZ=Europe/Berlin, which Wine
// takes for the Windows zone: summer time in June, and the hour the clocks
// skip on 26 March 1995.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "civil_time/civil_time.h"
#include "tests/file_time_ticks.h"
#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/rexx_args.h"
#include "tests/win32_files.h"
#include "timestamp/set_file_timestamp.h"

namespace {

// FILETIME's ticks for a UTC moment, counted from its fields.
std::uint64_t TicksOf(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return TicksSince1601(seconds);
}

// 15 June 1995, 14:30:58 in Berlin's summer time, two hours ahead of UTC.
const std::uint64_t kJune15 = TicksOf(1995, 6, 15, 12, 30, 58);

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDirectory();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { RemoveScratchDirectory(dir_); }

  // ZylSetFileTimestamp's answer for NAME stamped with 15 June 1995 14:30:58,
  // or with the fields given.
  static std::string Stamp(const std::string &name, const char *day = "15",
                           const char *month = "6", const char *year = "1995",
                           const char *hour = "14", const char *minute = "30") {
    RexxArgs args{name, day, month, year, hour, minute, "58"};
    ResultBuffer result;
    if (ZylSetFileTimestamp("ZYLSETFILETIMESTAMP", args.count(), args.data(), "SESSION",
                            &result.rx) != 0) {
      return "error 40";
    }
    return result.Text();
  }

  // DosOpen of NAME as a stamp opens it.
  static APIRET OpenToStamp(const std::string &name, HFILE *file) {
    ULONG action;
    return DosOpen(name.c_str(), file, &action, 0, FILE_NORMAL,
                   OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
  }

  static void ExpectTimes(const std::string &name, std::uint64_t moment) {
    std::uint64_t access = 0, write = 0;
    ASSERT_TRUE(ReadTimes(name, &access, &write)) << name;
    EXPECT_EQ(write, moment) << name;
    EXPECT_EQ(access, moment) << name;
  }

  std::string dir_;
};

TEST_F(Win32Files, AFileIsStampedAndItsContentsStayAsTheyWere) {
  const std::string name = dir_ + "a.txt";
  ASSERT_TRUE(MakeFile(name, "contents"));
  EXPECT_EQ(Stamp(name), "0");
  ExpectTimes(name, kJune15);
  std::string contents;
  ASSERT_TRUE(ReadContents(name, &contents));
  EXPECT_EQ(contents, "contents");
}

// Each pair of the record reaches its own time of the file: last access
// and last write given moments of their own come back each in its place,
// as the file keeps them.
TEST_F(Win32Files, AccessAndWriteEachGetTheirOwnMoment) {
  const std::string name = dir_ + "apart.txt";
  ASSERT_TRUE(MakeFile(name, "x"));
  HFILE file;
  ASSERT_EQ(OpenToStamp(name, &file), NO_ERROR);
  FILESTATUS3 record;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  // Berlin: winter (UTC+1) in January, summer (UTC+2) in June.
  record.fdateLastAccess = PackFDate(10, 1, 1990 - 1980);
  record.ftimeLastAccess = PackFTime(0, 0, 8);   // 08:00:00
  record.fdateLastWrite = PackFDate(15, 6, 1995 - 1980);
  record.ftimeLastWrite = PackFTime(29, 30, 14);  // 14:30:58
  ASSERT_EQ(DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  ASSERT_EQ(DosClose(file), NO_ERROR);
  std::uint64_t access = 0, write = 0;
  ASSERT_TRUE(ReadTimes(name, &access, &write));
  EXPECT_EQ(access, TicksOf(1990, 1, 10, 7, 0, 0));
  EXPECT_EQ(write, kJune15);
}

// What is refused with "1", and leaves every file as it was: what is no
// file on a disk, devices and pipes in their namespaces among them.
TEST_F(Win32Files, WhatIsNoExistingDiskFileIsRefused) {
  ASSERT_TRUE(MakeDirectory(dir_ + "dir"));
  const std::string refused[] = {dir_ + "missing.txt", dir_ + "dir",   dir_ + "dir\\",
                                 "NUL",                "COM1",         "CON",
                                 "LPT1",               "CONIN$",       dir_ + "NUL",
                                 dir_ + "dir\\NUL",    "\\\\.\\NUL",     "\\\\.\\PIPE\\zylutil-none",
                                 "\\\\.\\C:",          "\\??\\C:",       "\\\\?\\GLOBALROOT\\Device\\Null",
                                 ""};
  for (const std::string &name : refused) EXPECT_EQ(Stamp(name), "1") << "'" << name << "'";
}

// A file named in a device namespace, as the host's own file functions open
// it (Regina's LINEIN reads each of these): the file on the disk is stamped.
TEST_F(Win32Files, AFileNamedInADeviceNamespaceIsTheFileOnTheDisk) {
  std::string slashed = dir_;
  for (char &c : slashed) {
    if (c == '\\') c = '/';
  }
  const struct {
    const char *what;
    std::string name, file;
  } cases[] = {
      {"\\\\.\\", "\\\\.\\" + dir_ + "dot.txt", dir_ + "dot.txt"},
      {"//./", "//./" + slashed + "dot-slashed.txt", dir_ + "dot-slashed.txt"},
      {"//?/", "//?/" + slashed + "query-slashed.txt", dir_ + "query-slashed.txt"},
      {"\\??\\", "\\??\\" + dir_ + "nt.txt", dir_ + "nt.txt"},
      {"\\\\?\\", "\\\\?\\" + dir_ + "long.txt", dir_ + "long.txt"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(MakeFile(c.file, "x")) << c.what;
    EXPECT_EQ(Stamp(c.name), "0") << c.what << ": '" << c.name << "'";
    ExpectTimes(c.file, kJune15);
  }
}

// Another program's handle, whether or not it lets others write: a stamp
// asks for the attributes alone, which no share mode withholds; and one
// that may delete the file, which only an open that lets others delete
// meets.
TEST_F(Win32Files, AFileAnotherProgramHoldsIsStamped) {
  const struct {
    const char *name;
    bool share_write, deletes;
  } cases[] = {{"shared.txt", true, false}, {"exclusive.txt", false, false},
               {"deleting.txt", true, true}};
  for (const auto &c : cases) {
    const std::string name = dir_ + c.name;
    ASSERT_TRUE(MakeFile(name, "x"));
    FileHolder holder(name, c.share_write, c.deletes);
    ASSERT_TRUE(holder.holds());
    EXPECT_EQ(Stamp(name), "0") << name;
    ExpectTimes(name, kJune15);
  }
}

// The sizes of a real file: its length, and apart from it the space it
// takes (whole clusters); a length of 4 GiB fills the record's word.
TEST_F(Win32Files, AQueryGivesTheFilesLengthAndTheSpaceItTakes) {
  const struct {
    const char *name;
    std::uint64_t size;
    ULONG cbFile;
  } cases[] = {{"small.txt", 5000, 5000}, {"four-gibibytes.bin", 1ULL << 32, 0xFFFFFFFFu}};
  for (const auto &c : cases) {
    const std::string name = dir_ + c.name;
    ASSERT_TRUE(c.size == 5000 ? MakeFile(name, std::string(5000, 'x'))
                               : MakeSparseFile(name, c.size))
        << name;
    HFILE file;
    ASSERT_EQ(OpenToStamp(name, &file), NO_ERROR) << name;
    FILESTATUS3 record;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(record.cbFile, c.cbFile) << name;
    if (c.size == 5000) {
      EXPECT_NE(record.cbFileAlloc, record.cbFile) << "the space taken is the length";
      EXPECT_EQ(record.cbFileAlloc % 512, 0u);
    }
  }
}

// In a code page of two-byte characters (932, Japanese), a byte that begins
// one with no byte after it that ends one names no file: not even the one
// a looser reading would make of it (the lead byte and the blank after it
// read as one unknown character, U+30FB).  Every byte of code page 1252 is
// a character, so it runs as a test of its own, under LC_ALL=ja_JP.UTF-8,
// which Wine takes for 932.
TEST_F(Win32Files, InCodePage932ABrokenCharacterNamesNoFile) {
  if (AnsiCodePage() != 932) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage() << ", not 932";
  ASSERT_TRUE(MakeFileNamedInUnicode(dir_, L"x\u30FB.txt"));
  HFILE file;
  EXPECT_EQ(OpenToStamp(dir_ + "x\x81 .txt", &file), ERROR_FILE_NOT_FOUND);
}

// A name with a byte above 127, made by the host's own file functions from
// the same bytes: the ANSI code page's é (1252).
TEST_F(Win32Files, ANameInTheHostsCodePageIsTheFileTheHostMade) {
  const std::string name = dir_ + "caf\xE9.txt";
  ASSERT_TRUE(MakeFile(name, "x"));
  EXPECT_EQ(Stamp(name), "0");
  ExpectTimes(name, kJune15);
}

// A path longer than 260 characters, given as the host has it.
TEST_F(Win32Files, APathLongerThanTheOldLimitIsStamped) {
  std::string name = dir_;
  const std::string part(60, 'd');
  for (int depth = 0; depth < 5; ++depth) {
    name += part;
    ASSERT_TRUE(MakeDirectory("\\\\?\\" + name)) << name;
    name += "\\";
  }
  name += "long.txt";
  ASSERT_GT(name.size(), 260u);
  ASSERT_TRUE(MakeFile("\\\\?\\" + name, "x"));
  EXPECT_EQ(Stamp(name), "0");
  ExpectTimes("\\\\?\\" + name, kJune15);
}

// The read-only attribute guards a file's data, not its times.  Under Wine
// run by a user who is not root, the attribute is mode 0444, which keeps any
// program from setting the times: the case is Windows's, and is skipped
// there, as a direct SetFileTime shows.
TEST_F(Win32Files, AReadOnlyFileIsStamped) {
  const std::string probe = dir_ + "read-only-probe.txt";
  ASSERT_TRUE(MakeFile(probe, "x"));
  ASSERT_TRUE(MakeReadOnly(probe));
  if (UnderWine() && !ReadOnlyTimesSettable(probe)) {
    GTEST_SKIP() << "Wine, run by a user who is not root, lets no program set a read-only "
                    "file's times";
  }
  const std::string name = dir_ + "read-only.txt";
  ASSERT_TRUE(MakeFile(name, "x"));
  ASSERT_TRUE(MakeReadOnly(name));
  EXPECT_EQ(Stamp(name), "0");
  ExpectTimes(name, kJune15);
}

// The time the clocks skip is refused and changes nothing; the hour after it
// is stamped (winter until then: one hour ahead of UTC), and the years up to
// 1980 are stored as 1980.
TEST_F(Win32Files, ASkippedTimeIsRefusedAndAnEarlyYearIsStoredAs1980) {
  const std::string refused = dir_ + "refused.txt", stamped = dir_ + "stamped.txt";
  ASSERT_TRUE(MakeFile(refused, "x"));
  ASSERT_TRUE(MakeFile(stamped, "x"));
  ASSERT_EQ(Stamp(refused), "0");
  EXPECT_EQ(Stamp(refused, "26", "3", "1995", "2", "30"), "1");
  ExpectTimes(refused, kJune15);
  EXPECT_EQ(Stamp(stamped, "26", "3", "1995", "3", "30"), "0");
  ExpectTimes(stamped, TicksOf(1995, 3, 26, 1, 30, 58));
  EXPECT_EQ(Stamp(stamped, "31", "12", "1940", "23", "59"), "0");
  ExpectTimes(stamped, TicksOf(1980, 12, 31, 22, 59, 58));
}

}  // namespace
