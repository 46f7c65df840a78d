// Days since 1970-01-01 to a date of the proleptic Gregorian calendar and
// back, worked out here on their own, apart from the library's
// (civil_time/civil_time.h), for tests and stand-ins to state times in.
#ifndef ZYLUTIL_TESTS_CIVIL_DAYS_H
#define ZYLUTIL_TESTS_CIVIL_DAYS_H

inline long long DaysOfCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long year_of_era = year - era * 400;
  const long long of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + of_year;
  return era * 146097 + of_era - 719468;
}

inline void CivilOfDays(long long days, long long *year, unsigned *month, unsigned *day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long of_era = days - era * 146097;
  const long long year_of_era =
      (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const long long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long shifted = (5 * of_year + 2) / 153;
  *day = static_cast<unsigned>(of_year - (153 * shifted + 2) / 5 + 1);
  *month = static_cast<unsigned>(shifted < 10 ? shifted + 3 : shifted - 9);
  *year = year_of_era + era * 400 + (*month <= 2 ? 1 : 0);
}

// Seconds since 1970 as whole days and the seconds of the day after them.
inline void SplitSeconds(long long seconds, long long *days, long long *of_day) {
  *days = seconds / 86400;
  *of_day = seconds % 86400;
  if (*of_day < 0) {
    *of_day += 86400;
    --*days;
  }
}

#endif  // ZYLUTIL_TESTS_CIVIL_DAYS_H
