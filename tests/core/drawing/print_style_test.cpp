// The print style: colours worked out by hand from the rule (the screen
// background white, light greys mirrored, other light colours darkened to a
// quarter of full lightness in their hue, dark ones kept), every colour the
// canvas draws in dark enough for paper, and the surface passing every
// primitive on unchanged but for its colour.
#include "core/drawing/print_style.h"

#include <gtest/gtest.h>

#include "core/drawing/overlays.h"
#include "core/drawing/render.h"
#include "core/model/mechanism_file.h"
#include "recording_surface.h"

namespace tavolin::testing {
namespace {

constexpr Color kScreen = 0x0A246A;  // the canvas colour

TEST(PrintStyle, ColoursWorkedByHand) {
    // Lightness of 0x00FF00 is 0.7152: each channel times 0.25 / 0.7152, so
    // 255 -> 89.1 -> 0x59. Yellow 0.9278: 255 -> 68.7 -> 0x45. The velocity
    // colour 0x40FFFF is (0.2126 * 64 + 0.7874 * 255) / 255 = 0.8408 light:
    // 64 -> 19.0 -> 0x13, 255 -> 75.8 -> 0x4C. Mid grey 0x80 is just light
    // enough (0.502) to be mirrored to 0x7F, which stays.
    const struct {
        Color screen, print;
    } cases[] = {
        {kScreen, 0xFFFFFF},  {0xFFFFFF, 0x000000}, {0xC0C0C0, 0x3F3F3F}, {0xC8C8C8, 0x373737},
        {0x00FF00, 0x005900}, {0xFFFF00, 0x454500}, {0x40FFFF, 0x134C4C}, {0xFF0000, 0xFF0000},
        {0x0000C0, 0x0000C0}, {0x000000, 0x000000}, {0x808080, 0x7F7F7F}, {0x7F7F7F, 0x7F7F7F},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintColor(c.screen, kScreen), c.print) << std::hex << c.screen;
}

TEST(PrintStyle, EveryCanvasColourPrintsDarkOnPaper) {
    const Color palette[] = {colors::kWhite,        colors::kRed,          colors::kGreen,
                             colors::kBlue,         colors::kYellow,       colors::kMagenta,
                             colors::kCyan,         colors::kSilver,       colors::kBrown,
                             colors::kOrange,       colors::kPink,         colors::kLightBlue,
                             colors::kVelocityVector, colors::kAccelerationVector, colors::kNormalPart,
                             colors::kTangentialPart, colors::kCentreMarker, colors::kKennedyLine,
                             colors::kPolygonAbsolute, colors::kPolygonRelative, colors::kInsetText};
    for (Color c : palette) EXPECT_LE(Lightness(PrintColor(c, kScreen)), 0.5) << std::hex << c;
    EXPECT_NEAR(Lightness(0xFFFFFF), 1.0, 1e-12);
    EXPECT_EQ(Lightness(0x000000), 0.0);
}

TEST(PrintStyle, TheSurfaceDrawsTheSamePrimitivesInPrintColours) {
    Mechanism m;
    ASSERT_TRUE(LoadMechanism(m, std::string(TAVOLIN_EXAMPLES_DIR) + "/six_bar.KMA").Ok);
    RecordingSurface screen, paper;
    for (RecordingSurface* s : {&screen, &paper}) {
        s->setScale(-200, 200, 400, -200);
        s->setBackColor(kScreen);
    }
    RedrawMechanism(m, screen);
    PrintStyleSurface print(paper, kScreen);
    RedrawMechanism(m, print);
    ASSERT_EQ(screen.primitives.size(), paper.primitives.size());
    ASSERT_GT(screen.primitives.size(), 10u);
    for (std::size_t i = 0; i < screen.primitives.size(); ++i) {
        const Primitive& a = screen.primitives[i];
        const Primitive& b = paper.primitives[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y1, b.y1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
        EXPECT_EQ(a.r, b.r);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.dash, b.dash);
        EXPECT_EQ(PrintColor(a.color, kScreen), b.color);
        EXPECT_EQ(a.fill, b.fill);
        if (a.fill == FillStyle::Solid) EXPECT_EQ(PrintColor(a.fillColor, kScreen), b.fillColor);
    }
    // The paper is white; the drawing reads back the colours it set.
    EXPECT_EQ(paper.backColor(), colors::kWhite);
    EXPECT_EQ(print.backColor(), kScreen);
    print.setPenColor(colors::kYellow);
    EXPECT_EQ(print.penColor(), colors::kYellow);
    EXPECT_EQ(paper.penColor(), PrintColor(colors::kYellow, kScreen));
}

}  // namespace
}  // namespace tavolin::testing
