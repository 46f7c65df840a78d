#include "civil_time/c_runtime_tz.h"

#include "civil_time/civil_time.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ThreeLetters(const char **at) {
  for (int i = 0; i < 3; ++i) {
    if (!IsLetter((*at)[i])) return false;
  }
  *at += 3;
  return true;
}

// One or two digits, no more than `most`.
bool Number(const char **at, int most, int *out) {
  const char *p = *at;
  if (!IsDigit(*p)) return false;
  int value = *p++ - '0';
  if (IsDigit(*p)) value = value * 10 + (*p++ - '0');
  if (value > most) return false;
  *out = value;
  *at = p;
  return true;
}

// Two digits after a colon, below 60.
bool Sixtieths(const char **at, int *out) {
  const char *p = *at;
  if (*p != ':' || !IsDigit(p[1]) || !IsDigit(p[2])) return false;
  *out = (p[1] - '0') * 10 + (p[2] - '0');
  if (*out >= 60) return false;
  *at = p + 3;
  return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// 0 for Sunday: 1970-01-01, day 0, was a Thursday.
int WeekdayOf(std::int64_t days) {
  return static_cast<int>((days - FloorDiv(days, 7) * 7 + 4) % 7);
}

std::int64_t FirstSunday(std::int64_t year, int month) {
  const std::int64_t first = DaysFromCivil(year, month, 1);
  return first + (7 - WeekdayOf(first)) % 7;
}

std::int64_t LastSunday(std::int64_t year, int month, int last_day) {
  const std::int64_t last = DaysFromCivil(year, month, last_day);
  return last - WeekdayOf(last);
}

std::int64_t YearOfDays(std::int64_t days) {
  std::int64_t year = 1970 + FloorDiv(days * 400, 146097);
  while (DaysFromCivil(year + 1, 1, 1) <= days) ++year;
  while (DaysFromCivil(year, 1, 1) > days) --year;
  return year;
}

// Whether standard time `standard` (seconds as if UTC) is in summer time.
bool InSummer(std::int64_t standard) {
  const std::int64_t year = YearOfDays(FloorDiv(standard, 86400));
  const std::int64_t starts = year < 2007 ? FirstSunday(year, 4) : FirstSunday(year, 3) + 7;
  const std::int64_t ends = year < 2007 ? LastSunday(year, 10, 31) : FirstSunday(year, 11);
  // Both changes at 2:00 of the clocks then in force: 1:00 standard time at
  // the end.
  return standard >= starts * 86400 + 2 * 3600 && standard < ends * 86400 + 1 * 3600;
}

}  // namespace

bool ReadCRuntimeTz(const char *tz, CRuntimeZone *out) {
  const char *at = tz;
  if (!ThreeLetters(&at)) return false;
  int sign = 1;
  if (*at == '+' || *at == '-') sign = *at++ == '-' ? -1 : 1;
  int hours = 0, minutes = 0, seconds = 0;
  if (!Number(&at, 24, &hours)) return false;
  if (*at == ':') {
    if (!Sixtieths(&at, &minutes)) return false;
    if (*at == ':' && !Sixtieths(&at, &seconds)) return false;
  }
  // The runtime reads the standard name as three characters, the offset
  // from the fourth on, and a summer name as whatever follows: "CET-1CEST"
  // is read as written.
  const bool has_summer = *at != '\0';
  if (has_summer && !ThreeLetters(&at)) return false;
  while (IsLetter(*at)) ++at;
  if (*at != '\0') return false;
  *out = CRuntimeZone{sign * (hours * 3600 + minutes * 60 + seconds), has_summer};
  return true;
}

std::int64_t CRuntimeShownSeconds(const CRuntimeZone &zone, std::int64_t utc_seconds) {
  const std::int64_t standard = utc_seconds - zone.seconds_west;
  return zone.has_summer && InSummer(standard) ? standard + 3600 : standard;
}
