#!/usr/bin/env bash
# Builds the benchmarks in release mode into build-bench/ and runs each one.
# Extra arguments go to every benchmark program (for example
# --benchmark_filter=Capacity or --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
shopt -s nullglob
status=0
for src in bench/*.cpp; do
    name=$(basename "$src" .cpp)
    exe="$build/bench/$name"
    if [[ ! -x "$exe" ]]; then
        echo "== $name: not built (a GUI benchmark without the GUI?)"
        continue
    fi
    echo "== $name"
    "$exe" "$@" || status=1
done
exit $status
