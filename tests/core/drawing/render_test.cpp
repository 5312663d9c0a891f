/*
 * Builds small mechanisms by hand, draws them on a surface that records primitives instead of
 * painting, and compares the records with colours, widths and coordinates worked out in advance. A
 * Scene appends points, bars, gears and sliders to its model and hands back their indices, which
 * then go to a single drawing function or are covered by a redraw of the whole model. The scale
 * has to be set before drawing, because symbol sizes are shares of the surface width. Records pile
 * up in drawing order across calls, so many checks address a primitive by its position. Several
 * tests also read the pen and fill state left on the surface afterwards.
 */
#include "core/drawing/render.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "recording_surface.h"
#include "table_records.h"

namespace tavolin {
namespace {

using testing::Primitive;
using testing::RecordingSurface;
using testing::Scene;

// Multiplying by this turns degrees into radians, and dividing turns them back: 30 * kDeg is pi /
// 6.
constexpr double kDeg = kPi / 180;

// A surface 150 user units wide with y up: the point symbol radius is 1.
RecordingSurface MakeSurface() {
    RecordingSurface s;
    // Left 0, top 100, right 150, bottom 0: top above bottom makes y grow upwards. The width of
    // 150 is the number behind the symbol sizes expected below, such as 150 / 200 = 0.75 for a
    // track's disc and 150 / 40 = 3.75 for the base radius of an arc.
    s.setScale(0, 100, 150, 0);
    return s;
}

// Callers index into the result, so they count on the lines staying in the order in which they
// were drawn.
std::vector<Primitive> LinesOf(const RecordingSurface& s) { return s.of(Primitive::Line); }

// Clearing is itself recorded as a primitive carrying the background colour. A full redraw
// therefore starts with one record that belongs to no part of the mechanism, and index 0 is taken
// by it.
TEST(RedrawMechanism, EmptyModelOnlyClearsToBackground) {
    Mechanism m;
    RecordingSurface s = MakeSurface();
    s.setBackColor(0x3366CC);
    RedrawMechanism(m, s);
    ASSERT_EQ(s.primitives.size(), 1u);
    EXPECT_EQ(s.primitives[0].kind, Primitive::Clear);
    EXPECT_EQ(s.primitives[0].color, 0x3366CCu);
}

// One role a bar can have and the look that follows from it. The builder fills a fresh Scene, so
// cases cannot influence one another. When drawn is false the colour and width are not looked at.
struct BarCase {
    std::string name;
    std::function<int(Scene&)> build;  // returns the bar to draw
    bool drawn;
    Color color;
    int width;
};

TEST(DrawBar, ColourAndWidthByRole) {
    // The combined cases fix the precedence of roles: driving wins over a fixed connection to a
    // bar (yellow, not brown), and a connection to a gear also wins over one to a bar (silver, not
    // brown).
    const std::vector<BarCase> cases = {
        {"ordinary", [](Scene& sc) { return sc.bar(sc.point(10, 10), sc.point(40, 20)); }, true,
         colors::kGreen, 5},
        // Fixed points take connections, so this is an ordinary bar, not a track.
        {"between fixed points",
         [](Scene& sc) {
             return sc.bar(sc.point(10, 10, true, true), sc.point(40, 20, true, true));
         },
         true, colors::kGreen, 5},
        {"one end a joint",
         [](Scene& sc) { return sc.bar(sc.point(10, 10, false), sc.point(40, 20, true)); }, true,
         colors::kGreen, 5},
        {"driving",
         [](Scene& sc) {
             const int b = sc.bar(sc.point(10, 10), sc.point(40, 20));
             // A bar drives because its index is in DriverBars, so the role is given by adding to
             // that list after the bar exists.
             sc.m.DriverBars.append(static_cast<Ref>(b));
             return b;
         },
         true, colors::kYellow, 5},
        {"fixed to a gear",
         [](Scene& sc) {
             const int c = sc.point(10, 10);
             const int b = sc.bar(c, sc.point(40, 20));
             sc.gearFix(sc.gear(c, 5), b);
             return b;
         },
         true, colors::kSilver, 5},
        {"fixed to a bar, as its second bar",
         [](Scene& sc) {
             const int p = sc.point(10, 10);
             const int a = sc.bar(p, sc.point(40, 20));
             const int b = sc.bar(p, sc.point(10, 40));
             // This case returns b, the second bar of the connection, while the two combined cases
             // further down return a, the first one. Both sides of a connection are thereby looked
             // up.
             sc.barFix(a, b, p, kPi / 2);
             return b;
         },
         true, colors::kBrown, 5},
        {"fixed to a gear and to a bar",
         [](Scene& sc) {
             const int p = sc.point(10, 10);
             const int a = sc.bar(p, sc.point(40, 20));
             const int b = sc.bar(p, sc.point(10, 40));
             sc.barFix(a, b, p, kPi / 2);
             sc.gearFix(sc.gear(p, 5), a);
             return a;
         },
         true, colors::kSilver, 5},
        {"driving and fixed to a bar",
         [](Scene& sc) {
             const int p = sc.point(10, 10);
             const int a = sc.bar(p, sc.point(40, 20));
             sc.barFix(a, sc.bar(p, sc.point(10, 40)), p, kPi / 2);
             sc.m.DriverBars.append(static_cast<Ref>(a));
             return a;
         },
         true, colors::kYellow, 5},
        {"slider extension",
         [](Scene& sc) {
             const int g = sc.track(sc.point(0, 0, false), sc.point(100, 0, false));
             sc.slider(sc.point(30, 0), g, sc.point(30, 20));
             // Giving the slider a third point makes it append a bar of its own. Indices count
             // from 1, so the number of bars is also the index of that newest bar. DrawBar must
             // leave it out because DrawSlider draws the extension line itself.
             return sc.m.Bars.count();
         },
         false, 0, 0},
        {"track", [](Scene& sc) { return sc.track(sc.point(10, 10, false), sc.point(40, 20, false)); },
         true, colors::kMagenta, 3},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        const int bar = c.build(sc);
        RecordingSurface s = MakeSurface();
        DrawBar(sc.m, s, bar);
        const auto lines = LinesOf(s);
        if (!c.drawn) {
            // DrawBar is called directly, without the clearing a full redraw does, so a skipped
            // bar leaves no record of any kind.
            EXPECT_TRUE(s.primitives.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        // The ends are looked up through the bar record. The builders create both points inside
        // one argument list, whose evaluation order C++ leaves open, so the point indices cannot
        // be assumed. Comparing EndA with the line's first end also checks the direction of the
        // stroke.
        const PointRec& a = sc.m.Points[sc.m.Bars[bar].EndA];
        const PointRec& b = sc.m.Points[sc.m.Bars[bar].EndB];
        EXPECT_EQ(lines[0].color, c.color);
        EXPECT_EQ(lines[0].width, c.width);
        EXPECT_DOUBLE_EQ(lines[0].x1, a.X);
        EXPECT_DOUBLE_EQ(lines[0].y1, a.Y);
        EXPECT_DOUBLE_EQ(lines[0].x2, b.X);
        EXPECT_DOUBLE_EQ(lines[0].y2, b.Y);
    }
}

TEST(RedrawMechanism, TrackHasOneDiscAtEndAAndNoEndSymbols) {
    Scene sc;
    // Both ends are neither joints nor fixed, so they get no symbol of their own, and the single
    // circle found below must come from the track.
    sc.track(sc.point(10, 20, false), sc.point(60, 20, false));
    RecordingSurface s = MakeSurface();
    RedrawMechanism(sc.m, s);
    const auto circles = s.of(Primitive::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0].x1, 10);
    EXPECT_DOUBLE_EQ(circles[0].y1, 20);
    // 0.75 user units, smaller than the radius of 1 used for joints and fixed points at this
    // scale.
    EXPECT_DOUBLE_EQ(circles[0].r, 150.0 / 200);
    EXPECT_EQ(circles[0].color, colors::kMagenta);
    EXPECT_EQ(circles[0].fill, FillStyle::Solid);
    EXPECT_EQ(circles[0].fillColor, colors::kMagenta);
    const auto lines = LinesOf(s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, colors::kMagenta);
    // The solid fill for the disc must be undone after use, since the fill style stays on the
    // surface and would otherwise fill circles meant to be outlines, such as gears.
    EXPECT_EQ(s.fillStyle(), FillStyle::Transparent);
}

TEST(RedrawMechanism, FixedPointSymbolHangsBelowThePoint) {
    // The symbol at (30, 50) with r = 1, worked out from its description:
    // legs from r beside the point to 2r beside and 4r below it, the base 8r
    // wide at 4r below, and five hatch strokes from the base down to the left.
    const std::vector<std::array<double, 4>> expected = {
        {29, 50, 28, 46}, {31, 50, 32, 46}, {26, 46, 34, 46},  // legs, base
        {34, 46, 33, 45}, {32, 46, 31, 45}, {30, 46, 29, 45},  // i = -4, -2, 0
        {28, 46, 27, 45}, {26, 46, 25, 45},                    // i = 2, 4
    };
    for (bool joint : {true, false}) {
        SCOPED_TRACE(joint ? "fixed joint" : "fixed, not a joint");
        Scene sc;
        sc.point(30, 50, joint, true);
        RecordingSurface s = MakeSurface();  // r = 1
        RedrawMechanism(sc.m, s);
        // Only the fixed-point symbol, even for a point that is a joint too.
        const auto circles = s.of(Primitive::Circle);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].color, colors::kRed);
        EXPECT_EQ(circles[0].fill, FillStyle::Solid);
        EXPECT_EQ(circles[0].fillColor, colors::kRed);
        EXPECT_EQ(circles[0].width, 2);
        EXPECT_DOUBLE_EQ(circles[0].x1, 30);
        EXPECT_DOUBLE_EQ(circles[0].y1, 50);
        EXPECT_DOUBLE_EQ(circles[0].r, 1);
        const auto lines = LinesOf(s);
        ASSERT_EQ(lines.size(), expected.size());
        // Strokes are matched by position, so their order and direction count as well as their
        // place. Hatch i starts at x = 30 - i on the base and ends one radius further left and
        // lower: i = -4 runs from (34, 46) to (33, 45).
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].color, colors::kRed);
            EXPECT_EQ(lines[i].width, 2);
            EXPECT_NEAR(lines[i].x1, expected[i][0], 1e-12);
            EXPECT_NEAR(lines[i].y1, expected[i][1], 1e-12);
            EXPECT_NEAR(lines[i].x2, expected[i][2], 1e-12);
            EXPECT_NEAR(lines[i].y2, expected[i][3], 1e-12);
        }
        EXPECT_EQ(s.fillStyle(), FillStyle::Transparent);
    }
}

TEST(RedrawMechanism, JointIsARedDiscAndLeavesThePenBlue) {
    Scene sc;
    sc.point(30, 50);
    RecordingSurface s = MakeSurface();
    RedrawMechanism(sc.m, s);
    const auto circles = s.of(Primitive::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].color, colors::kRed);
    EXPECT_EQ(circles[0].width, 3);
    EXPECT_DOUBLE_EQ(circles[0].x1, 30);
    EXPECT_DOUBLE_EQ(circles[0].y1, 50);
    EXPECT_DOUBLE_EQ(circles[0].r, 1);
    EXPECT_EQ(circles[0].fill, FillStyle::Solid);
    EXPECT_EQ(circles[0].fillColor, colors::kRed);
    EXPECT_TRUE(LinesOf(s).empty());
    // The pen colour outlives the redraw, so a later stroke that sets no colour of its own would
    // come out blue.
    EXPECT_EQ(s.penColor(), colors::kBlue);
    EXPECT_EQ(s.fillStyle(), FillStyle::Transparent);
}

// Layers bottom to top: gears, fixed-connection arcs, bars, points, sliders;
// within a layer, index order.
TEST(RedrawMechanism, LayersInOrder) {
    // The parts are chosen so that the layers can be told apart in the record: the driving bar is
    // yellow, the bar fixed to it brown, and the slider is left undriven because a driving one
    // would be yellow too.
    Scene sc;
    const int p = sc.point(50, 50, true, true);
    const int q = sc.point(80, 50);
    const int a = sc.bar(p, q);                 // bar 1, driving: yellow
    const int b = sc.bar(p, sc.point(50, 80));  // bar 2: brown
    sc.m.DriverBars.append(static_cast<Ref>(a));
    sc.barFix(a, b, p, kPi / 2);
    sc.gear(q, 10);
    sc.slider(sc.point(65, 50), a);
    RecordingSurface s = MakeSurface();
    RedrawMechanism(sc.m, s);

    auto firstIndex = [&](std::function<bool(const Primitive&)> pred) {
        for (size_t i = 0; i < s.primitives.size(); ++i)
            if (pred(s.primitives[i])) return static_cast<int>(i);
        // A layer that was not drawn gives -1. The chain of comparisons below then fails, because
        // that layer's index would have to be greater than the one before it, and the chain starts
        // at 0.
        return -1;
    };
    const int clear = firstIndex([](const Primitive& x) { return x.kind == Primitive::Clear; });
    const int gear = firstIndex([](const Primitive& x) { return x.color == colors::kPink; });
    const int arc = firstIndex([](const Primitive& x) { return x.kind == Primitive::Arc; });
    const int bar1 = firstIndex([](const Primitive& x) { return x.color == colors::kYellow; });
    const int bar2 = firstIndex([](const Primitive& x) { return x.color == colors::kBrown; });
    const int point = firstIndex([](const Primitive& x) { return x.color == colors::kRed; });
    const int slider = firstIndex([](const Primitive& x) { return x.color == colors::kOrange; });
    EXPECT_EQ(clear, 0);
    EXPECT_LT(clear, gear);
    EXPECT_LT(gear, arc);
    EXPECT_LT(arc, bar1);
    EXPECT_LT(bar1, bar2);
    EXPECT_LT(bar2, point);
    EXPECT_LT(point, slider);
}

// The two colours are listed separately because the roles act on them differently: driving changes
// both the circle and the radius line, while a connection to a bar changes just the circle, and
// that only if the gear is not driving.
struct GearCase {
    std::string name;
    bool driving;
    bool fixedToBar;
    Color circle;
    Color line;
};

TEST(DrawGear, CircleAndRadiusLineColoursByRole) {
    const std::vector<GearCase> cases = {
        {"plain", false, false, colors::kPink, colors::kCyan},
        {"driving", true, false, colors::kYellow, colors::kLightBlue},
        {"fixed to a bar", false, true, colors::kSilver, colors::kCyan},
        {"driving and fixed to a bar", true, true, colors::kYellow, colors::kLightBlue},
    };
    for (const GearCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        const int centre = sc.point(40, 30);
        const int g = sc.gear(centre, 12, 30 * kDeg);
        if (c.driving) sc.m.DriverGears.append(static_cast<Ref>(g));
        if (c.fixedToBar) sc.gearFix(g, sc.bar(centre, sc.point(70, 30)));
        RecordingSurface s = MakeSurface();
        DrawGear(sc.m, s, g);
        // Circle first, radius line second. The bar added for the connected cases does not show
        // up, since DrawGear draws nothing but the gear.
        ASSERT_EQ(s.primitives.size(), 2u);
        const Primitive& circle = s.primitives[0];
        const Primitive& line = s.primitives[1];
        EXPECT_EQ(circle.kind, Primitive::Circle);
        EXPECT_EQ(circle.color, c.circle);
        EXPECT_DOUBLE_EQ(circle.r, 12);  // true size, not a symbol
        EXPECT_EQ(circle.fill, FillStyle::Transparent);
        EXPECT_EQ(circle.width, 3);
        EXPECT_EQ(line.color, c.line);
        EXPECT_EQ(line.width, 3);
        EXPECT_DOUBLE_EQ(line.x1, 40);
        EXPECT_DOUBLE_EQ(line.y1, 30);
        // At 30 degrees the end of the radius lies 12 * 0.866 = 10.392 to the right of the centre
        // and 12 * 0.5 = 6 above it, so at (50.392, 36).
        EXPECT_NEAR(line.x2, 40 + 12 * std::sqrt(3.0) / 2, 1e-12);
        EXPECT_NEAR(line.y2, 30 + 6, 1e-12);
    }
}

TEST(DrawGear, RotationTurnsOnlyTheRadiusLineAndRadiusZeroIsADot) {
    Scene sc;
    const int c = sc.point(40, 30);
    const int g = sc.gear(c, 10, 0);
    RecordingSurface s = MakeSurface();
    DrawGear(sc.m, s, g);
    // The angle is changed in the model between two draws on the same surface. Records 0 and 1 are
    // the circle and line before the turn, 2 and 3 those after it.
    sc.m.Gears[g].Angle = kPi / 2;
    DrawGear(sc.m, s, g);
    ASSERT_EQ(s.primitives.size(), 4u);
    EXPECT_DOUBLE_EQ(s.primitives[2].r, s.primitives[0].r);
    EXPECT_DOUBLE_EQ(s.primitives[2].x1, s.primitives[0].x1);
    EXPECT_NEAR(s.primitives[1].x2, 50, 1e-12);  // angle 0: to the right
    EXPECT_NEAR(s.primitives[1].y2, 30, 1e-12);
    EXPECT_NEAR(s.primitives[3].x2, 40, 1e-12);  // a quarter turn: straight up
    EXPECT_NEAR(s.primitives[3].y2, 40, 1e-12);

    // Drops the four earlier records, so that the count and indices below start again from zero.
    s.reset();
    sc.m.Gears[g].Radius = 0;
    DrawGear(sc.m, s, g);
    // A radius of zero is not skipped: the circle has radius 0 and the line starts and ends at the
    // centre.
    ASSERT_EQ(s.primitives.size(), 2u);
    EXPECT_EQ(s.primitives[0].r, 0);
    EXPECT_DOUBLE_EQ(s.primitives[1].x1, s.primitives[1].x2);
    EXPECT_DOUBLE_EQ(s.primitives[1].y1, s.primitives[1].y2);
}

// A fixed connection at P = (50, 50) between bar a, leaving P in direction
// `aDeg` (or arriving at P when aAtEndB), and bar b; the pies drawn are listed
// as [from, to] in degrees.
struct ArcCase {
    // The expected pies show the smaller side of the angle, cut in two where it crosses the +x
    // axis, with the part starting at 0 listed first. For 10 + 270 degrees the large span from 10
    // to 280 is replaced by the other side, 280 to 360 and 0 to 10. An invisible arc is still
    // recorded, with radius 0.
    std::string name;
    double aDeg;
    bool aAtEndB;
    double fixDeg;
    std::vector<std::pair<double, double>> pies;
    bool visible;  // false: radius 0
};

TEST(DrawFixArc, PiesCoverTheAngleWithAConstantArea) {
    const std::vector<ArcCase> cases = {
        {"30 degrees from 0", 0, false, 30, {{0, 30}}, true},
        {"bar seen from its EndB", 45, true, 30, {{45, 75}}, true},
        {"negative angle", 100, false, -30, {{70, 100}}, true},
        {"across the +x axis", 350, false, 30, {{0, 20}, {350, 360}}, true},
        {"large angle", 10, false, 270, {{0, 10}, {280, 360}}, true},
        {"large angle from 0", 0, false, 270, {{270, 360}}, true},
        {"straight", 0, false, 180, {{0, 180}}, true},
        {"below 4 degrees", 20, false, 3, {{20, 23}}, false},
        {"complement below 4 degrees", 2, false, 357, {{0, 2}, {359, 360}}, false},
    };
    // A quarter disc of this radius, 3.75, has the area that visible arcs must cover. The radius
    // therefore grows as the angle shrinks: 90 degrees gives r0 itself, 30 degrees r0 * sqrt(3) =
    // 6.495.
    const double r0 = 150.0 / 40;
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        const int p = sc.point(50, 50);
        const int far = sc.point(50 + 20 * std::cos(c.aDeg * kDeg), 50 + 20 * std::sin(c.aDeg * kDeg));
        // With P as EndB the bar runs towards P, at 225 degrees for aDeg = 45. The pie must still
        // begin at 45, the direction leaving P, so the side on which the bar meets P has to be
        // taken into account.
        const int a = c.aAtEndB ? sc.bar(far, p) : sc.bar(p, far);
        const double bDeg = c.aDeg + c.fixDeg;
        const int b = sc.bar(p, sc.point(50 + 20 * std::cos(bDeg * kDeg), 50 + 20 * std::sin(bDeg * kDeg)));
        const int fix = sc.barFix(a, b, p, c.fixDeg * kDeg);
        RecordingSurface s = MakeSurface();
        DrawFixArc(sc.m, s, fix);
        const auto pies = s.of(Primitive::Arc);
        ASSERT_EQ(pies.size(), c.pies.size());
        double area = 0;
        for (size_t i = 0; i < pies.size(); ++i) {
            const Primitive& pie = pies[i];
            EXPECT_EQ(pie.color, colors::kTipYellow);
            EXPECT_EQ(pie.fillColor, colors::kTipYellow);
            EXPECT_EQ(pie.fill, FillStyle::Solid);
            EXPECT_DOUBLE_EQ(pie.x1, 50);
            EXPECT_DOUBLE_EQ(pie.y1, 50);
            // Both angles negative: a closed pie sector.
            EXPECT_LT(pie.start, 0);
            EXPECT_LT(pie.end, 0);
            EXPECT_NEAR(-pie.start / kDeg, c.pies[i].first, 1e-3);
            EXPECT_NEAR(-pie.end / kDeg, c.pies[i].second, 1e-3);
            // Both angles are stored negated, so start - end is the positive span: for a pie from
            // 0 to 30 degrees about 0 - (-pi / 6). Summing over the pies makes a split arc count
            // as one.
            area += 0.5 * pie.r * pie.r * (pie.start - pie.end);
        }
        if (c.visible)
            EXPECT_NEAR(area, kPi * r0 * r0 / 4, 1e-4);
        else
            EXPECT_EQ(area, 0);
        EXPECT_EQ(s.penWidth(), 2);
        EXPECT_EQ(s.fillStyle(), FillStyle::Transparent);
    }
}

TEST(FixArcAngles, StraightConnectionIsNotLargeAndGetsAHalfDisc) {
    Scene sc;
    const int p = sc.point(50, 50);
    const int a = sc.bar(p, sc.point(70, 50));
    const int b = sc.bar(p, sc.point(30, 50));
    const int fix = sc.barFix(a, b, p, kPi);
    // Bar a points along +x, so the arc runs from 0 to pi. The comparisons are exact because both
    // results are floats. At exactly half a turn neither side is smaller, and the arc is kept as
    // it is, with radius 3.75 / sqrt(2) = 2.652.
    const FixArc arc = FixArcAngles(sc.m, fix);
    EXPECT_FALSE(arc.large);
    EXPECT_EQ(arc.start, 0.0f);
    EXPECT_EQ(arc.end, 3.1415927f);
    RecordingSurface s = MakeSurface();
    DrawFixArc(sc.m, s, fix);
    ASSERT_EQ(s.of(Primitive::Arc).size(), 1u);
    EXPECT_NEAR(s.of(Primitive::Arc)[0].r, 150.0 / 40 / std::sqrt(2.0), 1e-6);
}

// The angles are held in single precision: a connection a few hundred
// millionths of a degree above 180 degrees rounds to the single-precision pi
// and counts as straight, not large.
TEST(FixArcAngles, SinglePrecisionDecidesALargeSpan) {
    Scene sc;
    const int p = sc.point(50, 50);
    const int a = sc.bar(p, sc.point(70, 50));
    const int b = sc.bar(p, sc.point(30, 50.001));
    // About 4.6e-8 above pi, while neighbouring floats near pi lie about 2.4e-7 apart, so this
    // value and pi itself become the same float.
    const double fix = 3.1415927;  // above kPi in double precision
    ASSERT_GT(fix, kPi);
    const FixArc arc = FixArcAngles(sc.m, sc.barFix(a, b, p, fix));
    EXPECT_EQ(arc.start, 0.0f);
    EXPECT_EQ(arc.end, 3.1415927f);
    EXPECT_FALSE(arc.large);
}

// A bar pointing a hair below the +x axis (atan2 gives a tiny negative angle)
// starts a full single-precision turn up, at 6.2831855; its connection's end
// then wraps round to the small angle, the two are swapped, and the span
// counts as large. The small side is drawn: one pie from 0 up to the
// connection's angle (the second pie, from 2 pi to 2 pi, is empty and left out).
TEST(FixArcAngles, StartAtAFullTurnWrapsTheEnd) {
    Scene sc;
    const int p = sc.point(50, 50);
    const int a = sc.bar(p, sc.point(70, 50));
    // Set by hand, because the points alone give an angle of exactly 0. The end becomes 6.2831855
    // + 0.7854 = 7.0686, less one turn 0.7854. After the swap the span is 6.2831855 - 0.7854 =
    // 5.498, more than pi and therefore large.
    sc.m.Bars[a].Angle = -1e-12;
    const int b = sc.bar(p, sc.point(60, 60));
    const int fix = sc.barFix(a, b, p, kPi / 4);
    const FixArc arc = FixArcAngles(sc.m, fix);
    EXPECT_EQ(arc.end, 6.2831855f);
    EXPECT_NEAR(arc.start, kPi / 4, 1e-6);
    EXPECT_TRUE(arc.large);
    RecordingSurface s = MakeSurface();
    DrawFixArc(sc.m, s, fix);
    const auto pies = s.of(Primitive::Arc);
    ASSERT_EQ(pies.size(), 1u);
    // A pie beginning at 0 is given a tiny negative start, because zero cannot carry the minus
    // sign that, on both angles, asks for a closed sector.
    EXPECT_DOUBLE_EQ(pies[0].start, -1e-8);
    EXPECT_NEAR(pies[0].end, -kPi / 4, 1e-6);
    // Area pi r0^2 / 4 over a quarter of a half turn: r = r0 sqrt(2).
    EXPECT_NEAR(pies[0].r, 150.0 / 40 * std::sqrt(2.0), 1e-5);
}

TEST(FixArcAngles, ManyTurnsReduceToOneTurn) {
    Scene sc;
    const int p = sc.point(50, 50);
    const int a = sc.bar(p, sc.point(70, 50));
    const int b = sc.bar(p, sc.point(50, 70));
    sc.m.Bars[a].Angle = 40 * kTwoPi + 0.5;  // a crank that has turned forty times
    const int fix = sc.barFix(a, b, p, 1.0);
    const FixArc arc = FixArcAngles(sc.m, fix);
    // The tolerance leaves room for single precision: near 40 turns, about 252 radians,
    // neighbouring floats are already 1.5e-5 apart.
    EXPECT_NEAR(arc.start, 0.5, 1e-4);
    EXPECT_NEAR(arc.end, 1.5, 1e-4);
    // Taking one turn from 1e30 leaves a double unchanged, so a loop that subtracts turns would
    // never end. What remains of such an angle has no meaning, hence the checks ask just for the
    // range of one turn.
    sc.m.Bars[a].Angle = 1e30;  // corrupt: must not hang
    const FixArc wild = FixArcAngles(sc.m, fix);
    EXPECT_GE(wild.start, 0.0f);
    EXPECT_LE(wild.end, 6.2831855f);
}

TEST(DrawSlider, BlockAlongItsGuide) {
    struct Case {
        std::string name;
        double guideDeg;  // < 0: no guide
        bool driving;
        bool extension;
    };
    const std::vector<Case> cases = {
        {"no guide: horizontal", -1, false, false},
        {"vertical guide, driving, with extension", 90, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        // Index 0 means no guide, just as a 0 in place of the extension point means no extension.
        // This works because records count from 1.
        int guide = 0;
        if (c.guideDeg >= 0)
            guide = sc.track(sc.point(60, 40, false),
                             sc.point(60 + 50 * std::cos(c.guideDeg * kDeg),
                                      40 + 50 * std::sin(c.guideDeg * kDeg), false));
        const int p = sc.point(60, 60);
        const int sl = sc.slider(p, guide, c.extension ? sc.point(90, 60) : 0);
        if (c.driving) sc.m.DriverSliders.append(static_cast<Ref>(sl));
        RecordingSurface s = MakeSurface();
        // A background unlike the pen colours lets the erasing stroke be recognised by its colour.
        s.setBackColor(0x112233);
        DrawSlider(sc.m, s, sl);

        const double h = 150 * 0.6 * 2 / 45, w = 0.6 * h;
        const Color pen = c.driving ? colors::kYellow : colors::kOrange;
        const auto lines = LinesOf(s);
        ASSERT_EQ(lines.size(), c.extension ? 6u : 5u);
        // First the erasing stroke along the guide in the background colour.
        EXPECT_EQ(lines[0].color, 0x112233u);
        EXPECT_EQ(lines[0].width, 10);
        // (ux, uy) is the unit vector along the guide, and (1, 0) without one, so the same checks
        // serve both cases.
        const double ux = c.guideDeg < 0 ? 1 : std::cos(c.guideDeg * kDeg);
        const double uy = c.guideDeg < 0 ? 0 : std::sin(c.guideDeg * kDeg);
        EXPECT_NEAR(lines[0].x1, 60 - h * ux, 1e-9);
        EXPECT_NEAR(lines[0].y1, 60 - h * uy, 1e-9);
        EXPECT_NEAR(lines[0].x2, 60 + h * ux, 1e-9);
        EXPECT_NEAR(lines[0].y2, 60 + h * uy, 1e-9);
        // The outline: every corner is h along and w across the guide from P.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(lines[i].color, pen);
            EXPECT_EQ(lines[i].width, 3);
            for (auto [x, y] : {std::pair{lines[i].x1, lines[i].y1}, std::pair{lines[i].x2, lines[i].y2}}) {
                const double along = (x - 60) * ux + (y - 60) * uy;
                // Projects the corner onto the guide's normal (-uy, ux). On the vertical guide the
                // corner (57.6, 56) gives along = -4 and across = 2.4.
                const double across = -(x - 60) * uy + (y - 60) * ux;
                // Taking absolute values accepts the corners in any order and on either side; the
                // order is pinned down by the horizontal case in the next test.
                EXPECT_NEAR(std::fabs(along), h, 1e-9);
                EXPECT_NEAR(std::fabs(across), w, 1e-9);
            }
        }
        const auto circles = s.of(Primitive::Circle);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].color, pen);
        EXPECT_DOUBLE_EQ(circles[0].r, 1);
        if (c.extension) {
            // The extension comes after the four outline strokes and runs from its far point to P.
            EXPECT_EQ(lines[5].color, pen);
            EXPECT_DOUBLE_EQ(lines[5].x1, 90);
            EXPECT_DOUBLE_EQ(lines[5].x2, 60);
        }
    }
}

// With sw = 150 the block is h = 150 x 0.6 x 2 / 45 = 4 along the guide and
// w = 2.4 across it; about P = (60, 60) on a horizontal guide the corners are
// C1 = (56, 62.4), C2 = (56, 57.6), C3 = (64, 62.4), C4 = (64, 57.6).
TEST(DrawSlider, HorizontalBlockCornersInOrder) {
    Scene sc;
    const int p = sc.point(60, 60);
    const int sl = sc.slider(p, sc.track(sc.point(0, 60, false), sc.point(100, 60, false)));
    RecordingSurface s = MakeSurface();
    DrawSlider(sc.m, s, sl);
    const auto lines = LinesOf(s);
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::array<double, 4>> expected = {
        {56, 60, 64, 60},                                                       // erase stroke Q1 Q2
        {56, 57.6, 56, 62.4}, {56, 62.4, 64, 62.4}, {64, 57.6, 64, 62.4}, {64, 57.6, 56, 57.6},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].x1, expected[i][0], 1e-9);
        EXPECT_NEAR(lines[i].y1, expected[i][1], 1e-9);
        EXPECT_NEAR(lines[i].x2, expected[i][2], 1e-9);
        EXPECT_NEAR(lines[i].y2, expected[i][3], 1e-9);
    }
    // The pin: radius sw / 150 = 1 at P, in the block's colour, unfilled.
    const auto circles = s.of(Primitive::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0].x1, 60);
    EXPECT_DOUBLE_EQ(circles[0].r, 1);
    EXPECT_EQ(circles[0].color, colors::kOrange);
    EXPECT_EQ(circles[0].fill, FillStyle::Transparent);
}

// After zooming, every symbol covers the same share of the canvas width, while
// bars, tracks and gears keep their size in user units.
TEST(RedrawMechanism, SymbolsKeepTheirScreenSizeWhenZooming) {
    Scene sc;
    const int p = sc.point(50, 50, true, true);
    const int q = sc.point(80, 60);
    const int a = sc.bar(p, q);
    const int b = sc.bar(q, sc.point(90, 30));
    sc.barFix(a, b, q, 100 * kDeg);
    const int t = sc.track(sc.point(20, 20, false), sc.point(70, 20, false));
    sc.slider(sc.point(40, 20), t);
    sc.gear(p, 8, 1.0);

    RecordingSurface wide = MakeSurface();
    RecordingSurface close;
    // The width is 77.5 - 40 = 37.5, a quarter of 150, and the height 25, a quarter of 100. A
    // joint's radius should thus fall from 1 to 0.25.
    close.setScale(40, 70, 77.5, 45);  // four times closer
    RedrawMechanism(sc.m, wide);
    RedrawMechanism(sc.m, close);
    // The two recordings are compared index by index, so zooming must neither add nor drop a
    // primitive.
    ASSERT_EQ(wide.primitives.size(), close.primitives.size());

    auto size = [](const Primitive& x) {
        return x.kind == Primitive::Line ? std::hypot(x.x2 - x.x1, x.y2 - x.y1) : x.r;
    };
    // Tells parts of the mechanism from symbols by colour. Magenta counts for lines alone, because
    // the disc at a track's end is magenta as well but is a symbol that must follow the zoom.
    auto trueSize = [](const Primitive& x) {
        return x.color == colors::kPink || x.color == colors::kCyan ||
               (x.kind == Primitive::Line && (x.color == colors::kGreen || x.color == colors::kBrown ||
                                              x.color == colors::kMagenta));
    };
    int symbols = 0;
    // Starts at 1 to pass over the clearing, which has no size to compare.
    for (size_t i = 1; i < wide.primitives.size(); ++i) {
        const Primitive& w = wide.primitives[i];
        const Primitive& c = close.primitives[i];
        ASSERT_EQ(w.kind, c.kind);
        if (trueSize(w)) {
            EXPECT_NEAR(size(c), size(w), 1e-9) << i;
        } else {
            // Dividing by the surface width recorded with the primitive gives its share of the
            // canvas: 1 / 150 for a joint in the wide view, and 0.25 / 37.5, the same, in the
            // close one.
            EXPECT_NEAR(size(c) / c.scaleWidth, size(w) / w.scaleWidth, 1e-9) << i;
            ++symbols;
        }
    }
    // Guards against the loop taking nearly everything for true-size parts and so checking few
    // symbols. The fixed point alone adds nine, one disc and eight strokes.
    EXPECT_GT(symbols, 10);
}

}  // namespace
}  // namespace tavolin
