#!/usr/bin/env bash
# Gets Debian's i386 regina, a 32-bit host for the 32-bit module, once per
# machine: the i386 architecture is added to dpkg if it is not there, the
# packages (regina, its library, and the terminal library its regutil needs)
# are downloaded and unpacked into a cache outside the work tree
# (they cannot be installed beside the 64-bit regina-rexx), and a command that
# runs that regina with its own library is written beside them.  Prints that
# command.  When the packages cannot be had it says why in one line on stderr
# and exits 1; nothing else is changed then.
# Usage: get-regina32.sh   (the cache: see cache.sh)
set -euo pipefail
# shellcheck source=cache.sh
. "$(dirname "$0")/cache.sh"
root="$zyl_cache/regina-i386"
command="$root/bin/regina"
# A cache made before regutil's terminal library was part of it is made anew.
if [ -x "$command" ] && zyl_cache_complete "$root" &&
   compgen -G "$root/*lib/i386-linux-gnu/libtinfo.so.6" >/dev/null; then
  echo "$command"
  exit 0
fi

unavailable() {
  echo "32-bit regina not available: $*" >&2
  exit 1
}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
# The 32-bit program loader comes with g++-multilib's C library.
[ -e /lib/ld-linux.so.2 ] || unavailable "no i386 program loader (/lib/ld-linux.so.2, from libc6-i386)"

work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-regina32-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'echo "get-regina32.sh: interrupted" >&2; exit 130' INT TERM
log="$work/apt.log"
if ! dpkg --print-foreign-architectures | grep -q -x i386; then
  "${sudo[@]}" dpkg --add-architecture i386 >>"$log" 2>&1 ||
    unavailable "dpkg --add-architecture i386 failed"
fi
packages=(regina-rexx:i386 libregina3:i386 libtinfo6:i386)
if ! apt-cache show "${packages[@]}" >/dev/null 2>&1; then
  "${sudo[@]}" apt-get update -q >>"$log" 2>&1 || true
  apt-cache show "${packages[@]}" >/dev/null 2>&1 ||
    unavailable "the package lists hold no ${packages[*]}"
fi
# apt's download user may not write the scratch directory; the files are
# checked against the signed lists either way.
(cd "$work" && apt-get download -q "${packages[@]}") >>"$log" 2>&1 ||
  unavailable "apt-get download ${packages[*]} failed: $(tail -n 1 "$log")"

zyl_cache_begin "$root"
mkdir -p "$root.partial/bin"
for deb in "$work"/*.deb; do
  dpkg-deb -x "$deb" "$root.partial"
done
cat >"$root.partial/bin/regina" <<'EOF'
#!/bin/sh
# Debian's i386 regina, unpacked beside this command, with its own libraries
# found first: its library, the terminal library, and its regutil package
# (regina looks for that in a directory this machine does not have).  Give
# the module's directory in LD_LIBRARY_PATH as usual.
root=$(cd "$(dirname "$0")/.." && pwd)
own="$root/usr/lib/i386-linux-gnu:$root/lib/i386-linux-gnu"
for addons in "$root"/usr/lib/i386-linux-gnu/regina-rexx/*/; do own="$own:$addons"; done
LD_LIBRARY_PATH="$own${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" exec "$root/usr/bin/regina" "$@"
EOF
chmod +x "$root.partial/bin/regina"
printf '%s\n' 'parse version v' \
  "if RxFuncAdd('SysFileTree', 'regutil', 'SysFileTree') \\= 0 then exit 3" 'say v' \
  >"$work/version.rexx"
version=$("$root.partial/bin/regina" "$work/version.rexx" 2>&1) ||
  unavailable "the unpacked regina, or its regutil, does not run: $version"
zyl_cache_publish "$root"
echo "Unpacked $version (i386) into $root" >&2
echo "$command"
