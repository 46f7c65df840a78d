// Turns the six date and time arguments of ZylSetFileTimestamp into numbers,
// checks their ranges and packs them the way the file system stores a stamp.
// Pure computation: no file, no host service.
#ifndef ZYLUTIL_TIMESTAMP_ARGS_H
#define ZYLUTIL_TIMESTAMP_ARGS_H

#include <cstddef>
#include <cstdint>

#include "os2_file/os2_file.h"
#include "rexx_boundary/rexx_boundary.h"

// In argument order: day, month, year, hour, minute, second.
struct TimestampValues {
  std::int32_t day;
  std::int32_t month;
  std::int32_t year;
  std::int32_t hour;
  std::int32_t minute;
  std::int32_t second;
};

constexpr int kTimestampArgCount = 6;

// A whole number of at most nine digits, with an optional single leading
// minus sign.  The text is the argument's counted characters: a NUL among them
// is a character like any other that is not a digit.
bool ParseDecimalArg(const char *text, std::size_t length, std::int32_t *value);

// Parses the six texts in order, stopping at the first that fails (an omitted
// argument, or one whose count and terminating NUL disagree, fails like an
// unparsable one), then checks the six ranges.  On failure `out` is left as it
// was.
bool DecodeTimestampArgs(const RXSTRING args[kTimestampArgCount], TimestampValues *out);

// Every year up to 1980 is stored as 1980, and an odd second as the even
// second below it: the packed words hold nothing finer.
void EncodeTimestamp(const TimestampValues &values, FDATE *date, FTIME *time);

#endif  // ZYLUTIL_TIMESTAMP_ARGS_H
