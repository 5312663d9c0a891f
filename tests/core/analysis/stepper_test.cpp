// The analysis reset, the time step and the motion tick.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/engine.h"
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
    const int g2 = b.AddGear(b.AddFixedPoint(35, 0), 3);  // meshes with g1
    b.MakeDriverBar(crank, 1, 0);
    b.MakeDriverSlider(s2, 1, 0);
    b.MakeDriverGear(g1, 1, 0);
    const int g3 = b.AddGear(a, 1);  // driven relative to the crank
    ASSERT_TRUE(b.MakeDriverGearRelative(g3, crank, 1, 0));
    ASSERT_EQ(m.GearMeshes.count(), 1);
    for (PointRec& p : m.Points) p.Known = true;
    for (BarRec& bar : m.Bars) bar.Solved = bar.OmegaKnown = bar.AngleKnown = bar.AlphaKnown = true;
    for (GearRec& g : m.Gears) g.Solved = g.OmegaKnown = g.AlphaKnown = g.PhaseKnown = true;
    for (GearMeshRec& mesh : m.GearMeshes) mesh.Solved = true;
    m.FailureRecord.Kind = 2;
    m.FailureRecord.Ref1 = 7;
    m.AnalysisOk = m.AssemblyFailed = m.FrameReversed = true;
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
    EXPECT_FALSE(m.Gears[g2].OmegaKnown || m.Gears[g2].AlphaKnown || m.Gears[g2].PhaseKnown);
    EXPECT_FALSE(m.Gears[g3].OmegaKnown || m.Gears[g3].AlphaKnown || m.Gears[g3].PhaseKnown);
    EXPECT_TRUE(m.Gears[g3].IsRelative);
    EXPECT_FALSE(m.GearMeshes[1].Solved);
    EXPECT_EQ(m.FailureRecord.Kind, 0);
    EXPECT_EQ(m.FailureRecord.Ref1, 7);  // only the kind is cleared
    EXPECT_FALSE(m.AnalysisOk || m.AssemblyFailed || m.FrameReversed);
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


// A crank (omega 2, alpha 0.3), a slider (1.5, -0.2) and a gear (-1, 0.1)
// drive; a bar between two fixed pivots claims a length of 6 for a distance
// of 5, so every frame fails the length check. Strict mode stops with the
// drivers one step on; the reciprocating mode turns every driver round each
// tick: after tick 1 the crank stands at theta0 + 2 dt - 4 dt, after tick 2
// back at theta0, and likewise the slider and the gear.
TEST(StepMotion, FailedFrameStopsOrTurnsEveryDriverRound) {
    for (const bool reciprocating : {false, true}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int crank = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(3, 4));
        const int s = b.AddSlider(b.AddTrack(0, -5, 10, -5), 4, -5);
        const int g = b.AddGear(b.AddFixedPoint(30, 0), 2);
        const int broken = b.AddBar(b.AddFixedPoint(20, 20), b.AddFixedPoint(25, 20));
        b.MakeDriverBar(crank, 2, 0.3);
        ASSERT_TRUE(b.MakeDriverSlider(s, 1.5, -0.2));
        ASSERT_TRUE(b.MakeDriverGear(g, -1, 0.1));
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        m.ReciprocatingMode = reciprocating;
        m.Bars[broken].Length = 6;
        const double dt = m.TimeStep;
        const double th0 = m.Bars[crank].Angle, s0 = m.Sliders[s].Position, ph0 = m.Gears[g].Angle;
        const BarRec& bar = m.Bars[crank];
        const SliderRec& sl = m.Sliders[s];
        const GearRec& gear = m.Gears[g];
        if (!reciprocating) {
            EXPECT_EQ(StepMotion(m), StepOutcome::Failed);
            EXPECT_TRUE(m.AssemblyFailed);
            EXPECT_FALSE(m.FrameReversed);
            EXPECT_EQ(m.FailureRecord.Kind, kFailBarLength);
            EXPECT_EQ(m.FailureRecord.Ref1, broken);
            EXPECT_NEAR(bar.Angle, th0 + 2 * dt, 1e-12);
            EXPECT_EQ(bar.Omega, 2);
            EXPECT_NEAR(sl.Position, s0 + 1.5 * dt, 1e-12);
            EXPECT_NEAR(gear.Angle, ph0 - dt, 1e-12);
            continue;
        }
        EXPECT_EQ(StepMotion(m), StepOutcome::Reversed);
        EXPECT_FALSE(m.AssemblyFailed);
        EXPECT_TRUE(m.FrameReversed);  // shown, but no data
        EXPECT_EQ(m.FailureRecord.Kind, kFailBarLength);  // kept for the display
        EXPECT_EQ(m.FailureRecord.Ref1, broken);
        EXPECT_EQ(bar.Omega, -2);
        EXPECT_EQ(bar.Alpha, -0.3);
        EXPECT_NEAR(bar.Angle, th0 - 2 * dt, 1e-12);
        EXPECT_EQ(sl.Velocity, -1.5);
        EXPECT_EQ(sl.Accel, 0.2);
        EXPECT_NEAR(sl.Position, s0 - 1.5 * dt, 1e-12);
        EXPECT_EQ(gear.Omega, 1);
        EXPECT_EQ(gear.Alpha, -0.1);
        EXPECT_NEAR(gear.Angle, ph0 + dt, 1e-12);
        EXPECT_EQ(StepMotion(m), StepOutcome::Reversed);
        EXPECT_TRUE(m.FrameReversed);
        EXPECT_EQ(bar.Omega, 2);
        EXPECT_NEAR(bar.Angle, th0, 1e-12);
        EXPECT_EQ(sl.Velocity, 1.5);
        EXPECT_NEAR(sl.Position, s0, 1e-12);
        EXPECT_EQ(gear.Omega, -1);
        EXPECT_NEAR(gear.Angle, ph0, 1e-12);
    }
}

}  // namespace
}  // namespace tavolin::testing
