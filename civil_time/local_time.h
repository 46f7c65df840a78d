// Civil times in the process's local zone, converted without mktime: with TZ
// unset, glibc's mktime looks at /etc/localtime at every call, and a
// stamp's search converts up to three times a pair; localtime_r keeps the
// zone it read until tzset is called, so the look is made once a stamp, by
// FollowZoneInForce.
//
// The zone rule, said here once: a stamp is local time of the zone in force
// at the call, the one TZ names, or the system's (/etc/localtime) when TZ is
// unset, whatever the host loaded since.  DosSetFileInfo follows it at every
// stamp (FollowZoneInForce); DosQueryFileInfo only where that is free
// (FollowZoneNamedByTz), since a stamp overwrites every pair a query gives,
// so only the set's zone reaches a file.
#ifndef ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H
#define ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H

#include <ctime>

#include "civil_time/civil_time.h"

// A 32-bit time_t would cut every stamp after January 2038 without a word;
// glibc before 2.34 ignores _TIME_BITS=64 just as quietly.
static_assert(sizeof(std::time_t) == 8, "time_t must be 64 bits");

// Makes the conversions below use the zone in force: the one TZ names, or
// the system's (/etc/localtime) when TZ is unset, read again if it changed.
// With TZ unset that check is a stat.  TZ may change only while no other
// thread is converting.
void FollowZoneInForce();

// The same where it costs no system call, that is where TZ is set; with TZ
// unset the zone read last stays.
void FollowZoneNamedByTz();

// The moment at which the local zone's clocks show exactly `local`.  Fails
// when they never show it: a summer-time change or a change of zone moving
// them forward over it, or fields that no clock shows (31 April, month 13,
// hour 24).
bool LocalCivilToUnix(const CivilTime &local, std::time_t *out);

// What the local zone's clocks show at `moment`.
bool UnixToLocalCivil(std::time_t moment, CivilTime *out);

#endif  // ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H
