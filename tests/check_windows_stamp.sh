#!/usr/bin/env bash
# A stamp by the Windows DLL under regina.exe in Wine, read back from Linux
# (stat, not the Windows side's view): the last-access and last-write times
# of a file in a scratch directory of this check's own are the moment, in
# UTC, in a zone with summer time and in a zone that has no Windows key
# (whose rules of today the stamp then follows), and its contents are as
# they were.
# The creation time Wine does not keep (test_os2_file_win32_calls shows what
# the DLL gives SetFileTime).
# Usage: check_windows_stamp.sh REGINA_WINDOWS_DIR DLL_DIR
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/hosts.sh
. "$here/rexx/hosts.sh"
[ $# -eq 2 ] || { echo "check_windows_stamp.sh: give the regina.exe directory and the DLL's" >&2; exit 2; }
regina_dir=$1
WINEPATH=$(windows_path "$2")
export WINEPATH WINEDEBUG=-all
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-windows-stamp-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_windows_stamp.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
# zone, the moment Linux must read back (seconds since 1970).
# Australia/Lord_Howe has no Windows zone key: Wine gives the zone's rules
# of today alone, whose June is UTC+10:30 as in 1995.
for case in "UTC0 803226658" "Europe/Berlin 803219458" "Australia/Lord_Howe 803188858"; do
  read -r zone wanted <<<"$case"
  file=$scratch/stamped.txt
  printf 'contents stay\n' >"$file"
  touch -d '2020-01-01 00:00:00' "$file"
  cat >"$scratch/stamp.rexx" <<REXX
call RxFuncAdd 'ZylSetFileTimestamp', 'ZYLUTIL', 'ZylSetFileTimestamp'
say ZylSetFileTimestamp('$(windows_path "$file")', 15, 6, 1995, 14, 30, 58)
REXX
  answer=$(TZ=$zone env -u TMPDIR "${ZYL_WINE64:-wine64}" "$regina_dir/regina.exe" "$(windows_path "$scratch/stamp.rexx")" 2>&1)
  answer=${answer//$'\r'/}
  read -r access write <<<"$(stat -c '%X %Y' "$file")"
  if [ "$answer" = 0 ] && [ "$access" = "$wanted" ] && [ "$write" = "$wanted" ] &&
     [ "$(cat "$file")" = "contents stay" ]; then
    echo "ok: TZ=$zone: answered 0; last access and last write $wanted as Linux reads them"
  else
    echo "FAILED: TZ=$zone: answered '$answer'; last access $access, last write $write, wanted $wanted"
    status=1
  fi
done
exit "$status"
