# Sourced by the scripts that run REXX programs under hosts named on their
# command line, so that a host word means the same in all of them.
# Usage: . tests/rexx/hosts.sh   (then rexx_host HOST, windows_path PATH)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/../../scripts/usage.sh"; zyl_sourced "$0" "${1-}"; }
# rexx_host HOST: sets interpreter (the command, an array), label (the host as
# output names it), oorexx_prefix (empty but for ooRexx) and windows (yes for
# a Windows host, whose paths are given as Wine's Z: drive has them).  HOST
# is regina (the one on PATH), regina=COMMAND for another (the 32-bit one,
# say), oorexx=PREFIX for the ooRexx installed under PREFIX, or windows=DIR
# for the regina.exe in DIR under wine64 (ZYL_WINE, else wine64 on PATH; a 32-bit regina.exe under the 32-bit Wine it names),
# in the WINEPREFIX the caller gives.
rexx_host() {
  oorexx_prefix=""
  windows=no
  case $1 in
    windows=*)
      # Without TMPDIR, which Debian 13's Wine 10 aborts on (cmake/windows.cmake).
      interpreter=(env -u TMPDIR "${ZYL_WINE:-wine64}" "${1#windows=}/regina.exe")
      label="regina for Windows under Wine"
      windows=yes
      ;;
    regina) interpreter=(regina); label=regina ;;
    regina=*) interpreter=("${1#regina=}"); label="regina ${1#regina=}" ;;
    oorexx=*)
      oorexx_prefix=${1#oorexx=}
      interpreter=("$oorexx_prefix/bin/rexx")
      label=ooRexx
      ;;
    *) echo "unknown host $1 (regina, regina=COMMAND, oorexx=PREFIX or windows=DIR)" >&2; return 2 ;;
  esac
}

# windows_path PATH: PATH as a Windows program under Wine names it, on the Z:
# drive that Wine gives the whole of the file system.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}
