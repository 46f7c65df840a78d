#!/usr/bin/env bash
# ZylSetFileTimestamp under each host given, on an NTFS volume under ntfs-3g,
# the file system whose creation time a program can set: an image made in a
# scratch directory and mounted there, unmounted on every way out.  The
# creation, last-access and last-write times all become the asked moment (a
# year before 1980 as 1980, an odd second one lower, a time just after the
# spring change with TZ set); a non-owner on a volume mounted with
# permissions, and a read-only mount, answer 1 and change nothing.  The
# times are read from the image by ntfsinfo once ntfs-3g has let go of it,
# as Windows would find them, never from the kernel's cache of the file.
# Exits 77 where no such volume can be mounted here.
# Usage: check_ntfs_creation.sh MODULE_DIR HOST...   (HOST as rexx/hosts.sh takes it)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/checks.sh
. "$here/rexx/checks.sh"
check_begin ntfs-check "$1"
shift
image="$scratch/volume.img"
volume="$scratch/volume"
# A host run by nobody gets the program and the module from a directory of
# nobody's own, where an ooRexx also starts its daemon.
nobodys=""
stop_nobodys_daemon() {
  [ -n "$nobodys" ] || return 0
  oorexx_daemon_stop "$nobodys"
  rm -rf "$nobodys"
  nobodys=""
}
# ntfs-3g writes out what it keeps of the volume after the unmount returns,
# and holds the image open until it is done.
unmount_volume() {
  if mountpoint -q "$volume" 2>/dev/null; then umount "$volume" || umount -l "$volume"; fi
  local tries=0
  while [ "$tries" -lt 500 ] && [ -n "$(find /proc/[0-9]*/fd -lname "$image" -print -quit 2>/dev/null)" ]; do
    sleep 0.02
    tries=$((tries + 1))
  done
}
check_cleanup() {
  stop_nobodys_daemon
  unmount_volume
}
skip() { echo "$*: skipped"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "mounting ntfs-3g needs root"
[ -w /dev/fuse ] || skip "no /dev/fuse"
for tool in mkntfs ntfs-3g ntfsinfo; do
  command -v "$tool" >/dev/null || skip "no $tool (Debian's ntfs-3g)"
done
truncate -s 8M "$image" && mkdir "$volume" && mkntfs -F -f -q "$image" >/dev/null 2>&1 ||
  skip "no NTFS image could be made"
# mount_volume OPTIONS: the volume mounted afresh with ntfs-3g's OPTIONS.
mount_volume() {
  unmount_volume
  ntfs-3g "$image" "$volume" -o "$1" >"$scratch/mount.log" 2>&1 ||
    skip "ntfs-3g cannot mount here ($(tail -n 1 "$scratch/mount.log"))"
  mounted_with=$1
}
# volume_times FILE: its "CREATION ACCESS WRITE" in UTC as the volume holds
# them, in $STANDARD_INFORMATION (the times Windows shows); the volume is
# mounted again as it was.
volume_times() {
  local fields when shown=()
  unmount_volume
  fields=$(ntfsinfo -F "/$1" "$image" 2>/dev/null | awk -F':[ \t]+' '
    /^Dumping attribute/ { standard = /STANDARD_INFORMATION/ }
    standard && /File Creation Time/ { creation = $2 }
    standard && /Last Accessed Time/ { access = $2 }
    standard && /File Altered Time/ { write = $2 }
    END { print creation "|" access "|" write }')
  IFS='|' read -r -a fields <<<"$fields"
  for when in "${fields[@]}"; do shown+=("$(date -u -d "$when" '+%F %T' 2>/dev/null || echo '?')"); done
  mount_volume "$mounted_with"
  echo "${shown[*]}"
}
mount_volume rw
cp "$here/rexx/fixtures/stamp_one.rexx" "$module_dir/libzylutil.so" "$volume/"
ln -s libzylutil.so "$volume/libZYLUTIL.so"

# stamp FILE ARGUMENTS...: the host's answer, from inside the volume.
stamp() {
  (cd "$volume" && LD_LIBRARY_PATH=. "${interpreter[@]}" ./stamp_one.rexx "$@" </dev/null 2>&1)
}
# fresh FILE: a file on the volume with known old stamps, the creation time
# among them.
fresh() {
  rm -f "$volume/$1"
  echo x > "$volume/$1"
  touch -d '2001-02-03 04:05:06' "$volume/$1"
}
expect_times() {  # expect_times FILE "CREATION ACCESS WRITE" WHAT
  local seen
  seen=$(volume_times "$1")
  [ "$seen" = "$2" ] || fail "$label: $3: the times are '$seen', not '$2'"
}

for word in "$@"; do
  check_host "$word" || continue
  mount_volume rw
  while IFS='|' read -r zone arguments wanted what; do
    fresh case.txt
    # shellcheck disable=SC2086
    answer=$(TZ=$zone stamp case.txt $arguments)
    [ "$answer" = 0 ] || fail "$label: $what: the answer is '$answer', not 0"
    expect_times case.txt "$wanted $wanted $wanted" "$what"
  done <<'CASES'
UTC0|15 6 1999 14 30 59|1999-06-15 14:30:58|an odd second
UTC0|29 2 1960 12 0 0|1980-02-29 12:00:00|a year before 1980
Europe/Berlin|28 3 1999 3 30 0|1999-03-28 01:30:00|just after the spring change
CASES

  # The volume as a file server's users meet it: permissions kept, the file
  # writable by all but somebody else's.
  mount_volume permissions
  fresh not-owned.txt
  chmod 0666 "$volume/not-owned.txt"
  before=$(volume_times not-owned.txt)
  program=$(command -v "${interpreter[0]}")
  # An interrupt while the directory is made waits until its name is
  # known, so that the clear-up finds it.
  interrupted=""
  trap 'interrupted=yes' HUP INT TERM
  nobodys=""
  if setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$program" 2>/dev/null; then
    nobodys=$(mktemp -d "/tmp/zylutil-${ZYL_RUN_MARK:-$$}-nobody-XXXXXX") ||
      fail "$label: no directory for nobody could be made in /tmp"
  fi
  trap 'echo "$(basename "$0"): interrupted" >&2; exit 130' HUP INT TERM
  [ -z "$interrupted" ] || exit 130
  if [ -n "$nobodys" ]; then
    cp "$volume/stamp_one.rexx" "$module_dir/libzylutil.so" "$nobodys/"
    ln -s libzylutil.so "$nobodys/libZYLUTIL.so"
    chown -R nobody "$nobodys"
    answer=$(cd "$volume" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
               env LD_LIBRARY_PATH="$nobodys" XDG_RUNTIME_DIR="$nobodys" "${interpreter[@]}" \
               "$nobodys/stamp_one.rexx" not-owned.txt 15 6 1999 14 30 58 </dev/null 2>&1)
    stop_nobodys_daemon
    [ "$answer" = 1 ] || fail "$label: a non-owner's answer is '$answer', not 1"
    expect_times not-owned.txt "$before" "a non-owner's stamp"
  else
    echo "($label cannot be run by nobody here: the non-owner's case is skipped)"
  fi

  mount_volume ro
  before=$(volume_times not-owned.txt)
  answer=$(stamp not-owned.txt 15 6 1999 14 30 58)
  [ "$answer" = 1 ] || fail "$label: on a read-only mount the answer is '$answer', not 1"
  expect_times not-owned.txt "$before" "a read-only mount"
  oorexx_daemon_end
done
check_cleanup
echo "NTFS under ntfs-3g: $failures failed"
[ "$failures" -eq 0 ]
