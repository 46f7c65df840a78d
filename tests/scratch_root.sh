#!/usr/bin/env bash
# The scratch root of one CTest run, which every test of a build tree takes
# as TMPDIR: made empty before the run's first test (what a run stopped
# before its end left goes then) and removed after its last, whatever
# stopped its tests, so that a test killed by a signal it cannot handle
# (CTest's timeout is SIGKILL) leaves nothing behind it once the run ends.
# Usage: scratch_root.sh make|remove DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/usage.sh
. "$here/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
# shellcheck source=../scripts/scratch.sh
. "$here/../scripts/scratch.sh"
case ${1-}:${2-} in
  make:?*) zyl_remove_scratch "$2" && mkdir -p "$2" ;;
  remove:?*) zyl_remove_scratch "$2"; [ ! -e "$2" ] ;;
  *) echo "scratch_root.sh: make or remove, and a directory (scratch_root.sh --help)" >&2; exit 2 ;;
esac
