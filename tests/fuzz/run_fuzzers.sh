#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, from
# the committed seeds, on a scratch copy of the corpus.
# A failing input is kept in build-fuzz/.
# Usage: run_fuzzers.sh [SECONDS_EACH]   (default 60)
set -euo pipefail
case ${1:-} in
  -h | --help) sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "" | *[!0-9]*)
    if [ -n "${1:-}" ]; then
      echo "run_fuzzers.sh: '$1' is no number of seconds (run_fuzzers.sh --help)" >&2
      exit 2
    fi ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
# The corpus copies and the fuzz targets' own scratch live in one directory,
# removed however the run ends.
work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-corpus-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A fuzz target runs in the background, so that a signal reaches this script
# at once; this script then stops it.
child=""
interrupted() {
  echo "run_fuzzers.sh: interrupted"
  [ -z "$child" ] || kill "$child" 2>/dev/null
  wait
  exit 130
}
trap interrupted HUP INT TERM
mkdir "$work/tmp"
echo "Building the fuzz targets with clang, libFuzzer, ASan and UBSan in $build"
if ! { CXX=clang++ cmake -S "$root" -B "$build" -DZYL_FUZZ=ON -DZYL_BUILD_TESTS=OFF \
         -DZYL_BUILD_BENCHMARKS=OFF -DZYL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --target fuzz_stamp fuzz_decode -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } \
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
  rm -f "$build/$target"-crash-* "$build/$target"-leak-* "$build/$target"-timeout-* \
        "$build/$target"-oom-*
  status=0
  TMPDIR="$work/tmp" "$build/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -print_final_stats=1 -artifact_prefix="$build/$target-" \
    >"$log" 2>&1 &
  child=$!
  wait "$child" || status=$?
  child=""
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    kept=$(ls "$build/$target"-{crash,leak,timeout,oom}-* 2>/dev/null || true)
    if [ -n "$kept" ]; then
      echo "$target found a failing input; it is kept as $kept"
    else
      echo "$target failed (exit $status) and kept no input"
    fi
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
  echo "corpus: $(ls "$corpus" | wc -l) inputs"
done
