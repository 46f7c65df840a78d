#!/usr/bin/env bash
# examples/stamp_tree.rexx under each host given, on a tree in a scratch
# directory, its name with a blank, some of its directories named with [, *
# and ?: a dry run lists every file and changes none; a run stamps every
# file and counts the answers, a file the system refuses (an immutable one,
# where root can make one) among them; a day out of range is error 40 and
# changes nothing; without the module it says so and exits 2.  The same on
# an NTFS volume under ntfs-3g, where every directory's link count is 1
# (as root, where one can be mounted); and a directory that cannot be read
# (as a user who is not root) is said, and makes the exit 1.  And names that
# hold carriage returns, line feeds, quotes, $() or leading dashes: each file
# is stamped by its whole name and nothing outside the tree is.  A symbolic
# link in the tree, to a file outside it, to a directory above it, or in a
# loop with another, is listed as skipped and never followed: the file
# outside keeps its stamp, and the run exits 0.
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
image="$scratch/volume.img"
volume="$scratch/volume"
unmount_volume() {
  if mountpoint -q "$volume" 2>/dev/null; then umount "$volume" || umount -l "$volume"; fi
}
check_cleanup() {
  chattr -i "$scratch/my tree/sub/locked" 2>/dev/null
  unmount_volume
}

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

# check_tree WHERE: every case on a tree made afresh at $tree.
check_tree() {
  local where=$1 file files locked name stamp wanted before
  chattr -i "$tree/sub/locked" 2>/dev/null
  rm -rf "$tree"
  mkdir -p "$tree/sub/deeper" "$tree/rel[1]" "$tree/st*r/q?"
  for file in a.txt sub/b.txt sub/deeper/c.txt sub/locked 'rel[1]/d.txt' 'st*r/q?/e.txt'; do
    echo "$file" > "$tree/$file"
    touch -d '2001-02-03 04:05:06' "$tree/$file"
  done
  files=6
  locked=0
  chattr +i "$tree/sub/locked" 2>/dev/null && locked=1
  before=$(stamps)

  run yes -n "$tree" 15 6 1999 14 30 58
  [ "$status" -eq 0 ] || fail "$label: $where: the dry run exits $status"
  [ "$(printf '%s\n' "$output" | grep -c '^would stamp ')" -eq "$files" ] ||
    fail "$label: $where: the dry run does not list all $files files"
  [ "$(stamps)" = "$before" ] || fail "$label: $where: the dry run changed a stamp"

  run yes "$tree" 32 6 1999 14 30 58
  [ "$status" -eq 40 ] || fail "$label: $where: day 32 exits $status, not 40"
  [ "$(stamps)" = "$before" ] || fail "$label: $where: day 32 changed a stamp"

  run no "$tree" 15 6 1999 14 30 58
  [ "$status" -eq 2 ] || fail "$label: $where: without the module it exits $status, not 2"
  grep -q 'ZYLUTIL package cannot be loaded' <<<"$output" ||
    fail "$label: $where: without the module it does not say so"

  for top in "$tree/rel[1]" "$tree/st*r" "$tree/st*r/q?"; do
    run yes -n "$top" 15 6 1999 14 30 58
    [ "$status" -eq 0 ] && [ "$(printf '%s\n' "$output" | grep -c '^would stamp ')" -eq 1 ] ||
      fail "$label: $where: '${top#"$tree/"}' is not taken as written"
  done

  run yes "$tree" 15 6 1999 14 30 58
  [ "$status" -eq "$locked" ] || fail "$label: $where: the run exits $status, not $locked"
  grep -q "^Answers: 0 (stamped) $((files - locked)) times, 1 (refused) $locked times\$" <<<"$output" ||
    fail "$label: $where: the answers are not counted as $((files - locked)) and $locked"
  while read -r name stamp; do
    wanted='1999-06-15 14:30:58'
    [ "$name" = sub/locked ] && [ "$locked" -eq 1 ] && wanted='2001-02-03 04:05:06'
    [ "$stamp" = "$wanted" ] || fail "$label: $where: $name is stamped $stamp, not $wanted"
  done < <(stamps)
  [ "$locked" -eq 1 ] || echo "($where: no immutable file could be made: no refusal was counted)"
}

# Names that a host or a shell would take apart: each file of the tree is
# stamped, by its whole name, and nothing else is, neither a file of the
# current directory named like a piece of one (a carriage return or a line
# feed cuts a host's output line) nor anything a piece could run.
check_odd_names() {
  local name names cwd="$scratch/cwd" wanted='1999-06-15 14:30:58'
  names=($'cr\rname' $'lf\nname' $'both\r\nname' $'tab\tname' "it's \"quoted\""
         '$(touch ran)' '`touch ran`' '-n' '--help' ' lead' 'trail ' '%0A' '%25' '100%')
  chattr -i "$tree/sub/locked" 2>/dev/null
  rm -rf "$tree" "$cwd"
  mkdir -p "$tree/sub" "$cwd"
  for name in "${names[@]}"; do
    echo x >"$tree/$name"
    echo x >"$tree/sub/$name"
  done
  # What a cut name would leave: its last piece, in the current directory.
  for name in name ' lead' 'trail '; do echo x >"$cwd/$name"; done
  touch -d '2001-02-03 04:05:06' "$tree"/* "$tree"/sub/* "$cwd"/*
  cd "$cwd" || return
  run yes "$tree" 15 6 1999 14 30 58
  cd "$OLDPWD" || return
  [ "$status" -eq 0 ] || fail "$label: odd names: the run exits $status, not 0"
  for name in "${names[@]}"; do
    for file in "$tree/$name" "$tree/sub/$name"; do
      [ "$(date -r "$file" '+%Y-%m-%d %H:%M:%S')" = "$wanted" ] ||
        fail "$label: odd names: $(printf '%q' "${file#"$scratch/"}") is not stamped"
    done
  done
  for file in "$cwd"/*; do
    [ "$(date -r "$file" '+%Y-%m-%d %H:%M:%S')" = '2001-02-03 04:05:06' ] ||
      fail "$label: odd names: $(printf '%q' "${file#"$scratch/"}"), outside the tree, was stamped"
  done
  [ ! -e "$cwd/ran" ] && [ ! -e "$tree/ran" ] || fail "$label: odd names: a piece of a name was run"
  rm -rf "$cwd"
}

# Links in the tree: skipped, said so, none followed, and no fault.
check_links() {
  local outside=$scratch/outside.txt link
  rm -rf "$tree"
  mkdir -p "$tree/sub"
  echo x >"$tree/a.txt"
  echo x >"$tree/sub/b.txt"
  echo x >"$outside"
  touch -d '2001-02-03 04:05:06' "$tree/a.txt" "$tree/sub/b.txt" "$outside"
  ln -s "$outside" "$tree/link-outside"
  ln -s loop-b "$tree/loop-a"
  ln -s loop-a "$tree/loop-b"
  ln -s .. "$tree/sub/up"
  for dry in -n ""; do
    run yes $dry "$tree" 15 6 1999 14 30 58
    [ "$status" -eq 0 ] || fail "$label: links${dry:+ (dry run)}: the run exits $status, not 0"
    for link in link-outside loop-a loop-b sub/up; do
      grep -q -x -F "skipped (a symbolic link, which a tree stamp does not follow): $tree/$link" \
        <<<"$output" || fail "$label: links${dry:+ (dry run)}: $link is not listed as skipped"
    done
    [ "$(date -r "$outside" '+%Y-%m-%d %H:%M:%S')" = '2001-02-03 04:05:06' ] ||
      fail "$label: links${dry:+ (dry run)}: the file outside the tree was stamped through a link"
  done
  grep -q '^Answers: 0 (stamped) 2 times, 1 (refused) 0 times$' <<<"$output" ||
    fail "$label: links: the tree's two files are not counted as stamped"
  [ "$(date -r "$tree/sub/b.txt" '+%Y-%m-%d %H:%M:%S')" = '1999-06-15 14:30:58' ] ||
    fail "$label: links: the tree's own file was not stamped"
  rm -f "$outside"
}

# A directory that cannot be read, as a user who is not root meets one.
check_unreadable() {
  rm -rf "$tree"
  mkdir -p "$tree/closed"
  echo x > "$tree/a.txt"
  echo x > "$tree/closed/b.txt"
  chmod 000 "$tree/closed"
  run yes "$tree" 15 6 1999 14 30 58
  chmod 755 "$tree/closed"
  [ "$status" -eq 1 ] || fail "$label: an unreadable directory: the run exits $status, not 1"
  grep -q 'closed.*Permission denied' <<<"$output" ||
    fail "$label: an unreadable directory is not named"
}

ntfs=""
if [ "$(id -u)" -eq 0 ] && [ -w /dev/fuse ] && command -v mkntfs >/dev/null &&
   command -v ntfs-3g >/dev/null && truncate -s 8M "$image" && mkdir "$volume" &&
   mkntfs -F -f -q "$image" >/dev/null 2>&1 && ntfs-3g "$image" "$volume" >/dev/null 2>&1; then
  ntfs=yes
else
  echo "(no NTFS volume can be mounted here: the NTFS tree is skipped)"
fi

for word in "$@"; do
  check_host "$word" || continue
  tree="$scratch/my tree"
  check_tree "a scratch directory"
  check_odd_names
  check_links
  if [ "$(id -u)" -ne 0 ]; then
    check_unreadable
  fi
  if [ -n "$ntfs" ]; then
    tree="$volume/top [1]"
    check_tree "an NTFS volume"
  fi
  oorexx_daemon_end
done
[ "$failures" -eq 0 ]
