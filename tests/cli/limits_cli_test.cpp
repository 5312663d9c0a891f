// tavolin-analyze --limits: the three-line CSV of the exact limit positions
// ahead and behind, checked against closed forms, and its exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "cli_harness.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

const char* const kLimitsHeader = "direction,ticks,kind,index,value";

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

// The time step of a planned copy: what a tick is for the tool.
double TickOf(const Mechanism& drawn) {
    Mechanism m = drawn;
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    return m.TimeStep;
}

class LimitsTool : public AnalyzeTool {};

TEST_F(LimitsTool, NonGrashofFourBarLimitsFollowTheCosineRule) {
    const double limit = std::acos(4.75 / 24);
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        const Mechanism drawn = backwards ? Reversed(FourBarFromCrank(3, 2, 2.5, 30))
                                          : FourBarFromCrank(3, 2, 2.5, 30);
        const int crank = drawn.DriverBars[1];
        const double start = drawn.Bars[crank].Angle, tick = TickOf(drawn);
        const ToolRun r = Analyze("'" + Save(drawn, "four_bar.KMA") + "' --limits");
        ASSERT_EQ(r.Status, 0) << r.Err;
        const auto lines = r.Lines();
        ASSERT_EQ(lines.size(), 3u) << r.Out;
        EXPECT_EQ(lines[0], kLimitsHeader);
        const char* names[] = {"forward", "backward"};
        for (int i = 0; i < 2; ++i) {
            const int direction = i == 0 ? +1 : -1;
            const auto f = Fields(lines[1 + i]);
            ASSERT_EQ(f.size(), 5u) << lines[1 + i];
            EXPECT_EQ(f[0], names[i]);
            EXPECT_NEAR(std::stod(f[1]), (direction * limit - start) / (direction * tick), 1e-9);
            EXPECT_EQ(f[2], "bar");
            EXPECT_EQ(f[3], std::to_string(crank));
            EXPECT_NEAR(std::stod(f[4]), direction * limit, 1e-9 * tick);
        }
    }
}

TEST_F(LimitsTool, SliderDrivenCrankDeadPointsAndTheReachOfTicks) {
    const std::string file = Save(SliderPushedCrank(), "pushed.KMA");
    const double tick = kPi / 540;  // a driving slider alone: MaxDriverSpeed 3
    const ToolRun far = Analyze("'" + file + "' --limits --ticks 20000");
    ASSERT_EQ(far.Status, 0) << far.Err;
    const auto lines = far.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const double ahead = 100 + std::sqrt(6300.0), behind = 100 + std::sqrt(300.0);
    const auto fw = Fields(lines[1]), bw = Fields(lines[2]);
    ASSERT_EQ(fw.size(), 5u);
    ASSERT_EQ(bw.size(), 5u);
    EXPECT_NEAR(std::stod(fw[1]), (ahead - 150) / tick, 1e-9);
    EXPECT_NEAR(std::stod(fw[4]), ahead, 1e-9 * tick);
    EXPECT_NEAR(std::stod(bw[1]), (150 - behind) / tick, 1e-9);
    EXPECT_NEAR(std::stod(bw[4]), behind, 1e-9 * tick);
    EXPECT_EQ(fw[2] + "," + fw[3], "slider,1");
    // Out of reach of the default 360 ticks: empty ticks and value.
    const ToolRun near = Analyze("'" + file + "' --limits");
    EXPECT_EQ(near.Status, 0);
    EXPECT_EQ(near.Out, std::string(kLimitsHeader) + "\nforward,,slider,1,\nbackward,,slider,1,\n");
}

TEST_F(LimitsTool, CrankRockerAndStandingDriversHaveNoLimit) {
    Mechanism standing = FourBarFromCrank(1, 3.5, 3, 40);
    standing.Bars[1].Omega = 0;
    for (const Mechanism& m : {FourBarFromCrank(1, 3.5, 3, 40), standing}) {
        const ToolRun r = Analyze("'" + Save(m, "m.KMA") + "' --limits --ticks 720");
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, std::string(kLimitsHeader) + "\nforward,,bar,1,\nbackward,,bar,1,\n");
    }
}

// A bar between the two fixed pivots drawn 4 long but given 5: the bar-length
// check fails on the first tick, before any group reaches a limit.
TEST_F(LimitsTool, AFrameCheckFailingFirstGivesNoLimitAndSaysWhich) {
    Mechanism m = FourBarFromCrank(1, 3.5, 3, 40);
    MechanismBuilder b(m);
    b.ConfirmBar(b.AddBar(1, 2), 5);
    const ToolRun r = Analyze("'" + Save(m, "m.KMA") + "' --limits");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, std::string(kLimitsHeader) + "\nforward,,bar,1,\nbackward,,bar,1,\n");
    EXPECT_NE(r.Err.find("forward: the bar length check fails at tick 1"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("backward: the bar length check"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("杆长检查：杆 4 长度 5.000 与两端点距离 4.000"), std::string::npos) << r.Err;
}

TEST_F(LimitsTool, ErrorsKeepTheirStatusWithTheHeaderAlone) {
    const std::string good = Save(FourBarFromCrank(3, 2, 2.5, 30), "good.KMA");
    for (const char* args : {" --limits --every 2", " --limits --reciprocating", " --limits --ticks x"}) {
        const ToolRun r = Analyze("'" + good + "'" + args);
        EXPECT_EQ(r.Status, 1) << args;
        EXPECT_EQ(r.Out, "") << args;
    }
    EXPECT_EQ(Analyze("'" + (dir_ / "missing.KMA").string() + "' --limits").Status, 1);

    Mechanism noDriver = FourBarFromCrank(3, 2, 2.5, 30);
    noDriver.DriverBars.clear();
    const ToolRun refused = Analyze("'" + Save(noDriver, "none.KMA") + "' --limits");
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Out, std::string(kLimitsHeader) + "\n");

    // A coupler of 10 overreaches the rocker (2.5) from A, 2.053 from O2:
    // the first frame fails.
    Mechanism longCoupler = FourBarFromCrank(3, 2, 2.5, 30);
    longCoupler.Bars[2].Length = 10;
    const ToolRun failed = Analyze("'" + Save(longCoupler, "long.KMA") + "' --limits");
    EXPECT_EQ(failed.Status, 3);
    EXPECT_EQ(failed.Out, std::string(kLimitsHeader) + "\n");
    EXPECT_NE(failed.Err.find("RRR 二级杆组（杆 2、杆 3）不能装配：杆 2 与杆 3 长度之差 7.500 大于两端点距离 2.053"),
              std::string::npos)
        << failed.Err;
}

// The exit-3 message of a normal run explains the failure with the driver's
// position.
TEST_F(LimitsTool, AFailedTickIsExplained) {
    const ToolRun r = Analyze("'" + Save(FourBarFromCrank(3, 2, 2.5, 30), "m.KMA") + "'");
    EXPECT_EQ(r.Status, 3);
    EXPECT_NE(r.Err.find("tick 49: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("；此时杆 1 转角 79.0000°"), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace tavolin::testing
