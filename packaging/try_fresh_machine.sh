#!/usr/bin/env bash
# Runs the README's two commands as a new user would on a fresh Debian
# machine: a clean root of SUITE (mmdebstrap's "important" variant, as an
# installed system has it, plus git), a clone of this tree's HEAD in it,
# and, with --shared, the REXX hosts' tarballs beside the clone as
# ../shared/hosts (without it, nothing is beside the clone).  In the root,
# as root: scripts/run-example.sh, then scripts/test.sh.  The root has the
# machine's /dev, /sys and /run/lock (the project's locks are the
# machine's), a /proc of its own, and the network; it lives in a scratch
# directory under DIR (default /var/tmp) and goes when the command ends.
# Its output goes to standard output; the exit status is the test
# command's.  Not a stage of the test command (it is the whole test
# command again, with every install): a check to run before a release, or
# when a Debian release comes out.  Needs root.
# Usage: try_fresh_machine.sh [--shared] [--dir DIR] SUITE
set -uo pipefail
# shellcheck source=../scripts/usage.sh
. "$(dirname "$0")/../scripts/usage.sh"
shared=false
where=/var/tmp
suite=""
while [ $# -gt 0 ]; do
  case $1 in
    --shared) shared=true ;;
    --dir) where=${2:?--dir needs a directory}; shift ;;
    -*) zyl_usage "$0" "$1" ;;
    *) [ -z "$suite" ] || { echo "try_fresh_machine.sh: one suite, please" >&2; exit 2; }
       suite=$1 ;;
  esac
  shift
done
[ -n "$suite" ] || { echo "try_fresh_machine.sh: which suite? (try_fresh_machine.sh --help)" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "try_fresh_machine.sh: needs root (chroot, mounts)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
hosts=$root/../shared/hosts
! $shared || [ -d "$hosts" ] || { echo "try_fresh_machine.sh: no $hosts for --shared" >&2; exit 2; }
mirror=$(apt-get indextargets --format '$(SITE)' 'Identifier: Packages' 2>/dev/null | grep -v security | head -n 1)
[ -n "$mirror" ] || { echo "try_fresh_machine.sh: no Debian mirror among this machine's apt sources" >&2; exit 1; }
scratch=$(mktemp -d "$where/zylutil-fresh-$suite-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'echo "try_fresh_machine.sh: interrupted" >&2; exit 130' HUP INT TERM

sources=("deb $mirror $suite main")
case $suite in
  sid | unstable) ;;
  *) sources+=("deb $mirror $suite-updates main"
               "deb ${mirror%/debian}/debian-security $suite-security main") ;;
esac
echo "=== a fresh $suite machine in $scratch/root"
# A frozen copy of the archive carries Release files past their Valid-Until.
mmdebstrap --variant=important --include=git,ca-certificates --quiet \
  --aptopt='Acquire::Check-Valid-Until "false"' "$suite" "$scratch/root" "${sources[@]}" ||
  { echo "try_fresh_machine.sh: the root could not be made" >&2; exit 1; }
cp /etc/resolv.conf "$scratch/root/etc/resolv.conf"
git clone -q "$root" "$scratch/root/root/zylutil" || exit 1
git -C "$scratch/root/root/zylutil" checkout -q "$(git -C "$root" rev-parse HEAD)" || exit 1
if $shared; then
  mkdir -p "$scratch/root/root/shared"
  cp -r "$hosts" "$scratch/root/root/shared/"
fi
echo "=== $(. "$scratch/root/etc/os-release" && echo "$PRETTY_NAME"), a clone of $(git -C "$root" rev-parse --short HEAD)$($shared && echo ", ../shared/hosts beside it")"
# The root is a mount of its own, as a machine's / is (unshare --mount in
# the root changes its propagation, which needs a mount point).
unshare --mount --pid --fork sh -c '
  mount --bind "$0" "$0" && mount -t proc proc "$0/proc" || exit 1
  for dir in dev sys run/lock; do
    mkdir -p "$0/$dir" && mount --rbind "/$dir" "$0/$dir" || exit 1
  done
  exec chroot "$0" "$@"' "$scratch/root" \
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb \
  bash -c 'cd /root/zylutil && bash scripts/run-example.sh && bash scripts/test.sh' </dev/null
