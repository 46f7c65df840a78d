#!/usr/bin/env bash
# Makes what a Windows user gets: ZYLUTIL-VERSION-windows.zip, with the
# 64-bit DLL in x64/, the 32-bit one in x86/, the README, the changelog, the
# licence and the examples, from two build trees made with the toolchains
# cmake/windows-x86_64.cmake and cmake/windows-i686.cmake.  Prints the zip's
# path, in the 64-bit tree.
# Usage: windows-zip.sh BUILD64 BUILD32
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "windows-zip.sh: give the 64-bit and the 32-bit build trees" >&2; exit 2; }
build64=$(cd "$1" && pwd)
build32=$(cd "$2" && pwd)
for dll in "$build64/ZYLUTIL.DLL" "$build32/ZYLUTIL.DLL"; do
  [ -f "$dll" ] || { echo "windows-zip.sh: no $dll: build it first" >&2; exit 1; }
done
version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=ZYLUTIL-$version-windows
stage=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-windows-zip-XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/x64" "$stage/$name/x86" "$stage/$name/examples"
cp "$build64/ZYLUTIL.DLL" "$stage/$name/x64/"
cp "$build32/ZYLUTIL.DLL" "$stage/$name/x86/"
cp "$root/README.md" "$root/CHANGELOG.md" "$root/LICENSE" "$root/docs/windows.md" "$stage/$name/"
cp "$root/examples/stamp_file.rexx" "$root/examples/stamp_file_oorexx.rex" \
   "$root/examples/stamp_tree.rexx" "$stage/$name/examples/"
# The same bytes from the same trees: every file dated alike, in one order.
find "$stage/$name" -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
rm -f "$build64/$name.zip"
(cd "$stage" && find "$name" -type f | LC_ALL=C sort >"$stage/files" &&
 cmake -E tar cf "$build64/$name.zip" --format=zip --files-from="$stage/files")
echo "$build64/$name.zip"
