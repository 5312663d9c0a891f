// One step of a drag of the drawing, in the core: the dragged point moved
// and its bars' lengths taken, the copy planned again, the whole cycle of
// every moving point at the live paths' step (1 degree up to 50 moving
// points, whole degrees coarser beyond), and the loop figures with their
// line of text. On the six-bar example, the chain of 100 dyads and the
// capacity scene (300 points); each drags its last fixed pivot to and fro by
// a small step. The redraw of the canvas is in bench_gui_drag.
#include <benchmark/benchmark.h>

#include "analysis_mechanisms.h"
#include "core/editing/point_drag.h"
#include "core/plots/live_paths.h"
#include "example_mechanisms.h"

namespace {

using namespace tavolin;

Mechanism SixBar() {
    Mechanism six;
    for (const testing::ExampleMechanism& e : testing::ClassicExamples())
        if (e.FileName == "six_bar.KMA") e.Build(six);
    return six;
}

int LastPivot(const Mechanism& m) {
    int pivot = 0;
    for (int p = 1; p <= m.Points.count(); ++p)
        if (m.Points[p].IsFixed) pivot = p;
    return pivot;
}

void DragStep(benchmark::State& state, Mechanism m) {
    const int p = LastPivot(m);
    const double x = m.Points[p].X, y = m.Points[p].Y;
    PointDrag drag;
    if (drag.begin(m, {}, x, y, 1e-6) != DragStart::Started) {
        state.SkipWithError("no pivot to drag");
        return;
    }
    std::size_t samples = 0, paths = 0;
    int k = 0;
    for (auto _ : state) {
        const double step = (++k % 2) ? 1e-3 : -1e-3;
        drag.moveTo(m, x + step * (1 + std::abs(x)), y);
        const LivePaths live = ComputeLivePaths(m, LivePathStep(m));
        const Text figures = LiveFiguresText(live.Loops);
        benchmark::DoNotOptimize(figures.Source.data());
        samples = live.Paths.empty() ? 0 : live.Paths.front().X.size();
        paths = live.Paths.size();
        if (!live.Ok) state.SkipWithError("the dragged drawing did not plan");
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["paths"] = static_cast<double>(paths);
}

// The reference of the same run: the six-bar's whole cycle at 1 degree with
// one channel (the first driver's own angle), as the cycle diagram starts.
void BM_ReferenceCycleSixBar(benchmark::State& state) {
    const Mechanism m = SixBar();
    CycleRequest request;
    request.Channels.push_back({CycleElement::Bar, m.DriverBars[1], CycleQuantity::Angle});
    for (auto _ : state) {
        const CycleResult c = ComputeCycle(m, request);
        benchmark::DoNotOptimize(c.Ticks.data());
    }
}
BENCHMARK(BM_ReferenceCycleSixBar)->Unit(benchmark::kMillisecond);

void BM_DragStepSixBar(benchmark::State& state) { DragStep(state, SixBar()); }
BENCHMARK(BM_DragStepSixBar)->Unit(benchmark::kMillisecond);

void BM_DragStepChain100(benchmark::State& state) { DragStep(state, testing::DyadChain(100)); }
BENCHMARK(BM_DragStepChain100)->Unit(benchmark::kMillisecond);

void BM_DragStepCapacity(benchmark::State& state) { DragStep(state, testing::CapacityPlanMechanism()); }
BENCHMARK(BM_DragStepCapacity)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
