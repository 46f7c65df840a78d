#!/usr/bin/env bash
# Makes the release of the commit checked out: its orig tarball,
# zylutil_VERSION.orig.tar.gz (git archive of the commit, which leaves
# debian/ out), and the tarball's SHA-256 sum beside it, in OUTPUT_DIR
# (build-release/ by default).  It refuses, making nothing, where the
# versions written by hand disagree (CMakeLists.txt's project version,
# package/zylutil.def's description, CHANGELOG.md's top section and
# debian/changelog's top entry), where CHANGELOG.md's top section is
# Unreleased or undated (it would ship with what it lists unnamed), where
# debian/changelog's top entry is not dated at the commit (its date is the
# build's SOURCE_DATE_EPOCH), or where the work tree holds changes that are
# not committed.  Last it says the tag to make, vVERSION, by which a
# package build knows a release from a snapshot.
# Usage: release.sh [OUTPUT_DIR]
set -uo pipefail
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-release}
refusals=()
refuse() { refusals+=("$*"); }
git -C "$root" rev-parse --verify -q HEAD >/dev/null ||
  { echo "release.sh: $root is no git checkout: a release is made from a commit" >&2; exit 1; }

version=$(git -C "$root" show HEAD:CMakeLists.txt | sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p')
[ -n "$version" ] || refuse "CMakeLists.txt names no project version"
description=$(git -C "$root" show HEAD:package/zylutil.def | sed -n "s/^DESCRIPTION '\(.*\)'$/\1/p")
[ "${description##* }" = "$version" ] ||
  refuse "package/zylutil.def's description '$description' does not end with $version"
heading=$(git -C "$root" show HEAD:CHANGELOG.md | grep -m 1 '^## ')
case $heading in
  "## $version ("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")") ;;
  "## Unreleased"*) refuse "CHANGELOG.md's top section is '$heading': what it lists would ship unnamed" ;;
  *) refuse "CHANGELOG.md's top section is '$heading', not '## $version (YYYY-MM-DD)'" ;;
esac
entry=$(git -C "$root" show HEAD:debian/changelog | head -n 1)
[[ $entry == "zylutil ($version-"*") "* ]] ||
  refuse "debian/changelog's top entry '$entry' is not of version $version"
trailer=$(git -C "$root" show HEAD:debian/changelog | grep -m 1 '^ -- ')
entry_epoch=$(date -d "${trailer##*>  }" +%s 2>/dev/null)
commit_epoch=$(git -C "$root" log -1 --format=%ct HEAD)
[ "${entry_epoch:-}" = "$commit_epoch" ] ||
  refuse "debian/changelog's top entry is dated '${trailer##*>  }', not at the commit ($(LC_ALL=C date -u -R -d "@$commit_epoch"))"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  refuse "the work tree holds changes that are not committed"
if [ ${#refusals[@]} -gt 0 ]; then
  printf 'release.sh: no release made: %s\n' "${refusals[@]}" >&2
  exit 1
fi

mkdir -p "$out"
tarball=$out/zylutil_$version.orig.tar.gz
# shellcheck source=orig-tarball.sh
. "$root/scripts/orig-tarball.sh"
zyl_orig_tarball "$root" "$version" "$tarball"
(cd "$out" && sha256sum "$(basename "$tarball")" >"$(basename "$tarball").sha256")
echo "$tarball"
echo "$tarball.sha256"
if [ "$(git -C "$root" tag --points-at HEAD --list "v$version")" != "v$version" ]; then
  echo "release.sh: tag the commit, so that a package build knows it for release $version: git tag v$version $(git -C "$root" rev-parse --short HEAD)" >&2
fi
