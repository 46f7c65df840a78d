// The OS/2 file layer's shared logic (os2_file/os2_file.cpp) over a
// recording stand-in of the file platform: what each operation asks of its
// caller before the platform is asked anything, the record's pairs against
// moments of the local zone, saturated sizes and the attribute rule.  The
// same logic serves every platform, so a fault here is caught on each.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/recording_file_platform.h"
#include "tests/utc.h"
#include "tests/zone.h"

namespace {

using Calls = std::vector<std::string>;
constexpr ULONG kStampFlags = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kStampMode = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;

class SharedFileLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseZone("UTC0"));
    ResetFilePlatform();
  }
};

TEST_F(SharedFileLayer, AnOpenThatStampingDoesNotNeedIsRefusedBeforeThePlatformIsAsked) {
  HFILE file;
  ULONG action;
  const struct {
    const char *what;
    const char *name;
    ULONG flags, mode;
    bool ea, file, action;
  } cases[] = {
      {"no name", nullptr, kStampFlags, kStampMode, false, true, true},
      {"creating (OS/2's OPEN_ACTION_CREATE_IF_NEW)", "a", 0x0010 | OPEN_ACTION_OPEN_IF_EXISTS,
       kStampMode, false, true, true},
      {"read-only access", "a", kStampFlags, OPEN_SHARE_DENYNONE, false, true, true},
      {"a share restriction", "a", kStampFlags, OPEN_ACCESS_READWRITE | 0x0020, false, true,
       true},
      {"extended attributes", "a", kStampFlags, kStampMode, true, true, true},
      {"no handle to give", "a", kStampFlags, kStampMode, false, false, true},
      {"no action to give", "a", kStampFlags, kStampMode, false, true, false},
  };
  for (const auto &c : cases) {
    ResetFilePlatform();
    // Never laid out here: any buffer stands for one.
    long buffer[4] = {};
    EAOP2 *const ea = reinterpret_cast<EAOP2 *>(buffer);
    EXPECT_EQ(DosOpen(c.name, c.file ? &file : nullptr, c.action ? &action : nullptr, 0,
                      FILE_NORMAL, c.flags, c.mode, c.ea ? ea : nullptr),
              ERROR_INVALID_PARAMETER)
        << c.what;
    EXPECT_EQ(FilePlatform().calls, Calls{}) << c.what;
  }
}

TEST_F(SharedFileLayer, AnOpenGivesThePlatformsHandleOrItsRefusal) {
  HFILE file = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen("report.txt", &file, &action, 0, FILE_NORMAL, kStampFlags, kStampMode,
                    nullptr),
            NO_ERROR);
  EXPECT_EQ(FilePlatform().opened, "report.txt");
  EXPECT_EQ(file, 7u);
  EXPECT_EQ(action, FILE_EXISTED);
  ResetFilePlatform().open_answer = ERROR_SHARING_VIOLATION;
  EXPECT_EQ(DosOpen("report.txt", &file, &action, 0, FILE_NORMAL, kStampFlags, kStampMode,
                    nullptr),
            ERROR_SHARING_VIOLATION);
}

TEST_F(SharedFileLayer, ARecordCallIsCheckedBeforeThePlatformIsAsked) {
  FILESTATUS3 record{};
  EXPECT_EQ(DosQueryFileInfo(7, 2, &record, sizeof record), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryFileInfo(7, FIL_STANDARD, nullptr, sizeof record), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryFileInfo(7, FIL_STANDARD, &record, sizeof record - 1),
            ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosSetFileInfo(7, 2, &record, sizeof record), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosSetFileInfo(7, FIL_STANDARD, nullptr, sizeof record), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSetFileInfo(7, FIL_STANDARD, &record, sizeof record - 1), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(FilePlatform().calls, Calls{});
}

// Each time the file keeps, in the local zone's words; zero words for one it
// does not keep and for one the words cannot hold; sizes past 32 bits
// saturated; the read-only flag as the one attribute.
TEST_F(SharedFileLayer, AQueryPacksWhatThePlatformGives) {
  RecordingFilePlatform &platform = FilePlatform();
  platform.facts.creation = std::nullopt;
  platform.facts.access = Utc(1979, 12, 31, 23, 59, 58);
  platform.facts.write = Utc(1999, 6, 15, 14, 30, 59);
  platform.facts.size = 0x1'0000'0001ULL;
  platform.facts.allocated = 4096;
  platform.facts.read_only = true;
  FILESTATUS3 record;
  ASSERT_EQ(DosQueryFileInfo(7, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  EXPECT_EQ(PackedWord(record.fdateCreation), 0u);
  EXPECT_EQ(PackedWord(record.ftimeCreation), 0u);
  EXPECT_EQ(PackedWord(record.fdateLastAccess), 0u);
  EXPECT_EQ(PackedWord(record.fdateLastWrite), PackedWord(PackFDate(15, 6, 19)));
  EXPECT_EQ(PackedWord(record.ftimeLastWrite), PackedWord(PackFTime(29, 30, 14)));
  EXPECT_EQ(record.cbFile, 0xFFFFFFFFu);
  EXPECT_EQ(record.cbFileAlloc, 4096u);
  EXPECT_EQ(record.attrFile, FILE_READONLY);
  platform.facts.read_only = false;
  ASSERT_EQ(DosQueryFileInfo(7, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  EXPECT_EQ(record.attrFile, FILE_NORMAL);
  ResetFilePlatform().query_answer = ERROR_ACCESS_DENIED;
  EXPECT_EQ(DosQueryFileInfo(7, FIL_STANDARD, &record, sizeof record), ERROR_ACCESS_DENIED);
}

FILESTATUS3 Stamped(FDATE date, FTIME time) {
  FILESTATUS3 record{};
  record.fdateCreation = record.fdateLastAccess = record.fdateLastWrite = date;
  record.ftimeCreation = record.ftimeLastAccess = record.ftimeLastWrite = time;
  return record;
}

// Each pair names its own moment; zero words leave that time alone; what no
// moment shows, or an attribute no query gives, is refused before anything
// is set; the platform's refusal is the answer.
TEST_F(SharedFileLayer, ASetResolvesEachPairBeforeThePlatformSetsAnything) {
  FILESTATUS3 record = Stamped(PackFDate(15, 6, 19), PackFTime(29, 30, 14));
  record.fdateLastAccess = PackFDate(10, 1, 10);
  record.ftimeLastAccess = PackFTime(0, 0, 8);
  record.fdateCreation = FDATE{0};
  record.ftimeCreation = FTIME{0};
  ASSERT_EQ(DosSetFileInfo(7, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  const RecordingFilePlatform &platform = FilePlatform();
  EXPECT_EQ(platform.calls, Calls{"set"});
  EXPECT_FALSE(platform.creation.has_value());
  EXPECT_EQ(platform.access, std::optional<std::time_t>(Utc(1990, 1, 10, 8, 0, 0)));
  EXPECT_EQ(platform.write, std::optional<std::time_t>(Utc(1999, 6, 15, 14, 30, 58)));

  const struct {
    const char *what;
    FILESTATUS3 record;
  } refused[] = {
      {"31 April", Stamped(PackFDate(31, 4, 19), PackFTime(0, 0, 12))},
      {"second 60", Stamped(PackFDate(15, 6, 19), PackFTime(30, 0, 12))},
      {"hour 24", Stamped(PackFDate(15, 6, 19), PackFTime(0, 0, 24))},
  };
  for (const auto &c : refused) {
    ResetFilePlatform();
    FILESTATUS3 bad = c.record;
    EXPECT_EQ(DosSetFileInfo(7, FIL_STANDARD, &bad, sizeof bad), ERROR_INVALID_PARAMETER)
        << c.what;
    EXPECT_EQ(FilePlatform().calls, Calls{}) << c.what;
  }
  ResetFilePlatform();
  FILESTATUS3 archive = Stamped(PackFDate(15, 6, 19), PackFTime(29, 30, 14));
  archive.attrFile = 0x20;  // the archive bit
  EXPECT_EQ(DosSetFileInfo(7, FIL_STANDARD, &archive, sizeof archive), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FilePlatform().calls, Calls{});
  ResetFilePlatform().set_answer = ERROR_ACCESS_DENIED;
  FILESTATUS3 good = Stamped(PackFDate(15, 6, 19), PackFTime(29, 30, 14));
  good.attrFile = FILE_READONLY;
  EXPECT_EQ(DosSetFileInfo(7, FIL_STANDARD, &good, sizeof good), ERROR_ACCESS_DENIED);
}

TEST_F(SharedFileLayer, ACloseIsThePlatforms) {
  EXPECT_EQ(DosClose(7), NO_ERROR);
  EXPECT_EQ(FilePlatform().calls, Calls{"close"});
  ResetFilePlatform().close_answer = ERROR_INVALID_HANDLE;
  EXPECT_EQ(DosClose(7), ERROR_INVALID_HANDLE);
}

// A platform's error that OS/2 has no code for answers its step's own code,
// the same on every platform; one that OS/2 names passes as it is.
TEST_F(SharedFileLayer, AFailureWithNoOs2CodeAnswersItsStepsOwn) {
  const struct {
    const char *step;
    APIRET RecordingFilePlatform::*answer;
    APIRET steps_own;
  } cases[] = {{"open", &RecordingFilePlatform::open_answer, ERROR_OPEN_FAILED},
               {"query", &RecordingFilePlatform::query_answer, ERROR_ACCESS_DENIED},
               {"set", &RecordingFilePlatform::set_answer, ERROR_ACCESS_DENIED},
               {"close", &RecordingFilePlatform::close_answer, ERROR_INVALID_HANDLE}};
  const auto step = [](const std::string &name) {
    HFILE file = 7;
    ULONG action = 0;
    FILESTATUS3 record{};
    if (name == "open") {
      return DosOpen("report.txt", &file, &action, 0, FILE_NORMAL, kStampFlags, kStampMode,
                     nullptr);
    }
    if (name == "query") return DosQueryFileInfo(file, FIL_STANDARD, &record, sizeof record);
    if (name == "set") return DosSetFileInfo(file, FIL_STANDARD, &record, sizeof record);
    return DosClose(file);
  };
  for (const auto &c : cases) {
    ResetFilePlatform().*c.answer = file_platform::kNoOs2Code;
    EXPECT_EQ(step(c.step), c.steps_own) << c.step;
    ResetFilePlatform().*c.answer = ERROR_SHARING_VIOLATION;
    EXPECT_EQ(step(c.step), ERROR_SHARING_VIOLATION) << c.step;
  }
}

// A moment the local zone cannot show (past the C library's years) gives
// zero words, as one the words cannot hold, whatever a moment converted
// before it showed.
TEST_F(SharedFileLayer, AMomentTheZoneCannotShowGivesZeroWords) {
  if (sizeof(std::time_t) < 8) GTEST_SKIP() << "every 32-bit moment has a local time";
  RecordingFilePlatform &platform = FilePlatform();
  platform.facts.creation = Utc(1999, 6, 15, 14, 30, 58);
  platform.facts.access = Utc(1999, 6, 15, 14, 30, 58);
  platform.facts.write = std::numeric_limits<std::time_t>::max();
  FILESTATUS3 record;
  ASSERT_EQ(DosQueryFileInfo(7, FIL_STANDARD, &record, sizeof record), NO_ERROR);
  EXPECT_EQ(PackedWord(record.fdateLastAccess), PackedWord(PackFDate(15, 6, 19)));
  EXPECT_EQ(PackedWord(record.fdateLastWrite), 0u);
  EXPECT_EQ(PackedWord(record.ftimeLastWrite), 0u);
}

}  // namespace
