#!/usr/bin/env bash
# Installs what is missing, builds Tavolin and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=${TAVOLIN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavolin
exec "$build/tavolin" "$@"
