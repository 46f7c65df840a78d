# Sourced by the scripts that run REXX programs under hosts named on their
# command line, so that a host word means the same in all of them.
# Usage: . tests/rexx/hosts.sh   (then rexx_host HOST)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }
# rexx_host HOST: sets interpreter (the command, an array), label (the host as
# output names it) and oorexx_prefix (empty but for ooRexx).  HOST is regina
# (the one on PATH), regina=COMMAND for another (the 32-bit one, say), or
# oorexx=PREFIX for the ooRexx installed under PREFIX.
rexx_host() {
  oorexx_prefix=""
  case $1 in
    regina) interpreter=(regina); label=regina ;;
    regina=*) interpreter=("${1#regina=}"); label="regina ${1#regina=}" ;;
    oorexx=*)
      oorexx_prefix=${1#oorexx=}
      interpreter=("$oorexx_prefix/bin/rexx")
      label=ooRexx
      ;;
    *) echo "unknown host $1 (regina, regina=COMMAND, or oorexx=PREFIX)" >&2; return 2 ;;
  esac
}
