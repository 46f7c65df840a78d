// Civil times in the process's local zone, each platform's: the moment a
// local time names is found by a search (local_time.cpp) over one
// conversion each platform gives, from a moment to what the local clocks
// show (local_time_posix.cpp, local_time_win32.cpp), so that a time the
// clocks skip is refused and a time shown twice resolved alike everywhere.
//
// The zone rule, said here once: a stamp is local time of the zone in force
// at the call, whatever the host loaded since: on POSIX the one TZ names,
// or the system's (/etc/localtime) when TZ is unset; on Windows the clock
// of the host that called: its C runtime's localtime, whatever that makes
// of TZ, or else the zone Windows is set to.  DosOpen follows it once the
// file is open (FollowZoneInForce), and the query and the set of that
// stamp convert in it: read once a stamp, not once by each.
#ifndef ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H
#define ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H

#include <ctime>

#include "civil_time/civil_time.h"

// A 32-bit time_t would cut every stamp after January 2038 without a word
// (glibc before 2.34 ignores _TIME_BITS=64 just as quietly; mingw's 32-bit
// default is 32 bits).
static_assert(sizeof(std::time_t) == 8, "time_t must be 64 bits");

// Makes the conversions below use the zone in force (the zone rule above),
// read again where it changed; on POSIX with TZ unset that check is a stat,
// and TZ may change only while no other thread is converting.
void FollowZoneInForce();

// The moment at which the local zone's clocks show exactly `local`.  Fails
// when they never show it: a summer-time change or a change of zone moving
// them forward over it, or fields that no clock shows (31 April, month 13,
// hour 24).
bool LocalCivilToUnix(const CivilTime &local, std::time_t *out);

// What the local zone's clocks show at `moment`.
bool UnixToLocalCivil(std::time_t moment, CivilTime *out);

#endif  // ZYLUTIL_CIVIL_TIME_LOCAL_TIME_H
