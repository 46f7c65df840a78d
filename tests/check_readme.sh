#!/usr/bin/env bash
# The README's two programs, copied into an empty directory as a newcomer
# would, under each host given: with the module they print what their
# comments say; without it they say so (or ooRexx stops with its error
# 98.903), exit non-zero, never with error 43, and create nothing.
# Usage: check_readme.sh MODULE_DIR HOST...   (HOST as rexx/hosts.sh takes it)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/checks.sh
. "$here/rexx/checks.sh"
check_begin readme-check "$1"
shift
readme="$here/../README.md"

# The README's rexx block that begins with the comment naming PROGRAM.
program() {
  awk -v first="/* $1 */" '
    /^```rexx$/ { inside = 1; lines = ""; next }
    /^```$/ { if (inside && found) { printf "%s", lines; exit } inside = 0; found = 0; next }
    inside { if (lines == "" && $0 == first) found = 1; lines = lines $0 "\n" }' "$readme"
}
for name in first.rex stamp.rexx; do
  program "$name" > "$scratch/$name"
  [ -s "$scratch/$name" ] || fail "the README has no program $name"
done

# run NAME WITH_MODULE(yes|no): in a new empty directory; $output, $status
run() {
  local path
  path=$(library_path "$2")
  rm -rf "$scratch/empty"
  mkdir "$scratch/empty"
  cp "$scratch/$1" "$scratch/empty/"
  status=0
  output=$(cd "$scratch/empty" && LD_LIBRARY_PATH="$path" "${interpreter[@]}" "./$1" </dev/null 2>&1) ||
    status=$?
  printf '%s\n' "$output" | sed "s|^|$label, $1, module $2: |"
}

for word in "$@"; do
  check_host "$word" || continue
  programs=(stamp.rexx)
  [ -z "$oorexx_prefix" ] || programs+=(first.rex)
  for name in "${programs[@]}"; do
    run "$name" yes
    [ "$status" -eq 0 ] || fail "$label $name exits $status"
    [ "$output" = $'0\n1999-06-15 14:30:58' ] || fail "$label $name does not print 0 and the stamp"
    if module_installed; then
      echo "skipped $label $name without the module: it is installed where the loader looks"
      continue
    fi
    run "$name" no
    [ "$status" -ne 0 ] || fail "$label $name without the module exits 0"
    grep -q 'Error 43' <<<"$output" && fail "$label $name without the module: error 43"
    if [ "$name" = first.rex ]; then
      grep -q 'Error 98.903' <<<"$output" || fail "$label $name: no error 98.903"
    else
      [ "$output" = 'ZYLUTIL cannot be loaded' ] || fail "$label $name does not say it cannot load"
      [ "$status" -eq 2 ] || fail "$label $name without the module exits $status, not 2"
    fi
    [ ! -e "$scratch/empty/report.txt" ] || fail "$label $name without the module made report.txt"
  done
  oorexx_daemon_end
done
[ "$failures" -eq 0 ]
