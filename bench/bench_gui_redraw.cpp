// Full redraw of a mechanism on the Qt surface, antialiased at 1920x1080: a
// crowded mechanism filling every table to about its capacity, and a classroom
// mechanism of about 30 bars. The animation redraws every 20 ms. Each is also
// measured with the surface's lean drawing off (every primitive plainly through
// QPainter) and aliased, for comparison.
//
// `--dump=DIR` also writes the two pictures as PNG files into DIR, to look at
// them or compare them across changes of the surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "core/drawing/render.h"
#include "gui/canvas/qt_surface.h"
#include "sample_mechanisms.h"

namespace {

using tavolin::QtSurface;
using tavolin::testing::SampleMechanism;

const QSize kScreen(1920, 1080);

void Redraw(benchmark::State& state, const SampleMechanism& sample) {
    QtSurface s(kScreen);
    s.setAntialiased(state.range(0) != 0);
    s.setLeanDrawing(state.range(1) != 0);
    s.setBackColor(0x000000);
    s.setScale(sample.view.x1, sample.view.y1, sample.view.x2, sample.view.y2);
    for (auto _ : state) {
        tavolin::RedrawMechanism(sample.m, s);
        benchmark::DoNotOptimize(s.image().constBits());
    }
}

void BM_RedrawCapacity(benchmark::State& state) {
    static const SampleMechanism sample = tavolin::testing::CapacityMechanism();
    Redraw(state, sample);
}
BENCHMARK(BM_RedrawCapacity)
    ->ArgNames({"antialiased", "lean"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RedrawClassroom(benchmark::State& state) {
    static const SampleMechanism sample = tavolin::testing::ClassroomMechanism();
    Redraw(state, sample);
}
BENCHMARK(BM_RedrawClassroom)
    ->ArgNames({"antialiased", "lean"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void Dump(const std::string& dir) {
    const std::pair<const char*, SampleMechanism> samples[] = {
        {"capacity", tavolin::testing::CapacityMechanism()},
        {"classroom", tavolin::testing::ClassroomMechanism()},
    };
    for (const auto& [name, sample] : samples)
        for (bool lean : {true, false}) {
            QtSurface s(kScreen);
            s.setLeanDrawing(lean);
            s.setBackColor(0x000000);
            s.setScale(sample.view.x1, sample.view.y1, sample.view.x2, sample.view.y2);
            tavolin::RedrawMechanism(sample.m, s);
            s.image().save(QString::fromStdString(dir + "/redraw_" + name + (lean ? "" : "_plain") + ".png"));
        }
}

}  // namespace

int main(int argc, char** argv) {
    // Painting into an image needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dump=", 7) == 0) {
            Dump(argv[i] + 7);
            for (int k = i; k < argc - 1; ++k) argv[k] = argv[k + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
