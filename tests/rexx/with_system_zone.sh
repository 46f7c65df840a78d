#!/usr/bin/env bash
# Runs a command with ZONE, a file of /usr/share/zoneinfo, as the system's
# zone: bound over /etc/localtime in a mount namespace of its own, so that the
# system's zone differs from UTC and from any zone a test names.  Exits 77,
# having run nothing, where no such namespace can be had (not root, say).
# Usage: with_system_zone.sh ZONE COMMAND...
set -u
case ${1:-} in
  -h | --help) sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "" | -*) echo "with_system_zone.sh: usage: with_system_zone.sh ZONE COMMAND..." >&2; exit 2 ;;
esac
zone_file=/usr/share/zoneinfo/$1
shift
[ $# -gt 0 ] || { echo "with_system_zone.sh: no command" >&2; exit 2; }
[ -f "$zone_file" ] || { echo "no zone file $zone_file: skipped"; exit 77; }
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "no mount namespace of its own to put $zone_file over /etc/localtime: skipped"
  exit 77
fi
exec unshare -m --propagation private sh -c '
  mount --bind "$0" /etc/localtime || { echo "cannot bind $0 over /etc/localtime: skipped"; exit 77; }
  exec "$@"' "$zone_file" "$@"
