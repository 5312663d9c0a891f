#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers on) and fuzzes each for a chosen time:
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET [WORKERS]]   (default 600 s, 2 workers)
#   scripts/fuzz.sh --minimise                       merge the work into the kept corpus
#
# Targets: loader (bytes to tables, save, load, save: the bytes must come back
# identical), motion (load, plan and 50 ticks in both modes) and results (what
# a file reaches beyond the motion: the structure text, the picture framing,
# the limit search both ways, a coarse cycle, every overlay). Each starts
# from its kept corpus (tests/fuzz/corpus/TARGET) and the regression inputs
# (tests/fuzz/regressions/TARGET); the growing corpus, the fuzzer's log and any
# crashing or hanging input stay in the build folder ($TAVOLIN_FUZZ_DIR,
# default build-fuzz). A crash or a hang found here belongs, once fixed, in
# tests/fuzz/regressions/TARGET, which ctest replays in the ordinary build.
# The fuzzers run through scripts/unprivileged.sh (temporary HOME and working
# folder, user nobody when started as root).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=${TAVOLIN_FUZZ_DIR:-build-fuzz}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
targets=(loader motion results)

scripts/install-deps.sh clang-14 libclang-rt-14-dev
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_FUZZ=ON -DTAVOLIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"${TAVOLIN_FUZZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

if [ "${1:-}" = "--minimise" ]; then
  # The smallest set of inputs that keeps every feature the work reached.
  for t in "${targets[@]}"; do
    kept="$root/tests/fuzz/corpus/$t"
    merged="$dir/merged/$t"
    rm -rf "$merged" && mkdir -p "$merged"
    scripts/unprivileged.sh --writable "$merged" "$dir/tests/fuzz/fuzz_$t" -merge=1 -use_counters=0 -max_len=16384 \
      "$merged" "$kept" "$dir/corpus/$t" >"$dir/merge_$t.log" 2>&1
    rm -f "$kept"/* && cp "$merged"/* "$kept"/
    echo "$t: kept corpus $(ls "$kept" | wc -l) files"
  done
  exit 0
fi

seconds=${1:-600}
workers=${2:-2}
pids=()
for t in "${targets[@]}"; do
  work="$dir/corpus/$t"
  out="$dir/artifacts/$t"
  mkdir -p "$work" "$out"
  cp -n "$root/tests/fuzz/corpus/$t"/* "$root/tests/fuzz/regressions/$t"/* "$work"/ 2>/dev/null || true
  # Fork mode keeps going after a crash or a hang and counts them; every
  # such input is written to the artifacts folder.
  scripts/unprivileged.sh --writable "$work" --writable "$out" \
    "$dir/tests/fuzz/fuzz_$t" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$out/" "$work" >"$dir/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

# The figures of the run: the fuzzer's last status line, the corpus and the
# inputs that crashed or hung.
for t in "${targets[@]}"; do
  last=$(grep -E '^#[0-9]+' "$dir/fuzz_$t.log" | tail -1 || true)
  crashes=$(find "$dir/artifacts/$t" -name 'crash-*' | wc -l)
  timeouts=$(find "$dir/artifacts/$t" -name 'timeout-*' | wc -l)
  ooms=$(find "$dir/artifacts/$t" -name 'oom-*' | wc -l)
  echo "$t: ${seconds}s x $workers workers; corpus $(ls "$dir/corpus/$t" | wc -l) files;" \
       "crashes $crashes, timeouts $timeouts, out of memory $ooms"
  echo "  $last"
  [ "$crashes" -eq 0 ] && [ "$timeouts" -eq 0 ] && [ "$ooms" -eq 0 ] || status=1
done
exit "$status"
