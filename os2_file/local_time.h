// Civil dates and the process's local zone, converted without mktime: with TZ
// unset, glibc's mktime looks at /etc/localtime on every call, a system call
// more for every stamp.  localtime_r reads the zone once.
#ifndef ZYLUTIL_LOCAL_TIME_H
#define ZYLUTIL_LOCAL_TIME_H

#include <cstdint>
#include <ctime>

#include "os2_file/os2_file.h"

// A 32-bit time_t would cut every stamp after January 2038 without a word;
// glibc before 2.34 ignores _TIME_BITS=64 just as quietly.
static_assert(sizeof(std::time_t) == 8, "time_t must be 64 bits");

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
// The year is counted from March, so that the leap day falls last and the
// months before it have a fixed pattern of lengths; 400-year eras then repeat
// exactly, 146097 days each.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;                     // [0, 399]
  const int month_from_march = month > 2 ? month - 3 : month + 9;        // [0, 11]
  const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;  // [0, 365]
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;  // [0, 146096]
  return era * 146097 + day_of_era - 719468;
}

constexpr bool IsLeapYear(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(std::int64_t year, int month) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Makes the conversions below use the zone in force: the one TZ names, or
// the system's (/etc/localtime) when TZ is unset.  With TZ unset in a program
// whose stamps never saw it set, the system's zone is read at the first call
// only: reading it again would look at /etc/localtime on every call.  TZ may
// change only while no other thread is converting.
void FollowZoneInForce();

// The moment at which the local zone's clocks show exactly `local`.  Fails
// when they never show it (a summer-time change or a change of zone moving
// them forward over it).  The fields must already be a valid calendar date
// and time of day.
bool LocalCivilToUnix(const CivilTime &local, std::time_t *out);

// What the local zone's clocks show at `moment`.
bool UnixToLocalCivil(std::time_t moment, CivilTime *out);

#endif  // ZYLUTIL_LOCAL_TIME_H
