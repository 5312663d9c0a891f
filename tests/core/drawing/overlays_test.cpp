// The overlays as drawn on a recording surface: nothing while they are off,
// vectors to scale with dots and clipped heads, the centres' markers and
// labels, the acceleration parts, and regions that cover all of it.
#include "core/drawing/overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/engine.h"
#include "core/analysis/instant_centres.h"
#include "core/drawing/view_scale.h"
#include "core/model/mechanism_file.h"
#include "recording_surface.h"
#include "table_records.h"

namespace tavolin::testing {
namespace {

// 200 user units wide, y up, from (0, 0) to (200, 150): a cell is 10 long.
RecordingSurface MakeSurface() {
    RecordingSurface s;
    s.setScale(0, 150, 200, 0);
    return s;
}

Mechanism PlannedExample(const std::string& name) {
    Mechanism m;
    EXPECT_TRUE(LoadMechanism(m, std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name).Ok);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    return m;
}

// One moving point at (x, y) with velocity (vx, vy).
Mechanism OnePoint(double x, double y, double vx, double vy) {
    Scene sc;
    const int p = sc.point(x, y);
    sc.m.Points[p].Vx = vx;
    sc.m.Points[p].Vy = vy;
    return sc.m;
}

TEST(Overlays, NothingIsDrawnWhileEveryOverlayIsOff) {
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    RecordingSurface s = MakeSurface();
    OverlaySettings o;
    o.SelectedBar = 2;
    o.PickedPoints = {2};
    DrawOverlays(m, o, s);
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_TRUE(OverlayRegions(m, o, s, 1).empty());
}

// The blink timers read the pen back after a redraw: the overlays leave the
// surface's state as the mechanism's drawing left it.
TEST(Overlays, ThePenIsLeftAsItWasFound) {
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    RecordingSurface s = MakeSurface();
    s.setPenColor(colors::kGreen);
    s.setPenWidth(5);
    s.setFillColor(colors::kRed);
    OverlaySettings o;
    o.Velocities = o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
    o.SelectedBar = 2;
    DrawOverlays(m, o, s);
    ASSERT_FALSE(s.primitives.empty());
    EXPECT_EQ(s.penColor(), colors::kGreen);
    EXPECT_EQ(s.penWidth(), 5);
    EXPECT_EQ(s.fillColor(), colors::kRed);
    EXPECT_EQ(s.fillStyle(), FillStyle::Transparent);
    EXPECT_EQ(s.dashStyle(), DashStyle::Solid);
}

TEST(Overlays, NiceScalesStepThroughOneTwoFive) {
    const struct {
        double value, atLeast, up, down;
    } rows[] = {
        {3, 5, 10, 2}, {1, 1, 2, 0.5}, {0.012, 0.02, 0.05, 0.01}, {720, 1000, 2000, 500},
        {2, 2, 5, 1},  {0, 1, 2, 0.5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        const double n = NiceAtLeast(r.value);
        EXPECT_DOUBLE_EQ(n, r.atLeast);
        EXPECT_DOUBLE_EQ(NiceStep(n, +1), r.up);
        EXPECT_DOUBLE_EQ(NiceStep(n, -1), r.down);
    }
}

// A velocity of 5 per cell: v = (15, 20) is 2.5 cells = 25 units long.
TEST(Overlays, AVelocityVectorIsDrawnFromItsPointToScaleWithItsLegend) {
    const Mechanism m = OnePoint(50, 50, 15, 20);
    RecordingSurface s = MakeSurface();
    OverlaySettings o;
    o.Velocities = true;
    o.VelocityPerCell = 5;
    DrawOverlays(m, o, s);
    const auto lines = s.of(Primitive::Line, colors::kVelocityVector);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].x1, 50);
    EXPECT_DOUBLE_EQ(lines[0].y1, 50);
    EXPECT_NEAR(lines[0].x2, 50 + 15 * 2, 1e-12);
    EXPECT_NEAR(lines[0].y2, 50 + 20 * 2, 1e-12);
    // Both strokes of the head start at the tip.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(lines[i].x1, 80, 1e-12);
        EXPECT_NEAR(lines[i].y1, 90, 1e-12);
    }
    const auto texts = s.of(Primitive::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "速度 1 格 = 5 长度/时间单位");
}

TEST(Overlays, ATinyVectorIsADotAndAHugeOneStopsAtTheEdgeWithItsHead) {
    {
        const Mechanism m = OnePoint(50, 50, 1e-6, 0);
        RecordingSurface s = MakeSurface();
        OverlaySettings o;
        o.Velocities = true;
        o.VelocityPerCell = 5;
        DrawOverlays(m, o, s);
        const auto dots = s.of(Primitive::Circle, colors::kVelocityVector);
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].fill, FillStyle::Solid);
        EXPECT_DOUBLE_EQ(dots[0].x1, 50);
    }
    {
        const Mechanism m = OnePoint(150, 50, 1e9, 0);  // far beyond the right edge at 200
        RecordingSurface s = MakeSurface();
        OverlaySettings o;
        o.Velocities = true;
        o.VelocityPerCell = 5;
        DrawOverlays(m, o, s);
        const auto lines = s.of(Primitive::Line, colors::kVelocityVector);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_LT(lines[0].x2, 200);
        EXPECT_GT(lines[0].x2, 198);
        EXPECT_DOUBLE_EQ(lines[0].y2, 50);
        EXPECT_DOUBLE_EQ(lines[1].x1, lines[0].x2);
        EXPECT_LT(lines[1].x2, lines[0].x2);  // the head points right
    }
}

TEST(Overlays, EveryMovingPointOrOnlyThePickedOnes) {
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    OverlaySettings o;
    EXPECT_EQ(VectorPoints(m, o), (std::vector<int>{2, 3}));  // the two moving joints
    o.PickedPoints = {3, 99};
    EXPECT_EQ(VectorPoints(m, o), (std::vector<int>{3}));
    // The fitted scale draws the fastest shown point at most two cells long.
    o.PickedPoints.clear();
    EXPECT_DOUBLE_EQ(FitVelocityPerCell(m, o), NiceAtLeast(std::hypot(16.0, 12.0) / 2));
}

// A mechanism at rest (still being drawn) fixes no scale; the first moving
// frame does, drawing its fastest point at most two cells long.
TEST(Overlays, ScalesAreSettledOnlyByAMovingFrame) {
    OverlaySettings o;
    SettleOverlayScales(OnePoint(50, 50, 0, 0), o);
    EXPECT_EQ(o.VelocityPerCell, 0);
    SettleOverlayScales(OnePoint(50, 50, 30, 40), o);
    EXPECT_DOUBLE_EQ(o.VelocityPerCell, 50);  // speed 50: 25 per cell, rounded up to 50
    EXPECT_EQ(o.AccelerationPerCell, 0);      // it does not accelerate
    SettleOverlayScales(OnePoint(50, 50, 300, 400), o);
    EXPECT_DOUBLE_EQ(o.VelocityPerCell, 50);  // kept
}

// The crank's pin turns about the crank's pivot: its normal part is w^2 r
// towards the pivot, its tangential part alpha r across.
TEST(Overlays, AccelerationPartsOfAPointOnAPivotedBar) {
    Mechanism m = PlannedExample("crank_rocker.KMA");
    for (int tick = 0; tick < 3; ++tick) StepMotion(m);
    for (int bar : {1, 3}) {
        const BarRec& b = m.Bars[bar];
        const int pivot = m.Points[b.EndA].IsFixed ? b.EndA : b.EndB;
        const int p = pivot == b.EndA ? b.EndB : b.EndA;
        double nx, ny, tx, ty;
        ASSERT_TRUE(AccelerationParts(m, p, nx, ny, tx, ty)) << bar;
        const PointRec& O = m.Points[pivot];
        const PointRec& P = m.Points[p];
        const double r = std::hypot(P.X - O.X, P.Y - O.Y);
        EXPECT_NEAR(std::hypot(nx, ny), b.Omega * b.Omega * r, 1e-9);
        EXPECT_NEAR(nx * (O.X - P.X) + ny * (O.Y - P.Y), b.Omega * b.Omega * r * r, 1e-9);
        EXPECT_NEAR(std::hypot(tx, ty), std::fabs(b.Alpha) * r, 1e-9);
    }
    double nx, ny, tx, ty;
    EXPECT_FALSE(AccelerationParts(m, 1, nx, ny, tx, ty));  // the pivot itself
}

TEST(Overlays, BarCentresAreMarkedAndNamedAndTheStillTrackHasNone) {
    const Mechanism m = PlannedExample("offset_slider_crank.KMA");
    RecordingSurface s;
    s.setScale(-100, 200, 300, -100);
    OverlaySettings o;
    o.BarCentres = true;
    DrawOverlays(m, o, s);
    std::vector<std::string> names;
    for (const Primitive& p : s.of(Primitive::Text)) names.push_back(p.text);
    // The crank about its pivot and the rod; the track stands still.
    EXPECT_NE(std::find(names.begin(), names.end(), m.Bars[2].Name), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), m.Bars[1].Name), names.end());
    const InstantCentre crank = BarCentre(m, 2);
    bool marked = false;
    for (const Primitive& c : s.of(Primitive::Circle, colors::kCentreMarker))
        marked |= std::fabs(c.x1 - crank.X) < 1e-9 && std::fabs(c.y1 - crank.Y) < 1e-9;
    EXPECT_TRUE(marked);
}

TEST(Overlays, ATranslatingBarShowsItsCentreAtTheEdgeOfTheView) {
    Mechanism m = PlannedExample("scotch_yoke.KMA");
    StepMotion(m);
    RecordingSurface s = MakeSurface();
    s.setScale(-100, 100, 100, -100);
    OverlaySettings o;
    o.BarCentres = true;
    DrawOverlays(m, o, s);
    bool labelled = false;
    for (const Primitive& p : s.of(Primitive::Text))
        labelled |= p.text == m.Bars[2].Name + " ∞";
    EXPECT_TRUE(labelled);
    // The marker's arrow ends at the top or bottom edge: the yoke slides along x.
    bool atEdge = false;
    for (const Primitive& l : s.of(Primitive::Line, colors::kCentreMarker))
        atEdge |= std::fabs(std::fabs(l.y2) - 99) < 1e-9;  // the edge, less 1/200 of the width
    EXPECT_TRUE(atEdge);
}

TEST(Overlays, TheSelectedLoopShowsSixNamedCentresAndFourLines) {
    // The offset slider-crank as drawn has its rod and block both
    // translating: their centre I34 is still the pin, and the two Kennedy
    // lines through it are drawn.
    // As drawn the slider-crank's crank stands across the guide, which puts
    // I24 on the pin I23: one marker for both.
    const struct {
        const char* file;
        const char* shared;
    } cases[] = {{"crank_rocker.KMA", nullptr}, {"offset_slider_crank.KMA", "I23, I24"}};
    for (const auto& [file, shared] : cases) {
        SCOPED_TRACE(file);
        const Mechanism m = PlannedExample(file);
        RecordingSurface s;
        s.setScale(-300, 300, 500, -300);
        OverlaySettings o;
        o.LoopCentres = true;
        o.SelectedBar = 3;
        DrawOverlays(m, o, s);
        // A centre at infinity is named at the edge with its sign after it;
        // centres at one place share a marker and a label ("I23, I24").
        std::vector<std::string> names;
        for (const Primitive& p : s.of(Primitive::Text))
            for (std::size_t at = 0; at < p.text.size(); at = p.text.find(", ", at) + 2) {
                names.push_back(p.text.substr(at, 3));
                if (p.text.find(", ", at) == std::string::npos) break;
            }
        for (const char* n : {"I12", "I13", "I14", "I23", "I24", "I34"})
            EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
        EXPECT_EQ(s.of(Primitive::Line, colors::kKennedyLine).size(), 4u);
        const auto labels = s.of(Primitive::Text);
        EXPECT_EQ(labels.size(), shared ? 5u : 6u);
        if (shared)
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Primitive& p) { return p.text == shared; }));
    }
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    OverlaySettings o;
    o.LoopCentres = true;
    o.SelectedBar = 0;
    RecordingSurface none = MakeSurface();
    DrawOverlays(m, o, none);
    EXPECT_TRUE(none.of(Primitive::Text).empty());
}

TEST(Overlays, ThePolygonInsetSitsInTheLowerRightCorner) {
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    RecordingSurface s = MakeSurface();
    OverlaySettings o;
    o.VelocityPolygon = true;
    o.SelectedBar = 3;
    DrawOverlays(m, o, s);
    const auto rects = s.of(Primitive::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(std::max(rects[0].x1, rects[0].x2), 196, 1e-9);
    EXPECT_NEAR(std::min(rects[0].y1, rects[0].y2), 4, 1e-9);
    // Two absolute vectors and two relative ones, each with a head; the
    // rocker's pivot stands still, a dot at the pole.
    EXPECT_EQ(s.of(Primitive::Line, colors::kPolygonAbsolute).size(), 6u);
    EXPECT_EQ(s.of(Primitive::Circle, colors::kPolygonAbsolute).size(), 1u);
    EXPECT_EQ(s.of(Primitive::Line, colors::kPolygonRelative).size(), 6u);
}

// Everything drawn lies inside the regions reported for it.
TEST(Overlays, RegionsCoverEveryPrimitiveDrawn) {
    Mechanism m = PlannedExample("offset_slider_crank.KMA");
    for (int tick = 0; tick < 40; ++tick) StepMotion(m);
    RecordingSurface s;
    s.setScale(-100, 150, 250, -100);
    OverlaySettings o;
    o.Velocities = o.Accelerations = o.AccelerationParts = true;
    o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
    o.SelectedBar = 3;
    DrawOverlays(m, o, s);
    const auto regions = OverlayRegions(m, o, s, 0.5);
    ASSERT_FALSE(regions.empty());
    auto covered = [&](double x, double y) {
        for (const UserRect& r : regions)
            if (x >= r.Left && x <= r.Right && y >= r.Bottom && y <= r.Top) return true;
        return false;
    };
    for (const Primitive& p : s.primitives) {
        EXPECT_TRUE(covered(p.x1, p.y1)) << p.kind;
        if (p.kind == Primitive::Line || p.kind == Primitive::Rect) EXPECT_TRUE(covered(p.x2, p.y2));
        if (p.kind == Primitive::Circle) EXPECT_TRUE(covered(p.x1 + p.r, p.y1 - p.r));
    }
}

// The centres' labels over every example, every bar selected, at frames
// round the cycle with all the overlays on: no label covers another label,
// a centre's marker, the vectors' legend or the polygon inset; and each
// centre has one marker. Boxes are read back from what was drawn: a text's
// box from its corner and height (wide characters a full height wide, ASCII
// ones six tenths), a marker's as its cross, the legend's from its texts;
// no centre's mark (a cross, an edge arrow) reaches into the legend or inset.
TEST(Overlays, CentreLabelsCoverNoLabelMarkerLegendOrInset) {
    const char* files[] = {"bent_crank.KMA",   "crank_rocker.KMA", "double_crank.KMA",
                           "offset_slider_crank.KMA", "quick_return.KMA", "scotch_yoke.KMA",
                           "six_bar.KMA",      "slider_driven.KMA"};
    auto width = [](const std::string& t, double h) {
        double w = 0;
        for (unsigned char c : t)
            if ((c & 0xC0) != 0x80) w += c < 0x80 ? 0.6 * h : h;
        return w;
    };
    auto overlap = [](const UserRect& a, const UserRect& b) {
        const double e = 1e-9;
        return a.Left < b.Right - e && b.Left < a.Right - e && a.Bottom < b.Top - e && b.Bottom < a.Top - e;
    };
    for (const char* file : files) {
        Mechanism m = PlannedExample(file);
        ViewRect view;
        ASSERT_TRUE(AutoFitView(m, 1.5, view)) << file;
        for (int tick = 0; tick < 360; ++tick) {
            StepMotion(m);
            if (tick % 45 != 0) continue;
            for (int bar = 1; bar <= m.Bars.count(); ++bar) {
                SCOPED_TRACE(std::string(file) + " tick " + std::to_string(tick) + " bar " + std::to_string(bar));
                RecordingSurface s;
                ApplyView(s, view);
                OverlaySettings o;
                o.Velocities = o.Accelerations = o.AccelerationParts = true;
                o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
                o.SelectedBar = bar;
                DrawOverlays(m, o, s);
                std::vector<UserRect> labels, marks;
                UserRect legend{1e300, 1e300, -1e300, -1e300};
                for (const Primitive& p : s.primitives) {
                    const double h = p.r;
                    if (p.kind == Primitive::Text && p.color == colors::kCentreMarker)
                        labels.push_back({p.x1, p.y1 - h, p.x1 + width(p.text, h), p.y1});
                    if (p.kind == Primitive::Text && p.color != colors::kCentreMarker && p.color != colors::kInsetText)
                        legend = {std::min(legend.Left, p.x1), std::min(legend.Bottom, p.y1 - h),
                                  std::max(legend.Right, p.x1 + width(p.text, h)), std::max(legend.Top, p.y1)};
                    if (p.kind == Primitive::Rect && p.color == colors::kInsetBackground)
                        marks.push_back({std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2),
                                         std::max(p.y1, p.y2)});
                }
                if (legend.Left < legend.Right) marks.push_back(legend);
                // No mark of a centre (its cross, or an edge arrow) lies on the
                // legend or the inset (all that marks holds at this point).
                for (const Primitive& l : s.of(Primitive::Line, colors::kCentreMarker))
                    for (const UserRect& a : marks)
                        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
                            EXPECT_FALSE(x > a.Left && x < a.Right && y > a.Bottom && y < a.Top)
                                << "a centre's mark on the legend or the inset at " << x << ", " << y;
                std::vector<std::pair<double, double>> centres;
                for (const Primitive& c : s.of(Primitive::Circle, colors::kCentreMarker)) {
                    const double r = 1.6 * c.r;
                    marks.push_back({c.x1 - r, c.y1 - r, c.x1 + r, c.y1 + r});
                    for (const auto& [x, y] : centres)
                        EXPECT_GT(std::hypot(x - c.x1, y - c.y1), c.r / 4) << "two markers at one centre";
                    centres.emplace_back(c.x1, c.y1);
                }
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    for (std::size_t j = i + 1; j < labels.size(); ++j) EXPECT_FALSE(overlap(labels[i], labels[j]));
                    for (const UserRect& r : marks)
                        EXPECT_FALSE(overlap(labels[i], r)) << labels[i].Left << "," << labels[i].Bottom << " "
                                                            << labels[i].Right << "," << labels[i].Top << " vs "
                                                            << r.Left << "," << r.Bottom << " " << r.Right << ","
                                                            << r.Top;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavolin::testing
