// Dates and times of day in the proleptic Gregorian calendar, field by
// field, and the day arithmetic on them: pure computation, no zone.
#ifndef ZYLUTIL_CIVIL_TIME_CIVIL_TIME_H
#define ZYLUTIL_CIVIL_TIME_CIVIL_TIME_H

#include <cstdint>

// A date and time of day, field by field.
struct CivilTime {
  int year;
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59 (60 for a leap second, where a zone shows one)
  bool operator==(const CivilTime &other) const {
    return year == other.year && month == other.month && day == other.day &&
           hour == other.hour && minute == other.minute && second == other.second;
  }
};

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
// The year is counted from March, so that the leap day falls last and the
// months before it have a fixed pattern of lengths; 400-year eras then repeat
// exactly, 146097 days each.  The ranges noted hold for real dates.  The sum
// is linear in the day, so a day past its month's end (up to 31) counts on
// into the next month, past those ranges.  Months outside 1 to 12 give some
// count, and no index is ever taken: callers that accept such fields compare
// what a moment shows with what was asked.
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

#endif  // ZYLUTIL_CIVIL_TIME_CIVIL_TIME_H
