// The animation export of the six-bar's whole cycle (360 frames, one a degree
// of the crank) at 800x600: as GIF and as MP4, each with the file's size as a
// counter, and the drawing of the 360 frames alone as the reference the two
// are read against (the encoders' cost is the difference).
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/model/mechanism_file.h"
#include "gui/export/animation_export.h"
#include "gui/export/picture_export.h"
#include "gui/mainwindow/main_window.h"
#include "gui_bench_main.h"

namespace tavolin {
namespace {

struct SixBar {
    AnimationFrames Frames;
    ViewRect View;
    AnimationOptions Options;
    SixBar() {
        Mechanism m;
        LoadMechanism(m, TAVOLIN_EXAMPLES_DIR "/six_bar.KMA");
        QString error;
        AnimationCycle(m, 1, Frames, error);
        Options.Look.Background = kCanvasBackground;
        AnimationView(Frames, Options.Size, View);
    }
};

const SixBar& Fixture() {
    static const SixBar s;
    return s;
}

void Export(benchmark::State& state, const char* name) {
    const SixBar& s = Fixture();
    if (s.Frames.count() != 360) state.SkipWithError("the six-bar's cycle is not 360 frames");
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(name));
    for (auto _ : state) {
        const AnimationResult r = WriteAnimation(s.Frames, s.View, s.Options, path);
        if (!r.Ok) state.SkipWithError(qPrintable(r.Error));
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    state.counters["frames"] = s.Frames.count();
}

void BM_SixBarCycleGif(benchmark::State& state) { Export(state, "six_bar.gif"); }
void BM_SixBarCycleMp4(benchmark::State& state) { Export(state, "six_bar.mp4"); }

// The reference: the 360 frames drawn, nothing encoded.
void BM_SixBarCycleFramesOnly(benchmark::State& state) {
    const SixBar& s = Fixture();
    Mechanism at;
    for (auto _ : state)
        for (int k : s.Frames.Order) {
            PositionCopy(s.Frames.Cycle, k, at);
            benchmark::DoNotOptimize(RenderPicture(at, s.View, s.Options.Size, s.Options.Look).constBits());
        }
}

BENCHMARK(BM_SixBarCycleFramesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SixBarCycleGif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SixBarCycleMp4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavolin

int main(int argc, char** argv) { return tavolin::RunGuiBenchmarks<QGuiApplication>(argc, argv); }
