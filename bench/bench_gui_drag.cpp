// The pointer-to-picture latency of a drag: the main window (1920x1080,
// offscreen) with the whole-cycle paths on, a point held with Ctrl; each
// iteration sends one synthetic move event to the canvas and runs the event
// loop until the coalesced drag step has moved the point, worked out the
// paths and figures, redrawn the canvas and painted it into the backing
// store. On the six-bar example, the chain of 100 dyads and the capacity
// scene, each dragging the last fixed pivot a press picks to and fro by two
// pixels (the counter "missed" counts moves the step did not follow: 0). The
// chain's pivot is its crank's: two pixels one way its first dyad can no
// longer stretch round, so its steps are a whole turn and a swing between
// two limits by turns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QMouseEvent>

#include "core/editing/hit_tests.h"
#include "core/model/mechanism.h"
#include "core/plots/live_paths.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/prompt.h"
#include "gui/mainwindow/analysis_engine.h"
#include "gui/mainwindow/main_window.h"
#include "gui_bench_main.h"

namespace {

using namespace tavolin;

class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget*, const QString&, const QString&, PromptIcon, PromptButtons) override {
        return PromptAnswer::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void chooseColor(QWidget*, Color&) override {}
};

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::ControlModifier);
    QApplication::sendEvent(w, &e);
}

void DragLatency(benchmark::State& state, const std::string& file) {
    Mechanism m;
    CoreAnalysisEngine engine;
    SilentPrompt prompt;
    MainWindow window(m, engine, prompt);
    window.setGeometry(0, 0, 1920, 1080);
    window.show();
    QApplication::processEvents();
    if (!window.openFile(QString::fromStdString(file))) {
        state.SkipWithError("the file did not open");
        return;
    }
    window.autoFit();
    window.setLivePathsShown(true);
    QApplication::processEvents();
    // The last fixed pivot a press picks (no other point within reach).
    CanvasWidget* canvas = window.canvas();
    const double tol = Tol50(canvas->surface().scaleWidth());
    int pivot = 0;
    for (int p = m.Points.count(); p >= 1 && pivot == 0; --p)
        if (m.Points[p].IsFixed && HitPoint(m, m.Points[p].X, m.Points[p].Y, tol) == p) pivot = p;
    const QPointF at = canvas->surface().toPixels(m.Points[pivot].X, m.Points[pivot].Y);
    Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    if (!window.dragging()) {
        state.SkipWithError("no drag started");
        return;
    }
    int k = 0, missed = 0;
    for (auto _ : state) {
        const QPointF to = at + QPointF((++k % 2) ? 2 : -2, 0);
        Send(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // The coalesced step, the redraw and the paint it asks for.
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (m.Points[pivot].X != canvas->toUser(to).x()) ++missed;
    }
    state.counters["missed"] = missed;  // steps the loop did not reach: must be 0
    const LivePaths* live = window.livePaths();
    state.counters["paths"] = live && live->Ok ? static_cast<double>(live->Paths.size()) : -1;
    state.counters["samples"] = live && !live->Paths.empty() ? static_cast<double>(live->Paths.front().X.size()) : 0;
    Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void BM_DragLatencySixBar(benchmark::State& state) { DragLatency(state, TAVOLIN_EXAMPLES_DIR "/six_bar.KMA"); }
BENCHMARK(BM_DragLatencySixBar)->Unit(benchmark::kMillisecond);

void BM_DragLatencyChain100(benchmark::State& state) { DragLatency(state, TAVOLIN_BENCH_DATA "/chain100.KMA"); }
BENCHMARK(BM_DragLatencyChain100)->Unit(benchmark::kMillisecond);

void BM_DragLatencyCapacity(benchmark::State& state) {
    DragLatency(state, TAVOLIN_BENCH_DATA "/capacity_plan.KMA");
}
BENCHMARK(BM_DragLatencyCapacity)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tavolin::RunGuiBenchmarks<QApplication>(argc, argv); }
