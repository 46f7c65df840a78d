#!/usr/bin/env bash
# The kernel's lease-break-time (/proc/sys/fs/lease-break-time), which the
# lease tests lower for a few seconds, as every program of the project takes
# it: under the lock /run/lock/zylutil-lease-break-time.lock, held by
# whoever has it lowered.  Before lowering it, a keeper notes the value it
# found in a record beside the lock (zylutil-lease-break-time.was, root's,
# which every user may read: the value, and the keeper's process id);
# whoever takes the lock next first puts a noted value back and removes the
# record, so that a keeper killed before it could put the value back
# (SIGKILL, an out-of-memory kill, a runner's teardown) leaves the setting
# lowered only until then.
#   lease-break-time.sh             waits for the lock (two minutes at most),
#                                   puts a noted value back, prints the setting
#                                   (as another user than root, who may not
#                                   put it back, the noted value, saying so)
#   lease-break-time.sh hold        the same, then holds the lock shared, so
#                                   that no keeper lowers the setting, until
#                                   its input reaches its end
#   lease-break-time.sh may-lower   exits 0 where this user may change the
#                                   setting (the machine's root), else 1
#   lease-break-time.sh lower SECS  the keeper: waits for the lock (LOCK_WAIT
#                                   seconds, 240 by default) while its input
#                                   is open, notes the value, lowers it to
#                                   SECS, prints y (lowered), b (the lock
#                                   stayed taken), r (this user may not
#                                   change it: root of a user namespace) or
#                                   n (it cannot be lowered), and puts the
#                                   value back once
#                                   its input reaches its end: the test that
#                                   started it is gone
# Usage: lease-break-time.sh [hold | may-lower | lower SECONDS]
set -u
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
lock=/run/lock/zylutil-lease-break-time.lock
record=/run/lock/zylutil-lease-break-time.was
setting=/proc/sys/fs/lease-break-time

# A number of seconds as the kernel takes it: digits, not zero.
seconds() { [[ $1 =~ ^[0-9]{1,9}$ ]] && [ "$1" -gt 0 ]; }

# put_back: the value a keeper noted and did not live to put back, back in
# place.  The record is believed only as root's own file: anyone may write
# in /run/lock.
noted_value() {
  local was
  [ -f "$record" ] && [ ! -L "$record" ] && [ "$(stat -c %u "$record")" = 0 ] || return 1
  read -r was _ <"$record" && seconds "$was" && echo "$was"
}
put_back() {
  local was
  [ -e "$record" ] || return 0
  if was=$(noted_value); then
    echo "$was" >"$setting" || return 1
  fi
  [ -f "$record" ] && [ ! -L "$record" ] && [ "$(stat -c %u "$record")" = 0 ] || return 0
  rm -f "$record"
}

# Descriptor 8 on the lock, for flock; read-only where the lock is root's and
# this user may not write it.
if ! { exec 8<>"$lock"; } 2>/dev/null && ! { exec 8<"$lock"; } 2>/dev/null; then
  echo "lease-break-time.sh: cannot open $lock" >&2
  [ "${1-}" != lower ] || echo n
  exit 1
fi

case ${1-} in
  may-lower)
    # Whether this user may change the setting: the machine's root alone,
    # not root of a user namespace; told by writing the value back, under
    # the lock.
    flock -w 120 8 || { echo "lease-break-time.sh: $lock stayed taken for two minutes" >&2; exit 1; }
    [ "$(id -u)" -eq 0 ] && put_back 2>/dev/null && value=$(cat "$setting") &&
      { echo "$value" >"$setting"; } 2>/dev/null
    ;;
  "" | hold)
    flock -w 120 8 || { echo "lease-break-time.sh: $lock stayed taken for two minutes" >&2; exit 1; }
    if [ "$(id -u)" -eq 0 ]; then
      put_back
    elif noted=$(noted_value); then
      echo "lease-break-time.sh: the setting is $(cat "$setting"), lowered by a keeper that is gone; $noted is noted, for root to put back" >&2
      [ "${1-}" = hold ] || { echo "$noted"; exit 0; }
    fi
    [ "${1-}" != hold ] || flock -s 8
    cat "$setting"
    [ "${1-}" != hold ] || while read -r -N 1 _; do :; done
    ;;
  lower)
    seconds "${2-}" || { echo "lease-break-time.sh: lower takes a number of seconds, not '${2-}'" >&2; exit 2; }
    # Only the test's end ends the keeper, which must put the value back.
    trap '' HUP INT TERM PIPE
    # The input is never written: readable means the test is gone.
    test_gone() {  # test_gone SECONDS: waits that long at most
      if [ "$1" = 0 ]; then read -r -t 0; else read -r -t "$1" -N 1 _; [ $? -le 128 ]; fi
    }
    locked=no
    for ((tenth = 0; tenth < ${LOCK_WAIT:-240} * 10; tenth++)); do
      if flock -n 8; then locked=yes; break; fi
      ! test_gone 0.1 || exit 0
    done
    [ "$locked" = yes ] || { echo b; exit 0; }
    put_back || { echo n; exit 0; }
    before=$(cat "$setting" 2>/dev/null)
    seconds "$before" || { echo n; exit 0; }
    ! test_gone 0 || exit 0
    # Root of a user namespace (a package build's) may not change it: the
    # value as it is, written back, tells.
    { echo "$before" >"$setting"; } 2>/dev/null || { echo r; exit 0; }
    # Noted before it is lowered, in one step: a record is whole or absent.
    # It names its keeper after the value, for those who look.  Every user
    # may read it (mktemp makes it root's alone): one who may not put the
    # value back reads it in the lowered one's place.
    note=$(mktemp "$record.XXXXXX") && chmod 644 "$note" && echo "$before $$" >"$note" &&
      mv -f "$note" "$record" ||
      { rm -f "${note:-}"; echo n; exit 0; }
    if ! echo "$2" >"$setting"; then
      rm -f "$record"
      echo n
      exit 0
    fi
    echo y
    while read -r -N 1 _; do :; done
    echo "$before" >"$setting" && rm -f "$record"
    ;;
  *) echo "lease-break-time.sh: no command '$1' (lease-break-time.sh --help)" >&2; exit 2 ;;
esac
