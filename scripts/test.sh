#!/usr/bin/env bash
# Builds and runs every test: the 32-bit build's unit tests, and its REXX
# tests under Debian's i386 regina (fetched once by get-regina32.sh); the
# whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; both
# fuzz targets for a bounded time (ZYL_FUZZ_SECONDS each, default 60); and
# last the whole suite on the plain build.  Warnings are errors throughout.
# The 64-bit REXX tests run under regina, and under ooRexx when there is one:
# ZYL_OOREXX=PREFIX, an ooRexx rexx on PATH, or a source tarball
# (ZYL_OOREXX_TARBALL, else ../shared/hosts/oorexx-*-src.tar.gz beside the
# project), built once per machine.  Every tool the tests need must be there
# (ZYL_REQUIRE_ALL).  Ends with one line on every stage; fails when any stage
# failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh" || exit 1
# Without the 32-bit host the 32-bit stage runs its unit tests alone;
# get-regina32.sh has said why in one line.
regina32=$(bash "$root/scripts/get-regina32.sh") || regina32=""

if [ -z "${ZYL_OOREXX:-}" ]; then
  tarball=${ZYL_OOREXX_TARBALL:-$(ls "$root"/../shared/hosts/oorexx-*-src.tar.gz 2>/dev/null | head -n 1)}
  if [ -n "$tarball" ]; then
    ZYL_OOREXX=$(bash "$root/scripts/build-oorexx.sh" "$tarball") || exit 1
    export ZYL_OOREXX
  fi
fi

summary=()
failures=0
record() {  # record STAGE STATUS
  if [ "$2" -eq 0 ]; then summary+=("$1: passed"); else summary+=("$1: FAILED"); failures=$((failures + 1)); fi
}

# Configures, builds and runs CTest in one tree.  A build that fails shows its
# whole log; CTest shows every failing test's whole output, and its summary.
suite() {  # suite NAME BUILD_DIR [cmake options...]
  local name=$1 dir=$2
  shift 2
  echo "=== $name ($dir)"
  mkdir -p "$dir"
  if ! { cmake -S "$root" -B "$dir" -DZYL_WERROR=ON -DZYL_REQUIRE_ALL=ON "$@" &&
         cmake --build "$dir" -j "$jobs"; } >"$dir/build.log" 2>&1; then
    cat "$dir/build.log"
    echo "$name: the build failed"
    record "$name" 1
    return
  fi
  grep -E '^-- (ooRexx|regina)' "$dir/build.log" || true
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" >"$dir/ctest.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$dir/ctest.log"
  else
    sed -n '/tests passed/,$p' "$dir/ctest.log"
  fi
  record "$name" "$status"
}

# OS/2 is a 32-bit system: the layout checks must hold there, the unit tests
# run there, and the 32-bit module runs under a 32-bit regina (the 64-bit
# ones cannot load it).
if [ -n "$regina32" ]; then
  m32_rexx=(-DZYL_REXX_TESTS=ON -DZYL_REGINA="$regina32")
else
  m32_rexx=(-DZYL_REXX_TESTS=OFF)
fi
suite "32-bit x86" "$root/build-m32" -DCMAKE_CXX_FLAGS=-m32 -DZYL_GTEST_FROM_SOURCE=ON \
  "${m32_rexx[@]}" -DZYL_BUILD_BENCHMARKS=OFF
suite "sanitizers" "$root/build-asan" -DZYL_SANITIZE=address,undefined

echo "=== fuzzing"
fuzz_status=0
bash "$root/tests/fuzz/run_fuzzers.sh" "${ZYL_FUZZ_SECONDS:-60}" || fuzz_status=$?
record "fuzzing" "$fuzz_status"

suite "plain build" "$root/build-test" -DZYL_TEST_INSTALLED_PACKAGE=ON

# CMake names the ooRexx it found, from ZYL_OOREXX or PATH alike.
if grep -q -E '^-- ooRexx: /' "$root/build-test/build.log" 2>/dev/null; then
  hosts="REXX tests under regina and ooRexx"
else
  hosts="REXX tests under regina only (ooRexx not found: skipped)"
fi
if [ -n "$regina32" ]; then
  hosts="$hosts; the 32-bit module under the 32-bit regina"
else
  hosts="$hosts; 32-bit regina not available: the 32-bit REXX tests skipped"
fi
echo
echo "Summary: $(IFS=';'; echo "${summary[*]}" | sed 's/;/, /g'); $hosts"
[ "$failures" -eq 0 ]
