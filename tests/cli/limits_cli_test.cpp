// tavolin-analyze --limits: the three-line CSV of the exact limit positions
// ahead and behind, checked against closed forms, and its exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "cli_harness.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// Each test saves a mechanism to the temporary folder, runs the tool on that file with --limits,
// and compares the CSV rows with positions worked out by hand. Row one is the header, row two the
// forward search and row three the backward one. A row names the driver even when no limit is
// found, leaving only ticks and value empty. The last test runs without --limits and ties the
// ordinary failure message to the same four-bar limit.
const char* const kLimitsHeader = "direction,ticks,kind,index,value";

// getline yields nothing after a final comma, so the empty last field is added by hand:
// "forward,,bar,1," gives five fields, not four. An empty line gives none.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

// The time step of a planned copy: what a tick is for the tool.
double TickOf(const Mechanism& drawn) {
    // Planning writes into the mechanism, so a copy is used and the drawing is saved to disk
    // untouched. The time step is set last, after the plan.
    Mechanism m = drawn;
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    return m.TimeStep;
}

class LimitsTool : public AnalyzeTool {};

TEST_F(LimitsTool, NonGrashofFourBarLimitsFollowTheCosineRule) {
    // At the limit coupler and rocker lie in line, 2 + 2.5 = 4.5 from crank pin to far pivot. With
    // crank 3 and ground 4, 4.5^2 = 9 + 16 - 24 cos gives cos = 4.75 / 24, about 78.58 degrees
    // either side of the ground line.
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
            // Ticks are fractional and positive both ways. From 30 degrees at one degree a tick,
            // forward gives 48.58 and backward (-78.58 - 30) / -1 = 108.58.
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
    // The limits lie about 5049 ticks ahead and 5617 behind, so 20000 reaches both, while 360
    // ticks move the slider only 2.09.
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
    // Shortest plus longest, 1 + 4, is below 3.5 + 3, so this crank turns fully.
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
    EXPECT_NE(r.Err.find("向前：在到达极限位置之前，杆长检查在第 1 步不通过："), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("向后：在到达极限位置之前，杆长检查"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("杆长检查：杆 4 长度 5.000 与两端点距离 4.000"), std::string::npos) << r.Err;
}

TEST_F(LimitsTool, ErrorsKeepTheirStatusWithTheHeaderAlone) {
    const std::string good = Save(FourBarFromCrank(3, 2, 2.5, 30), "good.KMA");
    // A bad command line exits with 1 before even the header is printed; a refused or
    // unassemblable mechanism below still prints it.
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
    // Only the stored length changes, not the drawn points, so 10 - 2.5 = 7.5 exceeds the 2.053
    // between the rocker's pivot and A.
    longCoupler.Bars[2].Length = 10;
    const ToolRun failed = Analyze("'" + Save(longCoupler, "long.KMA") + "' --limits");
    EXPECT_EQ(failed.Status, 3);
    EXPECT_EQ(failed.Out, std::string(kLimitsHeader) + "\n");
    EXPECT_NE(failed.Err.find("RRR 二级杆组（杆 2、杆 3）不能装配：杆 2 与杆 3 长度之差 7.500 大于两端点距离 2.053"),
              std::string::npos)
        << failed.Err;
}

// The exit-3 message of a normal run explains the failure with the exact
// limit the motion ran past (cos(theta) = 4.75 / 24, 78.5848 degrees), not
// the failed tick's 79 degrees.
TEST_F(LimitsTool, AFailedTickIsExplained) {
    const ToolRun r = Analyze("'" + Save(FourBarFromCrank(3, 2, 2.5, 30), "m.KMA") + "'");
    EXPECT_EQ(r.Status, 3);
    EXPECT_NE(r.Err.find("第 49 步："), std::string::npos) << r.Err;
    char where[64];
    std::snprintf(where, sizeof where, "运动到极限位置：杆 1 转角 %.4f°；", std::acos(4.75 / 24) * 180 / kPi);
    EXPECT_NE(r.Err.find(where), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("79.0000"), std::string::npos) << r.Err;
}

// The block of the slider-driven example pushes rod 50 and crank 20 about
// (90, 60) along the track y = 20 (Position counted from x = 10): rod and
// crank lie in line at |O pin| = 70, x = 90 + sqrt(70^2 - 40^2), Position
// 80 + sqrt(3300) = 137.4456. The frame after it fails the bar-length check;
// the message names the stretched group and that limit, never the check, the
// failed tick's position 137.4861 or the internal failure record.
TEST_F(LimitsTool, ExitThreeNamesTheGroupAtItsLimitNotTheLengthCheck) {
    const ToolRun r = Analyze(std::string("'") + TAVOLIN_EXAMPLES_DIR + "/slider_driven.KMA'");
    EXPECT_EQ(r.Status, 3);
    const double limit = 80 + std::sqrt(3300.0);
    char where[64];
    std::snprintf(where, sizeof where, "运动到极限位置：滑块 1 位置 %.4f；RRR 二级杆组", limit);
    EXPECT_NE(r.Err.find(where), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("长度之和 70.000 等于两端点距离 70.000（拉直共线）"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("杆长检查"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("137.4861"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("failure record"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("kind -1"), std::string::npos) << r.Err;
    // One line, on the tick that failed.
    EXPECT_EQ(r.Err.rfind("tavolin-analyze：第 116 步：", 0), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
}

// Crank 20, coupler 50, rocker 30 - 1e-4, frame 60: the dyad cannot close
// within about 0.21 degrees of 180 only, between two ticks of one degree when
// the crank is drawn at 0.5 degrees. --limits prints both limits at the
// cosine rule's angle, 79.9999^2 = 20^2 + 60^2 - 2 * 20 * 60 cos(theta).
TEST_F(LimitsTool, LimitBetweenTwoTicksIsPrinted) {
    const double L = 50 + (30 - 1e-4);
    const double limit = std::acos((400 + 3600 - L * L) / 2400);
    for (bool backwards : {false, true}) {
        for (double drawn : {0.5, 0.3}) {
            SCOPED_TRACE(std::to_string(backwards) + " " + std::to_string(drawn));
            const Mechanism m = FourBarFromCrank(20, 50, 30 - 1e-4, drawn, 60);
            const Mechanism d = backwards ? Reversed(m) : m;
            const double tick = TickOf(d), start = drawn * kPi / 180;
            const ToolRun r = Analyze("'" + Save(d, "narrow.KMA") + "' --limits");
            ASSERT_EQ(r.Status, 0) << r.Err;
            const auto lines = r.Lines();
            ASSERT_EQ(lines.size(), 3u) << r.Out;
            const auto fw = Fields(lines[1]), bw = Fields(lines[2]);
            ASSERT_EQ(fw.size(), 5u) << lines[1];
            ASSERT_EQ(bw.size(), 5u) << lines[2];
            ASSERT_FALSE(fw[1].empty()) << lines[1];
            ASSERT_FALSE(bw[1].empty()) << lines[2];
            EXPECT_NEAR(std::stod(fw[1]), (limit - start) / tick, 1e-9);
            EXPECT_NEAR(std::stod(fw[4]), limit, 1e-9 * tick);
            EXPECT_NEAR(std::stod(bw[1]), (limit + start) / tick, 1e-9);
            EXPECT_NEAR(std::stod(bw[4]), -limit, 1e-9 * tick);
        }
    }
}

}  // namespace
}  // namespace tavolin::testing
