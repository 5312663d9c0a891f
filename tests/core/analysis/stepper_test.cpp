// The analysis reset, the time step and the motion tick.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/engine.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

TEST(ResetAnalysis, PerFrameFlagsToTheirStartingValues) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(3, 4);
    const int crank = b.AddBar(o, a);
    const int other = b.AddBar(a, b.AddPoint(6, 0));
    const int track = b.AddTrack(0, -5, 10, -5);
    const int s1 = b.AddSlider(track, 2, -5);
    const int s2 = b.AddSlider(track, 6, -5);
    const int g1 = b.AddGear(b.AddFixedPoint(30, 0), 2);
    const int g2 = b.AddGear(b.AddFixedPoint(40, 0), 3);
    b.MakeDriverBar(crank, 1, 0);
    b.MakeDriverSlider(s2, 1, 0);
    b.MakeDriverGear(g1, 1, 0);
    for (PointRec& p : m.Points) p.Known = true;
    for (BarRec& bar : m.Bars) bar.Solved = bar.OmegaKnown = bar.AngleKnown = bar.AlphaKnown = true;
    for (GearRec& g : m.Gears) g.Solved = true;
    for (GearMeshRec& mesh : m.GearMeshes) mesh.Solved = true;
    m.FailureRecord.Kind = 2;
    m.FailureRecord.Ref1 = 7;
    m.AnalysisOk = m.AssemblyFailed = true;
    m.ProxyDrive = {1, 2, 3};
    m.Plan.PlanLength = 3;
    m.Plan.DyadRRR.Count = 2;

    ResetAnalysis(m);
    EXPECT_TRUE(m.Points[o].Known);                    // fixed
    EXPECT_TRUE(m.Points[m.Bars[track].EndA].Known);   // track end, not a joint
    EXPECT_FALSE(m.Points[a].Known);
    EXPECT_TRUE(m.Bars[crank].Solved && m.Bars[crank].OmegaKnown && m.Bars[crank].AlphaKnown);
    EXPECT_TRUE(m.Bars[track].Solved && m.Bars[track].AngleKnown);
    EXPECT_FALSE(m.Bars[other].Solved || m.Bars[other].OmegaKnown || m.Bars[other].AngleKnown);
    EXPECT_FALSE(m.Sliders[s1].Known);
    EXPECT_TRUE(m.Sliders[s2].Known);
    EXPECT_FALSE(m.Gears[g1].Solved);
    EXPECT_TRUE(m.Gears[g1].OmegaKnown && m.Gears[g1].AlphaKnown && m.Gears[g1].PhaseKnown);
    EXPECT_FALSE(m.Gears[g2].OmegaKnown || m.Gears[g2].PhaseKnown);
    EXPECT_FALSE(m.GearMeshes[1].Solved);
    EXPECT_EQ(m.FailureRecord.Kind, 0);
    EXPECT_EQ(m.FailureRecord.Ref1, 7);  // only the kind is cleared
    EXPECT_FALSE(m.AnalysisOk || m.AssemblyFailed);
    EXPECT_EQ(m.ProxyDrive.Active, 0);
    EXPECT_EQ(m.Plan.PlanLength, 0);
    EXPECT_EQ(m.Plan.DyadRRR.Count, 0);
}

// The fastest driver turns one degree per tick: drivers of 2 and -5 rad per
// time unit give pi/900; without driving bars or gears the speed counts as 3.
TEST(SetTimeStep, FastestDriverTurnsOneDegree) {
    struct Case {
        double maxSpeed;
        Ref proxy;
        double expected;
    };
    for (const Case c : {Case{5, 0, kPi / 900}, Case{0, 0, kPi / 540}, Case{0.0009, 0, kPi / 540},
                         Case{5, 1, kPi / 9000}}) {
        Mechanism m;
        m.MaxDriverSpeed = c.maxSpeed;
        m.ProxyDrive.Active = c.proxy;
        SetTimeStep(m, 1);
        EXPECT_DOUBLE_EQ(m.TimeStep, c.expected) << c.maxSpeed;
    }
}

TEST(SetTimeStep, FromPlannedDrivers) {
    {
        Mechanism m;
        MechanismBuilder b(m);
        b.MakeDriverBar(b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(3, 4)), 2, 0);
        b.MakeDriverBar(b.AddBar(b.AddFixedPoint(20, 0), b.AddPoint(23, 4)), -5, 0);
        ResetAnalysis(m);
        PlanMotion(m);
        SetTimeStep(m, 1);
        EXPECT_DOUBLE_EQ(m.TimeStep, kPi / 900);
    }
    {
        // Only a driving slider: MaxDriverSpeed 0, the plan is empty and the
        // slider is placed on its track.
        Mechanism m;
        MechanismBuilder b(m);
        const int track = b.AddTrack(0, 0, 10, 0);
        const int s = b.AddSlider(track, 4, 0);
        ASSERT_TRUE(b.MakeDriverSlider(s, 2, 0));
        ResetAnalysis(m);
        PlanMotion(m);
        EXPECT_TRUE(m.AnalysisOk);
        EXPECT_EQ(m.Plan.PlanLength, 0);
        EXPECT_DOUBLE_EQ(m.MaxDriverSpeed, 0.0);
        SetTimeStep(m, 1);
        EXPECT_DOUBLE_EQ(m.TimeStep, kPi / 540);
        EXPECT_DOUBLE_EQ(m.MaxDriverSpeed, 3.0);
        // A tick only advances the driver and runs the checks.
        EXPECT_EQ(StepMotion(m), StepOutcome::Good);
        EXPECT_NEAR(m.Points[m.Sliders[s].Point].X, 4 + 2 * kPi / 540, 1e-12);
        EXPECT_NEAR(m.Points[m.Sliders[s].Point].Vx, 2, 1e-12);
    }
}

// A driving crank of length 5 at omega 2, alpha 0: after k ticks its moving
// end is at 5 (cos, sin)(theta0 + 2 k dt), its velocity 2 x r, its
// acceleration -4 r.
TEST(StepMotion, CrankEndFollowsItsRotation) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(3, 4);
    const int crank = b.AddBar(o, a);
    b.MakeDriverBar(crank, 2, 0);
    ResetAnalysis(m);
    ASSERT_FALSE(PlanMotion(m).HasMessage);
    SetTimeStep(m, 1);
    const double th0 = std::atan2(4.0, 3.0);
    for (int k = 1; k <= 720; ++k) {
        ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        const double th = th0 + 2 * k * m.TimeStep;
        const PointRec& p = m.Points[a];
        ASSERT_NEAR(p.X, 5 * std::cos(th), 1e-6);
        ASSERT_NEAR(p.Y, 5 * std::sin(th), 1e-6);
        ASSERT_NEAR(p.Vx, -2 * p.Y, 1e-6);
        ASSERT_NEAR(p.Vy, 2 * p.X, 1e-6);
        ASSERT_NEAR(p.Ax, -4 * p.X, 1e-6);
        ASSERT_NEAR(p.Ay, -4 * p.Y, 1e-6);
    }
}

// The welded pair turns as one rigid body about the fixed pivot.
TEST(StepMotion, WeldedBarsTurnAsOneBody) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int c = b.AddPoint(9, 2);
    const int a = b.AddPoint(3, 4);
    const int crank = b.AddBar(o, a);
    b.FixBars(crank, b.AddBar(a, c));
    b.MakeDriverBar(crank, -1.5, 0);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    const double r = std::hypot(9.0, 2.0), th0 = std::atan2(2.0, 9.0);
    for (int k = 1; k <= 400; ++k) {
        ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        const double th = th0 - 1.5 * k * m.TimeStep;
        ASSERT_NEAR(m.Points[c].X, r * std::cos(th), 1e-6);
        ASSERT_NEAR(m.Points[c].Y, r * std::sin(th), 1e-6);
    }
}

}  // namespace
}  // namespace tavolin::testing
