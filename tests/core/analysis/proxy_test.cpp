// The gear proxy drive: a driving gear the gear rules cannot reach drives the
// mechanism through a calibrated bar pivoted at a fixed point.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/engine.h"
#include "core/analysis/proxy.h"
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

// The planned first frame is the drawn one with the calibrated motion: the
// crank OP, OP = (6, 8), turns at 2 with alpha 0.5, so P moves at
// 2 (-8, 6) = (-16, 12) and accelerates at 0.5 (-8, 6) - 4 (6, 8) = (-28, -29).
// A time step left by an earlier run (1 or 6 degrees per tick at this speed)
// is not this run's: it neither turns the crank nor stops the run.
TEST(ProxyDrive, PlannedFirstFrameHoldsTheCalibratedMotion) {
    for (const double staleStep : {0.0, kPi / 180 / 2, 6 * kPi / 180 / 2}) {
        GearOnCrank t;
        t.m.TimeStep = staleStep;
        ResetAnalysis(t.m);
        PlanMotion(t.m);
        ASSERT_TRUE(t.m.AnalysisOk);
        EXPECT_FALSE(t.m.AssemblyFailed) << staleStep;
        EXPECT_NEAR(t.m.Bars[t.crank].Angle, std::atan2(8.0, 6.0), 1e-12) << staleStep;
        const PointRec& p = t.m.Points[t.p];
        EXPECT_NEAR(p.X, 6, 1e-9);
        EXPECT_NEAR(p.Vx, -16, 1e-9);
        EXPECT_NEAR(p.Vy, 12, 1e-9);
        EXPECT_NEAR(p.Ax, -28, 1e-9) << staleStep;
        EXPECT_NEAR(p.Ay, -29, 1e-9) << staleStep;
        EXPECT_NEAR(t.m.Gears[t.gear].Alpha, 0.5, 1e-9) << staleStep;
        SetTimeStep(t.m, 1);
        EXPECT_EQ(StepMotion(t.m), StepOutcome::Good) << staleStep;
    }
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
    // The failed calibration leaves the bar its speeds as they were, here the
    // ones its user gave it, not the last probe's.
    EXPECT_EQ(t.m.Bars[t.other].Omega, 1);
    EXPECT_EQ(t.m.Bars[t.other].Alpha, 0);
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

// A gear welded to its crank and driven relative to that same crank cannot
// respond: its speed relative to the crank is 0 whatever the crank does. The
// calibration fails naming the gear and the crank, and the gear keeps the
// relative drive the user gave it (the trial plan had cleared it).
TEST(ProxyDrive, UnresponsiveRelativeGearKeepsItsRelativeDrive) {
    GearOnCrank t;
    ASSERT_TRUE(MechanismBuilder(t.m).MakeDriverGearRelative(t.gear, t.crank, 1, 0));
    ResetAnalysis(t.m);
    PlanMotion(t.m);
    ASSERT_EQ(t.m.ProxyDrive.Active, 1);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, kFailProxyBar);
    EXPECT_EQ(t.m.FailureRecord.Ref1, t.gear);
    EXPECT_EQ(t.m.FailureRecord.Ref2, t.crank);
    EXPECT_TRUE(t.m.Gears[t.gear].IsRelative);
    EXPECT_EQ(t.m.Gears[t.gear].RefBar, t.crank);
    // The crank keeps the speeds it had, not those of the last probe.
    EXPECT_EQ(t.m.Bars[t.crank].Omega, 0);
    EXPECT_EQ(t.m.Bars[t.crank].Alpha, 0);
}


// A four-bar O-P-R-F whose crank O-P is the only bar a gear can be driven
// through; `atCrank` welds the gear to the crank at P, otherwise to the
// rocker F-R at R. Nothing else drives the mechanism.
struct GearOnFourBar {
    Mechanism m;
    int o, p, r, f, crank, coupler, rocker, gear;
    GearOnFourBar(double px, double py, double rx, double ry, double fx, double fy, bool atCrank) {
        MechanismBuilder b(m);
        o = b.AddFixedPoint(0, 0);
        p = b.AddPoint(px, py);
        r = b.AddPoint(rx, ry);
        f = b.AddFixedPoint(fx, fy);
        crank = b.AddBar(o, p);
        coupler = b.AddBar(p, r);
        rocker = b.AddBar(f, r);
        gear = b.AddGear(atCrank ? p : r, 1);
        b.FixGearToBar(gear, atCrank ? crank : rocker);
    }
    double Cross(int a, int b, int c, int d) const {  // (b - a) x (d - c)
        return (m.Points[b].X - m.Points[a].X) * (m.Points[d].Y - m.Points[c].Y) -
               (m.Points[b].Y - m.Points[a].Y) * (m.Points[d].X - m.Points[c].X);
    }
};

// Driven relative to the coupler, the gear on the crank gets the speeds the
// user gave it relative to the coupler, whose own speeds follow the crank's.
TEST(ProxyDrive, RelativeTargetIsMetRelativeToTheReferenceBar) {
    GearOnFourBar t(3, 4, 10, 6, 12, 0, true);
    ASSERT_TRUE(MechanismBuilder(t.m).MakeDriverGearRelative(t.gear, t.coupler, 1.5, -0.5));
    ResetAnalysis(t.m);
    PlanMotion(t.m);
    ASSERT_TRUE(t.m.AnalysisOk);
    ASSERT_EQ(t.m.ProxyDrive.ProxyBar, t.crank);
    ASSERT_FALSE(t.m.AssemblyFailed);
    const GearRec& g = t.m.Gears[t.gear];
    const BarRec& c = t.m.Bars[t.coupler];
    EXPECT_NEAR(g.Omega - c.Omega, 1.5, 1e-9);
    EXPECT_NEAR(g.Alpha - c.Alpha, -0.5, 1e-9);
    EXPECT_TRUE(g.IsRelative);
    // Each tick calibrates where the crank stands and then turns it one step,
    // over which the coupler's ratio to the crank changes a little.
    SetTimeStep(t.m, 1);
    for (int k = 1; k <= 200; ++k) {
        ASSERT_EQ(StepMotion(t.m), StepOutcome::Good) << k;
        ASSERT_NEAR(g.Omega - c.Omega, 1.5, 1e-3) << k;
        ASSERT_NEAR(g.Alpha - c.Alpha, -0.5, 1e-2) << k;
    }
}

// Near the rocker's extreme the gear on the rocker answers a unit crank speed
// with only k = (P - O) x (R - P) / ((R - F) x (R - P)), about -0.008: the
// probing goes on past d = 1 and still finds the crank speed 2 / k.
TEST(ProxyDrive, WeakResponseIsProbedFurther) {
    GearOnFourBar t(2, 0, 10, 0.2, 10, -6, false);
    ASSERT_TRUE(MechanismBuilder(t.m).MakeDriverGear(t.gear, 2, 0.5));
    const double k = t.Cross(t.o, t.p, t.p, t.r) / t.Cross(t.f, t.r, t.p, t.r);
    ASSERT_LT(std::fabs(k), 0.01);
    ResetAnalysis(t.m);
    PlanMotion(t.m);
    ASSERT_TRUE(t.m.AnalysisOk);
    ASSERT_EQ(t.m.ProxyDrive.ProxyBar, t.crank);
    ASSERT_FALSE(t.m.AssemblyFailed);
    EXPECT_NEAR(t.m.Bars[t.crank].Omega, 2 / k, 1e-6 * std::fabs(2 / k));
    EXPECT_NEAR(t.m.Gears[t.gear].Omega, 2, 1e-9);
    // The crank turns at about 250 here: the gear's acceleration at zero crank
    // acceleration is some 25000, which costs the unit probe a few digits.
    EXPECT_NEAR(t.m.Gears[t.gear].Alpha, 0.5, 1e-4);
}

}  // namespace
}  // namespace tavolin::testing
