#!/usr/bin/env bash
# Each test that a CTest run skipped, with why, from the JUnit file that
# CTest wrote of the run (ctest --output-junit FILE): one line each,
# "skipped: NAME (WHY)".  Why is what the test said of it: GoogleTest's line
# after "Skipped", else the test's last line of output.  Read by the test
# command's summary and printed by the Debian package's build, whose
# buildd logs are all that is left of it.
# Usage: skipped_tests.sh JUNIT_FILE
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
[ -f "${1-}" ] || { echo "skipped_tests.sh: no JUnit file '${1-}' (skipped_tests.sh --help)" >&2; exit 2; }
awk '
  function plain(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
    return text
  }
  # A line that says nothing of why: GoogleTest'\''s frame, and blanks.
  function noise(line) {
    return line !~ /[^[:space:]]/ || line ~ /^(-+|Running main.*|Note: .*|\[.*)$/
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
    skipped = 0; inside = 0; why = ""; after = 0
    next
  }
  /<skipped / { skipped = 1; next }
  /<system-out>/ {
    inside = 1
    sub(/.*<system-out>/, "")
  }
  inside {
    line = $0
    done = sub(/<\/system-out>.*/, "", line)
    line = plain(line)
    if (after == 1 && !noise(line)) { why = line; after = 2 }
    else if (line ~ /: Skipped$/ && after == 0) after = 1
    else if (after == 0 && !noise(line)) why = line
    if (done) inside = 0
    next
  }
  /<\/testcase>/ {
    if (skipped) print "skipped: " name (why != "" ? " (" why ")" : "")
  }' "$1"
