#!/usr/bin/env bash
# Builds ZYLUTIL.DLL for 64-bit Windows (in build-windows/) and for 32-bit
# Windows (in build-windows32/) with Debian's mingw-w64, installing the
# compilers where they are missing, and makes the zip a Windows user gets
# (scripts/windows-zip.sh); prints the zip's path.  docs/windows.md says how
# to install it.  The tests under Wine are the test command's stage
# "Windows under Wine".
# Usage: build-windows.sh
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --windows >&2
for arch in x86_64 i686; do
  build=$root/build-windows
  [ "$arch" = x86_64 ] || build=$root/build-windows32
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF >&2
  cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target zylutil >&2
done
bash "$root/scripts/windows-zip.sh" "$root/build-windows" "$root/build-windows32"
