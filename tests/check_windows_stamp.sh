#!/usr/bin/env bash
# A stamp by the Windows DLL under regina.exe in Wine, read back from Linux
# (stat, not the Windows side's view) and by the host's own clock: the
# last-access and last-write times of a file in a scratch directory of this
# check's own are the moment that host's clock (its C runtime's localtime)
# shows as the local time given, and its contents are as they were.  With
# TZ as Wine passes it on from Linux (a Unix zone name, which the runtime
# reads in its own way), and as a Windows user sets it in cmd before
# starting the host, with Wine's zone Berlin's; and where the script sets
# TZ, which the runtime, having read it at its start, does not follow; and
# with a DLL named rexxapi.dll (FAKE_REXXAPI_DIR's, no ooRexx) loaded by
# the program, which leaves the host Regina.
# The creation time Wine does not keep (test_os2_file_win32_calls shows what
# the DLL gives SetFileTime).
# Usage: check_windows_stamp.sh REGINA_WINDOWS_DIR DLL_DIR FAKE_REXXAPI_DIR
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/hosts.sh
. "$here/rexx/hosts.sh"
[ $# -eq 3 ] || { echo "check_windows_stamp.sh: give the regina.exe directory, the DLL's, and the stand-in rexxapi.dll's" >&2; exit 2; }
regina_dir=$1
WINEPATH="$(windows_path "$2");$(windows_path "$3")"
export WINEPATH WINEDEBUG=-all
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-windows-stamp-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_windows_stamp.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
host=$(windows_path "$regina_dir/regina.exe")

# stamp_and_check SAID "DAY MONTH YEAR HOUR MINUTE SECOND" WANTED SHOWN FIRST
# COMMAND...: runs the host by COMMAND on a script that does FIRST, stamps
# that local time, and says what the host's own clock shows for the file's
# time (its C runtime's localtime, as STREAM(..., 'QUERY TIMESTAMP') reads
# it) and for WANTED (TIME()).  Linux must read back WANTED (seconds since
# 1970), and the host must show SHOWN for it.
stamp_and_check() {
  local said=$1 when=$2 wanted=$3 shown=$4 first=$5 file answer access write
  shift 5
  file=$scratch/stamped.txt
  printf 'contents stay\n' >"$file"
  touch -d '2020-01-01 00:00:00' "$file"
  cat >"$scratch/stamp.rexx" <<REXX
$first
call RxFuncAdd 'ZylSetFileTimestamp', 'ZYLUTIL', 'ZylSetFileTimestamp'
file = '$(windows_path "$file")'
say ZylSetFileTimestamp(file, ${when// /, })
say stream(file, 'c', 'query timestamp')
say date('I', $wanted, 'T') time('N', $wanted, 'T')
REXX
  answer=$("$@" 2>&1)
  answer=${answer//$'\r'/}
  read -r access write <<<"$(stat -c '%X %Y' "$file")"
  if [ "$answer" = "0"$'\n'"$shown"$'\n'"$shown" ] && [ "$access" = "$wanted" ] &&
     [ "$write" = "$wanted" ] && [ "$(cat "$file")" = "contents stay" ]; then
    echo "ok: $said: $when answered 0; Linux reads $wanted; the host's clock shows $shown"
  else
    echo "FAILED: $said: $when answered, and the host showed, '${answer//$'\n'/ | }';" \
         "last access $access, last write $write; wanted $wanted and $shown"
    status=1
  fi
}

# TZ as Wine passes it on from Linux, where it chooses Wine's zone too: the
# zone, the local time stamped, the moment Linux must read back, and what
# the host's clock shows.  A Unix zone name is no zone to the C runtime,
# which reads it as its first three letters, offset 0 and a summer name: UTC
# with the United States' summer hour.  The stamp follows that clock all
# the same, as the host shows it: Berlin's 30 September 1985 is summer time
# by it, New York's 20 March 1995 is not, and so is June in a zone that has
# no Windows key (Australia/Lord_Howe).
june='15 6 1995 14 30 58'
for case in "UTC0|$june|803226658|1995-06-15 14:30:58" \
            "Europe/Berlin|$june|803223058|1995-06-15 14:30:58" \
            "Europe/Berlin|30 9 1985 12 0 0|496926000|1985-09-30 12:00:00" \
            "America/New_York|20 3 1995 12 0 0|795700800|1995-03-20 12:00:00" \
            "Australia/Lord_Howe|$june|803223058|1995-06-15 14:30:58"; do
  IFS='|' read -r zone when wanted shown <<<"$case"
  stamp_and_check "TZ=$zone" "$when" "$wanted" "$shown" "" \
    env -u TMPDIR TZ="$zone" "${ZYL_WINE:-wine64}" "$regina_dir/regina.exe" "$(windows_path "$scratch/stamp.rexx")"
done

# TZ as a Windows user sets it, in cmd before the host starts ("" for
# removed: the zone Windows is set to, by its rules of now), with Wine's
# zone Berlin's; what the script does first; the moment Linux must read
# back; and what the host's clock shows.  The host's C runtime reads TZ
# once, at its start, so a TZ the program sets moves neither its clock nor
# the stamp.
for case in "||803219458|1995-06-15 14:30:58" "JST-9||803194258|1995-06-15 14:30:58" \
            "EST5EDT||803241058|1995-06-15 14:30:58" "IST-5:30||803206858|1995-06-15 14:30:58" \
            "|call value 'TZ', 'JST-9', 'ENVIRONMENT'|803219458|1995-06-15 14:30:58" \
            "JST-9|call RxFuncAdd 'FakeRexxapiLoaded', 'rexxapi', 'FakeRexxapiLoaded'; if FakeRexxapiLoaded() \\= 1 then say 'no rexxapi'|803194258|1995-06-15 14:30:58"; do
  IFS='|' read -r tz first wanted shown <<<"$case"
  printf '@set TZ=%s\r\n@"%s" "%s"\r\n' "$tz" "$host" "$(windows_path "$scratch/stamp.rexx")" \
    >"$scratch/stamp.cmd"
  stamp_and_check "cmd's TZ ${tz:-removed}${first:+, then $first}" "$june" "$wanted" "$shown" "$first" \
    env -u TMPDIR TZ=Europe/Berlin "${ZYL_WINE:-wine64}" cmd /c "$(windows_path "$scratch/stamp.cmd")"
done
exit "$status"
