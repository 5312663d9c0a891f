// Clicks in analysis and watch state on one drawing that holds every kind of
// element: which element each click selects, in the editor's priority (points
// before bars before gears, the lowest number first, plain joints passing the
// click on to their bars), which window it asks for, and how it leaves the
// main window's hit variables. Then the gear window's reference pick, the
// fixed-connection browsing and the extension bar of a slider whose name
// another slider shares.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/editing/canvas_input.h"
#include "core/editing/selection_clicks.h"
#include "mechanism_builder.h"
#include "core/model/queries.h"

namespace tavolin {

// Window kinds print as numbers in failure messages.
static std::ostream& operator<<(std::ostream& os, ParameterWindowKind k) { return os << int(k); }
static std::ostream& operator<<(std::ostream& os, ResultWindowKind k) { return os << int(k); }

namespace {

using testing::MechanismBuilder;

// The canvas is 180 user units wide: t50 = 3.6 for points and bars, t100 =
// 1.8 for gears.
constexpr double kSw = 180;

// The hit variables before every click: the four the click clears, and the
// slider and arbitrary-point records it keeps unless it searches them.
HitVariables Before() {
    HitVariables h;
    h.ShanGan = h.ShanDian = h.ShanChiLun = h.ShanGuLian = 9;
    h.ShanHuaKuai = 7;
    h.ShanGDian = 8;
    return h;
}

// Expected hit variables, from what a click leaves untouched.
struct Hits {
    HitVariables v = [] {
        HitVariables h = Before();
        h.ShanGan = h.ShanDian = h.ShanChiLun = h.ShanGuLian = 0;
        return h;
    }();
    Hits& gan(int b) { v.ShanGan = b; return *this; }
    Hits& dian(int p) { v.ShanDian = p; return *this; }
    Hits& chiLun(int g) { v.ShanChiLun = g; return *this; }
    Hits& guLian(int n) { v.ShanGuLian = n; return *this; }
    Hits& huaKuai(int s) { v.ShanHuaKuai = s; return *this; }
    Hits& gDian(int r) { v.ShanGDian = r; return *this; }
};

void ExpectHits(const HitVariables& got, const HitVariables& want, const std::string& what) {
    EXPECT_EQ(got.ShanGan, want.ShanGan) << what;
    EXPECT_EQ(got.ShanDian, want.ShanDian) << what;
    EXPECT_EQ(got.ShanChiLun, want.ShanChiLun) << what;
    EXPECT_EQ(got.ShanGuLian, want.ShanGuLian) << what;
    EXPECT_EQ(got.ShanHuaKuai, want.ShanHuaKuai) << what;
    EXPECT_EQ(got.ShanGDian, want.ShanGDian) << what;
}

// A four-bar A-B-C-D with pivots A and D; on the coupler BC an arbitrary
// point E and a block without extension bar (on a bar, so it has no window);
// a fixed point F carried by the rocker CD; a block with an extension bar on
// the crank AB; a track with a block on it; a block on a fixed point H; gear 1
// about D (on the rocker), gear 2 about a pivot of its own; the crank and
// the coupler welded at B.
struct Drawing : ::testing::Test {
    Mechanism m;
    MechanismBuilder b{m, kSw};
    int A = b.AddFixedPoint(20, 20), B = b.AddPoint(20, 50), C = b.AddPoint(60, 50),
        D = b.AddFixedPoint(60, 20);
    int crank = b.AddBar(A, B), coupler = b.AddBar(B, C), rocker = b.AddBar(C, D);
    int E = b.AddArbPointAlong(coupler, 20);  // at (40, 50)
    int F = b.AddFixedPointOnBar(rocker, 60, 35);
    int onCoupler = b.AddSlider(coupler, 30, 50);
    int withExtension = b.AddSliderWithExtension(crank, 20, 35, 5, 35);
    int extension = b.ExtensionBar(withExtension);
    int track = b.AddTrack(100, 10, 160, 10);
    int trackEnd = m.Bars[track].EndA;  // (100, 10)
    int onTrack = b.AddSlider(track, 130, 10);
    int H = b.AddFixedPoint(100, 90);
    int onPivot = b.AddSliderAtPoint(H);
    int gear1 = b.AddGear(D, 8);
    int G2 = b.AddFixedPoint(140, 60);
    int gear2 = b.AddGear(G2, 10);
    int weld = b.FixBars(crank, coupler);

    void SetUp() override {
        for (int v : {A, B, C, D, crank, coupler, rocker, E, F, onCoupler, withExtension,
                      extension, track, onTrack, H, onPivot, gear1, G2, gear2, weld})
            ASSERT_GE(v, 1);
    }
};

struct AnalysisCase {
    std::string name;
    double x, y;
    int button;
    AnalysisClickContext context;
    ParameterWindowKind window;
    HitVariables hits;
    bool redraw = false;
    bool returnToGear = false;
};

void Check(const Mechanism& m, const AnalysisCase& c) {
    const AnalysisClickOutcome out = AnalysisMouseDown(m, Before(), c.context, c.button, c.x, c.y, kSw);
    EXPECT_EQ(out.Window, c.window) << c.name;
    EXPECT_EQ(out.Redraw, c.redraw) << c.name;
    EXPECT_EQ(out.ReturnToGearWindow, c.returnToGear) << c.name;
    ExpectHits(out.Hits, c.hits, c.name);
}

using W = ParameterWindowKind;
constexpr int kLeft = kLeftButton, kRight = kRightButton;

TEST_F(Drawing, AnalysisClickOpensTheParameterWindowOfTheElementHit) {
    const AnalysisClickContext plain;
    const int arbE = FindArbPoint(m, E);
    const std::vector<AnalysisCase> cases = {
        {"empty place: a redraw", 90, 90, kLeft, plain, W::None, Hits().v, true},
        {"bar body", 50, 50.5, kLeft, plain, W::Bar, Hits().gan(coupler).v},
        {"the right button opens as the left does", 50, 50.5, kRight, plain, W::Bar,
         Hits().gan(coupler).v},
        // B is a plain joint: the click goes on to the bars, and of the crank
        // and the coupler that both pass near it the lower number wins.
        {"plain joint: its lowest-numbered bar", 21, 49, kLeft, plain, W::Bar,
         Hits().dian(B).huaKuai(-1).gDian(-1).gan(crank).v},
        {"fixed point", 20, 20, kLeft, plain, W::Point, Hits().dian(A).v},
        {"fixed point carried by a bar: the point window", 60, 35, kLeft, plain, W::Point,
         Hits().dian(F).v},
        {"arbitrary point", 40, 50, kLeft, plain, W::ArbPoint,
         Hits().dian(E).huaKuai(-1).gDian(arbE).v},
        {"pin of a block on a track", 130, 10, kLeft, plain, W::Slider,
         Hits().dian(m.Sliders[onTrack].Point).huaKuai(onTrack).v},
        {"pin of a block with extension bar", 20, 35, kLeft, plain, W::Slider,
         Hits().dian(m.Sliders[withExtension].Point).huaKuai(withExtension).v},
        // A block on a bar without extension bar has nothing to edit: the
        // bar under it opens, the block stays named.
        {"pin of a block on a bar: the bar", 30, 50, kLeft, plain, W::Bar,
         Hits().dian(m.Sliders[onCoupler].Point).huaKuai(onCoupler).gDian(-1).gan(coupler).v},
        {"extension bar: its slider", 12, 35.5, kLeft, plain, W::Slider,
         Hits().gan(extension).huaKuai(withExtension).v},
        {"track body", 115, 10.5, kLeft, plain, W::Track, Hits().gan(track).v},
        // A track end is no joint and lies at the very end of its track.
        {"track end: nothing", 100, 10, kLeft, plain, W::None,
         Hits().dian(trackEnd).huaKuai(-1).gDian(-1).v, true},
        {"gear pitch circle", 52, 20, kLeft, plain, W::Gear, Hits().chiLun(gear1).v},
        {"gear centre: the point before the gear", 60, 20, kLeft, plain, W::Point,
         Hits().dian(D).v},
        {"bar crossing a pitch circle: the bar before the gear", 60.2, 28, kLeft, plain, W::Bar,
         Hits().gan(rocker).v},
        {"second gear", 140, 70, kLeft, plain, W::Gear, Hits().chiLun(gear2).v},
    };
    for (const AnalysisCase& c : cases) Check(m, c);
}

TEST_F(Drawing, FixBrowsingLooksAtPointsOnly) {
    AnalysisClickContext browse;
    browse.FixBrowsing = true;
    const std::vector<AnalysisCase> cases = {
        {"point with a connection", 21, 49, kLeft, browse, W::FixBrowser, Hits().dian(B).guLian(1).v},
        {"point without connections: the click ends", 20, 20, kLeft, browse, W::None,
         Hits().dian(A).v},
        {"arbitrary point without connections", 40, 50, kLeft, browse, W::None, Hits().dian(E).v},
        {"bars open as ever", 50, 50.5, kLeft, browse, W::Bar, Hits().gan(coupler).v},
        {"gears open as ever", 52, 20, kLeft, browse, W::Gear, Hits().chiLun(gear1).v},
    };
    for (const AnalysisCase& c : cases) Check(m, c);

    // Three connections at C: the count is what the browser steps through.
    const int third = b.AddBar(C, b.AddPoint(90, 60));
    ASSERT_GE(b.FixBars(coupler, rocker), 1);
    ASSERT_GE(b.FixBars(rocker, third), 1);
    ASSERT_GE(b.FixBars(coupler, third), 1);
    Check(m, {"point with three", 60.5, 50.5, kLeft, browse, W::FixBrowser,
              Hits().dian(C).guLian(3).v});
}

// Gear 1 turns about D, an end of the rocker: only the rocker can be its
// reference bar.
TEST_F(Drawing, GearReferencePick) {
    AnalysisClickContext picking;
    picking.PickingGearReference = true;
    picking.ReferenceGear = gear1;
    AnalysisClickContext staleFlag = picking;
    staleFlag.ReferenceGear = 0;  // no gear window open
    const std::vector<AnalysisCase> cases = {
        {"bar carrying the centre: back to the gear window", 60.5, 40, kLeft, picking, W::None,
         Hits().gan(rocker).v, false, true},
        {"other bar: named, the window stays hidden", 50, 50.5, kLeft, picking, W::None,
         Hits().gan(coupler).v},
        {"no bar: ignored", 90, 90, kLeft, picking, W::None, Hits().v},
        {"a point is no bar: ignored", 20, 20, kLeft, picking, W::None, Hits().v},
        {"right button on nothing: the ground, then an ordinary click", 90, 90, kRight, picking,
         W::None, Hits().v, true, true},
        {"right button on a bar: the ground, then its window", 50, 50.5, kRight, picking, W::Bar,
         Hits().gan(coupler).v, false, true},
        {"middle button: an ordinary click, no return", 50, 50.5, 4, picking, W::Bar,
         Hits().gan(coupler).v},
        {"no gear window open: an ordinary click", 50, 50.5, kLeft, staleFlag, W::Bar,
         Hits().gan(coupler).v},
    };
    for (const AnalysisCase& c : cases) Check(m, c);
}

TEST_F(Drawing, WatchClickOpensTheResultWindowOfTheElementHit) {
    using R = ResultWindowKind;
    struct Case {
        std::string name;
        double x, y;
        R window;
        HitVariables hits;
    };
    const std::vector<Case> cases = {
        {"moving joint: its path", 21, 49, R::Trajectory, Hits().dian(B).v},
        {"arbitrary point", 40, 50, R::Trajectory, Hits().dian(E).v},
        {"pin of a block on a track", 130, 10, R::Trajectory,
         Hits().dian(m.Sliders[onTrack].Point).v},
        {"block on a fixed point", 100, 90, R::Trajectory, Hits().dian(H).v},
        // A fixed point has no path: the bar through it has curves.
        {"fixed point: its bar", 20.5, 21, R::BarCurves, Hits().dian(A).gan(crank).v},
        {"bar body", 50, 50.5, R::BarCurves, Hits().dian(-1).gan(coupler).v},
        {"extension bar", 12, 35.5, R::BarCurves, Hits().dian(-1).gan(extension).v},
        {"track: no curves", 115, 10.5, R::None, Hits().dian(-1).gan(track).chiLun(-1).v},
        {"track end: no path and no curves", 100, 10, R::None,
         Hits().dian(trackEnd).gan(-1).chiLun(-1).v},
        {"gear pitch circle", 52, 20, R::GearCurves, Hits().dian(-1).gan(-1).chiLun(gear1).v},
        {"empty place: every search as it returned", 90, 90, R::None,
         Hits().dian(-1).gan(-1).chiLun(-1).v},
    };
    for (const Case& c : cases) {
        const WatchClickOutcome out = WatchMouseDown(m, Before(), c.x, c.y, kSw);
        EXPECT_EQ(out.Window, c.window) << c.name;
        ExpectHits(out.Hits, c.hits, c.name);
    }
}

// Names are not renumbered on deletion: after the first of three blocks goes,
// the next block drawn takes the name the last one already has.
TEST(ExtensionBarSlider, ASharedNameIsToldApartByTheBarsEnds) {
    Mechanism m;
    MechanismBuilder b(m, kSw);
    const int track = b.AddTrack(0, 10, 170, 10);
    for (double x : {20.0, 60.0, 100.0}) ASSERT_GE(b.AddSliderWithExtension(track, x, 10, x, 40), 1);
    DeleteSlider(m, 1);
    const int fresh = b.AddSliderWithExtension(track, 140, 10, 140, 40);
    ASSERT_EQ(fresh, 3);
    ASSERT_EQ(m.Sliders[2].Name, m.Sliders[3].Name);

    EXPECT_EQ(FindSliderOfExtensionBar(m, b.ExtensionBar(2)), 2);
    EXPECT_EQ(FindSliderOfExtensionBar(m, m.Bars.count()), 3);
    const AnalysisClickOutcome out = AnalysisMouseDown(m, {}, {}, kLeftButton, 140.5, 30, kSw);
    EXPECT_EQ(out.Window, ParameterWindowKind::Slider);
    EXPECT_EQ(out.Hits.ShanHuaKuai, 3);
    EXPECT_EQ(out.Hits.ShanGan, m.Bars.count());

    // An extension bar whose name no slider has any more opens nothing.
    m.Bars[m.Bars.count()].Name = "滑块 9";
    EXPECT_EQ(FindSliderOfExtensionBar(m, m.Bars.count()), -1);
    const AnalysisClickOutcome none = AnalysisMouseDown(m, {}, {}, kLeftButton, 140.5, 30, kSw);
    EXPECT_EQ(none.Window, ParameterWindowKind::None);
    EXPECT_FALSE(none.Redraw);  // the click ends on the bar
    EXPECT_EQ(none.Hits.ShanGan, m.Bars.count());
}

}  // namespace
}  // namespace tavolin
