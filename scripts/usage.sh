# Sourced by the scripts that have no options of their own to parse first, so
# that each answers --help and refuses what it does not know alike, before it
# does anything.
# zyl_usage SCRIPT [ARGUMENT [ACCEPTED...]]: with ARGUMENT -h or --help, prints
# SCRIPT's opening comment from its second line to its Usage line and exits
# 0; any other ARGUMENT that begins with "-" and is none of ACCEPTED is
# refused in one line, exit 2.
# Usage: . scripts/usage.sh; zyl_usage "$0" "${1-}" [ACCEPTED...]
zyl_usage() {
  local script=$1 argument=${2-} accepted
  shift $(($# < 2 ? $# : 2))
  case $argument in
    -h | --help)
      sed -n '2,/^# Usage/p' "$script" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      for accepted in "$@"; do [ "$argument" = "$accepted" ] && return 0; done
      echo "$(basename "$script"): unknown option '$argument' ($(basename "$script") --help)" >&2
      exit 2
      ;;
  esac
}

# zyl_sourced SCRIPT [ARGUMENT]: for a script that is sourced but was run:
# with -h or --help, its opening comment up to its Usage line, exit 0; else
# one line saying that it is sourced, exit 2.
zyl_sourced() {
  case ${2-} in
    -h | --help) sed -n '1,/^# Usage/p' "$1" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "$(basename "$1") is sourced by other scripts, not run ($(basename "$1") --help)" >&2
       exit 2 ;;
  esac
}
[ "${BASH_SOURCE[0]}" != "$0" ] || zyl_sourced "$0" "${1-}"
