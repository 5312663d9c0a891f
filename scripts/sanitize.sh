#!/usr/bin/env bash
# Builds the whole program and its test suite with the address and
# undefined-behaviour sanitizers (-fno-sanitize-recover=all: the first report
# ends the run) into its own build folder and runs every test there.
#
#   scripts/sanitize.sh            (build folder $TAVOLIN_SANITIZE_DIR, default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TAVOLIN_SANITIZE_DIR:-build-sanitize}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DTAVOLIN_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${TAVOLIN_SANITIZE_JOBS:-$(nproc)}"
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Slower under the sanitizers: a longer timeout, and fewer programs at once.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"${TAVOLIN_SANITIZE_TESTS:-4}" --timeout 1800 --no-tests=error
