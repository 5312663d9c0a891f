// One redraw of a curve window's plot on the Qt surface, as every 20 ms tick
// of an open curve window does it: the point windows' picture (7000 twips
// square), a full history of three channels (720 segments each, plus the
// wrap segments), the axes and the value lines, antialiased as on screen and
// aliased for comparison. The argument is the number of value lines each
// side (5 at load, 12 at most).
#include <benchmark/benchmark.h>

#include <cmath>

#include <QGuiApplication>
#include <QImage>

#include "gui/canvas/qt_surface.h"
#include "core/plots/curve_plot.h"
#include "gui_bench_main.h"

namespace {

using tavolin::CurveHistory;
using tavolin::CurvePlot;

CurveHistory FullHistory() {
    CurveHistory h;
    for (int j = 0; j < CurveHistory::kSamples; ++j) {
        const double t = j * 3.1415926535898 / 180;
        h.Samples[0][static_cast<std::size_t>(j)] = 40 * std::cos(2 * t);
        h.Samples[1][static_cast<std::size_t>(j)] = 25 * std::sin(3 * t);
        h.Samples[2][static_cast<std::size_t>(j)] =
            std::hypot(h.Samples[0][static_cast<std::size_t>(j)], h.Samples[1][static_cast<std::size_t>(j)]);
    }
    return h;
}

void BM_CurvePlotRedraw(benchmark::State& state) {
    const CurveHistory h = FullHistory();
    CurvePlot plot;
    plot.Colors = {0x00FF00, 0x0000FF, 0xFF0000};
    plot.HistoryWrapped = true;
    plot.GridLineCount = static_cast<int>(state.range(0));
    tavolin::QtSurface s(QSize(467, 467));
    s.setAntialiased(state.range(1) != 0);
    s.setBackColor(0xFFFFFF);
    s.setScale(0, 70, 70, 0);
    int p = 0;
    for (auto _ : state) {
        tavolin::DrawCurvePlot(s, h, plot, p);
        benchmark::DoNotOptimize(s.image().constBits());
        p = (p + 1) % CurveHistory::kSamples;
    }
}
BENCHMARK(BM_CurvePlotRedraw)
    ->ArgNames({"lines", "antialiased"})
    ->Args({5, 1})
    ->Args({12, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tavolin::RunGuiBenchmarks<QGuiApplication>(argc, argv); }
