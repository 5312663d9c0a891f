// The structure check refuses what cannot be analysed and adds missing
// carrier bars; the frame checks catch what the solvers cannot see.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/checks.h"
#include "mechanism_builder.h"
#include "core/model/queries.h"

namespace tavolin::testing {
namespace {

TEST(CheckStructure, ASliderOnNoTrackIsAskedForByName) {
    Mechanism m;
    MechanismBuilder b(m);
    const int track = b.AddTrack(0, 0, 10, 0);
    b.AddSlider(track, 2, 0);
    b.AddSlider(track, 6, 0);
    const int lone = b.AddSliderAtPoint(b.AddPoint(5, 40));
    ASSERT_EQ(lone, 3);
    ASSERT_EQ(m.Sliders[lone].Guide, 0);
    b.MakeDriverSlider(1, 1, 0);

    UserMessage msg;
    EXPECT_FALSE(CheckStructure(m, msg));
    EXPECT_EQ(msg.Text, "滑块滑块 3在哪个滑道上？");
    EXPECT_EQ(msg.Title, "提醒");
    EXPECT_EQ(msg.Icon, MessageIcon::Information);

    // PlanMotion hands the same message on and plans nothing.
    const PlanOutcome out = PlanMotion(m);
    EXPECT_TRUE(out.HasMessage);
    EXPECT_EQ(out.Message.Text, "滑块滑块 3在哪个滑道上？");
    EXPECT_EQ(m.Plan.PlanLength, 0);
    EXPECT_FALSE(m.AnalysisOk);
}

TEST(CheckStructure, NoDrivingMemberIsRefused) {
    Mechanism m;
    MechanismBuilder b(m);
    b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(1, 1));
    UserMessage msg;
    EXPECT_FALSE(CheckStructure(m, msg));
    EXPECT_EQ(msg.Text, "缺少原动件");
    EXPECT_EQ(msg.Title, "警告");
    EXPECT_EQ(msg.Icon, MessageIcon::Critical);
}

// Two meshing gears: a carrier bar is added only when a centre moves and no
// bar joins the centres yet; it is named with the next bar number.
TEST(CheckStructure, CarrierBarAddedOnlyForAMovingCentre) {
    struct Case {
        bool secondFixed;
        bool barDrawn;
        int barsAdded;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(0, 0);
        const int p = c.secondFixed ? b.AddFixedPoint(-6, -8) : b.AddPoint(-6, -8);
        b.AddBar(b.AddFixedPoint(20, 20), b.AddPoint(21, 21));  // an unrelated bar first
        if (c.barDrawn) b.AddBar(o, p);
        const int g1 = b.AddGear(o, 4);
        b.AddGear(p, 6);
        ASSERT_EQ(m.GearMeshes.count(), 1);
        b.MakeDriverGear(g1, 1, 0);
        const int before = m.Bars.count();
        UserMessage msg;
        ASSERT_TRUE(CheckStructure(m, msg));
        ASSERT_EQ(m.Bars.count(), before + c.barsAdded);
        if (c.barsAdded == 0) continue;
        const BarRec& bar = m.Bars[before + 1];
        EXPECT_EQ(bar.Name, "杆 2");
        EXPECT_EQ(bar.EndA, o);
        EXPECT_EQ(bar.EndB, p);
        EXPECT_DOUBLE_EQ(bar.Length, 10.0);
        // Centre A right of and above B: atan(dy/dx) + pi, the direction to (-6, -8).
        EXPECT_NEAR(bar.Angle, std::atan2(-8.0, -6.0) + 2 * kPi, 1e-12);
        EXPECT_TRUE(bar.LengthKnown && bar.GuideLocked && bar.Confirmed);
        EXPECT_FALSE(bar.OmegaKnown || bar.Solved || bar.IsTrack || bar.IsExtension);
        EXPECT_TRUE(PointOnBar(m, o, before + 1) && PointOnBar(m, p, before + 1));
    }
}

// The carrier bar points from the first gear's centre to the second's: the
// slope's arctangent, a half turn more when it runs to -x, and +-pi/2 while the
// centres are within 1e-6 of the same x.
TEST(CheckStructure, CarrierBarAngleFromTheFirstCentreToTheSecond) {
    struct Case {
        double bx, by, angle;
    };
    const double a = std::atan(0.75);
    for (const Case c : {Case{4, 3, a}, Case{-4, -3, a + kPi}, Case{-4, 3, kPi - a},
                         Case{4, -3, -a}, Case{0, 5, kHalfPi}, Case{0, -5, -kHalfPi},
                         Case{5e-7, -5, -kHalfPi}, Case{-5e-7, 5, kHalfPi}}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int g1 = b.AddGear(b.AddFixedPoint(0, 0), 2);
        b.AddGear(b.AddPoint(c.bx, c.by), 3);
        ASSERT_EQ(m.GearMeshes.count(), 1) << c.bx << " " << c.by;
        b.MakeDriverGear(g1, 1, 0);
        UserMessage msg;
        ASSERT_TRUE(CheckStructure(m, msg));
        ASSERT_EQ(m.Bars.count(), 1);
        EXPECT_NEAR(m.Bars[1].Angle, c.angle, 1e-12) << c.bx << " " << c.by;
    }
}

// A crank O(0,0)-A(3,4) and a coupler A-B(10,4), both of length as drawn.
struct TwoBars {
    Mechanism m;
    int o = 0, a = 0, c = 0, crank = 0, coupler = 0;
    TwoBars() {
        MechanismBuilder b(m);
        o = b.AddFixedPoint(0, 0);
        a = b.AddPoint(3, 4);
        c = b.AddPoint(10, 4);
        crank = b.AddBar(o, a);
        coupler = b.AddBar(a, c);
    }
};

TEST(FrameChecks, BarLengthDriftBeyondATenthOfAPercentFails) {
    TwoBars t;
    CheckBarLengths(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    t.m.Points[t.c].X = 10.0 + 7 * 0.0009;  // within the tolerance
    CheckBarLengths(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    t.m.Points[t.c].X = 10.0 + 7 * 0.0012;
    CheckBarLengths(t.m);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, kFailBarLength);
    EXPECT_EQ(t.m.FailureRecord.Ref1, t.coupler);

    ClearFailure(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, 0);
    EXPECT_EQ(t.m.FailureRecord.Ref1, 0);
}

TEST(FrameChecks, TracksAndZeroLengthBarsAreNotReported) {
    Mechanism m;
    MechanismBuilder b(m);
    const int track = b.AddTrack(0, 0, 10, 0);
    m.Bars[track].Length = 3;  // a track never drifts, whatever its length says
    const int p = b.AddPoint(5, 5);
    const int q = b.AddPoint(6, 6);
    const int bar = b.AddBar(p, q);
    m.Points[q].X = 5;
    m.Points[q].Y = 5;  // ends on the same spot
    m.Bars[bar].Length = 1;
    CheckBarLengths(m);
    EXPECT_FALSE(m.AssemblyFailed);
}

TEST(FrameChecks, FixedAngleKeepsItsMagnitude) {
    TwoBars t;
    const int f = MechanismBuilder(t.m).FixBars(t.crank, t.coupler);
    ASSERT_GT(f, 0);
    CheckFixAngles(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    // The mirror image keeps the magnitude.
    t.m.BarFixes[f].FixAngle = -t.m.BarFixes[f].FixAngle;
    CheckFixAngles(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    t.m.Points[t.c].Y = 4.3;
    CheckFixAngles(t.m);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, kFailBarFix);
    EXPECT_EQ(t.m.FailureRecord.Ref1, f);
}

TEST(FrameChecks, AZeroFixedAngleToleratesNoDeviation) {
    Mechanism m;
    MechanismBuilder b(m);
    const int a = b.AddPoint(0, 0);
    const int o = b.AddPoint(4, 0);
    const int c = b.AddPoint(8, 0);
    const int f = b.FixBars(b.AddBar(a, o), b.AddBar(a, c));
    ASSERT_GT(f, 0);
    EXPECT_EQ(m.BarFixes[f].FixAngle, 0.0);
    CheckFixAngles(m);
    EXPECT_FALSE(m.AssemblyFailed);
    m.Points[c].Y = 0.1;  // about 0.7 degrees, the smallest angle the joint angle resolves
    CheckFixAngles(m);
    EXPECT_TRUE(m.AssemblyFailed);
}

// Two gears on fixed centres, radii 4 and 6, external mesh at distance 10.
struct GearPair {
    Mechanism m;
    int g1 = 0, g2 = 0, centre2 = 0;
    GearPair() {
        MechanismBuilder b(m);
        g1 = b.AddGear(b.AddFixedPoint(0, 0), 4);
        centre2 = b.AddFixedPoint(10, 0);
        g2 = b.AddGear(centre2, 6);
    }
};

TEST(FrameChecks, MeshCentreDistanceWithinOnePercent) {
    GearPair t;
    ASSERT_EQ(t.m.GearMeshes.count(), 1);
    CheckMeshDistances(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    t.m.Points[t.centre2].X = 10.09;
    CheckMeshDistances(t.m);
    EXPECT_FALSE(t.m.AssemblyFailed);
    t.m.Points[t.centre2].X = 10.11;
    CheckMeshDistances(t.m);
    EXPECT_TRUE(t.m.AssemblyFailed);
    EXPECT_EQ(t.m.FailureRecord.Kind, kFailGearMesh);
    EXPECT_EQ(t.m.FailureRecord.Ref1, 1);
}

// On fixed centres without a bar the rim speeds are compared absolutely:
// 4 * 3 = 6 * 2 agree whatever the signs, 6 * 2.1 is off by 5 %.
TEST(FrameChecks, MeshSpeedsCompareRimSpeeds) {
    struct Case {
        double w1, w2, a1, a2;
        bool fails;
    };
    for (const Case c : {Case{3, -2, 0, 0, false}, Case{3, 2.1, 0, 0, true},
                         Case{0, 0, 1.5, -1, false}, Case{0, 0, 1.5, -1.2, true},
                         Case{1e-8, 0, 0, 0, false}}) {
        GearPair t;
        t.m.Gears[t.g1].Omega = c.w1;
        t.m.Gears[t.g2].Omega = c.w2;
        t.m.Gears[t.g1].Alpha = c.a1;
        t.m.Gears[t.g2].Alpha = c.a2;
        CheckMeshSpeeds(t.m);
        EXPECT_EQ(t.m.AssemblyFailed, c.fails) << c.w1 << " " << c.w2 << " " << c.a1 << " " << c.a2;
    }
}

// With a carrier through both centres the speeds are taken relative to it.
TEST(FrameChecks, MeshSpeedsRelativeToTheCarrier) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(10, 0);
    const int carrier = b.AddBar(o, p);
    const int sun = b.AddGear(o, 4);
    const int planet = b.AddGear(p, 6);
    m.Bars[carrier].Omega = 1;
    m.Gears[sun].Omega = 4;          // 4 * (4 - 1) = 12
    m.Gears[planet].Omega = -1;      // 6 * (-1 - 1) = -12
    CheckMeshSpeeds(m);
    EXPECT_FALSE(m.AssemblyFailed);
    m.Bars[carrier].Omega = 0;       // absolute: 16 against 6
    CheckMeshSpeeds(m);
    EXPECT_TRUE(m.AssemblyFailed);
}

}  // namespace
}  // namespace tavolin::testing
