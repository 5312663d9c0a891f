// The overlays' cost on top of a redraw, antialiased at 1920x1080: the
// six-bar of the examples gallery mid-turn, drawn plainly and with every
// overlay on (vectors with parts, the centres of every bar, the first loop's
// six centres and Kennedy lines, the polygon inset), and the regions the
// overlays report for a region redraw. The animation redraws every 20 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "analysis/engine.h"
#include "drawing/overlays.h"
#include "drawing/render.h"
#include "drawing/view_scale.h"
#include "editor/qt_surface.h"
#include "example_mechanisms.h"

namespace {

using namespace tavolin;

const QSize kScreen(1920, 1080);

// The six-bar planned and turned 40 degrees.
const Mechanism& SixBar() {
    static const Mechanism m = [] {
        Mechanism six;
        for (const testing::ExampleMechanism& e : testing::ClassicExamples())
            if (e.FileName == "six_bar.KMA") e.Build(six);
        ResetAnalysis(six);
        PlanMotion(six);
        SetTimeStep(six, 1);
        for (int i = 0; i < 40; ++i) StepMotion(six);
        return six;
    }();
    return m;
}

OverlaySettings Everything() {
    OverlaySettings o;
    o.Velocities = o.Accelerations = o.AccelerationParts = true;
    o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
    o.SelectedBar = 2;
    SettleOverlayScales(SixBar(), o);
    return o;
}

void Prepare(QtSurface& s) {
    s.setBackColor(0x0A246A);
    ViewRect v;
    AutoFitView(SixBar(), double(kScreen.width()) / kScreen.height(), v);
    ApplyView(s, v);
}

void BM_RedrawWithOverlays(benchmark::State& state) {
    QtSurface s(kScreen);
    Prepare(s);
    const OverlaySettings o = state.range(0) ? Everything() : OverlaySettings{};
    for (auto _ : state) {
        RedrawMechanism(SixBar(), s);
        DrawOverlays(SixBar(), o, s);
        benchmark::DoNotOptimize(s.image().constBits());
    }
}
BENCHMARK(BM_RedrawWithOverlays)->ArgName("overlays")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OverlayRegions(benchmark::State& state) {
    QtSurface s(kScreen);
    Prepare(s);
    const OverlaySettings o = Everything();
    for (auto _ : state) benchmark::DoNotOptimize(OverlayRegions(SixBar(), o, s, 1).size());
}
BENCHMARK(BM_OverlayRegions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Painting into an image needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
