// The mechanism builder makes elements as the editor does: names, Ids, the
// flags at creation, the new-bar angle rule, sliders taking the bars drawn
// through them, automatic gear meshing and the values the windows store.
#include <gtest/gtest.h>

#include <cmath>

#include "mechanism_builder.h"
#include "core/model/queries.h"

namespace tavolin::testing {
namespace {

TEST(MechanismBuilder, PointsAndBarsCarryTheEditorsNamesFlagsAndAngles) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(-3, 4);
    const int c = b.AddPoint(-3, -1);
    const int crank = b.AddBar(o, a);
    const int down = b.AddBar(a, c);

    EXPECT_EQ(m.Points[a].Name, "点 2");
    EXPECT_EQ(m.Points[a].Id, 2);
    EXPECT_TRUE(m.Points[o].Known && m.Points[o].IsJoint && m.Points[o].IsFixed);
    EXPECT_TRUE(!m.Points[a].Known && m.Points[a].IsJoint && !m.Points[a].IsFixed);

    const BarRec& r = m.Bars[crank];
    EXPECT_EQ(r.Name, "杆 1");
    EXPECT_EQ(r.Id, 1);
    EXPECT_DOUBLE_EQ(r.Length, 5.0);
    // To -x: atan(4 / -3) + pi, i.e. the true direction of (-3, 4).
    EXPECT_DOUBLE_EQ(r.Angle, std::atan(4.0 / -3.0) + kPi);
    EXPECT_NEAR(r.Angle, std::atan2(4.0, -3.0), 1e-12);
    EXPECT_TRUE(r.LengthKnown && r.GuideLocked);
    EXPECT_FALSE(r.OmegaKnown || r.AngleKnown || r.AlphaKnown || r.Solved || r.Confirmed ||
                 r.IsTrack || r.IsExtension);
    EXPECT_DOUBLE_EQ(m.Bars[down].Angle, -kHalfPi);  // straight down

    EXPECT_EQ(b.AddBar(a, o), -1);  // a bar already carries both
    EXPECT_EQ(b.AddBar(a, a), -1);
    EXPECT_EQ(m.Bars.count(), 2);

    // A carried point snaps onto the bar along its dominant axis (here y).
    const int p = b.AddArbPoint(crank, 0, 2);
    EXPECT_DOUBLE_EQ(m.Points[p].X, -1.5);
    EXPECT_DOUBLE_EQ(m.Points[p].Y, 2.0);
    ASSERT_EQ(m.ArbPoints.count(), 1);
    EXPECT_EQ(m.ArbPoints[1].Bar, crank);
    EXPECT_EQ(m.ArbPoints[1].RefPoint, o);
    EXPECT_DOUBLE_EQ(m.ArbPoints[1].Distance, 2.5);
}

TEST(MechanismBuilder, SlidersTakeTheirGuides) {
    Mechanism m;
    MechanismBuilder b(m);
    const int j = b.AddPoint(5, 0.5);
    const int waiting = b.AddSliderAtPoint(j);
    EXPECT_EQ(m.Sliders[waiting].Guide, 0);
    EXPECT_EQ(b.AddSliderAtPoint(j), -1);  // one block per point

    const int track = b.AddTrack(0, 0, 10, 0);
    const BarRec& t = m.Bars[track];
    EXPECT_EQ(t.Name, "道 1");
    EXPECT_TRUE(t.LengthKnown && t.OmegaKnown && t.AngleKnown && t.AlphaKnown && t.Solved &&
                t.GuideLocked && t.IsTrack);
    EXPECT_FALSE(t.Confirmed || t.IsExtension);
    EXPECT_TRUE(m.Points[t.EndA].Known && !m.Points[t.EndA].IsJoint);
    EXPECT_FALSE(b.FixPoint(t.EndA));  // a track end never becomes a pivot
    EXPECT_EQ(b.AddGear(t.EndA, 1), -1);
    // A pivot put on the track is snapped onto it and carried by it.
    const int pivot = b.AddFixedPointOnBar(track, 7, 0.4);
    EXPECT_DOUBLE_EQ(m.Points[pivot].Y, 0.0);
    EXPECT_TRUE(m.Points[pivot].IsFixed);
    ASSERT_EQ(m.ArbPoints.count(), 1);
    EXPECT_EQ(m.ArbPoints[1].Bar, track);
    EXPECT_DOUBLE_EQ(m.ArbPoints[1].Distance, 7.0);
    // The block was within t50 of the new track, so the track is its guide.
    EXPECT_EQ(m.Sliders[waiting].Guide, track);
    EXPECT_EQ(m.Sliders[waiting].GuideName, "道 1");

    // With extension bar: the block ends at the foot of the perpendicular
    // from the far end, and its extension bar carries its name.
    const int s = b.AddSliderWithExtension(track, 2, 1, 3.0, 4.0);
    const SliderRec& sl = m.Sliders[s];
    EXPECT_EQ(sl.Name, "滑块 2");
    EXPECT_DOUBLE_EQ(m.Points[sl.Point].X, 3.0);
    EXPECT_DOUBLE_EQ(m.Points[sl.Point].Y, 0.0);
    EXPECT_TRUE(sl.HasExtension && sl.ExtLengthKnown);
    EXPECT_DOUBLE_EQ(sl.ExtLength, 4.0);
    const int ext = b.ExtensionBar(s);
    ASSERT_EQ(ext, m.Bars.count());
    EXPECT_EQ(m.Bars[ext].Name, "滑块 2");
    EXPECT_TRUE(m.Bars[ext].IsExtension && m.Bars[ext].LengthKnown && !m.Bars[ext].GuideLocked);
    EXPECT_DOUBLE_EQ(m.Bars[ext].Angle, kHalfPi);
    EXPECT_EQ(b.AddBar(sl.Point, j), -1);  // a block with extension bar takes no bar

    // Only a block on a track can drive; Position is the pin's distance from
    // the track's end A.
    EXPECT_TRUE(b.MakeDriverSlider(s, 2, 0));
    EXPECT_TRUE(b.MakeDriverSlider(s, 2, 0));
    EXPECT_EQ(m.DriverSliders.count(), 1);
    EXPECT_DOUBLE_EQ(sl.Position, 3.0);
    const int crankPin = b.AddPoint(0, 5);
    const int bar = b.AddBar(crankPin, j);
    const int onBar = b.AddSlider(bar, 1, 4);
    EXPECT_FALSE(b.MakeDriverSlider(onBar, 1, 0));
    EXPECT_FALSE(b.ConfirmSlider(onBar));  // its window cannot be opened
}

TEST(MechanismBuilder, GearsMeshWhenDrawnTouching) {
    Mechanism m;
    MechanismBuilder b(m);  // t100 = 1.8
    const int c1 = b.AddFixedPoint(0, 0);
    const int c2 = b.AddFixedPoint(30, 0);
    const int c3 = b.AddFixedPoint(0, 60);
    const int g1 = b.AddGear(c1, 10);
    const int g2 = b.AddGear(c2, 19);   // 1 short of touching: takes 20
    const int g3 = b.AddGear(c3, 30);   // far from both: no mesh
    const int ring = b.AddGear(b.AddPoint(1, 0), 12);  // around g1, internal: 10 + 1

    EXPECT_DOUBLE_EQ(m.Gears[g2].Radius, 20.0);
    ASSERT_EQ(b.MeshOf(g2), 1);
    EXPECT_EQ(m.GearMeshes[1].GearA, g1);
    EXPECT_TRUE(m.GearMeshes[1].External);
    EXPECT_EQ(b.MeshOf(g3), -1);
    EXPECT_DOUBLE_EQ(m.Gears[ring].Radius, 11.0);
    ASSERT_EQ(b.MeshOf(ring), 2);
    EXPECT_FALSE(m.GearMeshes[2].External);

    // The window takes the diameter; an unconfirmed partner adapts its radius.
    EXPECT_TRUE(b.ConfirmGear(g1, 18));
    EXPECT_DOUBLE_EQ(m.Gears[g1].Radius, 9.0);
    EXPECT_TRUE(m.Gears[g1].Confirmed);
    EXPECT_DOUBLE_EQ(m.Gears[g2].Radius, 21.0);    // 30 - 9
    EXPECT_DOUBLE_EQ(m.Gears[ring].Radius, 10.0);  // the ring stays outside: 1 + 9
    // Now g1 is confirmed: a new diameter of g2 moves g2's centre.
    EXPECT_TRUE(b.MakeDriverGear(g2, 1, 0));
    EXPECT_TRUE(b.ConfirmGear(g2, 40));
    EXPECT_DOUBLE_EQ(m.Points[c2].X, 29.0);  // 9 + 20
    EXPECT_EQ(m.DriverGears.count(), 0);
}

TEST(MechanismBuilder, FixesAndBarWindows) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 1);
    const int c = b.AddPoint(2, 0);
    const int b1 = b.AddBar(o, a);
    const int b2 = b.AddBar(a, c);
    const int fix = b.FixBars(b1, b2);
    ASSERT_EQ(fix, 1);
    // At a from o to c: a right angle, clockwise.
    EXPECT_NEAR(std::fabs(m.BarFixes[fix].FixAngle), kHalfPi, 1e-9);
    EXPECT_EQ(m.BarFixes[fix].FarA, o);
    EXPECT_EQ(m.BarFixes[fix].FarB, c);
    EXPECT_EQ(b.FixBars(b2, b1), -1);

    b.MakeDriverBar(b1, 1, 0);
    b.MakeDriverBar(b1, 2, 0);
    EXPECT_EQ(m.DriverBars.count(), 1);
    EXPECT_DOUBLE_EQ(m.Bars[b1].Length, 1.414214);  // as the window shows it
    EXPECT_TRUE(m.Bars[b1].AngleKnown && m.Bars[b1].Confirmed);
    b.ConfirmBar(b1, 3);
    EXPECT_EQ(m.DriverBars.count(), 0);
    EXPECT_DOUBLE_EQ(m.Bars[b1].Length, 3.0);
    EXPECT_FALSE(m.Bars[b1].AngleKnown);

    const int g = b.AddGear(a, 0.5);
    EXPECT_EQ(b.FixGearToBar(g, b1), 1);
    EXPECT_EQ(b.FixGearToBar(g, b1), -1);
    EXPECT_DOUBLE_EQ(m.GearFixes[1].FixAngle, m.Bars[b1].Angle);
    EXPECT_FALSE(b.MakeDriverGearRelative(b.AddGear(b.AddPoint(9, 9), 1), b1, 1, 0));
}

}  // namespace
}  // namespace tavolin::testing
