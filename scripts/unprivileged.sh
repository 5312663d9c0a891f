#!/usr/bin/env bash
# Runs a command the way every random-input run is run: in a fresh temporary
# HOME and working folder, and, when started as root, as the unprivileged user
# nobody, so that a random click or input can never reach the real file system
# with root's rights.
#
#   scripts/unprivileged.sh [--writable DIR]... [--] COMMAND [ARGS...]
#
# --writable DIR: a folder the command must write (a fuzzing corpus); as root
# it is handed to nobody for the run and given back afterwards.
set -euo pipefail

writable=()
while [ $# -gt 0 ]; do
  case "$1" in
    --writable) writable+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--writable DIR]... [--] COMMAND [ARGS...]" >&2; exit 2; }

# The command is found before the working folder changes.
case "$1" in
  /*) ;;
  */*) set -- "$PWD/$1" "${@:2}" ;;
esac

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/tavolin-sandbox.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/work" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"

run=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$sandbox"
  owners=()
  for d in "${writable[@]}"; do
    owners+=("$(stat -c %u:%g "$d")")
    chown -R nobody:nogroup "$d"
  done
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  if ! "${run[@]}" test -x "$1" 2>/dev/null && [[ "$1" == */* ]]; then
    echo "$0: the user nobody cannot run $1: its folders must be readable by other users" >&2
    exit 1
  fi
fi

status=0
(
  cd "$sandbox/work"
  export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/work" \
    TAVOLIN_SANDBOX="$sandbox"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
  exec "${run[@]}" "$@"
) || status=$?

if [ "$(id -u)" -eq 0 ]; then
  for k in "${!writable[@]}"; do chown -R "${owners[$k]}" "${writable[$k]}"; done
fi
exit "$status"
