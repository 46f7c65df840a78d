// Civil times in the packed 16-bit date and time words of the file system
// (FDATE and FTIME), as the stamp's arguments are encoded and a file's stamps
// are read back.
#ifndef ZYLUTIL_OS2_FILE_PACKED_CIVIL_H
#define ZYLUTIL_OS2_FILE_PACKED_CIVIL_H

#include <cstdint>

#include "civil_time/civil_time.h"
#include "os2_file/os2_types.h"

constexpr int kPackedBaseYear = 1980;
constexpr int kPackedLastYear = kPackedBaseYear + 127;

// The words from their fields, each field cut to its width, and back.
constexpr FDATE PackFDate(unsigned day, unsigned month, unsigned years_since_1980) {
  return FDATE{static_cast<std::uint16_t>((day & 0x1F) | (month & 0x0F) << 5 |
                                          (years_since_1980 & 0x7F) << 9)};
}
constexpr FTIME PackFTime(unsigned twosecs, unsigned minutes, unsigned hours) {
  return FTIME{static_cast<std::uint16_t>((twosecs & 0x1F) | (minutes & 0x3F) << 5 |
                                          (hours & 0x1F) << 11)};
}
constexpr unsigned FDateDay(FDATE date) { return date.word & 0x1Fu; }
constexpr unsigned FDateMonth(FDATE date) { return date.word >> 5 & 0x0Fu; }
constexpr unsigned FDateYears(FDATE date) { return date.word >> 9 & 0x7Fu; }
constexpr unsigned FTimeTwoSecs(FTIME time) { return time.word & 0x1Fu; }
constexpr unsigned FTimeMinutes(FTIME time) { return time.word >> 5 & 0x3Fu; }
constexpr unsigned FTimeHours(FTIME time) { return time.word >> 11 & 0x1Fu; }

static_assert(PackFDate(15, 6, 19).word == 0x26CF, "15 June 1999");
static_assert(PackFTime(29, 30, 14).word == 0x73DD, "14:30:58");

// The packed words of a civil date and time.  The year must lie from 1980 to
// 2107; a second is kept to the even second at or below it, and a leap
// second as 58.
inline void PackCivil(const CivilTime &civil, FDATE *date, FTIME *time) {
  const int second = civil.second > 59 ? 59 : civil.second;
  *date = PackFDate(static_cast<unsigned>(civil.day), static_cast<unsigned>(civil.month),
                    static_cast<unsigned>(civil.year - kPackedBaseYear));
  *time = PackFTime(static_cast<unsigned>(second / 2), static_cast<unsigned>(civil.minute),
                    static_cast<unsigned>(civil.hour));
}

// The fields that packed words hold, as they are: words that name no real
// date (day 0, month 13, hour 24 ...) come back as such.
inline CivilTime UnpackCivil(FDATE date, FTIME time) {
  return CivilTime{kPackedBaseYear + static_cast<int>(FDateYears(date)),
                   static_cast<int>(FDateMonth(date)),
                   static_cast<int>(FDateDay(date)),
                   static_cast<int>(FTimeHours(time)),
                   static_cast<int>(FTimeMinutes(time)),
                   static_cast<int>(FTimeTwoSecs(time)) * 2};
}

// The 16-bit word an FDATE or FTIME is.
template <class Packed>
constexpr std::uint16_t PackedWord(const Packed &packed) {
  return packed.word;
}

#endif  // ZYLUTIL_OS2_FILE_PACKED_CIVIL_H
