#!/usr/bin/env bash
# Every script of the project answers --help with its usage and exit 0, and
# refuses an unknown option in one line with exit 2, doing nothing either
# way; a script that is only sourced says so in its first line, and run
# anyway, says what it is; and none that sets pipefail pipes into grep -q.  The scripts are those git knows in the work
# tree, or every one outside the build trees where there is no git.  And no script ever removes a package: every install is made with
# --no-remove, and where apt would remove one (install-deps.sh under an apt
# that says so), nothing is installed and one line says which; and dpkg,
# as the installed-package check runs it, waits while another program
# holds the package database.
# Usage: check_scripts.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../scripts/usage.sh
. "$root/scripts/usage.sh"
zyl_usage "$0" "${1-}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zylutil-scripts-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_scripts.sh: interrupted" >&2; exit 130' HUP INT TERM
failures=0
fail() { echo "not ok $*"; failures=$((failures + 1)); }

mkdir "$scratch/cwd" "$scratch/tmp" "$scratch/cache"
tree_state() { git -C "$root" status --porcelain 2>/dev/null; }
before=$(tree_state)
scripts=0
while IFS= read -r script; do
  name=${script#"$root/"}
  # A sourced script has no first line of its own to run it with.
  grep -q -E '^(#!|# Sourced by)' <<<"$(head -n 1 "$script")" ||
    fail "$name neither starts with #! nor says in its first line that it is sourced"
  # grep -q ends at its first match, and the writer of its pipe may then die
  # of SIGPIPE, which pipefail turns into a failure: a match read as none.
  if grep -q -E '^set .*pipefail' "$script"; then
    # A line that ends in a pipe is read with the next.
    while IFS= read -r line; do
      fail "$name: a pipe into grep -q under pipefail: $line (give grep a here-string)"
    done < <(sed -e ':more' -e '/[^|]|[[:space:]]*$/{N;s/\n[[:space:]]*/ /;b more' -e '}' "$script" |
               grep -E '(^|[^|])\|[[:space:]]*grep([[:space:]]+-[[:alpha:]]+)*[[:space:]]+-[[:alpha:]]*q')
  fi
  scripts=$((scripts + 1))
  for option in --help -h; do
    status=0
    out=$(cd "$scratch/cwd" && TMPDIR="$scratch/tmp" ZYL_CACHE_DIR="$scratch/cache" \
            bash "$script" "$option" </dev/null 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "$name $option exits $status, not 0"
    grep -q '^Usage' <<<"$out" || fail "$name $option shows no usage"
  done
  status=0
  err=$(cd "$scratch/cwd" && TMPDIR="$scratch/tmp" ZYL_CACHE_DIR="$scratch/cache" \
          bash "$script" --no-such-option </dev/null 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "$name --no-such-option exits $status, not 2"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$name refuses an option in more than one line: $err"
  [ -z "$(ls -A "$scratch/cwd" "$scratch/tmp" "$scratch/cache" | grep -v ':$' | grep -v '^$')" ] ||
    fail "$name made files when asked for help or refused"
done < <(if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
           git -C "$root" ls-files -z -- '*.sh' | xargs -0 -I{} printf '%s\n' "$root/{}"
         else
           find "$root" \( -path "$root/build*" -o -path "$root/.git" \) -prune -o -name '*.sh' -print
         fi | sort)
[ "$(tree_state)" = "$before" ] || fail "asking for help changed the work tree"
[ "$scripts" -gt 0 ] || fail "no script was found to check under $root"
echo "$scripts scripts answer --help and refuse an unknown option"

# Arguments a script cannot take: refused in one line, exit 2, nothing made.
refusals=(
  "scripts/build-oorexx.sh --prefix"
  "scripts/build-oorexx.sh --prefix relative/dir tarball.tar.gz"
  "scripts/build-oorexx.sh no-such-tarball.tar.gz"
  "scripts/test.sh --stage no-such-stage"
  "scripts/test.sh --tests some_test"
  "tests/check_interrupts.sh"
  "tests/check_interrupts.sh no-such-stage"
  "packaging/check_usr_local_install.sh . no-such-host"
)
for refusal in "${refusals[@]}"; do
  read -r -a words <<<"$refusal"
  status=0
  err=$(cd "$scratch/cwd" && TMPDIR="$scratch/tmp" ZYL_CACHE_DIR="$scratch/cache" \
          bash "$root/${words[0]}" "${words[@]:1}" </dev/null 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "$refusal exits $status, not 2"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$refusal is refused in more than one line: $err"
  [ -z "$(ls -A "$scratch/cwd" "$scratch/tmp" "$scratch/cache" | grep -v ':$' | grep -v '^$')" ] ||
    fail "$refusal made files"
done

# Every install that a script makes keeps what is installed.
while IFS=: read -r file line text; do
  case $text in *--no-remove*) ;; *) fail "${file#"$root/"}:$line installs without --no-remove: $text" ;; esac
done < <(grep -rn --include='*.sh' -E 'apt-get[^|;]* install( |$)' "$root/scripts" "$root/tests" \
           "$root/packaging" "$root/bench" "$root/.ci" 2>/dev/null | grep -v -- 'install -s')

# install-deps.sh under an apt whose every package is missing and one of
# which would remove two others: nothing is installed, one line says so.
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$scratch/bin/apt-get" <<FAKE
#!/bin/sh
echo "\$*" >>"$scratch/apt.log"
case " \$* " in
  *" -s "*) case " \$* " in *" qemu-user "*) echo "Remv g++-multilib [12]"; echo "Remv gcc-multilib [12]" ;; esac ;;
esac
exit 0
FAKE
# As a user who is not root the script asks sudo, whose own PATH would
# bypass the stand-ins: sudo's stand-in runs the rest as it is.
cat >"$scratch/bin/sudo" <<'FAKE'
#!/bin/sh
[ "$1" = -n ] && shift
exec "$@"
FAKE
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/apt-get" "$scratch/bin/sudo"
status=0
err=$(PATH="$scratch/bin:$PATH" ZYL_CACHE_DIR="$scratch/cache" bash "$root/scripts/install-deps.sh" \
        2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "install-deps.sh exits $status where apt would remove packages, not 1"
grep -q '^install-deps.sh: nothing installed, since qemu-user would remove g++-multilib gcc-multilib' <<<"$err" ||
  fail "install-deps.sh does not name the package and what it would remove: $err"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "install-deps.sh says it in more than one line: $err"
! grep -q -E '(^| )install( |$)' <(grep -v -- ' -s ' "$scratch/apt.log") ||
  fail "install-deps.sh installed although a package would have been removed"
# And as a user with no sudo that asks no password: one line to run as root,
# the script's own install, each package named once.
if [ "$(id -u)" -ne 0 ]; then
  printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/sudo"
  status=0
  err=$(PATH="$scratch/bin:$PATH" ZYL_CACHE_DIR="$scratch/cache" bash "$root/scripts/install-deps.sh" \
          2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "install-deps.sh without sudo exits $status, not 1"
  line=$(sed -n 's/^  apt-get //p' <<<"$err")
  [[ $line == "install -y -q --no-remove --no-install-recommends "* ]] ||
    fail "install-deps.sh without sudo gives no apt-get line of its own install: $err"
  twice=$(tr ' ' '\n' <<<"$line" | grep -v '^-' | sort | uniq -d | paste -sd' ')
  [ -z "$twice" ] || fail "install-deps.sh without sudo names $twice twice"
fi
# The installed-package check's dpkg under a stand-in that finds the
# package database held by another program twice: it waits, and goes on.
cat >"$scratch/bin/dpkg" <<FAKE
#!/bin/sh
echo x >>"$scratch/dpkg.tries"
[ \$(wc -l <"$scratch/dpkg.tries") -gt 2 ] && exit 0
echo "dpkg: error: dpkg frontend lock was locked by another process with pid 1" >&2
exit 2
FAKE
chmod +x "$scratch/bin/dpkg"
status=0
(PATH="$scratch/bin:$PATH"; . "$root/packaging/installed_state.sh"; zyl_dpkg -i x.deb) \
  >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "zyl_dpkg gave up on a held package database (exit $status)"
[ "$(wc -l <"$scratch/dpkg.tries")" -eq 3 ] || fail "zyl_dpkg did not try dpkg again while it was held"
echo "scripts: $failures failed"
[ "$failures" -eq 0 ]
