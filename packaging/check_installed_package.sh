#!/usr/bin/env bash
# Installs the module from a build tree as a user would, one of the README's
# two ways, and checks that programs find it with no setting: regina and
# ooRexx by RxFuncAdd, and ooRexx by ::requires under both spellings of the
# module's name; then undoes the install the README's way and checks that
# nothing of it is left, the system loader's cache included.
#   deb    the Debian package, with dpkg -i, then dpkg -r
#   local  cmake --install into /usr/local, then the uninstall target
# Refuses to run without root, or where any zylutil is installed already
# (a package, or a module that the loader's cache knows): it must leave the
# machine as it found it.
# Usage: check_installed_package.sh BUILD_DIR VERSION deb|local regina=COMMAND [oorexx=PREFIX]
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
build=$(cd "$1" && pwd)
version=$2
way=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=installed_state.sh
. "$here/installed_state.sh"
regina=${4#regina=}
oorexx=""
case ${5:-} in oorexx=*) oorexx=${5#oorexx=} ;; esac
case $way in
  deb | local) ;;
  *) echo "check_installed_package.sh: no way to install called '$way' (deb or local)" >&2; exit 2 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the installed package is not checked"
  exit 77
fi
zyl_system_lock || exit 1
if zyl_package_installed || zyl_loader_knows_it ||
   [ -e /usr/local/lib/libzylutil.so ] || [ -e /usr/local/lib/libZYLUTIL.so ]; then
  echo "zylutil is installed already: the installed package is not checked"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-installed-XXXXXX")
installed=no
undo() {
  if [ "$way" = deb ]; then
    zyl_dpkg -r zylutil
  else
    cmake --build "$build" --target uninstall
  fi
}
finish() {
  [ "$installed" = no ] || undo >"$scratch/undo.log" 2>&1 || cat "$scratch/undo.log"
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "check_installed_package.sh: interrupted" >&2; exit 130' HUP INT TERM

# What /usr/local holds before, to compare with what the undo leaves.
zyl_usr_local_listing >"$scratch/before"
# An install is never cut short: in a session of its own no interrupt of
# the run reaches it, and this script's traps wait for it to end, so that
# the undo finds a whole install to take away (dpkg may refuse to remove a
# package it was stopped in the middle of installing).
whole() { setsid -w "$@"; }
if [ "$way" = deb ]; then
  (cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    exit 1
  }
  deb=$(ls "$scratch"/out/zylutil_"$version"_*.deb)
  installed=yes
  zyl_dpkg -i "$deb" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
  echo "installed $(basename "$deb")"
  docs=/usr/share/doc/zylutil
else
  installed=yes
  whole cmake --install "$build" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
  echo "installed with cmake --install into /usr/local"
  docs=/usr/local/share/doc/zylutil
fi

status=0
mkdir "$scratch/tmp"
output=$(env -u LD_LIBRARY_PATH TZ=UTC0 TMPDIR="$scratch/tmp" "$regina" "$docs/stamp_file.rexx" 2>&1) ||
  status=1
printf '%s\n' "$output" | sed 's/^/regina: /'
printf '%s\n' "$output" | grep -q '^Answer:  0' || { echo "regina did not stamp"; status=1; }
rxfuncadd_suite=("$here"/../tests/rexx/test_load_and_drop.rexx "$here"/../tests/rexx/test_stamp_files.rexx)
"$here/../tests/rexx/run_rexx_tests.sh" "regina=$regina" installed "${rxfuncadd_suite[@]}" || status=1
if [ -n "$oorexx" ]; then
  "$here/../tests/rexx/run_rexx_tests.sh" oorexx="$oorexx" installed "${rxfuncadd_suite[@]}" ||
    status=1
  for name in ZYLUTIL zylutil; do
    "$here/../tests/rexx/run_rexx_tests.sh" oorexx="$oorexx" installed --requires "$name" ||
      status=1
  done
fi

undo >"$scratch/undo.log" 2>&1 || { cat "$scratch/undo.log"; status=1; }
installed=no
if [ "$way" = deb ]; then
  for gone in /usr/lib/libzylutil.so /usr/lib/libZYLUTIL.so /usr/share/doc/zylutil \
              /usr/share/man/man3/zylutil.3.gz; do
    [ ! -e "$gone" ] || { echo "$gone is left after dpkg -r"; status=1; }
  done
fi
zyl_usr_local_listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" >"$scratch/left" ||
  { echo "/usr/local differs after the undo:"; cat "$scratch/left"; status=1; }
! zyl_loader_knows_it || { echo "the loader's cache still lists the module:"; ldconfig -p | grep -i zylutil; status=1; }
exit $status
