#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, from
# the committed seeds, on a scratch copy of the corpus.
# Usage: run_fuzzers.sh [SECONDS_EACH]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DZYL_FUZZ=ON -DZYL_BUILD_TESTS=OFF \
  -DZYL_BUILD_BENCHMARKS=OFF -DZYL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_stamp fuzz_decode -j "$(nproc)"
work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-corpus-XXXXXX")
trap 'rm -rf "$work"' EXIT
for target in fuzz_stamp fuzz_decode; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp "$here/corpus/$target"/* "$corpus/"
  log="$work/$target.log"
  echo "== $target for ${seconds}s"
  if ! "$build/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$work/$target-" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target found a failing input"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
  echo "corpus: $(ls "$corpus" | wc -l) inputs"
done
