// The search from a local date and time to a moment, on the system's real
// zone files: zones west and east of Greenwich, negative summer time,
// half-hour and quarter-hour changes, a skipped day and leap seconds.
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <set>
#include <string>

#include "civil_time/local_time.h"
#include "tests/utc.h"
#include "tests/zone.h"

namespace {

// The leap seconds a right/ zone counts in its moments by then.
constexpr std::time_t kLeapsMid1995 = 19;
constexpr std::time_t kLeapsEnd1998 = 21;
constexpr std::time_t kLeaps1999 = 22;

constexpr std::time_t kRefused = -1;

class LocalTimeInZone : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

struct ZoneCase {
  const char *zone;
  CivilTime local;
  std::time_t expected;  // kRefused when the clocks never show it
};

TEST_F(LocalTimeInZone, FindsTheMomentOrRefusesATimeTheClocksSkip) {
  const ZoneCase cases[] = {
      // West of Greenwich: forward at 02:00 PST, back at 02:00 PDT.  The
      // first time after the gap takes all three steps.
      {"America/Los_Angeles", {1980, 4, 27, 1, 59, 58}, Utc(1980, 4, 27, 9, 59, 58)},
      {"America/Los_Angeles", {1980, 4, 27, 2, 0, 0}, kRefused},
      {"America/Los_Angeles", {1980, 4, 27, 2, 59, 58}, kRefused},
      {"America/Los_Angeles", {1980, 4, 27, 3, 0, 0}, Utc(1980, 4, 27, 10, 0, 0)},
      {"America/Los_Angeles", {1980, 10, 26, 0, 59, 58}, Utc(1980, 10, 26, 7, 59, 58)},
      // Shown twice; west of Greenwich the earlier, summer-time moment.
      {"America/Los_Angeles", {1980, 10, 26, 1, 30, 0}, Utc(1980, 10, 26, 8, 30, 0)},
      {"America/Los_Angeles", {1980, 10, 26, 2, 0, 0}, Utc(1980, 10, 26, 10, 0, 0)},
      // Summer time as the standard and winter as a negative offset from it.
      {"Europe/Dublin", {1995, 3, 26, 0, 59, 58}, Utc(1995, 3, 26, 0, 59, 58)},
      {"Europe/Dublin", {1995, 3, 26, 1, 30, 0}, kRefused},
      {"Europe/Dublin", {1995, 3, 26, 2, 0, 0}, Utc(1995, 3, 26, 1, 0, 0)},
      // Shown twice; east of Greenwich (or on it) the later moment.
      {"Europe/Dublin", {1995, 10, 22, 1, 30, 0}, Utc(1995, 10, 22, 1, 30, 0)},
      {"Europe/Dublin", {1995, 10, 22, 2, 0, 0}, Utc(1995, 10, 22, 2, 0, 0)},
      // A half-hour change, forward in October and back in March.
      {"Australia/Lord_Howe", {1995, 10, 29, 1, 59, 58}, Utc(1995, 10, 28, 15, 29, 58)},
      {"Australia/Lord_Howe", {1995, 10, 29, 2, 14, 0}, kRefused},
      {"Australia/Lord_Howe", {1995, 10, 29, 2, 30, 0}, Utc(1995, 10, 28, 15, 30, 0)},
      {"Australia/Lord_Howe", {1995, 3, 5, 1, 44, 0}, Utc(1995, 3, 4, 15, 14, 0)},
      // A change of zone by a quarter of an hour.
      {"Asia/Kathmandu", {1985, 12, 31, 23, 59, 58}, Utc(1985, 12, 31, 18, 29, 58)},
      {"Asia/Kathmandu", {1986, 1, 1, 0, 10, 0}, kRefused},
      {"Asia/Kathmandu", {1986, 1, 1, 0, 15, 0}, Utc(1985, 12, 31, 18, 30, 0)},
      // A whole day skipped, crossing the date line.
      {"Pacific/Apia", {2011, 12, 29, 23, 59, 58}, Utc(2011, 12, 30, 9, 59, 58)},
      {"Pacific/Apia", {2011, 12, 30, 0, 0, 0}, kRefused},
      {"Pacific/Apia", {2011, 12, 30, 12, 0, 0}, kRefused},
      {"Pacific/Apia", {2011, 12, 30, 23, 59, 58}, kRefused},
      {"Pacific/Apia", {2011, 12, 31, 0, 0, 0}, Utc(2011, 12, 30, 10, 0, 0)},
      // Moments that count leap seconds; 00:00:00 comes right after a :60.
      {"right/UTC", {1999, 6, 15, 14, 30, 58}, Utc(1999, 6, 15, 14, 30, 58) + kLeaps1999},
      {"right/UTC", {1998, 12, 31, 23, 59, 58}, Utc(1998, 12, 31, 23, 59, 58) + kLeapsEnd1998},
      {"right/UTC", {1999, 1, 1, 0, 0, 0}, Utc(1999, 1, 1, 0, 0, 0) + kLeaps1999},
      {"right/Europe/Berlin", {1995, 3, 26, 2, 0, 0}, kRefused},
      {"right/Europe/Berlin", {1995, 3, 26, 2, 0, 18}, kRefused},
      {"right/Europe/Berlin", {1995, 3, 26, 3, 0, 0}, Utc(1995, 3, 26, 1, 0, 0) + kLeapsMid1995},
      {"right/Europe/Berlin", {1999, 1, 1, 1, 0, 0}, Utc(1999, 1, 1, 0, 0, 0) + kLeaps1999},
  };
  for (const ZoneCase &c : cases) {
    ASSERT_TRUE(UseZone(c.zone)) << "no zone file for " << c.zone;
    const CivilTime &l = c.local;
    const std::string what = std::string(c.zone) + " " + std::to_string(l.year) + "-" +
                             std::to_string(l.month) + "-" + std::to_string(l.day) + " " +
                             std::to_string(l.hour) + ":" + std::to_string(l.minute) + ":" +
                             std::to_string(l.second);
    std::time_t moment = kRefused;
    const bool found = LocalCivilToUnix(c.local, &moment);
    EXPECT_EQ(found, c.expected != kRefused) << what;
    if (found) {
      EXPECT_EQ(moment, c.expected) << what;
    }
  }
}

// What the clocks show at a moment, as one number that keeps a leap second's
// :60 apart from the :00 after it.
std::int64_t ShownKey(std::time_t moment) {
  std::tm fields;
  localtime_r(&moment, &fields);
  const bool leap = fields.tm_sec == 60;
  if (leap) fields.tm_sec = 59;
  return 2 * static_cast<std::int64_t>(timegm(&fields)) + (leap ? 1 : 0);
}

// What the clocks show less the moment: the zone's offset, less the leap
// seconds in a zone that counts them.
std::int64_t Correction(std::time_t moment) {
  return (ShownKey(moment) >> 1) - moment;
}

// Every local time around every change of a zone from 1980 to 2040 either
// comes back unchanged through moment and back, or is refused; and it is
// refused only when no moment in reach shows it, which is found by asking
// localtime_r about every second there.
TEST_F(LocalTimeInZone, EveryTimeNearEveryChangeRoundTripsOrIsShownByNoMoment) {
  const char *zones[] = {"America/Los_Angeles", "Europe/Dublin", "Australia/Lord_Howe",
                         "right/Europe/Berlin"};
  constexpr std::int64_t kHour = 3600;
  constexpr std::int64_t kMargin = 120;  // seconds of unchanged time tested each side
  for (const char *zone : zones) {
    ASSERT_TRUE(UseZone(zone)) << "no zone file for " << zone;
    int changes = 0;
    int refused = 0;
    for (std::time_t t = Utc(1980, 1, 1, 0, 0, 0); t < Utc(2040, 1, 1, 0, 0, 0); t += kHour) {
      const std::int64_t before = Correction(t);
      if (Correction(t + kHour) == before) continue;
      // The first second with the new correction.
      std::time_t low = t;
      std::time_t high = t + kHour;
      while (high - low > 1) {
        const std::time_t middle = low + (high - low) / 2;
        (Correction(middle) == before ? low : high) = middle;
      }
      const std::time_t change = high;
      const std::int64_t after = Correction(change);
      const std::int64_t jump = after > before ? after - before : before - after;
      ++changes;

      // Only moments this close to the change can show the times tested.
      std::set<std::int64_t> shown;
      for (std::time_t m = change - jump - 2 * kMargin; m <= change + jump + 2 * kMargin; ++m) {
        shown.insert(ShownKey(m));
      }
      const std::int64_t first = change + std::min(before, after) - kMargin;
      const std::int64_t last = change + std::max(before, after) + kMargin;
      for (std::int64_t as_if_utc = first; as_if_utc <= last; ++as_if_utc) {
        const std::time_t as_time = static_cast<std::time_t>(as_if_utc);
        std::tm fields;
        gmtime_r(&as_time, &fields);
        const CivilTime wanted{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                               fields.tm_hour,        fields.tm_min,     fields.tm_sec};
        std::time_t moment;
        if (LocalCivilToUnix(wanted, &moment)) {
          CivilTime back{};
          ASSERT_TRUE(UnixToLocalCivil(moment, &back));
          ASSERT_TRUE(back == wanted) << zone << " " << as_if_utc << " came back changed";
        } else {
          ++refused;
          ASSERT_EQ(shown.count(2 * as_if_utc), 0u)
              << zone << " " << as_if_utc << " is shown but was refused";
        }
      }
    }
    // Summer time each year at least: the scan did find the changes.
    EXPECT_GE(changes, 2 * 50) << zone;
    EXPECT_GT(refused, 0) << zone;
  }
}

}  // namespace
