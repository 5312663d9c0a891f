#!/usr/bin/env bash
# A long run of the GUI monkey: seeded random clicks, drags, keys and wheel
# turns over the main window and every window it opens, offscreen, through
# scripts/unprivileged.sh (temporary HOME and working folder, user nobody when
# started as root).
#
#   scripts/monkey.sh [EVENTS [SEED]] [--sanitize]
#
# Default 20000 events and a seed from the clock (printed at the start and on
# failure: give it again to replay the run). --sanitize builds and runs it
# with the address and undefined-behaviour sanitizers (build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then sanitize=1; else args+=("$a"); fi
done
events=${args[0]:-20000}
seed=${args[1]:-$(date +%s%N)}
scripts/install-deps.sh
if [ "$sanitize" -eq 1 ]; then
  build=${TAVOLIN_SANITIZE_DIR:-build-sanitize}
  extra=(-DTAVOLIN_SANITIZE=ON)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=${TAVOLIN_BUILD_DIR:-build}
  extra=()
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${extra[@]}" >/dev/null
cmake --build "$build" -j"${TAVOLIN_MONKEY_BUILD_JOBS:-8}" --target tavolin_monkey_test
QT_QPA_PLATFORM=offscreen TAVOLIN_MONKEY_EVENTS="$events" TAVOLIN_MONKEY_SEED="$seed" \
  TAVOLIN_MONKEY_EXAMPLES="$PWD/examples" \
  scripts/unprivileged.sh --readable TAVOLIN_MONKEY_EXAMPLES "$build/tests/tavolin_monkey_test"
