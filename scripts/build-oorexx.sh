#!/usr/bin/env bash
# Builds ooRexx from a source tarball, once per machine, into a cache outside
# the work tree keyed by the tarball's checksum, and prints the prefix it is
# installed under (PREFIX/bin/rexx, PREFIX/lib).  Give that prefix to the
# tests as ZYL_OOREXX=PREFIX.
# Usage: build-oorexx.sh TARBALL   (the cache: see cache.sh)
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=oorexx-daemon.sh
. "$here/oorexx-daemon.sh"
# shellcheck source=cache.sh
. "$here/cache.sh"
tarball=$1
[ -f "$tarball" ] || { echo "build-oorexx.sh: no tarball at $tarball" >&2; exit 1; }
sum=$(sha256sum "$tarball" | cut -c1-16)
prefix="$zyl_cache/oorexx-$sum"
if [ -x "$prefix/bin/rexx" ] && zyl_cache_complete "$prefix"; then
  echo "$prefix"
  exit 0
fi

zyl_cache_begin "$prefix"
work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-oorexx-XXXXXX")
# The build runs ooRexx to make its image, which starts a daemon: give it a
# directory of its own, and stop what holds files there afterwards.
runtime=$(mktemp -d /tmp/zylutil-rxapi-XXXXXX)
cleanup() {
  oorexx_daemon_stop "$runtime"
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT
trap 'echo "build-oorexx.sh: interrupted" >&2; exit 130' INT TERM
echo "Building ooRexx from $tarball into $prefix (a few minutes, once per machine)" >&2
tar -xzf "$tarball" -C "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
log="$work/build.log"
if ! (export XDG_RUNTIME_DIR=$runtime
      cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release &&
      cmake --build "$work/build" -j "$(nproc)" &&
      cmake --install "$work/build" --prefix "$prefix.partial") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-oorexx.sh: the ooRexx build failed" >&2
  exit 1
fi
zyl_cache_publish "$prefix"
echo "$prefix"
