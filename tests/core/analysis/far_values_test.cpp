// Angles far beyond any real motion: the loader refuses them in a file, and
// the engine, handed them directly, still plans and steps in bounded time in
// both modes (every solver that keeps an angle continuous meets them).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/analysis/engine.h"
#include "core/model/mechanism_file.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;

std::string Example(const std::string& name) { return (fs::path(TAVOLIN_EXAMPLES_DIR) / name).string(); }

TEST(FarValues, TheCraftedCrankRockerIsRefusedNamingTheLineAndTheField) {
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(LoadMechanism(*m, Example("crank_rocker.KMA")).Ok);
    // Saving refuses such an angle: a marked angle is replaced in the bytes.
    m->Bars[2].Angle = 0.015625;
    std::string bytes;
    ASSERT_TRUE(MechanismToBytes(*m, bytes).Ok);
    const std::size_t at = bytes.find(",0.015625,");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(",0.015625,", at + 1), std::string::npos);
    bytes.replace(at + 1, 8, "8.9E+39");
    auto fresh = std::make_unique<Mechanism>();
    const FileResult r = MechanismFromBytes(*fresh, bytes);
    EXPECT_FALSE(r.Ok);
    EXPECT_GT(r.Line, 0);
    EXPECT_NE(r.Error.find("第 " + std::to_string(r.Line) + " 行（杆 2）"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("（Angle）超出范围"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("8.9E+39"), std::string::npos) << r.Error;
}

// Every example with its angles pushed far out, as a file could once hold
// them: the plan and fifty ticks end, in both modes.
TEST(FarValues, EveryExamplePlansAndStepsWithAnglesFarOut) {
    int stepped = 0;
    for (const auto& entry : fs::directory_iterator(TAVOLIN_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".KMA") continue;
        for (const double far : {8.9e39, -3e17, 1.7e308}) {
            for (const bool reciprocating : {false, true}) {
                SCOPED_TRACE(entry.path().filename().string() + " " + std::to_string(far) +
                             (reciprocating ? " reciprocating" : " strict"));
                auto m = std::make_unique<Mechanism>();
                ASSERT_TRUE(LoadMechanism(*m, entry.path().string()).Ok);
                for (BarRec& b : m->Bars) b.Angle = far;
                for (GearRec& g : m->Gears) g.Angle = far;
                ResetAnalysis(*m);
                m->ReciprocatingMode = reciprocating;
                PlanMotion(*m);
                if (!m->AnalysisOk || m->AssemblyFailed) continue;
                SetTimeStep(*m, 1);
                int ticks = 0;
                while (ticks < 50 && StepMotion(*m) != StepOutcome::Failed) ++ticks;
                stepped += ticks > 0;
            }
        }
    }
    // Most runs still assemble: their solvers met the far angles.
    EXPECT_GE(stepped, 40);  // 47 of the 60 runs
}

}  // namespace
}  // namespace tavolin
