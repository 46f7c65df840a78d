#!/usr/bin/env bash
# Builds and runs every test: the 32-bit build's unit tests, the whole suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, both fuzz targets for
# a bounded time (ZYL_FUZZ_SECONDS each, default 60), and last the whole suite
# on the plain build.  Warnings are errors throughout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

suite() {  # suite NAME BUILD_DIR [cmake options...]
  local name=$1 dir=$2
  shift 2
  echo "=== $name"
  cmake -S "$root" -B "$dir" -DZYL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tail -n 3
}

# OS/2 is a 32-bit system: the layout checks must hold there, and the unit
# tests run there too.  (regina here is 64-bit and cannot load that module.)
suite "32-bit x86" "$root/build-m32" -DCMAKE_CXX_FLAGS=-m32 -DZYL_GTEST_FROM_SOURCE=ON \
  -DZYL_REXX_TESTS=OFF -DZYL_BUILD_BENCHMARKS=OFF
suite "AddressSanitizer and UndefinedBehaviorSanitizer" "$root/build-asan" \
  -DZYL_SANITIZE=address,undefined
echo "=== fuzzing"
bash "$root/tests/fuzz/run_fuzzers.sh" "${ZYL_FUZZ_SECONDS:-60}"
echo "=== plain build"
cmake -S "$root" -B "$root/build" -DZYL_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
