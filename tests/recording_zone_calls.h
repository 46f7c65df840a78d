// The stand-in for the Windows zone's calls (recording_zone_calls.cpp): the
// years whose rules a conversion asked for, and whether the zone has a key.
#ifndef ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H
#define ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H

#include <vector>

struct RecordingZone {
  // The made-up zone: an hour ahead of UTC by the rules of a year before
  // 2000, two hours by those of 2000 and later, three by the rules of now.
  static int OffsetOfYear(int year) { return year < 2000 ? 60 : 120; }
  static constexpr int kOffsetNow = 180;
  bool has_key = true;
  std::vector<int> years_asked;
  int now_asked = 0;
};

// Cleared to its defaults.
RecordingZone &ResetZoneRecording();
RecordingZone &ZoneRecording();

#endif  // ZYLUTIL_TESTS_RECORDING_ZONE_CALLS_H
