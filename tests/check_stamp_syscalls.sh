#!/usr/bin/env bash
# A stamp of a writable file makes exactly the four system calls any stamp
# needs: open, status, set times, close.  Anything more is a cost on every
# call, so it shows here rather than only as a slower benchmark.
# Usage: check_stamp_syscalls.sh DRIVER
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-trace-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
echo data > "$scratch/file"
strace -qq -o "$scratch/trace" "$1" "$scratch/file"
calls=$(sed -n '/^getppid(/,/^getppid(/p' "$scratch/trace" | sed '1d;$d' | sed 's/(.*//' | tr '\n' ' ')
expected="openat statx utimensat close "
echo "system calls of one stamp: $calls"
if [ "$calls" != "$expected" ]; then
  echo "expected: $expected"
  exit 1
fi
