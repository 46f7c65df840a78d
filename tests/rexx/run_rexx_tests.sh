#!/usr/bin/env bash
# Runs every test_*.rexx beside this script (or the scripts given), with
# helpers.rexx appended, under regina against the module in the given
# directory, and counts their checks.
# Usage: run_rexx_tests.sh MODULE_DIR [SCRIPT...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
module_dir=$(cd "$1" && pwd)
shift
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$here"/test_*.rexx)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-rexx-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export LD_LIBRARY_PATH="$module_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export TZ=UTC0

passed=0
failed=0
for script in "${scripts[@]}"; do
  # The shared checks go at the end, where REXX looks for internal routines.
  runnable="$scratch/$(basename "$script")"
  cat "$script" "$here/helpers.rexx" > "$runnable"
  status=0
  output=$(regina "$runnable" "$scratch" </dev/null 2>&1) || status=$?
  rm -f "$runnable"
  printf '%s\n' "$output" | sed "s|^|$(basename "$script"): |"
  ok=$(printf '%s\n' "$output" | grep -c '^ok ')
  not_ok=$(printf '%s\n' "$output" | grep -c '^not ok ')
  passed=$((passed + ok))
  failed=$((failed + not_ok))
  # A script that stops early or says nothing has failed as a whole.
  if [ "$status" -ne 0 ] || [ "$ok" -eq 0 ] || printf '%s\n' "$output" | grep -q -v -E '^(not )?ok '; then
    echo "$(basename "$script"): ended badly (exit $status)"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
