// tavolin-analyze --forces: the CSV contract (header, rows per tick and their
// order, element names, empty fields, units), the ticks it prints and its
// exit statuses.
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "example_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

const char* const kForcesHeader = "tick,what,index,on,by,v1,v2,v3,unit";

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

Mechanism Example(const std::string& name) {
    for (const ExampleMechanism& e : ClassicExamples())
        if (e.FileName == name) {
            Mechanism m;
            e.Build(m);
            return m;
        }
    ADD_FAILURE() << name;
    return {};
}

class ForcesTool : public AnalyzeTool {};

TEST_F(ForcesTool, SliderCrankRowsFollowTheContract) {
    // Track bar 1, block 1 on point 3, crank bar 2 about point 4, rod bar 3
    // from the crank pin 5 to the block. Without dynamics data every value is
    // zero; what is checked is which rows there are, in which order, with
    // which empty fields and units.
    const ToolRun r = Analyze("'" + Save(Example("offset_slider_crank.KMA"), "sc.KMA") + "' --forces --ticks 4 --every 2");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = r.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kForcesHeader);
    const std::vector<std::string> perTick = {
        "reaction,3,bar3,slider1,0,0,,N",  // the block's pin: the rod carries it
        "reaction,4,frame,bar2,0,0,,N",    // the crank's fixed pivot
        "reaction,5,bar2,bar3,0,0,,N",     // the crank pin: the lower bar carries it
        "reaction,1,slider1,frame,0,0,0,N",  // the block on its track, with the moment
        "balance,2,bar2,,0,,,N·m",
        "shaking,,frame,,0,0,0,N",
        "power-residual,,,,0,,,",
    };
    std::vector<std::string> expected = {kForcesHeader};
    for (const char* tick : {"0", "2", "4"})
        for (const std::string& row : perTick) expected.push_back(std::string(tick) + "," + row);
    EXPECT_EQ(lines, expected);
    for (const std::string& l : lines) EXPECT_EQ(Fields(l).size(), 9u) << l;
}

TEST_F(ForcesTool, GearsAndWeldedBarsAreNamedByTheirElements) {
    struct Case {
        const char* file;
        std::vector<std::string> rows;  // the rows of tick 0 after the tick number
    };
    const std::vector<Case> cases = {
        // Three gears on fixed centres: each centre's pin on the frame, the
        // two meshes, the driving gear's balancing torque.
        {"gear_train.KMA",
         {"reaction,1,frame,gear1,0,0,,N", "reaction,2,frame,gear2,0,0,,N", "reaction,3,frame,gear3,0,0,,N",
          "reaction,1,gear2,gear1,0,0,,N", "reaction,2,gear3,gear2,0,0,,N", "balance,1,gear1,,0,,,N·m",
          "shaking,,frame,,0,0,0,N", "power-residual,,,,0,,,"}},
        // The bent crank: crank 1 and arm 2 are one body, joined at point 2
        // inside it, so no pin there; the arm's end 3 joins the coupler.
        {"bent_crank.KMA",
         {"reaction,1,frame,bar1,0,0,,N", "reaction,3,bar2,bar3,0,0,,N", "reaction,4,bar3,bar4,0,0,,N",
          "reaction,5,frame,bar4,0,0,,N", "balance,1,bar1,,0,,,N·m", "shaking,,frame,,0,0,0,N",
          "power-residual,,,,0,,,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun r = Analyze("'" + Save(Example(c.file), c.file) + "' --forces --ticks 0");
        ASSERT_EQ(r.Status, 0) << r.Err;
        std::vector<std::string> expected = {kForcesHeader};
        for (const std::string& row : c.rows) expected.push_back("0," + row);
        EXPECT_EQ(r.Lines(), expected);
    }
}

TEST_F(ForcesTool, ReversalTicksPrintNoRowsAndExitStatusesAreTheNormalRuns) {
    const std::string driven = Save(Example("slider_driven.KMA"), "driven.KMA");
    // Strict mode: the good ticks, then exit 3 naming the tick.
    const ToolRun strict = Analyze("'" + driven + "' --forces --ticks 400");
    EXPECT_EQ(strict.Status, 3);
    EXPECT_NE(strict.Err.find("第 "), std::string::npos);
    // Reciprocating: the same ticks as the normal run, the reversal ones absent.
    const ToolRun forces = Analyze("'" + driven + "' --forces --ticks 400 --reciprocating");
    const ToolRun motion = Analyze("'" + driven + "' --ticks 400 --reciprocating");
    ASSERT_EQ(forces.Status, 0) << forces.Err;
    ASSERT_EQ(motion.Status, 0) << motion.Err;
    auto ticks = [](const ToolRun& r) {
        std::vector<std::string> t;
        const auto lines = r.Lines();
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string tick = Fields(lines[i])[0];
            if (t.empty() || t.back() != tick) t.push_back(tick);
        }
        return t;
    };
    EXPECT_EQ(ticks(forces), ticks(motion));
    EXPECT_LT(ticks(forces).size(), 401u);

    struct Refusal {
        std::string args;
        int status;
    };
    const std::string sc = Save(Example("offset_slider_crank.KMA"), "sc.KMA");
    for (const Refusal& c : std::vector<Refusal>{
             {"'" + sc + "' --forces --limits", 1},
             {"'" + sc + "' --forces --loops", 1},
             {"'" + sc + "' --forces --every 0", 1},
             {"--forces", 1},
             {"'" + WriteBytes("@\"\"\r\nx\r\n", "bad.KMA") + "' --forces", 1},
         }) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Analyze(c.args);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        EXPECT_FALSE(r.Err.empty());
    }
    // A mechanism that cannot be analysed: the header alone, exit 2.
    Mechanism noDriver;
    MechanismBuilder b(noDriver);
    b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(10, 0));
    const ToolRun r = Analyze("'" + Save(noDriver, "nodriver.KMA") + "' --forces");
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, std::string(kForcesHeader) + "\n");
}

TEST_F(ForcesTool, ThePressExampleGivesTheCoresNumbersAndItsResistanceTorque) {
    // The press of the gallery (dynamics from the file's extension section).
    // Every printed tick carries exactly the core's solution of that frame,
    // in round-trip precision; where the ram meets its 1000 N with the crank
    // pointing straight down (tick 180, 270°) the torque is the resistance's
    // moment 1000 N × 0.030 m plus the small share of the weights and inertia.
    const Mechanism drawn = Example("press_slider_crank.KMA");
    const ToolRun r = Analyze("'" + Save(drawn, "press.KMA") + "' --forces --ticks 360 --every 30");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = r.Lines();
    Mechanism m = drawn;
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    const ForceAnalysis fa(m, m.Dyn);
    ASSERT_TRUE(fa.ok());
    auto num = [](double v) {
        char buf[32];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v + 0.0).ptr);
    };
    std::size_t at = 1;
    for (int tick = 0; tick <= 360; ++tick) {
        if (tick > 0) ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        if (tick % 30 != 0) continue;
        const ForceResult f = fa.solve(m);
        ASSERT_TRUE(f.Ok);
        const std::string t = std::to_string(tick) + ",";
        for (const PinReaction& p : f.Pins) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at++].find(t + "reaction," + std::to_string(p.Point) + ","), 0u);
        }
        ASSERT_LT(at + 3, lines.size());
        EXPECT_EQ(lines[at++], t + "reaction,1,slider1,frame," + num(f.Slides[0].Fx) + "," + num(f.Slides[0].Fy) +
                                   "," + num(f.Slides[0].Moment) + ",N");
        EXPECT_EQ(lines[at++], t + "balance,2,bar2,," + num(f.Balances[0].Value) + ",,,N·m");
        EXPECT_EQ(lines[at++], t + "shaking,,frame,," + num(f.ShakingFx) + "," + num(f.ShakingFy) + "," +
                                   num(f.ShakingMoment) + ",N");
        const auto residual = Fields(lines[at++]);
        ASSERT_EQ(residual.size(), 9u);
        EXPECT_EQ(residual[1], "power-residual");
        EXPECT_LT(std::stod(residual[5]), 1e-9);
        if (tick == 180) EXPECT_NEAR(f.Balances[0].Value, 30, 0.05);
    }
    EXPECT_EQ(at, lines.size());
}

}  // namespace
}  // namespace tavolin::testing
