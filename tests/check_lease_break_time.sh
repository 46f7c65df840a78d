#!/usr/bin/env bash
# The kernel's lease-break-time comes back whatever ends a test that lowered
# it: a lease test is started in a process group of its own and, while its
# wait runs with the setting lowered, killed with SIGKILL, its whole group
# at once, as CTest's timeout, an out-of-memory kill or a runner's teardown
# kills it; once with its keeper left alive (which is in a session of its
# own, out of the group's reach), once with the keeper killed too.  Either
# way the next taker of the lock (scripts/lease-break-time.sh) finds the
# setting as it was before, and no record of a lowered value is left; and
# with the keeper killed, a user who is not root, before root comes, reads
# the value the keeper noted, not the lowered one.
# Needs root, as lowering the setting does.
# Usage: check_lease_break_time.sh TEST_PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/usage.sh
. "$here/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
program=${1:?check_lease_break_time.sh: the lease tests\' program, please}
setting=/proc/sys/fs/lease-break-time
record=/run/lock/zylutil-lease-break-time.was
taker=$here/../scripts/lease-break-time.sh
[ "$(id -u)" -eq 0 ] || { echo "lowering lease-break-time needs root: skipped"; exit 77; }
bash "$taker" may-lower ||
  { echo "only the machine's root may lower lease-break-time, not root of a user namespace: skipped"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-lease-kill-XXXXXX")
test_pid=""
stop_test() {
  [ -n "$test_pid" ] || return 0
  kill -KILL -- "-$test_pid" 2>/dev/null
  wait "$test_pid" 2>/dev/null
  test_pid=""
}
trap 'stop_test; rm -rf "$scratch"' EXIT
trap 'echo "check_lease_break_time.sh: interrupted" >&2; exit 130' HUP INT TERM
failures=0
fail() { echo "not ok $*"; failures=$((failures + 1)); }

before=$(bash "$taker") || exit 1
echo "lease-break-time before: $before"
# A user who is not root, who may not put a noted value back, reads it (as
# a run as nobody beside runs as root does at its end): the taker's copy
# where nobody may read it, whatever the tree's own modes.
chmod 711 "$scratch"
mkdir -m 755 "$scratch/taker"
cp "$taker" "$here/../scripts/usage.sh" "$scratch/taker/"
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if ! "${as_nobody[@]}" test -r "$scratch/taker/lease-break-time.sh"; then
  # A directory above the scratch is closed to nobody.
  echo "(the noted value as nobody reads it: skipped, nobody cannot reach $scratch)"
  as_nobody=()
fi
# keeper MARK: the keeper that the test marked MARK started, by its process id.
keeper() {
  local pid command
  for pid in $(grep -l -s -z -x "ZYL_KEEPER_MARK=$1" /proc/[0-9]*/environ | cut -d/ -f3); do
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    grep -q -E 'lease-break-time\.sh lower' <<<"$command" && { echo "$pid"; return 0; }
  done
  return 1
}
# noted_by PID: the record of the value found is that keeper's.
noted_by() {
  local was keeper
  read -r was keeper 2>/dev/null <"$record" && [ "$keeper" = "$1" ]
}

for how in "the group alone" "the group and the keeper"; do
  mark=$RANDOM$RANDOM
  # In a group of its own, as a job is, with a scratch of its own.
  mkdir "$scratch/$mark"
  ZYL_KEEPER_MARK=$mark TMPDIR=$scratch/$mark setsid "$program" \
    --gtest_filter='PosixFileLayer.ASignalToTheProcessEndsTheWaitOnlyOnTheThreadThatTakesIt' \
    >"$scratch/test.log" 2>&1 </dev/null &
  test_pid=$!
  # The setting lowered by this test's keeper: while its record is there, it
  # holds the lock, and no other keeper has it lowered.
  # The keeper waits up to 4 minutes for the lock, which runs beside this one
  # may hold in turn.
  lowered=no
  for tries in $(seq 25000); do
    pid=$(keeper "$mark") && noted_by "$pid" && [ "$(cat "$setting")" = 2 ] &&
      { lowered=yes; break; }
    kill -0 "$test_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ "$lowered" = no ]; then
    fail "$how: the test never had the setting lowered; its output: $(tr '\n' ' ' <"$scratch/test.log")"
    stop_test
    continue
  fi
  # In mid-wait: the stamp waits for the kernel to take the lease back.
  sleep 0.5
  kill -KILL -- "-$test_pid"
  [ "$how" = "the group alone" ] || kill -KILL "$pid" 2>/dev/null
  wait "$test_pid" 2>/dev/null
  test_pid=""
  if [ "$how" = "the group and the keeper" ] && [ ${#as_nobody[@]} -gt 0 ]; then
    seen=$("${as_nobody[@]}" bash "$scratch/taker/lease-break-time.sh" 2>/dev/null)
    echo "$how killed with SIGKILL in mid-wait: lease-break-time $seen as nobody reads it, before root puts it back"
    [ "$seen" = "$before" ] ||
      fail "$how killed with SIGKILL: nobody reads lease-break-time ${seen:-nothing}, not the noted $before"
  fi
  after=$(bash "$taker") || { fail "$how: the next taker of the lock failed"; continue; }
  echo "$how killed with SIGKILL in mid-wait: lease-break-time $after by the next taker of the lock"
  [ "$after" = "$before" ] || fail "$how killed with SIGKILL: lease-break-time is $after, not $before"
  [ ! -e "$record" ] || fail "$how killed with SIGKILL: the record $record is left"
done
echo "lease-break-time after a SIGKILL: $failures failed"
[ "$failures" -eq 0 ]
