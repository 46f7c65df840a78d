// The local zone on Windows: the zone Windows is set to, by its rules for
// the year in question; or, where the host's clock is the C runtime's
// localtime and TZ names a zone in the C runtime's own form, that zone, so
// that a stamp means the time the host's TIME() shows (c_runtime_tz.h).
// Neither the C library's mktime nor LocalFileTimeToFileTime will do for
// the system's zone: the latter applies today's offset to every date (a
// winter stamp made in summer would be an hour off), and mktime under Wine
// takes the same shortcut.  GetTimeZoneInformationForYear
// gives a year's own rules, and where the zone has none by year, the rules
// the system has now are taken (see below); its ...Ex companion, which
// would take a dynamic zone's record, is a stub that crashes under Wine 8,
// and is not needed: the plain one reads the zone's dynamic rules itself.
// The search for the moment a local time names (local_time.cpp) asks only
// this conversion, so a time the clocks skip is refused and a repeated one
// resolved as on POSIX.  Windows reads its zone, and TZ is read, at every
// call: there is nothing to follow.  Every Win32 call goes through
// win32_zone_calls.h.
#include "civil_time/c_runtime_tz.h"
#include "civil_time/file_time.h"
#include "civil_time/local_time.h"
#include "civil_time/win32_zone_calls.h"

void FollowZoneInForce() {}

void FollowZoneNamedByTz() {}

namespace {

// The zone TZ names, where the host's clock follows it: TZ as it is at the
// call, as on POSIX, so that a TZ the program sets holds for its next
// stamp.  The host's TIME() may not follow such a TZ: a C runtime reads TZ
// once (under Wine, a TZ Regina's program sets before its first TIME()
// moves no TIME() of it).
bool ZoneOfTz(CRuntimeZone *out) {
  char tz[32];
  return !win32_zone::HostClockIsTheSystems() && win32_zone::TzOfEnvironment(tz, sizeof tz) &&
         ReadCRuntimeTz(tz, out);
}

CivilTime CivilOf(const win32_zone::SystemTime &fields) {
  return CivilTime{fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
}

bool FieldsOf(std::time_t shown_as_utc, CivilTime *out) {
  win32_zone::SystemTime fields;
  if (!FileTimeHolds(shown_as_utc) ||
      !win32_zone::FieldsOfTicks(FileTimeTicksOf(shown_as_utc), &fields)) {
    return false;
  }
  *out = CivilOf(fields);
  return true;
}

}  // namespace

bool UnixToLocalCivil(std::time_t moment, CivilTime *out) {
  if (!FileTimeHolds(moment)) return false;
  CRuntimeZone tz_zone;
  if (ZoneOfTz(&tz_zone)) {
    return FieldsOf(static_cast<std::time_t>(CRuntimeShownSeconds(tz_zone, moment)), out);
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
