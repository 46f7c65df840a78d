#!/usr/bin/env bash
# 32-bit Wine, in an i386 Debian root of the project's own, so that the
# machine's packages stay as they are (Wine's 32-bit half would replace many
# of a 64-bit machine's).  The root is of the machine's own suite, from its
# own apt sources, so that its ctest reads the build trees the machine's
# cmake writes; made once per machine by mmdebstrap into the cache (see
# cache.sh), with Wine, CMake's ctest, mingw-w64's objdump for i686, tzdata
# and locales' sources.  make prints the root's directory, made where it is
# not, and exits 77, saying why, where it cannot be; run runs COMMAND in
# ROOT, read-only, as this user (root of a user namespace of its own where
# this user is not root), with /proc, /dev, /sys, /tmp, the work tree, the
# cache and TMPDIR bound at the paths they have here, and a home (/root)
# that goes with the namespace.
# Usage: wine32-root.sh make | wine32-root.sh run ROOT COMMAND...
set -u
# shellcheck source=usage.sh
. "$(dirname "$0")/usage.sh"
zyl_usage "$0" "${1-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=cache.sh
. "$here/cache.sh"
skip() { echo "wine32-root.sh: $*" >&2; exit 77; }

# The namespace this user may make: a mount namespace, and a user namespace
# too where the user is not root.  A / that is no mount point refuses one
# (unshare: cannot change root filesystem propagation).
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)

case ${1-} in
  make)
    awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo ||
      skip "/ is no mount point here (a root entered with a plain chroot), so no root of 32-bit Wine can be entered: enter this one through a mount of its own (mount --bind ROOT ROOT before the chroot), or with systemd-nspawn"
    "${namespace[@]}" true 2>/dev/null ||
      skip "this kernel gives no user namespace to $(id -un) (kernel.unprivileged_userns_clone, or an AppArmor restriction), which the root of 32-bit Wine is entered in"
    for tool in mmdebstrap arch-test zstd; do
      command -v "$tool" >/dev/null ||
        { echo "wine32-root.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
    mode=root
    if [ "$(id -u)" -ne 0 ]; then
      mode=unshare
      user=$(id -un)
      for file in /etc/subuid /etc/subgid; do
        awk -F: -v name="$user" -v uid="$(id -u)" '($1 == name || $1 == uid) && $3 >= 65536 { found = 1 } END { exit !found }' "$file" 2>/dev/null ||
          skip "$user has no subordinate ids (65536 or more in /etc/subuid and /etc/subgid), which mmdebstrap needs to make the root of 32-bit Wine: as root, usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user"
      done
    fi
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$suite" ] || { echo "wine32-root.sh: this machine names no suite" >&2; exit 1; }
    sources=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
      [ -s "$file" ] && grep -q -v -E '^[[:space:]]*(#|$)' "$file" && sources+=("$file")
    done
    [ ${#sources[@]} -gt 0 ] || { echo "wine32-root.sh: this machine has no apt sources" >&2; exit 1; }
    packages=wine,wine32,cmake,binutils-mingw-w64-i686,tzdata,locales,mawk
    key=$( { echo "$suite $packages"; cat "${sources[@]}"; } | sha256sum | cut -c1-16)
    dir=$zyl_cache/wine32-root-$suite-$key
    if ! zyl_cache_ready "$dir" "$dir/root/usr/lib/wine/wine"; then
      zyl_cache_begin "$dir"
      echo "Making an i386 $suite root with 32-bit Wine into $dir (a minute, once per machine)" >&2
      # A frozen copy of the archive (as a registry mirror may be) carries
      # Release files past their Valid-Until date; they are still checked
      # against their signatures.
      if ! mmdebstrap --architectures=i386 --variant=apt --include="$packages" --mode=$mode \
             --skip=output/mknod --quiet --aptopt='Acquire::Check-Valid-Until "false"' \
             "$suite" "$dir.partial/root.tar.zst" "${sources[@]}" </dev/null >"$dir.partial/mmdebstrap.log" 2>&1; then
        cat "$dir.partial/mmdebstrap.log" >&2
        echo "wine32-root.sh: the i386 root could not be made" >&2
        exit 1
      fi
      # Unpacked as this user's own, so that this user may enter and remove it.
      mkdir "$dir.partial/root" &&
        tar --zstd -xf "$dir.partial/root.tar.zst" -C "$dir.partial/root" --exclude=./dev --no-same-owner &&
        rm "$dir.partial/root.tar.zst" || exit 1
      zyl_cache_publish "$dir"
      zyl_cache_drop_others "$dir"
    fi
    echo "$dir/root"
    ;;
  run)
    [ $# -ge 3 ] || { echo "wine32-root.sh: run ROOT COMMAND..., please" >&2; exit 2; }
    root=$2
    shift 2
    [ -x "$root/usr/lib/wine/wine" ] || { echo "wine32-root.sh: no 32-bit Wine in $root" >&2; exit 2; }
    # Its lock held shared for as long as anything run in it lives (Wine's
    # server, too, inherits it), so that no run that makes a newer root
    # removes this one meanwhile.
    exec {lock}>>"$(dirname "$root").lock" && flock -s "$lock" || exit 1
    # /proc, /dev and /sys with what is mounted under them; the others alone.
    binds=(/tmp "$(cd "$here/.." && pwd)" "$zyl_cache")
    [ -z "${TMPDIR:-}" ] || binds+=("$TMPDIR")
    for bind in /proc /dev /sys "${binds[@]}"; do
      case $bind in /root/*) continue ;; esac
      [ -d "$root$bind" ] || mkdir -p "$root$bind" ||
        { echo "wine32-root.sh: the root has no $bind to bind" >&2; exit 1; }
    done
    # The root bound read-only onto itself, so that nothing run in it
    # changes it, and the directories bound on top of that.
    exec "${namespace[@]}" bash -c '
      root=$1 count=$2
      shift 2
      # chroot is in sbin, which a user who is not root may not have on PATH.
      PATH=$PATH:/usr/sbin:/sbin
      mount --bind "$root" "$root" && mount -o remount,bind,ro "$root" || exit 1
      for system in /proc /dev /sys; do mount --rbind "$system" "$root$system" || exit 1; done
      # A home of its own, which goes with the namespace (fontconfig, which
      # Wine loads, writes its cache there, and says so where it cannot).
      mount -t tmpfs -o mode=700 zylutil-home "$root/root" || exit 1
      for bind in "${@:1:$count}"; do
        [ -d "$bind" ] || continue
        # Under the home, only its tmpfs can hold the mount point.
        [ -d "$root$bind" ] || mkdir -p "$root$bind" || exit 1
        mount --bind "$bind" "$root$bind" || exit 1
      done
      shift "$count"
      exec chroot "$root" env HOME=/root "$@"' wine32-root "$root" ${#binds[@]} "${binds[@]}" "$@"
    ;;
  *) echo "wine32-root.sh: make, or run ROOT COMMAND... (wine32-root.sh --help)" >&2; exit 2 ;;
esac
