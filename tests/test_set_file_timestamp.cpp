#include <gtest/gtest.h>

#include <cstring>

#include "os2_file/packed_civil.h"
#include "tests/recording_os2_file.h"
#include "tests/rexx_args.h"
#include "timestamp/set_file_timestamp.h"

namespace {

using Kinds = std::vector<Os2Call::Kind>;

FILESTATUS3 RecordOnDisk() {
  FILESTATUS3 record;
  // Also zeroes the two times that are not assigned below.
  std::memset(&record, 0, sizeof record);
  record.fdateCreation = PackFDate(3, 4, 5);
  record.ftimeCreation = PackFTime(6, 7, 8);
  record.fdateLastAccess = PackFDate(9, 10, 11);
  record.fdateLastWrite = PackFDate(12, 11, 13);
  record.cbFile = 0xFFFFFFFF;
  record.cbFileAlloc = 0x12345678;
  record.attrFile = FILE_READONLY;
  return record;
}

class SetFileTimestamp : public ::testing::Test {
 protected:
  void SetUp() override { ResetOs2Recording().record_to_give = RecordOnDisk(); }

  // Writes into the fixture's one result, so tests that make several calls use a fresh buffer for
  // each instead.
  RexxULong Call(RexxArgs &args) {
    return ZylSetFileTimestamp("ZYLSETFILETIMESTAMP", args.count(), args.data(), "SESSION",
                               &result.rx);
  }

  ResultBuffer result;
};

TEST_F(SetFileTimestamp, StampsThroughOpenQuerySetClose) {
  RexxArgs args{"data.txt", "15", "6", "1999", "14", "30", "59"};
  EXPECT_EQ(Call(args), kRexxCallValid);
  EXPECT_EQ(result.Text(), "0");
  EXPECT_TRUE(result.Terminated());

  const std::vector<Os2Call> &calls = Os2Recording().calls;
  // An ASSERT, because the lines below index calls 0 to 3.
  ASSERT_EQ(CallKinds(calls),
            (Kinds{Os2Call::kOpen, Os2Call::kQuery, Os2Call::kSet, Os2Call::kClose}));
  const Os2Call &open = calls[0];
  EXPECT_EQ(open.file_name, "data.txt");
  EXPECT_EQ(open.file_size, 0u);
  EXPECT_EQ(open.attribute, FILE_NORMAL);
  EXPECT_EQ(open.open_flags, 0x0001u);
  EXPECT_EQ(open.open_mode, 0x0042u);
  EXPECT_FALSE(open.ea_buffer_given);
  // The handle the open gave must reach the query, the set and the close.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(calls[i].handle, Os2Recording().handle_to_give);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(calls[i].level, FIL_STANDARD);
    EXPECT_EQ(calls[i].length, 24u);
  }

  // One moment in all three pairs, the odd second rounded down; the rest of
  // the record exactly as read.
  const FILESTATUS3 &sent = calls[2].record;
  // Day in the low five bits, month from bit 5, years since 1980 from bit 9: 15 + 192 + 9728 =
  // 9935.
  const std::uint16_t date = 15 | 6 << 5 | 19 << 9;
  // Seconds are kept in units of two, so 59 becomes 29: 29 + 960 + 28672 = 29661.
  const std::uint16_t time = 29 | 30 << 5 | 14 << 11;
  EXPECT_EQ(PackedWord(sent.fdateCreation), date);
  EXPECT_EQ(PackedWord(sent.fdateLastAccess), date);
  EXPECT_EQ(PackedWord(sent.fdateLastWrite), date);
  EXPECT_EQ(PackedWord(sent.ftimeCreation), time);
  EXPECT_EQ(PackedWord(sent.ftimeLastAccess), time);
  EXPECT_EQ(PackedWord(sent.ftimeLastWrite), time);
  EXPECT_EQ(sent.cbFile, 0xFFFFFFFFu);
  EXPECT_EQ(sent.cbFileAlloc, 0x12345678u);
  EXPECT_EQ(sent.attrFile, FILE_READONLY);
}

TEST_F(SetFileTimestamp, EarlyYearsStampTheDayAndMonthIn1980) {
  RexxArgs args{"old.txt", "31", "12", "1940", "23", "59", "59"};
  EXPECT_EQ(Call(args), kRexxCallValid);
  const std::vector<Os2Call> &calls = Os2Recording().calls;
  ASSERT_EQ(calls.size(), 4u);
  // The year field cannot go below 1980, so 1940 packs as 0 while day and month survive: 31 + 384
  // = 415.
  EXPECT_EQ(PackedWord(calls[2].record.fdateLastWrite), 31 | 12 << 5 | 0 << 9);
  EXPECT_EQ(PackedWord(calls[2].record.ftimeLastWrite), 29 | 59 << 5 | 23 << 11);
}

struct StepFailure {
  const char *name;
  // Points at the answer of one step, so that a single loop can make a different step fail each
  // round.
  APIRET RecordingOs2File::*answer;
  Kinds calls;
};

// A close is expected only where the open succeeded; a failed open leaves no handle to close.
TEST_F(SetFileTimestamp, AnswersOneWhenAStepFailsAndClosesWhatItOpened) {
  const StepFailure failures[] = {
      {"open", &RecordingOs2File::open_answer, {Os2Call::kOpen}},
      {"query",
       &RecordingOs2File::query_answer,
       {Os2Call::kOpen, Os2Call::kQuery, Os2Call::kClose}},
      {"set",
       &RecordingOs2File::set_answer,
       {Os2Call::kOpen, Os2Call::kQuery, Os2Call::kSet, Os2Call::kClose}},
  };
  for (const StepFailure &failure : failures) {
    // The reset empties the call list and clears the failure of the round before, so just one step
    // fails. failure.answer binds tighter than .*, so the pointer is read first and then assigned
    // through.
    ResetOs2Recording().*failure.answer = ERROR_ACCESS_DENIED;
    ResultBuffer answer;
    RexxArgs args{"data.txt", "15", "6", "1999", "14", "30", "59"};
    EXPECT_EQ(ZylSetFileTimestamp("", args.count(), args.data(), "", &answer.rx),
              kRexxCallValid)
        << failure.name;
    EXPECT_EQ(answer.Text(), "1") << failure.name;
    EXPECT_TRUE(answer.Terminated()) << failure.name;
    EXPECT_EQ(CallKinds(Os2Recording().calls), failure.calls) << failure.name;
  }
}

TEST_F(SetFileTimestamp, RefusesMalformedCallsBeforeTouchingAnyFile) {
  const char *ok[] = {"data.txt", "15", "6", "1999", "14", "30", "59"};
  std::vector<RexxArgs> calls;
  calls.push_back(RexxArgs{});
  // Six arguments, then eight: one on either side of the seven that a call takes.
  calls.push_back(RexxArgs{ok[0], ok[1], ok[2], ok[3], ok[4], ok[5]});
  calls.push_back(RexxArgs{ok[0], ok[1], ok[2], ok[3], ok[4], ok[5], ok[6], "0"});
  calls.push_back(RexxArgs{ok[0], "32", ok[2], ok[3], ok[4], ok[5], ok[6]});
  calls.push_back(RexxArgs{ok[0], std::nullopt, ok[2], ok[3], ok[4], ok[5], ok[6]});
  calls.push_back(RexxArgs{ok[0], ok[1], ok[2], "2000", ok[4], ok[5], ok[6]});
  // The explicit length keeps the NUL and the "x"; as a plain C string this would shrink to "7", a
  // valid second.
  calls.push_back(RexxArgs{ok[0], ok[1], ok[2], ok[3], ok[4], ok[5], std::string("7\0x", 3)});
  // Day "15" counted as one character.
  calls.push_back(RexxArgs{ok[0], ok[1], ok[2], ok[3], ok[4], ok[5], ok[6]});
  // Argument 0 is the file name, so 1 is the day. All seven texts are valid here and only this
  // count is wrong.
  calls.back().Recount(1, 1);
  // An argument error outranks a file that cannot be opened.
  Os2Recording().open_answer = ERROR_FILE_NOT_FOUND;
  // Were the file opened first, this call would be valid and answer "1"; the day 0 has to be
  // noticed before that.
  calls.push_back(RexxArgs{"missing.txt", "0", ok[2], ok[3], ok[4], ok[5], ok[6]});
  // And so does a file name that is omitted.
  calls.push_back(RexxArgs{std::nullopt, "0", ok[2], ok[3], ok[4], ok[5], ok[6]});
  for (std::size_t i = 0; i < calls.size(); ++i) {
    ResultBuffer untouched;
    EXPECT_EQ(ZylSetFileTimestamp("", calls[i].count(), calls[i].data(), "", &untouched.rx),
              kRexxCallIncorrect)
        << "call " << i;
    EXPECT_TRUE(untouched.Untouched()) << "call " << i;
  }
  // Holds for all the calls above together, since the loop never resets the recording.
  EXPECT_TRUE(Os2Recording().calls.empty());
}

TEST_F(SetFileTimestamp, AFileNameThatIsOmittedOrHoldsANulOrIsMiscountedOpensNothing) {
  const std::optional<std::string> names[] = {std::nullopt, std::string("data.txt\0.bak", 13),
                                              std::string("data.txt\0", 9), "data.txt"};
  for (const auto &name : names) {
    RexxArgs args{name, "15", "6", "1999", "14", "30", "59"};
    // A count that stops before the NUL: "data.tx".
    if (name == "data.txt") args.Recount(0, 7);
    ResultBuffer answer;
    EXPECT_EQ(ZylSetFileTimestamp("", args.count(), args.data(), "", &answer.rx),
              kRexxCallValid);
    EXPECT_EQ(answer.Text(), "1");
  }
  EXPECT_TRUE(Os2Recording().calls.empty());
}

}  // namespace
