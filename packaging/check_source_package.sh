#!/usr/bin/env bash
# The Debian source package, from the commit checked out (what is not
# committed is not in it): the orig tarball by git archive, the source
# package by dpkg-source, then, each in a root of its own made by mmdebstrap
# from the machine's apt sources (cached per machine, see cache.sh):
#   - the amd64 (the machine's own) package built as the build daemons
#     build, by nobody, with no network, with build-essential and the
#     Build-Depends alone installed, its tests run by dh_auto_test; built
#     again, from another directory, and both builds' packages byte for byte
#     the same;
#   - lintian --pedantic on the source and binary packages: no error and no
#     warning but those only an upload can answer (lintian-upload-only.txt),
#     and a source whose Maintainer is no address failing it;
#   - the autopkgtest against that package, in a testbed of its own (the
#     chroot virt server, on a copy of the root): the REXX suite and
#     the example under Debian's regina with the package installed; and the
#     same test with the package not installed, which must fail;
#   - the s390x and arm64 packages cross-built (dpkg-buildpackage --host-arch
#     ARCH -Pcross,nocheck) in roots with Debian's cross compilers, installed
#     there with that architecture's regina, and the same autopkgtest script
#     run under it in qemu-user.
# Nothing is installed on the machine; every root is in a scratch directory
# of this run, its mounts in a namespace that ends with the command.  Needs
# root (chroot, mounts); as another user it says so and exits 77.
# Usage: check_source_package.sh
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the source package's roots need chroot and mounts; skipped"
  exit 77
fi
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  echo "$root is no git checkout: the orig tarball is made from a commit; skipped"
  exit 77
fi
for tool in mmdebstrap autopkgtest lintian dpkg-source; do
  command -v "$tool" >/dev/null ||
    { echo "check_source_package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
# shellcheck source=../scripts/cache.sh
. "$root/scripts/cache.sh"
mark=${ZYL_RUN_MARK:-$$}
scratch=$(mktemp -d "/tmp/zylutil-$mark-source-package-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_source_package.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
fail() { echo "FAILED: $*"; status=1; }
jobs=$(nproc)

version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
debian_version=$(git -C "$root" show HEAD:debian/changelog | sed -n '1s/^zylutil (\([^)]*\)).*/\1/p')
native=$(dpkg --print-architecture)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

# The source package, as an upload would have it.
src=$scratch/src
mkdir -p "$src/zylutil-$version/debian"
git -C "$root" archive --format=tar --prefix="zylutil-$version/" HEAD | gzip -n -9 \
  >"$src/zylutil_$version.orig.tar.gz"
tar -xzf "$src/zylutil_$version.orig.tar.gz" -C "$src"
[ ! -e "$src/zylutil-$version/debian" ] || [ -z "$(ls -A "$src/zylutil-$version/debian")" ] ||
  fail "the orig tarball holds debian/"
git -C "$root" archive --format=tar HEAD:debian | tar -x -C "$src/zylutil-$version/debian"
(cd "$src" && dpkg-source -b "zylutil-$version" >"$scratch/source.log" 2>&1) ||
  { cat "$scratch/source.log"; fail "dpkg-source -b"; exit 1; }
dsc=$src/zylutil_$debian_version.dsc
echo "source package: $(basename "$dsc") from $(git -C "$root" rev-parse --short HEAD)"

# root_tarball ROLE: a root for ROLE (native, or cross-ARCH), made once per
# machine for these Build-Depends and apt sources, and its tarball's path.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && grep -q -v -E '^[[:space:]]*(#|$)' "$file" && sources+=("$file")
done
release_mirror=$(apt-get indextargets --format '$(CODENAME) $(SITE)' 'Identifier: Packages' 2>/dev/null |
                 awk -v suite="$suite" '$1 == suite { print $2; exit }')
root_tarball() {
  local role=$1 key dir hook
  key=$( { printf '%s %s %s\n' "$role" "$suite" "$release_mirror"; sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/zylutil-$version/debian/control";
           cat "${sources[@]}"; } | sha256sum | cut -c1-16)
  dir=$zyl_cache/debian-root-$role-$key
  # A cross root takes the release alone, not its security and update
  # suites: those may lack a newer build for another architecture (seen:
  # libc6 for s390x), and the libraries of two architectures side by side
  # must be one version.
  local mirrors=("${sources[@]}")
  [ "$role" = native ] || [ -z "$release_mirror" ] || mirrors=("$release_mirror")
  if ! zyl_cache_ready "$dir" "$dir/root.tar.zst"; then
    zyl_cache_begin "$dir"
    mkdir -p "$dir.partial/control/debian"
    cp "$src/zylutil-$version/debian/control" "$dir.partial/control/debian/"
    # build-essential and the Build-Depends; for a cross build, the cross
    # compiler and the host architecture's Build-Depends, and what runs that
    # architecture's regina and installs the package for the test.
    case $role in
      native) hook='chroot "$1" apt-get build-dep -y -q /tmp/control' ;;
      cross-*)
        local arch=${role#cross-}
        hook="chroot \"\$1\" dpkg --add-architecture $arch && chroot \"\$1\" apt-get update -q &&
              chroot \"\$1\" apt-get install -y -q --no-remove --no-install-recommends crossbuild-essential-$arch qemu-user &&
              chroot \"\$1\" apt-get build-dep -y -q -a $arch -P cross,nocheck /tmp/control &&
              chroot \"\$1\" apt-get install -y -q --no-remove --no-install-recommends regina-rexx:$arch" ;;
    esac
    echo "Making the $role $suite root for the package's builds into $dir (a minute or two, once per machine)" >&2
    if ! mmdebstrap --variant=buildd --mode=root --quiet \
           --customize-hook="mkdir -p \"\$1/tmp/control\" && cp -r '$dir.partial/control/debian' \"\$1/tmp/control/\"" \
           --customize-hook="$hook" --customize-hook='rm -rf "$1/tmp/control"' \
           "$suite" "$dir.partial/root.tar.zst" "${mirrors[@]}" </dev/null >"$dir.partial/mmdebstrap.log" 2>&1; then
      cat "$dir.partial/mmdebstrap.log" >&2
      echo "check_source_package.sh: the $role root could not be made" >&2
      return 1
    fi
    rm -rf "$dir.partial/control"
    zyl_cache_publish "$dir"
    # The roots this role had for other Build-Depends or sources are stale.
    find "$zyl_cache" -maxdepth 1 -name "debian-root-$role-*" ! -name "$(basename "$dir")" \
      ! -name '*.lock' ! -name '*.partial' -exec rm -rf {} +
  fi
  echo "$dir/root.tar.zst"
}

# unpack TARBALL DIR: a root to build or test in, with a directory /build
# that nobody owns.
unpack() {
  mkdir -p "$2" && tar -xf "$1" -C "$2" && mkdir -p "$2/build" && chown nobody:nogroup "$2/build"
}

# The start of a shell given the root DIR as $0, in a mount namespace of its
# own: its terminals, which a build and a testbed both need.
with_terminals='mount -t devpts -o newinstance,ptmxmode=0666 devpts "$0/dev/pts" &&
  mount --bind "$0/dev/pts/ptmx" "$0/dev/ptmx"'

# in_root DIR root|nobody COMMAND...: COMMAND in the root DIR, with no
# network, its own /proc and terminals, an environment of its own (but the
# interrupts check's mark, by which it finds what is left), and as nobody
# where asked.
in_root() {
  local dir=$1 who=()
  [ "$2" = nobody ] && who=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  shift 2
  unshare --net --mount --pid --fork --mount-proc="$dir/proc" \
    sh -c "$with_terminals"' && exec chroot "$0" "$@"' "$dir" \
    "${who[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LC_ALL=C.UTF-8 \
    ${ZYL_INTERRUPT_MARK:+ZYL_INTERRUPT_MARK=$ZYL_INTERRUPT_MARK} "$@"
}

# build ROOT_DIR DIR BUILD_OPTIONS [dpkg-buildpackage options...]: the binary
# packages built by nobody from the source package under /build/DIR in that
# root, with DEB_BUILD_OPTIONS as given.
build() {
  local dir=$1 where=$2 options=$3
  shift 3
  mkdir -p "$dir/build/$where" && cp "$src"/zylutil_* "$dir/build/$where/" &&
    chown -R nobody:nogroup "$dir/build/$where" || return 1
  in_root "$dir" nobody sh -c 'cd "/build/$1" && dpkg-source -x "$2" zylutil >/dev/null &&
                                cd zylutil && DEB_BUILD_OPTIONS=$3 && export DEB_BUILD_OPTIONS &&
                                shift 3 && dpkg-buildpackage -us -uc -b "$@"' \
    sh "$where" "$(basename "$dsc")" "$options" "$@" </dev/null
}

native_tar=$(root_tarball native) || exit 1
echo "building the $native package in a clean $suite root, as nobody, with no network"
unpack "$native_tar" "$scratch/native" || { fail "the root would not unpack"; exit 1; }
if ! build "$scratch/native" first "" -j"$jobs" >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  fail "the $native package did not build"
  exit 1
fi
# CTest's summary and the tests it skipped, which test.sh counts.
sed -n '/tests passed/,/^make\[1\]: Leaving/p' "$scratch/build.log" | sed '$d'
out=$scratch/native/build/first
changes=$out/zylutil_${debian_version}_$native.changes
deb=$out/zylutil_${debian_version}_$native.deb
dpkg-deb --contents "$deb"

# Again from another directory, without the tests: the same bytes.
if build "$scratch/native" again/elsewhere nocheck -j"$jobs" >"$scratch/again.log" 2>&1 &&
   again=$scratch/native/build/again/elsewhere; then
  for package in "$out"/*.deb "$out"/*.ddeb; do
    [ -e "$package" ] || continue
    cmp -s "$package" "$again/$(basename "$package")" ||
      fail "$(basename "$package") differs between two builds of one commit"
  done
  echo "two builds, from two directories: the same packages, byte for byte"
else
  cat "$scratch/again.log"
  fail "the second build failed"
fi

# lintian, as Debian runs it on an upload: the source and the binaries.
lint=$(lintian --pedantic --fail-on error,warning --suppress-tags-from-file \
         <(sed 's/#.*//' "$root/packaging/lintian-upload-only.txt") "$out/$(basename "$dsc")" "$changes" 2>&1) ||
  fail "lintian finds fault"
printf '%s\n' "$lint" | grep -v 'running with root privileges' || true
echo "lintian --pedantic: no error and no warning but those packaging/lintian-upload-only.txt lists"
# And it shows a fault: the same source with a maintainer that is no
# address.  (A wrong section is checked on binary packages only.)
bad=$scratch/bad
mkdir -p "$bad" && cp -a "$src/zylutil-$version" "$src/zylutil_$version.orig.tar.gz" "$bad/"
sed -i 's/^Maintainer: .*/Maintainer: nobody/' "$bad/zylutil-$version/debian/control"
(cd "$bad" && dpkg-source -b "zylutil-$version" >/dev/null 2>&1) || fail "dpkg-source -b of the faulty source"
if lint=$(lintian --pedantic --fail-on error,warning "$bad/$(basename "$dsc")" 2>&1); then
  fail "lintian passes a debian/control whose Maintainer is no address"
elif printf '%s\n' "$lint" | grep -q 'malformed-contact Maintainer'; then
  echo "lintian: fails, as it must, on a debian/control whose Maintainer is no address"
else
  printf '%s\n' "$lint"
  fail "lintian fails on a debian/control whose Maintainer is no address, but not for it"
fi

# testbed NAME [autopkgtest arguments...]: the package's autopkgtest in a
# testbed of its own, a root unpacked into the scratch (the chroot virt
# server, in a mount namespace that gives it /proc and terminals; apt there
# fetches what the test depends on, and the tool autopkgtest offers the
# package to the testbed's apt with); autopkgtest's exit status.  (The
# unshare virt server would need root's subordinate ids in /etc/subuid.)
testbed() {
  local name=$1 dir=$scratch/testbed-$1
  shift
  # The chroot virt server makes its temporary directory in the testbed
  # under the TMPDIR it was given, the scratch's own: that path is made there.
  unpack "$native_tar" "$dir" && cp /etc/resolv.conf "$dir/etc/resolv.conf" &&
    mkdir -p "$dir${TMPDIR:-/tmp}" || return 16
  unshare --mount --pid --fork --mount-proc="$dir/proc" \
    sh -c "$with_terminals"' && exec "$@"' "$dir" \
    autopkgtest --output-dir "$scratch/autopkgtest-$name" --no-built-binaries \
      --setup-commands='apt-get update -q && apt-get install -y -q --no-remove apt-utils' \
      "$@" "$src/zylutil-$version" \
      -- chroot "$dir" </dev/null >"$scratch/autopkgtest-$name.log" 2>&1
}
if testbed installed "$deb"; then
  grep -E '^(rexx-suite|regina |Answer:|RxFuncAdd from)' "$scratch/autopkgtest-installed.log" || true
  echo "autopkgtest: passed with the package installed"
else
  cat "$scratch/autopkgtest-installed.log"
  fail "the autopkgtest failed with the package installed"
fi
# And it shows a fault: without the package the same test fails (exit 4,
# a test failed; any other is the testbed's own trouble).
sed 's/^Depends: zylutil, /Depends: /' "$src/zylutil-$version/debian/tests/control" >"$scratch/without.control"
without=0
testbed without --override-control="$scratch/without.control" || without=$?
if [ "$without" -eq 4 ]; then
  echo "autopkgtest: failed, as it must, with the package not installed"
else
  cat "$scratch/autopkgtest-without.log"
  fail "the autopkgtest without the package exits $without, not 4 (a test failed)"
fi

# The cross builds, each in a root of its own; the package installed there
# beside that architecture's regina, which the test runs under qemu-user.
cross() {  # cross ARCH QEMU
  local arch=$1 qemu=$2 tar dir
  tar=$(root_tarball "cross-$arch") || return 1
  dir=$scratch/cross-$arch
  unpack "$tar" "$dir" || return 1
  build "$dir" cross nocheck -j"$jobs" --host-arch "$arch" -Pcross,nocheck >"$scratch/cross-$arch.log" 2>&1 ||
    { cat "$scratch/cross-$arch.log"; echo "the $arch package did not build"; return 1; }
  dpkg-deb --info "$dir/build/cross/zylutil_${debian_version}_$arch.deb" | grep -E '^ (Architecture|Depends):'
  in_root "$dir" root dpkg -i "/build/cross/zylutil_${debian_version}_$arch.deb" >>"$scratch/cross-$arch.log" 2>&1 ||
    { cat "$scratch/cross-$arch.log"; echo "the $arch package did not install"; return 1; }
  mkdir -p "$dir/build/under-qemu"
  printf '#!/bin/sh\nexec %s /usr/bin/regina "$@"\n' "$qemu" >"$dir/build/under-qemu/regina"
  chmod 755 "$dir/build/under-qemu/regina"
  in_root "$dir" nobody sh -c 'cd /build/cross/zylutil && AUTOPKGTEST_TMP=$(mktemp -d) &&
                               export AUTOPKGTEST_TMP PATH=/build/under-qemu:$PATH && debian/tests/rexx-suite' \
    </dev/null >"$scratch/cross-$arch-test.log" 2>&1 ||
    { cat "$scratch/cross-$arch-test.log"; echo "the autopkgtest failed for $arch"; return 1; }
  grep -E '^(regina |Answer:|RxFuncAdd from)' "$scratch/cross-$arch-test.log"
  echo "$arch: cross-built, installed, and its autopkgtest passed under qemu-user"
}
for arch_qemu in s390x:qemu-s390x arm64:qemu-aarch64; do
  cross "${arch_qemu%%:*}" "${arch_qemu#*:}" || fail "the ${arch_qemu%%:*} package"
done

exit $status
