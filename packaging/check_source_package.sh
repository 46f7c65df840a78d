#!/usr/bin/env bash
# The Debian source package, from the commit checked out (what is not
# committed is not in it), on one Debian suite, checked with Debian's own
# tools as a sponsor and the build daemons check it:
#   - sbuild builds the machine's own architecture's package in a clean
#     chroot of the suite (--chroot-mode=unshare, over a tarball that
#     mmdebstrap makes as this user, once per machine and suite), its tests
#     run by dh_auto_test, with no network; and the suite's own lintian,
#     which sbuild runs in that chroot, finds no error and no warning but
#     those only an upload can answer (packaging/lintian-upload-only.txt);
#   - sbuild builds it again without the tests (nocheck: no test program may
#     be compiled), its packages byte for byte the first build's, and once
#     more with the toolchain's own choice of _FORTIFY_SOURCE
#     (DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3);
#   - the Depends pin, against the Regina the build had (its .buildinfo):
#     the module is in that Regina's add-on directory, the pin allows just
#     that version, and no file of the package names another Regina
#     directory;
#   - autopkgtest runs the package's test with its unshare virt server, on a
#     testbed of the same tarball;
#   - as root, as a sponsor runs it, piuparts installs, removes and purges
#     the package in a clean root of the suite;
#   - with --cross, sbuild cross-builds the s390x and arm64 packages
#     (--host), and their pins are checked.
# A suite older than unstable gets the package as a backport: a changelog
# entry for SUITE-backports (~bpoN+1), and Build-Depends alternatives
# resolved, as backports' build daemons resolve them (those of the other
# suites take each first alternative alone).  A commit that is no release
# (no tag vVERSION on it) is packaged as a snapshot, VERSION+gitDATE.HASH.
# sbuild, mmdebstrap and autopkgtest run as this user in user namespaces,
# which need subordinate ids (/etc/subuid and /etc/subgid; adduser gives
# each new user some on Debian 12 and 13); root, which stock Debian gives
# none, has a range for the run alone, in a mount namespace of its own.
# Nothing is installed on the machine.  Exits 77, saying why and what to
# do, where the tools cannot run: no subordinate ids, no user namespaces,
# or a root whose / is no mount point (entered with a plain chroot).  The
# last line says whether the suite passed.
# With --can-run it only tells whether it can run here (exit 0, or 77 and
# why), doing nothing else.
# Usage: check_source_package.sh [--cross] [SUITE] | check_source_package.sh --can-run
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
cross=false
can_run=false
suite=""
while [ $# -gt 0 ]; do
  case $1 in
    --cross) cross=true ;;
    --can-run) can_run=true ;;
    -*) zyl_usage "$0" "$1" ;;
    *) [ -z "$suite" ] || { echo "check_source_package.sh: one suite, please" >&2; exit 2; }
       suite=$1 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "$*; skipped"; exit 77; }
is_root=no
[ "$(id -u)" -ne 0 ] || is_root=yes
# The tools make mount namespaces of their own, which a / that is no mount
# point refuses (unshare: cannot change root filesystem propagation).
awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo ||
  skip "/ is no mount point here (a root entered with a plain chroot), and sbuild's and autopkgtest's unshare modes need one: enter the root through a mount of its own (mount --bind ROOT ROOT before the chroot), or with systemd-nspawn"
unshare --user --map-root-user true 2>/dev/null ||
  skip "this kernel gives no user namespace to $(id -un) (kernel.unprivileged_userns_clone, or an AppArmor restriction): sbuild's unshare mode needs one"
user=$(id -un)
has_ids() { awk -F: -v name="$user" -v uid="$(id -u)" '($1 == name || $1 == uid) && $3 >= 65536 { found = 1 } END { exit !found }' "$1" 2>/dev/null; }
if [ "$is_root" = no ] && { ! has_ids /etc/subuid || ! has_ids /etc/subgid; }; then
  skip "$user has no subordinate ids (65536 or more in /etc/subuid and /etc/subgid), which sbuild's unshare mode needs: as root, usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user"
fi
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  skip "$root is no git checkout: the orig tarball is made from a commit"
fi
for tool in sbuild mmdebstrap autopkgtest dpkg-source debian-distro-info flock newuidmap; do
  command -v "$tool" >/dev/null ||
    { echo "check_source_package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
! $can_run || exit 0
# shellcheck source=../scripts/cache.sh
. "$root/scripts/cache.sh"
machine_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
suite=${suite:-$machine_suite}
[ -n "$suite" ] || { echo "check_source_package.sh: this machine names no suite; give one" >&2; exit 2; }
mark=${ZYL_RUN_MARK:-$$}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-$mark-source-package-$suite-XXXXXX") || exit 1
# What a tool left in it owned by the chroots' ids (sbuild's unpacked chroot,
# where it was stopped before its own clear-up) a user removes in a user
# namespace of those ids, as sbuild itself does.
remove_scratch() {
  rm -rf "$scratch" 2>/dev/null && return 0
  [ "$is_root" = yes ] || unshare --map-auto --map-root-user rm -rf "$scratch"
}
trap remove_scratch EXIT
trap 'echo "check_source_package.sh: interrupted" >&2; exit 130' HUP INT TERM

# Root has no subordinate ids of its own: a range for this run, seen only in
# a mount namespace of the run's, from the start of the ids systemd leaves
# to containers (0x70000000), or above every range another user has.
if [ "$is_root" = yes ] && [ -z "${ZYL_ROOT_SUBIDS:-}" ]; then
  base=$(awk -F: 'BEGIN { top = 1879048192 } { end = $2 + $3; if (end > top) top = end } END { printf "%d\n", top }' \
           /etc/subuid /etc/subgid 2>/dev/null)
  # Root's range alone: the tools read the first entry they find (util-linux's
  # --map-auto, seen taking another user's).
  for file in subuid subgid; do echo "root:$base:65536" >"$scratch/$file"; done
  # The run's own process, so that an interrupt reaches it and this one
  # removes the scratch after.
  arguments=("$suite")
  ! $cross || arguments+=(--cross)
  status=0
  ZYL_ROOT_SUBIDS=$scratch unshare --mount --propagation private sh -c \
    'mount --bind "$ZYL_ROOT_SUBIDS/subuid" /etc/subuid && mount --bind "$ZYL_ROOT_SUBIDS/subgid" /etc/subgid &&
     exec bash "$0" "$@"' "$0" "${arguments[@]}" || status=$?
  exit "$status"
fi

# The chroots' root is one of the subordinate ids, whom the tools give their
# temporary directories to from inside the namespace, and whom sbuild gives
# the chroot it unpacks: directories of the scratch's, on a path every user
# may pass (and none list above it), so that whatever stops a tool, what it
# made goes with the scratch (sbuild's own place, /tmp, keeps a chroot it
# was stopped while unpacking).
dir=$scratch
while [ "$dir" != / ]; do
  dir=$(dirname "$dir")
  mode=$(stat -c %A "$dir")
  [ "${mode:9:1}" = x ] || [ "${mode:9:1}" = t ] ||
    skip "$dir, above the scratch directory, is closed to other users, and the chroots' ids are other users: give a TMPDIR that others may pass through (chmod o+x), such as /tmp"
done
chmod 711 "$scratch"
mkdir -m 711 "$scratch/unpack"
# sbuild's configuration, in Perl: the place through the environment, so
# that no character of TMPDIR's is read as Perl.
export ZYL_SBUILD_UNPACK=$scratch/unpack
printf "\$unshare_tmpdir_template = \$ENV{'ZYL_SBUILD_UNPACK'} . '/tmp.sbuild.XXXXXXXXXX';\n1;\n" \
  >"$scratch/sbuild.conf"
export SBUILD_CONFIG=$scratch/sbuild.conf
if [ "$is_root" = no ]; then
  mkdir "$scratch/namespace"
  chmod 1777 "$scratch/namespace"
  export TMPDIR=$scratch/namespace
fi

status=0
fail() { echo "FAILED ($suite): $*"; status=1; }
# One number of jobs for a package build's compiles and its tests: the
# smaller of the two levels a run is held to, else one per core.
jobs=$(nproc)
for level in "${CMAKE_BUILD_PARALLEL_LEVEL:-}" "${CTEST_PARALLEL_LEVEL:-}"; do
  [ -z "$level" ] || [ "$level" -ge "$jobs" ] || jobs=$level
done
native=$(dpkg --print-architecture)

# The version: the project's, a release where the commit carries its tag,
# else a snapshot of it, dated by the commit; and the Debian revision.
version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
commit_epoch=$(git -C "$root" log -1 --format=%ct HEAD)
if [ "$(git -C "$root" tag --points-at HEAD --list "v$version")" = "v$version" ]; then
  upstream=$version
else
  upstream=$version+git$(date -u -d "@$commit_epoch" +%Y%m%d).$(git -C "$root" rev-parse --short=7 HEAD)
fi
debian_revision=$(git -C "$root" show HEAD:debian/changelog | sed -n '1s/^zylutil ([^-]*-\([^)]*\)).*/\1/p')
# An older suite's package is a backport of it.
case $suite in
  unstable | sid) backport="" ;;
  *) number=$(debian-distro-info --series="$suite" -r 2>/dev/null | cut -d. -f1)
     [ -n "$number" ] || { echo "check_source_package.sh: which Debian release is $suite? (debian-distro-info knows none)" >&2; exit 2; }
     backport="~bpo$number+1" ;;
esac
debian_version=$upstream-$debian_revision$backport
distribution=unstable
[ -z "$backport" ] || distribution=$suite-backports

# The source package, as an upload would have it: the orig tarball by git
# archive of the commit, its changelog topped by an entry for a snapshot or
# a backport, dated by the commit.
src=$scratch/src
mkdir -p "$src/zylutil-$upstream/debian"
# shellcheck source=../scripts/orig-tarball.sh
. "$root/scripts/orig-tarball.sh"
zyl_orig_tarball "$root" "$upstream" "$src/zylutil_$upstream.orig.tar.gz"
tar -xzf "$src/zylutil_$upstream.orig.tar.gz" -C "$src"
[ ! -e "$src/zylutil-$upstream/debian" ] || [ -z "$(ls -A "$src/zylutil-$upstream/debian")" ] ||
  fail "the orig tarball holds debian/"
git -C "$root" archive --format=tar HEAD:debian | tar -x -C "$src/zylutil-$upstream/debian"
changelog=$src/zylutil-$upstream/debian/changelog
# shellcheck source=changelog_entry.sh
. "$root/packaging/changelog_entry.sh"
if [ "$upstream" != "$version" ]; then
  zyl_changelog_entry "$changelog" "$commit_epoch" "$upstream-$debian_revision" unstable \
    "A snapshot of $(git -C "$root" rev-parse --short=7 HEAD), after $version." || exit 1
fi
if [ -n "$backport" ]; then
  zyl_changelog_entry "$changelog" "$commit_epoch" "$debian_version" "$distribution" \
    "Rebuild for $distribution." || exit 1
fi
(cd "$src" && dpkg-source -b "zylutil-$upstream" >"$scratch/source.log" 2>&1) ||
  { cat "$scratch/source.log"; fail "dpkg-source -b"; exit 1; }
dsc=$src/zylutil_$upstream-$debian_revision$backport.dsc
echo "source package: $(basename "$dsc") from $(git -C "$root" rev-parse --short HEAD), for $distribution on $suite"

# The apt sources of the suite's chroots: the machine's own for its own
# suite; for another, the machine's Debian mirror (the site of its own
# suite's package lists).
machine_sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && grep -q -v -E '^[[:space:]]*(#|$)' "$file" && machine_sources+=("$file")
done
mirror=$(apt-get indextargets --format '$(CODENAME) $(SITE)' 'Identifier: Packages' 2>/dev/null |
         awk -v suite="$machine_suite" '$1 == suite { print $2; exit }')
[ -n "$mirror" ] || [ "$suite" = "$machine_suite" ] ||
  { echo "check_source_package.sh: no Debian mirror among this machine's apt sources for $suite" >&2; exit 1; }
sources=("deb $mirror $suite main")
[ "$suite" != "$machine_suite" ] || sources=("${machine_sources[@]}")

# chroot_tarball KIND: the suite's tarball of KIND (buildd, the build
# daemons' chroot, with apt-utils, whose apt solver a cross build takes; or
# minbase, piuparts' base), made by mmdebstrap once per machine for these
# sources, and its path.  A frozen copy of the archive (as a registry mirror
# may be) carries Release files past their Valid-Until date; they are still
# checked against their signatures.
chroot_tarball() {
  local kind=$1 key dir file mode=unshare options=()
  local sources_text
  sources_text=$(for source in "${sources[@]}"; do if [ -f "$source" ]; then cat "$source"; else echo "$source"; fi; done)
  key=$( { printf '%s %s %s\n' "$kind" "$suite" "$native"; echo "$sources_text"; } | sha256sum | cut -c1-16)
  dir=$zyl_cache/debian-chroot-$kind-$suite-$key
  case $kind in
    buildd) file=$dir/chroot.tar.zst; options=(--variant=buildd --include=apt-utils) ;;
    # piuparts reads a gzipped tarball, and as root unpacks it with its
    # owners: made as root.
    minbase) file=$dir/chroot.tar.gz; options=(--variant=minbase); mode=root ;;
  esac
  if ! zyl_cache_ready "$dir" "$file"; then
    zyl_cache_begin "$dir"
    echo "Making the $kind $suite chroot tarball into $dir (a minute, once per machine)" >&2
    if ! mmdebstrap "${options[@]}" --mode=$mode --skip=output/mknod --quiet \
           --aptopt='Acquire::Check-Valid-Until "false"' \
           "$suite" "$dir.partial/$(basename "$file")" "${sources[@]}" </dev/null >"$dir.partial/mmdebstrap.log" 2>&1; then
      cat "$dir.partial/mmdebstrap.log" >&2
      echo "check_source_package.sh: the $kind $suite chroot tarball could not be made" >&2
      return 1
    fi
    zyl_cache_publish "$dir"
    # Those this kind had for other sources are stale.
    zyl_cache_drop_others "$dir"
  fi
  zyl_cache_unlock
  echo "$file"
}
chroot=$(chroot_tarball buildd) || exit 1

# The tags only an upload can answer, as lintian's --suppress-tags takes them.
upload_only=$(sed 's/#.*//' "$root/packaging/lintian-upload-only.txt" | awk 'NF { print $1 }' | paste -sd,)

# sbuild_run NAME [sbuild options...]: the package built by sbuild in the
# suite's chroot, into $scratch/NAME, its log $scratch/NAME.log; the
# tarball's lock held shared meanwhile, so that no other run takes it for
# stale.  sbuild builds with no network and as a user of the chroot's own.
sbuild_run() {
  local name=$1 resolve=()
  shift
  [ -z "$backport" ] || resolve=(--resolve-alternatives)
  mkdir -p "$scratch/$name"
  flock -s -w 600 "$(dirname "$chroot").lock" \
    sbuild --chroot-mode=unshare --chroot="$chroot" --dist="$distribution" --arch-any --no-arch-all \
      --no-run-piuparts --no-run-autopkgtest --build-dir="$scratch/$name" --nolog --jobs="$jobs" \
      "${resolve[@]}" "$@" "$dsc" </dev/null >"$scratch/$name.log" 2>&1
}

# lintian's tags that fail: each error or warning but the upload's own.
lintian_faults() {  # lintian_faults LOG
  sed -n '/^Running lintian\.\.\.$/,/^+---/p' "$1" | grep -E '^[EW]: ' || true
}

echo "building the $native package with sbuild in a clean $suite chroot, with no network, and linting it"
if ! sbuild_run first --run-lintian \
       --lintian-opts="--pedantic --display-info --suppress-tags=$upload_only"; then
  cat "$scratch/first.log"
  fail "the $native package did not build"
  echo "Debian source package on $suite: FAILED"
  exit 1
fi
# CTest's summary and the tests it skipped, each with why, which test.sh
# counts; and what lintian said.
sed -n '/tests passed, /,/^make\[1\]: Leaving/p' "$scratch/first.log" | sed '$d' | grep -v 'skipped_tests\.sh'
# No warning of the tools that see what the package holds.
warnings=$(grep -E '^(dpkg-shlibdeps: warning|dh_dwz: warning|dwz: |dpkg-gencontrol: warning)' "$scratch/first.log")
[ -z "$warnings" ] || fail "the build warns: $(paste -sd';' <<<"$warnings")"
# sbuild unpacked its chroot inside the scratch, which goes whatever stops it.
grep -q -F "to $scratch/unpack/tmp.sbuild." "$scratch/first.log" ||
  fail "sbuild unpacked its chroot outside the scratch: $(grep -m 1 '^Unpacking .* to ' "$scratch/first.log")"
lintian_version=$(sed -n 's/^Unpacking lintian (\(.*\)) \.\.\.$/\1/p' "$scratch/first.log" | head -n 1)
sed -n '/^Running lintian\.\.\.$/,/^+---/p' "$scratch/first.log" | grep -E '^[EWIPNX]: ' || true
faults=$(lintian_faults "$scratch/first.log")
if [ -n "$faults" ]; then
  fail "lintian of $suite finds fault: $(paste -sd';' <<<"$faults")"
elif ! grep -q -E '^Lintian: (pass|info|warn)$' "$scratch/first.log"; then
  fail "lintian of $suite did not run to its end ($(grep -E '^Lintian: ' "$scratch/first.log"))"
else
  echo "lintian ${lintian_version:-of $suite} --pedantic, in the $suite chroot: no error and no warning but those packaging/lintian-upload-only.txt lists"
fi
deb=$scratch/first/zylutil_${debian_version}_$native.deb
buildinfo=$scratch/first/zylutil_${debian_version}_$native.buildinfo
dpkg-deb --contents "$deb"
dpkg-deb --info "$deb" | grep -E '^ (Version|Architecture|Depends):'

# Again, without the tests: the same bytes, and no test program compiled.
if DEB_BUILD_OPTIONS="nocheck parallel=$jobs" sbuild_run again --profiles=nocheck --no-run-lintian; then
  for package in "$scratch/first"/*.deb; do
    cmp -s "$package" "$scratch/again/$(basename "$package")" ||
      fail "$(basename "$package") differs between two builds of one commit"
  done
  echo "two builds, in two chroot sessions: the same packages, byte for byte"
  built_tests=$(grep -E 'Building CXX object tests/' "$scratch/again.log" | head -n 3)
  if [ -n "$built_tests" ]; then
    fail "nocheck compiled tests: $built_tests"
  else
    echo "nocheck: no test program compiled"
  fi
else
  cat "$scratch/again.log"
  fail "the build without tests failed"
fi
# The toolchain's choice of hardening is the build's own.  sbuild passes
# the build no DEB_*FLAGS_SET of the caller's; its configuration sets it.
{ sed '$d' "$scratch/sbuild.conf"
  printf "\$build_environment = { 'DEB_CPPFLAGS_SET' => '-D_FORTIFY_SOURCE=3' };\n1;\n"
} >"$scratch/fortify.conf"
if DEB_BUILD_OPTIONS="nocheck parallel=$jobs" SBUILD_CONFIG=$scratch/fortify.conf \
     sbuild_run fortify --profiles=nocheck --no-run-lintian &&
   grep -q -e '-D_FORTIFY_SOURCE=3' "$scratch/fortify.log"; then
  echo "DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3: built"
else
  cat "$scratch/fortify.log"
  fail "the build with DEB_CPPFLAGS_SET=-D_FORTIFY_SOURCE=3 failed"
fi

# check_pin DEB BUILDINFO: the package's Depends allows just the Regina it
# was built against (the libregina3 of its .buildinfo), whose add-on
# directory holds the module, and no file of the package names another
# Regina directory.
check_pin() {
  local deb=$1 buildinfo=$2 arch triplet regina wanted next module depends named pinned=yes
  arch=$(dpkg-deb -f "$deb" Architecture)
  triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  regina=$(sed -n '/^Installed-Build-Depends:/,/^[A-Z]/p' "$buildinfo" |
           sed -n -E "s/^ libregina3(:$arch)? \(= ([^)]*)\).*/\2/p" | head -n 1)
  # Regina's version, as its add-on directory names it: the numbers that
  # begin libregina3's upstream version (3.9.5 of 3.9.5+dfsg1-0.3).
  wanted=$(sed -n 's/^\([0-9]*:\)\{0,1\}\([0-9][0-9.]*[0-9]\).*/\2/p' <<<"$regina")
  [ -n "$wanted" ] || { echo "the $arch build's .buildinfo names no libregina3"; return 1; }
  module=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed -n 's|^\./\(.*\)/libzylutil\.so$|/\1|p')
  [ "$module" = "/usr/lib/$triplet/regina-rexx/$wanted" ] ||
    { echo "the module is in '$module', but the Regina built against ($regina) reads add-ons from /usr/lib/$triplet/regina-rexx/$wanted"; return 1; }
  next=$(awk -F. -v OFS=. '{ $NF = $NF + 1; print }' <<<"$wanted")
  depends=$(dpkg-deb -f "$deb" Depends)
  case ", $depends," in
    *", libregina3 (>= $wanted), libregina3 (<< $next~),"*) ;;
    *) echo "Depends '$depends' does not pin libregina3 to $wanted (>= $wanted, << $next~)"; pinned=no ;;
  esac
  mkdir -p "$scratch/contents-$arch" && dpkg-deb -x "$deb" "$scratch/contents-$arch" || return 1
  named=$(find "$scratch/contents-$arch" -type f | while read -r file; do
            case $file in *.gz) zcat "$file" ;; *) cat "$file" ;; esac | grep -a -o 'regina-rexx/[0-9][^/ ]*/'
          done | sort -u | grep -v -x "regina-rexx/$wanted/")
  [ -z "$named" ] || { echo "the package names another Regina directory: $named"; return 1; }
  [ "$pinned" = yes ] || return 1
  echo "$arch: Depends: libregina3 (>= $wanted), libregina3 (<< $next~): the add-on directory of libregina3 $regina, which the module is in and no file names another"
}
check_pin "$deb" "$buildinfo" || fail "the Depends pin"

# The package's own test, as autopkgtest runs it on a testbed of the same
# chroot tarball (-U: the tarball has no package lists).
echo "running the autopkgtest with autopkgtest's unshare virt server"
if flock -s -w 600 "$(dirname "$chroot").lock" \
     autopkgtest -U --output-dir "$scratch/autopkgtest" "$deb" "$dsc" -- unshare -t "$chroot" \
     </dev/null >"$scratch/autopkgtest.log" 2>&1; then
  grep -E '^(rexx-suite|regina |Answer:|RxFuncAdd from)' "$scratch/autopkgtest.log" || true
  echo "autopkgtest: passed"
else
  cat "$scratch/autopkgtest.log"
  fail "the autopkgtest failed"
fi

# piuparts, as root, as a sponsor runs it.
if [ "$is_root" = yes ] && command -v piuparts >/dev/null; then
  echo "installing, removing and purging the package with piuparts in a clean $suite root"
  base=$(chroot_tarball minbase) || exit 1
  # The site of the machine's own package lists, which the suite's come from.
  piuparts_mirror=()
  [ -z "$mirror" ] || piuparts_mirror=(--mirror "$mirror main")
  # debconf's own scratch, which newer suites' apt leaves and this
  # machine's piuparts does not know yet, is no file of the package's.
  if TMPDIR=$scratch flock -s -w 600 "$(dirname "$base").lock" \
       piuparts --basetgz="$base" --distribution="$suite" "${piuparts_mirror[@]}" \
       --ignore=/var/cache/debconf/tmp.ci/ --no-upgrade-test "$deb" </dev/null >"$scratch/piuparts.log" 2>&1; then
    grep -E 'INFO: PASS' "$scratch/piuparts.log" || true
    echo "piuparts: installed, removed and purged, nothing left"
  else
    tail -n 60 "$scratch/piuparts.log"
    fail "piuparts"
  fi
elif [ "$is_root" = yes ]; then
  echo "piuparts is missing (scripts/install-deps.sh installs it)" >&2
  fail "piuparts"
else
  echo "piuparts: not run, as it needs root (a sponsor runs it as root)"
fi

# The cross builds: each architecture's package built from the same source
# by the suite's cross compilers, and its pin against that architecture's
# Regina.
if $cross; then
  for arch in s390x arm64; do
    echo "cross-building the $arch package with sbuild --host=$arch"
    if DEB_BUILD_OPTIONS="nocheck parallel=$jobs" sbuild_run "cross-$arch" --host="$arch" \
         --profiles=cross,nocheck --no-run-lintian; then
      cross_deb=$scratch/cross-$arch/zylutil_${debian_version}_$arch.deb
      dpkg-deb --info "$cross_deb" | grep -E '^ (Architecture|Depends):'
      check_pin "$cross_deb" "$scratch/cross-$arch/zylutil_${debian_version}_$arch.buildinfo" ||
        fail "the $arch package's Depends pin"
    else
      cat "$scratch/cross-$arch.log"
      fail "the $arch package did not cross-build"
    fi
  done
fi

if [ "$status" -eq 0 ]; then
  echo "Debian source package on $suite: passed"
else
  echo "Debian source package on $suite: FAILED"
fi
exit $status
