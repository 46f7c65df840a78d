#!/usr/bin/env bash
# ZylSetFileTimestamp under each host given, on a file that another process
# holds a lease on: a holder that lets go and takes a new lease 5 ms later,
# every time, gets the file stamped long before the kernel would take the
# lease back; and SIGINT (Ctrl-C) or SIGTERM to the host while the wait runs
# ends it with the file unchanged, also when the signal comes during the
# first open, the one that finds the file leased, or during a later try
# rather than between them (each open of the leased file slowed by strace to
# 300 ms), where the program traps HALT and so goes on after the call.  A
# signal missed would let the wait go on until the holder lets go (10 s
# later) and the file be stamped: the outcomes differ by far more than any
# load can make up, and the kernel's lease-break-time is held as it is
# meanwhile (scripts/lease-break-time.sh hold), so that no test beside this
# one lowers it.  How long each took is printed, not judged.
# Usage: check_lease_wait.sh MODULE_DIR LEASE_HOLDER HOST...   (HOST as rexx/hosts.sh takes it)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/checks.sh
. "$here/rexx/checks.sh"
check_begin lease-check "$1"
holder_program=$2
shift 2
holder=""
stop_holder() {
  [ -n "$holder" ] || return 0
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=""
}
# The kernel's setting held as it is, in $kernel_seconds, until
# let_setting_go.
setting=""
hold_setting() {
  coproc SETTING { exec bash "$here/../scripts/lease-break-time.sh" hold; }
  setting=$SETTING_PID
  read -r kernel_seconds <&"${SETTING[0]}" || kernel_seconds=0
}
let_setting_go() {
  [ -n "$setting" ] || return 0
  exec {SETTING[1]}>&- {SETTING[0]}<&-
  wait "$setting" 2>/dev/null
  setting=""
}
check_cleanup() { stop_holder; let_setting_go; }
skip() { echo "$*: skipped"; exit 77; }
command -v strace >/dev/null || skip "no strace (Debian's strace)"
cp "$here/rexx/fixtures/stamp_one.rexx" "$here/rexx/fixtures/stamp_until_halted.rexx" "$scratch/"

# fresh FILE: the file with known old stamps.
fresh() {
  rm -f "$scratch/$1"
  echo x > "$scratch/$1"
  touch -d '2001-02-03 04:05:06' "$scratch/$1"
}
# hold FILE HOW...: a lease holder on FILE, once it holds the lease.
hold() {
  local file=$1 tries=0
  shift
  : > "$scratch/holder.out"
  "$holder_program" "$scratch/$file" "$@" >"$scratch/holder.out" 2>&1 &
  holder=$!
  until grep -q leased "$scratch/holder.out"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 500 ] || ! kill -0 "$holder" 2>/dev/null; then
      stop_holder
      skip "no lease can be taken here"
    fi
    sleep 0.01
  done
}
# until_told: waits for the holder's first notice, that is for the stamp's
# first open.
until_told() {
  local tries=0
  until grep -q told "$scratch/holder.out"; do
    tries=$((tries + 1))
    [ "$tries" -le 1000 ] || return 1
    sleep 0.01
  done
}
now() { date +%s.%N; }
seconds() { awk -v from="$1" -v to="$2" 'BEGIN { printf "%.3f", to - from }'; }
mtime() { date -u -r "$scratch/$1" '+%F %T'; }

for word in "$@"; do
  check_host "$word" || continue
  export LD_LIBRARY_PATH
  LD_LIBRARY_PATH=$(library_path yes)

  fresh busy.txt
  hold busy.txt relets 5
  hold_setting
  [ "$kernel_seconds" -ge 20 ] ||
    skip "lease-break-time is '$kernel_seconds' s here, too short to tell a wait a signal ended from one the kernel ended"
  start=$(now)
  answer=$(cd "$scratch" && "${interpreter[@]}" ./stamp_one.rexx busy.txt 15 6 1999 14 30 58 </dev/null 2>&1)
  took=$(seconds "$start" "$(now)")
  let_setting_go
  echo "$label: stamped beside a holder that leases again 5 ms later in $took s"
  stop_holder
  [ "$answer" = 0 ] || fail "$label: a holder that leases again 5 ms later: the answer is '$answer', not 0"
  awk -v took="$took" -v kernel="$kernel_seconds" 'BEGIN { exit !(took < kernel / 2) }' ||
    fail "$label: a holder that leases again 5 ms later kept the stamp $took s, as long as the kernel would"
  [ "$(mtime busy.txt)" = "1999-06-15 14:30:58" ] || fail "$label: the busy file was not stamped"

  # A host with a sanitizer's runtime preloaded does not pass a signal on
  # under strace.
  if [ -n "${LD_PRELOAD:-}" ]; then
    echo "$label: a signal during the wait: skipped, a sanitizer's runtime is preloaded"
    oorexx_daemon_end
    continue
  fi
  # SIGINT and SIGTERM, each at three moments after the first open began:
  # at once and 0.15 s in, during that open (which finds the file leased),
  # and 0.45 s in, during a later try.
  for moment in "INT 0" "INT 0.15" "INT 0.45" "TERM 0" "TERM 0.15" "TERM 0.45"; do
    read -r signal after <<<"$moment"
    fresh held.txt
    hold held.txt keeps
    hold_setting
    # strace slows each open of the held file alone, by 300 ms; the rest of
    # the host starts at its usual speed.  (strace knows the file by the name
    # as given.)  timeout stays in the run's process group (--foreground),
    # so that a signal to the group reaches it.
    (cd "$scratch" && exec timeout --foreground 30 strace -o /dev/null -P "$scratch/held.txt" \
       -e trace=openat -e inject=openat:delay_exit=300000 "${interpreter[@]}" \
       ./stamp_until_halted.rexx "$scratch/held.txt" 15 6 1999 14 30 58 </dev/null \
       >"$scratch/host.out" 2>&1) &
    tracer=$!
    if until_told; then
      sleep "$after"
      signalled=$(now)
      # The host, strace's child under timeout.
      pkill "-$signal" -P "$(pgrep -P "$tracer" -x strace)"
      wait "$tracer" 2>/dev/null
      took=$(seconds "$signalled" "$(now)")
      echo "$label: SIG$signal $after s after the first open began: ended $took s later"
      grep -q halted "$scratch/host.out" ||
        fail "$label: SIG$signal $after s in: the program did not see the halt ($(tr '\n' ' ' <"$scratch/host.out"))"
      [ "$(mtime held.txt)" = "2001-02-03 04:05:06" ] ||
        fail "$label: SIG$signal $after s in: the held file was stamped after the signal"
    else
      fail "$label: SIG$signal $after s in: the stamp never reached the held file"
      kill "$tracer" 2>/dev/null
      wait "$tracer" 2>/dev/null
    fi
    let_setting_go
    stop_holder
  done
  oorexx_daemon_end
done
echo "lease waits under the hosts: $failures failed"
[ "$failures" -eq 0 ]
