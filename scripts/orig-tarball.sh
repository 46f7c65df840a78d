# Sourced by the scripts that make the orig tarball of the commit checked
# out: the release command (scripts/release.sh) and the source package's
# check (packaging/check_source_package.sh), so that the tarball a package
# is checked from and the one a release ships are made alike, byte for byte.
# Usage: . scripts/orig-tarball.sh   (then zyl_orig_tarball ROOT VERSION FILE)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }

# zyl_orig_tarball ROOT VERSION FILE: the commit ROOT has checked out, as
# FILE, its files under zylutil-VERSION/; without debian/, which
# .gitattributes keeps out of every archive; with no name or time of
# gzip's own, so that one commit gives one tarball.
zyl_orig_tarball() {
  git -C "$1" archive --format=tar --prefix="zylutil-$2/" HEAD | gzip -n -9 >"$3"
}
