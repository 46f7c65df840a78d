#include "os2_file/local_pairs.h"

#include "civil_time/local_time.h"
#include "os2_file/packed_civil.h"

namespace os2_file {

PackedPair PackLocal(const std::optional<std::time_t> &moment) {
  PackedPair pair{};
  CivilTime local;
  if (!moment || !UnixToLocalCivil(*moment, &local) || local.year < kPackedBaseYear ||
      local.year > kPackedLastYear) {
    return pair;
  }
  PackCivil(local, &pair.date, &pair.time);
  return pair;
}

// Interprets one date/time pair of a record sent to DosSetFileInfo.  The
// search refuses any fields that no moment shows: a day, hour or minute past
// its end (31 April, hour 24) rolls over into fields the clocks show
// instead, and so does month 0 or 13 to 15.  A second of 60 is checked
// first: it is a leap second, which in a zone that counts them the search
// would find, but OS/2's stamps stop at :58 and a query never gives one.
ResolvedPair ResolvePair(const PackedPair &pair) {
  if (PackedWord(pair.date) == 0 && PackedWord(pair.time) == 0) {
    return ResolvedPair{true, std::nullopt};
  }
  const CivilTime local = UnpackCivil(pair.date, pair.time);
  std::time_t moment;
  if (local.second > 59 || !LocalCivilToUnix(local, &moment)) {
    return ResolvedPair{false, std::nullopt};
  }
  return ResolvedPair{true, moment};
}

}  // namespace os2_file
