#!/usr/bin/env bash
# The zip's examples as a Windows user runs them: unpacked from the zip, run
# by regina.exe under Wine from the examples directory, with ZYLUTIL.DLL
# from the zip's x64\ beside regina.exe, and without it.  stamp_file.rexx
# stamps its scratch file in TEMP and leaves nothing there, and without the
# DLL gives Windows's advice (no Linux command) and makes nothing;
# stamp_tree.rexx stamps every file of a tree, names with blanks, &, % and
# parentheses among them (read back from Linux), and names that end in a
# blank or a dot, each by its own name (Windows strips them from a plain
# name, which would stamp the file beside it twice); lists them with -n and
# changes nothing; refuses a directory that is none; where dir fails (Wine's
# crashes in a loop of links) stamps and lists nothing and exits 1; and
# says when the package cannot be loaded, and where the DLL goes.  Each runs
# with only what Windows has (cmd).
# Usage: check_windows_examples.sh ZIP REGINA_WINDOWS_DIR   (WINEPREFIX set)
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/hosts.sh
. "$here/rexx/hosts.sh"
[ $# -eq 2 ] || { echo "check_windows_examples.sh: give the zip and the regina.exe directory" >&2; exit 2; }
[ -n "${WINEPREFIX:-}" ] || { echo "check_windows_examples.sh: no WINEPREFIX: a Wine prefix of the run's own, please" >&2; exit 2; }
zip=$1
regina_dir=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-windows-examples-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_windows_examples.sh: interrupted" >&2; exit 130' HUP INT TERM
failures=0
fail() { echo "not ok $*"; failures=$((failures + 1)); }
export WINEDEBUG=-all
wine=${ZYL_WINE:-wine64}

(cd "$scratch" && cmake -E tar xf "$zip") || { echo "check_windows_examples.sh: $zip does not unpack"; exit 1; }
unpacked=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d -name 'ZYLUTIL-*')
examples=$unpacked/examples
# A Regina installed as a user has it, with the DLL beside regina.exe, and
# one without.
mkdir -p "$scratch/with" "$scratch/without"
cp "$regina_dir"/regina.exe "$regina_dir"/regina.dll "$scratch/with/"
cp "$regina_dir"/regina.exe "$regina_dir"/regina.dll "$scratch/without/"
cp "$unpacked/x64/ZYLUTIL.DLL" "$scratch/with/"
# Windows's TEMP in the prefix, for the user Wine runs as.
temp=$WINEPREFIX/drive_c/users/$(id -un)/Temp
mkdir -p "$temp"

# run WITH|WITHOUT EXAMPLE ARGUMENTS...: in the examples directory, in UTC
# (Wine's zone follows TZ); $output (without carriage returns), $status.
run() {
  local regina=$scratch/$1/regina.exe example=$2
  shift 2
  status=0
  output=$(cd "$examples" && TZ=UTC0 env -u TMPDIR "$wine" "$regina" "$example" "$@" </dev/null 2>&1) ||
    status=$?
  output=${output//$'\r'/}
  printf '%s\n' "$output" | sed "s|^|$example: |"
}
in_temp() { find "$temp" -mindepth 1 -name 'zylutil-example-*' | head -n 3; }
mtimes() { find "$tree" -type f -printf '%TY-%Tm-%Td %TH:%TM:%.2TS\n' | sort -u; }

# stamp_file.rexx
before=$(ls -A "$examples")
run without stamp_file.rexx
[ "$status" -eq 2 ] || fail "stamp_file.rexx without the DLL exits $status, not 2"
grep -q 'beside regina.exe' <<<"$output" || fail "stamp_file.rexx without the DLL gives no Windows advice"
! grep -q -E 'LD_LIBRARY_PATH|dpkg|cmake --install' <<<"$output" ||
  fail "stamp_file.rexx without the DLL gives Linux advice"
[ -z "$(in_temp)" ] && [ "$(ls -A "$examples")" = "$before" ] ||
  fail "stamp_file.rexx without the DLL made a file"
run with stamp_file.rexx
[ "$status" -eq 0 ] || fail "stamp_file.rexx exits $status, not 0"
grep -q '^Answer:  0' <<<"$output" || fail "stamp_file.rexx did not answer 0"
grep -q '^After:   1999-06-15 14:30:58' <<<"$output" || fail "stamp_file.rexx did not stamp"
grep -q '^File: .*\\zylutil-example-' <<<"$output" || fail "stamp_file.rexx made no file in TEMP"
[ -z "$(in_temp)" ] || fail "stamp_file.rexx left $(in_temp) in TEMP"
[ "$(ls -A "$examples")" = "$before" ] || fail "stamp_file.rexx made a file beside itself"

# stamp_tree.rexx, on a tree whose names cmd would take apart unquoted.
tree="$scratch/my tree"
mkdir -p "$tree/sub dir (2)"
for name in a.txt 'sub dir (2)/b & c.txt' 'sub dir (2)/d %PATH% ^e.txt'; do
  echo x >"$tree/$name"
  touch -d '2001-02-03 04:05:06 UTC' "$tree/$name"
done
run with stamp_tree.rexx -n "$(windows_path "$tree")" 15 6 1999 14 30 58
[ "$status" -eq 0 ] || fail "stamp_tree.rexx -n exits $status, not 0"
[ "$(printf '%s\n' "$output" | grep -c '^would stamp ')" -eq 3 ] || fail "stamp_tree.rexx -n does not list 3 files"
[ "$(mtimes)" = '2001-02-03 04:05:06' ] || fail "stamp_tree.rexx -n changed a stamp"
run with stamp_tree.rexx "$(windows_path "$tree")" 15 6 1999 14 30 58
[ "$status" -eq 0 ] || fail "stamp_tree.rexx exits $status, not 0"
grep -q '^Answers: 0 (stamped) 3 times, 1 (refused) 0 times$' <<<"$output" ||
  fail "stamp_tree.rexx does not count 3 stamps"
[ "$(mtimes)" = '1999-06-15 14:30:58' ] || fail "stamp_tree.rexx did not stamp every file: $(mtimes | paste -sd' ')"
# Names that end in a blank or a dot, beside the names Windows would make of
# them: each of the four stamped once, by its own name.
odd="$scratch/odd ends"
mkdir -p "$odd"
for name in 'x.txt' 'x.txt ' 'y' 'y.'; do
  echo x >"$odd/$name"
  touch -d '2001-02-03 04:05:06 UTC' "$odd/$name"
done
run with stamp_tree.rexx "$(windows_path "$odd")" 15 6 1999 14 30 58
[ "$status" -eq 0 ] || fail "stamp_tree.rexx on names ending in a blank or a dot exits $status, not 0"
grep -q '^Answers: 0 (stamped) 4 times, 1 (refused) 0 times$' <<<"$output" ||
  fail "stamp_tree.rexx does not count 4 stamps of names ending in a blank or a dot"
for name in 'x.txt' 'x.txt ' 'y' 'y.'; do
  [ "$(date -u -r "$odd/$name" '+%F %T')" = '1999-06-15 14:30:58' ] ||
    fail "stamp_tree.rexx did not stamp '$name' by its own name"
done
# A loop of links, which Wine's dir follows until it crashes: nothing listed,
# nothing stamped, exit 1.
loop="$scratch/loop"
mkdir -p "$loop/sub"
echo x >"$loop/a.txt"
touch -d '2001-02-03 04:05:06 UTC' "$loop/a.txt"
ln -s .. "$loop/sub/up"
for dry in -n ""; do
  run with stamp_tree.rexx $dry "$(windows_path "$loop")" 15 6 1999 14 30 58
  [ "$status" -eq 1 ] || fail "stamp_tree.rexx $dry where dir fails exits $status, not 1"
  ! grep -q '^would stamp ' <<<"$output" || fail "stamp_tree.rexx -n where dir fails lists what dir wrote"
  grep -q 'could not list' <<<"$output" || fail "stamp_tree.rexx $dry where dir fails does not say so"
  [ "$(date -u -r "$loop/a.txt" '+%F %T')" = '2001-02-03 04:05:06' ] ||
    fail "stamp_tree.rexx $dry where dir fails stamped a file"
done
run with stamp_tree.rexx "$(windows_path "$scratch/no such dir")" 15 6 1999 14 30 58
[ "$status" -eq 2 ] || fail "stamp_tree.rexx on no directory exits $status, not 2"
run without stamp_tree.rexx "$(windows_path "$tree")" 15 6 1999 14 30 58
[ "$status" -eq 2 ] || fail "stamp_tree.rexx without the DLL exits $status, not 2"
grep -q 'cannot be loaded' <<<"$output" || fail "stamp_tree.rexx without the DLL does not say so"
grep -q 'beside regina.exe' <<<"$output" || fail "stamp_tree.rexx without the DLL does not say where it goes"
[ "$(ls -A "$examples")" = "$before" ] || fail "the examples left files beside themselves"

echo "the zip's examples under regina.exe in Wine: $failures failed"
[ "$failures" -eq 0 ]
