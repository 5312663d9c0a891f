// The analysis engine on mechanisms up to the tables' capacity: replaying the
// recorded plan and one animation tick (StepMotion) for plans of 1, 10, 100
// steps (a crank and a chain of dyads), of the largest plan the tables
// allow (496 steps of six kinds, 300 points), of a capacity mechanism in
// which every group depends on the one before (398 steps, 299 points) and of
// a triangulated strip of 99 dyads with carried points and welded bars (397
// steps, 299 points); planning those mechanisms numbered as drawn and
// numbered backwards (drawn from the output end: the chain then takes one
// pass per group); and a tick under the gear proxy drive, whose calibration
// replays the plan several times per tick, for a chain of 99 dyads and for
// the triangulated strip.
//
// Goals: replay of the largest plan under 50 us, planning a capacity
// mechanism under 20 ms in every numbering.
#include <benchmark/benchmark.h>

#include <string>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"

namespace {

using tavolin::Mechanism;
namespace t = tavolin::testing;

enum Sample {
    kOneStep,
    kTenSteps,
    kHundredSteps,
    kCapacity,
    kCapacityChain,
    kTriangulated,
    kSamples
};

Mechanism Build(int sample) {
    switch (sample) {
        case kOneStep: return t::DyadChain(0);
        case kTenSteps: return t::DyadChain(9);
        case kHundredSteps: return t::DyadChain(99);
        case kCapacity: return t::CapacityPlanMechanism();
        case kCapacityChain: return t::CapacityChainMechanism();
        default: return t::TriangulatedChain(false);
    }
}

// Numbered backwards: renumbered, or for the triangulated strip drawn from
// its far end.
Mechanism BuildBackwards(int sample) {
    return sample == kTriangulated ? t::TriangulatedChain(true) : t::Reversed(Build(sample));
}

// Planned as the Finish command plans it. Mechanisms are large: kept static.
Mechanism& Planned(int sample) {
    static Mechanism planned[kSamples];
    static bool ready[kSamples] = {};
    Mechanism& m = planned[sample];
    if (!ready[sample]) {
        m = Build(sample);
        tavolin::ResetAnalysis(m);
        tavolin::PlanMotion(m);
        tavolin::SetTimeStep(m, 1);
        ready[sample] = true;
    }
    return m;
}

void Label(benchmark::State& state, const Mechanism& m) {
    state.counters["steps"] = m.Plan.PlanLength;
    state.counters["points"] = m.Points.count();
}

void BM_ReplayPlan(benchmark::State& state) {
    Mechanism& m = Planned(static_cast<int>(state.range(0)));
    if (!m.AnalysisOk) state.SkipWithError("not planned");
    for (auto _ : state) {
        tavolin::ReplayPlan(m);
        benchmark::ClobberMemory();
    }
    Label(state, m);
}
BENCHMARK(BM_ReplayPlan)->DenseRange(kOneStep, kTriangulated)->Unit(benchmark::kMicrosecond);

void BM_StepMotion(benchmark::State& state) {
    Mechanism& m = Planned(static_cast<int>(state.range(0)));
    if (!m.AnalysisOk) state.SkipWithError("not planned");
    for (auto _ : state) {
        if (tavolin::StepMotion(m) != tavolin::StepOutcome::Good) {
            state.SkipWithError("a frame failed");
            break;
        }
    }
    Label(state, m);
}
BENCHMARK(BM_StepMotion)->DenseRange(kOneStep, kTriangulated)->Unit(benchmark::kMicrosecond);

// Arguments: the sample, then 0 numbered as drawn or 1 numbered backwards.
void BM_PlanMotion(benchmark::State& state) {
    static Mechanism samples[kSamples][2];
    const int sample = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    Mechanism& m = samples[sample][order];
    if (m.Points.count() == 0) m = order == 0 ? Build(sample) : BuildBackwards(sample);
    for (auto _ : state) {
        tavolin::ResetAnalysis(m);
        tavolin::PlanMotion(m);
        benchmark::ClobberMemory();
    }
    if (!m.AnalysisOk) state.SkipWithError("planning did not determine everything");
    Label(state, m);
}
BENCHMARK(BM_PlanMotion)
    ->ArgNames({"sample", "backwards"})
    ->ArgsProduct({{kHundredSteps, kCapacity, kCapacityChain, kTriangulated}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A driving gear reaching a chain of 99 dyads (argument 0) or the
// triangulated strip (1) only through a proxy bar.
void BM_ProxyTick(benchmark::State& state) {
    static Mechanism proxied[2];
    Mechanism& m = proxied[state.range(0)];
    if (m.Points.count() == 0) {
        m = state.range(0) == 0 ? t::ProxyDrivenChain(99) : t::TriangulatedChain(false, true);
        tavolin::ResetAnalysis(m);
        tavolin::PlanMotion(m);
        tavolin::SetTimeStep(m, 1);
    }
    if (m.ProxyDrive.Active <= 0) state.SkipWithError("no proxy drive");
    for (auto _ : state) {
        if (tavolin::StepMotion(m) != tavolin::StepOutcome::Good) {
            state.SkipWithError("a frame failed");
            break;
        }
    }
    Label(state, m);
}
BENCHMARK(BM_ProxyTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
