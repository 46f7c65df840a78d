# Sourced by the checks that run the test command, or a build of it, from a
# copy of this work tree.
# Usage: . tests/tree_copy.sh   (then zyl_copy_tree ROOT DIR)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }

# zyl_copy_tree ROOT DIR: ROOT's work tree as git sees it, uncommitted
# changes included, or where it is no git checkout (a source tarball) every
# file but the build trees, into DIR.
zyl_copy_tree() {
  mkdir -p "$2"
  if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$1" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -)
  else
    (cd "$1" && tar --exclude='./build*' --exclude='./obj-*' -cf - .)
  fi | tar -xf - -C "$2"
}
