// Planning and replay of a mechanism near the table capacities: a driving
// crank carrying a triangulated chain of 99 revolute dyads, a point carried by
// every second bar of the chain and a bar welded at every chain joint (100
// kind 1, 99 kind 2, 99 kind 8 steps, 299 points). Drawn from the crank
// outwards and from the far end backwards (the backward drawing needs one pass
// per dyad).
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/engine.h"
#include "mechanism_builder.h"

namespace {

using namespace tavolin;
using tavolin::testing::MechanismBuilder;

// `gearDriven`: the crank does not drive; a gear on its moving end, fixed to
// it, drives the chain through the crank as its proxy bar.
void BuildChain(Mechanism& m, bool backwards, bool gearDriven = false) {
    MechanismBuilder b(m, 400);
    const int n = 99;
    // Chain points: O, A, then Q1..Qn on a zigzag strip, weld ends W1..Wn.
    struct Pt { double x, y; bool fixed; };
    std::vector<Pt> pts = {{0, 0, true}, {2, 1, false}};
    for (int i = 1; i <= n; ++i) pts.push_back({2.0 + 1.5 * i, (i % 2) ? 3.0 : 1.0, false});
    for (int i = 1; i <= n; ++i) pts.push_back({2.0 + 1.5 * i + 0.5, (i % 2) ? 5.0 : -1.0, false});
    std::vector<int> id(pts.size());
    std::vector<int> order(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) order[i] = backwards ? int(pts.size() - 1 - i) : int(i);
    for (int i : order) id[i] = pts[i].fixed ? b.AddFixedPoint(pts[i].x, pts[i].y) : b.AddPoint(pts[i].x, pts[i].y);
    // Bars: the crank O-A, for each Qi the bars from Q(i-1) and Q(i-2), the weld Qi-Wi.
    std::vector<std::pair<int, int>> bars = {{0, 1}};
    for (int i = 1; i <= n; ++i) {
        const int q = i + 1, p1 = i, p2 = i - 1;
        bars.push_back({p1, q});
        bars.push_back({p2, q});
    }
    for (int i = 1; i <= n; ++i) bars.push_back({i + 1, n + 1 + i});
    std::vector<int> bid(bars.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const std::size_t j = backwards ? bars.size() - 1 - k : k;
        bid[j] = b.AddBar(id[bars[j].first], id[bars[j].second]);
    }
    for (int i = 1; i <= n; ++i) b.FixBars(bid[2 * i - 1], bid[2 * n + i]);  // weld to bar Q(i-1)-Qi
    for (int i = 1; i <= n; ++i) b.AddArbPointAlong(bid[2 * i], 0.5 * m.Bars[bid[2 * i]].Length);
    if (gearDriven) {
        const int g = b.AddGear(id[1], 0.5);
        b.FixGearToBar(g, bid[0]);
        b.MakeDriverGear(g, 1, 0);
    } else {
        b.MakeDriverBar(bid[0], 1, 0);
    }
}

void Plan(Mechanism& m) {
    ResetAnalysis(m);
    PlanMotion(m);
}

void BM_PlanCapacityChain(benchmark::State& state) {
    Mechanism drawn;
    BuildChain(drawn, state.range(0) != 0);
    Mechanism m;
    for (auto _ : state) {
        state.PauseTiming();
        m = drawn;
        state.ResumeTiming();
        Plan(m);
        benchmark::DoNotOptimize(m.Plan.PlanLength);
    }
    state.counters["steps"] = m.Plan.PlanLength;
    state.counters["ok"] = m.AnalysisOk;
}
BENCHMARK(BM_PlanCapacityChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReplayCapacityChain(benchmark::State& state) {
    Mechanism m;
    BuildChain(m, false);
    Plan(m);
    SetTimeStep(m, 1);
    for (auto _ : state) {
        ReplayPlan(m);
        benchmark::DoNotOptimize(m.Points[m.Points.count()].X);
    }
    state.counters["steps"] = m.Plan.PlanLength;
}
BENCHMARK(BM_ReplayCapacityChain)->Unit(benchmark::kMicrosecond);

void BM_StepCapacityChain(benchmark::State& state) {
    Mechanism m;
    BuildChain(m, false);
    Plan(m);
    SetTimeStep(m, 1);
    for (auto _ : state) benchmark::DoNotOptimize(StepMotion(m));
}
BENCHMARK(BM_StepCapacityChain)->Unit(benchmark::kMicrosecond);

// A tick under the proxy drive: the calibration replays the whole plan at
// least four times before the tick's own replay.
void BM_ProxyStepCapacityChain(benchmark::State& state) {
    Mechanism m;
    BuildChain(m, false, true);
    Plan(m);
    SetTimeStep(m, 1);
    for (auto _ : state) benchmark::DoNotOptimize(StepMotion(m));
    state.counters["proxy"] = m.ProxyDrive.Active;
    state.counters["steps"] = m.Plan.PlanLength;
}
BENCHMARK(BM_ProxyStepCapacityChain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
