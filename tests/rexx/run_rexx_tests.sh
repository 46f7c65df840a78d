#!/usr/bin/env bash
# Runs every test_*.rexx beside this script (or the scripts given), with
# helpers.rexx appended, under one REXX host against the module in the given
# directory, and counts their checks.
# Usage: run_rexx_tests.sh HOST MODULE_DIR [SCRIPT...]
#   HOST is regina (the one on PATH), regina=COMMAND for another (the 32-bit
#   one, say), or oorexx=PREFIX for the ooRexx installed under PREFIX.
# Under ooRexx each script gets an rxapi daemon of its own, stopped after it,
# so that no script sees what another process registered.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/oorexx-daemon.sh
. "$here/../../scripts/oorexx-daemon.sh"
# shellcheck source=hosts.sh
. "$here/hosts.sh"
host=$1
module_dir=$(cd "$2" && pwd)
shift 2
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$here"/test_*.rexx)

rexx_host "$host" || exit 2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-rexx-XXXXXX")
finish() {
  oorexx_daemon_end
  rm -rf "$scratch"
}
trap finish EXIT

export LD_LIBRARY_PATH="$module_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export TZ=UTC0

passed=0
failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script")
  if [ "$oorexx_prefix" ] && ! oorexx_daemon_begin "$oorexx_prefix"; then
    echo "$name: no rxapi daemon"
    failed=$((failed + 1))
    oorexx_daemon_end
    continue
  fi
  # The shared checks go at the end, where REXX looks for internal routines.
  # Each script stamps only files in a directory of its own.
  files="$scratch/${name%.rexx}"
  mkdir -p "$files"
  runnable="$scratch/$name"
  cat "$script" "$here/helpers.rexx" > "$runnable"
  status=0
  output=$("${interpreter[@]}" "$runnable" "$files" </dev/null 2>&1) || status=$?
  rm -f "$runnable"
  oorexx_daemon_end
  printf '%s\n' "$output" | sed "s|^|$name: |"
  ok=$(printf '%s\n' "$output" | grep -c '^ok ')
  not_ok=$(printf '%s\n' "$output" | grep -c '^not ok ')
  passed=$((passed + ok))
  failed=$((failed + not_ok))
  # A script that stops early or says nothing has failed as a whole.
  if [ "$status" -ne 0 ] || [ "$ok" -eq 0 ] || printf '%s\n' "$output" | grep -q -v -E '^(not )?ok '; then
    echo "$name: ended badly (exit $status)"
    failed=$((failed + 1))
  fi
done
echo "$label: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
