// The free-body diagram on a recording surface: every force an arrow from its
// point whose length is its size over the one scale, the scale fitted with a
// 1-2-5 number and kept while it still suits, couples as curved arrows turning
// their way with their value, the corner's bar and reason, the pen kept.
#include "core/drawing/free_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "recording_surface.h"

namespace tavolin::testing {
namespace {

// 200 user units wide, y up, from (0, 0) to (200, 150): a cell is 10 long.
RecordingSurface MakeSurface() {
    RecordingSurface s;
    s.setScale(0, 150, 200, 0);
    return s;
}

// The shaft of the arrow drawn from (x, y) in colour c: the longest line
// starting there.
const Primitive* ShaftFrom(const RecordingSurface& s, double x, double y, Color c) {
    const Primitive* best = nullptr;
    for (const Primitive& p : s.primitives) {
        if (p.kind != Primitive::Line || p.color != c) continue;
        if (std::hypot(p.x1 - x, p.y1 - y) > 1e-12) continue;
        if (!best || std::hypot(p.x2 - p.x1, p.y2 - p.y1) > std::hypot(best->x2 - best->x1, best->y2 - best->y1))
            best = &p;
    }
    return best;
}

bool HasText(const RecordingSurface& s, const std::string& words) {
    for (const Primitive& p : s.of(Primitive::Text))
        if (p.text == words) return true;
    return false;
}

FreeBodyDiagram TwoForces() {
    FreeBodyDiagram d;
    d.Title = "杆组";
    d.Forces.push_back({60, 70, 30, -40, "R12", DiagramLoad::Reaction});  // 50 N
    d.Forces.push_back({100, 80, -120, 0, "Fi2", DiagramLoad::Inertia});  // 120 N
    return d;
}

TEST(FreeBody, ArrowsRunFromTheirPointsToOneScale) {
    const FreeBodyDiagram d = TwoForces();
    RecordingSurface s = MakeSurface();
    const double perCell = FitNewtonsPerCell(d);
    DrawFreeBody(d, perCell, FreeBodyTexts{}, s);
    for (const DiagramForce& f : d.Forces) {
        const Color c = f.Kind == DiagramLoad::Inertia ? colors::kInertiaForce : colors::kReactionForce;
        const Primitive* shaft = ShaftFrom(s, f.X, f.Y, c);
        ASSERT_NE(shaft, nullptr) << f.Label;
        // A cell (10 user units) stands for perCell newtons.
        EXPECT_NEAR(shaft->x2 - shaft->x1, f.Fx * 10 / perCell, 1e-9) << f.Label;
        EXPECT_NEAR(shaft->y2 - shaft->y1, f.Fy * 10 / perCell, 1e-9) << f.Label;
        EXPECT_EQ(shaft->dash, f.Kind == DiagramLoad::Inertia ? DashStyle::Dash : DashStyle::Solid);
        EXPECT_TRUE(HasText(s, f.Label)) << f.Label;
    }
    EXPECT_TRUE(HasText(s, "力 1 格 = 50 N"));
    EXPECT_TRUE(HasText(s, "反力"));
    EXPECT_TRUE(HasText(s, "惯性力"));
    EXPECT_FALSE(HasText(s, "外载荷"));  // the key names only the loads drawn
    EXPECT_TRUE(HasText(s, "杆组"));
}

TEST(FreeBody, TheScaleIsANiceNumberKeptWhileItSuits) {
    struct Case {
        double largest, kept, want;
    } cases[] = {
        {120, 0, 50},    // 120/3 = 40 -> 50: 2.4 cells
        {3, 0, 1},       // exactly one 1-2-5 number
        {0.07, 0, 0.05},
        {240, 50, 50},   // 4.8 cells with the kept scale: kept
        {60, 50, 50},    // 1.2 cells: kept
        {260, 50, 100},  // 5.2 cells: fitted again, 260/3 -> 100
        {40, 50, 20},    // 0.8 cells: fitted again, 40/3 -> 20
        {0, 0, 1},       // no force
        {0, 20, 20},
    };
    for (const Case& c : cases) {
        FreeBodyDiagram d;
        d.Forces.push_back({0, 0, 0, c.largest, "F", DiagramLoad::Applied});
        d.Forces.push_back({0, 0, c.largest / 4, 0, "G", DiagramLoad::Applied});
        EXPECT_NEAR(FitNewtonsPerCell(d, c.kept), c.want, 1e-12 * c.want) << c.largest << " " << c.kept;
        if (c.largest > 0 && c.kept == 0) {
            const double cells = c.largest / c.want;
            EXPECT_GE(cells, 1);
            EXPECT_LE(cells, 3);
        }
    }
}

TEST(FreeBody, CouplesTurnTheirWayWithTheirValue) {
    for (double moment : {12.5, -7.0}) {
        FreeBodyDiagram d;
        d.Couples.push_back({100, 75, moment, "Mb", DiagramLoad::Balancing});
        RecordingSurface s = MakeSurface();
        DrawFreeBody(d, 1, FreeBodyTexts{}, s);
        const auto arcs = s.of(Primitive::Arc, colors::kBalancingForce);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].x1, 100);
        EXPECT_EQ(arcs[0].y1, 75);
        const double r = arcs[0].r;
        // The head sits at the end the couple turns towards: for a
        // counter-clockwise couple the arc's end, else its start.
        const double at = moment > 0 ? arcs[0].end : arcs[0].start;
        const double hx = 100 + r * std::cos(at), hy = 75 + r * std::sin(at);
        int headLines = 0;
        double tangent = 0;
        for (const Primitive& p : s.of(Primitive::Line, colors::kBalancingForce))
            if (std::hypot(p.x1 - hx, p.y1 - hy) < 1e-9) {
                ++headLines;
                // The head's lines go back against the sense of turning.
                const double ccw = -(p.x2 - p.x1) * std::sin(at) + (p.y2 - p.y1) * std::cos(at);
                tangent += ccw;
            }
        EXPECT_EQ(headLines, 2) << moment;
        EXPECT_LT(tangent * moment, 0) << moment;
        EXPECT_TRUE(HasText(s, moment > 0 ? "Mb = 12.5 N·m" : "Mb = -7 N·m"));
    }
}

TEST(FreeBody, AFrameWithoutNumbersSaysWhyAndDrawsNoArrow) {
    FreeBodyDiagram d = TwoForces();
    d.Why = "机构处在极限位置，反力无界。";
    RecordingSurface s = MakeSurface();
    DrawFreeBody(d, 50, FreeBodyTexts{}, s);
    EXPECT_TRUE(HasText(s, d.Why));
    EXPECT_EQ(ShaftFrom(s, 60, 70, colors::kReactionForce), nullptr);
    EXPECT_FALSE(HasText(s, "R12"));
    EXPECT_TRUE(s.of(Primitive::Line).empty());  // no scale bar either
}

TEST(FreeBody, ThePenIsLeftAsItWasFoundAndAnEmptyDiagramDrawsNothing) {
    RecordingSurface s = MakeSurface();
    s.setPenColor(0x123456);
    s.setPenWidth(3);
    s.setFillStyle(FillStyle::Solid);
    DrawFreeBody(FreeBodyDiagram{}, 1, FreeBodyTexts{}, s);
    EXPECT_TRUE(s.primitives.empty());
    FreeBodyDiagram d = TwoForces();
    d.Couples.push_back({100, 75, 3, "MI2", DiagramLoad::Inertia});
    DrawFreeBody(d, 50, FreeBodyTexts{}, s);
    EXPECT_FALSE(s.primitives.empty());
    EXPECT_EQ(s.penColor(), 0x123456u);
    EXPECT_EQ(s.penWidth(), 3);
    EXPECT_EQ(s.fillStyle(), FillStyle::Solid);
    EXPECT_EQ(s.dashStyle(), DashStyle::Solid);
}

}  // namespace
}  // namespace tavolin::testing
