#!/usr/bin/env bash
# Runs both benchmarks with TZ unset (the usual case) and with TZ set: the C++
# one, and the REXX one under regina and under ooRexx when the build found one.
# Without BUILD_DIR it makes and uses a Release build of its own, build-bench/.
# With ZYL_BENCH_SMOKE=1 each runs once, briefly, only to show it still works.
# Usage: run_benchmarks.sh [BUILD_DIR] [--benchmark_... flags of Google Benchmark]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
for argument in "$@"; do
  case $argument in
    -h | --help) sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --benchmark_*) ;;
    -*) echo "run_benchmarks.sh: unknown option '$argument' (run_benchmarks.sh --help)" >&2; exit 2 ;;
  esac
done
# shellcheck source=../scripts/oorexx-daemon.sh
. "$root/scripts/oorexx-daemon.sh"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  if [ ! -d "$1" ]; then
    echo "run_benchmarks.sh: no build directory '$1' (run_benchmarks.sh --help)" >&2
    exit 2
  fi
  build=$(cd "$1" && pwd)
  [ -x "$build/bench/bench_stamp" ] || {
    echo "run_benchmarks.sh: '$1' holds no built benchmark (cmake --build '$1' --target bench_stamp)" >&2
    exit 2
  }
  shift
else
  build="$root/build-bench"
  echo "Building $build (Release)"
  mkdir -p "$build"
  if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF &&
         cmake --build "$build" --target bench_stamp zylutil -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } \
       >"$build/build.log" 2>&1; then
    cat "$build/build.log"
    echo "run_benchmarks.sh: the build in $build failed" >&2
    exit 1
  fi
fi
oorexx=$(cat "$build/oorexx-prefix.txt" 2>/dev/null || true)
regina=$(cat "$build/regina-command.txt" 2>/dev/null || true)
regina=${regina:-regina}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-bench-XXXXXX")
finish() {
  oorexx_daemon_end
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "run_benchmarks.sh: interrupted"; exit 130' HUP INT TERM
calls=100000
# Repetitions in random order, reported as medians: the noise between two runs
# of the same code is larger than the margins measured.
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
  echo
  "${tz[@]}" LD_LIBRARY_PATH="$build" "$regina" "$here/bench_rexx.rexx" "$scratch" "$calls"
  if [ -n "$oorexx" ]; then
    oorexx_daemon_begin "$oorexx"
    echo
    "${tz[@]}" LD_LIBRARY_PATH="$build" "$oorexx/bin/rexx" "$here/bench_rexx.rexx" "$scratch" \
      "$calls"
    oorexx_daemon_end
  else
    echo "(ooRexx not found: its REXX benchmark is skipped)"
  fi
  echo
done
