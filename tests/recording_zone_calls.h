// The stand-in for the Windows zone's calls (recording_zone_calls.cpp): the
// years whose rules a conversion asked for, whether the zone has a key, and
// the TZ and host the conversion sees.
#ifndef ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H
#define ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H

#include <string>
#include <vector>

struct RecordingZone {
  // The made-up zone: an hour ahead of UTC by the rules of a year before
  // 2000, two hours by those of 2000 and later, three by the rules of now.
  static int OffsetOfYear(int year) { return year < 2000 ? 60 : 120; }
  static constexpr int kOffsetNow = 180;
  bool has_key = true;
  // TZ in the process's environment ("" for unset), and whether the host
  // is one whose clock is the system's.
  std::string tz;
  bool host_clock_is_the_systems = false;
  std::vector<int> years_asked;
  int now_asked = 0;
};

// Cleared to its defaults.
RecordingZone &ResetZoneRecording();
RecordingZone &ZoneRecording();

#endif  // ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H
