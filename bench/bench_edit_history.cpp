// The change history on a mechanism of the tables' capacity: what every edit
// costs (the snapshot taken before it and the comparison after it that
// decides whether it is a step), and an undo with its redo. Each click and
// each confirmed window pays the first; it must stay far below a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/editing/edit_history.h"
#include "sample_mechanisms.h"

namespace {

using tavolin::EditHistory;
using tavolin::Mechanism;

const Mechanism& Crowded() {
    static const Mechanism m = tavolin::testing::CapacityMechanism().m;
    return m;
}

// Snapshot and comparison of an edit that changed nothing (the comparison
// runs to the end of every table).
void BM_EditSnapshotAndCompare(benchmark::State& state) {
    const Mechanism& m = Crowded();
    for (auto _ : state) {
        auto before = std::make_unique<Mechanism>(m);
        benchmark::DoNotOptimize(tavolin::SameTables(*before, m));
    }
    state.counters["points"] = m.Points.count();
    state.counters["bars"] = m.Bars.count();
}
BENCHMARK(BM_EditSnapshotAndCompare)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
    Mechanism m = Crowded();
    EditHistory h;
    const Mechanism before = m;
    m.Points[1].X += 1;
    h.record(before);
    std::string file;
    for (auto _ : state) {
        h.undo(m, file);
        h.redo(m, file);
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
