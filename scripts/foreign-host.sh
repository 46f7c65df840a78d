#!/usr/bin/env bash
# Gets, once per machine, what it takes to run the module under Debian's
# regina of another architecture, into a cache outside the work tree (see
# cache.sh).  Nothing is installed: the packages are downloaded and unpacked,
# since installing them would replace the machine's own regina, and Debian's
# cross compilers would remove g++-multilib.
#   ARCH           that architecture's regina, its library, regutil's terminal
#                  library and, where the machine cannot run it itself, its C
#                  library; prints a command that runs that regina (under
#                  qemu-user there, called directly: binfmt_misc may not be
#                  mounted).  Give the module's directory in LD_LIBRARY_PATH,
#                  as for any regina.
#   --compiler ARCH  Debian's cross compiler for ARCH, with its C and C++
#                  libraries; prints the C++ compiler's path, with the
#                  binutils for ARCH beside it, as CMake looks for them.
# The packages are found with a private apt configuration, in the cache
# (apt-foreign-release/): the system's release, package lists of its own for the
# foreign architectures, fetched when they lack the packages; dpkg's own
# architectures and lists are left as they are, and no root is needed.
# When something cannot be had it says why in one line on stderr and exits
# 1, having changed nothing else.
# Usage: foreign-host.sh [--compiler] ARCH   (ARCH: i386, s390x, arm64)
set -euo pipefail
usage() { sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; }
want=host
case ${1:-} in
  -h | --help) usage; exit 0 ;;
  --compiler) want=compiler; shift ;;
  -*) echo "foreign-host.sh: unknown option '$1' (foreign-host.sh --help)" >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { echo "foreign-host.sh: one architecture, please (foreign-host.sh --help)" >&2; exit 2; }
arch=$1

# One line an architecture: Debian's name, the GNU triplet, and the qemu-user
# program that runs it ("-": this machine runs it itself).
triplet="" qemu=""
while read -r name gnu emulator; do
  [ "$name" = "$arch" ] && triplet=$gnu qemu=$emulator
done <<'EOF'
i386  i386-linux-gnu     -
s390x s390x-linux-gnu    qemu-s390x
arm64 aarch64-linux-gnu  qemu-aarch64
EOF
[ -n "$triplet" ] || { echo "foreign-host.sh: no architecture '$arch' (i386, s390x, arm64)" >&2; exit 2; }
[ "$qemu" = - ] && qemu=""

# shellcheck source=cache.sh
. "$(dirname "$0")/cache.sh"
# shellcheck source=private-apt.sh
. "$(dirname "$0")/private-apt.sh"
unavailable() {
  echo "$arch ${want} not available: $*" >&2
  exit 1
}

if [ "$want" = compiler ]; then
  [ -n "$qemu" ] || unavailable "this machine's own g++ builds for $arch (-m32)"
  root="$zyl_cache/gcc-$arch"
  command="$root/bin/$triplet-g++"
  # The release's cross compiler is of its own g++'s major version (12 on
  # Debian 12, 14 on Debian 13), which the machine's g++ tells.
  gcc=$(g++ -dumpversion 2>/dev/null | cut -d. -f1)
  [ -n "$gcc" ] || unavailable "no g++ on this machine to tell the release's compiler version"
  packages=("g++-$gcc-$triplet" "gcc-$gcc-$triplet" "cpp-$gcc-$triplet" "gcc-$gcc-$triplet-base"
            "binutils-$triplet" "libstdc++-$gcc-dev-$arch-cross" "libgcc-$gcc-dev-$arch-cross"
            "libc6-dev-$arch-cross" "libc6-$arch-cross" "linux-libc-dev-$arch-cross"
            "libgcc-s1-$arch-cross" "libstdc++6-$arch-cross" "libatomic1-$arch-cross")
else
  root="$zyl_cache/host-$arch"
  command="$root/bin/regina"
  # And the libraries that these two depend on (read from the package lists
  # below: Debian 13's libregina3 needs libcrypt1, Debian 12's does not).
  packages=("regina-rexx:$arch" "libregina3:$arch" "libtinfo6:$arch")
  if [ -n "$qemu" ]; then
    packages+=("libc6:$arch")
    command -v "$qemu" >/dev/null || unavailable "no $qemu (Debian's qemu-user)"
  else
    # This machine runs it with the C library of g++-multilib.
    [ -e /lib/ld-linux.so.2 ] || unavailable "no i386 program loader (/lib/ld-linux.so.2, from libc6-i386)"
  fi
fi
if zyl_cache_ready "$root" "$command"; then
  echo "$command"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-foreign-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'echo "foreign-host.sh: interrupted" >&2; exit 130' HUP INT TERM
log="$work/apt.log"
# apt as the machine has it set up, but for the architectures it may fetch
# and where it keeps its lists: the cache's, shared by every architecture
# here and used under a lock of its own.
# Its sources are the machine's release alone, not the release's security
# and update suites: those may lack a newer build for another architecture
# (seen: Debian 13's libc6 for s390x, listed but not on the mirror), and
# what is fetched here is unpacked on its own, never beside the machine's.
apt_dir="$zyl_cache/apt-foreign-release"
(
  zyl_cache_lock "$apt_dir" || exit 1
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  # The release's package lists, read before the private apt takes over.
  release=$(apt-get indextargets --format '$(SITE) $(CODENAME) $(COMPONENT)' 'Identifier: Packages' 2>/dev/null)
  zyl_private_apt "$apt_dir" \
    "APT::Architectures { \"$(dpkg --print-architecture)\"; \"i386\"; \"s390x\"; \"arm64\"; };" || exit 1
  printf '%s\n' "$release" |
    awk -v codename="$codename" -v signed="$(zyl_signed_by)" '$2 == codename && !seen[$0]++ {
      print "deb " signed $1 " " $2 " " $3 }' >"$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] || unavailable "no package lists of this machine's release ($codename) to follow"
  if ! apt-cache show "${packages[@]}" >/dev/null 2>&1; then
    apt-get update -q >>"$log" 2>&1 || true
    apt-cache show "${packages[@]}" >/dev/null 2>&1 ||
      unavailable "the package lists hold no ${packages[*]}"
  fi
  if [ "$want" = host ]; then
    # One level of Depends is enough: the C library's own needs are the
    # machine's (i386) or come with libc6 itself.
    while read -r depend; do
      case $depend in
        libregina3 | regina-rexx) ;;
        libc6) [ -z "$qemu" ] || packages+=("libc6:$arch") ;;
        *) packages+=("$depend:$arch") ;;
      esac
    done < <(apt-cache show --no-all-versions "regina-rexx:$arch" "libregina3:$arch" |
             sed -n 's/^\(Pre-\)\{0,1\}Depends: //p' | tr ',' '\n' |
             sed 's/|.*//; s/(.*//; s/:any//; s/[[:space:]]//g' | sort -u)
    mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
  fi
  # apt's download user may not write the scratch directory; the files are
  # checked against the signed lists either way.
  (cd "$work" && apt-get download -q "${packages[@]}") >>"$log" 2>&1 ||
    unavailable "apt-get download failed: $(tail -n 1 "$log")"
) || exit 1

zyl_cache_begin "$root"
mkdir -p "$root.partial/bin"
for deb in "$work"/*.deb; do
  dpkg-deb -x "$deb" "$root.partial"
done

if [ "$want" = compiler ]; then
  # The C library's linker scripts name its files by their installed paths;
  # by name alone the linker finds them on its own search path, wherever the
  # toolchain lies.
  for script in "$root.partial/usr/$triplet"/lib/lib{c,m}.so; do
    if [ -f "$script" ]; then sed -i "s|/usr/$triplet/lib/||g" "$script"; fi
  done
  # The binutils' own libraries lie beside them, where the system's loader
  # does not look.
  libs=""
  for found in "$root.partial"/usr/lib/*/libopcodes-*.so; do
    [ -e "$found" ] && libs=$(dirname "${found#"$root.partial/"}")
  done
  [ -n "$libs" ] || unavailable "the packages hold no libopcodes"
  for tool in g++ gcc ar ranlib nm objcopy objdump readelf strip; do
    real=""
    for found in "$root.partial/usr/bin/$triplet-$tool"{,-"$gcc"}; do
      [ -e "$found" ] && real=$found
    done
    [ -n "$real" ] || unavailable "the packages hold no $triplet-$tool"
    cat >"$root.partial/bin/$triplet-$tool" <<EOF
#!/bin/sh
root=\$(cd "\$(dirname "\$0")/.." && pwd)
LD_LIBRARY_PATH="\$root/$libs\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "\$root/usr/bin/${real##*/}" "\$@"
EOF
    chmod +x "$root.partial/bin/$triplet-$tool"
  done
  printf 'int main() { return 0; }\n' >"$work/probe.cpp"
  "$root.partial/bin/$triplet-g++" -o "$work/probe" "$work/probe.cpp" >>"$log" 2>&1 ||
    unavailable "the unpacked compiler does not build a program: $(tail -n 1 "$log")"
  zyl_cache_publish "$root"
  echo "Unpacked Debian's $triplet-g++ into $root" >&2
  echo "$command"
  exit 0
fi

if [ -n "$qemu" ]; then
  # qemu-user finds the program loader at the path regina's program header
  # names, under the root; a release with merged /usr (Debian 13's arm64
  # libc6) ships it only below usr/, where the machine's /lib link would
  # point, and an unpacked tree has no such link.
  interp=$(readelf -l "$root.partial/usr/bin/regina" | sed -n 's/.*program interpreter: \(.*\)]$/\1/p')
  [ -n "$interp" ] || unavailable "regina's program header names no program loader"
  if [ ! -e "$root.partial$interp" ]; then
    loader=$root.partial/usr$interp
    # Its links are followed inside the tree, never on this machine.
    while [ -L "$loader" ]; do
      target=$(readlink "$loader")
      case $target in
        /*) loader=$root.partial$target ;;
        *) loader=$(dirname "$loader")/$target ;;
      esac
    done
    [ -f "$loader" ] || unavailable "the packages hold no $interp, which regina's program header names"
    mkdir -p "$(dirname "$root.partial$interp")"
    cp "$loader" "$root.partial$interp"
  fi
  run="exec env -u LD_LIBRARY_PATH $qemu -L \"\$root\" -E LD_LIBRARY_PATH=\"\$own\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}\" \"\$root/usr/bin/regina\" \"\$@\""
  how="under $qemu, with the $arch C library beside it"
else
  run="LD_LIBRARY_PATH=\"\$own\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}\" exec \"\$root/usr/bin/regina\" \"\$@\""
  how="with this machine's i386 C library"
fi
cat >"$root.partial/bin/regina" <<EOF
#!/bin/sh
# Debian's $arch regina, unpacked beside this command, run $how, and
# with its own libraries found first: its library, the terminal library, and
# its regutil package (regina looks for that in a directory this machine does
# not have).  Give the module's directory in LD_LIBRARY_PATH as usual.
root=\$(cd "\$(dirname "\$0")/.." && pwd)
own="\$root/usr/lib/$triplet:\$root/lib/$triplet"
for addons in "\$root"/usr/lib/$triplet/regina-rexx/*/; do own="\$own:\$addons"; done
$run
EOF
chmod +x "$root.partial/bin/regina"
printf '%s\n' 'parse version v' \
  "if RxFuncAdd('SysFileTree', 'regutil', 'SysFileTree') \\= 0 then exit 3" 'say v' \
  >"$work/version.rexx"
version=$("$root.partial/bin/regina" "$work/version.rexx" 2>&1) ||
  unavailable "the unpacked regina, or its regutil, does not run: $version"
zyl_cache_publish "$root"
echo "Unpacked $version ($arch) into $root" >&2
echo "$command"
