// Turns a fuzzer's bytes into an argument record as a host would build it.
// Byte 0 chooses 0 to 10 arguments; the rest splits at 0x1F into their texts,
// each NUL-terminated after its counted characters (a text may hold NULs).
// A text of exactly 0x1E stands for an omitted argument (a null pointer);
// missing texts are empty.
#ifndef ZYLUTIL_FUZZ_INPUT_H
#define ZYLUTIL_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rexx_boundary/rexx_boundary.h"

struct FuzzArgs {
  std::vector<std::vector<char>> texts;  // each with its terminating NUL
  std::vector<RXSTRING> args;

  FuzzArgs(const std::uint8_t *data, std::size_t size, std::size_t max_args) {
    const std::size_t count = size == 0 ? 0 : data[0] % (max_args + 1);
    std::size_t position = size == 0 ? 0 : 1;
    texts.resize(count);
    std::vector<bool> omitted(count, false);
    for (std::size_t i = 0; i < count; ++i) {
      while (position < size && data[position] != 0x1F) {
        texts[i].push_back(static_cast<char>(data[position++]));
      }
      ++position;  // past the separator
      omitted[i] = texts[i].size() == 1 && texts[i][0] == 0x1E;
      texts[i].push_back('\0');
    }
    for (std::size_t i = 0; i < count; ++i) {
      args.push_back(omitted[i] ? RXSTRING{0, nullptr}
                                : RXSTRING{texts[i].size() - 1, texts[i].data()});
    }
  }
};

#endif  // ZYLUTIL_FUZZ_INPUT_H
