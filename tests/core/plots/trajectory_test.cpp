// The trajectory window's geometry: the start view from the main canvas, the
// fitted view of a crank pin's circle and of flat boxes, and the coordinate
// tip's number form.
#include <gtest/gtest.h>

#include <cmath>

#include "core/plots/curve_samples.h"
#include "core/plots/trajectory.h"
#include "plots_fixture.h"

namespace tavolin {
namespace {

TEST(TrajectoryStartView, SquareOfTheCanvasWidthAroundItsVerticalCentre) {
    // Initial canvas view: x 0..180, y 100 (top) .. 0 (bottom).
    const ViewRect v = TrajectoryStartView(0, 100, 180, -100);
    EXPECT_DOUBLE_EQ(v.Left, 0);
    EXPECT_DOUBLE_EQ(v.Right, 180);
    EXPECT_DOUBLE_EQ(v.Top, 140);
    EXPECT_DOUBLE_EQ(v.Bottom, -40);
}

TEST(TrajectoryFitView, CrankPinCircleFillsASquareCentredOnIt) {
    testing::FourBar f;
    TrajectoryPath path;
    double x, y;
    PointPosition(f.m, f.b, x, y);
    path.start(x, y);
    for (int t = 0; t < 360; ++t) {
        ASSERT_NE(StepMotion(f.m), StepOutcome::Failed);
        PointPosition(f.m, f.b, x, y);
        path.extend(x, y);
    }
    // The pin turns on a circle of radius |AB| = 20 about A (20, 20), one
    // degree per tick from 90 degrees: the box takes in the extremes up to
    // r (1 - cos 0.5 degree).
    const double r = 20, tol = r * (1 - std::cos(kPi / 360)) + 1e-9;
    ViewRect v;
    ASSERT_TRUE(TrajectoryFitView(path, v));
    EXPECT_NEAR(v.Left, 20 - r, tol);
    EXPECT_NEAR(v.Right, 20 + r, tol);
    EXPECT_NEAR(v.Top, 20 + r, tol);
    EXPECT_NEAR(v.Bottom, 20 - r, tol);
    EXPECT_NEAR(v.Right - v.Left, v.Top - v.Bottom, 1e-12);
}

TEST(TrajectoryFitView, ShorterSideWidenedOnBothSides) {
    struct Case {
        double minX, maxX, minY, maxY;
        ViewRect expected;  // Left, Top, Right, Bottom
    };
    const Case cases[] = {
        {0, 10, 0, 4, {0, 7, 10, -3}},   // wide: 3 added above and below
        {0, 4, 0, 10, {-3, 10, 7, 0}},   // tall: 3 added left and right
        {5, 5, 0, 10, {0, 10, 10, 0}},   // a vertical stroke
        {0, 8, 2, 2, {0, 6, 8, -2}},     // a horizontal stroke
    };
    for (const Case& c : cases) {
        TrajectoryPath p;
        p.start(c.minX, c.minY);
        p.extend(c.maxX, c.maxY);
        ViewRect v;
        ASSERT_TRUE(TrajectoryFitView(p, v));
        EXPECT_DOUBLE_EQ(v.Left, c.expected.Left);
        EXPECT_DOUBLE_EQ(v.Top, c.expected.Top);
        EXPECT_DOUBLE_EQ(v.Right, c.expected.Right);
        EXPECT_DOUBLE_EQ(v.Bottom, c.expected.Bottom);
    }
}

TEST(TrajectoryFitView, PathThatHasNotMovedGivesNoView) {
    TrajectoryPath p;
    p.start(3, 4);
    p.extend(3, 4);
    ViewRect v{1, 2, 3, 4};
    EXPECT_FALSE(TrajectoryFitView(p, v));
    EXPECT_EQ(v.Left, 1);
    EXPECT_EQ(v.Bottom, 4);
}

TEST(SingleText, DefaultTextOfSingles) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"},        {3.25f, "3.25"},          {-0.5f, "-0.5"},
        {0.0f, "0"},            {-0.0f, "0"},             {100.0f, "100"},
        {0.1f, "0.1"},          {1.0f / 3, "0.3333333"},  {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
        {-2.5e-7f, "-2.5E-07"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(SingleText(v), text) << v;
    EXPECT_EQ(CoordinateTip(12.5f, 3.25f), "(12.5,3.25)");
    EXPECT_EQ(CoordinateTip(-1.0f, 0.0f), "(-1,0)");
}

}  // namespace
}  // namespace tavolin
