// The curve windows' plot.
#include "core/plots/curve_plot.h"

#include <algorithm>
#include <cmath>

#include "core/model/format.h"

namespace tavolin {

// The step is a single; the factor 1.1 is applied in double precision and
// the result rounded back to the step's precision.
void CurvePlot::widen() { PlotStepX = static_cast<float>(PlotStepX * 1.1); }

void CurvePlot::narrow() {
    PlotStepX = std::max(static_cast<float>(PlotStepX / 1.1), kNarrowestPlotStep);
}

void CurvePlot::moreGridLines() {
    if (GridLineCount < kMaxGridLines) ++GridLineCount;
}

void CurvePlot::fewerGridLines() {
    if (GridLineCount > 1) --GridLineCount;
}

double LargestShownValue(const CurveHistory& h, const std::array<bool, 3>& shown) {
    double max = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        if (!shown[c]) continue;
        for (double v : h.Samples[c]) max = std::max(max, std::fabs(v));
    }
    return max;
}

double PlotScaleFor(double max) { return max > 0.01 ? 30 / max : 1; }

namespace {

// The curve of one channel: segment i joins the sample i steps back from the
// newest to the one before it, so the history runs to the right. Counting
// back runs through slots 1..720 (slot 0 is reached only as the older end of
// a segment); the segment between slot 0 and slot 720 is the wrap segment.
void DrawChannel(Surface& s, const std::array<double, CurveHistory::kSamples>& v,
                 const CurvePlot& plot, int p, Color c) {
    const double x0 = plot.PlotOriginX, y0 = plot.PlotOriginY, dx = plot.PlotStepX;
    const double k = plot.PlotScaleY;
    for (int i = 0; i < CurveHistory::kLastSlot; ++i) {
        int j = p - i;
        if (j < 1) j += CurveHistory::kLastSlot;
        s.line(x0 + i * dx, y0 + k * v[static_cast<std::size_t>(j)], x0 + (i + 1) * dx,
               y0 + k * v[static_cast<std::size_t>(j - 1)], c);
    }
}

void DrawWrapSegment(Surface& s, const std::array<double, CurveHistory::kSamples>& v,
                     const CurvePlot& plot, int p, Color c) {
    const double x0 = plot.PlotOriginX, y0 = plot.PlotOriginY, dx = plot.PlotStepX;
    const double k = plot.PlotScaleY;
    s.line(x0 + (p + 1) * dx, y0 + k * v[CurveHistory::kLastSlot], x0 + p * dx, y0 + k * v[0], c);
}

}  // namespace

void DrawCurvePlot(Surface& s, const CurveHistory& h, CurvePlot& plot, int newest) {
    const int p = std::clamp(newest, 0, static_cast<int>(CurveHistory::kLastSlot));
    s.clear();
    s.setDashStyle(DashStyle::Solid);
    s.setPenWidth(2);

    plot.Max = LargestShownValue(h, plot.Shown);
    plot.PlotScaleY = PlotScaleFor(plot.Max);
    if (plot.SingleScale) plot.PlotScaleY = static_cast<float>(plot.PlotScaleY);

    for (std::size_t c = 0; c < 3; ++c)
        if (plot.Shown[c]) DrawChannel(s, h.Samples[c], plot, p, plot.Colors[c]);
    if (plot.HistoryWrapped)
        for (std::size_t c = 0; c < 3; ++c)
            if (plot.Shown[c]) DrawWrapSegment(s, h.Samples[c], plot, p, plot.Colors[c]);

    const double x0 = plot.PlotOriginX, y0 = plot.PlotOriginY;
    s.line(x0, y0, x0 + 70, y0, colors::kBlack);
    s.line(x0, y0 - 35, x0, y0 + 35, colors::kBlack);

    s.setPenWidth(1);
    s.setDashStyle(DashStyle::Dash);
    const int n = plot.GridLineCount;
    for (int k = 1; k <= n; ++k) {
        const double d = 30.0 * k / n;
        s.line(x0, y0 + d, x0 + 70, y0 + d, kButtonShadow);
        s.line(x0, y0 - d, x0 + 70, y0 - d, kButtonShadow);
    }
    s.setDashStyle(DashStyle::Solid);
    s.flush();
}

std::vector<ValueLabel> ValueLabels(double max, int gridLines, double pictureTop,
                                    double pictureHeight) {
    const int n = std::clamp(gridLines, 1, kMaxGridLines);
    // Screen heights of +max (a) and -max (b): 5 and 65 of the plot's 70 units
    // from its top.
    const double a = pictureTop + pictureHeight / 14;
    const double b = pictureTop + pictureHeight * 13 / 14;
    std::vector<ValueLabel> labels;
    for (int k = 0; k <= 2 * n; ++k) {
        ValueLabel l;
        l.Caption = FormatNumber(max * k / n - max, kLabelPattern);
        if (l.Caption.size() < 10) l.Caption.insert(0, 10 - l.Caption.size(), ' ');
        l.Top = b - (b - a) * k / (2 * n) - kValueLabelHeight / 2.0;
        labels.push_back(std::move(l));
    }
    return labels;
}

}  // namespace tavolin
