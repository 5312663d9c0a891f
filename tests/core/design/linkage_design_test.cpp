// Linkages designed from K: every design is drawn into a mechanism, planned
// as "完 成" plans it, and its swing or stroke and its time ratio are found
// through the engine (the output's extreme positions where its speed is
// zero, by bisection on the crank angle), not through the design's formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "core/analysis/engine.h"
#include "core/design/linkage_design.h"
#include "core/model/mechanism.h"

namespace tavolin {
namespace {

constexpr double kExactPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kExactPi / 180; }
double Wrap(double a) {  // into (-π, π]
    a = std::fmod(a, 2 * kExactPi);
    if (a <= -kExactPi) a += 2 * kExactPi;
    if (a > kExactPi) a -= 2 * kExactPi;
    return a;
}

// The output as the engine gives it at a crank angle: its position and rate.
struct Output {
    bool slider;  // slider 1's position, else bar `bar`'s angle
    int bar;
};

std::pair<double, double> At(Mechanism& m, Output o, double crank) {
    m.Bars[1].Angle = crank;
    ReplayPlan(m);
    if (o.slider) return {m.Sliders[1].Position, m.Sliders[1].Velocity};
    return {m.Bars[o.bar].Angle, m.Bars[o.bar].Omega};
}

struct Extremes {
    double crank[2], value[2];
};

// The two positions over a crank turn where the output stands still.
Extremes FindExtremes(Mechanism& m, Output o) {
    Extremes x{};
    int found = 0;
    constexpr int kSteps = 720;
    const double base = m.Bars[1].Angle;
    double prev = At(m, o, base).second;
    for (int i = 1; i <= kSteps && found < 2; ++i) {
        double lo = base + 2 * kExactPi * (i - 1) / kSteps, hi = base + 2 * kExactPi * i / kSteps;
        const double rate = At(m, o, hi).second;
        if ((prev < 0) != (rate < 0)) {
            const bool riseLo = prev < 0;
            for (int k = 0; k < 80; ++k) {
                const double mid = (lo + hi) / 2;
                ((At(m, o, mid).second < 0) == riseLo ? lo : hi) = mid;
            }
            x.crank[found] = (lo + hi) / 2;
            x.value[found] = At(m, o, x.crank[found]).first;
            ++found;
        }
        prev = rate;
    }
    EXPECT_EQ(found, 2);
    return x;
}

std::unique_ptr<Mechanism> Built(const LinkageDesign& d) {
    auto m = std::make_unique<Mechanism>();
    EXPECT_TRUE(BuildDesignedMechanism(*m, d, "设计"));
    ResetAnalysis(*m);
    PlanMotion(*m);
    EXPECT_TRUE(m->AnalysisOk);
    return m;
}

// The time ratio from the crank angles of the two extremes.
double TimeRatio(const Extremes& x) {
    double turn = std::fmod(x.crank[1] - x.crank[0], 2 * kExactPi);
    if (turn < 0) turn += 2 * kExactPi;
    return std::max(turn, 2 * kExactPi - turn) / std::min(turn, 2 * kExactPi - turn);
}

struct RockerCase {
    double rocker, swingDeg, k, frame;
};

class CrankRockerDesign : public ::testing::TestWithParam<RockerCase> {};

TEST_P(CrankRockerDesign, AnalysedSwingAndTimeRatioMeetTheRequirement) {
    const RockerCase c = GetParam();
    const DesignOutcome o = DesignCrankRocker(c.rocker, Rad(c.swingDeg), c.k, c.frame);
    ASSERT_TRUE(o.Ok) << o.Refusal;
    for (const LinkageDesign& d : o.Solutions) {
        EXPECT_NEAR(d.Frame, c.frame, 1e-9 * c.frame);
        auto m = Built(d);
        const Extremes x = FindExtremes(*m, {false, 3});
        EXPECT_NEAR(std::abs(Wrap(x.value[1] - x.value[0])), Rad(c.swingDeg), 1e-9);
        EXPECT_NEAR(TimeRatio(x), c.k, 1e-9 * c.k);
        // The drawn lengths are the designed ones.
        EXPECT_NEAR(m->Bars[1].Length, d.Crank, 1e-12 * d.Crank);
        EXPECT_NEAR(m->Bars[2].Length, d.Coupler, 1e-12 * d.Coupler);
        EXPECT_NEAR(m->Bars[3].Length, c.rocker, 1e-12 * c.rocker);
    }
}

INSTANTIATE_TEST_SUITE_P(Requirements, CrankRockerDesign,
                         ::testing::Values(RockerCase{50, 40, 1.2, 60}, RockerCase{52, 60, 1.1, 60},
                                           RockerCase{75, 45, 1.4, 100}, RockerCase{50, 40, 1.0, 60},
                                           RockerCase{40, 70, 1.25, 45}));

// K = 1 puts the crank pivot on the line of C1C2: the crank is the half
// chord c·sin(ψ/2), worked by hand, and the coupler the distance along that
// line from the chord's midpoint, √(d² − (c·cos(ψ/2))²).
TEST(CrankRockerDesign, WithoutQuickReturnTheCrankIsHalfTheChord) {
    const double c = 50, psi = Rad(40), d = 60;
    const DesignOutcome o = DesignCrankRocker(c, psi, 1.0, d);
    ASSERT_TRUE(o.Ok);
    EXPECT_NEAR(o.Solutions[0].Crank, c * std::sin(psi / 2), 1e-12);
    EXPECT_NEAR(o.Solutions[0].Coupler, std::sqrt(d * d - std::pow(c * std::cos(psi / 2), 2)), 1e-12);
    EXPECT_NEAR(o.Solutions[0].LimitAngle, 0, 1e-12);
}

// No frame length gives a larger least transmission angle than the one the
// search chose (a sweep of the frame through the direct design).
TEST(CrankRockerDesign, BestTransmissionBeatsEveryFrameLength) {
    const double c = 50, psi = Rad(40), k = 1.2;
    const DesignOutcome best = DesignCrankRockerBestTransmission(c, psi, k);
    ASSERT_TRUE(best.Ok) << best.Refusal;
    const double g = best.Solutions[0].TransmissionMin;
    int designs = 0;
    for (double d = 1; d < 400; d += 0.25) {
        const DesignOutcome o = DesignCrankRocker(c, psi, k, d);
        for (const LinkageDesign& s : o.Solutions) {
            EXPECT_LE(s.TransmissionMin, g + 1e-9) << "frame " << d;
            ++designs;
        }
    }
    EXPECT_GT(designs, 100);
    auto m = Built(best.Solutions[0]);
    const Extremes x = FindExtremes(*m, {false, 3});
    EXPECT_NEAR(std::abs(Wrap(x.value[1] - x.value[0])), psi, 1e-9);
    EXPECT_NEAR(TimeRatio(x), k, 1e-9 * k);
}

struct SliderCase {
    double stroke, k, offset;
};

class SliderCrankDesign : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderCrankDesign, AnalysedStrokeAndTimeRatioMeetTheRequirement) {
    const SliderCase c = GetParam();
    const DesignOutcome o = DesignSliderCrank(c.stroke, c.k, c.offset);
    ASSERT_TRUE(o.Ok) << o.Refusal;
    auto m = Built(o.Solutions[0]);
    // The line of stroke lies `offset` below the crank pivot.
    EXPECT_NEAR(m->Points[m->Sliders[1].Point].Y, -c.offset, 1e-12 * c.stroke);
    const Extremes x = FindExtremes(*m, {true, 0});
    EXPECT_NEAR(std::abs(x.value[1] - x.value[0]), c.stroke, 1e-9 * c.stroke);
    EXPECT_NEAR(TimeRatio(x), c.k, 1e-9 * c.k);
}

INSTANTIATE_TEST_SUITE_P(Requirements, SliderCrankDesign,
                         ::testing::Values(SliderCase{50, 1.4, 10}, SliderCase{80, 1.2, -15},
                                           SliderCase{30, 1.1, 5}));

// Quick return: the crank is d·sin(θ/2); for K = 1.5, θ = 36° and
// sin 18° = (√5 − 1)/4, so with d = 40 the crank is 10·(√5 − 1).
TEST(QuickReturnDesign, CrankAndAnalysedSwingMeetTheRequirement) {
    const DesignOutcome o = DesignQuickReturn(1.5, 40);
    ASSERT_TRUE(o.Ok);
    EXPECT_NEAR(o.Solutions[0].Crank, 10 * (std::sqrt(5.0) - 1), 1e-12);
    for (const auto& [k, d] : {std::pair{1.5, 40.0}, std::pair{2.0, 100.0}}) {
        const DesignOutcome q = DesignQuickReturn(k, d);
        auto m = Built(q.Solutions[0]);
        const Extremes x = FindExtremes(*m, {false, 2});
        const double theta = kExactPi * (k - 1) / (k + 1);
        EXPECT_NEAR(std::abs(Wrap(x.value[1] - x.value[0])), theta, 1e-9);
        EXPECT_NEAR(TimeRatio(x), k, 1e-9 * k);
    }
}

TEST(LinkageDesign, RequirementsWithoutASolutionSayWhy) {
    const std::pair<const char*, DesignOutcome> cases[] = {
        {"frame far too short", DesignCrankRocker(50, Rad(40), 1.2, 5)},
        {"centred slider-crank with a quick return", DesignSliderCrank(50, 1.3, 0)},
        {"offset slider-crank without one", DesignSliderCrank(50, 1.0, 10)},
        {"offset beyond the θ-circle", DesignSliderCrank(10, 1.5, 1000)},
        {"quick return without a quick return", DesignQuickReturn(1.0, 40)},
    };
    for (const auto& [what, o] : cases) {
        EXPECT_FALSE(o.Ok) << what;
        EXPECT_FALSE(o.Refusal.empty()) << what;
        EXPECT_TRUE(o.Solutions.empty()) << what;
    }
}

}  // namespace
}  // namespace tavolin
