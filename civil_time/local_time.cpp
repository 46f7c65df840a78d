#include "civil_time/local_time.h"

static_assert(DaysFromCivil(1970, 1, 1) == 0, "the epoch is day 0");
static_assert(DaysFromCivil(2000, 3, 1) == 11017, "the day after a 400-year leap day");
static_assert(DaysFromCivil(1969, 12, 31) == -1, "days before the epoch count down");

namespace {

// A civil time counted in seconds as if it were UTC.  A leap second's :60
// counts like :00 of the minute after it.
std::int64_t AsIfUtc(const CivilTime &civil) {
  return DaysFromCivil(civil.year, civil.month, civil.day) * 86400 + civil.hour * 3600 +
         civil.minute * 60 + civil.second;
}

}  // namespace

bool LocalCivilToUnix(const CivilTime &local, std::time_t *out) {
  // The clocks show a moment t as t + c(t), read as if UTC, where c is the
  // zone's offset less, in a zone that counts them, the leap seconds so far;
  // c changes only at the zone's changes.  Each step moves t by what is
  // wanted less what the clocks show there, which puts it at wanted - c(t) of
  // the step before.  The first step, from t = wanted, reads c within a day
  // of the answer; the second lands on the answer unless a change of c lies
  // between, and then the third does.  A time the clocks skip keeps the steps
  // going back and forth across the change, and is refused.
  //
  // A time the clocks show twice, when they are set back, gives the moment
  // whose c is the one in force at the wanted time read as UTC: east of
  // Greenwich the later moment, west of it the earlier.  That is glibc's
  // mktime's answer when it has no guess of its own yet (its first call in a
  // process), and callers may compare with it, so it stays.
  //
  // A leap second shows as :60, which reads like :00 of the minute after it;
  // when that :00 is wanted, the answer is the second after the leap second,
  // one more step.  It takes the place of the third: from 1980 on, no zone
  // changes its offset within a day of a leap second.
  constexpr int kSteps = 3;
  const std::int64_t wanted = AsIfUtc(local);
  std::int64_t candidate = wanted;
  for (int step = 0; step < kSteps; ++step) {
    const std::time_t moment = static_cast<std::time_t>(candidate);
    CivilTime shown;
    if (!UnixToLocalCivil(moment, &shown)) return false;
    if (shown == local) {
      *out = moment;
      return true;
    }
    const std::int64_t correction = wanted - AsIfUtc(shown);
    candidate += correction != 0 ? correction : 1;
  }
  return false;
}
