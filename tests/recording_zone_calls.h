// The stand-in for the Windows zone's calls (recording_zone_calls.cpp): the
// years whose rules a conversion asked for, whether the zone has a key, and
// the host's clock the conversion sees.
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
  // Whether the host's clock is the system's (ooRexx's); else its C
  // runtime's, a made-up one whose zone is this far ahead of UTC all year,
  // but for the hour after 2:00 UTC on 2 April, which it skips, and the one
  // after 2:00 UTC on 29 October, which it shows twice.
  bool host_clock_is_the_systems = false;
  static constexpr int kRuntimeOffsetHours = 9;
  std::vector<int> years_asked;
  int now_asked = 0;
  int runtime_asked = 0;
};

// Cleared to its defaults.
RecordingZone &ResetZoneRecording();
RecordingZone &ZoneRecording();

#endif  // ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H
