// TZ as the Windows C runtime reads it, so that a stamp can agree with a
// host whose clock is the C runtime's localtime (Regina's TIME() and
// DATE() are).  Only the form the runtime documents is taken:
//
//   tzn[+|-]hh[:mm[:ss]][dzn]
//
// tzn three letters, dzn three or more, hh the hours west of UTC (0 to
// 24), mm and ss two digits each.  What a runtime makes of anything else
// is no zone: a Unix zone name, which Wine passes on from Linux
// ("Europe/Berlin"), it reads as its first three letters, offset 0 and a
// summer name, so UTC with a summer hour.  Such a TZ is not followed.
//
// With a summer name the runtime keeps the United States' rules, whatever
// the zone, by the year: before 2007 from the first Sunday of April, 2:00
// standard time, to the last Sunday of October, 2:00 summer time (the 1987
// rule, for 1980 to 1986 as well); from 2007 from the second Sunday of
// March to the first Sunday of November.  Summer time is one hour ahead.
//
// Pure computation: no call of any platform, so that it is tested anywhere.
#ifndef ZYLUTIL_CIVIL_TIME_C_RUNTIME_TZ_H
#define ZYLUTIL_CIVIL_TIME_C_RUNTIME_TZ_H

#include <cstdint>

struct CRuntimeZone {
  std::int32_t seconds_west;  // of UTC, as TZ counts them: negative to the east
  bool has_summer;
};

// Reads `tz` (NUL-terminated) as the form above; false for anything else.
bool ReadCRuntimeTz(const char *tz, CRuntimeZone *out);

// What the zone's clocks show at `utc_seconds` (since 1970), counted in
// seconds as if UTC.
std::int64_t CRuntimeShownSeconds(const CRuntimeZone &zone, std::int64_t utc_seconds);

#endif  // ZYLUTIL_CIVIL_TIME_C_RUNTIME_TZ_H
