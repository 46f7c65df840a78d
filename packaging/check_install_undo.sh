#!/usr/bin/env bash
# Installs a build tree with cmake --install into a prefix in a scratch
# directory and undoes it with the uninstall target: afterwards the scratch
# holds exactly what it held before, a directory that was there before the
# install kept, even empty.  An undo by a user who may not remove what was
# installed fails, names it, and keeps the note.  And an install that was cut short (its note
# still says "incomplete") is not undone in part: the undo refuses, saying
# why, and removes nothing.  Needs no root; runs alone, as it uses the build
# tree's note.
# Usage: check_install_undo.sh BUILD_DIR
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
build=$(cd "$1" && pwd)
record=$build/zylutil_installed.txt
# A note whose every path is gone is a run's of its own scratch prefix, cut
# off before it could undo it: nothing is left to undo, and it must not
# keep every later run from this check.
if [ -e "$record" ]; then
  left=no
  while read -r kind path; do
    case $kind in directory | file) [ ! -e "$path" ] || left=yes ;; esac
  done <"$record"
  if [ "$left" = no ]; then
    echo "$record notes only paths that are gone: removed"
    rm -f "$record"
  fi
fi
if [ -e "$record" ]; then
  echo "$record exists: an install from this tree is not undone yet, so it is not checked"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-undo-XXXXXX")
finish() {
  [ ! -e "$record" ] || cmake --build "$build" --target uninstall >/dev/null 2>&1 || rm -f "$record"
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "check_install_undo.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
fail() { echo "not ok $*"; status=1; }
root=$scratch/root
listing() { (cd "$root" && find . -printf '%y %m %p\n' | sort); }

prefix=$root/usr
# Where the build installs the module under the prefix: lib, or where a
# package build says (lib/x86_64-linux-gnu, or Regina's add-on directory).
libdir=$(sed -n 's/^ZYL_MODULE_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
libdir=$prefix/${libdir:-lib}
mkdir -p "$prefix/share/man"
listing >"$scratch/before"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }
[ -f "$libdir/libzylutil.so" ] && [ -f "$libdir/libZYLUTIL.so" ] ||
  fail "the install put no module in $libdir"
! grep -qx incomplete "$record" || fail "the note of a whole install says 'incomplete'"

# Undone first by a user who may not remove what was installed (as root,
# nobody; as another user, the module's directory made read-only): the undo
# fails, naming what it could not remove, removes nothing it names, and
# keeps its note, so that one who may can undo it after.
mkdir "$scratch/user"
cp "$record" "$scratch/user/record"
# Where nobody may read it, whatever the tree's own modes.
cp "$(dirname "$0")/uninstall.cmake" "$scratch/user/"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$scratch"
  chown -R nobody:nogroup "$scratch/user"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod 555 "$libdir"
fi
if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -r "$scratch/user/uninstall.cmake"; then
  # A directory above the scratch is closed to nobody (a package build's).
  echo "(the undo by a user who may not remove the files: skipped, nobody cannot reach $scratch)"
else
  undo_status=0
  out=$(cd "$scratch/user" && "${as_user[@]}" cmake -DRECORD="$scratch/user/record" \
          -P "$scratch/user/uninstall.cmake" 2>&1) || undo_status=$?
  [ "$(id -u)" -eq 0 ] || chmod 755 "$libdir"
  [ "$undo_status" -ne 0 ] || fail "an undo that could not remove the module exits 0"
  grep -q -F "$libdir/libzylutil.so" <<<"$(sed -n '/could not remove/,$p' <<<"$out")" ||
    fail "an undo that could not remove the module does not name it: $out"
  [ -f "$libdir/libzylutil.so" ] || fail "the module is gone after an undo that said it could not remove it"
  [ -f "$scratch/user/record" ] || fail "an undo that could not remove the module removed its note"
fi

cmake --build "$build" --target uninstall >"$scratch/undo.log" 2>&1 ||
  { cat "$scratch/undo.log"; fail "the uninstall target failed"; }
listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" >/dev/null ||
  fail "the prefix differs after the undo: $(diff "$scratch/before" "$scratch/after" | grep '^[<>]' | paste -sd' ')"
[ ! -e "$record" ] || fail "the note is left after the undo"

# The note of an install cut short after its first file.
mkdir -p "$libdir"
touch "$libdir/libzylutil.so"
printf 'directory %s\nfile %s\nincomplete\n' "$libdir" "$libdir/libzylutil.so" >"$record"
undo_status=0
out=$(cmake -DRECORD="$record" -P "$(dirname "$0")/uninstall.cmake" 2>&1) || undo_status=$?
[ "$undo_status" -ne 0 ] || fail "the undo of an install cut short exits 0"
grep -q 'was cut short' <<<"$out" || fail "the undo does not say the install was cut short: $out"
[ -f "$libdir/libzylutil.so" ] || fail "the undo of an install cut short removed a file"
rm -f "$record"
[ "$status" -ne 0 ] || echo "ok: the install is undone whole, and an install cut short is not undone in part"
exit $status
