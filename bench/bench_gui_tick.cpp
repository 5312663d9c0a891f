// A whole animation tick as the user gets it: the main window, maximised on a
// 1920x1080 screen, steps the mechanism (the engine), redraws the canvas, and
// the widget paints what changed into the window's backing store. Measured on
// the six-bar example and on the capacity scene (300 points, 299 bars, 100
// gears, nearly all moving), with the canvas redrawing only the changed region
// and, beside it, redrawing and repainting the whole picture every tick.
//
// Each also paced as the program runs them, 20 ms apart, the process idle
// in between: what a tick costs on the desktop, where the CPU share is
// measured, rather than back to back with everything in the caches.
//
// The platform is offscreen: the backing store is an image in memory, so the
// figure leaves out only the window system's own copy to the screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <QApplication>
#include <QTimer>

#include "gui/common/prompt.h"
#include "gui/mainwindow/analysis_engine.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "core/model/mechanism.h"
#include "gui_bench_main.h"

namespace {

using tavolin::MainWindow;

// Answers nothing: the benchmark opens only files that load and plan.
class SilentPrompt : public tavolin::Prompt {
public:
    tavolin::PromptAnswer ask(QWidget*, const QString&, const QString&, tavolin::PromptIcon,
                              tavolin::PromptButtons) override {
        return tavolin::PromptAnswer::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void chooseColor(QWidget*, tavolin::Color&) override {}
};

// The main window animating `file`, its own timer stopped so that the
// benchmark drives the ticks.
struct AnimatedWindow {
    tavolin::Mechanism m;
    tavolin::CoreAnalysisEngine engine;
    SilentPrompt prompt;
    std::unique_ptr<MainWindow> window;

    AnimatedWindow(const std::string& file, bool regionRedraw) {
        window = std::make_unique<MainWindow>(m, engine, prompt);
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(0, 0, 1920, 1080);
        window->show();
        QApplication::processEvents();
        window->canvas()->setRegionRedraw(regionRedraw);
        window->openFile(QString::fromStdString(file));
        window->autoFit();
        window->Cmd_Finish_Click();
        window->timer(1)->stop();
        QApplication::processEvents();
    }

    void tick() {
        window->Timer1_Timer();
        // The paint the tick's update asks for, into the backing store.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
};

// Back to back (paced 0), or paced as the program's 20 ms timer paces them
// (paced 1): each tick starts 20 ms after the one before, the process idle
// in between, as on the user's desktop. Only the ticks are timed. Between
// paced ticks the processor's caches serve other work, and the next tick
// finds the picture's rows and the backing store's out of them.
void Tick(benchmark::State& state, const std::string& file) {
    AnimatedWindow w(file, state.range(0) != 0);
    const bool paced = state.range(1) != 0;
    for (int i = 0; i < 5; ++i) w.tick();
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.tick();
        if (paced) {
            state.PauseTiming();
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            next = std::max(next, std::chrono::steady_clock::now() - std::chrono::milliseconds(20));
            state.ResumeTiming();
        }
    }
}

// Paced runs take 20 ms of the clock a tick: a fixed count of ticks.
void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"region", "paced"})->Unit(benchmark::kMillisecond);
    b->Args({1, 0})->Args({0, 0});
}
void PacedCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"region", "paced"})->Unit(benchmark::kMillisecond)->Iterations(250);
    b->Args({1, 1})->Args({0, 1});
}

void BM_TickSixBar(benchmark::State& state) { Tick(state, TAVOLIN_EXAMPLES_DIR "/six_bar.KMA"); }
BENCHMARK(BM_TickSixBar)->Apply(Cases);
BENCHMARK(BM_TickSixBar)->Apply(PacedCases);

void BM_TickCapacity(benchmark::State& state) {
    Tick(state, TAVOLIN_BENCH_DATA "/capacity_plan.KMA");
}
BENCHMARK(BM_TickCapacity)->Apply(Cases);
BENCHMARK(BM_TickCapacity)->Apply(PacedCases);

void BM_TickChain100(benchmark::State& state) { Tick(state, TAVOLIN_BENCH_DATA "/chain100.KMA"); }
BENCHMARK(BM_TickChain100)->Apply(Cases);
BENCHMARK(BM_TickChain100)->Apply(PacedCases);

}  // namespace

int main(int argc, char** argv) { return tavolin::RunGuiBenchmarks<QApplication>(argc, argv); }
