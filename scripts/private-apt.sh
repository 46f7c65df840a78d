# Sourced by the scripts that fetch Debian packages or sources with apt as
# the machine has it set up, but with sources, package lists and a cache of
# their own, in a directory they give: the machine's own sources and lists
# are left as they are, and no root is needed.
# Usage: . scripts/private-apt.sh   (then zyl_private_apt DIR [APT_CONF_LINE...],
#        zyl_signed_by)
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }

# zyl_private_apt DIR [APT_CONF_LINE...]: DIR made ready for an apt of its
# own, reading its sources from DIR/sources.list (which the caller writes),
# with the lines given added to its configuration; APT_CONFIG exported.
zyl_private_apt() {
  local dir=$1
  shift
  mkdir -p "$dir/lists/partial" "$dir/archives/partial" "$dir/sources.list.d" || return 1
  : >>"$dir/status"
  {
    cat <<APT
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::State::status "$dir/status";
Dir::Cache "$dir";
Dir::Cache::archives "$dir/archives";
Debug::NoLocking "true";
APT
    [ $# -eq 0 ] || printf '%s\n' "$@"
  } >"$dir/apt.conf"
  export APT_CONFIG=$dir/apt.conf
}

# zyl_signed_by: the option that ties a source line to Debian's archive
# keyring, where the machine has it ("[signed-by=...] "), else nothing.
zyl_signed_by() {
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ ! -e "$keyring" ] || printf '[signed-by=%s] ' "$keyring"
}
