// The overlays' cost, antialiased at 1920x1080, on the six-bar of the
// examples gallery: a full redraw mid-turn, plainly and with every overlay on
// (vectors with parts, the centres of every bar, the first loop's six centres
// and Kennedy lines, the polygon inset); the regions the overlays cover; and
// a whole animation tick of the maximised main window with every overlay on,
// with the canvas's region redraw and without it; a tick of the press with
// its free-body diagram off and on. The animation ticks every 20 ms. The
// switches are kept in settings of a temporary folder.
#include <benchmark/benchmark.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "core/analysis/engine.h"
#include "core/drawing/overlays.h"
#include "core/drawing/render.h"
#include "core/drawing/view_scale.h"
#include "gui/common/prompt.h"
#include "gui/mainwindow/analysis_engine.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/canvas/qt_surface.h"
#include "example_mechanisms.h"
#include "gui_bench_main.h"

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

// Answers nothing: the benchmark opens only a file that loads and plans.
class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget*, const QString&, const QString&, PromptIcon, PromptButtons) override {
        return PromptAnswer::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void chooseColor(QWidget*, Color&) override {}
};

// The main window at 1920x1080 on an example after "完 成", its timer
// stopped so that the benchmark drives the ticks.
struct FinishedWindow {
    Mechanism m;
    CoreAnalysisEngine engine;
    SilentPrompt prompt;
    std::unique_ptr<MainWindow> w;

    FinishedWindow(const char* example, bool regionRedraw) {
        w = std::make_unique<MainWindow>(m, engine, prompt);
        w->setWindowState(Qt::WindowNoState);
        w->setGeometry(0, 0, 1920, 1080);
        w->show();
        QApplication::processEvents();
        w->canvas()->setRegionRedraw(regionRedraw);
        w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/") + QLatin1String(example));
        w->Cmd_Finish_Click();
        w->timer(1)->stop();
    }
    // One tick of the animation, painted.
    void tick() {
        w->Timer1_Timer();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    // A few ticks first, then the measured ones.
    void run(benchmark::State& state) {
        for (int i = 0; i < 5; ++i) tick();
        for (auto _ : state) tick();
    }
};

void BM_TickWithOverlays(benchmark::State& state) {
    FinishedWindow f("six_bar.KMA", state.range(0) != 0);
    for (const char* name : {"MS_SuDu", "MS_JiaSuDu", "MS_FenJie", "MS_ShunXin", "MS_SanXin", "MS_DuoBianXing"})
        f.w->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    f.w->overlays()->setSelectedBar(2);
    f.run(state);
}
BENCHMARK(BM_TickWithOverlays)->ArgName("region")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A tick of the maximised main window on the press of the examples (its
// masses, gravity and working resistance in the file), region redraw on,
// with the free-body diagram of its rod and ram off and on: on, each tick
// solves the frame's forces once and draws the diagram; off, nothing of the
// forces is computed.
void BM_TickWithFreeBody(benchmark::State& state) {
    FinishedWindow f("press_slider_crank.KMA", true);
    QAction* diagram = f.w->findChild<QAction*>(QStringLiteral("MS_ShouLiTu"));
    diagram->setChecked(state.range(0) != 0);
    f.w->overlays()->setSelectedBar(3);
    f.run(state);
    diagram->setChecked(false);
}
BENCHMARK(BM_TickWithFreeBody)->ArgName("diagram")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The main window's settings go to a folder of the run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    return tavolin::RunGuiBenchmarks<QApplication>(argc, argv);
}
