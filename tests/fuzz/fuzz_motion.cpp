// Fuzz target: a loaded mechanism planned as "完 成" plans it and stepped 50
// ticks, in the strict and in the reciprocating mode, then drawn once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/analysis/engine.h"
#include "core/drawing/render.h"
#include "core/model/mechanism.h"
#include "core/model/mechanism_file.h"
#include "recording_surface.h"

namespace {

constexpr int kTicks = 50;

void PlanAndStep(tavolin::Mechanism& m, bool reciprocating) {
    tavolin::ResetAnalysis(m);
    m.ReciprocatingMode = reciprocating;
    tavolin::PlanMotion(m);
    if (!m.AnalysisOk || m.AssemblyFailed) return;
    tavolin::SetTimeStep(m, 1);
    for (int t = 0; t < kTicks; ++t)
        if (tavolin::StepMotion(m) == tavolin::StepOutcome::Failed) break;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tavolin::Mechanism file, m;
    file = tavolin::Mechanism{};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!tavolin::MechanismFromBytes(file, input).Ok) return 0;
    for (const bool reciprocating : {false, true}) {
        m = file;
        PlanAndStep(m, reciprocating);
        tavolin::testing::RecordingSurface surface;
        tavolin::RedrawMechanism(m, surface);
    }
    return 0;
}
