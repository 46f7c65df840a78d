# Sourced by the scripts that remove what a run made, whatever stopped it:
# the test command's end, and the CTest fixture that gives each CTest run a
# scratch root of its own (tests/scratch_root.sh).
# Usage: . scripts/scratch.sh   (then zyl_remove_scratch DIR..., zyl_wine_end PREFIX)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }

# zyl_remove_scratch DIR...: each DIR removed as a test stopped before its own
# clear-up can leave it: a volume mounted in it is unmounted first (so that
# nothing on the volume is removed), an immutable file made removable.
zyl_remove_scratch() {
  local dir mounted
  for dir in "$@"; do
    [ -e "$dir" ] || continue
    for mounted in $(awk -v dir="$dir/" 'index($2, dir) == 1 { print $2 }' /proc/mounts | sort -r); do
      umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null
    done
    chattr -R -i "$dir" 2>/dev/null
    rm -rf "$dir"
  done
}

# zyl_wine_end PREFIX: Wine's server for the Wine prefix PREFIX stopped, and
# the directory it made for itself in /tmp removed, with the directory that
# holds it where nothing else is in it.  Wine 8 names that directory by the
# prefix's device and inode (server-DEV-INODE, in hex) inside a directory of
# its own, /tmp/wine-XXXXXX, and never removes it; nothing of another
# prefix's, or of another user's, is touched.  Debian's wine64 and
# wineserver keep out of PATH.  Nothing to do where PREFIX is no directory.
zyl_wine_end() {
  local prefix=$1 wineserver server holder
  [ -d "$prefix" ] || return 0
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  if [ -x "$wineserver" ]; then
    WINEPREFIX=$prefix env -u TMPDIR "$wineserver" -k 2>/dev/null
    WINEPREFIX=$prefix env -u TMPDIR "$wineserver" -w 2>/dev/null
  fi
  server=server-$(stat -c %D "$prefix")-$(printf '%x' "$(stat -c %i "$prefix")")
  for holder in /tmp/wine-*; do
    [ -d "$holder/$server" ] && [ -O "$holder" ] && [ ! -L "$holder" ] || continue
    rm -rf "${holder:?}/$server"
    rmdir "$holder" 2>/dev/null
  done
  return 0
}
