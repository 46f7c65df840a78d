#!/usr/bin/env bash
# Installs the module from a build tree with cmake --install into /usr/local,
# as the README says, and checks that programs find it with no setting:
# regina and ooRexx by RxFuncAdd, and ooRexx by ::requires under both
# spellings of the module's name; then undoes the install with the uninstall
# target and checks that nothing of it is left, the system loader's cache
# included.  Refuses to run without root, or where any zylutil is installed
# already (a package, or a module that the loader's cache knows): it must
# leave the machine as it found it.
# Usage: check_usr_local_install.sh BUILD_DIR regina=COMMAND [oorexx=PREFIX]
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=installed_state.sh
. "$here/installed_state.sh"
case ${2-} in
  regina=*) regina=${2#regina=} ;;
  *) echo "check_usr_local_install.sh: the second argument is regina=COMMAND, not '${2-}'" >&2; exit 2 ;;
esac
oorexx=""
case ${3:-} in oorexx=*) oorexx=${3#oorexx=} ;; esac
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the install into /usr/local is not checked"
  exit 77
fi
zyl_system_lock || exit 1
if zyl_package_installed || zyl_loader_knows_it ||
   [ -e /usr/local/lib/libzylutil.so ] || [ -e /usr/local/lib/libZYLUTIL.so ]; then
  echo "zylutil is installed already: the install into /usr/local is not checked"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-installed-XXXXXX")
installed=no
undo() { cmake --build "$build" --target uninstall; }
finish() {
  [ "$installed" = no ] || undo >"$scratch/undo.log" 2>&1 || cat "$scratch/undo.log"
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "check_usr_local_install.sh: interrupted" >&2; exit 130' HUP INT TERM

# What /usr/local holds before, to compare with what the undo leaves.
zyl_usr_local_listing >"$scratch/before"
# The install is never cut short: in a session of its own no interrupt of
# the run reaches it, and this script's traps wait for it to end, so that
# the undo finds a whole install to take away.
installed=yes
setsid -w cmake --install "$build" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
echo "installed with cmake --install into /usr/local"
docs=/usr/local/share/doc/zylutil

status=0
mkdir "$scratch/tmp"
output=$(env -u LD_LIBRARY_PATH TZ=UTC0 TMPDIR="$scratch/tmp" "$regina" "$docs/examples/stamp_file.rexx" 2>&1) ||
  status=1
printf '%s\n' "$output" | sed 's/^/regina: /'
grep -q '^Answer:  0' <<<"$output" || { echo "regina did not stamp"; status=1; }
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
zyl_usr_local_listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" >"$scratch/left" ||
  { echo "/usr/local differs after the undo:"; cat "$scratch/left"; status=1; }
! zyl_loader_knows_it || { echo "the loader's cache still lists the module:"; "$zyl_ldconfig" -p | grep -i zylutil; status=1; }
exit $status
