#!/usr/bin/env bash
# scripts/release.sh on commits made for the purpose in a repository of a
# copy of this work tree: a commit whose versions agree, whose changelog's top section is
# the version, dated, and whose Debian changelog entry is dated at the
# commit, gets its orig tarball (the commit's files, debian/ left out) and
# a checksum that holds; and each of these is refused, nothing made: an
# Unreleased section on top, a module definition of another version, a
# Debian entry dated before the commit, changes not committed.
# Usage: check_release.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/usage.sh
. "$here/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$here/.." && pwd)
git -C "$root" rev-parse --verify -q HEAD >/dev/null || { echo "no git checkout here: skipped"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-release-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_release.sh: interrupted" >&2; exit 130' HUP INT TERM
failures=0
fail() { echo "not ok $*"; failures=$((failures + 1)); }
# shellcheck source=tree_copy.sh
. "$here/tree_copy.sh"
clone=$scratch/clone
zyl_copy_tree "$root" "$clone"
git_in() { git -C "$clone" -c user.name=check -c user.email=check@example.invalid "$@"; }
git_in init -q && git_in add -A && git_in commit -q -m "the tree as it is" || exit 1
version=$(sed -n 's/^project(zylutil VERSION \([0-9.]*\).*/\1/p' "$clone/CMakeLists.txt")
when="Sun, 03 Jan 2027 12:00:00 +0000"
# commit_release: the clone's tree made a release of $version, committed at $when.
commit_release() {
  awk -v version="$version" '
    /^## / && !done { print "## " version " (2027-01-03)"; done = 1; skip = 1; next }
    skip && /^## / { skip = 0 }
    !skip || !/^## / { print }' "$clone/CHANGELOG.md" >"$scratch/changelog" &&
    mv "$scratch/changelog" "$clone/CHANGELOG.md"
  sed -i "1s/^zylutil ([^)]*)/zylutil ($version-1)/; 0,/^ -- /s/^\( -- .*>  \).*/\1$when/" "$clone/debian/changelog"
  GIT_AUTHOR_DATE=$when GIT_COMMITTER_DATE=$when git_in commit -q -a -m "release $version"
}
# release NAME: release.sh on the clone, into $scratch/NAME; $status, $output.
release() {
  status=0
  output=$(bash "$clone/scripts/release.sh" "$scratch/$1" 2>&1) || status=$?
}

commit_release
release good
tarball=$scratch/good/zylutil_$version.orig.tar.gz
if [ "$status" -ne 0 ]; then
  fail "a release commit is refused: $output"
else
  (cd "$scratch/good" && sha256sum -c --quiet "zylutil_$version.orig.tar.gz.sha256") ||
    fail "the release's checksum does not hold"
  listed=$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^zylutil-$version/||" | sort)
  wanted=$(git -C "$clone" ls-files | grep -v '^debian/' | sort)
  [ "$listed" = "$wanted" ] || fail "the orig tarball is not the commit's files without debian/"
  grep -q "git tag v$version" <<<"$output" || fail "release.sh does not say which tag to make"
fi

# Each fault, on a commit of its own after the release: refused, nothing made.
faults=(
  "an Unreleased section|sed -i '0,/^## /s/^## /## Unreleased\n\n- more\n\n## /' CHANGELOG.md|CHANGELOG.md's top section"
  "a module definition of another version|sed -i \"s/^DESCRIPTION '\\(.*\\) [0-9.]*'/DESCRIPTION '\\1 9.9.9'/\" package/zylutil.def|zylutil.def's description"
  "a Debian entry dated before the commit|sed -i '0,/^ -- /s/  .*2027.*/  Tue, 22 Dec 2026 00:00:00 +0000/' debian/changelog|not at the commit"
)
for fault in "${faults[@]}"; do
  IFS='|' read -r what change said <<<"$fault"
  git_in reset -q --hard HEAD
  (cd "$clone" && eval "$change")
  GIT_AUTHOR_DATE=$when GIT_COMMITTER_DATE=$when git_in commit -q -a -m "$what"
  release "$what"
  [ "$status" -ne 0 ] || fail "a commit with $what is released"
  grep -q -F "$said" <<<"$output" || fail "a commit with $what is refused, but not for it: $output"
  [ ! -e "$scratch/$what" ] || fail "the refusal of $what made files"
  git_in reset -q --hard HEAD~1
done
echo "uncommitted" >>"$clone/README.md"
release dirty
[ "$status" -ne 0 ] && grep -q 'not committed' <<<"$output" || fail "a tree with changes not committed is released"
echo "the release command: $failures failed"
[ "$failures" -eq 0 ]
