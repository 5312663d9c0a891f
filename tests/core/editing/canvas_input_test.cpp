// Drawing mechanisms with the canvas tools: click sequences run through the
// input-state mouse handling and compared, table by table, with what the
// mechanism builder makes for the same drawing (names, Ids, flags at
// creation, lengths and the new-bar angle rule). Then the refusals, delete
// mode, the right-button cancel, the hints of the fixing tools and the
// rubber bands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/editing/canvas_input.h"
#include "core/editing/canvas_tools.h"
#include "core/editing/hit_tests.h"
#include "mechanism_builder.h"
#include "core/model/queries.h"
#include "recording_surface.h"

namespace tavolin {
namespace {

using testing::MechanismBuilder;
using testing::Primitive;
using testing::RecordingSurface;

// The canvas is 180 user units wide: t50 = 3.6, t100 = 1.8. Every coordinate
// below is exact in single precision, as the canvas delivers it.
constexpr double kSw = 180;

struct Step {
    enum Kind { Down, Move } kind = Down;
    ToolSelection tools;
    int button = kLeftButton;
    int shift = 0;
    double x = 0, y = 0;
};

ToolSelection Tool(InputTool t) {
    ToolSelection s;
    s.Tool = t;
    return s;
}

Step L(InputTool t, double x, double y) { return {Step::Down, Tool(t), kLeftButton, 0, x, y}; }
// Slider tool with "有外伸杆" selected.
Step LW(double x, double y) {
    Step s = L(InputTool::Slider, x, y);
    s.tools.SliderWithBar = true;
    return s;
}
Step MoveW(double x, double y) {
    Step s = LW(x, y);
    s.kind = Step::Move;
    return s;
}
Step R(InputTool t) { return {Step::Down, Tool(t), kRightButton, 0, 0, 0}; }
// With "固 连" ticked.
Step Fix(InputTool t, double x, double y) {
    Step s = L(t, x, y);
    s.tools.FixMode = true;
    return s;
}
Step Alt(double x, double y) { return {Step::Down, Tool(InputTool::Bar), kLeftButton, kAltMask, x, y}; }
// With "删 除" ticked.
Step Del(double x, double y) {
    Step s = L(InputTool::Bar, x, y);
    s.tools.DeleteMode = true;
    return s;
}

constexpr InputTool kFixed = InputTool::FixedPoint;
constexpr InputTool kBar = InputTool::Bar;
constexpr InputTool kSlider = InputTool::Slider;
constexpr InputTool kTrack = InputTool::Track;
constexpr InputTool kArb = InputTool::ArbPoint;
constexpr InputTool kGear = InputTool::Gear;

struct Canvas {
    Mechanism m;
    EditorState e;
    RecordingSurface s;
    std::vector<ClickOutcome> outcomes;

    Canvas() { s.setScale(0, 100, kSw, 0); }

    void run(const std::vector<Step>& steps) {
        for (const Step& st : steps) run(st);
    }
    void run(const Step& st) {
        if (st.kind == Step::Move)
            PreviewMouseMove(m, e, st.tools, s, st.x, st.y);
        else
            outcomes.push_back(InputMouseDown(m, e, st.tools, st.button, st.shift, st.x, st.y, kSw));
    }
    ClickOutcome click(const Step& st) {
        run(st);
        return outcomes.back();
    }
};

constexpr double kEps = 1e-9;

// Every field of every table the canvas tools write.
void ExpectSameTables(const Mechanism& a, const Mechanism& b) {
    ASSERT_EQ(a.Points.count(), b.Points.count());
    for (int i = 1; i <= a.Points.count(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const PointRec &u = a.Points[i], &v = b.Points[i];
        EXPECT_EQ(u.Id, v.Id);
        EXPECT_EQ(u.Name, v.Name);
        EXPECT_NEAR(u.X, v.X, kEps);
        EXPECT_NEAR(u.Y, v.Y, kEps);
        EXPECT_TRUE(u.Vx == v.Vx && u.Vy == v.Vy && u.Ax == v.Ax && u.Ay == v.Ay);
        EXPECT_EQ(u.Known, v.Known);
        EXPECT_EQ(u.IsJoint, v.IsJoint);
        EXPECT_EQ(u.IsFixed, v.IsFixed);
    }
    ASSERT_EQ(a.ArbPoints.count(), b.ArbPoints.count());
    for (int i = 1; i <= a.ArbPoints.count(); ++i) {
        SCOPED_TRACE("arb point " + std::to_string(i));
        const ArbPointRec &u = a.ArbPoints[i], &v = b.ArbPoints[i];
        EXPECT_EQ(u.Point, v.Point);
        EXPECT_EQ(u.Bar, v.Bar);
        EXPECT_NEAR(u.Distance, v.Distance, kEps);
        EXPECT_EQ(u.RefPoint, v.RefPoint);
        EXPECT_EQ(u.Confirmed, v.Confirmed);
    }
    ASSERT_EQ(a.Bars.count(), b.Bars.count());
    for (int i = 1; i <= a.Bars.count(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        const BarRec &u = a.Bars[i], &v = b.Bars[i];
        EXPECT_EQ(u.Id, v.Id);
        EXPECT_EQ(u.Name, v.Name);
        EXPECT_EQ(u.EndA, v.EndA);
        EXPECT_EQ(u.EndB, v.EndB);
        EXPECT_NEAR(u.Length, v.Length, kEps);
        EXPECT_NEAR(u.Angle, v.Angle, kEps);
        EXPECT_TRUE(u.Omega == v.Omega && u.Alpha == v.Alpha);
        EXPECT_EQ(u.LengthKnown, v.LengthKnown);
        EXPECT_EQ(u.OmegaKnown, v.OmegaKnown);
        EXPECT_EQ(u.AngleKnown, v.AngleKnown);
        EXPECT_EQ(u.AlphaKnown, v.AlphaKnown);
        EXPECT_EQ(u.Solved, v.Solved);
        EXPECT_EQ(u.GuideLocked, v.GuideLocked);
        EXPECT_EQ(u.Confirmed, v.Confirmed);
        EXPECT_EQ(u.IsTrack, v.IsTrack);
        EXPECT_EQ(u.IsExtension, v.IsExtension);
    }
    ASSERT_EQ(a.Sliders.count(), b.Sliders.count());
    for (int i = 1; i <= a.Sliders.count(); ++i) {
        SCOPED_TRACE("slider " + std::to_string(i));
        const SliderRec &u = a.Sliders[i], &v = b.Sliders[i];
        EXPECT_EQ(u.Name, v.Name);
        EXPECT_EQ(u.Id, v.Id);
        EXPECT_EQ(u.ExtPoint, v.ExtPoint);
        EXPECT_EQ(u.Point, v.Point);
        EXPECT_TRUE(u.Position == v.Position && u.Velocity == v.Velocity && u.Accel == v.Accel);
        EXPECT_NEAR(u.ExtLength, v.ExtLength, kEps);
        EXPECT_EQ(u.ExtLengthKnown, v.ExtLengthKnown);
        EXPECT_EQ(u.Guide, v.Guide);
        EXPECT_EQ(u.GuideName, v.GuideName);
        EXPECT_EQ(u.HasExtension, v.HasExtension);
        EXPECT_EQ(u.Known, v.Known);
        EXPECT_EQ(u.Confirmed, v.Confirmed);
    }
    ASSERT_EQ(a.Gears.count(), b.Gears.count());
    for (int i = 1; i <= a.Gears.count(); ++i) {
        SCOPED_TRACE("gear " + std::to_string(i));
        const GearRec &u = a.Gears[i], &v = b.Gears[i];
        EXPECT_EQ(u.Id, v.Id);
        EXPECT_EQ(u.Center, v.Center);
        EXPECT_NEAR(u.Radius, v.Radius, kEps);
        EXPECT_TRUE(u.Angle == v.Angle && u.Omega == v.Omega && u.Alpha == v.Alpha);
        EXPECT_EQ(u.OmegaKnown, v.OmegaKnown);
        EXPECT_EQ(u.AlphaKnown, v.AlphaKnown);
        EXPECT_EQ(u.Solved, v.Solved);
        EXPECT_EQ(u.Confirmed, v.Confirmed);
    }
    ASSERT_EQ(a.GearMeshes.count(), b.GearMeshes.count());
    for (int i = 1; i <= a.GearMeshes.count(); ++i) {
        SCOPED_TRACE("mesh " + std::to_string(i));
        EXPECT_EQ(a.GearMeshes[i].GearA, b.GearMeshes[i].GearA);
        EXPECT_EQ(a.GearMeshes[i].GearB, b.GearMeshes[i].GearB);
        EXPECT_EQ(a.GearMeshes[i].External, b.GearMeshes[i].External);
    }
    ASSERT_EQ(a.BarFixes.count(), b.BarFixes.count());
    for (int i = 1; i <= a.BarFixes.count(); ++i) {
        SCOPED_TRACE("bar fix " + std::to_string(i));
        const BarFixRec &u = a.BarFixes[i], &v = b.BarFixes[i];
        EXPECT_TRUE(u.BarA == v.BarA && u.BarB == v.BarB && u.Point == v.Point &&
                    u.FarA == v.FarA && u.FarB == v.FarB);
        EXPECT_NEAR(u.FixAngle, v.FixAngle, kEps);
    }
    ASSERT_EQ(a.GearFixes.count(), b.GearFixes.count());
    for (int i = 1; i <= a.GearFixes.count(); ++i) {
        SCOPED_TRACE("gear fix " + std::to_string(i));
        const GearFixRec &u = a.GearFixes[i], &v = b.GearFixes[i];
        EXPECT_TRUE(u.Bar == v.Bar && u.Gear == v.Gear && u.Point == v.Point);
        EXPECT_NEAR(u.FixAngle, v.FixAngle, kEps);
    }
}

// ---- drawings and what the builder makes for them ----

// Ground pivots A (20, 20) and D (80, 20); the bar chain A, B, C ends on D.
const std::vector<Step> kFourBarClicks = {
    L(kFixed, 20, 20), L(kFixed, 80, 20), L(kBar, 20, 20), L(kBar, 30, 50),
    L(kBar, 70, 55),   L(kBar, 80, 20),   R(kBar)};

void BuildFourBar(MechanismBuilder& b) {
    const int a = b.AddFixedPoint(20, 20), d = b.AddFixedPoint(80, 20);
    const int p = b.AddPoint(30, 50);
    b.AddBar(a, p);
    const int c = b.AddPoint(70, 55);
    b.AddBar(p, c);
    b.AddBar(c, d);
}

// Track along y = 10, crank O (30, 40) - A (40, 60), a block put on the track
// at x = 100 and the coupler from A to the block's pin.
const std::vector<Step> kSliderCrankClicks = {
    L(kTrack, 10, 10), L(kTrack, 150, 10), L(kFixed, 30, 40), L(kSlider, 100, 10.5),
    L(kBar, 30, 40),   L(kBar, 40, 60),    L(kBar, 100, 10),  R(kBar)};

void BuildSliderCrank(MechanismBuilder& b) {
    b.AddTrack(10, 10, 150, 10);
    const int o = b.AddFixedPoint(30, 40);
    const int s = b.AddSlider(1, 100, 10.5);
    const int a = b.AddPoint(40, 60);
    b.AddBar(o, a);
    b.AddBar(a, b.mechanism().Sliders[s].Point);
}

std::vector<Step> Concat(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Drawing {
    const char* name;
    std::vector<Step> clicks;
    std::function<void(MechanismBuilder&)> build;
};

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> d = {
        {"FourBar", kFourBarClicks, BuildFourBar},
        {"SliderCrank", kSliderCrankClicks, BuildSliderCrank},
        // A block put on an existing joint B has no guide until a track is
        // drawn through B.
        {"SliderOnJointTakesTheTrackDrawnLater",
         {L(kFixed, 30, 40), L(kBar, 30, 40), L(kBar, 60, 60), L(kBar, 90, 30), R(kBar),
          L(kSlider, 90, 30), L(kTrack, 60, 30), L(kTrack, 140, 30)},
         [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(30, 40), a = b.AddPoint(60, 60);
             b.AddBar(o, a);
             const int p = b.AddPoint(90, 30);
             b.AddBar(a, p);
             b.AddSliderAtPoint(p);
             b.AddTrack(60, 30, 140, 30);
         }},
        // The block follows the mouse along the track to below the far end,
        // the second click makes the far end; then a crank O - A drives it.
        {"SliderWithExtensionBar",
         {L(kTrack, 10, 10), L(kTrack, 150, 10), LW(60, 10.5), MoveW(70, 40), LW(70, 40),
          L(kFixed, 30, 70), L(kBar, 30, 70), L(kBar, 50, 80), L(kBar, 70, 40), R(kBar)},
         [](MechanismBuilder& b) {
             b.AddTrack(10, 10, 150, 10);
             b.AddSliderWithExtension(1, 60, 10.5, 70, 40);
             const int o = b.AddFixedPoint(30, 70), a = b.AddPoint(50, 80);
             b.AddBar(o, a);
             b.AddBar(a, 4);
         }},
        // A point carried by the coupler, a fixed point on the rocker, a bar
        // started on the crank, and that bar welded to the crank at its
        // carried start point.
        {"CarriedPointsAndAFixAtOne",
         Concat(kFourBarClicks,
                {L(kArb, 50, 52.75), L(kFixed, 75.5, 37.5), L(kBar, 25.5, 35), L(kBar, 10, 60),
                 R(kBar), Fix(kBar, 22.75, 28), Fix(kBar, 17.5, 47.5)}),
         [](MechanismBuilder& b) {
             BuildFourBar(b);
             b.AddArbPoint(2, 50, 52.75);
             b.AddFixedPointOnBar(3, 75.5, 37.5);
             const int e = b.AddArbPoint(1, 25.5, 35), f = b.AddPoint(10, 60);
             b.AddBar(e, f);
             b.FixBars(1, 4);
         }},
        // Centre, radius; a second gear drawn nearly touching meshes
        // externally at the exact radius; a ring about the first centre meshes
        // internally with the second.
        {"GearPairAndRing",
         {L(kGear, 50, 50), L(kGear, 65, 50), L(kGear, 76, 50), L(kGear, 86.5, 50),
          L(kGear, 50, 50), L(kGear, 50, 87.25)},
         [](MechanismBuilder& b) {
             const int c1 = b.AddPoint(50, 50);
             b.AddGear(c1, 15);
             const int c2 = b.AddPoint(76, 50);
             b.AddGear(c2, 10.5);
             b.AddGear(c1, 37.25);
         }},
        // Coupler and rocker welded at C; a gear on B fixed to the crank.
        {"FixedConnections",
         Concat(kFourBarClicks,
                {Fix(kBar, 50, 52.5), Fix(kBar, 75.5, 37.5), L(kGear, 30, 50), L(kGear, 40, 50),
                 Fix(kGear, 25.5, 35), Fix(kGear, 30, 60)}),
         [](MechanismBuilder& b) {
             BuildFourBar(b);
             b.FixBars(2, 3);
             b.AddGear(3, 10);
             b.FixGearToBar(1, 1);
         }},
        // Deleting: the rocker (Alt+click) leaves its pivot and C in place.
        {"DeleteABar", Concat(kFourBarClicks, {Alt(75.5, 37.5)}),
         [](MechanismBuilder& b) {
             const int a = b.AddFixedPoint(20, 20);
             b.AddFixedPoint(80, 20);
             const int p = b.AddPoint(30, 50);
             b.AddBar(a, p);
             b.AddBar(p, b.AddPoint(70, 55));
         }},
        // The block, clicked in delete mode, goes; its pin stays for the bar.
        {"DeleteASlider", Concat(kSliderCrankClicks, {Del(100, 10)}),
         [](MechanismBuilder& b) {
             b.AddTrack(10, 10, 150, 10);
             const int o = b.AddFixedPoint(30, 40);
             const int pin = b.AddPoint(100, 10);
             const int a = b.AddPoint(40, 60);
             b.AddBar(o, a);
             b.AddBar(a, pin);
         }},
        // A gear clicked on its pitch circle goes with its mesh and its centre.
        {"DeleteAGear",
         {L(kGear, 50, 50), L(kGear, 65, 50), L(kGear, 76, 50), L(kGear, 86.5, 50), Alt(76, 61)},
         [](MechanismBuilder& b) { b.AddGear(b.AddPoint(50, 50), 15); }},
    };
    return d;
}

void PrintTo(const Drawing& d, std::ostream* os) { *os << d.name; }

class DrawnMechanism : public ::testing::TestWithParam<Drawing> {};

TEST_P(DrawnMechanism, MatchesTheBuilder) {
    Canvas c;
    c.run(GetParam().clicks);
    Mechanism expected;
    MechanismBuilder b(expected, kSw);
    GetParam().build(b);
    ExpectSameTables(c.m, expected);
}

INSTANTIATE_TEST_SUITE_P(CanvasInput, DrawnMechanism, ::testing::ValuesIn(Drawings()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the drawings checked by hand where the builder shares the rule ----

TEST(CanvasInput, NewBarsTakeTheirDirectionFromEndAToEndB) {
    // A fan from a new joint at (90, 50) to four ground pivots: the start
    // stays while each bar ends on an existing point.
    Canvas c;
    c.run({L(kFixed, 60, 50), L(kFixed, 90, 20), L(kFixed, 90, 80), L(kFixed, 120, 70),
           L(kBar, 90, 50), L(kBar, 60, 50), L(kBar, 90, 20), L(kBar, 90, 80), L(kBar, 120, 70)});
    ASSERT_EQ(c.m.Bars.count(), 4);
    const double expected[4] = {kPi, -kHalfPi, kHalfPi, std::atan(20.0 / 30.0)};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(c.m.Bars[i].EndA, 5) << i;
        EXPECT_NEAR(c.m.Bars[i].Angle, expected[i - 1], 1e-12) << i;
    }
    EXPECT_EQ(c.m.Bars[4].Name, "杆 4");
    EXPECT_NEAR(c.m.Bars[4].Length, std::sqrt(30.0 * 30 + 20 * 20), 1e-12);
    EXPECT_EQ(c.e.PendingPoint, 5);
}

TEST(CanvasInput, ExtensionBarLeavesTheGuideAtARightAngle) {
    // An oblique track from (10, 10) to (90, 50): the block follows the
    // mouse to the foot of the perpendicular from (40, 60), which is (54, 32):
    // (40 - 54, 60 - 32) . (80, 40) = 0.
    Canvas c;
    c.run({L(kTrack, 10, 10), L(kTrack, 90, 50), LW(30, 20), MoveW(40, 60)});
    const PointRec& pin = c.m.Points[3];
    EXPECT_NEAR(pin.X, 54, 1e-12);
    EXPECT_NEAR(pin.Y, 32, 1e-12);
    const Primitive band = c.s.primitives.back();
    EXPECT_EQ(band.color, 0xFF8000u);
    EXPECT_EQ(band.width, 3);
    EXPECT_TRUE(band.x1 == pin.X && band.y1 == pin.Y && band.x2 == 40 && band.y2 == 60);

    c.run(LW(40, 60));
    const SliderRec& s = c.m.Sliders[1];
    EXPECT_TRUE(s.HasExtension && s.ExtLengthKnown);
    EXPECT_EQ(s.ExtPoint, 4);
    EXPECT_NEAR(s.ExtLength, std::hypot(14, 28), 1e-12);
    const BarRec& ext = c.m.Bars[2];
    EXPECT_EQ(ext.Name, "滑块 1");
    EXPECT_TRUE(ext.IsExtension && ext.LengthKnown && !ext.GuideLocked);
    EXPECT_NEAR(ext.Angle, std::atan(28.0 / -14.0) + kPi, 1e-12);
    EXPECT_FALSE(c.e.AwaitingExtensionEnd);
}

// ---- hit tests ----

TEST(HitTests, LowestNumberWinsAndBarsAreMissedBeyondTheirEnds) {
    Mechanism m;
    MechanismBuilder b(m, kSw);
    b.AddPoint(50, 50);
    b.AddPoint(51, 50);
    EXPECT_EQ(HitPoint(m, 50.9, 50, 4), 1);
    EXPECT_EQ(HitPoint(m, 54, 50, 4), 2);  // strict: exactly 4 from point 1
    const int p = b.AddPoint(10, 10), q = b.AddPoint(40, 40);
    b.AddBar(p, q);                        // oblique bar 1
    b.AddBar(p, b.AddPoint(40, 10));       // bar 2 along y = 10
    b.AddBar(q, b.AddPoint(40.5, 80));     // bar 3, nearly vertical
    EXPECT_EQ(HitBar(m, 25, 26, 3.6), 1);
    EXPECT_EQ(HitBar(m, 42, 38, 3.6), -1);  // near its line, but beyond the end
    EXPECT_EQ(HitBar(m, 30, 12, 3.6), 2);
    EXPECT_EQ(HitBar(m, 42, 10, 3.6), -1);  // beyond the end of the horizontal one
    EXPECT_EQ(HitBar(m, 42, 60, 3.6), 3);   // outside the thin box, by its edge x = 40.5
    EXPECT_EQ(HitBar(m, 10.5, 10.4, 3.6), 1);  // both bars: the lower number
}

TEST(HitTests, GearsByTheirPitchCircleAndProjectionAlongTheDominantAxis) {
    Mechanism m;
    MechanismBuilder b(m, kSw);
    b.AddGear(b.AddPoint(50, 50), 10);
    EXPECT_EQ(HitGear(m, 61.7, 50, 1.8), 1);
    EXPECT_EQ(HitGear(m, 50, 50, 1.8), -1);  // the centre is not the gear
    EXPECT_EQ(HitGear(m, 61.9, 50, 1.8), -1);

    const int p = b.AddPoint(0, 0), q = b.AddPoint(40, 20);
    const int bar = b.AddBar(p, q);
    EditorState e;
    ASSERT_TRUE(ProjectOnBar(m, e, bar, 10, 9));  // mostly along x: x is kept
    EXPECT_DOUBLE_EQ(e.SnapX, 10);
    EXPECT_DOUBLE_EQ(e.SnapY, 5);
    const int v = b.AddBar(p, b.AddPoint(10, 40));  // mostly along y: y is kept
    ASSERT_TRUE(ProjectOnBar(m, e, v, 9, 20));
    EXPECT_DOUBLE_EQ(e.SnapX, 5);
    EXPECT_DOUBLE_EQ(e.SnapY, 20);
    m.Points[q] = m.Points[p];  // both ends in one place: no line
    EXPECT_FALSE(ProjectOnBar(m, e, bar, 10, 9));
}

// ---- refusals and edge cases ----

TEST(CanvasInput, RefusedClicksChangeNothing) {
    struct Case {
        const char* what;
        std::vector<Step> before;
        Step click;
    };
    const std::vector<Case> cases = {
        {"a track on an existing point", kFourBarClicks, L(kTrack, 30, 50)},
        {"the second track end on an existing point", {L(kFixed, 20, 20), L(kTrack, 10, 90)},
         L(kTrack, 20, 20)},
        {"a bar back to its own start", {L(kFixed, 20, 20), L(kBar, 20, 20)}, L(kBar, 20, 20)},
        {"two points one bar already carries", Concat(kFourBarClicks, {L(kBar, 30, 50)}),
         L(kBar, 20, 20)},
        {"a bar joint on a track", kSliderCrankClicks, L(kBar, 60, 10)},
        {"a bar at a block carrying an extension bar",
         {L(kTrack, 10, 10), L(kTrack, 150, 10), LW(60, 10.5), LW(60, 40)}, L(kBar, 60, 10)},
        {"a fixed point on a track end", kSliderCrankClicks, L(kFixed, 150, 10)},
        {"a carried point off every bar", kFourBarClicks, L(kArb, 50, 80)},
        {"a carried point on a point", kFourBarClicks, L(kArb, 30, 50)},
        {"a block off every bar", kFourBarClicks, L(kSlider, 50, 90)},
        {"a gear centre on a track end", kSliderCrankClicks, L(kGear, 10, 10)},
        {"a Shift click", kFourBarClicks, {Step::Down, Tool(kFixed), kLeftButton, kShiftMask, 50, 80}},
        {"a Ctrl click", kFourBarClicks, {Step::Down, Tool(kFixed), kLeftButton, kCtrlMask, 50, 80}},
        {"a click with no tool", kFourBarClicks, L(InputTool::None, 50, 80)},
        {"deleting a point a bar ends at", kFourBarClicks, Alt(30, 50)},
        {"deleting an extension bar", {L(kTrack, 10, 10), L(kTrack, 150, 10), LW(60, 10.5), LW(60, 40)},
         Alt(60, 30)},
        {"deleting a gear's centre", {L(kGear, 50, 50), L(kGear, 65, 50)}, Alt(50, 50)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        c.run(k.before);
        const Mechanism before = c.m;
        c.run(k.click);
        ExpectSameTables(c.m, before);
    }
}

TEST(CanvasInput, ABlockOnAPointThatHasOneIsIgnoredWithoutARedraw) {
    Canvas c;
    c.run(kSliderCrankClicks);
    const ClickOutcome out = c.click(L(kSlider, 100, 10));
    EXPECT_FALSE(out.Redraw);
    EXPECT_EQ(c.m.Sliders.count(), 1);
    EXPECT_TRUE(c.click(L(kSlider, 50, 90)).Redraw);  // an ordinary miss redraws
}

TEST(CanvasInput, DeletingAPivotStillCarryingABarMakesItAMovingJoint) {
    Canvas c;
    c.run(kFourBarClicks);
    c.run(Alt(20, 20));
    EXPECT_EQ(c.m.Points.count(), 4);
    EXPECT_FALSE(c.m.Points[1].IsFixed);
    EXPECT_FALSE(c.m.Points[1].Known);
}

TEST(CanvasInput, DeleteModeIsAltAndTakesAnyButton) {
    for (const Step& st : {Alt(75.5, 37.5), Del(75.5, 37.5),
                           Step{Step::Down, Tool(kFixed), kRightButton, kAltMask, 75.5, 37.5}}) {
        Canvas c;
        c.run(kFourBarClicks);
        c.run(st);
        EXPECT_EQ(c.m.Bars.count(), 2);
    }
    Canvas c;  // Alt with Shift is no delete
    c.run(kFourBarClicks);
    c.run(Step{Step::Down, Tool(kBar), kLeftButton, kAltMask | kShiftMask, 75.5, 37.5});
    EXPECT_EQ(c.m.Bars.count(), 3);
}

TEST(CanvasInput, DeletingASliderTakesItsExtensionBarAndPin) {
    Canvas c;
    c.run({L(kTrack, 10, 10), L(kTrack, 150, 10), LW(60, 10.5), MoveW(60, 40), LW(60, 40),
           L(kBar, 60, 40), L(kBar, 90, 60)});
    ASSERT_EQ(c.m.Bars.count(), 3);
    c.run(Alt(60, 10));
    EXPECT_EQ(c.m.Sliders.count(), 0);
    ASSERT_EQ(c.m.Bars.count(), 2);  // the track and the bar from the far end
    EXPECT_EQ(c.m.Bars[2].Name, "杆 3");
    ASSERT_EQ(c.m.Points.count(), 4);  // the pin went; the far end stays for the bar
    EXPECT_EQ(c.m.Bars[2].EndA, 3);
    EXPECT_DOUBLE_EQ(c.m.Points[3].Y, 40);
}

TEST(CanvasInput, RightButtonCancelsTheToolAndPurgesUnusedPoints) {
    Canvas c;
    c.run({L(kFixed, 80, 80), L(kTrack, 10, 90)});
    ASSERT_EQ(c.m.Points.count(), 2);
    c.run(R(kTrack));  // the lone track end goes, the fixed point stays
    EXPECT_EQ(c.m.Points.count(), 1);
    EXPECT_EQ(c.e.PendingPoint, 0);

    c.run({L(kGear, 50, 50), R(kGear)});
    EXPECT_EQ(c.m.Points.count(), 1);
    EXPECT_EQ(c.e.PendingGearCentre, 0);

    c.run({L(kTrack, 10, 10), L(kTrack, 150, 10), LW(60, 10.5)});
    ASSERT_TRUE(c.e.AwaitingExtensionEnd);
    const ClickOutcome out = c.click(R(kSlider));
    EXPECT_TRUE(out.SliderVariantSwitched);
    EXPECT_FALSE(c.e.AwaitingExtensionEnd);
    EXPECT_EQ(c.m.Sliders.count(), 1);  // the block stays, without extension bar
    EXPECT_FALSE(c.m.Sliders[1].HasExtension);
}

TEST(CanvasInput, GearCentrePicksAJointWithinTwiceTheGearTolerance) {
    Canvas c;
    c.run({L(kFixed, 50, 50), L(kGear, 53, 50)});  // 3 from the pivot: t50 = 3.6
    EXPECT_EQ(c.e.PendingGearCentre, 1);
    c.run(L(kGear, 70, 50));
    ASSERT_EQ(c.m.Gears.count(), 1);
    EXPECT_EQ(c.m.Gears[1].Center, 1);
    EXPECT_DOUBLE_EQ(c.m.Gears[1].Radius, 20);
    // 1.9 short of touching it: beyond t100 = 1.8, so no mesh and no correction.
    c.run({L(kGear, 90, 50), L(kGear, 108.1, 50)});
    EXPECT_EQ(c.m.GearMeshes.count(), 0);
    EXPECT_NEAR(c.m.Gears[2].Radius, 18.1, 1e-5);
}

TEST(CanvasInput, ADeletionAbandonsWhatOtherToolsLeftPending) {
    // A gear centre is picked on the pivot at (80, 20), point 3; deleting the
    // bar 1 - 2 purges points 1 and 2, so that number 3 now names the pivot
    // at (120, 20). The next gear click starts a new gear instead.
    Canvas c;
    c.run({L(kBar, 20, 20), L(kBar, 30, 50), R(kBar), L(kFixed, 80, 20), L(kFixed, 100, 20),
           L(kFixed, 120, 20), L(kGear, 80, 20)});
    ASSERT_EQ(c.e.PendingGearCentre, 3);
    c.run(Alt(25.5, 35));
    ASSERT_EQ(c.m.Points.count(), 3);
    EXPECT_EQ(c.e.PendingGearCentre, 0);
    c.run({L(kGear, 80, 20), L(kGear, 90, 20)});
    ASSERT_EQ(c.m.Gears.count(), 1);
    EXPECT_DOUBLE_EQ(c.m.Points[c.m.Gears[1].Center].X, 80);
    EXPECT_DOUBLE_EQ(c.m.Gears[1].Radius, 10);
}

TEST(CanvasInput, FullTablesRefuseTheClick) {
    Canvas c;
    MechanismBuilder b(c.m, kSw);
    while (!c.m.Points.full()) b.AddPoint(1, 1);
    c.run({L(kFixed, 50, 50), L(kTrack, 50, 50), L(kGear, 50, 50)});
    EXPECT_EQ(c.m.Points.count(), kMaxPoints);
    EXPECT_EQ(c.e.PendingGearCentre, 0);

    Canvas d;
    MechanismBuilder bb(d.m, kSw);
    bb.AddFixedPoint(10, 10);
    bb.AddFixedPoint(10, 12);
    BarRec bar;
    bar.EndA = 1;
    bar.EndB = 2;
    while (!d.m.Bars.full()) d.m.Bars.append(bar);
    d.run({L(kBar, 60, 60), L(kBar, 80, 80)});  // the second click would need a bar
    EXPECT_EQ(d.m.Points.count(), 3);
    EXPECT_EQ(d.e.PendingPoint, 3);
}

// ---- fixing tools ----

TEST(FixTools, HintsTellWhatHappened) {
    struct Case {
        const char* what;
        std::vector<Step> clicks;
        std::vector<std::string_view> hints;  // one per click, "" for none
    };
    // Four-bar with a gear on B (30, 50) of radius 10 and one on (50, 80) off every bar.
    const std::vector<Step> base =
        Concat(kFourBarClicks, {L(kGear, 30, 50), L(kGear, 40, 50), L(kGear, 50, 80), L(kGear, 55, 80)});
    const Step crank = Fix(kBar, 25.5, 35), coupler = Fix(kBar, 50, 52.5), rocker = Fix(kBar, 75.5, 37.5);
    const Step gCrank = Fix(kGear, 25.5, 35), gear1 = Fix(kGear, 30, 60), gear2 = Fix(kGear, 50, 85);
    const Step empty = Fix(kBar, 50, 90), gEmpty = Fix(kGear, 10, 90);
    using namespace hints;
    const std::vector<Case> cases = {
        {"bar, same bar, nothing, bar with a common point",
         {coupler, coupler, empty, rocker},
         {kBarPicked, "", "", kBarsFixed}},
        {"bars fixed already", {coupler, rocker, rocker, coupler}, {kBarPicked, kBarsFixed, kBarPicked, kBarsAlreadyFixed}},
        {"bars without a common point", {crank, rocker}, {kBarPicked, ""}},
        {"gear, other gear, bar", {gear2, gear1, gCrank}, {kGearPicked, kGearChanged, kGearBarFixed}},
        {"bar, other bar, gear", {Fix(kGear, 50, 52.5), gCrank, gear1}, {kBarPicked, kBarChanged, kGearBarFixed}},
        {"gear first, fixed already", {gear1, gCrank, gear1, gCrank},
         {kGearPicked, kGearBarFixed, kGearPicked, kGearFirstAlreadyFixed}},
        {"bar first, fixed already", {gCrank, gear1, gCrank, gear1},
         {kBarPicked, kGearBarFixed, kBarPicked, kBarFirstAlreadyFixed}},
        {"centre off the bar, gear first", {gear2, gCrank, gEmpty, gCrank},
         {kGearPicked, kCentreNotOnBar, "", kCentreNotOnBar}},
        {"centre off the bar, bar first", {gCrank, gear2}, {kBarPicked, kCentreNotOnBar}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        c.run(base);
        ASSERT_EQ(c.m.Gears.count(), 2);
        for (std::size_t i = 0; i < k.clicks.size(); ++i)
            EXPECT_EQ(c.click(k.clicks[i]).Hint, k.hints[i]) << "click " << i + 1;
    }
}

TEST(FixTools, RefusedSecondPickKeepsTheFirst) {
    Canvas c;
    c.run(Concat(kFourBarClicks, {L(kGear, 50, 80), L(kGear, 55, 80)}));
    c.run({Fix(kBar, 25.5, 35), Fix(kBar, 75.5, 37.5)});  // crank and rocker share no point
    EXPECT_EQ(c.e.FixFirstBar, 1);
    c.run(Fix(kBar, 50, 52.5));
    ASSERT_EQ(c.m.BarFixes.count(), 1);
    EXPECT_EQ(c.m.BarFixes[1].BarA, 1);
    EXPECT_EQ(c.m.BarFixes[1].Point, 3);
    EXPECT_EQ(c.e.FixFirstBar, 0);

    c.run({Fix(kGear, 50, 85), Fix(kGear, 25.5, 35)});  // the gear's centre is on no bar
    EXPECT_EQ(c.e.FixFirstPick, 1);
    EXPECT_TRUE(c.e.FixFirstIsGear);
    EXPECT_EQ(c.m.GearFixes.count(), 0);
}

// ---- rubber bands and the tooltip ----

TEST(Previews, RubberBandsFollowTheMouse) {
    Canvas c;
    const auto move = [&](InputTool t, double x, double y) {
        c.s.reset();
        return PreviewMouseMove(c.m, c.e, Tool(t), c.s, x, y);
    };
    EXPECT_FALSE(move(kBar, 40, 40));  // nothing pending
    c.run(L(kBar, 20, 20));
    ASSERT_TRUE(move(kBar, 40, 45));
    ASSERT_FALSE(c.s.primitives.empty());
    EXPECT_EQ(c.s.primitives.front().kind, Primitive::Clear);  // the mechanism first
    const Primitive band = c.s.primitives.back();
    EXPECT_EQ(band.color, colors::kGreen);
    EXPECT_EQ(band.width, 2);
    EXPECT_TRUE(band.x1 == 20 && band.y1 == 20 && band.x2 == 40 && band.y2 == 45);
    ASSERT_TRUE(move(kTrack, 40, 45));
    EXPECT_EQ(c.s.primitives.back().color, colors::kMagenta);
    EXPECT_FALSE(move(kGear, 40, 45));

    c.run({R(kBar), L(kGear, 50, 50)});
    ASSERT_TRUE(move(kGear, 53, 54));
    const Primitive circle = c.s.primitives.back();
    EXPECT_EQ(circle.kind, Primitive::Circle);
    EXPECT_EQ(circle.color, 0x7B789Bu);
    EXPECT_EQ(circle.width, 3);
    EXPECT_DOUBLE_EQ(circle.r, 5);
}

TEST(Previews, TooltipShowsThePositionWithSignPlaces) {
    EXPECT_EQ(MousePositionTip(12.5, -3), "( 12.5,-3)");
    EXPECT_EQ(MousePositionTip(0, 100), "( 0, 100)");
    EXPECT_EQ(MousePositionTip(1.0 / 3, 45.123456789), "( 0.3333333, 45.12346)");
}

}  // namespace
}  // namespace tavolin
