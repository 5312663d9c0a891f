/*
 * Runs the Blink functions against a recording surface and checks the colour, width and ends of
 * what they draw. The tests build a small mechanism in a Scene, pass it with a record's index to a
 * blink call and read the primitives back. The alternation lives in the surface's pen colour,
 * which one call leaves for the next, so the order of calls on a surface matters and an extra pen
 * change between them can shift the expected colours.
 */
#include "core/drawing/blink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/drawing/render.h"
#include "recording_surface.h"
#include "table_records.h"

namespace tavolin {
namespace {

using testing::Primitive;
using testing::RecordingSurface;
using testing::Scene;

// The canvas is 150 user units wide and 100 high with y up. BlinkSlider's expected block size is
// worked out from the 150, so the two must change together.
RecordingSurface MakeSurface() {
    RecordingSurface s;
    s.setScale(0, 100, 150, 0);
    return s;
}

// The colour of every line drawn by three ticks in a row, one list per tick.
template <class Tick>
std::vector<std::vector<Color>> ThreeTicks(RecordingSurface& s, Tick tick) {
    std::vector<std::vector<Color>> out;
    for (int i = 0; i < 3; ++i) {
        // Clears the last tick's primitives so that each list holds one tick. The pen colour has
        // to survive this, or the alternation would start afresh; after the loop the surface still
        // holds the third tick, which callers inspect.
        s.reset();
        tick();
        std::vector<Color> colours;
        for (const Primitive& p : s.primitives) colours.push_back(p.color);
        out.push_back(colours);
    }
    return out;
}

TEST(BlinkBar, AlternatesYellowWithTheBarsOwnColour) {
    for (bool track : {false, true}) {
        SCOPED_TRACE(track ? "track" : "bar");
        Scene sc;
        // The track's ends are made as non-joints, the bar's as joints; both cases share the same
        // coordinates.
        const int a = sc.point(10, 10, !track), b = sc.point(50, 30, !track);
        const int bar = track ? sc.track(a, b) : sc.bar(a, b);
        RecordingSurface s = MakeSurface();
        s.setPenColor(colors::kBlue);  // as a redraw ending on a joint leaves it
        const Color other = track ? colors::kMagenta : colors::kGreen;
        const auto ticks = ThreeTicks(s, [&] { BlinkBar(sc.m, s, bar); });
        EXPECT_EQ(ticks, (std::vector<std::vector<Color>>{{colors::kYellow}, {other}, {colors::kYellow}}));
        // This is the third tick's line, the only one left after the resets.
        const Primitive& l = s.primitives.at(0);
        EXPECT_EQ(l.width, 5);
        EXPECT_DOUBLE_EQ(l.x1, 10);
        EXPECT_DOUBLE_EQ(l.y2, 30);
    }
}

TEST(BlinkBarTick, BarThenConnectionTogglesThePenTwice) {
    Scene sc;
    const int p = sc.point(50, 50), fa = sc.point(80, 50), fb = sc.point(50, 80);
    const int a = sc.bar(p, fa), b = sc.bar(p, fb);
    const int fix = sc.barFix(a, b, p, kPi / 2);
    RecordingSurface s = MakeSurface();
    s.setPenColor(colors::kRed);
    // Starting from red, the bar turns the pen yellow and the connection turns it green. Both legs
    // share that one toggle, giving 1 + 2 = 3 lines.
    BlinkBarTick(sc.m, s, a, 1, fix);
    // The bar goes yellow, then the connection's two legs toggle to green.
    ASSERT_EQ(s.primitives.size(), 3u);
    EXPECT_EQ(s.primitives[0].color, colors::kYellow);
    for (int i : {1, 2}) {
        EXPECT_EQ(s.primitives[i].color, colors::kGreen);
        EXPECT_EQ(s.primitives[i].width, 5);
        EXPECT_DOUBLE_EQ(s.primitives[i].x2, 50);  // from the far end to the point
        EXPECT_DOUBLE_EQ(s.primitives[i].y2, 50);
    }
    // The legs come in the order BarA, BarB: the first starts at (80, 50), the second at (50, 80).
    EXPECT_DOUBLE_EQ(s.primitives[1].x1, 80);
    EXPECT_DOUBLE_EQ(s.primitives[2].y1, 80);

    // Without the connection flag only the bar blinks.
    s.reset();
    // The connection's index is still valid here, so the flag alone must suppress the legs.
    BlinkBarTick(sc.m, s, a, 0, fix);
    EXPECT_EQ(s.primitives.size(), 1u);
}

TEST(BlinkPoint, FixedPointBlinksItsSymbolYellowAndRed) {
    Scene sc;
    const int p = sc.point(30, 40, true, true);
    RecordingSurface s = MakeSurface();
    const auto ticks = ThreeTicks(s, [&] { BlinkPoint(sc.m, s, p); });
    // 1 + 2 + 1 + 5 = 9. The order matters too, since the circle is read back below as primitive
    // 0.
    ASSERT_EQ(ticks[0].size(), 9u);  // the circle, two legs, base and five hatch strokes
    for (Color c : ticks[0]) EXPECT_EQ(c, colors::kYellow);
    for (Color c : ticks[1]) EXPECT_EQ(c, colors::kRed);
    for (Color c : ticks[2]) EXPECT_EQ(c, colors::kYellow);
    EXPECT_EQ(s.primitives[0].kind, Primitive::Circle);
    EXPECT_DOUBLE_EQ(s.primitives[0].r, 1);
    EXPECT_EQ(s.primitives[0].width, 2);
}

// The expected line runs from the carried point at x = 30 to RefPoint at x = 60. That is 30 long,
// so its ends come from the points' positions and not from the Distance of 20.
TEST(BlinkPoint, CarriedPointShowsTheMeasuredPartOfItsBar) {
    Scene sc;
    const int a = sc.point(10, 10), b = sc.point(60, 10), carried = sc.point(30, 10);
    const int bar = sc.bar(a, b);
    ArbPointRec r;
    r.Point = static_cast<Ref>(carried);
    r.Bar = static_cast<Ref>(bar);
    r.Distance = 20;
    r.RefPoint = static_cast<Ref>(b);
    sc.m.ArbPoints.append(r);
    RecordingSurface s = MakeSurface();
    const auto ticks = ThreeTicks(s, [&] { BlinkPoint(sc.m, s, carried); });
    EXPECT_EQ(ticks, (std::vector<std::vector<Color>>{{colors::kYellow}, {colors::kGreen}, {colors::kYellow}}));
    EXPECT_EQ(s.primitives[0].width, 4);
    EXPECT_DOUBLE_EQ(s.primitives[0].x1, 30);
    EXPECT_DOUBLE_EQ(s.primitives[0].x2, 60);

    // An ordinary joint draws nothing, though the pen still alternates.
    s.reset();
    // Starting on yellow makes the toggle visible as green even though no primitive is recorded.
    s.setPenColor(colors::kYellow);
    BlinkPoint(sc.m, s, a);
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_EQ(s.penColor(), colors::kGreen);
}

TEST(BlinkSlider, BlockAndExtensionWithoutEraseOrPin) {
    Scene sc;
    const int p = sc.point(60, 60);
    const int sl = sc.slider(p, 0, sc.point(60, 90));  // no guide: horizontal
    RecordingSurface s = MakeSurface();
    const auto ticks = ThreeTicks(s, [&] { BlinkSlider(sc.m, s, sl); });
    // Five strokes a tick: the block's four sides, then the extension line.
    const std::vector<Color> orange(5, colors::kOrange), yellow(5, colors::kYellow);
    EXPECT_EQ(ticks, (std::vector<std::vector<Color>>{orange, yellow, orange}));
    // Half the block's length: 150 * 0.6 * 2 / 45 = 4, so each side must start at x = 56 or x =
    // 64.
    const double h = 150 * 0.6 * 2 / 45;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.primitives[i].kind, Primitive::Line);
        EXPECT_EQ(s.primitives[i].width, 3);
        EXPECT_NEAR(std::fabs(s.primitives[i].x1 - 60), h, 1e-9);
    }
    // The extension is drawn last, from the slider's point up to (60, 90).
    EXPECT_DOUBLE_EQ(s.primitives[4].y1, 60);
    EXPECT_DOUBLE_EQ(s.primitives[4].y2, 90);
}

TEST(BlinkGear, PitchCircleOrangeAndYellow) {
    Scene sc;
    const int g = sc.gear(sc.point(40, 40), 15);
    RecordingSurface s = MakeSurface();
    const auto ticks = ThreeTicks(s, [&] { BlinkGear(sc.m, s, g); });
    EXPECT_EQ(ticks, (std::vector<std::vector<Color>>{{colors::kOrange}, {colors::kYellow}, {colors::kOrange}}));
    EXPECT_EQ(s.primitives[0].kind, Primitive::Circle);
    EXPECT_DOUBLE_EQ(s.primitives[0].r, 15);
    EXPECT_EQ(s.primitives[0].width, 3);
}

// A selection that names no record (nothing selected, or an element deleted
// while its window was open) draws nothing.
TEST(Blink, NoRecordDrawsNothing) {
    Scene sc;
    const int p = sc.point(10, 10);
    sc.bar(p, sc.point(20, 20));
    sc.gear(p, 5);
    // Records are numbered from 1, so 0 means none, -1 is below the range and 9 lies past the end
    // of these tables.
    for (int i : {0, -1, 9}) {
        SCOPED_TRACE(i);
        RecordingSurface s = MakeSurface();
        // The flag is 1 so that the connection's index is tried as well as the bar's.
        BlinkBarTick(sc.m, s, i, 1, i);
        BlinkPoint(sc.m, s, i);
        BlinkSlider(sc.m, s, i);
        BlinkGear(sc.m, s, i);
        EXPECT_TRUE(s.primitives.empty());
    }
}

}  // namespace
}  // namespace tavolin
