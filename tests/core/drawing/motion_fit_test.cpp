// The whole motion's extent against the four-bar's closed form, and the view
// that fits an extent beside the tool frame, on areas worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/drawing/motion_fit.h"
#include "mechanism_builder.h"

namespace tavolin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Crank A(20, 20)-B(20, 40), coupler B-C(70, 70), rocker C-D(80, 20): the
// crank turns round.
void BuildFourBar(Mechanism& m) {
    testing::MechanismBuilder b(m);
    const int a = b.AddFixedPoint(20, 20);
    const int pb = b.AddPoint(20, 40);
    const int c = b.AddPoint(70, 70);
    const int d = b.AddFixedPoint(80, 20);
    const int crank = b.AddBar(a, pb);
    b.ConfirmBar(b.AddBar(pb, c));
    b.ConfirmBar(b.AddBar(c, d));
    b.MakeDriverBar(crank, 2, 0);
}

// The box of every place of the four-bar over a turn of the crank, from the
// triangle B-C-D at each crank angle (C on the drawn side of BD), sampled
// a hundred times finer than the cycle.
WorldBox ClosedFormBox() {
    const double ax = 20, ay = 20, r = 20, dx = 80, dy = 20;
    const double bc = std::hypot(50, 30), cd = std::hypot(10, 50);
    WorldBox box{ax, ay, dx, dy};
    auto take = [&box](double x, double y) {
        box.XMin = std::min(box.XMin, x);
        box.XMax = std::max(box.XMax, x);
        box.YMin = std::min(box.YMin, y);
        box.YMax = std::max(box.YMax, y);
    };
    take(20, 40);
    take(70, 70);
    for (int k = 0; k < 36000; ++k) {
        const double t = k * kPi / 18000;
        const double bx = ax + r * std::cos(t), by = ay + r * std::sin(t);
        take(bx, by);
        const double ux = dx - bx, uy = dy - by, l = std::hypot(ux, uy);
        const double along = (bc * bc - cd * cd + l * l) / (2 * l);
        const double across = std::sqrt(bc * bc - along * along);
        // The drawn C lies to the left of B->D (cross product > 0).
        take(bx + (along * ux - across * uy) / l, by + (along * uy + across * ux) / l);
    }
    return box;
}

TEST(MotionExtent, CoversTheFourBarsWholeTurnAsTheClosedFormDoes) {
    Mechanism m;
    BuildFourBar(m);
    WorldBox got;
    ASSERT_TRUE(MotionExtent(m, got));
    const WorldBox want = ClosedFormBox();
    // The crank's circle alone reaches x = 0 and y = 0: far outside the drawn
    // frame's box, which starts at x = 20, y = 20.
    EXPECT_LT(want.XMin, 0.01);
    EXPECT_LT(want.YMin, 0.01);
    // Samples every degree lie on the true paths: inside the true box, and
    // short of its edges by no more than a degree's chord sagitta.
    const double sag = 60 * (1 - std::cos(kPi / 360));
    EXPECT_GE(got.XMin, want.XMin - 1e-9);
    EXPECT_LE(got.XMax, want.XMax + 1e-9);
    EXPECT_GE(got.YMin, want.YMin - 1e-9);
    EXPECT_LE(got.YMax, want.YMax + 1e-9);
    EXPECT_NEAR(got.XMin, want.XMin, sag);
    EXPECT_NEAR(got.XMax, want.XMax, sag);
    EXPECT_NEAR(got.YMin, want.YMin, sag);
    EXPECT_NEAR(got.YMax, want.YMax, sag);
}

TEST(MotionExtent, AMechanismWithoutAPlanGivesItsDrawnBox) {
    Mechanism m;
    testing::MechanismBuilder b(m);
    b.AddFixedPoint(0, 0);
    b.AddPoint(10, 5);
    b.AddPoint(-3, 7);  // no bars, no driver: the cycle is refused
    WorldBox got;
    ASSERT_TRUE(MotionExtent(m, got));
    EXPECT_EQ(got.XMin, -3);
    EXPECT_EQ(got.XMax, 10);
    EXPECT_EQ(got.YMin, 0);
    EXPECT_EQ(got.YMax, 7);
    Mechanism two;
    testing::MechanismBuilder(two).AddPoint(1, 1);
    EXPECT_FALSE(MotionExtent(two, got));
}

TEST(FitViewInArea, CentresTheBoxInTheAreaWithEqualUnits) {
    struct Case {
        WorldBox box;
        CanvasArea area;
        bool widthLimits;  // the box's width (else its height) fills 1/1.3 of the area
    };
    const double W = 800, H = 500;
    for (const Case& c : {Case{{0, 0, 100, 50}, {0, 0, 800, 500}, true},
                          Case{{0, 0, 10, 100}, {0, 0, 520, 500}, false},
                          Case{{-5, 3, 95, 13}, {0, 210, 800, 290}, true},
                          Case{{-5, 3, 95, 13}, {0, 210, 800, 29}, false}}) {
        ViewRect v;
        ASSERT_TRUE(FitViewInArea(c.box, W, H, c.area, v));
        const double ux = (v.Right - v.Left) / W, uy = (v.Top - v.Bottom) / H;
        EXPECT_NEAR(ux, uy, 1e-9 * ux);
        auto px = [&](double x) { return (x - v.Left) / ux; };
        auto py = [&](double y) { return (v.Top - y) / uy; };
        const double cx = c.area.Left + c.area.Width / 2, cy = c.area.Top + c.area.Height / 2;
        // Single precision inside the fit, as the canvas's own numbers.
        EXPECT_NEAR(px((c.box.XMin + c.box.XMax) / 2), cx, 1e-4 * W);
        EXPECT_NEAR(py((c.box.YMin + c.box.YMax) / 2), cy, 1e-4 * H);
        const double wide = (px(c.box.XMax) - px(c.box.XMin)) / c.area.Width;
        const double tall = (py(c.box.YMin) - py(c.box.YMax)) / c.area.Height;
        EXPECT_NEAR(c.widthLimits ? wide : tall, 1 / 1.3, 1e-5);
        EXPECT_LE(c.widthLimits ? tall : wide, 1 / 1.3 + 1e-5);
    }
    ViewRect v;
    EXPECT_FALSE(FitViewInArea({0, 0, 1, 1}, W, H, {0, 0, 0, 10}, v));
    EXPECT_FALSE(FitViewInArea({1, 1, 1, 1}, W, H, {0, 0, 10, 10}, v));
}

TEST(FreeAreaBeside, TakesTheStripThatShowsTheBoxLarger) {
    const double W = 1000, H = 600;
    // A frame over the right third, down to 250 pixels.
    const CanvasArea frame{660, 6, 320, 246};
    // Tall: the strip on the left (660 x 600) beats the one below (1000 x 348).
    const CanvasArea left = FreeAreaBeside({0, 0, 10, 100}, W, H, frame);
    EXPECT_EQ(left.Left, 0);
    EXPECT_EQ(left.Top, 0);
    EXPECT_EQ(left.Width, 660);
    EXPECT_EQ(left.Height, 600);
    // Very wide: 1000 pixels across below the frame beat 660.
    const CanvasArea below = FreeAreaBeside({0, 0, 100, 5}, W, H, frame);
    EXPECT_EQ(below.Left, 0);
    EXPECT_EQ(below.Top, 252);
    EXPECT_EQ(below.Width, 1000);
    EXPECT_EQ(below.Height, 348);
    // No frame: the whole canvas.
    const CanvasArea whole = FreeAreaBeside({0, 0, 100, 5}, W, H, CanvasArea{});
    EXPECT_EQ(whole.Width, W);
    EXPECT_EQ(whole.Height, H);
}

}  // namespace
}  // namespace tavolin
