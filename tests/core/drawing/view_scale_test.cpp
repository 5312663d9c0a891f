// View fitting and the scale dialog's corners, with expected views worked by hand.
#include <gtest/gtest.h>

#include "core/drawing/view_scale.h"
#include "recording_surface.h"

namespace tavolin {
namespace {

void AddPoint(Mechanism& m, double x, double y) {
    PointRec p;
    p.X = x;
    p.Y = y;
    p.Id = static_cast<Ref>(m.Points.append(p));
}

// Arguments follow the field order of ViewRect: left, top, right, bottom. The 1e-5 tolerance
// leaves room for rectangles passed in as single-precision floats.
void ExpectView(const ViewRect& v, double left, double top, double right, double bottom) {
    EXPECT_NEAR(v.Left, left, 1e-5);
    EXPECT_NEAR(v.Top, top, 1e-5);
    EXPECT_NEAR(v.Right, right, 1e-5);
    EXPECT_NEAR(v.Bottom, bottom, 1e-5);
}

// The ratio is width over height. In the offset square case a 4 x 4 box on a 1.5 canvas counts as
// taller, so the height is 4 * 1.3 = 5.2 and the width 5.2 * 1.5 = 7.8; about the centre (12, 22)
// that gives x 8.1..15.9 and y 19.4..24.6.
struct FitCase {
    const char* name;
    double ratio;
    float xmin, ymin, xmax, ymax;
    double left, top, right, bottom;
};

// Wider than the canvas: the view is 1.3 times the rectangle's width; taller:
// 1.3 times its height; both centred on the rectangle at the canvas's ratio.
const FitCase kFitCases[] = {
    {"wide", 2.0, 0, 0, 10, 2, -1.5, 4.25, 11.5, -2.25},
    {"tall", 2.0, 0, 0, 2, 10, -12, 11.5, 14, -1.5},
    {"vertical line", 1.0, 5, 0, 5, 10, -1.5, 11.5, 11.5, -1.5},
    {"offset square on a wide canvas", 1.5, 10, 20, 14, 24, 8.1, 24.6, 15.9, 19.4},
};

TEST(FitView, FramesTheRectangleWithMarginAtTheCanvasRatio) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        ViewRect v;
        ASSERT_TRUE(FitView(c.ratio, c.xmin, c.ymin, c.xmax, c.ymax, v));
        ExpectView(v, c.left, c.top, c.right, c.bottom);
        // User y grows upwards, so the height is Top minus Bottom and the ratio comes out
        // positive.
        EXPECT_NEAR((v.Right - v.Left) / (v.Top - v.Bottom), c.ratio, 1e-9);
    }
}

TEST(FitView, RefusesRectanglesWithoutExtentAndUnusableRatios) {
    // Recognisable starting values: a refused fit must leave the caller's view as it was.
    ViewRect v{1, 2, 3, 4};
    // Only a rectangle with no extent on either axis is refused here; the vertical line case above
    // has zero width and still fits.
    EXPECT_FALSE(FitView(2.0, 3, 3, 3, 3, v));
    EXPECT_FALSE(FitView(0.0, 0, 0, 10, 10, v));
    EXPECT_FALSE(FitView(-1.0, 0, 0, 10, 10, v));
    ExpectView(v, 1, 2, 3, 4);
}

TEST(AutoFitView, NeedsThreePointsThatDoNotAllCoincide) {
    Mechanism m;
    ViewRect v{1, 2, 3, 4};
    EXPECT_FALSE(AutoFitView(m, 1.0, v));
    AddPoint(m, 0, 0);
    EXPECT_FALSE(AutoFitView(m, 1.0, v));
    // Two points already span a 10 x 10 box, yet the fit is refused: the count matters, not just
    // the extent.
    AddPoint(m, 10, 10);
    EXPECT_FALSE(AutoFitView(m, 1.0, v));
    ExpectView(v, 1, 2, 3, 4);

    Mechanism same;
    // The opposite case: enough points, but no extent.
    for (int i = 0; i < 3; ++i) AddPoint(same, 7, 7);
    EXPECT_FALSE(AutoFitView(same, 1.0, v));
    ExpectView(v, 1, 2, 3, 4);

    // The third point leaves the box at 0..10 on both axes, so the view is 13 x 13 about (5, 5).
    AddPoint(m, 0, 10);
    ASSERT_TRUE(AutoFitView(m, 1.0, v));
    ExpectView(v, -1.5, 11.5, 11.5, -1.5);
}

TEST(AutoFitView, GearsCountWithTheirWholePitchCircle) {
    Mechanism m;
    AddPoint(m, 0, 0);
    AddPoint(m, 1, 0);
    AddPoint(m, 0, 1);
    GearRec g;
    // Table numbers start at 1, so this is the point at the origin. The three points alone would
    // only span 0..1; the wider view comes from the gear.
    g.Center = 1;
    g.Radius = 5;
    m.Gears.append(g);
    ViewRect v;
    ASSERT_TRUE(AutoFitView(m, 1.0, v));
    // Box -5..5 on both axes: a 13 x 13 view centred on the origin.
    ExpectView(v, -6.5, 6.5, 6.5, -6.5);
}

// Only the right and top edges have expected values, as left and bottom must come back unchanged.
// With negative corners, a 20 x 20 rectangle at ratio 1.5 becomes 30 wide, so right moves from -10
// to 0.
struct CornerCase {
    const char* name;
    float left, bottom, right, top;
    double wbh;
    double expRight, expTop;
};

// The lower-left corner never moves; the rectangle only grows, upwards when it
// is wider than the canvas, to the right when it is taller.
const CornerCase kCornerCases[] = {
    {"already at the ratio", 0, 0, 20, 10, 2.0, 20, 10},
    {"wider: height enlarged", 0, 0, 40, 10, 2.0, 40, 20},
    {"taller: width enlarged", 0, 0, 10, 10, 2.0, 20, 10},
    {"negative corners", -30, -10, -10, 10, 1.5, 0, 10},
};

TEST(ViewFromCorners, WidensToTheCanvasRatioFromTheLowerLeftCorner) {
    for (const CornerCase& c : kCornerCases) {
        SCOPED_TRACE(c.name);
        ViewRect v;
        ASSERT_TRUE(ViewFromCorners(c.left, c.bottom, c.right, c.top, c.wbh, v));
        ExpectView(v, c.left, c.expTop, c.expRight, c.bottom);
    }
}

TEST(ViewFromCorners, RefusesEmptyOrInvertedRectangles) {
    // Each row is left, bottom, right, top: zero width, negative width, zero height, negative
    // height.
    const float bad[][4] = {{10, 0, 10, 5}, {10, 0, 0, 5}, {0, 5, 10, 5}, {0, 5, 10, 0}};
    for (const auto& b : bad) {
        ViewRect v{1, 2, 3, 4};
        EXPECT_FALSE(ViewFromCorners(b[0], b[1], b[2], b[3], 2.0, v));
        ExpectView(v, 1, 2, 3, 4);
    }
}

TEST(ReadSingle, AcceptsPlainDecimalsOnly) {
    const std::pair<const char*, float> good[] = {
        {"12", 12.f}, {"-3.5", -3.5f}, {".5", 0.5f}, {"5.", 5.f}, {" 7 ", 7.f}, {"0.1", 0.1f}};
    for (const auto& [text, expected] : good) {
        float v = 0;
        EXPECT_TRUE(ReadSingle(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // Exponents are refused even when the value would fit, as with 1e3. The 42 shows that a
    // refused text leaves the output alone.
    for (const char* text : {"", " ", "-", ".", "1.2.3", "1-", "--1", "abc", "1e3", "nan", "1e99"}) {
        float v = 42;
        EXPECT_FALSE(ReadSingle(text, v)) << text;
        EXPECT_EQ(v, 42.f) << text;
    }
}

TEST(ApplyView, SetsTheSurfaceCorners) {
    testing::RecordingSurface s;
    ApplyView(s, ViewRect{-1, 9, 19, -1});
    EXPECT_DOUBLE_EQ(s.scaleLeft(), -1);
    EXPECT_DOUBLE_EQ(s.scaleTop(), 9);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 20);
    // The height is bottom minus top, -1 - 9, and so is negative for a view with y upwards.
    EXPECT_DOUBLE_EQ(s.scaleHeight(), -10);
}

}  // namespace
}  // namespace tavolin
