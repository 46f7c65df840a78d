// Makes the process's local zone the one a test names, as a program would:
// TZ, then tzset.
#ifndef ZYLUTIL_TESTS_ZONE_H
#define ZYLUTIL_TESTS_ZONE_H

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

// False when `zone` names a zone file that the system lacks (Debian's
// tzdata has them); a POSIX rule such as "EST5" needs none.
inline bool UseZone(const char *zone) {
  const std::string file = std::string("/usr/share/zoneinfo/") + zone;
  if (std::strpbrk(zone, "0123456789") == nullptr && access(file.c_str(), R_OK) != 0) {
    return false;
  }
  setenv("TZ", zone, 1);
  tzset();
  return true;
}

#endif  // ZYLUTIL_TESTS_ZONE_H
