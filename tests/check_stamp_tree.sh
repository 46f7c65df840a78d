#!/usr/bin/env bash
# examples/stamp_tree.rexx under each host given, on a tree in a scratch
# directory, its name with a blank: a dry run lists every file and changes none; a run stamps every
# file and counts the answers, a file the system refuses (an immutable one,
# where root can make one) among them; a day out of range is error 40 and
# changes nothing; without the module it says so and exits 2.
# Usage: check_stamp_tree.sh MODULE_DIR HOST...   (HOST as rexx/hosts.sh takes it)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/checks.sh
. "$here/rexx/checks.sh"
check_begin tree-check "$1"
shift
example="$here/../examples/stamp_tree.rexx"
# A blank in the directory's name, as users' trees have.
tree="$scratch/my tree"
check_cleanup() { chattr -i "$tree/sub/locked" 2>/dev/null; }

# stamps: every file's last-write time, one line each, in name order.
stamps() { find "$tree" -type f -printf '%P %TY-%Tm-%Td %TH:%TM:%.2TS\n' | sort; }
# run WITH_MODULE(yes|no) ARGUMENTS...: output in $output, status in $status
run() {
  local path
  path=$(library_path "$1")
  shift
  status=0
  output=$(LD_LIBRARY_PATH="$path" "${interpreter[@]}" "$example" "$@" </dev/null 2>&1) ||
    status=$?
  printf '%s\n' "$output" | sed "s|^|$label: |"
}

for word in "$@"; do
  check_host "$word" || continue
  chattr -i "$tree/sub/locked" 2>/dev/null
  rm -rf "$tree"
  mkdir -p "$tree/sub/deeper"
  for file in a.txt sub/b.txt sub/deeper/c.txt sub/locked; do
    echo "$file" > "$tree/$file"
    touch -d '2001-02-03 04:05:06' "$tree/$file"
  done
  files=4
  locked=0
  chattr +i "$tree/sub/locked" 2>/dev/null && locked=1
  before=$(stamps)

  run yes -n "$tree" 15 6 1999 14 30 58
  [ "$status" -eq 0 ] || fail "$label: the dry run exits $status"
  [ "$(printf '%s\n' "$output" | grep -c '^would stamp ')" -eq "$files" ] ||
    fail "$label: the dry run does not list all $files files"
  [ "$(stamps)" = "$before" ] || fail "$label: the dry run changed a stamp"

  run yes "$tree" 32 6 1999 14 30 58
  [ "$status" -eq 40 ] || fail "$label: day 32 exits $status, not 40"
  [ "$(stamps)" = "$before" ] || fail "$label: day 32 changed a stamp"

  run no "$tree" 15 6 1999 14 30 58
  [ "$status" -eq 2 ] || fail "$label: without the module it exits $status, not 2"
  printf '%s\n' "$output" | grep -q 'ZYLUTIL package cannot be loaded' ||
    fail "$label: without the module it does not say so"

  run yes "$tree" 15 6 1999 14 30 58
  [ "$status" -eq "$locked" ] || fail "$label: the run exits $status, not $locked"
  printf '%s\n' "$output" | grep -q "^Answers: 0 (stamped) $((files - locked)) times, 1 (refused) $locked times\$" ||
    fail "$label: the answers are not counted as $((files - locked)) and $locked"
  while read -r name stamp; do
    wanted='1999-06-15 14:30:58'
    [ "$name" = sub/locked ] && [ "$locked" -eq 1 ] && wanted='2001-02-03 04:05:06'
    [ "$stamp" = "$wanted" ] || fail "$label: $name is stamped $stamp, not $wanted"
  done < <(stamps)
  oorexx_daemon_end
done
[ "$locked" -eq 1 ] || echo "(no immutable file could be made here: no refusal was counted)"
[ "$failures" -eq 0 ]
