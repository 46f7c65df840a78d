#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, from
# the committed seeds, on a scratch copy of the corpus.
# Usage: run_fuzzers.sh [SECONDS_EACH]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-corpus-XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Building the fuzz targets with clang, libFuzzer, ASan and UBSan in $build"
if ! { CXX=clang++ cmake -S "$root" -B "$build" -DZYL_FUZZ=ON -DZYL_BUILD_TESTS=OFF \
         -DZYL_BUILD_BENCHMARKS=OFF -DZYL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --target fuzz_stamp fuzz_decode -j "$(nproc)"; } \
     >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
declare -A about=(
  [fuzz_stamp]="ZYLSETFILETIMESTAMP with any argument record, on one file in a scratch directory"
  [fuzz_decode]="the argument decoder against a separate reading of its rules"
)
for target in fuzz_stamp fuzz_decode; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp "$here/corpus/$target"/* "$corpus/"
  log="$work/$target.log"
  echo "Fuzzing $target for ${seconds} s: ${about[$target]}"
  if ! "$build/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$build/$target-" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target found a failing input; it is kept as $build/$target-*"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
  echo "corpus: $(ls "$corpus" | wc -l) inputs"
done
