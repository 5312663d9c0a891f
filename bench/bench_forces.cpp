// The force analysis beside the kinematics: one tick of the six-bar example
// and of the capacity mechanism (the largest plan the tables allow), first the
// kinematic tick alone (StepMotion), then the tick with its force solution;
// and a whole cycle of 3600 positions with forces of the largest plan.
//
// Goals: a tick with forces under 2 times the kinematic tick; the 3600-
// position cycle with forces under 250 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "analysis_mechanisms.h"
#include "example_mechanisms.h"

namespace {

using tavolin::Mechanism;
namespace t = tavolin::testing;

enum Sample { kSixBar, kCapacity, kSamples };

Mechanism Build(int sample) {
    Mechanism m;
    if (sample == kCapacity) return t::CapacityPlanMechanism();
    for (const t::ExampleMechanism& e : t::ClassicExamples())
        if (e.FileName == "six_bar.KMA") e.Build(m);
    return m;
}

// Every bar, block and gear with a mass, under gravity.
tavolin::Dynamics Masses(const Mechanism& m) {
    tavolin::Dynamics d;
    d.Gravity = true;
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (!m.Bars[i].IsTrack) d.BarMasses.push_back({static_cast<tavolin::Ref>(i), 0.05 * m.Bars[i].Length});
    for (int i = 1; i <= m.Sliders.count(); ++i) d.SliderMasses.push_back({static_cast<tavolin::Ref>(i), 1});
    for (int i = 1; i <= m.Gears.count(); ++i) d.GearMasses.push_back({static_cast<tavolin::Ref>(i), 1, 0.001});
    return d;
}

struct Planned {
    Mechanism m;
    std::unique_ptr<tavolin::ForceAnalysis> forces;
};

Planned& Get(int sample, double degrees = 1) {
    static std::unique_ptr<Planned> planned[kSamples][2];
    auto& p = planned[sample][degrees < 1 ? 1 : 0];
    if (!p) {
        p = std::make_unique<Planned>();
        p->m = Build(sample);
        tavolin::ResetAnalysis(p->m);
        tavolin::PlanMotion(p->m);
        tavolin::SetTimeStep(p->m, degrees);
        p->forces = std::make_unique<tavolin::ForceAnalysis>(p->m, Masses(p->m));
    }
    return *p;
}

void Label(benchmark::State& state, const Mechanism& m) {
    state.counters["steps"] = m.Plan.PlanLength;
    state.counters["points"] = m.Points.count();
}

void BM_KinematicTick(benchmark::State& state) {
    Planned& p = Get(static_cast<int>(state.range(0)));
    if (!p.m.AnalysisOk) state.SkipWithError("not planned");
    for (auto _ : state) {
        if (tavolin::StepMotion(p.m) == tavolin::StepOutcome::Failed) {
            state.SkipWithError("a frame failed");
            break;
        }
    }
    Label(state, p.m);
}
BENCHMARK(BM_KinematicTick)->Arg(kSixBar)->Arg(kCapacity)->Unit(benchmark::kMicrosecond);

// The tick with forces into one result kept from tick to tick, as a caller
// that solves frame after frame does.
void BM_ForceTick(benchmark::State& state) {
    Planned& p = Get(static_cast<int>(state.range(0)));
    if (!p.m.AnalysisOk || !p.forces->ok()) state.SkipWithError("no force analysis");
    tavolin::ForceResult r;
    for (auto _ : state) {
        if (tavolin::StepMotion(p.m) == tavolin::StepOutcome::Failed) {
            state.SkipWithError("a frame failed");
            break;
        }
        p.forces->solve(p.m, r);
        benchmark::DoNotOptimize(r.PowerResidual);
    }
    Label(state, p.m);
}
BENCHMARK(BM_ForceTick)->Arg(kSixBar)->Arg(kCapacity)->Unit(benchmark::kMicrosecond);

// The same with a new result each tick (its vectors allocated each time).
void BM_ForceTickNewResult(benchmark::State& state) {
    Planned& p = Get(static_cast<int>(state.range(0)));
    if (!p.m.AnalysisOk || !p.forces->ok()) state.SkipWithError("no force analysis");
    for (auto _ : state) {
        if (tavolin::StepMotion(p.m) == tavolin::StepOutcome::Failed) {
            state.SkipWithError("a frame failed");
            break;
        }
        const tavolin::ForceResult r = p.forces->solve(p.m);
        benchmark::DoNotOptimize(r.PowerResidual);
    }
    Label(state, p.m);
}
BENCHMARK(BM_ForceTickNewResult)->Arg(kSixBar)->Arg(kCapacity)->Unit(benchmark::kMicrosecond);

// 3600 positions (a tenth of a degree per tick) of the largest plan, forces
// at every one.
void BM_ForceCycle(benchmark::State& state) {
    Planned& p = Get(kCapacity, 0.1);
    if (!p.m.AnalysisOk || !p.forces->ok()) state.SkipWithError("no force analysis");
    tavolin::ForceResult r;
    for (auto _ : state) {
        double sink = 0;
        for (int tick = 0; tick < 3600; ++tick) {
            tavolin::StepMotion(p.m);
            p.forces->solve(p.m, r);
            sink += r.PowerResidual;
        }
        benchmark::DoNotOptimize(sink);
    }
    Label(state, p.m);
}
BENCHMARK(BM_ForceCycle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
