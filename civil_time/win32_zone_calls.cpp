#include "civil_time/win32_zone_calls.h"

#include <windows.h>

#include <cstring>

namespace win32_zone {

static_assert(sizeof(TIME_ZONE_INFORMATION) <= sizeof(ZoneRules::bytes),
              "ZoneRules holds a TIME_ZONE_INFORMATION");
static_assert(sizeof(SYSTEMTIME) == sizeof(SystemTime), "SystemTime is SYSTEMTIME's layout");

namespace {

const TIME_ZONE_INFORMATION *InfoOf(const ZoneRules &rules) {
  return reinterpret_cast<const TIME_ZONE_INFORMATION *>(rules.bytes);
}
TIME_ZONE_INFORMATION *InfoOf(ZoneRules *rules) {
  return reinterpret_cast<TIME_ZONE_INFORMATION *>(rules->bytes);
}

}  // namespace

bool FieldsOfTicks(std::uint64_t ticks, SystemTime *out) {
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME fields;
  if (!FileTimeToSystemTime(&time, &fields)) return false;
  std::memcpy(out, &fields, sizeof fields);
  return true;
}

bool RulesForYear(std::uint16_t year, ZoneRules *out) {
  return GetTimeZoneInformationForYear(year, nullptr, InfoOf(out)) != 0;
}

bool RulesNow(ZoneRules *out) {
  return GetTimeZoneInformation(InfoOf(out)) != TIME_ZONE_ID_INVALID;
}

bool LocalOfUtc(const ZoneRules &rules, const SystemTime &utc, SystemTime *out) {
  SYSTEMTIME in, local;
  std::memcpy(&in, &utc, sizeof in);
  if (!SystemTimeToTzSpecificLocalTime(InfoOf(rules), &in, &local)) return false;
  std::memcpy(out, &local, sizeof local);
  return true;
}

bool TzOfEnvironment(char *out, std::size_t size) {
  // The length without the NUL where it fits, the size it needs where not.
  const DWORD length = GetEnvironmentVariableA("TZ", out, static_cast<DWORD>(size));
  return length != 0 && length < size;
}

bool HostClockIsTheSystems() { return GetModuleHandleA("rexxapi.dll") != nullptr; }

}  // namespace win32_zone
