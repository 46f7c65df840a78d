# Sourced by the scripts that fetch or build a tool once per machine, into a
# cache outside the work tree: ZYL_CACHE_DIR, else $XDG_CACHE_HOME/zylutil,
# else ~/.cache/zylutil.  Each tool is made in DIR.partial and becomes DIR,
# marked complete, only when it is whole, so a run that was cut off leaves
# nothing that a later run would take for done.
zyl_cache=${ZYL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zylutil}

# zyl_cache_complete DIR: DIR was made whole.
zyl_cache_complete() {
  [ -f "$1/.complete" ]
}

# zyl_cache_begin DIR: an empty DIR.partial to make DIR in; whatever a run
# that was cut off left there is gone.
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
