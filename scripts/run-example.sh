#!/usr/bin/env bash
# Builds the module in a build tree of its own (build-example/) and runs the
# example REXX program, examples/stamp_file.rexx, under regina with it.
# Without arguments the program stamps a scratch file of its own, and shows
# it before and after; with a file and a moment it stamps that file with
# that moment; with a file alone, with 15 June 1999, 14:30:59 (kept as
# 14:30:58: the file system counts two seconds at a time).
# Installs what it needs when missing: a C++ compiler, CMake and regina.
# Usage: run-example.sh [FILE [DAY MONTH YEAR HOUR MINUTE SECOND]]
set -euo pipefail
usage() { sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; }
case ${1:-} in
  -h | --help) usage; exit 0 ;;
  -*) echo "run-example.sh: unknown option '$1' (run-example.sh --help; a file named so: ./$1)" >&2
      exit 2 ;;
esac
if [ $# -gt 1 ] && [ $# -lt 7 ]; then
  names=(FILE DAY MONTH YEAR HOUR MINUTE SECOND)
  echo "run-example.sh: ${names[$#]} is missing: give a file and all six numbers, or the file alone" >&2
  exit 2
fi
if [ $# -gt 7 ]; then
  echo "run-example.sh: too many arguments: '${*:8}' (run-example.sh --help)" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-example"
bash "$root/scripts/install-deps.sh" --example
echo "Building the module in $build"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF \
         -DZYL_BUILD_BENCHMARKS=OFF &&
       cmake --build "$build" --target zylutil -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi
shown=""
[ $# -eq 0 ] || shown=$(printf ' %q' "$@")
echo "Running: LD_LIBRARY_PATH=$build regina $root/examples/stamp_file.rexx$shown"
LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  regina "$root/examples/stamp_file.rexx" "$@"
