#!/usr/bin/env bash
# Interrupts test.sh as Ctrl-C does (SIGINT to its process group), or as a
# terminal that closes does (SIGHUP), while each stage runs, and checks
# that once it has said "interrupted" and exited, nothing of the run is
# left: no process, no file in its temporary directory (an immutable one
# included) or of its own in /tmp, no mount, no record of an install in a
# build tree, no package it installed, nothing in /usr/local, nothing in
# the loader's cache, and the kernel's lease-break-time as it was.  Each moment is one line of the table below: the
# stage, the tests it runs, what must be happening when the interrupt comes,
# and the signal.  Everything a run makes carries its own mark, so a run
# beside this one (another clone's) is never taken for it; as root, the
# check holds the project's lock on what is installed system-wide while it
# runs, so that no other run's package or install is counted either.
# test.sh runs this last, when every stage is built, so that each moment
# comes within seconds; whatever a failed check finds left is cleared up.
# Usage: check_interrupts.sh STAGE...   (stages of test.sh --stage)
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
root=$(cd "$(dirname "$0")/.." && pwd)

# stage; tests (a CTest regular expression, - for all); moment; what must
# happen; the signal, to the run's process group, or with KILL-test, SIGKILL
# to the test program alone, as CTest's timeout sends it, after which the
# run goes on to its end and fails
rexx_tests="rexx_scripts_under|example_with|readme_programs|stamp_tree_example"
moments=(
  "32-bit;$rexx_tests;the REXX tests run;rexx;INT"
  "s390x;$rexx_tests;the REXX tests run under qemu;rexx;INT"
  "arm64;$rexx_tests;the REXX tests run under qemu;rexx;INT"
  "sanitizers;$rexx_tests;the REXX tests run;rexx;INT"
  "fuzzing;-;a fuzz target runs;fuzzer;INT"
  "plain;-;the REXX tests run;rexx;INT"
  "plain;-;the REXX tests run;rexx;HUP"
  "plain;rexx_scripts_under_oorexx;an ooRexx daemon runs;daemon;INT"
  "plain;stamp_tree_example;an immutable file is in the scratch;immutable;INT"
  "plain;cmake_install_to_usr_local;the module is installed in /usr/local;local;INT"
  "plain;cmake_install_to_usr_local;the module is installed in /usr/local;local;HUP"
  "plain;ntfs_creation_time;an NTFS volume is mounted in the scratch;mounted;INT"
  "plain;PosixFileLayer.ASignalToTheProcess;a lease test has lease-break-time lowered;lowered;KILL-test"
  "debian;-;sbuild builds the package;package-build;INT"
  "windows;rexx_scripts_under_regina_for_windows;Wine runs regina.exe;wine;INT"
  "windows;rexx_scripts_under_regina_for_windows;32-bit Wine runs in its i386 root;wine32;INT"
)
[ $# -gt 0 ] || { echo "check_interrupts.sh: no stage given (check_interrupts.sh --help)" >&2; exit 2; }
for stage in "$@"; do
  grep -q "^$stage;" < <(printf '%s\n' "${moments[@]}") ||
    { echo "check_interrupts.sh: no stage called '$stage' (check_interrupts.sh --help)" >&2; exit 2; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-interrupts-XXXXXX")
# Others may pass through it, as through test.sh's own scratch: the Debian
# stage's chroots, whose ids are the user's subordinate ones, work below it.
chmod 711 "$scratch"
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' HUP INT TERM
run_pid=""
mark=""
# An interrupt of this check interrupts the run it watches, as Ctrl-C
# would, and waits for it.
stop_run() {
  [ -n "$run_pid" ] || return 0
  kill -INT -- "-$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  run_pid=""
}

# Every process of a run carries its mark in its environment.
marked() {  # the run's processes that are not zombies: "PID STATE COMMAND..."
  local pids
  pids=$(grep -l -s -z -x "ZYL_INTERRUPT_MARK=$mark" /proc/[0-9]*/environ | cut -d/ -f3 | paste -sd,)
  [ -z "$pids" ] || ps -o pid=,stat=,args= -p "$pids" | awk '$2 !~ /^Z/'
}
runs() {  # runs NAME-REGEX: a process of the run is that program, itself or under bash, perl or qemu-user
  marked | awk -v re="$1" '
    { program = $3; sub(/.*\//, "", program) }
    program ~ re { found = 1 }
    program ~ /^(bash|perl|qemu-.*)$/ { for (i = 4; i <= NF; i++) { sub(/.*\//, "", $i); if ($i ~ re) found = 1 } }
    END { exit !found }'
}

# shellcheck source=../packaging/installed_state.sh
. "$root/packaging/installed_state.sh"
# shellcheck source=../scripts/scratch.sh
. "$root/scripts/scratch.sh"
mounts_under() { awk -v dir="$1/" 'index($2, dir) == 1 { print $2 }' /proc/mounts; }
# The scratch roots of the CTest runs in the stages' build trees, which each
# test takes as TMPDIR: there only while a CTest run runs.
ctest_roots() { find "$root" -mindepth 2 -maxdepth 2 -path "$root/build-*/tmp" | sort; }
# Wine's server directories in /tmp (wine_end in scripts/scratch.sh).
wine_dirs() { find /tmp -maxdepth 2 -path '/tmp/wine-*/server-*' -user "$(id -u)" 2>/dev/null | sort; }
# What a run makes in /tmp itself (ooRexx daemons' directories, as a
# socket's path must be short, and a directory for nobody) carries the
# run's mark in its name.
tmp_dirs() { [ -z "$mark" ] || find /tmp -maxdepth 1 -name "zylutil-$mark-*" | sort; }
# The notes that an install from a build tree keeps until it is undone.
install_records() { find "$root" -maxdepth 2 -path "$root/build*/zylutil_installed.txt" | sort; }

happening() {  # happening WHAT TMP
  case $1 in
    # The scripts that run REXX programs under a host, and the host itself.
    rexx) runs '^(run_rexx_tests\.sh|check_example\.sh|check_readme\.sh|check_stamp_tree\.sh|regina|rexx)$' ;;
    fuzzer) runs '^fuzz_(stamp|decode)$' ;;
    # sbuild keeps the mark from the build itself; its build log, in the
    # source package check's scratch inside the run's, says when the build
    # has begun.
    package-build)
      runs '^sbuild$' &&
        [ -n "$(find "$2" -maxdepth 3 -path '*/zylutil-*-source-package-*/first.log' \
                  -exec grep -q '^dpkg-buildpackage' {} \; -print 2>/dev/null)" ] ;;
    wine) runs '(^wine64(-preloader)?$|^wineserver(64)?$|regina\.exe$)' ;;
    # Its server is the 32-bit root's alone.
    wine32) runs '^wineserver32$' ;;
    daemon) runs '^rxapi$' ;;
    lowered) runs '^lease-break-time\.sh$' && [ "$(cat /proc/sys/fs/lease-break-time)" != "$lease_before" ] ;;
    immutable)
      local file
      while IFS= read -r file; do
        grep -q '^[^ ]*i' <<<"$(lsattr -d "$file" 2>/dev/null)" && return 0
      done < <(find "$2" $(ctest_roots) -name locked -type f 2>/dev/null)
      return 1 ;;
    # Once the install is whole: its note says "incomplete" until its end.
    local) [ -e /usr/local/lib/libzylutil.so ] && [ -e "$root/build-test/zylutil_installed.txt" ] &&
           ! grep -qx incomplete "$root/build-test/zylutil_installed.txt" ;;
    mounted) [ -n "$(for dir in "$2" $(ctest_roots); do mounts_under "$dir"; done)" ] ;;
  esac
}

# Whatever a failed check found left, so that the next check and whatever
# runs after start clean.
clear_up() {
  local mounted
  if [ -n "$mark" ]; then
    marked | awk '{ print $1 }' | xargs -r kill -KILL 2>/dev/null
  fi
  zyl_remove_scratch $(ctest_roots)
  for mounted in $(mounts_under "$scratch"); do umount -l "$mounted" 2>/dev/null; done
  chattr -R -i "$scratch" 2>/dev/null
  # Under the lock, what is installed and was not before is this run's.
  if [ "$package_before" = no ] && zyl_package_installed; then zyl_dpkg -r zylutil >/dev/null; fi
  if [ -e "$root/build-test/zylutil_installed.txt" ] &&
     ! grep -qx "$root/build-test/zylutil_installed.txt" <<<"$records_before"; then
    cmake --build "$root/build-test" --target uninstall >/dev/null 2>&1
  fi
  tmp_dirs | xargs -r rm -rf
}

# The machine as the check found it, which clear_up goes back to.
if [ "$(id -u)" -eq 0 ]; then
  zyl_system_lock || exit 1
fi
# lease-break-time as no run is changing it: read under the lock that a test
# holds while it has the setting lowered, a value that a killed keeper noted
# put back first.
lease_break_time() { bash "$root/scripts/lease-break-time.sh"; }
lease_before=$(lease_break_time)
records_before=$(install_records)
zyl_package_installed && package_before=yes || package_before=no
loader_before=no
zyl_loader_knows_it && loader_before=yes
zyl_usr_local_listing >"$scratch/usr-local-before"
is_root=no
[ "$(id -u)" -ne 0 ] || is_root=yes
trap 'stop_run; clear_up; rm -rf "$scratch"' EXIT
trap 'echo "check_interrupts.sh: interrupted" >&2; exit 130' HUP INT TERM
# Each run in a process group of its own, as a shell's job is.
set -m

status=0
checked=0
fail() { echo "FAILED: $*"; status=1; }
for line in "${moments[@]}"; do
  IFS=';' read -r stage tests moment what signal <<<"$line"
  case " $* " in *" $stage "*) ;; *) continue ;; esac
  label="$stage, SIG$signal when $moment"
  [ "$signal" != KILL-test ] || label="$stage, SIGKILL to the test program when $moment"
  case $what in
    local | mounted | immutable | lowered)
      if [ "$is_root" = no ]; then echo "skipped $label: not root, the tests make no such thing"; continue; fi ;;
  esac
  if [ "$what" = daemon ] && [ -z "${ZYL_OOREXX:-}" ]; then
    echo "skipped $label: no ooRexx (ZYL_OOREXX), so no daemon runs"; continue
  fi
  if [ "$what" = local ] && [ "$loader_before" = yes ]; then
    echo "skipped $label: a zylutil module is installed already"; continue
  fi
  tmp=$scratch/tmp
  options=(--stage "$stage")
  [ "$tests" = - ] || options+=(--tests "$tests")
  log=$scratch/run.log
  # Nothing is held still to wait for: a stopped FUSE server or dpkg would
  # hang or break what the check looks at.  A moment of the REXX tests lasts
  # a fraction of a second, which a run can pass between two looks: a run
  # that ends first is made again, twice.
  reached=no
  wine_before=$(wine_dirs)
  for attempt in 1 2 3; do
    mkdir -p "$tmp"
    mark=$RANDOM$RANDOM$RANDOM
    # No input: a job in the background that read a terminal would be stopped.
    # The signals at their defaults, so that each reaches the run as a
    # terminal's would even where this check was started with them ignored
    # (under nohup, say), which the run would inherit.
    ZYL_INTERRUPT_MARK=$mark TMPDIR=$tmp env --default-signal=HUP,INT,TERM \
      bash "$root/scripts/test.sh" "${options[@]}" </dev/null >"$log" 2>&1 &
    run_pid=$!
    # A guard against a run that never gets there, not a measure of speed.
    deadline=$((SECONDS + 600))
    while [ "$SECONDS" -lt "$deadline" ]; do
      kill -0 "$run_pid" 2>/dev/null || break
      if happening "$what" "$tmp"; then reached=yes; break; fi
      sleep 0.01
    done
    [ "$reached" = no ] || break
    stop_run
    clear_up
    rm -rf "$tmp"
  done
  if [ "$reached" = no ]; then
    fail "$label: that moment never came in three runs; the last one's output:"
    tail -n 20 "$log"
    continue
  fi
  started=$(date +%s.%N)
  if [ "$signal" = KILL-test ]; then
    marked | awk '{ program = $3; sub(/.*\//, "", program) } program == "test_os2_file_posix" { print $1 }' |
      xargs -r kill -KILL
  else
    kill "-$signal" -- "-$run_pid"
  fi
  run_status=0
  wait "$run_pid" || run_status=$?
  ended=$(date +%s.%N)
  run_pid=""
  checked=$((checked + 1))
  left=()
  if [ "$signal" = KILL-test ]; then
    [ "$run_status" -eq 1 ] || left+=("it exited $run_status, not 1")
    grep -q -E '^Total: [0-9]+ passed, 1 failed' <<<"$(tail -n 1 "$log")" ||
      left+=("its last line does not count the killed test as failed")
  else
    [ "$run_status" -eq 130 ] || left+=("it exited $run_status, not 130")
    [ "$(tail -n 1 "$log")" = "test.sh: interrupted" ] || left+=("its last line is not \"test.sh: interrupted\"")
  fi
  processes=$(marked)
  [ -z "$processes" ] || left+=("processes: $(printf '%s\n' "$processes" | cut -c1-120 | paste -sd'|')")
  files=$(find "$tmp" -mindepth 1 -maxdepth 3 2>/dev/null | head -n 5 | paste -sd' ')
  [ -z "$files" ] || left+=("files in its TMPDIR: $files")
  roots=$(ctest_roots | paste -sd' ')
  [ -z "$roots" ] || left+=("a CTest run's scratch root: $roots")
  mounted=$(for dir in "$tmp" $(ctest_roots); do mounts_under "$dir"; done | paste -sd' ')
  [ -z "$mounted" ] || left+=("mounts: $mounted")
  in_tmp=$(tmp_dirs | paste -sd' ')
  [ -z "$in_tmp" ] || left+=("in /tmp: $in_tmp")
  wine_left=$(comm -13 <(printf '%s\n' "$wine_before") <(wine_dirs) | paste -sd' ')
  [ -z "$wine_left" ] || left+=("Wine's server directories in /tmp: $wine_left")
  records=$(comm -13 <(printf '%s\n' "$records_before") <(install_records) | paste -sd' ')
  [ -z "$records" ] || left+=("a record of an install: $records")
  if [ "$package_before" = no ] && zyl_package_installed; then left+=("the zylutil package is installed"); fi
  if [ "$loader_before" = no ] && zyl_loader_knows_it; then left+=("the loader's cache lists the module"); fi
  lease_after=$(lease_break_time)
  [ "$lease_after" = "$lease_before" ] ||
    left+=("lease-break-time is $lease_after, not $lease_before as before")
  zyl_usr_local_listing >"$scratch/usr-local-after"
  cmp -s "$scratch/usr-local-before" "$scratch/usr-local-after" ||
    left+=("/usr/local changed: $(diff "$scratch/usr-local-before" "$scratch/usr-local-after" | grep '^[<>]' | head -n 3 | paste -sd' ')")
  took=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.2f", b - a }')
  if [ ${#left[@]} -eq 0 ] && [ "$signal" = KILL-test ]; then
    echo "$label: the run ended ${took} s after the kill, failing that test alone, nothing left"
  elif [ ${#left[@]} -eq 0 ]; then
    echo "$label: \"interrupted\" ${took} s after the interrupt, nothing left"
  else
    fail "$label: $(IFS=';'; echo "${left[*]}" | sed 's/;/; /g')"
    tail -n 10 "$log"
  fi
  clear_up
  rm -rf "$tmp"
done
echo "$checked interruptions checked"
exit $status
