#!/usr/bin/env bash
# Runs a command the way every random-input run is run: in a fresh temporary
# HOME and working folder, and, when started as root, as the unprivileged user
# nobody, so that a random click or input can never reach the real file system
# with root's rights.
#
#   scripts/unprivileged.sh [--writable DIR]... [--readable VAR]... [--] COMMAND [ARGS...]
#
# --writable DIR: a folder the command must write (a fuzzing corpus); as root
# it is handed to nobody for the run and given back afterwards.
# --readable VAR: the environment variable VAR names a file or folder the
# command only reads (test data); as root, when nobody cannot read it, VAR
# names a copy in the sandbox instead.
#
# As root, a command nobody cannot reach (a build in a clone under /root,
# mode 700) runs as a copy in the sandbox: the test programs link the
# project's libraries statically and need nothing else from the build.
set -euo pipefail

usage="usage: $0 [--writable DIR]... [--readable VAR]... [--] COMMAND [ARGS...]"
writable=()
readable=()
while [ $# -gt 0 ]; do
  case "$1" in
    --writable) writable+=("$2"); shift 2 ;;
    --readable) readable+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

# The command is found before the working folder changes.
case "$1" in
  /*) ;;
  */*) set -- "$PWD/$1" "${@:2}" ;;
esac

as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
root=0
[ "$(id -u)" -eq 0 ] && root=1

# As root the sandbox lies where nobody can enter it: a TMPDIR under /root
# gives way to /tmp.
parent=${TMPDIR:-/tmp}
if [ $root -eq 1 ] && ! "${as_nobody[@]}" test -x "$parent" -a -w "$parent" 2>/dev/null; then
  parent=/tmp
fi
sandbox=$(mktemp -d "$parent/tavolin-sandbox.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/work" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"

run=()
if [ $root -eq 1 ]; then
  if [[ "$1" == */* ]] && ! "${as_nobody[@]}" test -x "$1" 2>/dev/null; then
    [ -f "$1" ] && [ -x "$1" ] || { echo "$0: no program $1" >&2; exit 1; }
    mkdir -p "$sandbox/bin"
    cp "$1" "$sandbox/bin/"
    echo "$0: the user nobody cannot reach $1; running a copy of it" >&2
    set -- "$sandbox/bin/$(basename "$1")" "${@:2}"
  fi
  for k in "${!readable[@]}"; do
    var=${readable[$k]}
    path=${!var:-}
    [ -n "$path" ] && [ -e "$path" ] || { echo "$0: $var names no file or folder" >&2; exit 1; }
    if ! "${as_nobody[@]}" test -r "$path" 2>/dev/null ||
       { [ -d "$path" ] && ! "${as_nobody[@]}" test -x "$path" 2>/dev/null; }; then
      mkdir -p "$sandbox/readable/$k"
      cp -R "$path" "$sandbox/readable/$k/"
      export "$var=$sandbox/readable/$k/$(basename "$path")"
    fi
  done
  chown -R nobody:nogroup "$sandbox"
  owners=()
  for d in "${writable[@]}"; do
    owners+=("$(stat -c %u:%g "$d")")
    chown -R nobody:nogroup "$d"
  done
  run=("${as_nobody[@]}")
fi

status=0
(
  cd "$sandbox/work"
  export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/work" \
    TAVOLIN_SANDBOX="$sandbox"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
  exec "${run[@]}" "$@"
) || status=$?

if [ $root -eq 1 ]; then
  for k in "${!writable[@]}"; do chown -R "${owners[$k]}" "${writable[$k]}"; done
fi
exit "$status"
