# Sourced by the checks that run REXX programs as a user would, under the
# hosts named on their command line (check_example.sh, check_readme.sh,
# check_stamp_tree.sh), so that each sets up, counts and cleans up alike.
# Usage: . tests/rexx/checks.sh   (then check_begin NAME MODULE_DIR, check_host HOST, ...)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }
# shellcheck source=../../scripts/oorexx-daemon.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/oorexx-daemon.sh"
# shellcheck source=hosts.sh
. "$(dirname "${BASH_SOURCE[0]}")/hosts.sh"
# shellcheck source=../../packaging/installed_state.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../packaging/installed_state.sh"

# check_begin NAME MODULE_DIR: $module_dir, and $scratch, a directory that is
# removed with the check's own ooRexx daemon however the check ends; a check
# that leaves more to undo defines check_cleanup, which runs first.  Holds
# the system-wide lock, shared, while the check runs.
check_begin() {
  module_dir=$(cd "$2" && pwd)
  # A run beside this one installs the module system-wide only while no
  # check of this kind runs, so that "without the module" stays so.
  zyl_system_lock -s || exit 1
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-$1-XXXXXX")
  trap check_finish EXIT
  trap 'echo "$(basename "$0"): interrupted" >&2; exit 130' HUP INT TERM
  failures=0
  export TZ=UTC0
}
check_finish() {
  ! declare -F check_cleanup >/dev/null || check_cleanup
  oorexx_daemon_end
  rm -rf "$scratch"
}

fail() { echo "not ok $*"; failures=$((failures + 1)); }

# check_host HOST: the host's interpreter and label (see hosts.sh) and, for
# ooRexx, a daemon of its own; false, with a failure counted, when that
# daemon does not start.
check_host() {
  rexx_host "$1" || exit 2
  if [ "$oorexx_prefix" ] && ! oorexx_daemon_begin "$oorexx_prefix"; then
    fail "$label: no rxapi daemon"
    oorexx_daemon_end
    return 1
  fi
}

# library_path yes|no: LD_LIBRARY_PATH with the module's directory first, or
# as it is.
library_path() {
  local path=${LD_LIBRARY_PATH:-}
  [ "$1" = yes ] && path="$module_dir${path:+:$path}"
  printf '%s' "$path"
}

# module_installed: the module is where the system's loader looks, so a run
# "without the module" cannot be made.
module_installed() {
  zyl_loader_knows_it
}
