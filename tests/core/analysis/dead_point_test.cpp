// A driving slider pushes a crank through a rod: past the dead points the
// group cannot close. Strict mode stops there; the reciprocating mode turns
// the drivers round and swings between the two limits.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/checks.h"
#include "core/analysis/engine.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// Crank O(0,0)-A of length 30, rod A-pin of length 50, pin on the track
// y = 10 starting at x = 50 and driven to +x at speed 1. The group closes
// while the pin is between 20 and 80 from O: x in [sqrt 300, sqrt 6300]. One
// tick moves the pin by pi/540, little against the rod, so the bar-length
// check does not overwrite the dyad's failure record.
struct PushedCrank {
    Mechanism m;
    int o, a, pin, s, crank, rod;
    PushedCrank() {
        MechanismBuilder b(m);
        o = b.AddFixedPoint(0, 0);
        const int track = b.AddTrack(-100, 10, 100, 10);
        s = b.AddSlider(track, 50, 10);
        pin = m.Sliders[s].Point;
        // A: the circles of radius 30 about O and 50 about the pin (50, 10).
        const double d = std::hypot(50.0, 10.0), ux = 50 / d, uy = 10 / d;
        const double along = (d * d + 900 - 2500) / (2 * d), h = std::sqrt(900 - along * along);
        a = b.AddPoint(along * ux + h * uy, along * uy - h * ux);
        crank = b.AddBar(o, a);
        rod = b.AddBar(a, pin);
        b.MakeDriverSlider(s, 1, 0);
        ResetAnalysis(m);
        PlanMotion(m);
        SetTimeStep(m, 1);
    }
};

constexpr double kNear = 17.320508075688775;  // sqrt 300
constexpr double kFar = 79.37253933193772;    // sqrt 6300
// The dyad still closes while the pin's distance from O is within one part in
// a thousand beyond its limits: x down to sqrt(19.98^2 - 100), up to
// sqrt(80.08^2 - 100).
const double kNearBand = std::sqrt(19.98 * 19.98 - 100);
const double kFarBand = std::sqrt(80.08 * 80.08 - 100);

TEST(DeadPoint, StrictModeStopsWithTheFailingGroup) {
    PushedCrank t;
    ASSERT_TRUE(t.m.AnalysisOk);
    ASSERT_EQ(PlanKinds(t.m), (std::vector<int>{2}));
    StepOutcome out = StepOutcome::Good;
    int ticks = 0;
    while (out == StepOutcome::Good && ticks < 20000) {
        out = StepMotion(t.m);
        ++ticks;
    }
    ASSERT_EQ(out, StepOutcome::Failed);
    EXPECT_TRUE(t.m.AssemblyFailed);
    // The dyad closes stretched within its band, so the bar-length check, run
    // after it, may be the one that names the rod.
    EXPECT_TRUE(t.m.FailureRecord.Kind == kFailDyadRRR || t.m.FailureRecord.Kind == kFailBarLength)
        << t.m.FailureRecord.Kind;
    EXPECT_EQ(t.m.FailureRecord.Ref1, t.rod);
    // The failing frame lies just past the far limit; the crank keeps the
    // last good frame.
    const double x = t.m.Points[t.pin].X;
    EXPECT_GT(x, kFar);
    EXPECT_LT(x, kFarBand + t.m.TimeStep);
    EXPECT_NEAR(Dist(t.m, t.o, t.a), 30, 1e-9);
}

TEST(DeadPoint, ReciprocatingModeSwingsWithoutDrift) {
    PushedCrank t;
    t.m.ReciprocatingMode = true;
    int reversals = 0;
    double lo = 1e9, hi = -1e9;
    for (int k = 0; k < 40000; ++k) {
        const StepOutcome out = StepMotion(t.m);
        ASSERT_NE(out, StepOutcome::Failed);
        ASSERT_FALSE(t.m.AssemblyFailed);
        if (out == StepOutcome::Reversed) {
            ++reversals;
            continue;
        }
        const double x = t.m.Points[t.pin].X;
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(t.m.Points[t.a].Ax));
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // Good frames hold the bar lengths well within the check's tolerance.
        ASSERT_NEAR(Dist(t.m, t.o, t.a), 30, 30 * kBarLengthTolerance);
        ASSERT_NEAR(Dist(t.m, t.a, t.pin), 50, 50 * kBarLengthTolerance);
    }
    // About 10700 ticks from one limit to the other.
    EXPECT_GE(reversals, 3);
    EXPECT_GT(lo, kNearBand - 1e-9);
    EXPECT_LT(lo, kNear + 2 * t.m.TimeStep);
    EXPECT_LT(hi, kFarBand + 1e-9);
    EXPECT_GT(hi, kFar - 2 * t.m.TimeStep);
    // The drivers keep their magnitudes.
    EXPECT_DOUBLE_EQ(std::fabs(t.m.Sliders[t.s].Velocity), 1.0);
}

}  // namespace
}  // namespace tavolin::testing
