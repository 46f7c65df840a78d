// The local zone on POSIX: the C library's, from TZ or /etc/localtime,
// converted without mktime: with TZ unset, glibc's mktime looks at
// /etc/localtime at every call, and a stamp's search converts up to three
// times a pair; localtime_r keeps the zone it read until tzset is called,
// so the look is made once a stamp, by FollowZoneInForce.
#include <ctime>

#include "civil_time/local_time.h"

void FollowZoneInForce() {
  // glibc's localtime_r reads its zone once and keeps it until something
  // calls tzset, as the host's own localtime does: without this, a stamp
  // would get whatever zone the host last happened to load.  tzset returns at
  // once when TZ is set and what it was; with TZ unset it looks at whether
  // /etc/localtime changed, one stat.
  tzset();
}

bool UnixToLocalCivil(std::time_t moment, CivilTime *out) {
  std::tm fields;
  if (localtime_r(&moment, &fields) == nullptr) return false;
  *out = CivilTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                   fields.tm_hour,        fields.tm_min,     fields.tm_sec};
  return true;
}
