#!/usr/bin/env bash
# Builds Regina from a source tarball, once per machine, into a cache outside
# the work tree keyed by the tarball's checksum (see cache.sh), and prints a
# command that runs it: PREFIX/bin/regina, which finds its own library and
# its regutil first.  Give the module's directory in LD_LIBRARY_PATH, as for
# any regina.  The build is its own ./configure and a serial make (a
# parallel one races on its own object files); its make install stops part
# way, so the files the interpreter needs are taken from the build tree.
# Usage: build-regina.sh TARBALL
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
tarball=${1-}
# shellcheck source=cache.sh
. "$here/cache.sh"
# shellcheck source=old-c.sh
. "$here/old-c.sh"
zyl_cache_build regina "$tarball" bin/regina bin/regina
prefix=$zyl_build
work=$zyl_work
bash "$here/install-deps.sh" --oorexx >&2
echo "Building Regina from $tarball into $prefix (half a minute, once per machine)" >&2
tar -xf "$tarball" -C "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
log="$work/build.log"
if ! (cd "$source_dir" && ./configure CFLAGS="-g -O2 ${zyl_old_c_flags[*]}" && make) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-regina.sh: the Regina build failed" >&2
  exit 1
fi
mkdir -p "$prefix.partial/bin" "$prefix.partial/lib"
cp "$source_dir/regina" "$prefix.partial/lib/"
cp -P "$source_dir"/libregina.so* "$source_dir/libregutil.so" "$prefix.partial/lib/"
cat >"$prefix.partial/bin/regina" <<'WRAPPER'
#!/bin/sh
# Regina as built from its source tarball, with its own library and regutil
# found first.  Give the module's directory in LD_LIBRARY_PATH as usual.
lib=$(cd "$(dirname "$0")/../lib" && pwd)
LD_LIBRARY_PATH="$lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" exec "$lib/regina" "$@"
WRAPPER
chmod +x "$prefix.partial/bin/regina"
printf '%s\n' 'parse version v' \
  "if RxFuncAdd('SysFileTree', 'regutil', 'SysFileTree') \\= 0 then exit 3" 'say v' \
  >"$work/version.rexx"
version=$("$prefix.partial/bin/regina" "$work/version.rexx" 2>&1) ||
  { echo "build-regina.sh: the built regina, or its regutil, does not run: $version" >&2; exit 1; }
zyl_cache_publish "$prefix"
echo "Built $version into $prefix" >&2
echo "$prefix/bin/regina"
