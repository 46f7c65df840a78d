#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those
# that are missing; with --example, only what the example needs; with
# --oorexx, only what building ooRexx from source needs; with --windows,
# only what building the Windows DLLs needs.
# Usage: install-deps.sh [--example | --oorexx | --windows]
set -euo pipefail
example=(cmake make g++ regina-rexx)
oorexx=(cmake make g++ libncurses-dev)
windows=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix)
packages=(
  "${example[@]}" binutils strace tzdata
  procps e2fsprogs                          # ps, chattr and lsattr of the tree and interrupt checks
  googletest libgtest-dev libbenchmark-dev  # unit tests (GoogleTest's sources for -m32), benchmarks
  libregina3                                # regutil, to measure against
  clang libclang-rt-dev                     # libFuzzer, the runtime of the installed clang
  g++-multilib                              # the 32-bit build
  qemu-user                                 # the s390x and arm64 builds' tests
  ntfs-3g                                   # an NTFS volume, whose creation time can be set
  libncurses-dev                            # building ooRexx, the second host, from source
  git dpkg-dev zstd distro-info             # the source package, from the commit checked out
  sbuild mmdebstrap uidmap autopkgtest piuparts  # Debian's tools that build, lint, test and install it
  "${windows[@]}" wine64                    # the Windows DLLs, and their tests under Wine
  arch-test                                 # mmdebstrap's i386 root of 32-bit Wine (scripts/wine32-root.sh)
  locales                                   # a Japanese locale made for a Windows test (code page 932)
)
# The tests read the right/ zones, which Debian 13 moved from tzdata to
# tzdata-legacy; where the machine's tzdata lacks them, that package too.
if [ -z "${1:-}" ] && [ -e /usr/share/zoneinfo/UTC ] && [ ! -e /usr/share/zoneinfo/right/UTC ]; then
  packages+=(tzdata-legacy)
fi
case ${1:-} in
  "") ;;
  --example) packages=("${example[@]}") ;;
  --oorexx) packages=("${oorexx[@]}") ;;
  --windows) packages=("${windows[@]}") ;;
  -h | --help) sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "install-deps.sh: unknown option '$1' (install-deps.sh --help)" >&2; exit 2 ;;
esac
missing=()
declare -A named=()
for package in "${packages[@]}"; do
  [ -z "${named[$package]:-}" ] || continue
  named[$package]=1
  grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" ||
    missing+=("$package")
done
# What the packages only recommend is left out: the tests need none of it
# (wine64's wine32, for one, brought a hundred i386 libraries where i386
# is enabled, and Debian 13's qemu-user brings binfmt handlers that a
# systemd machine registers).  An install may still upgrade installed
# packages that a new one needs newer versions of.
install=(install -y -q --no-remove --no-install-recommends)
[ ${#missing[@]} -eq 0 ] && exit 0
# As a user who is not root, only through a sudo that asks for no password:
# a stage runs in the background, where a prompt would stop it unseen.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
    echo "install-deps.sh: missing ${missing[*]}; install them first, as root:" >&2
    echo "  apt-get ${install[*]} ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo -n)
fi
# apt's own output goes to a log in the cache, and one line here.
# shellcheck source=cache.sh
. "$(dirname "$0")/cache.sh"
mkdir -p "$zyl_cache"
log=$zyl_cache/install-deps.log
echo "Installing ${#missing[@]} packages and what they need (apt's output: $log): ${missing[*]}"
# apt waits for another program's hold of the package database, as long as
# an install may take, rather than failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
if ! "${sudo[@]}" apt-get "${lock_wait[@]}" update -q >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "install-deps.sh: apt-get update failed; its output is in $log" >&2
  exit 1
fi
# Never at the cost of a package already installed (Debian's cross compilers,
# for one, would take g++-multilib away): apt's simulation tells, and where
# a package would remove others nothing is installed, with one line on which.
removals() { { apt-get install -s -q --no-install-recommends "$@" 2>/dev/null || true; } | sed -n 's/^Remv \([^ ]*\).*/\1/p' | xargs; }
if [ -n "$(removals "${missing[@]}")" ]; then
  blocked=""
  for package in "${missing[@]}"; do
    removed=$(removals "$package")
    [ -z "$removed" ] || blocked="$blocked${blocked:+; }$package would remove $removed"
  done
  echo "install-deps.sh: nothing installed, since $blocked; what needs them cannot run" >&2
  exit 1
fi
if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" "${install[@]}" "${missing[@]}" \
     >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "install-deps.sh: the install failed; apt's output is in $log" >&2
  exit 1
fi
echo "Installed: $(grep -c '^Setting up ' "$log") packages"
