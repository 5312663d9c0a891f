// The plot of a curve window: the history of up to three quantities drawn as
// live curves, newest sample at the left edge, with axes, dashed value lines
// and the captions of the value labels beside them.
//
// The plot area has user coordinates x 0 (left) to 70 (right) and y 70 (top)
// to 0 (bottom); the zero line is at y 35 and the largest absolute value of
// the drawn curves reaches 30 units above or below it. The horizontal step
// between two samples starts at 71 / 720, so that 720 segments just overrun
// the 70-unit width, and can be widened or narrowed back to that.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing/surface.h"
#include "core/plots/curve_history.h"

namespace tavolin {

// The narrowest (and initial) horizontal step, in single precision as the
// window keeps it.
inline constexpr float kNarrowestPlotStep = 71.0f / 720.0f;
inline constexpr int kMaxGridLines = 12;
inline constexpr int kValueLabelCount = 2 * kMaxGridLines + 1;

// The classic colour of button shadows, in which the value lines are drawn.
inline constexpr Color kButtonShadow = 0x808080;

// Per-window plot state.
struct CurvePlot {
    bool HistoryWrapped = false;  // the slot has wrapped from 720 to 0 while the window was open
    float PlotOriginX = 0;
    float PlotOriginY = 35;
    float PlotStepX = kNarrowestPlotStep;
    double PlotScaleY = 1;  // plot units per unit of value, set at every redraw
    double Max = 0;         // largest absolute value drawn at the last redraw
    int GridLineCount = 5;  // dashed value lines above and below the zero line, 1..12
    std::array<bool, 3> Shown{true, true, true};
    std::array<Color, 3> Colors{colors::kBlack, colors::kBlack, colors::kBlack};
    // The bar and gear windows keep the scale as a single.
    bool SingleScale = false;

    // "拉  宽": 10 % wider, without limit (older samples leave on the right).
    void widen();
    // "变  窄": 10 % narrower, never below the initial step.
    void narrow();
    // "增加标注线" / "减少标注线", within 1..12.
    void moreGridLines();
    void fewerGridLines();

    // After the slot has moved on: remembers a wrap.
    void advanced(bool wrapped) {
        if (wrapped) HistoryWrapped = true;
    }
};

// The largest absolute value, over all 721 samples, of the shown channels;
// 0 when none is shown.
double LargestShownValue(const CurveHistory& h, const std::array<bool, 3>& shown);

// Plot units per unit of value: 30 / max, or 1 when max is at most 0.01 (a
// range that small is drawn as it is, not magnified).
double PlotScaleFor(double max);

// Redraws the plot with slot `newest` as the newest sample: clears the
// surface, draws the shown channels in their colours (width 2), the wrap
// segment of each once the history has wrapped, the black axes and the
// dashed value lines (width 1, button-shadow colour). Sets PlotScaleY and Max.
void DrawCurvePlot(Surface& s, const CurveHistory& h, CurvePlot& plot, int newest);

// A value label: caption and top edge in the window's twips.
struct ValueLabel {
    std::string Caption;
    double Top = 0;
};

// The 2 n + 1 labels of the value lines, bottom (-max) to top (+max), for a
// picture whose top and height are given in the window's twips: caption
// max * k / n - max as "0.00", padded on the left with blanks to 10
// characters; each label, 250 twips high, is centred on its line.
std::vector<ValueLabel> ValueLabels(double max, int gridLines, double pictureTop,
                                    double pictureHeight);

// Value labels are 250 x 980 twips.
inline constexpr int kValueLabelHeight = 250;
inline constexpr int kValueLabelWidth = 980;

}  // namespace tavolin
