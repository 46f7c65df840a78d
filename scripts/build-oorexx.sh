#!/usr/bin/env bash
# Builds ooRexx from a source tarball and prints the prefix it is installed
# under (PREFIX/bin/rexx, PREFIX/lib).  With --prefix, into that directory,
# for a user's own ooRexx; else once per machine, into a cache outside the
# work tree keyed by the tarball's checksum, for the tests (give them
# ZYL_OOREXX=PREFIX), where a whole build already there is taken as it is.
# Usage: build-oorexx.sh [--prefix DIR] TARBALL   (the cache: see cache.sh)
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}" --prefix
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=oorexx-daemon.sh
. "$here/oorexx-daemon.sh"
own_prefix=""
if [ "${1-}" = --prefix ]; then
  case ${2-} in
    /*) own_prefix=$2 ;;
    *) echo "build-oorexx.sh: --prefix needs a full path, not '${2-}'" >&2; exit 2 ;;
  esac
  shift 2
fi
tarball=${1-}
[ -f "$tarball" ] || { echo "build-oorexx.sh: no tarball at '$tarball'" >&2; exit 2; }
bash "$here/install-deps.sh" --oorexx >&2
if [ -n "$own_prefix" ]; then
  # Installed as any CMake project installs, beside what DIR holds already.
  prefix=$own_prefix
  staged=$prefix
  work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-oorexx-XXXXXX")
else
  # shellcheck source=cache.sh
  . "$here/cache.sh"
  zyl_cache_build oorexx "$tarball" bin/rexx
  prefix=$zyl_build
  staged=$prefix.partial
  work=$zyl_work
fi
# The build runs ooRexx to make its image, which starts a daemon: give it a
# directory of its own, and stop what holds files there afterwards.
runtime=$(mktemp -d "/tmp/zylutil-${ZYL_RUN_MARK:-$$}-rxapi-XXXXXX")
cleanup() {
  oorexx_daemon_stop "$runtime"
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT
trap 'echo "build-oorexx.sh: interrupted" >&2; exit 130' HUP INT TERM
if [ -n "$own_prefix" ]; then
  echo "Building ooRexx from $tarball into $prefix (a few minutes)" >&2
else
  echo "Building ooRexx from $tarball into $prefix (a few minutes, once per machine)" >&2
fi
tar -xzf "$tarball" -C "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
log="$work/build.log"
if ! (export XDG_RUNTIME_DIR=$runtime
      cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release &&
      cmake --build "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" &&
      cmake --install "$work/build" --prefix "$staged") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-oorexx.sh: the ooRexx build failed" >&2
  exit 1
fi
[ -n "$own_prefix" ] || zyl_cache_publish "$prefix"
echo "$prefix"
