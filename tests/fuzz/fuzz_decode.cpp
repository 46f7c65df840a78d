// The argument decoder against a plain reading of its rules, written apart
// from it: each text is an optional minus sign and one to nine digits, ended
// by the host's NUL right after its count; the six values must lie in their
// ranges.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "timestamp/timestamp_args.h"

namespace {

bool ReferenceParse(const RXSTRING &arg, long long *value) {
  if (arg.strptr == nullptr || arg.strptr[arg.strlength] != '\0') return false;
  std::string text(arg.strptr, arg.strlength);
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  if (text.empty() || text.size() > 9) return false;
  if (text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::stoll(text) * (negative ? -1 : 1);
  return true;
}

bool ReferenceDecode(const RXSTRING *args, long long values[6]) {
  static const long long kLow[6] = {1, 1, 1940, 0, 0, 0};
  static const long long kHigh[6] = {31, 12, 1999, 23, 59, 59};
  for (int i = 0; i < 6; ++i) {
    if (!ReferenceParse(args[i], &values[i])) return false;
  }
  for (int i = 0; i < 6; ++i) {
    if (values[i] < kLow[i] || values[i] > kHigh[i]) return false;
  }
  return true;
}

void Fail(const char *what) {
  std::fprintf(stderr, "decoder and reference disagree: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzArgs input(data, size, 6);
  while (input.args.size() < 6) input.args.push_back(RXSTRING{0, nullptr});

  for (const RXSTRING &arg : input.args) {
    long long wanted = 0;
    std::int32_t got = 0;
    const bool parses = arg.strptr != nullptr && ParseDecimalArg(arg.strptr, arg.strlength, &got);
    if (parses != ReferenceParse(arg, &wanted)) Fail("whether a text parses");
    if (parses && got != wanted) Fail("the value of a text");
  }

  long long wanted[6];
  TimestampValues got{-7, -7, -7, -7, -7, -7};
  const bool decodes = DecodeTimestampArgs(input.args.data(), &got);
  if (decodes != ReferenceDecode(input.args.data(), wanted)) Fail("whether the six decode");
  if (decodes) {
    const std::int32_t fields[6] = {got.day, got.month, got.year, got.hour, got.minute,
                                    got.second};
    for (int i = 0; i < 6; ++i) {
      if (fields[i] != wanted[i]) Fail("a decoded value");
    }
  } else if (got.day != -7 || got.second != -7) {
    Fail("output written on failure");
  }
  return 0;
}
