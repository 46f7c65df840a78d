# Sourced by the checks that install the module for real, and by the check
# that interrupts them: what of zylutil the machine has installed, looked at
# one way by all of them.
# Usage: . packaging/installed_state.sh   (then zyl_package_installed, ...)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }
# zyl_package_installed: the zylutil Debian package is installed.
zyl_package_installed() {
  grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' zylutil 2>/dev/null)"
}
# zyl_loader_knows_it: the system loader's cache lists the module, by either
# spelling.  ldconfig is in sbin, which a user's PATH may lack: without it
# the cache would read as empty and every check as passed.
zyl_ldconfig=$(PATH=$PATH:/usr/sbin:/sbin command -v ldconfig || echo ldconfig)
zyl_loader_knows_it() {
  local cache
  cache=$("$zyl_ldconfig" -p)
  grep -q -i 'libzylutil\.so ' <<<"$cache"
}
# zyl_usr_local_listing: every entry under /usr/local, with its type and
# mode, sorted, to compare before and after.
zyl_usr_local_listing() {
  find /usr/local -printf '%y %m %p\n' | sort
}
# zyl_system_lock [-s]: holds, until the script ends, the project's own lock
# on what is installed system-wide (the package, /usr/local, the loader's
# cache), so that two runs on one machine take turns with it and each finds
# the machine as its checks expect: exclusive for a check that installs,
# shared (-s) for one that needs nothing installed to stay so while it runs
# (a program run "without the module"); waits up to 10 minutes for a run
# that holds it, else says so and fails.  A script started by the holder,
# which inherits ZYL_SYSTEM_LOCK_HELD (the kind held), holds it already.
# Where there is no /run/lock, nothing is held.
zyl_system_lock() {
  local file=/run/lock/zylutil-system.lock how=-x kind=exclusive
  [ "${1-}" != -s ] || { how=-s; kind=shared; }
  case ${ZYL_SYSTEM_LOCK_HELD:-}:$kind in
    exclusive:* | shared:shared) return 0 ;;
  esac
  [ -d /run/lock ] || return 0
  [ -e "$file" ] || : >>"$file" 2>/dev/null
  exec {zyl_system_lock_fd}<"$file" || return 1
  if ! flock "$how" -w 600 "$zyl_system_lock_fd"; then
    echo "$(basename "$0"): another run has held $file for 10 minutes; gave up" >&2
    return 1
  fi
  export ZYL_SYSTEM_LOCK_HELD=$kind
}
# zyl_dpkg ARGUMENTS...: dpkg, waiting as apt's DPkg::Lock::Timeout does (up
# to 10 minutes) while another program holds the package database, never
# failing on it; each try in a session of its own (see its callers).
zyl_dpkg() {
  local tries out status
  for tries in $(seq 600); do
    status=0
    out=$(setsid -w dpkg "$@" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || ! grep -q -i 'lock.*by another process' <<<"$out"; then
      printf '%s\n' "$out"
      return "$status"
    fi
    sleep 1
  done
  printf '%s\n' "$out"
  return 1
}
