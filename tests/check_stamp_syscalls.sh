#!/usr/bin/env bash
# A stamp of a file makes exactly the system calls any stamp needs: open,
# with signals blocked around it (so that a signal during the open of a
# leased file is seen by the wait that follows), status, set times, close;
# with TZ unset one look at whether the system's
# zone file changed, so that each stamp is made in the zone in force; and one
# look for a creation time that can be set (which fails here, on a file
# system that keeps none).
# Anything more is a cost on every call, so it shows here rather than only as
# a slower benchmark.
# The calls are traced by strace, or for a driver of another architecture by
# the emulator that runs it (qemu-user's -strace), which sees the same calls.
# Usage: check_stamp_syscalls.sh DRIVER [EMULATOR...]
set -euo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
driver=$1
shift
emulator=("$@")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-trace-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_stamp_syscalls.sh: interrupted" >&2; exit 130' HUP INT TERM
echo data > "$scratch/file"
status=0
for zone in unset Europe/Berlin; do
  if [ "$zone" = unset ]; then
    tz=(env -u TZ)
    expected="rt_sigprocmask openat rt_sigprocmask zone-check statx fgetxattr utimensat close "
  else
    tz=(env "TZ=$zone")
    expected="rt_sigprocmask openat rt_sigprocmask statx fgetxattr utimensat close "
  fi
  if [ ${#emulator[@]} -eq 0 ]; then
    "${tz[@]}" strace -qq -o "$scratch/trace" "$driver" "$scratch/file"
  else
    # Each line begins with the process's number.
    "${tz[@]}" "${emulator[@]}" -strace "$driver" "$scratch/file" 2>"$scratch/qemu-trace"
    sed -E 's/^[0-9]+ //' "$scratch/qemu-trace" >"$scratch/trace"
  fi
  # Whichever stat the C library makes of the zone file is the zone check.
  calls=$(sed -n '/^getppid(/,/^getppid(/p' "$scratch/trace" | sed '1d;$d' |
          sed -E 's|.*"/etc/localtime".*|zone-check|; s/\(.*//' | tr '\n' ' ')
  echo "TZ $zone: system calls of one stamp: $calls"
  if [ "$calls" != "$expected" ]; then
    echo "expected: $expected"
    status=1
  fi
done
exit $status
