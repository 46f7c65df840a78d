// The Windows zone (civil_time/local_time_win32.cpp) over a stand-in of its
// Win32 calls, on any platform: a conversion asks for the rules of the
// moment's own year, so that a stamp of a year whose rules differ from
// today's follows that year's; and a zone with no key takes the rules the
// system has now.
#include <gtest/gtest.h>

#include <ctime>

#include "civil_time/local_time.h"
#include "tests/recording_zone_calls.h"

namespace {

// Seconds since 1970 of a UTC time, worked out here on its own.
std::time_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = y - era * 400;
  const int of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + of_year;
  const long long days = static_cast<long long>(era) * 146097 + of_era - 719468;
  return static_cast<std::time_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

TEST(Win32Zone, EachMomentIsReadByTheRulesOfItsOwnYear) {
  const struct {
    int year;
    int offset_hours;
  } cases[] = {{1995, 1}, {1999, 1}, {2001, 2}};
  for (const auto &c : cases) {
    ResetZoneRecording();
    CivilTime local;
    ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(c.year, 6, 15, 12, 30, 58), &local)) << c.year;
    EXPECT_EQ(local.year, c.year);
    EXPECT_EQ(local.hour, 12 + c.offset_hours) << c.year;
    EXPECT_EQ(ZoneRecording().years_asked, std::vector<int>{c.year});
    EXPECT_EQ(ZoneRecording().now_asked, 0) << c.year;
  }
}

TEST(Win32Zone, ALocalTimeOfAnOldYearNamesTheMomentByThatYearsRules) {
  ResetZoneRecording();
  std::time_t moment;
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 6, 15, 14, 30, 58}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 6, 15, 13, 30, 58));
  for (const int year : ZoneRecording().years_asked) EXPECT_EQ(year, 1995);
}

TEST(Win32Zone, AZoneWithNoKeyTakesTheRulesTheSystemHasNow) {
  ResetZoneRecording().has_key = false;
  CivilTime local;
  ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(1995, 6, 15, 12, 30, 58), &local));
  EXPECT_EQ(local.hour, 15);
  EXPECT_EQ(ZoneRecording().now_asked, 1);
}

}  // namespace
