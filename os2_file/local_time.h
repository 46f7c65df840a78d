// Civil dates and the process's local zone, converted without mktime: with TZ
// unset, glibc's mktime looks at the zone file on every call, which would cost
// more than the rest of a stamp together.  localtime_r reads the zone once.
#ifndef ZYLUTIL_LOCAL_TIME_H
#define ZYLUTIL_LOCAL_TIME_H

#include <cstdint>
#include <ctime>

struct CivilTime {
  int year;
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59
};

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

// The moment at which the local zone's clocks show `local`.  Fails when the
// zone skips that time (a summer-time change moving the clocks forward); a
// time shown twice gives one of its two moments.  The fields must already be
// a valid calendar date and time of day.
bool LocalCivilToUnix(const CivilTime &local, std::time_t *out);

// What the local zone's clocks show at `moment`.
bool UnixToLocalCivil(std::time_t moment, CivilTime *out);

#endif  // ZYLUTIL_LOCAL_TIME_H
