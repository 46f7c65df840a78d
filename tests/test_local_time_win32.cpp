// The Windows zone (civil_time/local_time_win32.cpp) over a stand-in of its
// Win32 calls, on any platform: a conversion asks for the rules of the
// moment's own year, so that a stamp of a year whose rules differ from
// today's follows that year's; a zone with no key takes the rules the
// system has now; and a TZ in the C runtime's form is followed where the
// host's clock follows it, so that a stamp agrees with the host's TIME().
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

TEST(Win32Zone, TzInTheCRuntimesFormIsFollowedWhereTheHostsClockFollowsIt) {
  const struct {
    const char *tz;
    bool host_clock_is_the_systems;
    int hour;  // of 1995-06-15 12:30:58 UTC
  } cases[] = {
      {"", false, 13},               // unset: the system's rules of 1995
      {"JST-9", false, 21},          // Regina's clock is the C runtime's
      {"EST5EDT", false, 8},         // with summer time
      {"JST-9", true, 13},           // ooRexx's clock is the system's
      {"Europe/Berlin", false, 13},  // no zone to the C runtime
  };
  for (const auto &c : cases) {
    RecordingZone &zone = ResetZoneRecording();
    zone.tz = c.tz;
    zone.host_clock_is_the_systems = c.host_clock_is_the_systems;
    CivilTime local;
    ASSERT_TRUE(UnixToLocalCivil(UtcSeconds(1995, 6, 15, 12, 30, 58), &local)) << c.tz;
    EXPECT_EQ(local.hour, c.hour) << c.tz << ' ' << c.host_clock_is_the_systems;
    EXPECT_EQ(local.minute, 30) << c.tz;
    const bool followed = c.hour != 13;
    EXPECT_EQ(ZoneRecording().years_asked.empty(), followed) << c.tz;
  }
}

TEST(Win32Zone, UnderTzTheHourTheClocksSkipIsRefusedAndTheRepeatedOneResolved) {
  ResetZoneRecording().tz = "EST5EDT";
  std::time_t moment;
  EXPECT_FALSE(LocalCivilToUnix(CivilTime{1995, 4, 2, 2, 30, 0}, &moment));
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 4, 2, 3, 30, 0}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 4, 2, 7, 30, 0));
  // West of Greenwich the earlier of the two, as on POSIX.
  ASSERT_TRUE(LocalCivilToUnix(CivilTime{1995, 10, 29, 1, 30, 0}, &moment));
  EXPECT_EQ(moment, UtcSeconds(1995, 10, 29, 5, 30, 0));
  EXPECT_TRUE(ZoneRecording().years_asked.empty());
}

}  // namespace
