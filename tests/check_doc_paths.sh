#!/usr/bin/env bash
# Every path of the project that a doc names is in the tree: the README,
# docs/*.md, the man page, the Debian README and the changelog name files
# and directories in `backquotes`; each one that begins with a directory of
# the tree (or is one of its top-level files) must exist, or, written with
# a `*`, match something.  Build trees, placeholders (<...>) and paths on an
# installed system are no path of the tree and are left alone.  So a doc
# that still names a file after it moved or went fails here; and so does one
# that names a unit test (`Suite.TestName`) that is gone or renamed.
# Then it shows that it fails so: in a copy of the tree with one file that
# the README names removed, it must name that file.
# Usage: check_doc_paths.sh [ROOT]   (default: this tree)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/usage.sh
. "$here/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=${1:-$(cd "$here/.." && pwd)}
docs=("$root/README.md" "$root/CHANGELOG.md" "$root"/docs/*.md "$root/packaging/zylutil.3.in"
      "$root/debian/README.Debian.in")
# The tree's own top-level directories and files, as a path may start.
tops=$(cd "$root" && for entry in * .ci; do
         case $entry in build* | obj-*) continue ;; esac
         [ -e "$entry" ] && printf '%s\n' "$entry"
       done)
failures=0
checked=0
for doc in "${docs[@]}"; do
  [ -f "$doc" ] || continue
  while IFS= read -r path; do
    path=${path%%:*}              # a file:line reference
    path=${path%/}
    case $path in
      *'<'* | *'>'* | *' '* | *'$'* | *'…'* | *'...'* | build-* | build/* | obj-*) continue ;;
    esac
    first=${path%%/*}
    grep -qx -F -- "$first" <<<"$tops" || continue
    checked=$((checked + 1))
    # shellcheck disable=SC2086
    if ! (cd "$root" && compgen -G "$path" >/dev/null); then
      echo "not ok ${doc#"$root/"} names $path, which is not in the tree"
      failures=$((failures + 1))
    fi
  done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' | tr ' ' '\n' | sed 's/[(),;]*$//; s/^(//' | sort -u)
done
echo "$checked paths named in the docs, $failures not in the tree"
# And every unit test a doc names as its proof (`Suite.TestName`) is one.
tests=$(cat "$root"/tests/*.cpp | tr -d '\n' |
        grep -o -E 'TEST(_F)?\([[:space:]]*[A-Za-z0-9_]+,[[:space:]]*[A-Za-z0-9_]+\)' |
        sed -E 's/TEST(_F)?\([[:space:]]*([A-Za-z0-9_]+),[[:space:]]*([A-Za-z0-9_]+)\)/\2.\3/' | sort -u)
named=0
for doc in "${docs[@]}"; do
  [ -f "$doc" ] || continue
  while IFS= read -r test; do
    named=$((named + 1))
    if ! grep -qx -F -- "$test" <<<"$tests"; then
      echo "not ok ${doc#"$root/"} names the test $test, which no test file has"
      failures=$((failures + 1))
    fi
  done < <(grep -o -E '`[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*\.[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*`' "$doc" | tr -d '`' | sort -u)
done
echo "$named tests named in the docs as proofs"
[ "$failures" -eq 0 ] && [ "$checked" -gt 0 ] || exit 1
[ -z "${1:-}" ] || exit 0

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-doc-paths-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_doc_paths.sh: interrupted" >&2; exit 130' HUP INT TERM
# shellcheck source=tree_copy.sh
. "$here/tree_copy.sh"
zyl_copy_tree "$root" "$scratch/tree"
rm "$scratch/tree/scripts/run-example.sh"
if out=$(bash "$here/check_doc_paths.sh" "$scratch/tree" 2>&1); then
  echo "not ok a tree without scripts/run-example.sh, which the README names, passes"
  exit 1
fi
grep -q '^not ok README.md names scripts/run-example.sh' <<<"$out" ||
  { printf '%s\n' "$out"; echo "not ok a tree without scripts/run-example.sh fails, but not naming it"; exit 1; }
echo "a tree without scripts/run-example.sh, which the README names, fails naming it"
