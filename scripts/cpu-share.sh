#!/usr/bin/env bash
# The CPU share of the running program while it animates a mechanism, as a
# user's desktop runs it: a 1920x1080 virtual X server (Xvfb) with a window
# manager (openbox), the program started on FILE, the title window entered,
# the view fitted (F6) and the motion started (F9); then the CPU time of the
# program and of the X server over SECONDS of animation. Repeated RUNS times;
# prints every run and the medians.
#
#   scripts/cpu-share.sh [--runs N] [--seconds S] PROGRAM FILE.KMA [ACTION...]
#
# ACTION: an xdotool key name sent after F9 (e.g. ctrl+1), or click:X,Y (a
# left click at screen pixel X,Y), or sleep:S. PROGRAM is build/tavolin, or
# build-bench/bench/present/present_floor for the floor under every figure
# (its window only fills and presents rectangles each tick; FILE is then
# ignored). Figures vary between hosts and with the load: compare only runs
# made in one session, interleaved (scripts/cpu-share.sh A ...; B ...; A ...).
# Needs xvfb, openbox and xdotool; installs them when run as root.
set -euo pipefail
runs=3 secs=10
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) secs=$2; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[[ $# -ge 2 ]] || { echo "usage: $0 [--runs N] [--seconds S] PROGRAM FILE.KMA [ACTION...]" >&2; exit 1; }
prog=$(readlink -f "$1") file=$(readlink -f "$2"); shift 2
[[ -x $prog ]] || { echo "$0: $prog is not a program" >&2; exit 1; }

missing=()
for p in xvfb openbox xdotool; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -q installed || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "$0: needs ${missing[*]}: apt-get install ${missing[*]}" >&2; exit 1
  fi
fi

hz=$(getconf CLK_TCK)
cputime() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One measurement: prints "PROGRAM_PERCENT XSERVER_PERCENT".
measure() {
  local d=200 xp op gp
  while [[ -e /tmp/.X11-unix/X$d || -e /tmp/.X$d-lock ]]; do d=$((d + 1)); done
  Xvfb ":$d" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & xp=$!
  sleep 1
  DISPLAY=":$d" openbox >/dev/null 2>&1 & op=$!
  sleep 1
  # A settings folder of its own: the user's recent files and switches stay out.
  local cfg; cfg=$(mktemp -d)
  DISPLAY=":$d" XDG_CONFIG_HOME="$cfg" "$prog" "$file" >/dev/null 2>&1 & gp=$!
  sleep 3
  export DISPLAY=":$d"
  xdotool key Return; sleep 2
  local w; w=$(xdotool search --name "图形输入" | head -1 || true)
  [[ -n $w ]] && { xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true; }
  xdotool key F6; sleep 0.5; xdotool key F9; sleep 1
  local a
  for a in "${actions[@]}"; do
    case $a in
      click:*) a=${a#click:}; xdotool mousemove "${a%,*}" "${a#*,}" click 1 ;;
      sleep:*) sleep "${a#sleep:}" ;;
      *) xdotool key "$a" ;;
    esac
    sleep 0.5
  done
  local p0 x0 s0 p1 x1 s1
  p0=$(cputime "$gp"); x0=$(cputime "$xp"); s0=$(date +%s.%N)
  sleep "$secs"
  p1=$(cputime "$gp"); x1=$(cputime "$xp"); s1=$(date +%s.%N)
  kill "$gp" "$op" "$xp" 2>/dev/null || true
  wait "$gp" "$op" "$xp" 2>/dev/null || true
  rm -rf "$cfg"
  awk -v p0="$p0" -v p1="$p1" -v x0="$x0" -v x1="$x1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
    'BEGIN { t = s1 - s0; printf "%.1f %.1f\n", 100 * (p1 - p0) / hz / t, 100 * (x1 - x0) / hz / t }'
}

actions=("$@")
results=()
for ((i = 1; i <= runs; i++)); do
  r=$(measure)
  echo "run $i: program ${r% *} %, X server ${r#* } %"
  results+=("$r")
done
printf '%s\n' "${results[@]}" | awk '{ p[NR] = $1; x[NR] = $2 }
  function median(v, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END { printf "median of %d: program %.1f %% of one core, X server %.1f %%\n", NR, median(p, NR), median(x, NR) }'
