// Planning of the classic groups: each mechanism is built in a few lines as the
// editor makes it; the recorded plan (kinds and arguments) and the first frame
// are checked, and every point sits where it was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/analysis/engine.h"
#include "core/analysis/planner.h"
#include "core/model/predicates.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// Plans a mechanism drawn consistently: planning succeeds with no message and
// reproduces the drawing.
void PlanAsDrawn(Mechanism& m) {
    const auto drawn = Positions(m);
    ResetAnalysis(m);
    const PlanOutcome out = PlanMotion(m);
    EXPECT_FALSE(out.HasMessage) << out.Message.Text;
    EXPECT_TRUE(m.AnalysisOk);
    EXPECT_FALSE(m.AssemblyFailed);
    ExpectAtDrawnPositions(m, drawn);
}

// Four-bar O1(0,0)-A(2,3)-B(8,5)-O2(7,0), crank O1-A driving; `mirror`
// reflects the drawing in the x axis.
struct FourBar {
    Mechanism m;
    int o1, a, b, o2, crank, coupler, rocker;
    explicit FourBar(bool mirror = false) {
        const double s = mirror ? -1 : 1;
        MechanismBuilder bld(m);
        o1 = bld.AddFixedPoint(0, 0);
        a = bld.AddPoint(2, 3 * s);
        b = bld.AddPoint(8, 5 * s);
        o2 = bld.AddFixedPoint(7, 0);
        crank = bld.AddBar(o1, a);
        coupler = bld.AddBar(a, b);
        rocker = bld.AddBar(b, o2);
        bld.MakeDriverBar(crank, 2, 0);
    }
};

TEST(PlanGroups, FourBarCrankThenDyad) {
    FourBar f;
    PlanAsDrawn(f.m);
    ASSERT_EQ(PlanKinds(f.m), (std::vector<int>{1, 2}));
    const BarEndRow& s1 = f.m.Plan.BarEnd[1];
    EXPECT_EQ(std::vector<int>({s1.Bar, s1.RefBar, s1.Joint, s1.Far}),
              std::vector<int>({f.crank, f.crank, f.o1, f.a}));
    EXPECT_EQ(s1.Offset, 0.0);
    const DyadRRRRow& s2 = f.m.Plan.DyadRRR[1];
    EXPECT_EQ(std::vector<int>({s2.Bar1, s2.Bar2, s2.P, s2.Q, s2.R}),
              std::vector<int>({f.coupler, f.rocker, f.a, f.b, f.o2}));
    // O2 lies right of A->B as drawn (y up): the branch is +1, B on the left
    // of A->O2.
    EXPECT_EQ(s2.Branch, 1);
}

TEST(PlanGroups, MirroredFourBarTakesTheOtherBranch) {
    FourBar f(true);
    PlanAsDrawn(f.m);
    ASSERT_EQ(PlanKinds(f.m), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.m.Plan.DyadRRR[1].Branch, -1);
}

// The four-bar in motion: lengths hold, and velocities and accelerations
// match central differences of positions and velocities along the motion
// (a tenth of a degree per tick keeps the differences' own error near 1e-4).
TEST(PlanGroups, FourBarRatesMatchCentralDifferences) {
    FourBar f;
    ResetAnalysis(f.m);
    PlanMotion(f.m);
    SetTimeStep(f.m, 0.1);
    const double dt = f.m.TimeStep;
    PointRec prev = f.m.Points[f.b], cur = prev;
    for (int k = 1; k <= 3600; ++k) {
        ASSERT_EQ(StepMotion(f.m), StepOutcome::Good) << k;
        const PointRec next = f.m.Points[f.b];
        if (k >= 2) {
            ASSERT_NEAR(cur.Vx, (next.X - prev.X) / (2 * dt), 2e-3 * (1 + std::fabs(cur.Vx)));
            ASSERT_NEAR(cur.Vy, (next.Y - prev.Y) / (2 * dt), 2e-3 * (1 + std::fabs(cur.Vy)));
            ASSERT_NEAR(cur.Ax, (next.Vx - prev.Vx) / (2 * dt), 5e-3 * (1 + std::fabs(cur.Ax)));
            ASSERT_NEAR(cur.Ay, (next.Vy - prev.Vy) / (2 * dt), 5e-3 * (1 + std::fabs(cur.Ay)));
        }
        ASSERT_NEAR(Dist(f.m, f.a, f.b), f.m.Bars[f.coupler].Length, 1e-9);
        ASSERT_NEAR(Dist(f.m, f.b, f.o2), f.m.Bars[f.rocker].Length, 1e-9);
        prev = cur;
        cur = next;
    }
}

// Slider-crank: the rod joins the slider's own point on a fixed track.
TEST(PlanGroups, SliderCrankRuleC) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(2, 3);
    const int track = b.AddTrack(-5, -1, 20, -1);
    const int s = b.AddSlider(track, 8, -1);
    const int pin = m.Sliders[s].Point;
    const int crank = b.AddBar(o, a);
    const int rod = b.AddBar(a, pin);
    b.MakeDriverBar(crank, 1, 0);
    PlanAsDrawn(m);
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 3}));
    const DyadRRPRow& r = m.Plan.DyadRRP[1];
    EXPECT_EQ(std::vector<int>({r.P, r.Q, r.Bar, r.Slider, r.Guide}),
              std::vector<int>({a, pin, rod, s, track}));
    EXPECT_FALSE(r.OffsetSide);  // no extension bar
    // The pin lies between the track's ends; A is over the pin's left, so the
    // angle A-pin-EndA is below 90 degrees and EndA is the reference.
    EXPECT_EQ(r.RefEnd, m.Bars[track].EndA);
    EXPECT_DOUBLE_EQ(m.Sliders[s].Position, 13.0);
}

// Inverted slider-crank: the slider is pinned at the crank's end and slides
// along a bar turning about a fixed pivot.
TEST(PlanGroups, InvertedSliderCrankRuleD) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int o2 = b.AddFixedPoint(6, 0);
    const int c = b.AddPoint(0, 4.5);  // the guide's far end, beyond the pin
    const int guide = b.AddBar(o2, c);
    const int s = b.AddSlider(guide, 2, 3);
    const int pin = m.Sliders[s].Point;
    ASSERT_NEAR(m.Points[pin].X, 2, 1e-9);
    const int crank = b.AddBar(o, pin);
    b.MakeDriverBar(crank, 1, 0);
    PlanAsDrawn(m);
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 4}));
    const DyadRPRRow& r = m.Plan.DyadRPR[1];
    EXPECT_EQ(std::vector<int>({r.Slider, r.Guide, r.Arm, r.Pin, r.Block, r.Pivot, r.FarEnd, r.Joint}),
              std::vector<int>({s, guide, 0, pin, pin, o2, c, o2}));
    EXPECT_DOUBLE_EQ(r.Angle, kHalfPi);
    EXPECT_FALSE(r.OffsetSide);  // pin and block coincide
    EXPECT_FALSE(r.ArmSide);
}

// The guide turns about a fixed pivot through an arm welded to it, in both
// orders of picking the weld (the arm side flag follows the orientation).
TEST(PlanGroups, GuideOnAWeldedArmRuleD) {
    for (const bool armFirst : {true, false}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(0, 0);
        const int o2 = b.AddFixedPoint(6, 0);
        const int j = b.AddPoint(6, 2);
        const int c = b.AddPoint(0, 5);
        const int arm = b.AddBar(o2, j);
        const int guide = b.AddBar(j, c);
        ASSERT_GT(armFirst ? b.FixBars(arm, guide) : b.FixBars(guide, arm), 0);
        const int s = b.AddSlider(guide, 3, 3.5);
        const int pin = m.Sliders[s].Point;
        b.MakeDriverBar(b.AddBar(o, pin), 1, 0);
        PlanAsDrawn(m);
        ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 4})) << armFirst;
        const DyadRPRRow& r = m.Plan.DyadRPR[1];
        EXPECT_EQ(std::vector<int>({r.Arm, r.Pivot, r.FarEnd, r.Joint}),
                  std::vector<int>({arm, o2, c, j}));
        EXPECT_DOUBLE_EQ(r.Angle, std::fabs(m.BarFixes[1].FixAngle));
        // Stepping keeps the weld and the lengths.
        SetTimeStep(m, 1);
        for (int k = 0; k < 90; ++k) ASSERT_EQ(StepMotion(m), StepOutcome::Good) << k;
    }
}

// Two sliders, one on a driving bar and one on a fixed track, whose extension
// bars end in the same pin: one kind 5 step, for the lower-numbered slider.
TEST(PlanGroups, TwoSlidersSharingAPinRuleE) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int e = b.AddPoint(10, 2);
    const int arm = b.AddBar(o, e);
    const int track = b.AddTrack(0, 8, 20, 8);
    const int j = b.AddPoint(7, 5);
    const int s1 = b.AddSliderWithExtension(arm, 6, 1, j);
    const int s2 = b.AddSliderWithExtension(track, 7, 8, j);
    ASSERT_GT(s1, 0);
    ASSERT_GT(s2, 0);
    b.MakeDriverBar(arm, 1, 0);
    PlanAsDrawn(m);
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 5}));
    const DyadPRPRow& r = m.Plan.DyadPRP[1];
    EXPECT_EQ(std::vector<int>({r.Slider1, r.Slider2, r.Guide1, r.Guide2}),
              std::vector<int>({s1, s2, arm, track}));
    // Both blocks lie between their guide's ends: EndA is each reference.
    EXPECT_EQ(r.RefEnd1, m.Bars[arm].EndA);
    EXPECT_EQ(r.RefEnd2, m.Bars[track].EndA);
    EXPECT_EQ(r.ExtBar1, b.ExtensionBar(s1));
    EXPECT_EQ(r.ExtBar2, b.ExtensionBar(s2));
}

// Scotch yoke: a slider pinned at the crank's end slides on the extension bar
// of a slider that runs on a fixed track.
TEST(PlanGroups, SliderOnAnotherSlidersExtensionRuleF) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int track = b.AddTrack(-10, -6, 10, -6);
    const int yoke = b.AddSliderWithExtension(track, 2, -6, 2.0, 6.0);
    const int ext = b.ExtensionBar(yoke);
    ASSERT_GT(ext, 0);
    const int s = b.AddSlider(ext, 2, 3);
    const int pin = m.Sliders[s].Point;
    ASSERT_EQ(m.Sliders[s].GuideName, m.Sliders[yoke].Name);
    const int crank = b.AddBar(o, pin);
    b.MakeDriverBar(crank, 1, 0);
    PlanAsDrawn(m);
    // The yoke's far end is placed from its extension bar in the next pass.
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 6, 1}));
    const DyadRPPRow& r = m.Plan.DyadRPP[1];
    EXPECT_EQ(std::vector<int>({r.Slider1, r.Slider2, r.Guide}), std::vector<int>({s, yoke, track}));
    EXPECT_EQ(r.CarriedGuide, ext);
    EXPECT_EQ(std::fabs(r.Angle), kHalfPi);
}

// Six-bar: a four-bar with a second dyad hung on a point carried by its coupler.
TEST(PlanGroups, SixBarRulesHAndB) {
    FourBar f;
    MechanismBuilder b(f.m);
    const int p = b.AddArbPointAlong(f.coupler, 3.0);
    const int q = b.AddPoint(6, 9);
    const int o3 = b.AddFixedPoint(12, 8);
    const int link = b.AddBar(p, q);
    const int rocker2 = b.AddBar(q, o3);
    PlanAsDrawn(f.m);
    ASSERT_EQ(PlanKinds(f.m), (std::vector<int>{1, 2, 8, 2}));
    EXPECT_EQ(f.m.Plan.ArbPoint[1].Record, 1);
    const DyadRRRRow& r = f.m.Plan.DyadRRR[2];
    EXPECT_EQ(std::vector<int>({r.Bar1, r.Bar2, r.P, r.Q, r.R}),
              std::vector<int>({link, rocker2, p, q, o3}));
    EXPECT_EQ(r.ArbP, 1);  // resolved once when recorded
    EXPECT_EQ(r.Branch, PointSide(f.m, p, q, o3) ? 1 : -1);
}

// A driving gear on a fixed centre turns its partner on a fixed centre, which
// is fixed to a bar whose far end is then placed.
TEST(PlanGroups, GearsOnFixedCentresRulesJKAndL) {
    Mechanism m;
    MechanismBuilder b(m);
    const int c1 = b.AddFixedPoint(0, 0);
    const int c2 = b.AddFixedPoint(10, 0);
    const int g1 = b.AddGear(c1, 4);
    const int g2 = b.AddGear(c2, 6);
    ASSERT_EQ(b.MeshOf(g2), 1);
    const int far = b.AddPoint(10, 7);
    const int arm = b.AddBar(c2, far);
    ASSERT_GT(b.FixGearToBar(g2, arm), 0);
    ASSERT_TRUE(b.MakeDriverGear(g1, 3, 0));
    PlanAsDrawn(m);
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{13, 10, 12, 1}));
    EXPECT_EQ(m.Plan.GearOnCarrier[1].Gear, g1);
    const GearMeshRow& k = m.Plan.GearMesh[1];
    EXPECT_EQ(std::vector<int>({k.KnownGear, k.DrivenGear}), std::vector<int>({g1, g2}));
    EXPECT_TRUE(k.External);
    EXPECT_TRUE(m.Plan.GearBarFix[1].GearToBar);
    EXPECT_DOUBLE_EQ(m.Gears[g2].Omega, -3.0 * 4 / 6);
    EXPECT_DOUBLE_EQ(m.Bars[arm].Omega, -2.0);
}

// Planetary train. With the carrier driving, the planet follows through the
// mesh on the carrier (kind 11); with both gears driving, the carrier follows
// from them (kind 15) and its end is placed afterwards.
TEST(PlanGroups, PlanetaryTrainRulesKAndN) {
    for (const bool carrierDrives : {true, false}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(0, 0);
        const int p = b.AddPoint(6, 8);
        const int carrier = b.AddBar(o, p);
        const int sun = b.AddGear(o, 4);
        const int planet = b.AddGear(p, 6);
        ASSERT_EQ(b.MeshOf(planet), 1);
        ASSERT_TRUE(b.MakeDriverGear(sun, 1, 0));
        if (carrierDrives)
            b.MakeDriverBar(carrier, 2, 0);
        else
            ASSERT_TRUE(b.MakeDriverGear(planet, -1, 0));
        PlanAsDrawn(m);
        if (carrierDrives) {
            ASSERT_EQ(PlanKinds(m), (std::vector<int>{1, 13, 11}));
            const GearMeshOnCarrierRow& r = m.Plan.GearMeshOnCarrier[1];
            EXPECT_EQ(std::vector<int>({r.KnownGear, r.DrivenGear, r.Carrier}),
                      std::vector<int>({sun, planet, carrier}));
            // Willis: wp = wc - (4/6)(ws - wc).
            EXPECT_NEAR(m.Gears[planet].Omega, 2 - 4.0 / 6 * (1 - 2), 1e-12);
        } else {
            ASSERT_EQ(PlanKinds(m), (std::vector<int>{13, 15, 1, 13}));
            const GearPairCarrierRow& r = m.Plan.GearPairCarrier[1];
            EXPECT_EQ(std::vector<int>({r.GearA, r.GearB, r.Carrier, r.Case}),
                      std::vector<int>({sun, planet, carrier, 1}));
            // ws - wc = -(6/4)(wp - wc): wc = (4 ws + 6 wp) / 10.
            EXPECT_NEAR(m.Bars[carrier].Omega, (4 * 1.0 + 6 * -1.0) / 10, 1e-12);
        }
    }
}

// The planet driven relative to the carrier: the carrier follows from the sun
// and the planet's relative motion (case 2), and the planet is then put on
// its known centre relative to the solved carrier. The mesh check confirms the
// rim speeds agree in the carrier's frame.
TEST(PlanGroups, PlanetDrivenRelativeToItsCarrier) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(6, 8);
    const int carrier = b.AddBar(o, p);
    const int sun = b.AddGear(o, 4);
    const int planet = b.AddGear(p, 6);
    ASSERT_TRUE(b.MakeDriverGear(sun, 1, 0.3));
    ASSERT_TRUE(b.MakeDriverGearRelative(planet, carrier, -1, 0.1));
    PlanAsDrawn(m);
    ASSERT_EQ(PlanKinds(m), (std::vector<int>{13, 15, 1, 13}));
    EXPECT_EQ(m.Plan.GearPairCarrier[1].Case, 2);
    EXPECT_EQ(m.Plan.GearOnCarrier[2].Gear, planet);
    CheckMeshSpeeds(m);
    EXPECT_FALSE(m.AssemblyFailed);
    EXPECT_NEAR(m.Gears[planet].Omega - m.Bars[carrier].Omega, -1, 1e-9);
}

}  // namespace
}  // namespace tavolin::testing
