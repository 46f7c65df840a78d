#!/usr/bin/env bash
# Runs both benchmarks with TZ unset (the usual case) and with TZ set.
# Usage: run_benchmarks.sh BUILD_DIR [extra Google Benchmark flags...]
# With ZYL_BENCH_SMOKE=1 each runs once, briefly, only to show it still works.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
calls=100000
# Repetitions in random order, reported as medians: this machine's noise
# between two runs of the same code is larger than the margins measured.
flags=(--benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
       --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true "$@")
if [ "${ZYL_BENCH_SMOKE:-0}" = 1 ]; then
  calls=200
  flags=(--benchmark_min_time=0.001 "$@")
fi
for zone in unset Europe/Berlin; do
  if [ "$zone" = unset ]; then tz=(env -u TZ); else tz=(env "TZ=$zone"); fi
  echo "== TZ $zone"
  "${tz[@]}" TMPDIR="$scratch" "$build/bench/bench_stamp" "${flags[@]}"
  "${tz[@]}" LD_LIBRARY_PATH="$build" regina "$here/bench_rexx.rexx" "$scratch" "$calls"
done
