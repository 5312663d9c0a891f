#!/usr/bin/env bash
# Installs what is missing, builds Tavolin and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=${TAVOLIN_BUILD_DIR:-build}
jobs=${TAVOLIN_JOBS:-$(nproc)}
# BUILD_TESTING is set explicitly: run.sh configures the same folder without
# the tests, and the cache would otherwise keep that. The benchmarks are
# built too (not run: no test is timed), so that none of them falls behind
# the code it measures.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
# An empty test list is a failure, never a pass.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 600 --no-tests=error
