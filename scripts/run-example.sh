#!/usr/bin/env bash
# Builds the module in a build tree of its own (build-example/) and runs the
# example REXX program under regina with it.
# Arguments go to the program: [file [day month year hour minute second]].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-example"
bash "$root/scripts/install-deps.sh"
echo "Building the module in $build"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF \
         -DZYL_BUILD_BENCHMARKS=OFF &&
       cmake --build "$build" --target zylutil -j "$(nproc)"; } >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi
echo "Running: LD_LIBRARY_PATH=$build regina $root/examples/stamp_file.rexx $*"
LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  regina "$root/examples/stamp_file.rexx" "$@"
