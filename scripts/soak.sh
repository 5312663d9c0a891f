#!/usr/bin/env bash
# The soak: every example for 1,000,000 ticks (or the count given) in the
# strict and the reciprocating mode, through tavolin-analyze. Every printed
# number must be finite and each bar's printed end points must lie at its
# length within 1e-9 relative; the worst drift is printed. A strict run may end
# early on a frame that cannot be assembled (exit 3, a limit position) and a
# reciprocating run may be refused (exit 2, a gear proxy drive): the ticks
# printed up to there are checked. ctest runs the same check for 10,000 ticks.
#
#   scripts/soak.sh [TICKS [JOBS]]     (default 1000000 ticks, 4 runs at once)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TAVOLIN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"${TAVOLIN_SOAK_BUILD_JOBS:-8}" --target tavolin-analyze tavolin_soak_check
"$build/tests/tavolin_soak_check" --analyze "$build/tavolin-analyze" --ticks "${1:-1000000}" \
  --jobs "${2:-4}" examples/*.KMA
