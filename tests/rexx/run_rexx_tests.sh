#!/usr/bin/env bash
# Runs every test_*.rexx beside this script (or the scripts given), with
# helpers.rexx appended, under one REXX host against the module in the given
# directory, and counts their checks (a line "# skipped: WHY" is a check
# that cannot be made where it runs).
# Usage: run_rexx_tests.sh HOST MODULE_DIR|installed [--requires NAME] [SCRIPT...]
#   HOST is regina (the one on PATH), regina=COMMAND for another (the 32-bit
#   one, say), or oorexx=PREFIX for the ooRexx installed under PREFIX.
#   --requires NAME (ooRexx only) ends each program with
#   ::requires 'NAME' LIBRARY, and runs requires/test_*.rexx by default.
# Under ooRexx each script gets an rxapi daemon of its own, stopped after it,
# so that no script sees what another process registered.
set -u
# shellcheck source=../../scripts/usage.sh
. "$(dirname "$0")/../../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/oorexx-daemon.sh
. "$here/../../scripts/oorexx-daemon.sh"
# shellcheck source=hosts.sh
. "$here/hosts.sh"
host=$1
module_dir=$2  # "installed": where the system's loader finds it, with no setting
[ "$module_dir" = installed ] || module_dir=$(cd "$module_dir" && pwd)
shift 2
requires=""
if [ "${1:-}" = --requires ]; then
  requires=${2:?--requires needs a module name}
  shift 2
fi
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then
  if [ -n "$requires" ]; then scripts=("$here"/requires/test_*.rexx); else scripts=("$here"/test_*.rexx); fi
fi

rexx_host "$host" || exit 2
if [ -n "$requires" ]; then
  [ -n "$oorexx_prefix" ] || { echo "--requires is ooRexx's: $host has no ::requires" >&2; exit 2; }
  label="$label, ::requires '$requires' LIBRARY"
fi
# A program that starts another ooRexx program finds it on PATH.
[ -z "$oorexx_prefix" ] || export PATH="$oorexx_prefix/bin:$PATH"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-rexx-XXXXXX")
finish() {
  oorexx_daemon_end
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "run_rexx_tests.sh: interrupted" >&2; exit 130' HUP INT TERM

if [ "$windows" = yes ]; then
  # Windows finds a DLL on PATH, which WINEPATH adds to.
  [ "$module_dir" != installed ] || { echo "a Windows host has no installed module here" >&2; exit 2; }
  WINEPATH=$(windows_path "$module_dir")
  export WINEPATH WINEDEBUG=-all
elif [ "$module_dir" = installed ]; then
  unset LD_LIBRARY_PATH
else
  export LD_LIBRARY_PATH="$module_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
# Wine takes it for the zone of Windows too.
export TZ=UTC0

passed=0
failed=0
skipped=0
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
  # Directives end a program: the helpers' routines go before them.
  { cat "$script" "$here/helpers.rexx"
    [ -z "$requires" ] || printf "::requires '%s' LIBRARY\n" "$requires"
  } > "$runnable"
  status=0
  if [ "$windows" = yes ]; then
    output=$("${interpreter[@]}" "$(windows_path "$runnable")" "$(windows_path "$files")" </dev/null 2>&1) ||
      status=$?
    output=${output//$'\r'/}
  else
    output=$("${interpreter[@]}" "$runnable" "$files" </dev/null 2>&1) || status=$?
  fi
  rm -f "$runnable"
  oorexx_daemon_end
  printf '%s\n' "$output" | sed "s|^|$name: |"
  ok=$(printf '%s\n' "$output" | grep -c '^ok ')
  not_ok=$(printf '%s\n' "$output" | grep -c '^not ok ')
  skips=$(printf '%s\n' "$output" | grep -c '^# skipped: ')
  passed=$((passed + ok))
  failed=$((failed + not_ok))
  skipped=$((skipped + skips))
  # A script that stops early or says nothing has failed as a whole; a check
  # that cannot be made where it runs says so, and why.
  if [ "$status" -ne 0 ] || [ "$ok" -eq 0 ] || grep -q -v -E '^((not )?ok |# skipped: )' <<<"$output"; then
    echo "$name: ended badly (exit $status)"
    failed=$((failed + 1))
  fi
done
echo "$label: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
