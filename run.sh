#!/usr/bin/env bash
# Installs what is missing, builds Tavolin and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=${TAVOLIN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
if [ ! -f src/gui/main.cpp ]; then
  # The windows are not part of this tree yet: build what there is and say so.
  cmake --build "$build" -j"$(nproc)"
  echo "Tavolin: the main window is not built yet; there is no program to start." >&2
  exit 0
fi
cmake --build "$build" -j"$(nproc)" --target tavolin
exec "$build/tavolin" "$@"
