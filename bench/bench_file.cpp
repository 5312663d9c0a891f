// Saving and loading a mechanism of the tables' capacity: in memory (the
// file's bytes built and read) and through the disk (an atomic save with its
// flush, then a load). Goal: load plus save under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis_mechanisms.h"
#include "core/model/mechanism_file.h"
#include "sample_mechanisms.h"

namespace {

using tavolin::Mechanism;

// 0: the crowded drawing sample (every table near its capacity, sliders and
// tracks included); 1: the capacity plan mechanism (300 points, 299 bars).
const Mechanism& Sample(int which) {
    static const Mechanism crowded = tavolin::testing::CapacityMechanism().m;
    static const Mechanism plan = tavolin::testing::CapacityPlanMechanism();
    return which == 0 ? crowded : plan;
}

void Label(benchmark::State& state, const Mechanism& m, std::size_t bytes) {
    state.counters["points"] = m.Points.count();
    state.counters["bars"] = m.Bars.count();
    state.counters["sliders"] = m.Sliders.count();
    state.counters["gears"] = m.Gears.count();
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_LoadSaveInMemory(benchmark::State& state) {
    const Mechanism& source = Sample(static_cast<int>(state.range(0)));
    std::string bytes;
    if (!tavolin::MechanismToBytes(source, bytes).Ok) state.SkipWithError("cannot save");
    static Mechanism m;
    for (auto _ : state) {
        if (!tavolin::MechanismFromBytes(m, bytes).Ok) {
            state.SkipWithError("cannot load");
            break;
        }
        std::string again;
        tavolin::MechanismToBytes(m, again);
        benchmark::DoNotOptimize(again.data());
    }
    Label(state, source, bytes.size());
}
BENCHMARK(BM_LoadSaveInMemory)->ArgName("sample")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOnDisk(benchmark::State& state) {
    const Mechanism& source = Sample(static_cast<int>(state.range(0)));
    const std::string path =
        (std::filesystem::temp_directory_path() / "tavolin_bench_file.KMA").string();
    if (!tavolin::SaveMechanism(source, path).Ok) state.SkipWithError("cannot save");
    static Mechanism m;
    for (auto _ : state) {
        if (!tavolin::LoadMechanism(m, path).Ok || !tavolin::SaveMechanism(m, path).Ok) {
            state.SkipWithError("cannot load or save");
            break;
        }
    }
    Label(state, source, std::filesystem::file_size(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSaveOnDisk)->ArgName("sample")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
