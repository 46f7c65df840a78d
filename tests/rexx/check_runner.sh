#!/usr/bin/env bash
# The REXX test runner fails a script that ends with a nonzero exit status,
# whatever checks it passed before.
# Usage: check_runner.sh MODULE_DIR [HOST]   (HOST as the runner takes it; regina)
set -uo pipefail
# shellcheck source=../../scripts/usage.sh
. "$(dirname "$0")/../../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
output=$("$here/run_rexx_tests.sh" "${2:-regina}" "$1" "$here/fixtures/exits_after_ok.rexx" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
  echo "the runner passed a script that exited 3"
  exit 1
fi
grep -q 'exits_after_ok.rexx: ended badly (exit 3)' <<<"$output" || {
  echo "the runner did not say the script ended badly"
  exit 1
}
