#!/usr/bin/env bash
# The whole test suite as a distribution's package build runs it: from a
# copy of the tree under a path with /build/ in it, configured as Debian's
# debhelper configures a CMake project (prefix /usr, the multiarch library
# directory, the build type None, dpkg-buildflags' hardening flags, warnings
# as errors), built and tested by a user who is not root (nobody, through
# setpriv, where this check runs as root; with no network, in a network
# namespace of its own, as root can make one), with HOME pointing nowhere,
# no ooRexx and no sudo.  Every test must pass or skip.
# Usage: check_as_a_package_build.sh
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tree_copy.sh
. "$root/tests/tree_copy.sh"
mark=${ZYL_RUN_MARK:-$$}
base=$(mktemp -d "/tmp/zylutil-$mark-package-build-XXXXXX") || exit 1
chmod 755 "$base"
trap 'rm -rf "$base"' EXIT
trap 'echo "check_as_a_package_build.sh: interrupted" >&2; exit 130' HUP INT TERM
version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
source_dir=$base/build/zylutil-$version
zyl_copy_tree "$root" "$source_dir"
mkdir -p "$base/tmp"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
as=()
how="as $(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$base"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  how="as nobody"
  if unshare -n true 2>/dev/null; then
    as=(unshare -n "${as[@]}")
    how="$how, with no network"
  fi
fi
[[ $how == *"no network"* ]] || how="$how (the network stays: only root takes it away here)"
echo "building and testing $source_dir $how"
# What a build daemon's environment holds, and nothing of this one's hosts.
flags=(CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS 2>/dev/null)"
       CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS 2>/dev/null)"
       LDFLAGS="$(dpkg-buildflags --get LDFLAGS 2>/dev/null)")
# The jobs the run is held to, taken here: the build's environment is
# emptied below.
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
status=0
"${as[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LC_ALL=C.UTF-8 \
  TMPDIR="$base/tmp" "${flags[@]}" bash -c '
    cd "$1" &&
    cmake -S . -B "obj-$2" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$2" \
      -DCMAKE_BUILD_TYPE=None -DZYL_WERROR=ON >"$3/configure.log" 2>&1 &&
    cmake --build "obj-$2" -j "$4" >"$3/build.log" 2>&1 || { cat "$3/configure.log" "$3/build.log"; exit 1; }
    cd "obj-$2" && ctest -j "$5" --output-on-failure >"$3/ctest.log" 2>&1
  ' sh "$source_dir" "$multiarch" "$base/tmp" "$build_jobs" "$test_jobs" </dev/null >"$base/out.log" 2>&1 ||
  status=$?
cat "$base/out.log"
if [ -f "$base/tmp/ctest.log" ]; then
  if [ "$status" -ne 0 ]; then cat "$base/tmp/ctest.log"; else sed -n '/tests passed/,$p' "$base/tmp/ctest.log"; fi
fi
[ "$status" -eq 0 ] && echo "as a package build: every test passed or skipped"
exit $status
