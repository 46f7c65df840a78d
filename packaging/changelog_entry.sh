# Sourced by the source package's check (packaging/check_source_package.sh),
# which tops the commit's debian/changelog with an entry for a snapshot or a
# backport, and by its test (tests/check_changelog_entry.sh).
# Usage: . packaging/changelog_entry.sh   (then zyl_changelog_entry ...)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }

# zyl_changelog_entry FILE EPOCH VERSION DISTRIBUTION TEXT: FILE topped by
# an entry for VERSION, by the top entry's maintainer, dated at EPOCH (the
# commit's), or a second after the top entry where that is no later.  Each
# entry must be dated after the one below it (else an error to lintian, and
# the two would share a SOURCE_DATE_EPOCH); a release commit is dated at its
# own entry, so that a snapshot of it (a clone without its tag) dated at the
# commit alone would fall on that entry's second.
zyl_changelog_entry() {
  local file=$1 epoch=$2 top maintainer
  top=$(dpkg-parsechangelog -l "$file" -S Timestamp) &&
    maintainer=$(dpkg-parsechangelog -l "$file" -S Maintainer) || return 1
  [ "$epoch" -gt "$top" ] || epoch=$((top + 1))
  { printf 'zylutil (%s) %s; urgency=medium\n\n  * %s\n\n -- %s  %s\n\n' "$3" "$4" "$5" \
      "$maintainer" "$(LC_ALL=C date -u -R -d "@$epoch")"
    cat "$file"
  } >"$file.new" && mv "$file.new" "$file"
}
