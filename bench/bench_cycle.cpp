// One whole cycle of the largest plan the tables allow (496 steps), sampled
// at 0.1 degree of the driving crank: 3600 positions, each one a fractional
// advance and a replay of the plan, with a velocity and an acceleration curve
// recorded (and their finite differences). Also the same cycle at 1 degree,
// the same cycle with force curves instead (the first driver's balancing
// torque and a pin's reaction: a force solution at every position, the
// extremes searched between the samples on the exact solution), and the
// recognition and measurement of a crank-rocker's loop.
#include <benchmark/benchmark.h>

#include "core/analysis/cycle.h"
#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "example_mechanisms.h"
#include "core/plots/cycle_loops.h"

namespace {

using namespace tavolin;

Mechanism Planned(Mechanism m) {
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    return m;
}

void BM_CapacityCycle(benchmark::State& state) {
    const Mechanism m = Planned(testing::CapacityPlanMechanism());
    CycleRequest r;
    r.StepDegrees = static_cast<double>(state.range(0)) / 10;
    r.Channels = {{CycleElement::Point, m.Points.count(), CycleQuantity::V},
                  {CycleElement::Bar, m.Bars.count() - 1, CycleQuantity::Alpha}};
    int positions = 0;
    for (auto _ : state) {
        const CycleResult c = ComputeCycle(m, r);
        positions = c.count();
        benchmark::DoNotOptimize(c.Values.data());
    }
    state.counters["positions"] = positions;
}
BENCHMARK(BM_CapacityCycle)->ArgName("step_tenths")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CapacityCycleForces(benchmark::State& state) {
    Mechanism m = Planned(testing::CapacityPlanMechanism());
    // Every bar with a mass under gravity, so that no force vanishes.
    m.Dyn.Gravity = true;
    for (int b = 1; b <= m.Bars.count(); ++b) m.Dyn.BarMasses.push_back({static_cast<Ref>(b), 0.5});
    std::string refused;
    const std::vector<CycleChannel> pairs = ReactionElements(m, refused);
    CycleRequest r;
    r.StepDegrees = static_cast<double>(state.range(0)) / 10;
    r.Channels = {{CycleElement::Bar, m.DriverBars[1], CycleQuantity::BalanceTorque}};
    if (!pairs.empty()) r.Channels.push_back(pairs.back());
    int positions = 0;
    for (auto _ : state) {
        const CycleResult c = ComputeCycle(m, r);
        if (!c.Ok) {
            state.SkipWithError("the force analysis refuses the capacity plan");
            return;
        }
        positions = c.count();
        benchmark::DoNotOptimize(c.Values.data());
    }
    state.counters["positions"] = positions;
}
BENCHMARK(BM_CapacityCycleForces)->ArgName("step_tenths")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CrankRockerLoops(benchmark::State& state) {
    Mechanism m;
    for (const auto& e : testing::ClassicExamples())
        if (e.FileName == "crank_rocker.KMA") e.Build(m);
    m = Planned(m);
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseLoops(m).size());
}
BENCHMARK(BM_CrankRockerLoops)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
