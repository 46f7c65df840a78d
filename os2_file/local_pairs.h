// The record's date/time pairs against moments of the process's local zone:
// a moment packed into a pair, and a pair resolved to the moment it names.
#ifndef ZYLUTIL_OS2_FILE_LOCAL_PAIRS_H
#define ZYLUTIL_OS2_FILE_LOCAL_PAIRS_H

#include <ctime>
#include <optional>

#include "os2_file/os2_types.h"
#include "os2_file/packed_civil.h"

namespace os2_file {

struct PackedPair {
  FDATE date;
  FTIME time;
  bool operator==(const PackedPair &other) const {
    return PackedWord(date) == PackedWord(other.date) &&
           PackedWord(time) == PackedWord(other.time);
  }
};

// A moment the packed words cannot hold (before 1980 or after 2107), and a
// stamp the file system does not keep, read as zero words.
PackedPair PackLocal(const std::optional<std::time_t> &moment);

struct ResolvedPair {
  bool valid;
  std::optional<std::time_t> moment;  // none: zero words leave the stamp alone
};

// Interprets one date/time pair of a record sent to DosSetFileInfo: zero
// words leave that stamp alone, fields that no moment shows are invalid.
ResolvedPair ResolvePair(const PackedPair &pair);

}  // namespace os2_file

#endif  // ZYLUTIL_OS2_FILE_LOCAL_PAIRS_H
