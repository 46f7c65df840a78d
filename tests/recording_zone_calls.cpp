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

bool TzOfEnvironment(char *out, std::size_t size) {
  if (recording.tz.empty() || recording.tz.size() >= size) return false;
  std::memcpy(out, recording.tz.c_str(), recording.tz.size() + 1);
  return true;
}

bool HostClockIsTheSystems() { return recording.host_clock_is_the_systems; }

}  // namespace win32_zone
