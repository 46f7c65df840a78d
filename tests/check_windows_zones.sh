#!/usr/bin/env bash
# The round trip that a Windows user checks, in every zone Wine has: under
# regina.exe in Wine, the local times at the edges of every change of the
# host's clock from 1980 to 1999 are stamped and read back by that clock
# (rexx/sweep_zone_changes.rexx, which finds the changes by the same clock)
# as the time given; a time the clock skips answers 1 and changes nothing.
#   - With TZ removed before the host starts, in each zone of tzdata's
#     zone1970.tab and each of its whole-hour Etc zones, which Wine takes
#     for its own zone (the Windows key that matches, or one of its own
#     where none does): the C runtime's clock is then the system's zone.
#   - With TZ set before the host starts, as a user sets it in cmd, in each
#     form the C runtime reads in its own way (a POSIX rule, blanks, odd
#     offsets, digits for a name, a Unix zone name), with Wine's zone
#     Berlin's.
# Each line says the zone (and TZ), the Windows key Wine took, and what was
# stamped; a failure says each time that did not hold; a case that Wine
# started no host for is made again (below), and says so.  Cases run side by
# side, CTEST_PARALLEL_LEVEL (else one per core) at once.
# Usage: check_windows_zones.sh REGINA_WINDOWS_DIR DLL_DIR ZONE_KEY_EXE
#   (WINEPREFIX set)
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/hosts.sh
. "$here/rexx/hosts.sh"
[ $# -eq 3 ] || { echo "check_windows_zones.sh: give the regina.exe directory, the DLL's, and zone_key.exe" >&2; exit 2; }
[ -n "${WINEPREFIX:-}" ] || { echo "check_windows_zones.sh: no WINEPREFIX: a Wine prefix of the run's own, please" >&2; exit 2; }
zoneinfo=/usr/share/zoneinfo
[ -f "$zoneinfo/zone1970.tab" ] || { echo "check_windows_zones.sh: no $zoneinfo/zone1970.tab (tzdata)" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-windows-zones-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_windows_zones.sh: interrupted" >&2; exit 130' HUP INT TERM
WINEPATH=$(windows_path "$2")
export WINEPATH WINEDEBUG=-all
export ZYL_ZONES_HOST ZYL_ZONES_KEY ZYL_ZONES_SWEEP ZYL_ZONES_SCRATCH=$scratch
ZYL_ZONES_HOST=$(windows_path "$1/regina.exe")
ZYL_ZONES_KEY=$(windows_path "$3")
ZYL_ZONES_SWEEP=$(windows_path "$here/rexx/sweep_zone_changes.rexx")

# sweep NUMBER ZONE TZ: one case, in Wine's zone ZONE with TZ removed ("-")
# or set to TZ in cmd; one line.
sweep() {
  local number=$1 zone=$2 tz=$3 file=$ZYL_ZONES_SCRATCH/$1.txt said output status=0
  printf 'x\n' >"$file"
  if [ "$tz" = - ]; then
    printf '@set TZ=\r\n' >"$ZYL_ZONES_SCRATCH/$number.cmd"
    said=$zone
  else
    printf '@set TZ=%s\r\n' "$tz" >"$ZYL_ZONES_SCRATCH/$number.cmd"
    said="$zone, TZ='$tz'"
  fi
  printf '@"%s"\r\n@"%s" "%s" "%s"\r\n' "$ZYL_ZONES_KEY" "$ZYL_ZONES_HOST" "$ZYL_ZONES_SWEEP" \
    "$(windows_path "$file")" >>"$ZYL_ZONES_SCRATCH/$number.cmd"
  # Wine now and then starts no process (seen: about once in 3,000 starts
  # under wine64 8.0, a program that never ran, with no word under
  # WINEDEBUG=-all, or cmd's "Can't recognize" of a program that is there).
  # Where the sweep never ran, so that nothing of the library was seen, the
  # case is made again, at most twice, and says so.  A host that crashed
  # says "Unhandled", and is not made again.
  local attempt
  for attempt in 1 2 3; do
    status=0
    # Without TMPDIR, which Debian 13's Wine 10 aborts on (cmake/windows.cmake).
    output=$(env -u TMPDIR TZ="$zone" "${ZYL_WINE:-wine64}" cmd /c \
               "$(windows_path "$ZYL_ZONES_SCRATCH/$number.cmd")" </dev/null 2>&1) || status=$?
    output=${output//$'\r'/}
    if [ "$attempt" -lt 3 ] && ! grep -q -E '^[0-9]+ changes, ' <<<"$output" &&
       ! grep -q 'Unhandled' <<<"$output"; then
      echo "again: $said: Wine started no host (exit $status: ${output//$'\n'/ | })"
      continue
    fi
    break
  done
  # The key's line, then the sweep's.
  if [ "$status" -eq 0 ] && [ "$(wc -l <<<"$output")" -eq 2 ]; then
    echo "ok: $said (Windows key: $(head -n 1 <<<"$output")): $(tail -n 1 <<<"$output")"
  else
    echo "FAILED: $said (exit $status): ${output//$'\n'/ | }"
  fi
}
export -f sweep windows_path

# The cases, one per line: number, Wine's zone, TZ.  Etc/GMT+12 down to
# Etc/GMT-14 are the zones of Windows's keys named by offset alone.
{
  sed -n 's/^[^#][^\t]*\t[^\t]*\t\([^\t]*\).*/\1\t-/p' "$zoneinfo/zone1970.tab" | sort
  for hours in $(seq -14 12); do
    case $hours in
      0) echo "Etc/UTC	-" ;;
      -*) printf 'Etc/GMT%s\t-\n' "$hours" ;;
      *) printf 'Etc/GMT+%s\t-\n' "$hours" ;;
    esac
  done
  for tz in UTC 'EST5EDT ' ' EST5EDT' EST5EDT4 'EST 5' EST5:0EDT JST-9:60 JST-9:00:99 XYZ25 XYZ-25 \
            123-9 A1B-2C3 EST- EST5EDT,M3.2.0,M11.1.0 JST-9 EST5EDT IST-5:30 Europe/Berlin; do
    printf 'Europe/Berlin\t%s\n' "$tz"
  done
} | awk -F '\t' '{ printf "%d\t%s\t%s\n", NR, $1, $2 }' >"$scratch/cases"

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
tr '\t' '\0' <"$scratch/cases" | tr '\n' '\0' |
  xargs -0 -n 3 -P "$jobs" bash -c 'sweep "$@"' sweep >"$scratch/results"
sort "$scratch/results"
cases=$(wc -l <"$scratch/cases")
held=$(grep -c '^ok: ' "$scratch/results")
keys=$(sed -n 's/^ok: .* (Windows key: \(.*\)): [0-9]* changes, .*/\1/p' "$scratch/results" | sort -u | wc -l)
echo "check_windows_zones.sh: $held of $cases cases held, in $keys Windows keys," \
     "$(awk '/^ok: /{ for (i = 1; i <= NF; i++) if ($(i + 1) == "changes,") c += $i } END { print c + 0 }' "$scratch/results") changes;" \
     "$(grep -c '^again: ' "$scratch/results") made again where Wine started no host"
[ "$held" -eq "$cases" ]
