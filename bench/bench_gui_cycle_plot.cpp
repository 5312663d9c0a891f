// One redraw of an 800 x 600 cycle diagram with six curves of 3600 points,
// antialiased, as the window draws it: QCustomPlot with fast polylines, real
// axes, legend, grid, extremes and cursor marks; with and without the
// self-check dots.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QApplication>

#include "gui/results/cycle_plot.h"
#include "gui_bench_main.h"

namespace {

using namespace tavolin;

CycleResult SixCurves() {
    CycleResult c;
    c.Ok = true;
    c.Driver = {CycleElement::Bar, 1, true};
    c.TimeStep = 3.1415926535898 / 180;
    const int n = 3600;
    for (int k = 0; k <= n; ++k) {
        c.Ticks.push_back(k * 0.1);
        c.Time.push_back(k * 0.1 * c.TimeStep);
        c.Driver1.push_back(k * 0.1);
    }
    for (int i = 0; i < 6; ++i) {
        c.Channels.push_back({CycleElement::Point, i + 1, i % 2 ? CycleQuantity::Vx : CycleQuantity::Ax});
        std::vector<double> v, d;
        for (int k = 0; k <= n; ++k) {
            const double t = k * 0.1 * c.TimeStep;
            v.push_back((10 + i) * std::sin((i + 1) * t + i) + 3 * std::cos(7 * t));
            d.push_back(v.back() * 1.0001);
        }
        c.Values.push_back(v);
        c.Check.push_back(d);
    }
    return c;
}

void BM_CyclePlotRedraw(benchmark::State& state) {
    const CycleResult c = SixCurves();
    const Mechanism names;
    CyclePlot plot;
    plot.resize(800, 600);
    plot.showCycle(names, c, {CycleAxis::Driver, state.range(0) != 0});
    plot.replot();
    int k = 0;
    for (auto _ : state) {
        plot.setCursorSample(k = (k + 37) % c.count());
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_CyclePlotRedraw)->ArgName("self_check")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tavolin::RunGuiBenchmarks<QApplication>(argc, argv); }
