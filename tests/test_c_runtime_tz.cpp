// TZ as the Windows C runtime reads it (civil_time/c_runtime_tz.h).  What
// its clocks show is checked against what Regina for Windows showed under
// Wine 8 for the same TZ and moment (TIME('N', seconds, 'T') and
// DATE('S', seconds, 'T'), which are msvcrt's localtime), so that a stamp
// agrees with that host's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "civil_time/c_runtime_tz.h"
#include "tests/civil_days.h"

namespace {

TEST(CRuntimeTz, TheDocumentedFormIsReadAndNothingElse) {
  const struct {
    const char *tz;
    int seconds_west;
    bool has_summer;
  } read[] = {
      {"UTC0", 0, false},          {"JST-9", -9 * 3600, false},
      {"EST5EDT", 5 * 3600, true}, {"PST+8PDT", 8 * 3600, true},
      {"IST-5:30", -19800, false}, {"ABC-5:30:15", -19815, false},
      {"GMT0BST", 0, true},        {"xyz24", 24 * 3600, false},
      {"JST-09", -9 * 3600, false}, {"CET-1CEST", -3600, true},
  };
  for (const auto &c : read) {
    CRuntimeZone zone{1, false};
    ASSERT_TRUE(ReadCRuntimeTz(c.tz, &zone)) << c.tz;
    EXPECT_EQ(zone.seconds_west, c.seconds_west) << c.tz;
    EXPECT_EQ(zone.has_summer, c.has_summer) << c.tz;
  }
  // A Unix zone name (as Wine passes TZ on from Linux), a POSIX rule, and
  // every part short, long or out of range.
  const char *const refused[] = {
      "",           "Europe/Berlin", ":Asia/Tokyo", "EST5EDT,M3.2.0,M11.1.0",
      "JST",        "JST-",          "JSTX-9",      "JS-9",
      "J1T-9",      "JST-9X",        "JST-9XY",     "JST-9X1",
      "JST-9 ",     " JST-9",        "JST+-9",      "JST-100",
      "JST25",      "IST-5:3",       "IST-5:60",    "IST-5:30:",
      "IST-5:30:7",
  };
  for (const char *tz : refused) {
    CRuntimeZone zone{1, false};
    EXPECT_FALSE(ReadCRuntimeTz(tz, &zone)) << '"' << tz << '"';
    EXPECT_EQ(zone.seconds_west, 1) << '"' << tz << '"';
  }
}

// Seconds since 1970 as "YYYYMMDD HH:MM:SS", the way Regina shows them.
std::string Shown(std::int64_t seconds) {
  long long days, of_day, year;
  unsigned month, day;
  SplitSeconds(seconds, &days, &of_day);
  CivilOfDays(days, &year, &month, &day);
  char text[80];  // room for every field at its widest, which -Wformat-truncation counts
  std::snprintf(text, sizeof text, "%04lld%02u%02u %02lld:%02lld:%02lld", year, month, day,
                of_day / 3600, of_day / 60 % 60, of_day % 60);
  return text;
}

TEST(CRuntimeTz, TheClocksShowWhatTheCRuntimeShows) {
  const struct {
    const char *tz;
    std::int64_t utc;
    const char *shown;
  } cases[] = {
      {"JST-9", 929424658, "19990615 14:30:58"},
      {"IST-5:30", 929424658, "19990615 11:00:58"},
      {"ABC-5:30:15", 929424658, "19990615 11:01:13"},
      {"XYZ+3:30", 929424658, "19990615 02:00:58"},
      // Summer time by the rule of 1987 to 2006 in every year before 2007:
      // 1980 and 1985 from the first Sunday of April (the United States then
      // began on the last), to the last Sunday of October.
      {"EST5EDT", 323852399, "19800406 01:59:59"},
      {"EST5EDT", 323852400, "19800406 03:00:00"},
      {"EST5EDT", 324216000, "19800410 08:00:00"},
      {"EST5EDT", 481982400, "19850410 08:00:00"},
      {"EST5EDT", 499240799, "19851027 01:59:59"},
      {"EST5EDT", 499240800, "19851027 01:00:00"},
      {"EST5EDT", 795700800, "19950320 07:00:00"},
      {"EST5EDT", 815313600, "19951102 07:00:00"},
      {"EST5EDT", 923209199, "19990404 01:59:59"},
      {"EST5EDT", 923209200, "19990404 03:00:00"},
      {"EST5EDT", 941349599, "19991031 01:59:59"},
      {"EST5EDT", 941349600, "19991031 01:00:00"},
      {"EST5EDT", 1143961199, "20060402 01:59:59"},
      {"EST5EDT", 1143961200, "20060402 03:00:00"},
      // From 2007: the second Sunday of March to the first of November.
      {"EST5EDT", 1268549999, "20100314 01:59:59"},
      {"EST5EDT", 1268550000, "20100314 03:00:00"},
      {"EST5EDT", 1269086400, "20100320 08:00:00"},
      {"EST5EDT", 1289109599, "20101107 01:59:59"},
      {"EST5EDT", 1289109600, "20101107 01:00:00"},
      // The United States' dates and hours, east of Greenwich as well.
      {"CET-1CEST", 923187599, "19990404 01:59:59"},
      {"CET-1CEST", 923187600, "19990404 03:00:00"},
      {"CET-1CEST", 941331599, "19991031 01:59:59"},
      {"CET-1CEST", 941331600, "19991031 02:00:00"},
  };
  for (const auto &c : cases) {
    CRuntimeZone zone;
    ASSERT_TRUE(ReadCRuntimeTz(c.tz, &zone)) << c.tz;
    EXPECT_EQ(Shown(CRuntimeShownSeconds(zone, c.utc)), c.shown) << c.tz << " at " << c.utc;
  }
}

}  // namespace
