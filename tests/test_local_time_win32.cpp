// The Windows zone (civil_time/local_time_win32.cpp) over a stand-in of its
// Win32 calls, on any platform: where the host's clock is its C runtime's,
// that runtime converts, so that a stamp is what the host's clock shows; where
// it is the system's, a conversion asks for the rules of the moment's own
// year, so that a stamp of a year whose rules differ from today's follows
// that year's, and a zone with no key takes the rules the system has now.
#include <gtest/gtest.h>

#include <ctime>

#include "civil_time/local_time.h"
#include "tests/civil_days.h"
#include "tests/recording_zone_calls.h"

namespace {

// Seconds since 1970 of a UTC time.
std::time_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<std::time_t>(DaysOfCivil(year, static_cast<unsigned>(month),
                                              static_cast<unsigned>(day)) * 86400 +
                                  hour * 3600 + minute * 60 + second);
}

TEST(Win32Zone, UnderTheSystemsClockEachMomentIsReadByTheRulesOfItsOwnYear) {
  const struct {
    int year;
    int offset_hours;
  } cases[] = {{1995, 1}, {1999, 1}, {2001, 2}};
  for (const auto &c : cases) {
    ResetZoneRecording().host_clock_is_the_systems = true;
    CivilTime local;
    ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(c.year, 6, 15, 12, 30, 58), &local)) << c.year;
    EXPECT_EQ(local.year, c.year);
    EXPECT_EQ(local.hour, 12 + c.offset_hours) << c.year;
    EXPECT_EQ(ZoneRecording().years_asked, std::vector<int>{c.year});
    EXPECT_EQ(ZoneRecording().now_asked, 0) << c.year;
  }
}

TEST(Win32Zone, ALocalTimeOfAnOldYearNamesTheMomentByThatYearsRules) {
  ResetZoneRecording().host_clock_is_the_systems = true;
  std::time_t moment;
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 6, 15, 14, 30, 58}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 6, 15, 13, 30, 58));
  for (const int year : ZoneRecording().years_asked) EXPECT_EQ(year, 1995);
}

TEST(Win32Zone, AZoneWithNoKeyTakesTheRulesTheSystemHasNow) {
  RecordingZone &zone = ResetZoneRecording();
  zone.host_clock_is_the_systems = true;
  zone.has_key = false;
  CivilTime local;
  ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(1995, 6, 15, 12, 30, 58), &local));
  EXPECT_EQ(local.hour, 15);
  EXPECT_EQ(ZoneRecording().now_asked, 1);
}

// A host whose clock is its C runtime's (Regina's) gets that runtime's
// conversion and no rules of the system's: the time it shows is the stamp.
TEST(Win32Zone, UnderAHostsCRuntimeClockThatRuntimeConverts) {
  ResetZoneRecording();
  CivilTime local;
  ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(1995, 6, 15, 12, 30, 58), &local));
  EXPECT_EQ(local, (CivilTime{1995, 6, 15, 22, 30, 58}));
  ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(1995, 1, 15, 12, 30, 58), &local));
  EXPECT_EQ(local, (CivilTime{1995, 1, 15, 21, 30, 58}));
  EXPECT_EQ(ZoneRecording().runtime_asked, 2);
  EXPECT_TRUE(ZoneRecording().years_asked.empty());
  EXPECT_EQ(ZoneRecording().now_asked, 0);
}

// By that clock, the hour it skips is refused, and one it shows twice
// resolved as on POSIX: east of Greenwich the later of the two.
TEST(Win32Zone, UnderAHostsCRuntimeClockTheHourItSkipsIsRefused) {
  ResetZoneRecording();
  std::time_t moment;
  EXPECT_FALSE(LocalCivilToUnix(CivilTime{1995, 4, 2, 11, 30, 0}, &moment));
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 4, 2, 12, 30, 0}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 4, 2, 2, 30, 0));
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 10, 29, 11, 30, 0}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 10, 29, 2, 30, 0));
  EXPECT_TRUE(ZoneRecording().years_asked.empty());
}

}  // namespace
