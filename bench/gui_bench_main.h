// The main function of the GUI benchmarks: offscreen unless a platform is
// chosen (painting into an image needs no screen), a Qt application of the
// kind the benchmark needs, then Google Benchmark's run.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace tavolin {

template <typename App>
int RunGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tavolin
