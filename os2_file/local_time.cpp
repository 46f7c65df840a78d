#include "os2_file/local_time.h"

static_assert(DaysFromCivil(1970, 1, 1) == 0, "the epoch is day 0");
static_assert(DaysFromCivil(2000, 3, 1) == 11017, "the day after a 400-year leap day");
static_assert(DaysFromCivil(1969, 12, 31) == -1, "days before the epoch count down");

bool LocalCivilToUnix(const CivilTime &local, std::time_t *out) {
  const std::int64_t as_if_utc =
      DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
      local.minute * 60 + local.second;
  // The offset in force at the wanted moment is unknown, but near a change it
  // is either the one at `as_if_utc` or the one at the moment that first offset
  // points to.  A candidate is right exactly when the offset in force at it is
  // the one it was computed with; if neither is, the zone skips that time.
  std::time_t probe = static_cast<std::time_t>(as_if_utc);
  std::tm at_probe;
  if (localtime_r(&probe, &at_probe) == nullptr) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::time_t candidate = static_cast<std::time_t>(as_if_utc - at_probe.tm_gmtoff);
    std::tm at_candidate;
    if (localtime_r(&candidate, &at_candidate) == nullptr) return false;
    if (at_candidate.tm_gmtoff == at_probe.tm_gmtoff) {
      *out = candidate;
      return true;
    }
    at_probe = at_candidate;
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
