#!/usr/bin/env bash
# Prints the path of a Regina source tarball, for the newer regina and
# Regina for Windows that the tests build from it: ZYL_REGINA_TARBALL where
# set, else ../shared/hosts/regina-*-src.tar.gz beside the project, else the
# upstream tarball of Debian's own source package of regina-rexx, fetched
# once per machine into the cache (see cache.sh) with a private apt
# configuration: source lists of the machine's Debian mirror for its own
# release and for Debian's stable release, the newer Regina of the two
# (Debian 12 has 3.6, Debian 13 3.9.5), checked against the signed lists
# as apt checks every download.  The machine's own apt sources and lists
# are left as they are, and no root is needed.  When none can be had it
# says why in one line on stderr and exits 1.
# Usage: regina-source.sh
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${ZYL_REGINA_TARBALL:-}" ]; then
  [ -f "$ZYL_REGINA_TARBALL" ] || { echo "regina-source.sh: no tarball at ZYL_REGINA_TARBALL=$ZYL_REGINA_TARBALL" >&2; exit 1; }
  echo "$ZYL_REGINA_TARBALL"
  exit 0
fi
for tarball in "$root"/../shared/hosts/regina-*-src.tar.gz; do
  if [ -f "$tarball" ]; then
    echo "$tarball"
    exit 0
  fi
done

# shellcheck source=cache.sh
. "$root/scripts/cache.sh"
# shellcheck source=private-apt.sh
. "$root/scripts/private-apt.sh"
dir=$zyl_cache/regina-source
# The fetched tarball's name is kept in the file "tarball" beside it.
if zyl_cache_ready "$dir" "$dir/tarball"; then
  echo "$dir/$(cat "$dir/tarball")"
  exit 0
fi
zyl_cache_begin "$dir"
trap 'echo "regina-source.sh: interrupted" >&2; exit 130' HUP INT TERM
cannot() {
  echo "Regina's source not available: $* (or give ZYL_REGINA_TARBALL=FILE, or put regina-*-src.tar.gz in ../shared/hosts)" >&2
  exit 1
}
apt_dir=$dir.partial/apt
mkdir -p "$dir.partial/download"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$(apt-get indextargets --format '$(SITE) $(CODENAME)' 'Identifier: Packages' 2>/dev/null |
         awk -v codename="$codename" '$2 == codename { print $1; exit }')
[ -n "$mirror" ] || cannot "no Debian mirror among this machine's apt sources"
zyl_private_apt "$apt_dir" || cannot "no directory for a private apt in $dir.partial"
signed=$(zyl_signed_by)
for suite in $codename stable; do
  echo "deb-src $signed$mirror $suite main"
done | sort -u >"$apt_dir/sources.list"
log=$dir.partial/apt.log
echo "Fetching Debian's source of regina-rexx into $dir (once per machine)" >&2
apt-get update -q >"$log" 2>&1 || cannot "apt-get update of the source lists failed: $(tail -n 1 "$log")"
(cd "$dir.partial/download" && apt-get source --download-only -q regina-rexx) >>"$log" 2>&1 ||
  cannot "apt-get source regina-rexx failed: $(tail -n 1 "$log")"
orig=$(find "$dir.partial/download" -maxdepth 1 -name 'regina-rexx_*.orig.tar.*' | head -n 1)
[ -n "$orig" ] || cannot "the source package has no upstream tarball"
mv "$orig" "$dir.partial/"
basename "$orig" >"$dir.partial/tarball"
rm -rf "$apt_dir" "$dir.partial/download"
zyl_cache_publish "$dir"
echo "Fetched $(basename "$orig") into $dir" >&2
echo "$dir/$(basename "$orig")"
