#!/usr/bin/env bash
# Builds the module for another architecture with Debian's cross compiler
# (got once per machine by foreign-host.sh, as is that architecture's
# regina), in build-ARCH/ or BUILD_DIR, and prints two lines: the built
# module's path, and a command that runs that architecture's regina with the
# module's directory on its library path.  Add a REXX program and its
# arguments to that command:
#   run=$(bash scripts/cross.sh s390x | sed -n 2p)
#   $run ./my_program.rexx
# Usage: cross.sh ARCH [BUILD_DIR]   (ARCH: s390x, arm64, i386)
set -euo pipefail
usage() { sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; }
case ${1:-} in
  -h | --help) usage; exit 0 ;;
  "") echo "cross.sh: which architecture? (cross.sh --help)" >&2; exit 2 ;;
  -*) echo "cross.sh: unknown option '$1' (cross.sh --help)" >&2; exit 2 ;;
esac
[ $# -le 2 ] || { echo "cross.sh: too many arguments (cross.sh --help)" >&2; exit 2; }
arch=$1
root=$(cd "$(dirname "$0")/.." && pwd)
case $arch in
  s390x | arm64) ;;
  i386) ;;
  *) echo "cross.sh: no architecture '$arch' (s390x, arm64, i386)" >&2; exit 2 ;;
esac
build=${2:-$root/build-$arch}
trap 'echo "cross.sh: interrupted" >&2; exit 130' HUP INT TERM

regina=$(bash "$root/scripts/foreign-host.sh" "$arch") || exit 1
if [ "$arch" = i386 ]; then
  compile=(-DCMAKE_CXX_FLAGS=-m32)
else
  compiler=$(bash "$root/scripts/foreign-host.sh" --compiler "$arch") || exit 1
  compile=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/$arch.cmake" -DCMAKE_CXX_COMPILER="$compiler")
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF \
         -DZYL_BUILD_BENCHMARKS=OFF "${compile[@]}" &&
       cmake --build "$build" --target zylutil -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >"$build/cross.log" 2>&1; then
  cat "$build/cross.log" >&2
  echo "cross.sh: the $arch build in $build failed" >&2
  exit 1
fi
printf '%s\n' "$build/libzylutil.so"
printf 'env LD_LIBRARY_PATH=%q %q\n' "$build" "$regina"
