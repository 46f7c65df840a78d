#!/usr/bin/env bash
# The Debian source package, from the commit checked out (what is not
# committed is not in it), on one Debian suite: the orig tarball by git
# archive, the source package by dpkg-source, then, each in a root of that
# suite's made by mmdebstrap (cached per machine, see cache.sh):
#   - the machine's own architecture's package built as the build daemons
#     build, by nobody, with no network, with build-essential and the
#     Build-Depends alone installed, its tests run by dh_auto_test; built
#     again, from another directory, without the tests (nocheck: no test
#     program may be compiled), and both builds' packages byte for byte the
#     same; and built once more with the toolchain's own choice of
#     _FORTIFY_SOURCE (DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3);
#   - the Depends pin against the Regina of that root: the directory the
#     module is installed in is the one the root's Regina reads add-ons
#     from, the pin allows just that directory's version, and no file in
#     the package names another Regina directory;
#   - the autopkgtest against that package, in a testbed of its own (the
#     chroot virt server, on a copy of the root): the REXX suite and the
#     example under the suite's regina with the package installed;
# and with --lint, in a root of the same suite with its lintian:
#   - lintian --pedantic on the source and binary packages: no error and no
#     warning but those only an upload can answer (lintian-upload-only.txt),
#     and a source whose copyright file is no DEP-5 failing it; and the
#     autopkgtest with the package not installed, which must fail;
# and with --cross:
#   - the s390x and arm64 packages cross-built (dpkg-buildpackage --host-arch
#     ARCH -Pcross,nocheck) in roots with the suite's cross compilers,
#     installed there with that architecture's regina, their pin checked,
#     and the same autopkgtest script run under it in qemu-user.
# SUITE is a Debian suite (bookworm, trixie, unstable...), by default the
# machine's own; a root of the machine's own suite takes the machine's apt
# sources, another suite the machine's Debian mirror.  Nothing is installed
# on the machine; every root is in a scratch directory of this run, its
# mounts in a namespace that ends with the command.  Needs root (chroot,
# mounts); as another user it says so and exits 77.  The last line says
# whether the suite passed.
# Usage: check_source_package.sh [--lint] [--cross] [SUITE]
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
lint=false
cross=false
suite=""
while [ $# -gt 0 ]; do
  case $1 in
    --lint) lint=true ;;
    --cross) cross=true ;;
    -*) zyl_usage "$0" "$1" ;;
    *) [ -z "$suite" ] || { echo "check_source_package.sh: one suite, please" >&2; exit 2; }
       suite=$1 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the source package's roots need chroot and mounts; skipped"
  exit 77
fi
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  echo "$root is no git checkout: the orig tarball is made from a commit; skipped"
  exit 77
fi
for tool in mmdebstrap autopkgtest dpkg-source flock; do
  command -v "$tool" >/dev/null ||
    { echo "check_source_package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
# shellcheck source=../scripts/cache.sh
. "$root/scripts/cache.sh"
machine_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
suite=${suite:-$machine_suite}
[ -n "$suite" ] || { echo "check_source_package.sh: this machine names no suite; give one" >&2; exit 2; }
mark=${ZYL_RUN_MARK:-$$}
scratch=$(mktemp -d "/tmp/zylutil-$mark-source-package-$suite-XXXXXX") || exit 1
cross_pids=()
# The cross builds beside the native one end with it, whatever ends it.
trap 'for pid in "${cross_pids[@]}"; do kill "${pid#*:}" 2>/dev/null; done; wait; rm -rf "$scratch"' EXIT
trap 'echo "check_source_package.sh: interrupted" >&2; exit 130' HUP INT TERM
status=0
fail() { echo "FAILED ($suite): $*"; status=1; }
# A package build compiles and runs its tests with one number of jobs: the
# smaller of the two levels a run is held to, else one per core.
jobs=$(nproc)
for level in "${CMAKE_BUILD_PARALLEL_LEVEL:-}" "${CTEST_PARALLEL_LEVEL:-}"; do
  [ -z "$level" ] || [ "$level" -ge "$jobs" ] || jobs=$level
done

version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
debian_version=$(git -C "$root" show HEAD:debian/changelog | sed -n '1s/^zylutil (\([^)]*\)).*/\1/p')
native=$(dpkg --print-architecture)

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
echo "source package: $(basename "$dsc") from $(git -C "$root" rev-parse --short HEAD), for $suite"

# The apt sources of the suite's roots: the machine's own for its own
# suite; for another, the machine's Debian mirror (the site of its own
# suite's package lists).  Cross roots take the release alone, not its
# security and update suites: those may lack a newer build for another
# architecture (seen: libc6 for s390x), and the libraries of two
# architectures side by side must be one version.
machine_sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && grep -q -v -E '^[[:space:]]*(#|$)' "$file" && machine_sources+=("$file")
done
mirror=$(apt-get indextargets --format '$(CODENAME) $(SITE)' 'Identifier: Packages' 2>/dev/null |
         awk -v suite="$machine_suite" '$1 == suite { print $2; exit }')
[ -n "$mirror" ] || [ "$suite" = "$machine_suite" ] ||
  { echo "check_source_package.sh: no Debian mirror among this machine's apt sources for $suite" >&2; exit 1; }
suite_sources=("deb $mirror $suite main")
[ "$suite" != "$machine_suite" ] || suite_sources=("${machine_sources[@]}")

# root_tarball ROLE: a root of the suite for ROLE (native, lint, or
# cross-ARCH), made once per machine for these Build-Depends and apt
# sources, and its tarball's path.  A frozen copy of the archive (as a
# registry mirror may be) carries Release files past their Valid-Until
# date; they are still checked against their signatures.
root_tarball() {
  local role=$1 key dir hook sources_text
  local mirrors=("${suite_sources[@]}")
  [ "$role" = native ] || [ "$role" = lint ] || [ -z "$mirror" ] || mirrors=("deb $mirror $suite main")
  sources_text=$(for source in "${mirrors[@]}"; do if [ -f "$source" ]; then cat "$source"; else echo "$source"; fi; done)
  key=$( { printf '%s %s\n' "$role" "$suite"; sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/zylutil-$version/debian/control";
           echo "$sources_text"; } | sha256sum | cut -c1-16)
  dir=$zyl_cache/debian-root-$role-$suite-$key
  if ! zyl_cache_ready "$dir" "$dir/root.tar.zst"; then
    zyl_cache_begin "$dir"
    mkdir -p "$dir.partial/control/debian"
    cp "$src/zylutil-$version/debian/control" "$dir.partial/control/debian/"
    # build-essential and the Build-Depends; for lint, lintian besides; for
    # a cross build, the cross compiler and the host architecture's
    # Build-Depends, and what runs that architecture's regina and installs
    # the package for the test (qemu-user without its binfmt handlers).
    case $role in
      native) hook='chroot "$1" apt-get build-dep -y -q /tmp/control' ;;
      lint) hook='chroot "$1" apt-get install -y -q --no-remove --no-install-recommends lintian' ;;
      cross-*)
        local arch=${role#cross-}
        hook="chroot \"\$1\" dpkg --add-architecture $arch && chroot \"\$1\" apt-get update -q &&
              chroot \"\$1\" apt-get install -y -q --no-remove --no-install-recommends crossbuild-essential-$arch qemu-user &&
              chroot \"\$1\" apt-get build-dep -y -q -a $arch -P cross,nocheck /tmp/control &&
              chroot \"\$1\" apt-get install -y -q --no-remove --no-install-recommends regina-rexx:$arch" ;;
    esac
    echo "Making the $role $suite root for the package's builds into $dir (a minute or two, once per machine)" >&2
    if ! mmdebstrap --variant=buildd --mode=root --quiet \
           --aptopt='Acquire::Check-Valid-Until "false"' \
           --customize-hook="mkdir -p \"\$1/tmp/control\" && cp -r '$dir.partial/control/debian' \"\$1/tmp/control/\"" \
           --customize-hook="$hook" --customize-hook='rm -rf "$1/tmp/control"' \
           "$suite" "$dir.partial/root.tar.zst" "${mirrors[@]}" </dev/null >"$dir.partial/mmdebstrap.log" 2>&1; then
      cat "$dir.partial/mmdebstrap.log" >&2
      echo "check_source_package.sh: the $role $suite root could not be made" >&2
      return 1
    fi
    rm -rf "$dir.partial/control"
    zyl_cache_publish "$dir"
    # The roots this role had for other Build-Depends or sources are stale;
    # each goes only when no run holds its lock (making it, or unpacking it).
    local old
    for old in "$zyl_cache/debian-root-$role-$suite-"*; do
      case $old in "$dir" | *.lock | *.partial) continue ;; esac
      [ -d "$old" ] || continue
      flock -n -x "$old.lock" rm -rf "$old" || true
    done
  fi
  # Whole now: the lock is for making it, and unpacking holds it shared.
  zyl_cache_unlock
  echo "$dir/root.tar.zst"
}

# unpack TARBALL DIR: a root to build or test in, with a directory /build
# that nobody owns; the tarball's lock held shared meanwhile, so that no
# other run takes it for stale and removes it.
unpack() {
  mkdir -p "$2" && flock -s -w 600 "$(dirname "$1").lock" tar -xf "$1" -C "$2" &&
    mkdir -p "$2/build" && chown nobody:nogroup "$2/build"
}

# The start of a shell given the root DIR as $0, in a mount namespace of its
# own: its terminals, which a build and a testbed both need.
with_terminals='mount -t devpts -o newinstance,ptmxmode=0666 devpts "$0/dev/pts" &&
  mount --bind "$0/dev/pts/ptmx" "$0/dev/ptmx"'

# in_root DIR root|nobody COMMAND...: COMMAND in the root DIR, with no
# network, its own /proc and terminals, an environment of its own (but the
# interrupts check's mark, by which it finds what is left, and the DEB_*
# settings a build is given), and as nobody where asked.
in_root() {
  local dir=$1 who=()
  [ "$2" = nobody ] && who=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  shift 2
  unshare --net --mount --pid --fork --mount-proc="$dir/proc" \
    sh -c "$with_terminals"' && exec chroot "$0" "$@"' "$dir" \
    "${who[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LC_ALL=C.UTF-8 \
    ${ZYL_INTERRUPT_MARK:+ZYL_INTERRUPT_MARK=$ZYL_INTERRUPT_MARK} "$@"
}

# build ROOT_DIR DIR BUILD_OPTIONS CPPFLAGS_SET [dpkg-buildpackage options...]:
# the binary packages built by nobody from the source package under
# /build/DIR in that root, with DEB_BUILD_OPTIONS and, where not empty,
# DEB_CPPFLAGS_SET as given.
build() {
  local dir=$1 where=$2 options=$3 cppflags=$4
  shift 4
  mkdir -p "$dir/build/$where" && cp "$src"/zylutil_* "$dir/build/$where/" &&
    chown -R nobody:nogroup "$dir/build/$where" || return 1
  in_root "$dir" nobody sh -c 'cd "/build/$1" && dpkg-source -x "$2" zylutil >/dev/null &&
                                cd zylutil && DEB_BUILD_OPTIONS=$3 && export DEB_BUILD_OPTIONS &&
                                if [ -n "$4" ]; then DEB_CPPFLAGS_SET=$4 && export DEB_CPPFLAGS_SET; fi &&
                                shift 4 && dpkg-buildpackage -us -uc -b "$@"' \
    sh "$where" "$(basename "$dsc")" "$options" "$cppflags" "$@" </dev/null
}

# check_pin ROOT_DIR DEB: the package's Depends allows just the Regina whose
# add-on directory (the one that holds regutil in that root) the module is
# installed in, and no file of the package names another Regina directory.
check_pin() {
  local dir=$1 deb=$2 addons wanted module depends next named file triplet
  triplet=$(dpkg-architecture -a "$(dpkg-deb -f "$deb" Architecture)" -qDEB_HOST_MULTIARCH 2>/dev/null)
  addons=$(find "$dir/usr/lib/$triplet" -path '*/regina-rexx/*/libregutil.so' -printf '%h\n' | head -n 1)
  addons=${addons#"$dir"}
  module=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed -n 's|^\./\(.*\)/libzylutil\.so$|/\1|p')
  [ -n "$addons" ] && [ "$module" = "$addons" ] ||
    { echo "the module is in '$module', but that root's Regina reads add-ons from '$addons'"; return 1; }
  wanted=${addons##*/}
  next=$(echo "$wanted" | awk -F. -v OFS=. '{ $NF = $NF + 1; print }')
  depends=$(dpkg-deb -f "$deb" Depends)
  local pinned=yes
  case ", $depends," in
    *", libregina3 (>= $wanted), libregina3 (<< $next~),"*) ;;
    *) echo "Depends '$depends' does not pin libregina3 to $wanted (>= $wanted, << $next~)"; pinned=no ;;
  esac
  mkdir -p "$scratch/contents-$(basename "$deb")" &&
    dpkg-deb -x "$deb" "$scratch/contents-$(basename "$deb")" || return 1
  named=$(find "$scratch/contents-$(basename "$deb")" -type f | while read -r file; do
            case $file in *.gz) zcat "$file" ;; *) cat "$file" ;; esac | grep -a -o 'regina-rexx/[0-9][^/ ]*/'
          done | sort -u | grep -v -x "regina-rexx/$wanted/")
  [ -z "$named" ] || { echo "the package names another Regina directory: $named"; return 1; }
  [ "$pinned" = yes ] || return 1
  echo "Depends: libregina3 (>= $wanted), libregina3 (<< $next~): the directory $addons, which the module is in and no file names another"
}

# testbed NAME ROOT_TARBALL [autopkgtest arguments...]: the package's
# autopkgtest in a testbed of its own, a root unpacked into the scratch (the
# chroot virt server, in a mount namespace that gives it /proc and
# terminals; apt there fetches what the test depends on, and the tool
# autopkgtest offers the package to the testbed's apt with); autopkgtest's
# exit status.  (The unshare virt server would need root's subordinate ids
# in /etc/subuid.)
testbed() {
  local name=$1 tarball=$2 dir=$scratch/testbed-$1
  shift 2
  # The chroot virt server makes its temporary directory in the testbed
  # under the TMPDIR it was given, the scratch's own: that path is made there.
  unpack "$tarball" "$dir" && cp /etc/resolv.conf "$dir/etc/resolv.conf" &&
    mkdir -p "$dir${TMPDIR:-/tmp}" || return 16
  unshare --mount --pid --fork --mount-proc="$dir/proc" \
    sh -c "$with_terminals"' && exec "$@"' "$dir" \
    autopkgtest --output-dir "$scratch/autopkgtest-$name" --no-built-binaries \
      --setup-commands='apt-get update -q && apt-get install -y -q --no-remove apt-utils' \
      "$@" "$src/zylutil-$version" \
      -- chroot "$dir" </dev/null >"$scratch/autopkgtest-$name.log" 2>&1
}

# The cross builds, each in a root of its own; the package installed there
# beside that architecture's regina, which the test runs under qemu-user.
# They run beside the native build, their output kept for after it.
cross_build() {  # cross_build ARCH QEMU
  local arch=$1 qemu=$2 tar dir deb
  tar=$(root_tarball "cross-$arch") || return 1
  dir=$scratch/cross-$arch
  unpack "$tar" "$dir" || return 1
  build "$dir" cross nocheck "" -j"$jobs" --host-arch "$arch" -Pcross,nocheck >"$scratch/cross-$arch.log" 2>&1 ||
    { cat "$scratch/cross-$arch.log"; echo "the $arch package did not build"; return 1; }
  deb=$dir/build/cross/zylutil_${debian_version}_$arch.deb
  dpkg-deb --info "$deb" | grep -E '^ (Architecture|Depends):'
  in_root "$dir" root dpkg -i "/build/cross/zylutil_${debian_version}_$arch.deb" >>"$scratch/cross-$arch.log" 2>&1 ||
    { cat "$scratch/cross-$arch.log"; echo "the $arch package did not install"; return 1; }
  check_pin "$dir" "$deb" || return 1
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
if $cross; then
  for arch_qemu in s390x:qemu-s390x arm64:qemu-aarch64; do
    cross_build "${arch_qemu%%:*}" "${arch_qemu#*:}" >"$scratch/cross-${arch_qemu%%:*}.out" 2>&1 &
    cross_pids+=("${arch_qemu%%:*}:$!")
  done
fi

native_tar=$(root_tarball native) || exit 1
echo "building the $native package in a clean $suite root, as nobody, with no network"
unpack "$native_tar" "$scratch/native" || { fail "the root would not unpack"; exit 1; }
if ! build "$scratch/native" first "" "" -j"$jobs" >"$scratch/build.log" 2>&1; then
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
dpkg-deb --info "$deb" | grep -E '^ (Architecture|Depends):'

# Again from another directory, without the tests: the same bytes, and no
# test program compiled.
if build "$scratch/native" again/elsewhere nocheck "" -j"$jobs" >"$scratch/again.log" 2>&1 &&
   again=$scratch/native/build/again/elsewhere; then
  for package in "$out"/*.deb "$out"/*.ddeb; do
    [ -e "$package" ] || continue
    cmp -s "$package" "$again/$(basename "$package")" ||
      fail "$(basename "$package") differs between two builds of one commit"
  done
  echo "two builds, from two directories: the same packages, byte for byte"
  built_tests=$(find "$again/zylutil" -path '*/tests/*' -name '*.o' | head -n 3)
  if [ -n "$built_tests" ]; then
    fail "DEB_BUILD_OPTIONS=nocheck compiled tests: $built_tests"
  else
    echo "DEB_BUILD_OPTIONS=nocheck: no test program compiled"
  fi
else
  cat "$scratch/again.log"
  fail "the second build failed"
fi
# The toolchain's choice of hardening is the build's own.
if build "$scratch/native" fortify nocheck -D_FORTIFY_SOURCE=3 -j"$jobs" >"$scratch/fortify.log" 2>&1; then
  echo "DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3: built"
else
  cat "$scratch/fortify.log"
  fail "the build with DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3 failed"
fi
check_pin "$scratch/native" "$deb" || fail "the Depends pin"

if testbed installed "$native_tar" "$deb"; then
  grep -E '^(rexx-suite|regina |Answer:|RxFuncAdd from)' "$scratch/autopkgtest-installed.log" || true
  echo "autopkgtest: passed with the package installed"
else
  cat "$scratch/autopkgtest-installed.log"
  fail "the autopkgtest failed with the package installed"
fi

if $lint; then
  # lintian of this suite, as Debian runs it on an upload: the source and
  # the binaries, by nobody in a root of its own.
  lint_tar=$(root_tarball lint) || exit 1
  unpack "$lint_tar" "$scratch/lint" || { fail "the lint root would not unpack"; exit 1; }
  mkdir -p "$scratch/lint/build/good" "$scratch/lint/build/bad"
  find "$out" -maxdepth 1 -type f -name 'zylutil*' -exec cp -t "$scratch/lint/build/good/" {} +
  sed 's/#.*//' "$root/packaging/lintian-upload-only.txt" >"$scratch/lint/build/upload-only.txt"
  # And it shows a fault: the same source with a copyright file that is
  # not in the machine-readable format.  (A wrong section is checked on
  # binary packages only, and unstable's lintian takes a maintainer that is
  # no address for a sign of a non-maintainer upload.)
  cp -a "$src/zylutil-$version" "$src/zylutil_$version.orig.tar.gz" "$scratch/lint/build/bad/"
  sed -i '1s|.*|Format: https://example.org/no-such-format|' "$scratch/lint/build/bad/zylutil-$version/debian/copyright"
  (cd "$scratch/lint/build/bad" && dpkg-source -b "zylutil-$version" >/dev/null 2>&1) ||
    fail "dpkg-source -b of the faulty source"
  chown -R nobody:nogroup "$scratch/lint/build"
  lintian_version=$(in_root "$scratch/lint" nobody lintian --version)
  if report=$(in_root "$scratch/lint" nobody lintian --pedantic --display-info --fail-on error,warning \
                --suppress-tags-from-file /build/upload-only.txt \
                "/build/good/$(basename "$dsc")" "/build/good/$(basename "$changes")" 2>&1); then
    printf '%s\n' "$report"
    echo "$lintian_version --pedantic: no error and no warning but those packaging/lintian-upload-only.txt lists"
  else
    printf '%s\n' "$report"
    fail "$lintian_version finds fault"
  fi
  if report=$(in_root "$scratch/lint" nobody lintian --pedantic --fail-on error,warning \
                "/build/bad/$(basename "$dsc")" 2>&1); then
    fail "lintian passes a debian/copyright that is not machine-readable"
  elif grep -q 'no-dep5-copyright' <<<"$report"; then
    echo "lintian: fails, as it must, on a debian/copyright that is not machine-readable"
  else
    printf '%s\n' "$report"
    fail "lintian fails on a debian/copyright that is not machine-readable, but not for it"
  fi

  # And the autopkgtest shows a fault: without the package the same test
  # fails (exit 4, a test failed; any other is the testbed's own trouble).
  sed 's/^Depends: zylutil, /Depends: /' "$src/zylutil-$version/debian/tests/control" >"$scratch/without.control"
  without=0
  testbed without "$native_tar" --override-control="$scratch/without.control" || without=$?
  if [ "$without" -eq 4 ]; then
    echo "autopkgtest: failed, as it must, with the package not installed"
  else
    cat "$scratch/autopkgtest-without.log"
    fail "the autopkgtest without the package exits $without, not 4 (a test failed)"
  fi
fi

for arch_pid in "${cross_pids[@]}"; do
  arch=${arch_pid%%:*}
  if wait "${arch_pid#*:}"; then
    cat "$scratch/cross-$arch.out"
  else
    cat "$scratch/cross-$arch.out"
    fail "the $arch package"
  fi
done

if [ "$status" -eq 0 ]; then
  echo "Debian source package on $suite: passed"
else
  echo "Debian source package on $suite: FAILED"
fi
exit $status
