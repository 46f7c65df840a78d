// The Win32 calls that the Windows zone makes (local_time_win32.cpp), one
// function each, answering whether the call succeeded.  The DLL links
// win32_zone_calls.cpp, which makes the calls; tests link their own
// definitions in its place, to see which year's rules a conversion asks
// for.  No Windows header is needed to read this one.
#ifndef ZYLUTIL_CIVIL_TIME_WIN32_ZONE_CALLS_H
#define ZYLUTIL_CIVIL_TIME_WIN32_ZONE_CALLS_H

#include <cstdint>
#include <ctime>

namespace win32_zone {

// SYSTEMTIME's fields, in its order.
struct SystemTime {
  std::uint16_t year, month, day_of_week, day, hour, minute, second, milliseconds;
};

// A zone's rules as Windows gives them (TIME_ZONE_INFORMATION), kept whole
// and read only by the calls below.
struct ZoneRules {
  alignas(8) unsigned char bytes[176];
};

// A count of ticks since 1601 as UTC's fields (FileTimeToSystemTime).
bool FieldsOfTicks(std::uint64_t ticks, SystemTime *out);
// The zone's rules for one year (GetTimeZoneInformationForYear); fails
// for a zone the system has no key for.
bool RulesForYear(std::uint16_t year, ZoneRules *out);
// The rules the system has now (GetTimeZoneInformation).
bool RulesNow(ZoneRules *out);
// UTC's fields as the local time of those rules
// (SystemTimeToTzSpecificLocalTime).
bool LocalOfUtc(const ZoneRules &rules, const SystemTime &utc, SystemTime *out);
// The localtime of a C runtime (_localtime64_s's form): 0, with what the
// runtime's clock shows at `*moment` in `*out`.
using LocalTimeCall = int (*)(std::tm *out, const long long *moment);
// The host's clock, told by the host that called the library: the module
// of the first caller on this thread's stack that is not the library
// itself.  ooRexx's (rexx.dll, rexxapi.dll) is the system's, whatever TZ
// says: null.  Any other host's is its C runtime's localtime, that of the
// runtime its module imports (ucrtbase, else msvcrt), which reads TZ in
// its own way, and the system's zone where TZ is unset; null where it
// imports neither, as no other module can reach a runtime linked inside.
LocalTimeCall HostCRuntimeClock();

}  // namespace win32_zone

#endif  // ZYLUTIL_CIVIL_TIME_WIN32_ZONE_CALLS_H
