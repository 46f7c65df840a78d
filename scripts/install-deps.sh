#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those
# that are missing.
set -euo pipefail
packages=(
  cmake make g++ binutils strace tzdata
  googletest libgtest-dev libbenchmark-dev  # unit tests (GoogleTest's sources for -m32), benchmarks
  regina-rexx libregina3                    # the host, and regutil to measure against
  clang libclang-rt-dev                     # libFuzzer, the runtime of the installed clang
  g++-multilib                              # the 32-bit build
  libncurses-dev                            # building ooRexx, the second host, from source
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
