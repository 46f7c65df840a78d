#!/usr/bin/env bash
# A stamp of a file makes exactly the four system calls any stamp needs: open,
# status, set times, close, whether TZ is unset or set.  Anything more is a
# cost on every call, so it shows here rather than only as a slower benchmark.
# Usage: check_stamp_syscalls.sh DRIVER
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-trace-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_stamp_syscalls.sh: interrupted" >&2; exit 130' INT TERM
echo data > "$scratch/file"
expected="openat statx utimensat close "
status=0
for zone in unset Europe/Berlin; do
  if [ "$zone" = unset ]; then tz=(env -u TZ); else tz=(env "TZ=$zone"); fi
  "${tz[@]}" strace -qq -o "$scratch/trace" "$1" "$scratch/file"
  calls=$(sed -n '/^getppid(/,/^getppid(/p' "$scratch/trace" | sed '1d;$d' | sed 's/(.*//' | tr '\n' ' ')
  echo "TZ $zone: system calls of one stamp: $calls"
  if [ "$calls" != "$expected" ]; then
    echo "expected: $expected"
    status=1
  fi
done
exit $status
