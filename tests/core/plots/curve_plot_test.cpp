// The curve plot: segments placed from a small hand-filled history, the wrap
// segment, the scale rule, axes and value lines, the value labels' captions
// and places, and the zoom and grid buttons' limits.
#include <gtest/gtest.h>

#include <cmath>

#include "recording_surface.h"
#include "core/plots/curve_plot.h"

namespace tavolin {
namespace {

using testing::Primitive;
using testing::RecordingSurface;

constexpr double kStep = 71.0f / 720.0f;  // the initial step as the window keeps it
constexpr Color kC0 = 0x00FF00, kC1 = 0x0000FF, kC2 = 0xFF0000;

CurvePlot Plot(bool s0, bool s1, bool s2) {
    CurvePlot p;
    p.Shown = {s0, s1, s2};
    p.Colors = {kC0, kC1, kC2};
    return p;
}

void ExpectLine(const Primitive& l, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(l.x1, x1, 1e-9);
    EXPECT_NEAR(l.y1, y1, 1e-9);
    EXPECT_NEAR(l.x2, x2, 1e-9);
    EXPECT_NEAR(l.y2, y2, 1e-9);
}

TEST(CurvePlot, NewestSampleAtTheLeftEdgeAndHistoryToTheRight) {
    // Three ticks into a new window: slots 1, 2, 3 hold 0.5, -1 and 2, slot 3
    // is the newest. max 2 gives the scale 30 / 2 = 15.
    CurveHistory h;
    h.Samples[0][1] = 0.5;
    h.Samples[0][2] = -1;
    h.Samples[0][3] = 2;
    CurvePlot plot = Plot(true, false, false);
    RecordingSurface s;
    DrawCurvePlot(s, h, plot, 3);
    EXPECT_EQ(plot.Max, 2);
    EXPECT_EQ(plot.PlotScaleY, 15);

    const auto curve = s.of(Primitive::Line, kC0);
    ASSERT_EQ(curve.size(), 720u);
    ExpectLine(curve[0], 0, 35 + 30, kStep, 35 - 15);
    ExpectLine(curve[1], kStep, 35 - 15, 2 * kStep, 35 + 7.5);
    ExpectLine(curve[2], 2 * kStep, 35 + 7.5, 3 * kStep, 35);
    // Slots never written lie on the zero line.
    ExpectLine(curve[3], 3 * kStep, 35, 4 * kStep, 35);
    ExpectLine(curve[600], 600 * kStep, 35, 601 * kStep, 35);
    for (const Primitive& l : curve) {
        EXPECT_EQ(l.width, 2);
        EXPECT_EQ(l.dash, DashStyle::Solid);
        EXPECT_GE(l.x1, 0);
        EXPECT_LE(l.x2, 720 * kStep + 1e-9);
    }
    EXPECT_EQ(s.of(Primitive::Clear).size(), 1u);
    EXPECT_EQ(s.primitives.front().kind, Primitive::Clear);
}

TEST(CurvePlot, WrappedHistoryAddsTheSegmentBetweenSlot720AndSlot0) {
    CurveHistory h;
    for (int j = 0; j <= 720; ++j) {
        h.Samples[0][j] = j;       // 0..720
        h.Samples[2][j] = 720 - j;
    }
    CurvePlot plot = Plot(true, false, true);
    plot.HistoryWrapped = true;
    const int p = 10;
    RecordingSurface s;
    DrawCurvePlot(s, h, plot, p);
    const double k = 30.0 / 720;
    for (Color c : {kC0, kC2}) {
        const auto curve = s.of(Primitive::Line, c);
        ASSERT_EQ(curve.size(), 721u);
        const auto& v = c == kC0 ? h.Samples[0] : h.Samples[2];
        // Counting back from slot 10: slot 10 at the edge, ..., slot 1 to 0.
        ExpectLine(curve[0], 0, 35 + k * v[10], kStep, 35 + k * v[9]);
        ExpectLine(curve[9], 9 * kStep, 35 + k * v[1], 10 * kStep, 35 + k * v[0]);
        // Then on from slot 720.
        ExpectLine(curve[10], 10 * kStep, 35 + k * v[720], 11 * kStep, 35 + k * v[719]);
        // The wrap segment comes after every channel's curve.
        ExpectLine(curve[720], 11 * kStep, 35 + k * v[720], 10 * kStep, 35 + k * v[0]);
    }
    // Both curves first, then both wrap segments.
    std::vector<Color> order;
    for (const Primitive& l : s.of(Primitive::Line))
        if (order.empty() || order.back() != l.color) order.push_back(l.color);
    EXPECT_EQ(order, (std::vector<Color>{kC0, kC2, kC0, kC2, colors::kBlack, kButtonShadow}));
}

TEST(CurvePlot, AxesAndDashedValueLines) {
    CurveHistory h;
    CurvePlot plot = Plot(true, true, true);
    plot.GridLineCount = 3;
    RecordingSurface s;
    DrawCurvePlot(s, h, plot, 0);
    const auto axes = s.of(Primitive::Line, colors::kBlack);
    ASSERT_EQ(axes.size(), 2u);
    ExpectLine(axes[0], 0, 35, 70, 35);
    ExpectLine(axes[1], 0, 0, 0, 70);
    EXPECT_EQ(axes[0].width, 2);
    const auto grid = s.of(Primitive::Line, kButtonShadow);
    ASSERT_EQ(grid.size(), 6u);
    const double ys[6] = {45, 25, 55, 15, 65, 5};
    for (int i = 0; i < 6; ++i) {
        ExpectLine(grid[i], 0, ys[i], 70, ys[i]);
        EXPECT_EQ(grid[i].width, 1);
        EXPECT_EQ(grid[i].dash, DashStyle::Dash);
    }
}

TEST(CurvePlot, ScaleFollowsTheLargestShownValue) {
    struct Case {
        std::array<bool, 3> shown;
        double expectedMax;
    };
    // Channel 0 peaks at -8 (absolute 8), channel 1 at 6, channel 2 at 10.
    CurveHistory h;
    h.Samples[0][100] = -8;
    h.Samples[1][720] = 6;
    h.Samples[2][0] = 10;
    const Case cases[] = {
        {{true, true, true}, 10}, {{true, true, false}, 8}, {{false, true, false}, 6},
        {{false, false, true}, 10}, {{false, false, false}, 0},
    };
    for (const Case& c : cases) {
        CurvePlot plot = Plot(c.shown[0], c.shown[1], c.shown[2]);
        RecordingSurface s;
        DrawCurvePlot(s, h, plot, 5);
        EXPECT_EQ(plot.Max, c.expectedMax);
        EXPECT_DOUBLE_EQ(plot.PlotScaleY, c.expectedMax > 0 ? 30 / c.expectedMax : 1);
        int curves = 0;
        for (std::size_t i = 0; i < 3; ++i) curves += c.shown[i] ? 720 : 0;
        EXPECT_EQ(s.of(Primitive::Line).size(), static_cast<std::size_t>(curves + 2 + 10));
    }
}

TEST(CurvePlot, SmallRangesAreDrawnUnmagnified) {
    EXPECT_EQ(PlotScaleFor(0), 1);
    EXPECT_EQ(PlotScaleFor(0.01), 1);
    EXPECT_DOUBLE_EQ(PlotScaleFor(0.02), 1500);
    CurveHistory h;
    h.Samples[0].fill(-0.004);
    CurvePlot plot = Plot(true, false, false);
    RecordingSurface s;
    DrawCurvePlot(s, h, plot, 0);
    for (const Primitive& l : s.of(Primitive::Line, kC0)) EXPECT_NEAR(l.y1, 35 - 0.004, 1e-12);
}

TEST(CurvePlot, ConstantQuantityIsAFlatLineAtItsScaledHeight) {
    CurveHistory h;
    h.Samples[1].fill(-4);
    CurvePlot plot = Plot(false, true, false);
    plot.SingleScale = true;
    RecordingSurface s;
    DrawCurvePlot(s, h, plot, 360);
    EXPECT_EQ(plot.PlotScaleY, 7.5);
    for (const Primitive& l : s.of(Primitive::Line, kC1)) {
        EXPECT_DOUBLE_EQ(l.y1, 5);
        EXPECT_DOUBLE_EQ(l.y2, 5);
    }
}

TEST(ValueLabels, CaptionsAndPlacesOfTheValueLines) {
    // A picture 7000 twips high at top 120: +max at 620, -max at 6620.
    auto one = ValueLabels(3, 1, 120, 7000);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0].Caption, "     -3.00");
    EXPECT_EQ(one[1].Caption, "      0.00");
    EXPECT_EQ(one[2].Caption, "      3.00");
    EXPECT_DOUBLE_EQ(one[0].Top, 6620 - 125);
    EXPECT_DOUBLE_EQ(one[1].Top, 3620 - 125);
    EXPECT_DOUBLE_EQ(one[2].Top, 620 - 125);

    // max 2.5 over 4 lines: -1.875 rounds away from zero to -1.88.
    auto four = ValueLabels(2.5, 4, 240, 6180);
    ASSERT_EQ(four.size(), 9u);
    EXPECT_EQ(four[1].Caption, "     -1.88");
    EXPECT_EQ(four[7].Caption, "      1.88");
    EXPECT_DOUBLE_EQ(four[1].Top, 240 + 6180.0 * 13 / 14 - (6180.0 * 12 / 14) / 8 - 125);

    EXPECT_EQ(ValueLabels(1, 12, 0, 1400).size(), 25u);
    for (const ValueLabel& l : ValueLabels(0, 5, 0, 1400)) EXPECT_EQ(l.Caption, "      0.00");
    // Long captions are not cut.
    EXPECT_EQ(ValueLabels(12345678.9, 1, 0, 1400)[0].Caption, "-12345678.90");
}

TEST(CurvePlotButtons, ZoomAndGridLineLimits) {
    CurvePlot plot;
    plot.narrow();
    EXPECT_EQ(plot.PlotStepX, kNarrowestPlotStep);
    for (int i = 0; i < 10; ++i) plot.widen();
    EXPECT_NEAR(plot.PlotStepX, 71.0 / 720 * std::pow(1.1, 10), 1e-5);
    for (int i = 0; i < 11; ++i) plot.narrow();
    EXPECT_EQ(plot.PlotStepX, kNarrowestPlotStep);
    // Each press multiplies or divides by 1.1 and keeps the result as a
    // single, the step's own precision.
    float step = kNarrowestPlotStep;
    for (int i = 0; i < 30; ++i) {
        plot.widen();
        step = static_cast<float>(step * 1.1);
        EXPECT_EQ(plot.PlotStepX, step) << i;
    }
    for (int i = 0; i < 20; ++i) {
        plot.narrow();
        step = static_cast<float>(step / 1.1);
        EXPECT_EQ(plot.PlotStepX, step) << i;
    }

    for (int i = 0; i < 20; ++i) plot.moreGridLines();
    EXPECT_EQ(plot.GridLineCount, 12);
    for (int i = 0; i < 20; ++i) plot.fewerGridLines();
    EXPECT_EQ(plot.GridLineCount, 1);
}

TEST(CurveHistory, SlotWrapsAfter720) {
    CurveHistory h;
    CurvePlot plot;
    for (int t = 0; t < 720; ++t) plot.advanced(h.advance());
    EXPECT_EQ(h.CurveSampleIndex, 720);
    EXPECT_FALSE(plot.HistoryWrapped);
    plot.advanced(h.advance());
    EXPECT_EQ(h.CurveSampleIndex, 0);
    EXPECT_TRUE(plot.HistoryWrapped);

    h.CurveSampleIndex = 900;  // never set by the windows: slot 0
    h.store({1, 2, 3});
    EXPECT_EQ(h.Samples[2][0], 3);
}

}  // namespace
}  // namespace tavolin
