// The failure display blinks the failing group red and black, drawing only
// elements that exist.
#include <gtest/gtest.h>

#include "core/drawing/failure_display.h"
#include "mechanism_builder.h"
#include "recording_surface.h"

namespace tavolin::testing {
namespace {

// A mechanism with one element of each sort the failure kinds refer to. The members keep the
// indices the builder returned, so the tests need not know how many records it adds on the way.
// The crank runs from (0, 0) to (3, 4), the coupler on to (10, 4), and the slider sits at (5, -10)
// on a horizontal track.
struct Scene {
    Mechanism m;
    int crank = 0, coupler = 0, track = 0, slider = 0, gear = 0;
    Scene() {
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(0, 0);
        const int a = b.AddPoint(3, 4);
        crank = b.AddBar(o, a);
        coupler = b.AddBar(a, b.AddPoint(10, 4));
        track = b.AddTrack(0, -10, 20, -10);
        slider = b.AddSlider(track, 5, -10);
        gear = b.AddGear(b.AddFixedPoint(30, 0), 2);
    }
};

TEST(ShowFailure, BlinksBetweenBlackAndRed) {
    Scene s;
    s.m.FailureRecord.Kind = kFailBarLength;
    s.m.FailureRecord.Ref1 = static_cast<Ref>(s.coupler);
    RecordingSurface surface;
    surface.setScale(0, 50, 100, -50);
    // Blue is neither blink colour, so this fixes the first tick as black; from then on each call
    // must pick the colour the pen does not have.
    surface.setPenColor(colors::kBlue);
    ShowFailure(s.m, surface);
    ASSERT_EQ(surface.primitives.size(), 1u);
    EXPECT_EQ(surface.primitives[0].color, colors::kBlack);
    EXPECT_EQ(surface.primitives[0].width, 5);
    EXPECT_DOUBLE_EQ(surface.primitives[0].x1, 3);
    EXPECT_DOUBLE_EQ(surface.primitives[0].x2, 10);
    ShowFailure(s.m, surface);
    // The surface is not cleared between calls, so back() is needed to reach the newest line.
    EXPECT_EQ(surface.primitives.back().color, colors::kRed);
    ShowFailure(s.m, surface);
    EXPECT_EQ(surface.primitives.back().color, colors::kBlack);
}

// Primitives drawn per failure kind; references outside the tables (a proxy
// failure without reference bar, a turning guide without arm) draw nothing.
TEST(ShowFailure, DrawsOnlyExistingReferences) {
    struct Case {
        std::int16_t kind;
        Ref r1, r2, r3;
        std::size_t lines, circles;
    };
    Scene s;
    const Ref crank = static_cast<Ref>(s.crank), coupler = static_cast<Ref>(s.coupler);
    const Ref slider = static_cast<Ref>(s.slider), gear = static_cast<Ref>(s.gear);
    const Ref track = static_cast<Ref>(s.track);
    // Line counts add up by reference: a bar or track gives 1 and a slider 5, so crank, slider and
    // coupler make 1 + 5 + 1 = 7. The last case names an existing crank under kFailNone, which
    // shows that the kind decides whether a reference is drawn at all.
    for (const Case c : {
             Case{kFailProxyBar, gear, -1, 0, 1, 1},      // the gear's radius line and circle
             Case{kFailProxyBar, gear, crank, 0, 2, 1},
             Case{kFailDyadRPR, slider, track, 0, 6, 0},  // guide, no arm; block of 4 sides and pin segment
             Case{kFailDyadRRP, crank, slider, coupler, 7, 0},
             Case{kFailBarLength, 99, 0, 0, 0, 0},
             Case{kFailGearMesh, 5, 0, 0, 0, 0},
             Case{kFailNone, crank, 0, 0, 0, 0},
         }) {
        // Starts from a fresh record so that no field carries over from the previous case.
        s.m.FailureRecord = FailureRec{};
        s.m.FailureRecord.Kind = c.kind;
        s.m.FailureRecord.Ref1 = c.r1;
        s.m.FailureRecord.Ref2 = c.r2;
        s.m.FailureRecord.Ref3 = c.r3;
        RecordingSurface surface;
        surface.setScale(0, 50, 100, -50);
        ShowFailure(s.m, surface);
        EXPECT_EQ(surface.of(Primitive::Line).size(), c.lines) << "kind " << c.kind;
        EXPECT_EQ(surface.of(Primitive::Circle).size(), c.circles) << "kind " << c.kind;
    }
}

// The slider's block: half-length 0.6 * 2/45 of the canvas width along its
// guide, 0.6 of that across.
TEST(ShowFailure, SliderBlockSizedByTheCanvasWidth) {
    Scene s;
    s.m.FailureRecord.Kind = kFailDyadRPP;
    s.m.FailureRecord.Ref1 = static_cast<Ref>(s.slider);
    RecordingSurface surface;
    // The canvas is 90 wide but 100 high, so a block sized by the height would come out at 2.67
    // instead of 2.4 and fail.
    surface.setScale(0, 50, 90, -50);
    ShowFailure(s.m, surface);
    // L = 0.6 * 2 / 45 * 90 = 2.4. The box is then x from 2.6 to 7.4 and, with 0.6 * 2.4 = 1.44
    // across, y from -11.44 to -8.56.
    const double L = 0.6 * 2 / 45 * 90;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // The box takes in every line drawn, so the pin segment must stay inside the block. The track,
    // reaching from x = 0 to 20, would break the limits if it were drawn; only Ref1 is set.
    for (const Primitive& p : surface.of(Primitive::Line)) {
        for (double x : {p.x1, p.x2}) minX = std::min(minX, x), maxX = std::max(maxX, x);
        for (double y : {p.y1, p.y2}) minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_NEAR(minX, 5 - L, 1e-9);
    EXPECT_NEAR(maxX, 5 + L, 1e-9);
    EXPECT_NEAR(minY, -10 - 0.6 * L, 1e-9);
    EXPECT_NEAR(maxY, -10 + 0.6 * L, 1e-9);
}

}  // namespace
}  // namespace tavolin::testing
