#!/usr/bin/env bash
# Runs of the test command's plain stage, started together on one machine
# from copies of this work tree, as users would start them: as root, two
# runs as root and one as a user who is not root (nobody, through setpriv,
# with a home and caches of its own); otherwise two as this user.  All must
# pass, each as its user may (what needs root skips
# for nobody, saying why), and once all have ended nothing of any is
# left: no process, nothing of its own in /tmp, nothing in its TMPDIR, no
# record of an install in its build trees, the kernel's lease-break-time as
# it was; and as root, no zylutil package, nothing new in /usr/local,
# nothing in the loader's cache.  test.sh runs
# this last, with the ooRexx and the newer regina it uses (ZYL_OOREXX,
# ZYL_REGINA_NEWER), so no run builds one.
# Usage: check_runs_together.sh
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../packaging/installed_state.sh
. "$root/packaging/installed_state.sh"
# shellcheck source=tree_copy.sh
. "$root/tests/tree_copy.sh"
mark=${ZYL_RUN_MARK:-$$}
# In /tmp, where nobody may reach its own part of it; named with the mark of
# the run this check belongs to, and removed with it.
base=$(mktemp -d "/tmp/zylutil-$mark-together-XXXXXX") || exit 1
chmod 755 "$base"
pids=()
stop_runs() {
  local pid
  for pid in "${pids[@]}"; do kill -INT -- "-$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  pids=()
}
trap 'stop_runs; rm -rf "$base"' EXIT
trap 'echo "check_runs_together.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
fail() { echo "FAILED: $*"; status=1; }

is_root=no
[ "$(id -u)" -ne 0 ] || is_root=yes
users=(self self)
[ "$is_root" = no ] || users=(self self nobody)
# A setting of the kernel's that a test lowers for a moment, read as no run
# is changing it.
lease_break_time() { bash "$root/scripts/lease-break-time.sh"; }
lease_break_before=$(lease_break_time)
if [ "$is_root" = yes ]; then
  usr_local_before=$(zyl_usr_local_listing)
  package_before=no
  zyl_package_installed && package_before=yes
  loader_before=no
  zyl_loader_knows_it && loader_before=yes
fi

set -m
marks=()
runs=${#users[@]}
# A run held to a number of jobs (CMAKE_BUILD_PARALLEL_LEVEL,
# CTEST_PARALLEL_LEVEL) starts as many runs at once as the smaller of the
# two allows, each with its share, and the next ones when those have ended.
at_once=$runs
share=()
limit=""
for level in "${CMAKE_BUILD_PARALLEL_LEVEL:-}" "${CTEST_PARALLEL_LEVEL:-}"; do
  [ -z "$level" ] || { [ -n "$limit" ] && [ "$limit" -le "$level" ]; } || limit=$level
done
if [ -n "$limit" ]; then
  [ "$limit" -ge "$at_once" ] || at_once=$limit
  share=(CMAKE_BUILD_PARALLEL_LEVEL=$((limit / at_once)) CTEST_PARALLEL_LEVEL=$((limit / at_once)))
  echo "$at_once runs at a time, each held to $((limit / at_once)) jobs, as the run is held to $limit"
fi
start_run() {  # start_run I
  local i=$1 dir=$base/run$1 environment as
  zyl_copy_tree "$root" "$dir/tree"
  mkdir -p "$dir/tmp" "$dir/home"
  # Short: a run's ooRexx daemons have their sockets under /tmp/zylutil-MARK-.
  marks[i]=$RANDOM$RANDOM$i
  environment=(ZYL_INTERRUPT_MARK="${marks[i]}" TMPDIR="$dir/tmp" "${share[@]}")
  as=()
  if [ "${users[i]}" = nobody ]; then
    # ooRexx copied where nobody reads it; caches of nobody's own.
    if [ -n "${ZYL_OOREXX:-}" ]; then
      cp -a "$ZYL_OOREXX" "$dir/oorexx"
      environment+=(ZYL_OOREXX="$dir/oorexx")
    fi
    if [ -n "${ZYL_REGINA_NEWER:-}" ]; then
      cp -a "$(dirname "$(dirname "$ZYL_REGINA_NEWER")")" "$dir/regina"
      environment+=(ZYL_REGINA_NEWER="$dir/regina/bin/regina")
    fi
    environment=(-u ZYL_SYSTEM_LOCK_HELD "${environment[@]}" HOME="$dir/home"
                 ZYL_CACHE_DIR="$dir/home/cache" XDG_RUNTIME_DIR="$dir/home")
    chown -R nobody:nogroup "$dir"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as[@]}" env "${environment[@]}" bash "$dir/tree/scripts/test.sh" --stage plain \
    </dev/null >"$base/run$i.log" 2>&1 &
  pids[i]=$!
}
run_status=()
for ((first = 0; first < runs; first += at_once)); do
  for ((i = first; i < runs && i < first + at_once; i++)); do start_run "$i"; done
  for ((i = first; i < runs && i < first + at_once; i++)); do
    run_status[i]=0
    wait "${pids[i]}" || run_status[i]=$?
  done
done
for ((i = 0; i < runs; i++)); do
  label="run $((i + 1)) (as ${users[i]/self/$(id -un)})"
  if [ "${run_status[i]}" -eq 0 ]; then
    echo "$label: $(grep -E '^Total:' "$base/run$i.log")"
    grep -E '^skipped:' "$base/run$i.log" | sed "s/^/$label: /"
  else
    fail "$label exited ${run_status[i]}; what failed, and its output's end:"
    grep -E '^(not ok|FAILED)' "$base/run$i.log"
    tail -n 30 "$base/run$i.log"
  fi
done
pids=()

for ((i = 0; i < runs; i++)); do
  label="run $((i + 1))"
  left=$(grep -l -s -z -x "ZYL_INTERRUPT_MARK=${marks[i]}" /proc/[0-9]*/environ | cut -d/ -f3 | paste -sd' ')
  [ -z "$left" ] || fail "$label left processes: $left"
  in_tmp=$(find /tmp -maxdepth 1 -name "zylutil-${marks[i]}-*" | paste -sd' ')
  [ -z "$in_tmp" ] || fail "$label left in /tmp: $in_tmp"
  files=$(find "$base/run$i/tmp" -mindepth 1 | head -n 5 | paste -sd' ')
  [ -z "$files" ] || fail "$label left in its TMPDIR: $files"
  roots=$(find "$base/run$i/tree" -mindepth 2 -maxdepth 2 -path '*/build-*/tmp' | paste -sd' ')
  [ -z "$roots" ] || fail "$label left a CTest run's scratch root: $roots"
  records=$(find "$base/run$i/tree" -maxdepth 2 -path '*/build*/zylutil_installed.txt' | paste -sd' ')
  [ -z "$records" ] || fail "$label left a record of an install: $records"
done
[ "$(lease_break_time)" = "$lease_break_before" ] ||
  fail "/proc/sys/fs/lease-break-time is $(lease_break_time), not $lease_break_before"
if [ "$is_root" = yes ]; then
  [ "$(zyl_usr_local_listing)" = "$usr_local_before" ] || fail "/usr/local changed"
  if [ "$package_before" = no ] && zyl_package_installed; then fail "the zylutil package is installed"; fi
  if [ "$loader_before" = no ] && zyl_loader_knows_it; then fail "the loader's cache lists the module"; fi
fi
[ "$status" -ne 0 ] || echo "$runs runs together: all passed, nothing of any left"
exit $status
