// Argument records as a host builds them: each text NUL-terminated after its
// counted characters, an omitted argument as a null pointer.
#ifndef ZYLUTIL_TESTS_REXX_ARGS_H
#define ZYLUTIL_TESTS_REXX_ARGS_H

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rexx_boundary/rexx_boundary.h"

class RexxArgs {
 public:
  // std::nullopt stands for an omitted argument.
  RexxArgs(std::initializer_list<std::optional<std::string>> texts) {
    for (const auto &text : texts) Add(text);
  }
  void Add(const std::optional<std::string> &text) {
    texts_.push_back(text ? std::vector<char>(text->begin(), text->end()) : std::vector<char>());
    if (text) texts_.back().push_back('\0');
    present_.push_back(text.has_value());
    counts_.push_back(text ? text->size() : 0);
  }
  // Gives argument `index` a count other than its text's length, as a host
  // with a fault of its own might.
  void Recount(std::size_t index, RexxULong count) { counts_[index] = count; }
  RXSTRING *data() {
    args_.clear();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (!present_[i]) {
        args_.push_back(RXSTRING{0, nullptr});
      } else {
        args_.push_back(RXSTRING{counts_[i], texts_[i].data()});
      }
    }
    return args_.data();
  }
  RexxULong count() const { return texts_.size(); }

 private:
  std::vector<std::vector<char>> texts_;
  std::vector<bool> present_;
  std::vector<RexxULong> counts_;
  std::vector<RXSTRING> args_;
};

// A result buffer as big as hosts give, filled with a mark so that any write
// into it shows.
struct ResultBuffer {
  static constexpr std::size_t kSize = 256;
  char bytes[kSize];
  RXSTRING rx;
  ResultBuffer() : rx{kSize, bytes} { std::memset(bytes, '#', kSize); }
  bool Untouched() const {
    if (rx.strlength != kSize || rx.strptr != bytes) return false;
    for (char c : bytes) {
      if (c != '#') return false;
    }
    return true;
  }
  std::string Text() const { return std::string(rx.strptr, rx.strlength); }
  bool Terminated() const { return rx.strptr[rx.strlength] == '\0'; }
};

#endif  // ZYLUTIL_TESTS_REXX_ARGS_H
