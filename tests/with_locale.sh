#!/usr/bin/env bash
# Runs COMMAND under LOCALE (a name such as ja_JP.UTF-8), made for this run
# alone with localedef into a scratch directory and found through LOCPATH,
# so that nothing is installed on the machine: Wine takes the Windows code
# page from it (ja_JP is code page 932), and the C library must know it for
# Wine to name files in UTF-8.  Exits 77, saying why, where the locale
# cannot be made (Debian's locales package holds its sources).
# Usage: with_locale.sh LOCALE COMMAND...
set -u
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
zyl_usage "$0" "${1-}"
[ $# -ge 2 ] || { echo "with_locale.sh: a locale and a command, please (with_locale.sh --help)" >&2; exit 2; }
locale=$1
shift
name=${locale%%.*}
charmap=${locale#*.}
[ -f "/usr/share/i18n/locales/$name" ] ||
  { echo "no locale source for $name (Debian's locales package): skipped"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-locale-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' HUP INT TERM
localedef -i "$name" -f "$charmap" "$scratch/$locale" >"$scratch/localedef.log" 2>&1 ||
  [ -d "$scratch/$locale" ] || { cat "$scratch/localedef.log"; echo "localedef could not make $locale: skipped"; exit 77; }
LOCPATH=$scratch LC_ALL=$locale "$@"
