// The gear proxy drive: a driving gear the gear rules cannot reach drives the
// mechanism through a calibrated bar pivoted at a fixed point.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/engine.h"
#include "analysis/proxy.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// A driving gear whose centre is the moving end of a crank it is fixed to:
// its centre is unknown until the crank turns, and the crank has no motion of
// its own, so the ordinary rules make no progress.
struct GearOnCrank {
    Mechanism m;
    int o, p, crank, other = 0, gear;
    // `withOther` adds a driving crank of its own that the gear does not feel.
    explicit GearOnCrank(bool withOther = false) {
        MechanismBuilder b(m);
        o = b.AddFixedPoint(0, 0);
        p = b.AddPoint(6, 8);
        crank = b.AddBar(o, p);
        if (withOther) {
            const int pivot = b.AddFixedPoint(20, 0);
            other = b.AddBar(pivot, b.AddPoint(20, 5));
            b.MakeDriverBar(other, 1, 0);
        }
        gear = b.AddGear(p, 2);
        b.FixGearToBar(gear, crank);
        b.MakeDriverGear(gear, 2, 0.5);
    }
};

TEST(ProxyDrive, CalibratedBarDrivesTheGear) {
    GearOnCrank t;
    const auto drawn = Positions(t.m);
    ResetAnalysis(t.m);
    const PlanOutcome out = PlanMotion(t.m);
    EXPECT_FALSE(out.HasMessage) << out.Message.Text;
    ASSERT_TRUE(t.m.AnalysisOk);
    EXPECT_EQ(t.m.ProxyDrive.Active, 1);
    EXPECT_EQ(t.m.ProxyDrive.ProxyBar, t.crank);
    EXPECT_EQ(t.m.ProxyDrive.Gear, t.gear);
    EXPECT_EQ(PlanKinds(t.m), (std::vector<int>{1, 12}));
    ExpectAtDrawnPositions(t.m, drawn);
    // The gear turns with the crank, so the crank takes the gear's motion.
    EXPECT_NEAR(t.m.Bars[t.crank].Omega, 2, 1e-9);
    EXPECT_NEAR(t.m.Bars[t.crank].Alpha, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(t.m.MaxDriverSpeed, 2);

    SetTimeStep(t.m, 1);
    EXPECT_DOUBLE_EQ(t.m.TimeStep, kPi / 360 / 10);
    const double th0 = std::atan2(8.0, 6.0);
    const double gear0 = t.m.Gears[t.gear].Angle;
    for (int k = 1; k <= 500; ++k) {
        ASSERT_EQ(StepMotion(t.m), StepOutcome::Good) << k;
        ASSERT_NEAR(t.m.Gears[t.gear].Omega, 2, 1e-9);
        ASSERT_NEAR(t.m.Gears[t.gear].Alpha, 0.5, 1e-9);
    }
    // The crank advanced 2 * dt per tick (the gear's own angle is not advanced
    // by the stepper but follows its bar).
    const double th = th0 + 2 * 500 * t.m.TimeStep;
    EXPECT_NEAR(t.m.Points[t.p].X, 10 * std::cos(th), 1e-6);
    EXPECT_NEAR(t.m.Points[t.p].Y, 10 * std::sin(th), 1e-6);
    EXPECT_NEAR(t.m.Gears[t.gear].Angle - gear0, 2 * 500 * t.m.TimeStep, 1e-6);
}

TEST(ProxyDrive, AGearThatDoesNotRespondFailsWithoutReferenceBar) {
    GearOnCrank t(true);
    ResetAnalysis(t.m);
    PlanMotion(t.m);
    ASSERT_TRUE(t.m.AnalysisOk);
    CalibrateProxyBar(t.m, t.other, t.gear);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, kFailProxyBar);
    EXPECT_EQ(t.m.FailureRecord.Ref1, t.gear);
    EXPECT_EQ(t.m.FailureRecord.Ref2, -1);
}

TEST(ProxyDrive, MoreThanFiveDegreesPerTickStops) {
    GearOnCrank t;
    ResetAnalysis(t.m);
    PlanMotion(t.m);
    t.m.TimeStep = 6 * kPi / 180 / 2;  // 6 degrees per tick at omega 2
    const double before = t.m.Bars[t.crank].Angle;
    CalibrateProxyBar(t.m, t.crank, t.gear);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, 0);
    EXPECT_DOUBLE_EQ(t.m.Bars[t.crank].Angle, before);
}

// Without any bar pivoted at a fixed point nothing can serve: the message of
// missing conditions, and the gear keeps the relative drive it was given.
TEST(ProxyDrive, NoBarServes) {
    Mechanism m;
    MechanismBuilder b(m);
    const int p = b.AddPoint(6, 8);
    const int q = b.AddPoint(9, 8);
    const int bar = b.AddBar(p, q);
    const int gear = b.AddGear(p, 2);
    ASSERT_TRUE(b.MakeDriverGearRelative(gear, bar, 1, 0));
    ResetAnalysis(m);
    const PlanOutcome out = PlanMotion(m);
    EXPECT_FALSE(m.AnalysisOk);
    EXPECT_TRUE(out.HasMessage);
    EXPECT_EQ(m.ProxyDrive.Active, -1);
    EXPECT_TRUE(m.Gears[gear].IsRelative);
}

}  // namespace
}  // namespace tavolin::testing
