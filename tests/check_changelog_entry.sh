#!/usr/bin/env bash
# The entries the source package's check puts on top of debian/changelog
# (a snapshot's, then a backport's), on the tree's own top entry, dated at
# a moment of the test's: each added entry is
# dated at the commit, or a second after the entry below where the commit
# is no later, and dpkg-parsechangelog reads every entry, each dated after
# the one below.  The commit of a release is dated at its own entry, and a
# clone without the release's tag packages it as a snapshot.
# Usage: check_changelog_entry.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/usage.sh
. "$here/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$here/.." && pwd)
command -v dpkg-parsechangelog >/dev/null || { echo "no dpkg-parsechangelog (dpkg-dev) here: skipped"; exit 77; }
# shellcheck source=../packaging/changelog_entry.sh
. "$root/packaging/changelog_entry.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-changelog-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_changelog_entry.sh: interrupted" >&2; exit 130' HUP INT TERM
failures=0
fail() { echo "not ok $*"; failures=$((failures + 1)); }

top=1799029814   # Mon, 04 Jan 2027 02:30:14 +0000
fixture=$scratch/changelog
# The tree's top entry alone: a source package's changelog (a package
# build's tests run in one) holds the entries its check added too.
sed -n "1,/^ -- /{s/^\( -- .*>  \).*/\1$(LC_ALL=C date -u -R -d "@$top")/;p}" "$root/debian/changelog" >"$fixture"
[ "$(dpkg-parsechangelog -l "$fixture" -S Timestamp)" = "$top" ] || { echo "the fixture's top entry is not dated $top"; exit 1; }
maintainer=$(dpkg-parsechangelog -l "$fixture" -S Maintainer)

# what | the commit's seconds after the top entry | the added entries' dates, after it
cases=(
  "a release commit, dated at its entry|0|1 2"
  "a commit after its entry|100|100 101"
  "a commit before its entry|-50|1 2"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what offset wanted <<<"$case"
  file=$scratch/$offset
  cp "$fixture" "$file"
  zyl_changelog_entry "$file" $((top + offset)) 9.9.9+git20270104.abcdef0-1 unstable "A snapshot." &&
    zyl_changelog_entry "$file" $((top + offset)) 9.9.9+git20270104.abcdef0-1~bpo12+1 bookworm-backports "Rebuild." ||
    { fail "$what: no entry added"; continue; }
  warnings=$(dpkg-parsechangelog -l "$file" --all 2>&1 >/dev/null) || warnings="${warnings:-} (it failed)"
  [ -z "$warnings" ] || fail "$what: dpkg-parsechangelog: $warnings"
  got=""
  below=""
  # From the bottom entry up: the fixture's, then the two added.
  for offset_entry in 2 1 0; do
    stamp=$(dpkg-parsechangelog -l "$file" --offset "$offset_entry" --count 1 -S Timestamp)
    [ -z "$below" ] || [ "$stamp" -gt "$below" ] ||
      fail "$what: entry $offset_entry from the top is dated $stamp, not after the one below ($below)"
    below=$stamp
    [ "$offset_entry" -gt 1 ] || got="$got $((stamp - top))"
  done
  [ "${got# }" = "$wanted" ] || fail "$what: the added entries are dated ${got# } s after the top entry, not $wanted"
  [ "$(dpkg-parsechangelog -l "$file" -S Version)" = "9.9.9+git20270104.abcdef0-1~bpo12+1" ] ||
    fail "$what: the top entry is not the backport's"
  [ "$(dpkg-parsechangelog -l "$file" -S Maintainer)" = "$maintainer" ] ||
    fail "$what: the top entry is not by the changelog's maintainer"
done
echo "the changelog's added entries: $failures failed"
[ "$failures" -eq 0 ]
