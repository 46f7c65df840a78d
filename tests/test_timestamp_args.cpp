/*
 * Tests the way from argument text to packed file-system words: one decimal number is parsed, six
 * counted texts are decoded into a range-checked moment, and that moment is packed into a date and
 * a time word. Outputs that a failure must not touch start with marker values, so a stray write
 * shows. The arguments are indexed from 0, the day, to 5, the second; the file name is not among
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os2_file/packed_civil.h"
#include "tests/rexx_args.h"
#include "timestamp/timestamp_args.h"

namespace {

// The text is a std::string so that it can hold a NUL, and value counts only where parses is true.
struct ParseCase {
  std::string text;
  bool parses;
  std::int32_t value;
};

TEST(ParseDecimalArg, FollowsTheDigitRules) {
  // Nine digits at most, so the largest magnitude, 999999999, fits in 32 bits with no overflow
  // check on the value.
  const ParseCase cases[] = {
      {"7", true, 7},
      {"07", true, 7},
      {"000000007", true, 7},
      {"0000000007", false, 0},  // ten characters, leading zeros count
      {"999999999", true, 999999999},
      {"1000000000", false, 0},
      {"-123456789", true, -123456789},  // the sign is not counted
      {"-0000000001", false, 0},
      {"-0", true, 0},
      {"-5", true, -5},
      {"", false, 0},
      {"-", false, 0},
      {" 7", false, 0},
      {"7 ", false, 0},
      {"+7", false, 0},
      {"7.0", false, 0},
      {"--7", false, 0},
      {"7-", false, 0},
      {"1e3", false, 0},
      {"x", false, 0},
      {"/", false, 0},  // the characters just below and above the digits
      {":", false, 0},
      {"1:", false, 0},
      {std::string("7\0", 2), false, 0},  // a NUL inside the counted text
      {std::string("\0" "7", 2), false, 0},
  };
  for (const ParseCase &c : cases) {
    // No case parses to 12345, so finding it afterwards proves that a refused text wrote nothing.
    std::int32_t value = 12345;
    EXPECT_EQ(ParseDecimalArg(c.text.data(), c.text.size(), &value), c.parses)
        << "text \"" << c.text << "\"";
    EXPECT_EQ(value, c.parses ? c.value : 12345) << "text \"" << c.text << "\"";
  }
}

// The six texts of a valid moment with one of them replaced.
RexxArgs MomentWith(int index, std::optional<std::string> replacement) {
  RexxArgs changed{};
  const char *base[] = {"15", "6", "1999", "14", "30", "59"};
  for (int i = 0; i < kTimestampArgCount; ++i) {
    // An empty optional becomes an omitted argument, so the same helper builds calls with wrong
    // and with missing texts.
    changed.Add(i == index ? replacement : std::optional<std::string>(base[i]));
  }
  return changed;
}

struct RangeCase {
  int index;  // 0 day ... 5 second
  const char *text;
  bool accepted;
};

TEST(DecodeTimestampArgs, AppliesEachRangeInclusively) {
  // Limits are tried together with the nearest value outside them. "-0" parses as 0, so it passes
  // for hour, minute and second, whose ranges start at 0, and fails for day and month, which start
  // at 1.
  const RangeCase cases[] = {
      {0, "0", false},    {0, "1", true},     {0, "31", true},    {0, "32", false},
      {0, "-0", false},   {0, "-5", false},   {1, "0", false},    {1, "1", true},
      {1, "12", true},    {1, "13", false},   {1, "-0", false},   {2, "1939", false},
      {2, "1940", true},  {2, "1999", true},  {2, "2000", false}, {2, "-1999", false},
      {3, "-0", true},    {3, "23", true},    {3, "24", false},   {3, "-5", false},
      {4, "-0", true},    {4, "59", true},    {4, "60", false},   {5, "-0", true},
      {5, "59", true},    {5, "60", false},   {5, "-5", false},
  };
  for (const RangeCase &c : cases) {
    RexxArgs args = MomentWith(c.index, c.text);
    TimestampValues values{-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(DecodeTimestampArgs(args.data(), &values), c.accepted)
        << "argument " << c.index << " = " << c.text;
  }
}

TEST(DecodeTimestampArgs, GivesTheValuesInArgumentOrder) {
  RexxArgs args{"15", "06", "1999", "14", "30", "59"};
  TimestampValues values{};
  ASSERT_TRUE(DecodeTimestampArgs(args.data(), &values));
  EXPECT_EQ(values.day, 15);
  EXPECT_EQ(values.month, 6);
  EXPECT_EQ(values.year, 1999);
  EXPECT_EQ(values.hour, 14);
  EXPECT_EQ(values.minute, 30);
  EXPECT_EQ(values.second, 59);
}

// Each range is checked on its own, so 31 February decodes. Such a date fails later, when the
// file's times are set, and is then answered with "1".
TEST(DecodeTimestampArgs, DoesNotCompareTheDayWithItsMonth) {
  RexxArgs args{"31", "2", "1999", "0", "0", "0"};
  TimestampValues values{};
  EXPECT_TRUE(DecodeTimestampArgs(args.data(), &values));
}

TEST(DecodeTimestampArgs, FailsWholeWithoutTouchingTheOutput) {
  // The last text is a 7 followed by a counted NUL; read only up to the NUL, it would be in range
  // for everything but the year.
  const std::optional<std::string> bad[] = {std::nullopt, "", "x", std::string("7\0", 2)};
  for (int index = 0; index < kTimestampArgCount; ++index) {
    for (const auto &text : bad) {
      RexxArgs args = MomentWith(index, text);
      TimestampValues values{-1, -2, -3, -4, -5, -6};
      EXPECT_FALSE(DecodeTimestampArgs(args.data(), &values)) << "argument " << index;
      // With index 5 the first five texts are good, so a day stored before the whole moment was
      // accepted would show here.
      EXPECT_EQ(values.day, -1);
      EXPECT_EQ(values.second, -6);
    }
  }
}

// The count must end where the text's NUL is.  Each text here, counted one
// short, would read as a number in range: day "15" as 1, year "19990" as 1999.
TEST(DecodeTimestampArgs, FailsForACountThatStopsBeforeTheText) {
  const struct {
    int index;
    const char *text;
  } cases[] = {{0, "15"}, {1, "12"}, {2, "19990"}, {3, "14"}, {4, "30"}, {5, "59"}};
  for (const auto &c : cases) {
    RexxArgs args = MomentWith(c.index, c.text);
    // Shortens the count only, so the character at the new end is a digit and not the NUL.
    args.Recount(c.index, std::strlen(c.text) - 1);
    TimestampValues values{-1, -2, -3, -4, -5, -6};
    EXPECT_FALSE(DecodeTimestampArgs(args.data(), &values)) << "argument " << c.index;
  }
}

// The expected numbers are the fields as packed: year_field counts from 1980 and twosecs is half
// the seconds, rounded down.
struct EncodeCase {
  TimestampValues values;
  unsigned day, month, year_field, hours, minutes, twosecs;
};

TEST(EncodeTimestamp, PacksTheFileSystemWords) {
  const EncodeCase cases[] = {
      {{15, 6, 1999, 14, 30, 59}, 15, 6, 19, 14, 30, 29},
      {{1, 1, 1981, 0, 0, 1}, 1, 1, 1, 0, 0, 0},
      {{1, 1, 1980, 0, 0, 0}, 1, 1, 0, 0, 0, 0},
      {{31, 12, 1940, 23, 59, 58}, 31, 12, 0, 23, 59, 29},  // years up to 1980 pack as 1980
      {{29, 2, 1960, 12, 1, 3}, 29, 2, 0, 12, 1, 1},
  };
  for (const EncodeCase &c : cases) {
    // Words full of ones show that every field is assigned.
    FDATE date;
    FTIME time;
    std::memset(&date, 0xFF, sizeof date);
    std::memset(&time, 0xFF, sizeof time);
    EncodeTimestamp(c.values, &date, &time);
    EXPECT_EQ(PackedWord(date), c.day | c.month << 5 | c.year_field << 9) << c.values.year;
    // For 12:01:03 the word is 1 + 32 + 24576 = 24609, the 3 seconds packed as 1.
    EXPECT_EQ(PackedWord(time), c.twosecs | c.minutes << 5 | c.hours << 11) << c.values.year;
  }
}

}  // namespace
