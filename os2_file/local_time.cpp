#include "os2_file/local_time.h"

static_assert(DaysFromCivil(1970, 1, 1) == 0, "the epoch is day 0");
static_assert(DaysFromCivil(2000, 3, 1) == 11017, "the day after a 400-year leap day");
static_assert(DaysFromCivil(1969, 12, 31) == -1, "days before the epoch count down");

bool LocalCivilToUnix(const CivilTime &local, std::time_t *out) {
  const std::int64_t as_if_utc =
      DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
      local.minute * 60 + local.second;
  // The wanted moment t shows `local` when t + offset(t) == as_if_utc.  Guess
  // an offset, look up the one in force at the moment it gives, and repeat
  // with that: a guess that comes back unchanged is the answer.  Zero is
  // right at once in UTC; elsewhere the offsets in force near the moment are
  // reached within two more steps, and one that never settles is a time the
  // zone skips.
  long offset = 0;
  for (int step = 0; step < 3; ++step) {
    const std::time_t candidate = static_cast<std::time_t>(as_if_utc - offset);
    std::tm fields;
    if (localtime_r(&candidate, &fields) == nullptr) return false;
    if (fields.tm_gmtoff == offset) {
      *out = candidate;
      return true;
    }
    offset = fields.tm_gmtoff;
  }
  return false;
}

bool UnixToLocalCivil(std::time_t moment, CivilTime *out) {
  std::tm fields;
  if (localtime_r(&moment, &fields) == nullptr) return false;
  out->year = fields.tm_year + 1900;
  out->month = fields.tm_mon + 1;
  out->day = fields.tm_mday;
  out->hour = fields.tm_hour;
  out->minute = fields.tm_min;
  out->second = fields.tm_sec;
  return true;
}
