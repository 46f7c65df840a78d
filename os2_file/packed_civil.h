// Civil times in the packed 16-bit date and time words of the file system
// (FDATE and FTIME), as the stamp's arguments are encoded and a file's stamps
// are read back.
#ifndef ZYLUTIL_OS2_FILE_PACKED_CIVIL_H
#define ZYLUTIL_OS2_FILE_PACKED_CIVIL_H

#include <cstdint>
#include <cstring>

#include "civil_time/civil_time.h"
#include "os2_file/os2_file.h"

constexpr int kPackedBaseYear = 1980;
constexpr int kPackedLastYear = kPackedBaseYear + 127;

// The packed words of a civil date and time.  The year must lie from 1980 to
// 2107; a second is kept to the even second at or below it, and a leap
// second as 58.
inline void PackCivil(const CivilTime &civil, FDATE *date, FTIME *time) {
  const int second = civil.second > 59 ? 59 : civil.second;
  date->day = static_cast<std::uint16_t>(civil.day) & 0x1F;
  date->month = static_cast<std::uint16_t>(civil.month) & 0x0F;
  date->year = static_cast<std::uint16_t>(civil.year - kPackedBaseYear) & 0x7F;
  time->twosecs = static_cast<std::uint16_t>(second / 2) & 0x1F;
  time->minutes = static_cast<std::uint16_t>(civil.minute) & 0x3F;
  time->hours = static_cast<std::uint16_t>(civil.hour) & 0x1F;
}

// The fields that packed words hold, as they are: words that name no real
// date (day 0, month 13, hour 24 ...) come back as such.
inline CivilTime UnpackCivil(FDATE date, FTIME time) {
  return CivilTime{kPackedBaseYear + date.year, date.month,   date.day,
                   time.hours,                  time.minutes, time.twosecs * 2};
}

// The 16-bit word an FDATE or FTIME is stored as.
template <class Packed>
inline std::uint16_t PackedWord(const Packed &packed) {
  static_assert(sizeof packed == 2, "a packed date or time");
  std::uint16_t word;
  std::memcpy(&word, &packed, sizeof word);
  return word;
}

#endif  // ZYLUTIL_OS2_FILE_PACKED_CIVIL_H
