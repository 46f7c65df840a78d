#!/usr/bin/env bash
# Builds Regina for 64-bit Windows (or, given i686, 32-bit Windows) from its
# source tarball with Debian's mingw-w64, once per machine, into a cache
# outside the work tree keyed by the tarball's checksum (see cache.sh), and
# prints the directory that holds regina.exe and regina.dll, which run
# under wine64 (the 32-bit ones under 32-bit Wine).  Regina's own makefile
# for mingw is written for a Windows shell, so its object list is compiled
# here, with the few changes the sources need: one EXPORTS line in the DLL's
# module definition (GNU ld takes no EXPORTS on every line), the min() that
# mingw's headers do not define, contrib/time64.c compiled in, winpthread
# (for clock_gettime) and the GCC runtime linked in so that no other DLL is
# needed, and no resource files.
# Usage: build-regina-windows.sh TARBALL [x86_64|i686]
set -euo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
tarball=${1-}
machine=${2:-x86_64}
case $machine in
  # A 32-bit time_t is mingw-w64's default there, a 64-bit one Microsoft's
  # C compiler's, with which Windows hosts are built.
  i686) bits=32; bits_flags=(-D__MINGW_USE_VC2005_COMPAT); name=regina-windows32 ;;
  x86_64) bits=64; bits_flags=(); name=regina-windows ;;
  *) echo "build-regina-windows.sh: x86_64 or i686, not '$machine'" >&2; exit 2 ;;
esac
cc=$machine-w64-mingw32-gcc-posix
command -v "$cc" >/dev/null ||
  { echo "build-regina-windows.sh: $cc is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
# shellcheck source=cache.sh
. "$here/cache.sh"
# shellcheck source=old-c.sh
. "$here/old-c.sh"
zyl_cache_build "$name" "$tarball" regina.exe
prefix=$zyl_build
work=$zyl_work
echo "Building Regina for $bits-bit Windows from $tarball into $prefix (seconds, once per machine)" >&2
tar -xf "$tarball" -C "$work"
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
# shellcheck disable=SC1091
. <(grep -E '^VER_(MAJOR|MINOR|RELEASE|DATE)=' "$src/regina.ver")
flags=(-O2 -w -funsigned-char -mthreads -I"$src" -I"$src/contrib"
       "-DREGINA_VERSION_DATE=\"${VER_DATE//\"/}\"" "-DREGINA_VERSION_MAJOR=\"$VER_MAJOR\""
       "-DREGINA_VERSION_MINOR=\"$VER_MINOR\"" "-DREGINA_VERSION_RELEASE=\"$VER_RELEASE\""
       '-DREGINA_VERSION_SUPP=""' "-DREGINA_BITS=$bits" '-Dmin(a,b)=(((a)<(b))?(a):(b))'
       "${bits_flags[@]}" "${zyl_old_c_flags[@]}")
# The interpreter's sources as its DLL has them (the makefile's TSFILES,
# without the generic call interface).
sources=(funcs builtin error variable extstack rexxbif interprt debug dbgfuncs memory parsing
         files misc unxfuncs arxfuncs cmsfuncs os2funcs shell rexxext stack tracing interp cmath
         convert strengs library strmath signals macros envir expr instore yaccsrc lexsrc
         wrappers options os_win os_other rexx client rexxsaa mt_win32 mygetopt)
log=$work/build.log
compile() {  # compile NAME SOURCE [flags...]: NAME.o, its messages in NAME.log
  local name=$1 source=$2
  shift 2
  "$cc" -c "${flags[@]}" "$@" -o "$work/$name.o" "$source" >"$work/$name.log" 2>&1
}
for name in "${sources[@]}"; do
  extra=()
  [ "$name" = rexx ] && extra=(-DRXLIB)
  [ "$name" = yaccsrc ] && extra=(-DYYMAXDEPTH=10000)
  compile "$name" "$src/$name.c" -DDYNAMIC -D__REGINA_DLL "${extra[@]}" &
done
compile time64 "$src/contrib/time64.c" &
compile regina "$src/regina.c" &
wait
objects=()
for name in "${sources[@]}" time64 regina; do
  [ -e "$work/$name.o" ] ||
    { cat "$work/$name.log" >&2; echo "build-regina-windows.sh: $name.c did not compile" >&2; exit 1; }
  [ "$name" = regina ] || objects+=("$work/$name.o")
done
{ echo "LIBRARY regina.dll"; echo "EXPORTS"; sed -n 's/^EXPORTS[[:space:]]*//p' "$src/regina_w32_mingw_dll.def"; } \
  >"$work/regina.def"
static=(-static -static-libgcc -Wl,-Bstatic -lwinpthread)
mkdir -p "$prefix.partial"
"$cc" -shared -mthreads -o "$prefix.partial/regina.dll" -Wl,--out-implib,"$work/libregina.a" \
  "${objects[@]}" "$work/regina.def" -lwsock32 "${static[@]}" >>"$log" 2>&1 ||
  { tail -n 30 "$log" >&2; echo "build-regina-windows.sh: regina.dll did not link" >&2; exit 1; }
"$cc" -mconsole -mthreads -o "$prefix.partial/regina.exe" "$work/regina.o" "$work/libregina.a" \
  -lwsock32 "${static[@]}" >>"$log" 2>&1 ||
  { tail -n 30 "$log" >&2; echo "build-regina-windows.sh: regina.exe did not link" >&2; exit 1; }
zyl_cache_publish "$prefix"
echo "Built regina.exe and regina.dll $VER_MAJOR.$VER_MINOR.$VER_RELEASE into $prefix" >&2
echo "$prefix"
