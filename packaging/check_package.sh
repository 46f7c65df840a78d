#!/usr/bin/env bash
# Makes the Debian package from a build tree and checks what it installs: the
# module in /usr/lib (or the build's library directory under /usr) with the
# library of its other spelling, the README, the
# examples, the changelog, the copyright and the man page; that lintian, when
# installed, finds no error and no warning; and that the packaged module,
# unpacked into a scratch directory, stamps under regina.  Nothing is
# installed.
# Usage: check_package.sh BUILD_DIR VERSION [regina=COMMAND]   (default: regina on PATH)
set -euo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
build=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
regina=regina
case ${3:-} in regina=*) regina=${3#regina=} ;; esac
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_package.sh: interrupted" >&2; exit 130' HUP INT TERM
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  exit 1
}
deb=$(ls "$scratch"/out/zylutil_"$version"_*.deb)
# Where the build puts the module under /usr: lib, or a package build's
# multiarch directory.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
libdir=usr/${libdir:-lib}
echo "package: $(basename "$deb")"
status=0
dpkg-deb --contents "$deb"
contents=$(dpkg-deb --contents "$deb")
for wanted in "./$libdir/libzylutil.so" "./$libdir/libZYLUTIL.so" './usr/share/doc/zylutil/README.md' \
              './usr/share/doc/zylutil/changelog.gz' './usr/share/doc/zylutil/copyright' \
              './usr/share/doc/zylutil/stamp_file.rexx' './usr/share/doc/zylutil/stamp_file_oorexx.rex' \
              './usr/share/doc/zylutil/stamp_tree.rexx' './usr/share/doc/zylutil/CHANGELOG.md' \
              './usr/share/man/man3/zylutil.3.gz'; do
  printf '%s\n' "$contents" | grep -q -E "^-[^ ]+ .* $wanted\$" || { echo "no file $wanted"; status=1; }
done

# Debian's own checker, where it is installed: no error and no warning.
if command -v lintian >/dev/null; then
  lint_status=0
  lint=$(lintian --fail-on error,warning "$deb" 2>&1) || lint_status=$?
  printf '%s\n' "$lint" | grep -v 'running with root privileges' || true
  [ "$lint_status" -eq 0 ] || { echo "lintian finds fault (exit $lint_status)"; status=1; }
else
  echo "lintian not installed: the package is not checked by it"
fi

dpkg-deb -x "$deb" "$scratch/root"
# The other spelling is found by its SONAME, and brings the module.
dynamic=$(readelf -d "$scratch/root/$libdir/libZYLUTIL.so")
for wanted in 'SONAME.*\[libZYLUTIL\.so\]' 'NEEDED.*\[libzylutil\.so\]'; do
  printf '%s\n' "$dynamic" | grep -q "$wanted" ||
    { echo "$libdir/libZYLUTIL.so has no $wanted"; status=1; }
done
mkdir "$scratch/tmp"
output=$(TZ=UTC0 TMPDIR="$scratch/tmp" LD_LIBRARY_PATH="$scratch/root/$libdir" \
         "$regina" "$here/../examples/stamp_file.rexx" 2>&1) || { echo "$output"; status=1; }
printf '%s\n' "$output" | grep -q '^Answer:  0' || { echo "the packaged module did not stamp"; status=1; }
exit $status
