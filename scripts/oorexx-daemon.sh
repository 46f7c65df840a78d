# Sourced by the scripts that run ooRexx.  ooRexx keeps registrations in an
# rxapi daemon, which it finds through a socket under XDG_RUNTIME_DIR and
# starts on first use, and which outlives the program.  These functions give a
# run a daemon of its own in a directory of its own, so that nothing an
# earlier process registered is seen, and stop only processes that hold files
# in that directory, by process id.
# Usage: . scripts/oorexx-daemon.sh   (then oorexx_daemon_begin PREFIX ...
#        oorexx_daemon_end, or oorexx_daemon_start PREFIX DIR and
#        oorexx_daemon_stop DIR)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }

# oorexx_daemon_start PREFIX DIR: starts PREFIX/bin/rxapi for DIR and exports
# XDG_RUNTIME_DIR=DIR, so that ooRexx programs started afterwards use it.
oorexx_daemon_start() {
  local prefix=$1 dir=$2
  # ooRexx takes the directory only when its socket's path fits; otherwise it
  # would quietly share one under /tmp.
  if [ ${#dir} -ge 80 ]; then
    echo "oorexx_daemon_start: $dir is too long for ooRexx's socket (80 characters at most)" >&2
    return 1
  fi
  XDG_RUNTIME_DIR=$dir "$prefix/bin/rxapi" >"$dir/rxapi.log" 2>&1 &
  export XDG_RUNTIME_DIR=$dir
  local tries
  for tries in $(seq 50); do
    compgen -G "$dir/.ooRexx-*.service" >/dev/null && return 0
    sleep 0.1
  done
  echo "oorexx_daemon_start: rxapi did not start; its log:" >&2
  cat "$dir/rxapi.log" >&2
  return 1
}

# oorexx_daemon_begin PREFIX: a daemon of its own for what follows, in a new
# directory under ZYL_RXAPI_BASE, else under TMPDIR where its path is short
# enough for the socket's (a CTest run's scratch root, which goes with the
# run), else in /tmp; kept in OOREXX_DAEMON_DIR until oorexx_daemon_end.
OOREXX_DAEMON_DIR=""
oorexx_daemon_begin() {
  OOREXX_SAVED_XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR-}
  # Under the run's own directory, which carries its mark, a short name
  # keeps the socket's path short.
  if [ -n "${ZYL_RXAPI_BASE:-}" ]; then
    OOREXX_DAEMON_DIR=$(mktemp -d "$ZYL_RXAPI_BASE/rxapi-XXXXXX") || return 1
  elif [ -n "${TMPDIR:-}" ] && [ ${#TMPDIR} -le 60 ]; then
    OOREXX_DAEMON_DIR=$(mktemp -d "$TMPDIR/rxapi-XXXXXX") || return 1
  else
    OOREXX_DAEMON_DIR=$(mktemp -d "/tmp/zylutil-${ZYL_RUN_MARK:-$$}-rxapi-XXXXXX") || return 1
  fi
  oorexx_daemon_start "$1" "$OOREXX_DAEMON_DIR"
}

# oorexx_daemon_end: stops what oorexx_daemon_begin started, removes its
# directory and gives XDG_RUNTIME_DIR back; does nothing when there is none.
oorexx_daemon_end() {
  [ -n "$OOREXX_DAEMON_DIR" ] || return 0
  oorexx_daemon_stop "$OOREXX_DAEMON_DIR"
  rm -rf "$OOREXX_DAEMON_DIR"
  OOREXX_DAEMON_DIR=""
  if [ -n "$OOREXX_SAVED_XDG_RUNTIME_DIR" ]; then
    export XDG_RUNTIME_DIR=$OOREXX_SAVED_XDG_RUNTIME_DIR
  else
    unset XDG_RUNTIME_DIR
  fi
}

# oorexx_daemon_stop DIR: stops every process that holds a file under DIR (the
# daemon started for it, and any a program started there itself).
oorexx_daemon_stop() {
  local dir=$1 fd pid pids=()
  while IFS= read -r fd; do
    pid=${fd#/proc/}
    pids+=("${pid%%/*}")
  done < <(find /proc/[0-9]*/fd -maxdepth 1 -lname "$dir/*" 2>/dev/null)
  [ ${#pids[@]} -gt 0 ] || return 0
  mapfile -t pids < <(printf '%s\n' "${pids[@]}" | sort -u)
  kill "${pids[@]}" 2>/dev/null || true
  # A daemon of this shell's is reaped here; one whose parent has gone counts
  # as stopped once it is a zombie.
  wait "${pids[@]}" 2>/dev/null || true
  local tries
  for tries in $(seq 50); do
    oorexx_any_running "${pids[@]}" || return 0
    sleep 0.1
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
  return 0
}

oorexx_any_running() {
  local pid state
  for pid in "$@"; do
    state=$(sed -n 's/^[0-9]* (.*) \(.\).*/\1/p' "/proc/$pid/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && return 0
  done
  return 1
}
