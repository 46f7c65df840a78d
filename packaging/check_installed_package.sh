#!/usr/bin/env bash
# Installs the Debian package made from a build tree, as a user would, and
# checks that programs find the module with no setting: the example under
# regina, and the ::requires suite under ooRexx by both spellings of the
# module's name; then removes the package and checks that its files are gone.
# Refuses to run where the package is installed already, or without root:
# it must leave the machine as it found it.
# Usage: check_installed_package.sh BUILD_DIR VERSION regina=COMMAND [oorexx=PREFIX]
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
build=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
regina=${3#regina=}
oorexx=""
case ${4:-} in oorexx=*) oorexx=${4#oorexx=} ;; esac
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the installed package is not checked"
  exit 77
fi
if dpkg-query -W -f='${Status}' zylutil 2>/dev/null | grep -q 'install ok installed'; then
  echo "zylutil is installed already: the installed package is not checked"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-installed-XXXXXX")
installed=no
finish() {
  [ "$installed" = no ] || dpkg -r zylutil >"$scratch/remove.log" 2>&1 || cat "$scratch/remove.log"
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "check_installed_package.sh: interrupted" >&2; exit 130' INT TERM
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  exit 1
}
deb=$(ls "$scratch"/out/zylutil_"$version"_*.deb)
installed=yes
dpkg -i "$deb" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
echo "installed $(basename "$deb")"
status=0
mkdir "$scratch/tmp"
output=$(env -u LD_LIBRARY_PATH TZ=UTC0 TMPDIR="$scratch/tmp" "$regina" \
         /usr/share/doc/zylutil/stamp_file.rexx 2>&1) || status=1
printf '%s\n' "$output" | sed 's/^/regina: /'
printf '%s\n' "$output" | grep -q '^Answer:  0' || { echo "regina did not stamp"; status=1; }
if [ -n "$oorexx" ]; then
  for name in ZYLUTIL zylutil; do
    "$here/../tests/rexx/run_rexx_tests.sh" oorexx="$oorexx" installed --requires "$name" ||
      status=1
  done
fi
dpkg -r zylutil >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; status=1; }
installed=no
for gone in /usr/lib/libzylutil.so /usr/lib/libZYLUTIL.so /usr/share/doc/zylutil; do
  [ ! -e "$gone" ] || { echo "$gone is left after dpkg -r"; status=1; }
done
exit $status
