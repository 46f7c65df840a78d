// Seconds since the epoch of a civil time read as UTC, computed apart from the
// library's own calendar arithmetic, for tests to state expected moments in.
#ifndef ZYLUTIL_TESTS_UTC_H
#define ZYLUTIL_TESTS_UTC_H

#include <ctime>

inline std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return timegm(&fields);
}

#endif  // ZYLUTIL_TESTS_UTC_H
