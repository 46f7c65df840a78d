// The local zone on Windows, as the clock of the host that stamps shows it,
// so that the moment given is the moment that host shows for the file.  A
// host whose clock is its C runtime's localtime (Regina's TIME(), DATE()
// and STREAM(..., 'QUERY TIMESTAMP') are) gets a stamp converted by that
// very runtime's localtime (win32_zone_calls.h tells which): TZ as the
// runtime reads it, whatever its form, and where TZ is unset the rules the
// system has now, which the runtime keeps for every year; rather than the
// library's own reading of either, which can only agree with the runtime
// where it reads alike.  Other hosts (ooRexx, whose clock is the system's)
// get the system's zone, by its rules for the year in question: neither
// LocalFileTimeToFileTime (today's offset for every date) nor mktime
// will do.  GetTimeZoneInformationForYear gives a year's own rules, and
// where the zone has none by year, the rules the system has now are taken
// (see below); its ...Ex companion, which would take a dynamic zone's
// record, is a stub that crashes under Wine 8, and is not needed: the plain
// one reads the zone's dynamic rules itself.  The search for the moment a
// local time names (local_time.cpp) asks only this conversion, so a time
// the host's clock skips is refused and a repeated one resolved as on
// POSIX.  The zone, and the host, are read at every call: there is nothing
// to follow.  Every Win32 call goes through win32_zone_calls.h.
#include "civil_time/file_time.h"
#include "civil_time/local_time.h"
#include "civil_time/win32_zone_calls.h"

void FollowZoneInForce() {}

namespace {

CivilTime CivilOf(const win32_zone::SystemTime &fields) {
  return CivilTime{fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
}

}  // namespace

bool UnixToLocalCivil(std::time_t moment, CivilTime *out) {
  if (!FileTimeHolds(moment)) return false;
  if (const win32_zone::LocalTimeCall localtime = win32_zone::HostCRuntimeClock()) {
    std::tm fields{};
    const long long seconds = moment;
    if (localtime(&fields, &seconds) != 0) return false;
    *out = CivilTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
    return true;
  }
  win32_zone::SystemTime utc, local;
  if (!win32_zone::FieldsOfTicks(FileTimeTicksOf(moment), &utc)) return false;
  // The rules of the year the moment falls in by UTC, which is the local
  // year but for the hours at its turn; only a zone whose rules changed at
  // a new year could read those hours by the other year's.  A zone with no
  // key of the system's has no rules by year (one set by
  // SetTimeZoneInformation, or one Wine takes from a Unix zone it knows no
  // key for, as Australia/Lord_Howe): the rules the system has now are then
  // all there are, and the stamp follows them, as the system's own clock
  // does.
  win32_zone::ZoneRules rules;
  if (!win32_zone::RulesForYear(utc.year, &rules) && !win32_zone::RulesNow(&rules)) return false;
  if (!win32_zone::LocalOfUtc(rules, utc, &local)) return false;
  *out = CivilOf(local);
  return true;
}
