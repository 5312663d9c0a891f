// The limit-position search and the structure analysis: a search of 360
// ticks without a limit on chains of 10 and 100 dyads (the walk replays the
// plan and reads every group's closure condition each tick), a slider-driven
// crank searched to its dead point about 11,000 ticks ahead, the limit of a
// stop traced back from the failed tick, and the structure analysis (a plan
// of a copy and the planar count) of the largest plan the tables allow.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/analysis/engine.h"
#include "core/analysis/limits.h"
#include "core/analysis/structure.h"
#include "analysis_mechanisms.h"
#include "limit_mechanisms.h"

namespace {

using tavolin::Mechanism;
namespace t = tavolin::testing;

std::unique_ptr<Mechanism> Planned(const Mechanism& drawn) {
    auto m = std::make_unique<Mechanism>(drawn);
    tavolin::ResetAnalysis(*m);
    tavolin::PlanMotion(*m);
    tavolin::SetTimeStep(*m, 1);
    return m;
}

void BM_SearchWithoutLimit(benchmark::State& state) {
    const auto m = Planned(t::DyadChain(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::FindLimit(*m, +1, 360).found);
}
BENCHMARK(BM_SearchWithoutLimit)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SearchToADeadPoint(benchmark::State& state) {
    const auto m = Planned(t::SliderPushedCrank());
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::FindLimit(*m, +1, 20000).ticks);
}
BENCHMARK(BM_SearchToADeadPoint)->Unit(benchmark::kMillisecond);

// The limit of a four-bar whose blocked stretch (0.42 degrees) lies between
// two ticks of a degree: the walk brackets the margin's least value over the
// ticks where it comes near zero. Against the search to an ordinary limit at
// about the same distance (crank 3, coupler 2, rocker 2.5, frame 4: 48.6 ticks
// from 30 degrees; here 179.3 ticks from 0.5 degrees).
void BM_SearchToALimitBetweenTicks(benchmark::State& state) {
    const auto m = Planned(t::FourBarFromCrank(20, 50, 30 - 1e-4, 0.5, 60));
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::FindLimit(*m, +1, 360).ticks);
}
BENCHMARK(BM_SearchToALimitBetweenTicks)->Unit(benchmark::kMicrosecond);

void BM_SearchToAnOrdinaryLimit(benchmark::State& state) {
    const auto m = Planned(t::FourBarFromCrank(3, 2, 2.5, 30));
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::FindLimit(*m, +1, 360).ticks);
}
BENCHMARK(BM_SearchToAnOrdinaryLimit)->Unit(benchmark::kMicrosecond);

void BM_LimitOfAStop(benchmark::State& state) {
    auto m = Planned(t::SliderPushedCrank());
    while (tavolin::StepMotion(*m) == tavolin::StepOutcome::Good) {
    }
    auto out = std::make_unique<Mechanism>();
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::LimitOfStop(*m, +1, *out).ticks);
}
BENCHMARK(BM_LimitOfAStop)->Unit(benchmark::kMicrosecond);

void BM_StructureOfTheCapacityPlan(benchmark::State& state) {
    const Mechanism m = t::CapacityPlanMechanism();
    for (auto _ : state) benchmark::DoNotOptimize(tavolin::AnalyseStructure(m).Groups.size());
}
BENCHMARK(BM_StructureOfTheCapacityPlan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
