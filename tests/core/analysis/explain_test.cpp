// The explanations of frame checks that fail: which check, which elements and
// what drifted by how much, worked from the drawn examples disturbed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "example_mechanisms.h"

namespace tavolin::testing {
namespace {

std::unique_ptr<Mechanism> PlannedExample(const char* file) {
    auto m = std::make_unique<Mechanism>();
    for (const ExampleMechanism& e : ClassicExamples())
        if (e.FileName == file) e.Build(*m);
    ResetAnalysis(*m);
    PlanMotion(*m);
    SetTimeStep(*m, 1);
    return m;
}

TEST(Explanations, FailedChecksSayWhatDriftedByHowMuch) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(Mechanism&)> disturb;
        const char* text;
    } const cases[] = {
        // The bent crank's arm (20 long, from the crank pin (72, 56) towards
        // (56, 68)) turned 3 degrees counter-clockwise, towards the crank's
        // direction back to its pivot: its length holds, the right angle
        // between them closes to 87 degrees.
        {"fixed angle", "bent_crank.KMA",
         [](Mechanism& m) {
             PointRec& p = m.Points[3];
             const double t = 3 * kPi / 180, dx = p.X - 72, dy = p.Y - 56;
             p.X = 72 + dx * std::cos(t) - dy * std::sin(t);
             p.Y = 56 + dx * std::sin(t) + dy * std::cos(t);
         },
         "固联角检查：杆 1 与杆 2 的固联角应为 90.000°，现为 87.000°（相差超过 0.1%）"},
        // The middle gear's centre moved 1 to the right: 51 from the first
        // gear's instead of 20 + 30.
        {"mesh distance", "gear_train.KMA", [](Mechanism& m) { m.Points[2].X += 1; },
         "啮合检查：齿轮 1 与齿轮 2 中心距 51.000，应为 50.000（相差 2.00%，超过 1%）"},
        // The middle gear turning at -1 instead of -2/3: pitch speeds 20 and 30.
        {"mesh speed", "gear_train.KMA", [](Mechanism& m) { m.Gears[2].Omega = -1; },
         "啮合检查：齿轮 1 与齿轮 2 节圆速度不一致（20.0000 与 30.0000，或其加速度相差超过 1%）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = PlannedExample(c.file);
        ASSERT_TRUE(m->AnalysisOk);
        c.disturb(*m);
        RunFrameChecks(*m);
        ASSERT_TRUE(m->AssemblyFailed);
        EXPECT_EQ(ExplainCheckFailure(*m).str(), c.text);
        // With the position of the driving member after it.
        const std::string full = ExplainFrameFailure(*m).str();
        EXPECT_EQ(full.rfind(std::string(c.text) + "；此时", 0), 0u) << full;
    }
}

}  // namespace
}  // namespace tavolin::testing
