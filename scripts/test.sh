#!/usr/bin/env bash
# Usage: test.sh [--stage NAME [--tests REGEX]]
# Builds everything and runs every test, in stages, installing first what a
# fresh Debian machine lacks; ends with a line on every stage, one on each
# skipped test, and "Total: N passed, N failed, N skipped".  Fails when any
# stage failed.  Warnings are errors, and every tool the tests need must be
# there (ZYL_REQUIRE_ALL).
#
#   --stage NAME    run that stage alone
#   --tests REGEX   with --stage, only its CTest tests matching REGEX (not
#                   for fuzzing or debian)
#   -h, --help      show this help and exit
#
# Stages, in order:
#   32-bit       the 32-bit build: unit tests, REXX tests under Debian's i386 regina
#   s390x        the s390x (big-endian) build by Debian's cross compiler, its tests
#                under qemu-user with Debian's s390x regina
#   arm64        the same for arm64
#   windows      the DLLs for 64-bit and 32-bit Windows (mingw-w64), their tests
#                under Wine with Regina for Windows, and the zip a user gets
#   sanitizers   the whole suite under AddressSanitizer and UBSan
#   fuzzing      both fuzz targets, ZYL_FUZZ_SECONDS each (60)
#   plain        the whole suite on the plain build (build-test/); as root, the
#                module installed into /usr/local and undone again
#   debian       the Debian source package on bookworm, trixie and unstable,
#                with sbuild, lintian, autopkgtest and piuparts
#                (packaging/check_source_package.sh; ZYL_DEBIAN_SUITES)
#   and in a whole run: every stage again, interrupted while it runs
#   (tests/check_interrupts.sh); the plain stage run three times at once
#   (tests/check_runs_together.sh); the suite as a package build runs it
#   (tests/check_as_a_package_build.sh)
#
# Environment:
#   CMAKE_BUILD_PARALLEL_LEVEL=N  compile jobs at once (one per core)
#   CTEST_PARALLEL_LEVEL=N        tests at once (one per core); with either
#                                 set, no stage runs beside another
#   ZYL_OOREXX=PREFIX             an installed ooRexx, else one on PATH, else one
#                                 built once from ZYL_OOREXX_TARBALL=FILE or
#                                 ../shared/hosts/oorexx-*-src.tar.gz; without
#                                 one, ooRexx's tests are skipped
#   ZYL_CACHE_DIR=DIR             the caches (~/.cache/zylutil)
#
# Examples:
#   bash scripts/test.sh
#   bash scripts/test.sh --stage plain --tests 'rexx_'
#   CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=2 bash scripts/test.sh
set -uo pipefail
usage() { sed -n '2,/^set -uo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }
stages="32-bit s390x arm64 windows sanitizers fuzzing plain debian"
only=""
tests=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --stage)
      case " $stages " in
        *" ${2:-none} "*) only=$2 ;;
        *) echo "test.sh: no stage called '${2:-}' ($stages)" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --tests)
      [ -n "${2:-}" ] || { echo "test.sh: --tests needs a regular expression" >&2; exit 2; }
      tests=(-R "$2")
      shift 2 ;;
    *) echo "test.sh: unknown option or argument '$1' (test.sh --help)" >&2; exit 2 ;;
  esac
done
if [ ${#tests[@]} -gt 0 ] && { [ -z "$only" ] || [ "$only" = fuzzing ] || [ "$only" = debian ]; }; then
  echo "test.sh: --tests needs a --stage with CTest tests" >&2
  exit 2
fi
# wanted STAGE: the stage runs in this run.
wanted() { [ -z "$only" ] || [ "$only" = "$1" ]; }
root=$(cd "$(dirname "$0")/.." && pwd)
# How many compile jobs and how many tests at once: CMAKE_BUILD_PARALLEL_LEVEL
# and CTEST_PARALLEL_LEVEL, as CMake and CTest read them, else one of each
# per core.  A run given either runs its stages one after another, the
# source package's among them, so that no more run at once.
for level in CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
  [ -z "${!level:-}" ] || [[ ${!level} =~ ^[1-9][0-9]{0,3}$ ]] ||
    { echo "test.sh: $level is '${!level}', not a number of jobs" >&2; exit 2; }
done
limited=no
[ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}${CTEST_PARALLEL_LEVEL:-}" ] || limited=yes
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# shellcheck source=oorexx-daemon.sh
. "$root/scripts/oorexx-daemon.sh"
# Everything the tests make in TMPDIR goes into one scratch directory, and
# every ooRexx daemon directory into one more under /tmp (a socket's path
# must stay short), so that an interrupted run leaves nothing behind.
# What a run makes in /tmp itself carries the run's mark in its name, so
# that a run beside it (another clone's, another user's) never takes it for
# its own.
ZYL_RUN_MARK=${ZYL_INTERRUPT_MARK:-$$$RANDOM}
export ZYL_RUN_MARK
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-test-XXXXXX")
# Others may pass through it, not list it: the Debian stage's chroots, whose
# ids are the user's subordinate ones, work in a directory below it.
chmod 711 "$scratch"
export TMPDIR=$scratch
ZYL_RXAPI_BASE=$(mktemp -d "/tmp/zylutil-$ZYL_RUN_MARK-rxapi-XXXXXX")
export ZYL_RXAPI_BASE
# What a stage stopped before its own clear-up can leave: a volume mounted in
# the scratch directory or in a CTest run's scratch root, an ooRexx daemon,
# an immutable file, Wine's server and the directory it makes in /tmp.
# shellcheck source=scratch.sh
. "$root/scripts/scratch.sh"
finish() {
  [ -z "${sentinel:-}" ] || kill "$sentinel" 2>/dev/null
  oorexx_daemon_stop "$ZYL_RXAPI_BASE"
  zyl_wine_end "$scratch/wine"
  zyl_wine_end "$scratch/wine32"
  zyl_remove_scratch "$scratch" "$ZYL_RXAPI_BASE" "$root"/build-*/tmp
}
# Debian's wine64 keeps its programs out of PATH.  Each runs without TMPDIR,
# which Debian 13's Wine 10 aborts on (cmake/windows.cmake).
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
trap finish EXIT
# The script's own output, for the word on an interruption, which may come
# while a stage's output goes to its log.
exec 9>&1
# Every process of the run stays in this script's process group, so that a
# signal to the group (Ctrl-C, a terminal that closes, a kill of the group)
# reaches all of it at once, and that when the group is gone, so is the
# run.  (Only an install that must not be cut short runs in a session of
# its own, which its script waits for and undoes: setsid -w.)  Background
# commands of a shell without job control would ignore SIGINT: each stage
# starts with the signals at their defaults.
defaults=(env --default-signal=HUP,INT,TERM,QUIT)
read -r -a own_fields <<<"$(sed 's/.*) //' "/proc/$$/stat")"
session=${own_fields[3]}
# Started as a job of its own (from a terminal, or as the interrupts check
# starts it), this script leads its process group, which then holds the run
# and nothing else; started inside another program's group, it knows the
# run by what it started.
leader=no
[ "${own_fields[2]}" != "$$" ] || leader=yes
# A process that keeps the signals' defaults: gone at once when a signal
# came to the whole group, alive when one came to this script alone.
# It ends with this script, however this script ends.
"${defaults[@]}" tail --pid=$$ -f /dev/null </dev/null >/dev/null 2>&1 &
sentinel=$!
# descendants: into `running`, the run's other processes, but the sentinel
# and zombies: those of this script's group where it leads it (an orphan
# among them), else what this script started, and theirs, in its session.
descendants() {
  local stat line pid up hops
  local -a fields
  local -A parent=()
  running=()
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    read -r -a fields <<<"${line##*) }"
    [ "${fields[0]}" != Z ] && [ "${fields[3]:-}" = "$session" ] || continue
    pid=${stat#/proc/}
    pid=${pid%/stat}
    [ "$pid" != "$$" ] && [ "$pid" != "$sentinel" ] || continue
    if [ "$leader" = yes ]; then
      [ "${fields[2]}" != "$$" ] || running+=("$pid")
      continue
    fi
    parent[$pid]=${fields[1]}
  done
  for pid in "${!parent[@]}"; do
    up=${parent[$pid]}
    for ((hops = 0; hops < 64; hops++)); do
      [ "$up" = "$$" ] && { running+=("$pid"); break; }
      up=${parent[$up]:-}
      [ -n "$up" ] || break
    done
  done
}
interrupted() {
  trap '' HUP INT TERM
  local tenths
  # A signal that came to the group reached every process of the run, whose
  # own traps clear up; one that came to this script alone is passed on to
  # what it started, once.
  for tenths in 1 2 3 4 5; do
    kill -0 "$sentinel" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$sentinel" 2>/dev/null; then
    if [ "$leader" = yes ]; then
      kill -TERM -- "-$$" 2>/dev/null
    else
      descendants
      [ ${#running[@]} -eq 0 ] || kill -TERM "${running[@]}" 2>/dev/null
    fi
  fi
  kill "$sentinel" 2>/dev/null
  # The stages' own traps clear up (the package check removes the package
  # it installed); whatever is still running after 20 s is stopped.
  for tenths in $(seq 200); do
    descendants
    [ ${#running[@]} -gt 0 ] || break
    sleep 0.1
  done
  descendants
  [ ${#running[@]} -eq 0 ] || kill -KILL "${running[@]}" 2>/dev/null
  wait 2>/dev/null
  finish
  trap - EXIT
  echo "test.sh: interrupted" >&9
  exit 130
}
trap interrupted HUP INT TERM
# Runs a command as a stage, so that a signal reaches this script at once,
# not only when the command has ended.  It reads no terminal: a stage is a
# job in the background, which the terminal would stop for reading.
at_once() {
  "${defaults[@]}" "$@" </dev/null &
  local status=0
  wait "$!" || status=$?
  return "$status"
}
# Starts a stage that needs nothing of the others, to run beside them, its
# output kept for its turn; the source package's, whose time goes mostly to
# fetching, emulating and single-core tools, would add minutes run after
# them.  Each is known by its log.  In a run held to a number of jobs, it
# runs here and now instead, before the next.
# The stage's status it writes itself, in LOG.status: bash forgets what a
# finished job ended with once another child of this script gets its
# process id (ids wrap at pid_max, 32768 here, in minutes of a run), and
# wait then answers "not a child" or, for a job, the other's status (seen:
# two Debian stages that passed counted as failed).
declare -A beside_pids
beside() {  # beside LOG COMMAND...
  local log=$1 status=0
  shift
  if [ "$limited" = yes ]; then
    at_once "$@" >"$log" 2>&1 || status=$?
    echo "$status" >"$log.status"
    return 0
  fi
  ( "${defaults[@]}" "$@" </dev/null >"$log" 2>&1; echo "$?" >"$log.status" ) &
  beside_pids[$log]=$!
}
# Waits for the stage started beside the others with that log; its status.
beside_done() {  # beside_done LOG
  local status
  # Where the job's id is no longer this script's child, it has ended.
  [ -z "${beside_pids[$1]:-}" ] || wait "${beside_pids[$1]}" 2>/dev/null
  status=$(cat "$1.status" 2>/dev/null) || status=""
  case $status in
    '' | *[!0-9]*) echo "test.sh: the stage that logs to $1 ended with no status" >&2; return 1 ;;
  esac
  return "$status"
}

echo "=== installing what is missing"
at_once bash "$root/scripts/install-deps.sh" || exit 1
# The kernel's lease-break-time, which lease tests lower for a moment, as the
# run found it (a value that a killed keeper noted put back first), for
# the summary's word on what it left.
lease_break_time() { bash "$root/scripts/lease-break-time.sh" 2>/dev/null || echo unknown; }
lease_found=$(lease_break_time)
# The source package on each Debian suite a package is built for today:
# oldstable, stable, and unstable, where an upload goes, which also lints it
# with the newest lintian and cross-builds it.
debian_suites=(${ZYL_DEBIAN_SUITES:-bookworm trixie unstable})
if wanted debian; then
  for debian_suite in "${debian_suites[@]}"; do
    newest=()
    [ "$debian_suite" != "${debian_suites[-1]}" ] || newest=(--cross)
    beside "$scratch/debian-$debian_suite.log" bash "$root/packaging/check_source_package.sh" \
      "${newest[@]}" "$debian_suite"
  done
fi
# Without the 32-bit host the 32-bit stage runs its unit tests alone;
# foreign-host.sh has said why in one line.
regina32=""
if wanted 32-bit && at_once bash "$root/scripts/foreign-host.sh" i386 >"$scratch/regina32"; then
  regina32=$(cat "$scratch/regina32")
fi
# Each emulated architecture needs its compiler and its regina, or its stage
# is skipped with foreign-host.sh's reason.
emulated=()
for arch in s390x arm64; do
  ! wanted "$arch" || emulated+=("$arch")
done
declare -A cross_options cross_why
for arch in "${emulated[@]}"; do
  if at_once bash "$root/scripts/foreign-host.sh" --compiler "$arch" >"$scratch/compiler-$arch" \
       2>"$scratch/why-$arch" &&
     at_once bash "$root/scripts/foreign-host.sh" "$arch" >"$scratch/regina-$arch" \
       2>>"$scratch/why-$arch"; then
    cross_options[$arch]="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/$arch.cmake
-DCMAKE_CXX_COMPILER=$(cat "$scratch/compiler-$arch")
-DZYL_REGINA=$(cat "$scratch/regina-$arch")"
  else
    cross_why[$arch]=$(grep -v '^Unpacked' "$scratch/why-$arch" | tail -n 1)
    echo "${cross_why[$arch]}"
  fi
done

# ooRexx is no Debian package: without one (ZYL_OOREXX, or a source tarball)
# its tests are skipped, each saying why, unless everything is required
# (ZYL_REQUIRE_ALL=1, which CI=true implies), as in CI.
require_all=${ZYL_REQUIRE_ALL:-$([ "${CI:-}" = true ] && echo 1 || echo 0)}
if [ -z "${ZYL_OOREXX:-}" ] && { wanted plain || wanted sanitizers; }; then
  tarball=${ZYL_OOREXX_TARBALL:-$(ls "$root"/../shared/hosts/oorexx-*-src.tar.gz 2>/dev/null | head -n 1)}
  if [ -n "$tarball" ]; then
    at_once bash "$root/scripts/build-oorexx.sh" "$tarball" >"$scratch/oorexx" || exit 1
    ZYL_OOREXX=$(cat "$scratch/oorexx")
    export ZYL_OOREXX
  elif [ "$require_all" = 1 ]; then
    echo "test.sh: no ooRexx, and everything is required (ZYL_REQUIRE_ALL): give ZYL_OOREXX=PREFIX or ZYL_OOREXX_TARBALL=FILE, or put oorexx-*-src.tar.gz in ../shared/hosts" >&2
    exit 1
  else
    echo "ooRexx: none here, so its tests are skipped; to run them give ZYL_OOREXX=PREFIX (an installed ooRexx) or ZYL_OOREXX_TARBALL=FILE (its source), or put oorexx-*-src.tar.gz in ../shared/hosts"
  fi
fi

# Regina's source tarball (scripts/regina-source.sh: ZYL_REGINA_TARBALL,
# ../shared/hosts/regina-*, else Debian's own source package of it), for
# its newer release, built once per machine: the REXX tests of the plain and
# sanitizer stages run under it as well; and for Regina for Windows (the
# Windows stage).
regina_tarball=""
if { wanted plain || wanted sanitizers || wanted windows; } &&
   at_once bash "$root/scripts/regina-source.sh" >"$scratch/regina-source"; then
  regina_tarball=$(cat "$scratch/regina-source")
fi
if [ -z "${ZYL_REGINA_NEWER:-}" ] && { wanted plain || wanted sanitizers; }; then
  if [ -n "$regina_tarball" ]; then
    at_once bash "$root/scripts/build-regina.sh" "$regina_tarball" >"$scratch/regina-newer" || exit 1
    ZYL_REGINA_NEWER=$(cat "$scratch/regina-newer")
    export ZYL_REGINA_NEWER
  fi
fi

summary=()
# What a stage's tests run in (the 32-bit Windows stage's: an i386 root).
suite_runner=()
failures=0
passed=0
failed=0
skipped=0
skipped_names=()
record() {  # record STAGE STATUS
  if [ "$2" -eq 0 ]; then summary+=("$1: passed"); else summary+=("$1: FAILED"); failures=$((failures + 1)); fi
}

# Adds one CTest log's counts to the totals, and names its skipped tests,
# each with why: from the JUnit file CTest wrote beside its log where there
# is one (tests/skipped_tests.sh), else from the log's own "skipped:" lines,
# as the Debian package's build prints them.
count() {  # count STAGE LOG
  local line total bad skips test reasons
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$2" | tail -n 1)
  # --tests chose none of this stage's.
  [ -n "$line" ] || ! grep -q '^No tests were found' "$2" || return 0
  if [ -z "$line" ]; then
    failed=$((failed + 1))  # CTest never got to its summary
    return
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  skips=$(grep -c -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$2" || true)
  passed=$((passed + total - bad - skips))
  failed=$((failed + bad))
  skipped=$((skipped + skips))
  if [ -f "$(dirname "$2")/junit.xml" ]; then
    reasons=$(bash "$root/tests/skipped_tests.sh" "$(dirname "$2")/junit.xml")
  else
    reasons=$(grep -E '^skipped: ' "$2")
  fi
  while IFS= read -r test; do
    line=$(grep -m 1 -F "skipped: $test (" <<<"$reasons")
    line=${line#skipped: }
    skipped_names+=("$1: ${line:-$test}")
  done < <(sed -n -E 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p' "$2")
}

# Configures, builds and runs CTest in one tree.  A build that fails shows its
# whole log; CTest shows every failing test's whole output, and its summary.
suite() {  # suite NAME BUILD_DIR [cmake options...]
  local name=$1 dir=$2
  shift 2
  echo "=== $name ($dir): configuring and building"
  mkdir -p "$dir"
  if ! at_once bash -c 'cmake -S "$0" -B "$1" -DZYL_WERROR=ON -DZYL_REQUIRE_ALL=ON "${@:3}" &&
                        cmake --build "$1" -j "$2"' "$root" "$dir" "$build_jobs" "$@" \
       >"$dir/build.log" 2>&1; then
    cat "$dir/build.log"
    echo "$name: the build failed"
    record "$name" 1
    failed=$((failed + 1))
    return
  fi
  grep -E '^-- (ooRexx|regina)' "$dir/build.log" || true
  echo "=== $name: running the tests"
  local status=0
  rm -f "$dir/junit.xml"
  at_once "${suite_runner[@]}" ctest --test-dir "$dir" --output-on-failure -j "$test_jobs" --output-junit "$dir/junit.xml" "${tests[@]}" \
    >"$dir/ctest.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$dir/ctest.log"
  else
    sed -n '/tests passed/,$p' "$dir/ctest.log"
  fi
  count "$name" "$dir/ctest.log"
  record "$name" "$status"
}

# OS/2 is a 32-bit system: the layout checks must hold there, the unit tests
# run there, and the 32-bit module runs under a 32-bit regina (the 64-bit
# ones cannot load it).
if [ -n "$regina32" ]; then
  m32_rexx=(-DZYL_REXX_TESTS=ON -DZYL_REGINA="$regina32")
else
  m32_rexx=(-DZYL_REXX_TESTS=OFF)
fi
! wanted 32-bit ||
  suite "32-bit x86" "$root/build-m32" -DCMAKE_CXX_FLAGS=-m32 -DZYL_GTEST_FROM_SOURCE=ON \
    "${m32_rexx[@]}" -DZYL_BUILD_BENCHMARKS=OFF
# The same sources on a big-endian machine and on ARM, under emulation.
for arch in "${emulated[@]}"; do
  if [ -n "${cross_options[$arch]:-}" ]; then
    mapfile -t options <<<"${cross_options[$arch]}"
    suite "$arch under qemu" "$root/build-$arch" "${options[@]}" -DZYL_GTEST_FROM_SOURCE=ON \
      -DZYL_BUILD_BENCHMARKS=OFF
  else
    summary+=("$arch under qemu: skipped")
    skipped=$((skipped + 1))
    skipped_names+=("$arch under qemu: the whole stage (${cross_why[$arch]})")
  fi
done
# The same sources as the Windows DLL, for 64-bit and 32-bit Windows, each
# tested under Wine with Regina for Windows of its width, built once per
# machine from the same tarball as the newer regina, in a Wine prefix of
# this run's own: the 64-bit one under the machine's wine64, the 32-bit one
# under 32-bit Wine in an i386 root of the project's own
# (scripts/wine32-root.sh), which leaves the machine's packages as they
# were, as the stage checks; and the zip a Windows user gets.
if wanted windows; then
  machine_packages() { dpkg-query -W -f '${Package}:${Architecture} ${Version}\n' 2>/dev/null | sort; }
  packages_before=$(machine_packages)
  regina_windows=()
  regina_windows32=()
  if [ -n "$regina_tarball" ]; then
    ! at_once bash "$root/scripts/build-regina-windows.sh" "$regina_tarball" >"$scratch/regina-windows" ||
      regina_windows=(-DZYL_REGINA_WINDOWS="$(cat "$scratch/regina-windows")")
    ! at_once bash "$root/scripts/build-regina-windows.sh" "$regina_tarball" i686 >"$scratch/regina-windows32" ||
      regina_windows32=(-DZYL_REGINA_WINDOWS="$(cat "$scratch/regina-windows32")")
  fi
  export WINEPREFIX=$scratch/wine WINEDEBUG=-all
  # No Mono or Gecko to offer: the tests need neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # The prefix is made once, before the tests start programs in it at once.
  at_once env -u TMPDIR "$wine64" wineboot -i >"$scratch/wineboot.log" 2>&1 || cat "$scratch/wineboot.log"
  suite "Windows under Wine" "$root/build-windows" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-x86_64.cmake" "${regina_windows[@]}"
  wine32_status=0
  at_once bash "$root/scripts/wine32-root.sh" make >"$scratch/wine32-root" 2>"$scratch/wine32-root.log" ||
    wine32_status=$?
  if [ "$wine32_status" -eq 0 ]; then
    WINEPREFIX=$scratch/wine32
    suite_runner=(bash "$root/scripts/wine32-root.sh" run "$(cat "$scratch/wine32-root")")
    at_once "${suite_runner[@]}" env -u TMPDIR /usr/lib/wine/wine wineboot -i >"$scratch/wineboot32.log" 2>&1 ||
      cat "$scratch/wineboot32.log"
    suite "Windows, 32-bit DLL under 32-bit Wine (an i386 root of the run's own)" "$root/build-windows32" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-i686.cmake" -DZYL_WINE=/usr/lib/wine/wine "${regina_windows32[@]}"
    suite_runner=()
    zyl_wine_end "$WINEPREFIX"
    WINEPREFIX=$scratch/wine
  else
    cat "$scratch/wine32-root.log"
    suite "Windows, 32-bit DLL, built only" "$root/build-windows32" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-i686.cmake" -DZYL_WINE=
    if [ "$wine32_status" -eq 77 ]; then
      summary+=("the 32-bit DLL under 32-bit Wine: skipped")
      skipped=$((skipped + 1))
      skipped_names+=("the 32-bit DLL under 32-bit Wine: $(sed 's/^wine32-root.sh: //' "$scratch/wine32-root.log" | tail -n 1)")
    else
      record "the 32-bit DLL under 32-bit Wine (its root could not be made)" 1
    fi
  fi
  zip_status=0
  at_once bash "$root/scripts/windows-zip.sh" "$root/build-windows" "$root/build-windows32" \
    >"$scratch/windows-zip" || zip_status=$?
  if [ "$zip_status" -eq 0 ]; then
    echo "=== the Windows zip: $(cat "$scratch/windows-zip")"
    cmake -E tar tf "$(cat "$scratch/windows-zip")"
  fi
  record "the Windows zip" "$zip_status"
  # And its examples, as a Windows user runs them.
  if [ "$zip_status" -eq 0 ] && [ ${#regina_windows[@]} -gt 0 ]; then
    echo "=== the Windows zip's examples under regina.exe"
    examples_status=0
    at_once env ZYL_WINE="$wine64" bash "$root/tests/check_windows_examples.sh" "$(cat "$scratch/windows-zip")" \
      "$(cat "$scratch/regina-windows")" || examples_status=$?
    record "the Windows zip's examples" "$examples_status"
  elif [ "$zip_status" -eq 0 ]; then
    summary+=("the Windows zip's examples: skipped")
    skipped=$((skipped + 1))
    skipped_names+=("the Windows zip's examples: the whole stage (no Regina for Windows)")
  fi
  zyl_wine_end "$WINEPREFIX"
  unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  if [ "$(machine_packages)" = "$packages_before" ]; then
    summary+=("the machine's packages: the same after the Windows stage as before")
  else
    echo "=== the machine's packages changed in the Windows stage:"
    diff <(echo "$packages_before") <(machine_packages) || true
    record "the machine's packages, after the Windows stage" 1
  fi
fi
! wanted sanitizers || suite "sanitizers" "$root/build-asan" -DZYL_SANITIZE=address,undefined

if wanted fuzzing; then
  echo "=== fuzzing"
  fuzz_status=0
  at_once bash "$root/tests/fuzz/run_fuzzers.sh" "${ZYL_FUZZ_SECONDS:-60}" || fuzz_status=$?
  record "fuzzing" "$fuzz_status"
fi

! wanted plain || suite "plain build" "$root/build-test" -DZYL_TEST_INSTALLED_PACKAGE=ON

if wanted debian; then
  for debian_suite in "${debian_suites[@]}"; do
    name="Debian source package ($debian_suite)"
    log=$scratch/debian-$debian_suite.log
    echo "=== $name"
    debian_status=0
    beside_done "$log" || debian_status=$?
    cat "$log"
    if [ "$debian_status" -eq 77 ]; then
      summary+=("$name: skipped")
      skipped=$((skipped + 1))
      skipped_names+=("$name: the whole stage ($(tail -n 1 "$log"))")
    else
      # The tests of the package's own build count with the rest.
      count "$name" "$log"
      record "$name" "$debian_status"
    fi
  done
fi

hosts=""
if [ -z "$only" ]; then
  # CMake names the ooRexx it found, from ZYL_OOREXX or PATH alike.
  if grep -q -E '^-- ooRexx: /' "$root/build-test/build.log" 2>/dev/null; then
    hosts="; REXX tests under regina and ooRexx"
  else
    hosts="; REXX tests under regina only (ooRexx not found: skipped)"
  fi
  if [ -n "${ZYL_REGINA_NEWER:-}" ]; then
    hosts="$hosts; and under the newer regina built from its source"
  fi
  if [ -n "$regina32" ]; then
    hosts="$hosts; the 32-bit module under the 32-bit regina"
  else
    hosts="$hosts; 32-bit regina not available: the 32-bit REXX tests skipped"
  fi
  for arch in "${emulated[@]}"; do
    [ -z "${cross_options[$arch]:-}" ] || hosts="$hosts; the $arch module under the $arch regina"
  done

  # Last, every stage that ran with its hosts again, interrupted while it
  # runs; their builds are there now, so each is reached in seconds.
  interruptible=(windows sanitizers fuzzing plain)
  ! bash "$root/packaging/check_source_package.sh" --can-run >/dev/null || interruptible+=(debian)
  [ -z "$regina32" ] || interruptible+=(32-bit)
  for arch in "${emulated[@]}"; do
    [ -z "${cross_options[$arch]:-}" ] || interruptible+=("$arch")
  done
  echo "=== interrupts"
  interrupt_status=0
  at_once bash "$root/tests/check_interrupts.sh" "${interruptible[@]}" || interrupt_status=$?
  record "interrupts" "$interrupt_status"

  # And the plain stage run more than once at once, from copies of the
  # tree, one run as a user who is not root where this one is root.
  echo "=== runs together"
  together_status=0
  at_once bash "$root/tests/check_runs_together.sh" || together_status=$?
  record "runs together" "$together_status"

  # And the whole suite as a distribution's package build runs it.
  echo "=== as a package build"
  package_build_status=0
  at_once bash "$root/tests/check_as_a_package_build.sh" || package_build_status=$?
  record "as a package build" "$package_build_status"
fi
lease_left=$(lease_break_time)
if [ "$lease_left" != "$lease_found" ]; then
  summary+=("lease-break-time: FAILED ($lease_found when the run began, $lease_left at its end)")
  failures=$((failures + 1))
fi
echo
echo "Stages: $(IFS=';'; echo "${summary[*]}" | sed 's/;/, /g')$hosts"
echo "lease-break-time: $lease_found s when the run began, $lease_left s at its end"
for name in "${skipped_names[@]}"; do echo "skipped: $name"; done
echo "Total: $passed passed, $failed failed, $skipped skipped"
[ "$failures" -eq 0 ]
