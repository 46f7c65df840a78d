// Prints the Windows key of the zone the system is in, "(none)" where it
// has none (a zone Wine makes of a Unix one that matches no key), so that
// the zone check can say which of Wine's zones each case was in.
#include <windows.h>

#include <cstdio>

int main() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 1;
  std::printf("%ls\n", zone.TimeZoneKeyName[0] != L'\0' ? zone.TimeZoneKeyName : L"(none)");
  return 0;
}
