#!/usr/bin/env bash
# Pictures of the program's windows to look at: builds tavolin_screenshots if
# needed and runs it under a virtual X server (with openbox, when installed,
# for the windows' title bars), writing PNGs into a folder.
#
#   scripts/screenshots.sh [--out DIR] [--lang zh|en] [--size WxH] [--list] [SHOT ...]
#
# --out    the folder for the pictures (default build/screenshots/LANG-WxH)
# --lang   the windows' language, zh (default) or en
# --size   the virtual screen, default 1920x1080 (1024x768 shows a small screen)
# --list   prints the shots there are and exits
# SHOT     the shots to take (default all of them)
#
# The settings the windows keep go to a temporary folder of the run, never
# the user's. TAVOLIN_BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
lang=zh
size=1920x1080
out=
list=0
shots=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --lang) lang=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --list) list=1; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "screenshots.sh: unknown option $1" >&2; exit 2 ;;
    *) shots+=("$1"); shift ;;
  esac
done
case "$lang" in zh|en) ;; *) echo "screenshots.sh: --lang takes zh or en" >&2; exit 2 ;; esac
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "screenshots.sh: --size takes WIDTHxHEIGHT" >&2; exit 2; }

build=${TAVOLIN_BUILD_DIR:-build}
scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$build" -j"${TAVOLIN_BUILD_JOBS:-6}" --target tavolin_screenshots >/dev/null
tool="$build/tests/tavolin_screenshots"

if [ "$list" -eq 1 ]; then
  QT_QPA_PLATFORM=offscreen "$tool" -functions 2>/dev/null | sed -n 's/()$//p' | grep -v -e '^initTestCase$' -e '^cleanup$'
  exit 0
fi
out=${out:-$build/screenshots/$lang-$size}
mkdir -p "$out"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

# Inside the virtual server: a window manager when there is one, then the tool.
run='if command -v openbox >/dev/null 2>&1; then openbox >/dev/null 2>&1 & sleep 0.5; fi; exec "$@"'
unset QT_QPA_PLATFORM
XDG_CONFIG_HOME="$settings" HOME="$settings" \
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c "$run" screenshots \
  "$tool" --out "$out" --lang "$lang" "${shots[@]}"
echo "screenshots in $out"
