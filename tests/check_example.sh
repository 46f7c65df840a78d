#!/usr/bin/env bash
# The example programs, as a new user meets them, under each host given:
# without the module where the loader looks, stamp_file.rexx says how to make
# the host find it, exits 2 and creates nothing, and under ooRexx
# stamp_file_oorexx.rex stops with ooRexx's error 98.903 and creates nothing;
# with it, each stamps its scratch file, answers 0 and leaves nothing behind,
# also in a TMPDIR whose name a shell would run a part of, and
# stamp_file.rexx stamps a file whose name holds blanks.  Each writes its
# scratch file only inside a directory that its run made, mode 0700 (as
# strace shows): no name in TMPDIR itself, where anyone may plant a link,
# is ever opened for writing.
# Usage: check_example.sh MODULE_DIR HOST...   (HOST as rexx/hosts.sh takes it)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=rexx/checks.sh
. "$here/rexx/checks.sh"
check_begin example-check "$1"
shift
examples="$here/../examples"

# run_example WITH_MODULE(yes|no) EXAMPLE INTERPRETER...: output in $output,
# status in $status
run_example() {
  local path example=$examples/$2
  path=$(library_path "$1")
  shift 2
  status=0
  output=$(TMPDIR="$scratch/tmp" LD_LIBRARY_PATH="$path" "$@" "$example" </dev/null 2>&1) ||
    status=$?
}

# stamped HOST: the example that just ran stamped its file and left nothing.
stamped() {
  [ "$status" -eq 0 ] || fail "$1 with the module exits $status, not 0"
  grep -q '^After:  *1999-06-15 14:30:58' <<<"$output" ||
    fail "$1 with the module did not stamp"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "$1 left its scratch file"
}

# private_scratch LABEL EXAMPLE: the example, run under strace, opens for
# writing nothing under TMPDIR but inside a directory that a mkdir of the
# same run made with mode 0700, and opens something there.
private_scratch() {
  local label=$1 example=$examples/$2 trace=$scratch/trace verdict
  command -v strace >/dev/null || { echo "skipped $label's scratch directory: no strace"; return; }
  rm -rf "$scratch/tmp"
  mkdir -p "$scratch/tmp"
  TMPDIR="$scratch/tmp" LD_LIBRARY_PATH=$(library_path yes) strace -f -qq -o "$trace" \
    -e trace=mkdir,mkdirat,open,openat,creat "${interpreter[@]}" "$example" </dev/null >/dev/null 2>&1
  verdict=$(awk -v tmp="$scratch/tmp/" '
    function path_of(line) { if (match(line, /"[^"]*"/)) return substr(line, RSTART + 1, RLENGTH - 2) }
    /mkdir(at)?\(/ && / 0700\) = 0$/ { made[path_of($0)] = 1 }
    /(open|openat|creat)\(/ && /O_WRONLY|O_RDWR|O_CREAT|O_APPEND|creat\(/ && !/= -1 / {
      path = path_of($0)
      if (index(path, tmp) != 1) next
      dir = path; sub(/\/[^\/]*$/, "", dir)
      if (dir in made) { inside++ } else { print "opened for writing outside a directory of its own: " path; bad = 1 }
    }
    END { if (!bad && !inside) print "wrote nothing under TMPDIR"; else if (!bad) print "ok" }' "$trace")
  [ "$verdict" = ok ] || fail "$label: $verdict"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "$label left its scratch directory"
}

for word in "$@"; do
  check_host "$word" || continue
  host=$label
  rm -rf "$scratch/tmp"
  mkdir -p "$scratch/tmp"
  if module_installed; then
    echo "skipped $host without the module: it is installed where the loader looks"
  else
    run_example no stamp_file.rexx "${interpreter[@]}"
    printf '%s\n' "$output" | sed "s|^|$host, no module: |"
    [ "$status" -eq 2 ] || fail "$host without the module exits $status, not 2"
    grep -q 'LD_LIBRARY_PATH=' <<<"$output" || fail "$host: no word on how to find it"
    grep -q 'cannot be loaded' <<<"$output" || fail "$host: no word that it cannot load"
    ! grep -q -E 'Error 43' <<<"$output" || fail "$host: error 43 without the module"
    [ -z "$(ls -A "$scratch/tmp")" ] || fail "$host without the module created a file"
    if [ "$oorexx_prefix" ]; then
      run_example no stamp_file_oorexx.rex "${interpreter[@]}"
      printf '%s\n' "$output" | sed "s|^|$host ::requires, no module: |"
      [ "$status" -ne 0 ] || fail "$host ::requires without the module exits 0"
      grep -q 'Error 98.903' <<<"$output" || fail "$host ::requires: no error 98.903"
      [ -z "$(ls -A "$scratch/tmp")" ] || fail "$host ::requires without the module created a file"
    fi
  fi
  run_example yes stamp_file.rexx "${interpreter[@]}"
  printf '%s\n' "$output" | sed "s|^|$host, module: |"
  stamped "$host"
  private_scratch "$host" stamp_file.rexx
  # A file of the user's, its name with blanks, given as a shell user quotes it.
  named="$scratch/my file  2.txt"
  echo x >"$named"
  status=0
  output=$(LD_LIBRARY_PATH=$(library_path yes) "${interpreter[@]}" "$examples/stamp_file.rexx" \
             "$named" 15 6 1999 14 30 58 </dev/null 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$host: a name with blanks exits $status, not 0: $output"
  [ "$(date -r "$named" '+%Y-%m-%d %H:%M:%S')" = '1999-06-15 14:30:58' ] ||
    fail "$host: the file with blanks in its name is not stamped"
  rm -f "$named"
  # A TMPDIR that a shell would run a part of, or that a quote would end:
  # none of it is run, and the scratch file made in it is gone after.
  odd="$scratch/odd \"\$(touch $scratch/ran)\" \\\" dir"
  mkdir -p "$odd"
  status=0
  output=$(TMPDIR="$odd" LD_LIBRARY_PATH=$(library_path yes) "${interpreter[@]}" \
             "$examples/stamp_file.rexx" </dev/null 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$host: with TMPDIR='$odd' it exits $status, not 0: $output"
  [ ! -e "$scratch/ran" ] || fail "$host: a part of TMPDIR was run as a command"
  [ -z "$(ls -A "$odd")" ] || fail "$host: with TMPDIR='$odd' it left its scratch file"
  rm -rf "$odd" "$scratch/ran"
  if [ "$oorexx_prefix" ]; then
    run_example yes stamp_file_oorexx.rex "${interpreter[@]}"
    printf '%s\n' "$output" | sed "s|^|$host ::requires, module: |"
    stamped "$host ::requires"
    private_scratch "$host ::requires" stamp_file_oorexx.rex
  fi
  oorexx_daemon_end
done
[ "$failures" -eq 0 ]
