#include "timestamp/timestamp_args.h"

#include "os2_file/packed_civil.h"

namespace {

constexpr std::size_t kMaxDigits = 9;  // keeps every value below 10^9, inside 32 bits

struct Range {
  std::int32_t lowest;
  std::int32_t highest;
};

// Indexed like TimestampValues's fields.
constexpr Range kRanges[kTimestampArgCount] = {
    {1, 31},       // day: not compared with the month's length
    {1, 12},       // month
    {1940, 1999},  // year
    {0, 23},       // hour
    {0, 59},       // minute
    {0, 59},       // second
};

}  // namespace

bool ParseDecimalArg(const char *text, std::size_t length, std::int32_t *value) {
  std::size_t position = 0;
  const bool negative = length > 0 && text[0] == '-';
  if (negative) position = 1;
  const std::size_t digits = length - position;
  if (digits == 0 || digits > kMaxDigits) return false;
  std::int32_t result = 0;
  for (; position < length; ++position) {
    const char c = text[position];
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = negative ? -result : result;
  return true;
}

bool DecodeTimestampArgs(const RXSTRING args[kTimestampArgCount], TimestampValues *out) {
  std::int32_t values[kTimestampArgCount];
  for (int i = 0; i < kTimestampArgCount; ++i) {
    // A count that stops before the text's NUL, or runs past it, leaves in
    // doubt which number was meant.  One that runs past it counts a NUL
    // among the digits, which the parse refuses, so only the NUL after the
    // count is left to look at: a search for a NUL in each of the six
    // (IsWholeCText) would be work thrown away on every stamp.
    if (args[i].strptr == nullptr) return false;
    if (!ParseDecimalArg(args[i].strptr, args[i].strlength, &values[i])) return false;
    if (args[i].strptr[args[i].strlength] != '\0') return false;
  }
  for (int i = 0; i < kTimestampArgCount; ++i) {
    if (values[i] < kRanges[i].lowest || values[i] > kRanges[i].highest) return false;
  }
  *out = TimestampValues{values[0], values[1], values[2], values[3], values[4], values[5]};
  return true;
}

void EncodeTimestamp(const TimestampValues &values, FDATE *date, FTIME *time) {
  const int year = values.year > kPackedBaseYear ? values.year : kPackedBaseYear;
  PackCivil(CivilTime{year, values.month, values.day, values.hour, values.minute, values.second},
            date, time);
}
