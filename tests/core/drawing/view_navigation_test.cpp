// Zoom about a point, panning and re-framing of the canvas view, worked on
// views a reader can check by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/drawing/view_navigation.h"
#include "recording_surface.h"

namespace tavolin {
namespace {

// Where a user point lies across the view, 0..1 from the left and the top.
std::pair<double, double> Fraction(const ViewRect& v, double x, double y) {
    return {(x - v.Left) / (v.Right - v.Left), (y - v.Top) / (v.Bottom - v.Top)};
}

TEST(ZoomViewAbout, KeepsThePointWhereItIsAndScalesTheView) {
    const ViewRect v{0, 100, 150, 0};
    struct Case {
        double x, y, factor;
    };
    for (const Case& c : {Case{30, 75, 1.25}, Case{150, 0, 2}, Case{-20, 300, 0.8},
                          Case{75, 50, 1e3}, Case{10, 90, std::pow(1.25, -3)}}) {
        ViewRect z;
        ASSERT_TRUE(ZoomViewAbout(v, c.x, c.y, c.factor, z));
        const auto before = Fraction(v, c.x, c.y), after = Fraction(z, c.x, c.y);
        EXPECT_NEAR(after.first, before.first, 1e-12);
        EXPECT_NEAR(after.second, before.second, 1e-12);
        EXPECT_NEAR(z.Right - z.Left, 150 / c.factor, 1e-9);
        EXPECT_NEAR(z.Top - z.Bottom, 100 / c.factor, 1e-9);
    }
    // By hand: twice as close about (30, 75) gives x 15..90, y 37.5..87.5.
    ViewRect z;
    ASSERT_TRUE(ZoomViewAbout(v, 30, 75, 2, z));
    EXPECT_DOUBLE_EQ(z.Left, 15);
    EXPECT_DOUBLE_EQ(z.Right, 90);
    EXPECT_DOUBLE_EQ(z.Top, 87.5);
    EXPECT_DOUBLE_EQ(z.Bottom, 37.5);
}

TEST(ZoomViewAbout, RefusesUnusableFactorsAndViewsBeyondExactNumbers) {
    const ViewRect v{0, 100, 150, 0};
    ViewRect out{1, 2, 3, 4};
    for (double factor : {0.0, -2.0, double(NAN), double(INFINITY), 1e7, 1e-7}) {
        EXPECT_FALSE(ZoomViewAbout(v, 10, 10, factor, out)) << factor;
        EXPECT_EQ(out.Left, 1);
    }
    EXPECT_FALSE(ZoomViewAbout(v, NAN, 10, 2, out));
}

TEST(PanView, MovesTheViewAgainstTheDrag) {
    const ViewRect p = PanView(ViewRect{0, 100, 150, 0}, 10, -5);
    EXPECT_DOUBLE_EQ(p.Left, -10);
    EXPECT_DOUBLE_EQ(p.Right, 140);
    EXPECT_DOUBLE_EQ(p.Top, 105);
    EXPECT_DOUBLE_EQ(p.Bottom, 5);
}

TEST(ViewWithRatio, ShowsAllOfTheViewAboutItsCentre) {
    const ViewRect v{0, 100, 150, 0};  // 3:2
    const ViewRect wide = ViewWithRatio(v, 3);  // the width grows to 300
    EXPECT_DOUBLE_EQ(wide.Left, -75);
    EXPECT_DOUBLE_EQ(wide.Right, 225);
    EXPECT_DOUBLE_EQ(wide.Top, 100);
    EXPECT_DOUBLE_EQ(wide.Bottom, 0);
    const ViewRect tall = ViewWithRatio(v, 1);  // the height grows to 150
    EXPECT_DOUBLE_EQ(tall.Left, 0);
    EXPECT_DOUBLE_EQ(tall.Top, 125);
    EXPECT_DOUBLE_EQ(tall.Bottom, -25);
    EXPECT_DOUBLE_EQ(ViewWithRatio(v, double(NAN)).Right, 150);
}

TEST(CurrentView, ReadsTheSurfacesCorners) {
    testing::RecordingSurface s;
    s.setScale(-5, 40, 55, 0);
    const ViewRect v = CurrentView(s);
    EXPECT_EQ(v.Left, -5);
    EXPECT_EQ(v.Top, 40);
    EXPECT_EQ(v.Right, 55);
    EXPECT_EQ(v.Bottom, 0);
}

}  // namespace
}  // namespace tavolin
