# Sourced by the scripts that fetch or build a tool once per machine, into a
# cache outside the work tree: ZYL_CACHE_DIR, else $XDG_CACHE_HOME/zylutil,
# else ~/.cache/zylutil.  Each tool is made in DIR.partial and becomes DIR,
# marked complete, only when it is whole, so a run that was cut off leaves
# nothing that a later run would take for done; and it is made under a lock
# of its own (DIR.lock), so that two runs at once make it once, neither
# removing what the other is making.  Remove the cache directory to get its
# space back: the next run makes what it needs again.
# Usage: . scripts/cache.sh   (then zyl_cache_build NAME TARBALL FILE [SAY],
#        zyl_cache_ready DIR FILE, zyl_cache_begin DIR, zyl_cache_publish
#        DIR, zyl_cache_drop_others DIR, zyl_cache_lock DIR,
#        zyl_cache_unlock; $zyl_cache is the cache)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }
zyl_cache=${ZYL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zylutil}

# zyl_cache_lock DIR: holds DIR's lock until the script ends, waiting up to
# half an hour (a build on a slow machine) for another run that holds it;
# false, having said why, when it cannot be had.
zyl_cache_lock() {
  mkdir -p "$(dirname "$1")" || return 1
  exec {zyl_cache_lock_fd}>>"$1.lock" || return 1
  flock -w 1800 "$zyl_cache_lock_fd" && return 0
  echo "$(basename "$0"): $1 is being made by another run for half an hour now; gave up" >&2
  return 1
}

# zyl_cache_unlock: lets go of the lock zyl_cache_lock took, if any, once
# what it guarded is whole (a lock held on into a later shared lock of the
# same file would wait for itself).
zyl_cache_unlock() {
  [ -z "${zyl_cache_lock_fd:-}" ] || exec {zyl_cache_lock_fd}>&-
  zyl_cache_lock_fd=""
}

# zyl_cache_ready DIR FILE: DIR is whole, with FILE in it.  When it is not,
# DIR's lock is held from then on (waiting for a run that is making it, and
# looking again after), so that this run may make it; a lock that cannot be
# had ends the script.
zyl_cache_ready() {
  [ -e "$2" ] && zyl_cache_complete "$1" && return 0
  zyl_cache_lock "$1" || exit 1
  [ -e "$2" ] && zyl_cache_complete "$1"
}

# zyl_cache_complete DIR: DIR was made whole.
zyl_cache_complete() {
  [ -f "$1/.complete" ]
}

# zyl_cache_begin DIR: an empty DIR.partial to make DIR in; whatever a run
# that was cut off left there is gone.  Only under DIR's lock.
zyl_cache_begin() {
  rm -rf "$1.partial"
  mkdir -p "$1.partial"
}

# zyl_cache_publish DIR: DIR.partial, now whole, takes DIR's place.
zyl_cache_publish() {
  rm -rf "$1"
  mv "$1.partial" "$1"
  touch "$1/.complete"
}

# zyl_cache_build NAME TARBALL FILE [SAY]: the start of a script that builds
# NAME from TARBALL once per machine, into $zyl_build, the cache's
# directory for it keyed by the tarball's checksum.  Where that is whole,
# with FILE in it (a path inside it), the script prints SAY (a path inside
# it; the directory itself where none is given) and ends here.  Else the
# script goes on under the directory's lock, with an empty
# $zyl_build.partial to make it in, and a scratch directory, $zyl_work,
# that goes when the script ends, interrupted or not.  A TARBALL that is
# not there ends the script with status 2.
zyl_cache_build() {
  local name=$1 tarball=$2 file=$3 say=${4-}
  [ -f "$tarball" ] || { echo "$(basename "$0"): no tarball at '$tarball'" >&2; exit 2; }
  zyl_build="$zyl_cache/$name-$(sha256sum "$tarball" | cut -c1-16)"
  if zyl_cache_ready "$zyl_build" "$zyl_build/$file"; then
    echo "$zyl_build${say:+/$say}"
    exit 0
  fi
  zyl_cache_begin "$zyl_build"
  zyl_work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-$name-XXXXXX")
  trap 'rm -rf "$zyl_work"' EXIT
  trap 'echo "$(basename "$0"): interrupted" >&2; exit 130' HUP INT TERM
}

# zyl_cache_drop_others DIR: the directories beside DIR that differ from it
# only in their last part (made for other sources or keys, and stale now),
# each removed when no run holds its lock.
zyl_cache_drop_others() {
  local old
  for old in "${1%-*}"-*; do
    case $old in "$1" | *.lock | *.partial) continue ;; esac
    [ -d "$old" ] || continue
    flock -n -x "$old.lock" rm -rf "$old" || true
  done
}
