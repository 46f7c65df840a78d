// The Windows file layer over Win32 calls that a stand-in records: what
// SetFileTime is given, which paths CreateFileW opens, and what is refused
// before anything is set.  Under Wine this is the only way to see the
// creation time: Wine keeps none, and reads the last-write time back in its
// place, so a check of the file alone would pass whatever the layer gave.
// Run with TZ=UTC0, which Wine takes for the Windows zone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "civil_time/civil_time.h"
#include "tests/file_time_ticks.h"
#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/recording_win32_calls.h"

namespace {

// FILETIME's ticks for a UTC moment, counted from its fields.
std::uint64_t TicksOf(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return TicksSince1601(seconds);
}

std::uint64_t TicksOf(const win32::FileTime &time) {
  return static_cast<std::uint64_t>(time.high) << 32 | time.low;
}

APIRET Open(const char *name, HFILE *file) {
  ULONG action;
  return DosOpen(name, file, &action, 0, FILE_NORMAL,
                 OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                 OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
}

FILESTATUS3 RecordOf(FDATE creation_date, FTIME creation_time, FDATE date, FTIME time) {
  FILESTATUS3 record{};
  record.fdateCreation = creation_date;
  record.ftimeCreation = creation_time;
  record.fdateLastAccess = record.fdateLastWrite = date;
  record.ftimeLastAccess = record.ftimeLastWrite = time;
  return record;
}

constexpr FDATE kJune15 = PackFDate(15, 6, 1995 - 1980);
constexpr FTIME kHalfPastTwo = PackFTime(29, 30, 14);  // 14:30:58

TEST(Win32FileLayer, AStampGivesSetFileTimeAllThreeTimesTheCreationTimeAmongThem) {
  ResetWin32Recording();
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  FILESTATUS3 record = RecordOf(kJune15, kHalfPastTwo, kJune15, kHalfPastTwo);
  ASSERT_EQ(DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  const RecordingWin32 &seen = Win32Recording();
  const std::uint64_t moment = TicksOf(1995, 6, 15, 14, 30, 58);
  ASSERT_TRUE(seen.creation.has_value()) << "SetFileTime was given no creation time";
  ASSERT_TRUE(seen.access.has_value());
  ASSERT_TRUE(seen.write.has_value());
  EXPECT_EQ(TicksOf(*seen.creation), moment);
  EXPECT_EQ(TicksOf(*seen.access), moment);
  EXPECT_EQ(TicksOf(*seen.write), moment);
  EXPECT_EQ(DosClose(file), NO_ERROR);
}

TEST(Win32FileLayer, ZeroWordsLeaveThatTimeAlone) {
  ResetWin32Recording();
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  FILESTATUS3 record = RecordOf(FDATE{0}, FTIME{0}, kJune15, kHalfPastTwo);
  ASSERT_EQ(DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  EXPECT_FALSE(Win32Recording().creation.has_value());
  EXPECT_TRUE(Win32Recording().write.has_value());
}

TEST(Win32FileLayer, ARefusedSetFileTimeIsARefusal) {
  ResetWin32Recording().set_answer = 5;  // ERROR_ACCESS_DENIED
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  FILESTATUS3 record = RecordOf(kJune15, kHalfPastTwo, kJune15, kHalfPastTwo);
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record), ERROR_ACCESS_DENIED);
}

TEST(Win32FileLayer, FieldsThatNameNoMomentAreRefusedBeforeAnythingIsSet) {
  ResetWin32Recording();
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  const FDATE april31 = PackFDate(31, 4, 15);
  FILESTATUS3 record = RecordOf(kJune15, kHalfPastTwo, april31, kHalfPastTwo);
  EXPECT_EQ(DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record), ERROR_INVALID_PARAMETER);
  for (const std::string &call : Win32Recording().calls) EXPECT_NE(call, "set");
}

// The open's refusals keep Windows's code where OS/2 has the same one (a
// file another program holds without sharing is 32, not a mere failure);
// any other is "open failed".
TEST(Win32FileLayer, AnOpenRefusedKeepsItsCode) {
  const struct {
    unsigned long windows;
    APIRET os2;
  } cases[] = {{2, ERROR_FILE_NOT_FOUND}, {3, ERROR_PATH_NOT_FOUND}, {5, ERROR_ACCESS_DENIED},
               {32, ERROR_SHARING_VIOLATION}, {206, ERROR_FILENAME_EXCED_RANGE},
               {1392, ERROR_OPEN_FAILED}};
  for (const auto &c : cases) {
    ResetWin32Recording().open_answer = c.windows;
    HFILE file;
    EXPECT_EQ(Open("a.txt", &file), c.os2) << "Windows's " << c.windows;
  }
}

// What the open does with the name it is given, and what it refuses.
struct OpenCase {
  const char *label;
  const char *name;
  const wchar_t *opened;  // null: refused before CreateFileW
  bool directory = false;
};

class Win32Open : public ::testing::TestWithParam<OpenCase> {};

TEST_P(Win32Open, OpensTheWholeLongPathOfADiskFileOnly) {
  const OpenCase &c = GetParam();
  RecordingWin32 &recording = ResetWin32Recording();
  if (c.directory) recording.information.attributes = win32::kAttributeDirectory;
  HFILE file;
  const APIRET answer = Open(c.name, &file);
  const bool refused = c.opened == nullptr || c.directory;
  EXPECT_EQ(answer == NO_ERROR, !refused);
  if (c.opened != nullptr) {
    EXPECT_EQ(recording.opened_path, std::wstring(c.opened));
  } else {
    for (const std::string &call : recording.calls) EXPECT_NE(call, "open");
  }
  // Whatever was opened and then refused is closed again.
  if (c.opened != nullptr && refused) {
    EXPECT_EQ(recording.calls.back(), "close");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Win32Open,
    ::testing::Values(
        OpenCase{"relative", "a.txt", L"\\\\?\\C:\\work\\a.txt"},
        OpenCase{"drive", "D:\\x\\b.txt", L"\\\\?\\D:\\x\\b.txt"},
        OpenCase{"unc", "\\\\server\\share\\c.txt", L"\\\\?\\UNC\\server\\share\\c.txt"},
        OpenCase{"prefixed", "\\\\?\\C:\\d.txt", L"\\\\?\\C:\\d.txt"},
        OpenCase{"prefixed_unc", "\\\\?\\UNC\\server\\share\\e.txt",
                 L"\\\\?\\UNC\\server\\share\\e.txt"},
        OpenCase{"prefixed_drive_relative", "\\\\?\\C:file.txt", nullptr},
        OpenCase{"device", "\\\\.\\NUL", nullptr},
        OpenCase{"pipe", "\\\\.\\pipe\\p", nullptr},
        OpenCase{"device_prefixed", "\\\\?\\GLOBALROOT\\Device\\Null", nullptr},
        OpenCase{"directory", "dir", L"\\\\?\\C:\\work\\dir", true}),
    [](const ::testing::TestParamInfo<OpenCase> &param) { return std::string(param.param.label); });

// The longest path Windows takes: a name whose whole path fills the buffer
// but for its NUL is opened, one character more is refused as too long.
TEST(Win32FileLayer, ThePathAtTheLongestIsOpenedAndOneLongerRefused) {
  const std::wstring prefix = L"C:\\work\\";
  // 32768 characters, less the 8 kept for \\?\UNC\ and the NUL.
  const std::size_t longest = 32768 - 8 - 1;
  for (const std::size_t whole : {longest, longest + 1}) {
    ResetWin32Recording();
    const std::string name(whole - prefix.size(), 'n');
    HFILE file;
    const APIRET answer = Open(name.c_str(), &file);
    if (whole == longest) {
      EXPECT_EQ(answer, NO_ERROR) << whole;
      EXPECT_EQ(Win32Recording().opened_path.size(), 4 + whole);
    } else {
      EXPECT_EQ(answer, ERROR_FILENAME_EXCED_RANGE) << whole;
    }
  }
}

// A query's refusals, each step's: Windows's code where OS/2 has it, else
// "access denied"; and a refused close is said.
TEST(Win32FileLayer, EachRefusedStepIsSaid) {
  const struct {
    const char *what;
    unsigned long query, allocation;
    APIRET code;
  } cases[] = {{"the information, with a known code", 6, 0, ERROR_INVALID_HANDLE},
               {"the information, with another", 1392, 0, ERROR_ACCESS_DENIED},
               {"the allocation", 0, 5, ERROR_ACCESS_DENIED},
               {"the allocation, with another", 0, 1392, ERROR_ACCESS_DENIED}};
  for (const auto &c : cases) {
    RecordingWin32 &recording = ResetWin32Recording();
    HFILE file;
    ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
    recording.query_answer = c.query;
    recording.allocation_answer = c.allocation;
    FILESTATUS3 record;
    EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record), c.code) << c.what;
  }
  RecordingWin32 &recording = ResetWin32Recording();
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  recording.close_answer = 6;  // ERROR_INVALID_HANDLE
  EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
  recording.close_answer = 1392;
  EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
}

TEST(Win32FileLayer, AQueryGivesTheReadOnlyAttributeAndSaturatedSizes) {
  RecordingWin32 &recording = ResetWin32Recording();
  recording.information.attributes = win32::kAttributeReadOnly;
  recording.information.size = 0x1'0000'0001ULL;
  const std::uint64_t moment = TicksOf(1995, 6, 15, 14, 30, 58);
  recording.information.write = {static_cast<std::uint32_t>(moment),
                                 static_cast<std::uint32_t>(moment >> 32)};
  HFILE file;
  ASSERT_EQ(Open("a.txt", &file), NO_ERROR);
  FILESTATUS3 record;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  EXPECT_EQ(record.attrFile, FILE_READONLY);
  EXPECT_EQ(record.cbFile, 0xFFFFFFFFu);
  EXPECT_EQ(record.cbFileAlloc, 4096u);
  EXPECT_EQ(PackedWord(record.fdateLastWrite), PackedWord(kJune15));
  EXPECT_EQ(PackedWord(record.ftimeLastWrite), PackedWord(kHalfPastTwo));
  // A time never set (0, 1601) reads as zero words.
  EXPECT_EQ(PackedWord(record.fdateCreation), 0);
}

}  // namespace
