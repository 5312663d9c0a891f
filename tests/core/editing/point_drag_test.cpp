// Dragging points of a drawing: where the point goes, what the bars on it,
// the points they carry and the blocks on them do, against distances worked
// by hand on a crank-rocker O2 A B O4 (crank 2, coupler 7, rocker 9, frame 6).
#include <gtest/gtest.h>

#include <cmath>

#include "core/editing/edit_history.h"
#include "core/editing/point_drag.h"
#include "mechanism_builder.h"

namespace tavolin {
namespace {

using testing::MechanismBuilder;

double Dist(const Mechanism& m, int p, int q) {
    return std::hypot(m.Points[p].X - m.Points[q].X, m.Points[p].Y - m.Points[q].Y);
}

struct FourBar {
    Mechanism m;
    int o2 = 0, a = 0, b = 0, o4 = 0, crank = 0, coupler = 0, rocker = 0;
    FourBar() {
        MechanismBuilder mb(m);
        o2 = mb.AddFixedPoint(0, 0);
        a = mb.AddPoint(2, 0);
        b = mb.AddPoint(0, std::sqrt(45.0));  // 7 from A, 9 from O4
        o4 = mb.AddFixedPoint(6, 0);
        crank = mb.AddBar(o2, a);
        coupler = mb.AddBar(a, b);
        rocker = mb.AddBar(b, o4);
        mb.MakeDriverBar(crank, 1, 0);
    }
};

constexpr double kTol = 1.0;  // the pick tolerance in user units

TEST(PointDrag, FreePointsFollowTheCursorAndTheirBarsTakeTheNewLengths) {
    struct Case {
        const char* name;
        int FourBar::*point;
        double x, y;
    } cases[] = {{"fixed pivot O4", &FourBar::o4, 7.5, 1.25}, {"joint B", &FourBar::b, -1.5, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FourBar f;
        const int p = f.*c.point;
        PointDrag d;
        ASSERT_EQ(d.begin(f.m, {}, f.m.Points[p].X + 0.3, f.m.Points[p].Y - 0.2, kTol), DragStart::Started);
        EXPECT_EQ(d.point(), p);
        d.moveTo(f.m, 3, 3);  // an intermediate step leaves no trace
        d.moveTo(f.m, c.x, c.y);
        EXPECT_EQ(f.m.Points[p].X, c.x);
        EXPECT_EQ(f.m.Points[p].Y, c.y);
        const double bx = f.m.Points[f.b].X, by = f.m.Points[f.b].Y;
        const double ox = f.m.Points[f.o4].X, oy = f.m.Points[f.o4].Y;
        EXPECT_NEAR(f.m.Bars[f.rocker].Length, std::hypot(bx - ox, by - oy), 1e-12);
        EXPECT_NEAR(f.m.Bars[f.coupler].Length, std::hypot(bx - 2, by), 1e-12);
        EXPECT_EQ(f.m.Bars[f.crank].Length, 2);  // not on the point: untouched
        ASSERT_NE(d.end(), nullptr);
        EXPECT_FALSE(d.active());
    }
}

TEST(PointDrag, OneLockedBarHoldsThePointOnItsCircleTwoRefuse) {
    FourBar f;
    BarLocks locks(static_cast<std::size_t>(f.m.Bars.count() + 1), false);
    locks[static_cast<std::size_t>(f.coupler)] = true;
    PointDrag d;
    ASSERT_EQ(d.begin(f.m, locks, 0, std::sqrt(45.0), kTol), DragStart::Started);
    EXPECT_EQ(d.lockedBar(), f.coupler);
    // The cursor at (2 + 3, 4) from A = (2, 0): direction (3, 4) / 5, radius 7.
    d.moveTo(f.m, 5, 4);
    EXPECT_NEAR(f.m.Points[f.b].X, 2 + 7 * 0.6, 1e-12);
    EXPECT_NEAR(f.m.Points[f.b].Y, 7 * 0.8, 1e-12);
    EXPECT_EQ(f.m.Bars[f.coupler].Length, 7);
    EXPECT_NEAR(f.m.Bars[f.rocker].Length, std::hypot(6.2 - 6, 5.6), 1e-12);

    locks[static_cast<std::size_t>(f.rocker)] = true;
    const Mechanism before = f.m;
    PointDrag refused;
    EXPECT_EQ(refused.begin(f.m, locks, f.m.Points[f.b].X, f.m.Points[f.b].Y, kTol), DragStart::TwoLocks);
    EXPECT_FALSE(refused.active());
    refused.moveTo(f.m, 0, 0);
    EXPECT_TRUE(SameTables(before, f.m));
    // A locked bar elsewhere does not hold the fixed pivot O2.
    EXPECT_EQ(refused.begin(f.m, locks, 0, 0, kTol), DragStart::Started);
}

TEST(PointDrag, CarriedPointKeepsItsDistanceAlongTheBar) {
    FourBar f;
    MechanismBuilder mb(f.m);
    const int e = mb.AddArbPointAlong(f.coupler, 3);  // 3 from A towards B
    ASSERT_GT(e, 0);
    PointDrag d;
    ASSERT_EQ(d.begin(f.m, {}, 0, std::sqrt(45.0), kTol), DragStart::Started);
    d.moveTo(f.m, 2 + 8, 6);  // B at (10, 6): A to B is (8, 6), 10 long
    EXPECT_NEAR(f.m.Points[e].X, 2 + 3 * 0.8, 1e-12);
    EXPECT_NEAR(f.m.Points[e].Y, 3 * 0.6, 1e-12);
    EXPECT_NEAR(f.m.Bars[f.coupler].Length, 10, 1e-12);
    EXPECT_EQ(f.m.ArbPoints[1].Distance, 3);

    // Dragged itself, it slides along its bar and takes the new distance.
    d.end();
    ASSERT_EQ(d.begin(f.m, {}, f.m.Points[e].X, f.m.Points[e].Y, 0.2), DragStart::Started);
    ASSERT_EQ(d.point(), e);
    d.moveTo(f.m, 2 + 4 * 0.8 - 0.6, 4 * 0.6 + 0.8);  // 4 along, 1 off the bar
    EXPECT_NEAR(f.m.Points[e].X, 2 + 4 * 0.8, 1e-12);
    EXPECT_NEAR(f.m.Points[e].Y, 4 * 0.6, 1e-12);
    EXPECT_NEAR(f.m.ArbPoints[1].Distance, 4, 1e-12);
}

TEST(PointDrag, BlockSlidesAlongItsGuideAndFollowsAMovedTrackEnd) {
    Mechanism m;
    MechanismBuilder mb(m);
    const int track = mb.AddTrack(0, 0, 20, 0);
    const int s = mb.AddSlider(track, 5, 0);
    ASSERT_GT(s, 0);
    const int block = m.Sliders[s].Point;
    PointDrag d;
    ASSERT_EQ(d.begin(m, {}, 5, 0, kTol), DragStart::Started);
    ASSERT_EQ(d.point(), block);
    d.moveTo(m, 8.5, 3);  // the foot of the perpendicular on the track
    EXPECT_EQ(m.Points[block].X, 8.5);
    EXPECT_EQ(m.Points[block].Y, 0);
    d.end();

    // The track's far end turned up about its first end: the block keeps its
    // 8.5 from the end that stays, on the turned track.
    const int far = m.Bars[track].EndB;
    ASSERT_EQ(d.begin(m, {}, 20, 0, kTol), DragStart::Started);
    d.moveTo(m, 12, 16);
    EXPECT_NEAR(m.Points[block].X, 8.5 * 0.6, 1e-12);
    EXPECT_NEAR(m.Points[block].Y, 8.5 * 0.8, 1e-12);
    EXPECT_NEAR(m.Bars[track].Length, 20, 1e-12);
    EXPECT_EQ(m.Points[far].X, 12);
}

TEST(PointDrag, CancelPutsEverythingBackAndEndingOnAPointMergesNothing) {
    FourBar f;
    const Mechanism before = f.m;
    PointDrag d;
    ASSERT_EQ(d.begin(f.m, {}, 6, 0, kTol), DragStart::Started);
    d.moveTo(f.m, 9, 9);
    EXPECT_FALSE(SameTables(before, f.m));
    d.cancel(f.m);
    EXPECT_FALSE(d.active());
    EXPECT_TRUE(SameTables(before, f.m));

    // O4 dropped exactly on A: still two points, the bars as they were joined.
    ASSERT_EQ(d.begin(f.m, {}, 6, 0, kTol), DragStart::Started);
    d.moveTo(f.m, 2, 0);
    const std::unique_ptr<Mechanism> pressed = d.end();
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(SameTables(before, *pressed));
    EXPECT_EQ(f.m.Points.count(), before.Points.count());
    EXPECT_EQ(f.m.Bars[f.rocker].EndB, f.o4);
    EXPECT_EQ(Dist(f.m, f.a, f.o4), 0);

    EXPECT_EQ(d.begin(f.m, {}, 30, 30, kTol), DragStart::NoPoint);
}

}  // namespace
}  // namespace tavolin
