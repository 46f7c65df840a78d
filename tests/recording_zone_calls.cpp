// A stand-in for the Windows zone's calls (civil_time/win32_zone_calls.h):
// a made-up zone whose offset from UTC depends on the year whose rules are
// asked for, so that a conversion that takes another year's rules comes out
// an hour off; and a record of the years asked.
#include "tests/recording_zone_calls.h"

#include <cstring>

#include "civil_time/win32_zone_calls.h"
#include "tests/civil_days.h"

namespace {

RecordingZone recording;

win32_zone::SystemTime FieldsOfSeconds(long long seconds) {
  long long days, of_day;
  SplitSeconds(seconds, &days, &of_day);
  long long year;
  unsigned month, day;
  CivilOfDays(days, &year, &month, &day);
  return win32_zone::SystemTime{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                0, static_cast<std::uint16_t>(day),
                                static_cast<std::uint16_t>(of_day / 3600),
                                static_cast<std::uint16_t>(of_day / 60 % 60),
                                static_cast<std::uint16_t>(of_day % 60), 0};
}

void Encode(int offset_minutes, win32_zone::ZoneRules *out) {
  std::memset(out->bytes, 0, sizeof out->bytes);
  std::memcpy(out->bytes, &offset_minutes, sizeof offset_minutes);
}

}  // namespace

RecordingZone &ResetZoneRecording() {
  recording = RecordingZone{};
  return recording;
}

RecordingZone &ZoneRecording() { return recording; }

namespace win32_zone {

bool FieldsOfTicks(std::uint64_t ticks, SystemTime *out) {
  *out = FieldsOfSeconds(static_cast<long long>(ticks / 10000000ULL) - 11644473600LL);
  return true;
}

bool RulesForYear(std::uint16_t year, ZoneRules *out) {
  recording.years_asked.push_back(year);
  if (!recording.has_key) return false;
  Encode(RecordingZone::OffsetOfYear(year), out);
  return true;
}

bool RulesNow(ZoneRules *out) {
  ++recording.now_asked;
  Encode(RecordingZone::kOffsetNow, out);
  return true;
}

bool LocalOfUtc(const ZoneRules &rules, const SystemTime &utc, SystemTime *out) {
  int offset_minutes;
  std::memcpy(&offset_minutes, rules.bytes, sizeof offset_minutes);
  const long long seconds = DaysOfCivil(utc.year, utc.month, utc.day) * 86400 +
                            utc.hour * 3600 + utc.minute * 60 + utc.second;
  *out = FieldsOfSeconds(seconds + offset_minutes * 60LL);
  return true;
}

namespace {

// The made-up runtime's localtime: its offset, and an hour more from 2 April
// 2:00 UTC to 29 October 2:00 UTC of each year.
int RuntimeLocalTime(std::tm *out, const long long *moment) {
  ++recording.runtime_asked;
  const SystemTime utc = FieldsOfSeconds(*moment);
  const long long day = DaysOfCivil(utc.year, utc.month, utc.day);
  const long long of_day = *moment - day * 86400;
  const long long starts = DaysOfCivil(utc.year, 4, 2), ends = DaysOfCivil(utc.year, 10, 29);
  const bool summer = (day > starts || (day == starts && of_day >= 7200)) &&
                      (day < ends || (day == ends && of_day < 7200));
  const SystemTime local =
      FieldsOfSeconds(*moment + (RecordingZone::kRuntimeOffsetHours + (summer ? 1 : 0)) * 3600LL);
  *out = std::tm{};
  out->tm_year = local.year - 1900;
  out->tm_mon = local.month - 1;
  out->tm_mday = local.day;
  out->tm_hour = local.hour;
  out->tm_min = local.minute;
  out->tm_sec = local.second;
  return 0;
}

}  // namespace

LocalTimeCall HostCRuntimeClock() {
  return recording.host_clock_is_the_systems ? nullptr : RuntimeLocalTime;
}

}  // namespace win32_zone
