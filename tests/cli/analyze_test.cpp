// tavolin-analyze, run as a program: the command line, the CSV it prints
// (checked against the engine run in-process and against central differences
// of its own positions), and the exit status with its messages for every way
// an analysis can end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "cli_harness.h"
#include "file_bytes.h"
#include "mechanism_builder.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism_file.h"

namespace tavolin::testing {
namespace {

namespace fs = std::filesystem;

const char* const kHeader = "tick,kind,index,v1,v2,v3,v4,v5,v6";

std::string Example(const char* name) { return std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name; }

// The rows of a CSV output by (tick, kind, index), each as its six value
// fields (empty ones kept).
using Key = std::tuple<long, std::string, int>;
std::map<Key, std::vector<std::string>> ParseRows(const ToolRun& r) {
    std::map<Key, std::vector<std::string>> rows;
    const auto lines = r.Lines();
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::stringstream in(lines[i]);
        for (std::string field; std::getline(in, field, ',');) f.push_back(field);
        if (!lines[i].empty() && lines[i].back() == ',') f.push_back("");
        EXPECT_EQ(f.size(), 9u) << lines[i];
        if (f.size() != 9) continue;
        rows[{std::stol(f[0]), f[1], std::stoi(f[2])}] = {f.begin() + 3, f.end()};
    }
    return rows;
}

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// A four-bar drawn as in the editor; `drive` makes the crank a driver.
void FourBar(Mechanism& m, bool drive, double couplerLength = 60) {
    MechanismBuilder b(m);
    const int o2 = b.AddFixedPoint(50, 30);
    const int crank = b.AddBar(o2, b.AddPoint(62, 46));
    const int coupler = b.AddBar(m.Bars[crank].EndB, b.AddPoint(110, 82));
    b.AddBar(m.Bars[coupler].EndB, b.AddFixedPoint(110, 30));
    if (drive) b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(coupler, couplerLength);
}

TEST_F(AnalyzeTool, HelpVersionAndWrongCommandLines) {
    const ToolRun help = Analyze("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--ticks N"), std::string::npos);
    EXPECT_NE(help.Out.find("Exit status"), std::string::npos);
    const ToolRun version = Analyze("--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string("tavolin-analyze ") + TAVOLIN_VERSION + "\n");

    const std::string file = "'" + Example("crank_rocker.KMA") + "'";
    for (const std::string args :
         {std::string(""), file + " --ticks", file + " --ticks -1", file + " --ticks 1x",
          file + " --every 0", file + " --every=", file + " --fast", file + " " + file}) {
        SCOPED_TRACE(args);
        const ToolRun r = Analyze(args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("用法见 tavolin-analyze --help。"), std::string::npos);
    }
    // A refused count states the whole range the option takes.
    for (const auto& [args, range] :
         {std::pair{file + " --ticks 1000000001", "--ticks 取 0 到 1000000000 之间的整数，而不是“1000000001”"},
          std::pair{file + " --ticks=-1", "--ticks 取 0 到 1000000000 之间的整数，而不是“-1”"},
          std::pair{file + " --every 0", "--every 取 1 到 1000000000 之间的整数，而不是“0”"}}) {
        SCOPED_TRACE(args);
        EXPECT_NE(Analyze(args).Err.find(range), std::string::npos);
    }
}

TEST_F(AnalyzeTool, OutputThatCannotBeWrittenIsNoSuccess) {
    const std::string cmd = std::string("'") + TAVOLIN_ANALYZE + "' '" +
                            Example("six_bar.KMA") + "' >/dev/full 2>/dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

TEST_F(AnalyzeTool, UnreadableOrMalformedFilesExitOneNamingTheLine) {
    const ToolRun missing = Analyze("'" + (dir_ / "none.KMA").string() + "'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out, "");
    EXPECT_NE(missing.Err.find("none.KMA"), std::string::npos);

    Mechanism m;
    FourBar(m, true);
    std::string good;
    ASSERT_TRUE(MechanismToBytes(m, good).Ok);
    // Line numbers of the good file: 1 remark, 2 point count, 3..6 points,
    // 7 arbitrary-point count, 8 bar count, 9..11 bars.
    auto replaceLine = [&](int line, const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(good);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        lines[static_cast<size_t>(line - 1)] = text + "\r";
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    };
    auto firstLines = [&](int n) {
        size_t end = 0;
        for (int i = 0; i < n; ++i) end = good.find('\n', end) + 1;
        return good.substr(0, end);
    };
    struct Case {
        const char* what;
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"count not a number", replaceLine(2, "four"), 2},
        {"count beyond the table", replaceLine(2, "30000"), 2},
        {"bar end beyond the points", replaceLine(10, "2,\"b\",2,99,60,0.64,0,0,#TRUE#,#FALSE#,"
                                                      "#FALSE#,#FALSE#,#FALSE#,#TRUE#,#TRUE#,"
                                                      "#FALSE#,#FALSE#"), 10},
        {"coordinate not a number", replaceLine(4, "2,\"p\",62,x,0,0,0,0,#FALSE#,#TRUE#,#FALSE#"), 4},
        {"truncated in the bars", firstLines(9), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = Analyze("'" + WriteBytes(c.bytes, "bad.KMA") + "'");
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << r.Err;
    }
}

TEST_F(AnalyzeTool, FourBarPrintsEveryElementOfEveryTickAsTheEngineComputesIt) {
    const std::string path = Example("crank_rocker.KMA");
    const ToolRun r = Analyze("'" + path + "' --ticks 360");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 1u + 361u * 7u);  // 4 points and 3 bars per tick
    EXPECT_EQ(lines[0], kHeader);
    // Order within a tick: points, bars, each ascending.
    const char* order[] = {"0,point,1,", "0,point,2,", "0,point,3,", "0,point,4,",
                           "0,bar,1,",   "0,bar,2,",   "0,bar,3,"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[1 + i].rfind(order[i], 0), 0u) << lines[1 + i];
    EXPECT_EQ(lines.back().rfind("360,bar,3,", 0), 0u);

    // Tick 0 is the planned first frame, tick 1 the first step, to the bit.
    Mechanism m;
    ASSERT_TRUE(LoadMechanism(m, path).Ok);
    ResetAnalysis(m);
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    SetTimeStep(m, 1);
    const auto rows = ParseRows(r);
    for (long tick : {0L, 1L}) {
        if (tick == 1) ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        for (int i = 1; i <= m.Points.count(); ++i) {
            const PointRec& p = m.Points[i];
            const auto& f = rows.at({tick, "point", i});
            const double want[] = {p.X, p.Y, p.Vx, p.Vy, p.Ax, p.Ay};
            for (int k = 0; k < 6; ++k) EXPECT_EQ(Num(f[k]), want[k]) << tick << " " << i;
        }
        for (int i = 1; i <= m.Bars.count(); ++i) {
            const BarRec& b = m.Bars[i];
            const auto& f = rows.at({tick, "bar", i});
            const double want[] = {b.Angle, b.Omega, b.Alpha, b.Length};
            for (int k = 0; k < 4; ++k) EXPECT_EQ(Num(f[k]), want[k]);
            EXPECT_EQ(f[4], "");
            EXPECT_EQ(f[5], "");
        }
    }

    // Velocities are the derivatives of the printed positions, and
    // accelerations those of the printed velocities: five-point central
    // differences (exact to dt^4), one tick being 1 degree of the crank at
    // 1 rad per time unit.
    const double dt = kPi / 180;
    for (int point : {2, 3}) {
        double largest[4] = {0, 0, 0, 0};
        for (long t = 0; t <= 360; ++t)
            for (int k = 0; k < 4; ++k)
                largest[k] =
                    std::max(largest[k], std::fabs(Num(rows.at({t, "point", point})[k + 2])));
        for (long t = 2; t <= 358; ++t) {
            auto at = [&](long tick, int k) { return Num(rows.at({tick, "point", point})[k]); };
            for (int k = 0; k < 4; ++k) {  // X -> Vx, Y -> Vy, Vx -> Ax, Vy -> Ay
                const double diff =
                    (8 * (at(t + 1, k) - at(t - 1, k)) - (at(t + 2, k) - at(t - 2, k))) / (12 * dt);
                EXPECT_NEAR(at(t, k + 2), diff, 1e-5 * largest[k])
                    << "point " << point << " tick " << t << " field " << k;
            }
        }
    }
}

TEST_F(AnalyzeTool, EveryKthTickIsPrinted) {
    const ToolRun r = Analyze("--every 90 '" + Example("gear_train.KMA") + "' --ticks=360");
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::vector<long> ticks;
    for (const auto& [key, fields] : ParseRows(r))
        if (std::get<1>(key) == "gear" && std::get<2>(key) == 1) ticks.push_back(std::get<0>(key));
    EXPECT_EQ(ticks, (std::vector<long>{0, 90, 180, 270, 360}));
    // Gear rows carry three values; the gear turns 1 degree per tick.
    const auto rows = ParseRows(r);
    EXPECT_NEAR(Num(rows.at({90, "gear", 1})[0]), kHalfPi, 1e-9);
    EXPECT_EQ(rows.at({90, "gear", 1})[3], "");

    const ToolRun none = Analyze("'" + Example("gear_train.KMA") + "' --ticks 0");
    ASSERT_EQ(none.Status, 0);
    EXPECT_EQ(none.Lines().size(), 1u + 6u);  // tick 0 only: 3 points, 3 gears
}

TEST_F(AnalyzeTool, MechanismsThatCannotBeAnalysedExitTwoWithTheSystemsMessage) {
    Mechanism noDriver;
    FourBar(noDriver, false);

    Mechanism noGuide;
    {
        MechanismBuilder b(noGuide);
        const int crank = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(10, 0));
        b.MakeDriverBar(crank, 1, 0);
        b.AddSliderAtPoint(b.AddPoint(50, 50));
    }
    Mechanism fiveBar;  // two degrees of freedom, one driver
    {
        MechanismBuilder b(fiveBar);
        const int crank = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(10, 0));
        const int c = b.AddPoint(30, 30);
        b.AddBar(2, c);
        const int d = b.AddPoint(60, 20);
        b.AddBar(c, d);
        b.AddBar(d, b.AddFixedPoint(60, 0));
        b.MakeDriverBar(crank, 1, 0);
    }
    // 101 dyads need 101 RRR steps; a plan holds 100 of one kind.
    const Mechanism tooLong = DyadChain(101);
    struct Case {
        const char* name;
        const Mechanism* m;
        std::string message;
    };
    const Case cases[] = {
        {"too_long.KMA", &tooLong, PlanCapacityMessage().Text},
        {"no_driver.KMA", &noDriver, NoDriverMessage().Text},
        {"no_guide.KMA", &noGuide, SliderWithoutGuideMessage("滑块 1").Text},
        {"five_bar.KMA", &fiveBar, MissingConditionsMessage().Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = Analyze("'" + Save(*c.m, c.name) + "'");
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, std::string(kHeader) + "\n");
        EXPECT_EQ(r.Err, c.message + "\n");
    }
}

// A driving gear on a fixed pivot meshing with a gear welded to a crank about
// that pivot: the gear rules cannot reach the crank, so a proxy bar drives.
Mechanism ProxyDriven() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(50, 50);
    const int sun = b.AddGear(o, 20);
    const int crank = b.AddBar(o, b.AddPoint(80, 50));
    const int planet = b.AddGear(m.Bars[crank].EndB, 10);
    b.FixGearToBar(planet, crank);
    b.MakeDriverGear(sun, 1, 0);
    b.ConfirmGear(planet);
    return m;
}

TEST_F(AnalyzeTool, ReciprocatingModeIsRefusedUnderAProxyDrive) {
    const std::string path = Save(ProxyDriven(), "proxy.KMA");
    const ToolRun strict = Analyze("'" + path + "' --ticks 5");
    ASSERT_EQ(strict.Status, 0) << strict.Err;
    const ToolRun r = Analyze("'" + path + "' --reciprocating");
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, std::string(kHeader) + "\n");
    EXPECT_EQ(r.Err, ReciprocatingRefusedMessage().Text + "\n");
}

TEST_F(AnalyzeTool, AFrameThatCannotBeAssembledExitsThree) {
    // In planning: a coupler of 150 cannot close the loop; no rows at all.
    Mechanism broken;
    FourBar(broken, true, 150);
    const ToolRun plan = Analyze("'" + Save(broken, "broken.KMA") + "'");
    EXPECT_EQ(plan.Status, 3);
    EXPECT_EQ(plan.Out, std::string(kHeader) + "\n");
    EXPECT_NE(plan.Err.find("第 0 步："), std::string::npos) << plan.Err;
    EXPECT_NE(plan.Err.find("RRR 二级杆组（杆 2、杆 3）不能装配："), std::string::npos) << plan.Err;
    EXPECT_EQ(plan.Err.find("kind 2"), std::string::npos) << plan.Err;

    // While stepping: the driving block pushes the rod and crank into line;
    // every tick before the failing one is printed.
    const ToolRun step = Analyze("'" + Example("slider_driven.KMA") + "'");
    EXPECT_EQ(step.Status, 3);
    const auto rows = ParseRows(step);
    ASSERT_FALSE(rows.empty());
    const long last = std::get<0>(rows.rbegin()->first);
    EXPECT_GT(last, 10);
    EXPECT_LT(last, 360);
    EXPECT_NE(step.Err.find("第 " + std::to_string(last + 1) + " 步："), std::string::npos)
        << step.Err;

    // In the reciprocating mode the block runs back instead, and all ticks run;
    // the tick on which it turns failed to assemble and prints no rows (at
    // 312: its bar of length 50 had its ends 50.495 apart).
    const ToolRun back = Analyze("--ticks 313 --reciprocating '" + Example("slider_driven.KMA") + "'");
    EXPECT_EQ(back.Status, 0) << back.Err;
    const auto backRows = ParseRows(back);
    EXPECT_EQ(std::get<0>(backRows.rbegin()->first), 313);
    EXPECT_EQ(backRows.count({312, "slider", 1}), 0u);
    Mechanism model;
    ASSERT_TRUE(LoadMechanism(model, Example("slider_driven.KMA")).Ok);
    std::vector<long> absent;
    bool reversed = false;
    for (long t = 0; t <= 313; ++t) {
        if (!backRows.count({t, "slider", 1})) {
            absent.push_back(t);
            continue;
        }
        reversed |= Num(backRows.at({t, "slider", 1})[1]) < 0;
        // Every printed frame assembled: each bar's printed ends lie at its length.
        for (int b = 1; b <= model.Bars.count(); ++b) {
            const auto& a = backRows.at({t, "point", model.Bars[b].EndA});
            const auto& e = backRows.at({t, "point", model.Bars[b].EndB});
            const double length = Num(backRows.at({t, "bar", b})[3]);
            EXPECT_NEAR(std::hypot(Num(e[0]) - Num(a[0]), Num(e[1]) - Num(a[1])), length, 1e-6 * length)
                << "tick " << t << " bar " << b;
        }
    }
    EXPECT_TRUE(reversed);
    // The block turns at both ends of its travel: two reversal ticks, 312 the last.
    ASSERT_EQ(absent.size(), 2u);
    EXPECT_EQ(absent.back(), 312);
}

TEST_F(AnalyzeTool, AFileWithAnAngleBeyondTheBoundIsRefusedAtOnce) {
    // The crank-rocker with bar 2's angle 8.9e39: once a hang in the angle
    // unwrapping, now refused by the loader naming the line and the field.
    Mechanism m;
    ASSERT_TRUE(LoadMechanism(m, Example("crank_rocker.KMA")).Ok);
    // Saving refuses such an angle: a marked angle is replaced in the bytes.
    m.Bars[2].Angle = 0.015625;
    std::string bytes;
    ASSERT_TRUE(MechanismToBytes(m, bytes).Ok);
    const std::size_t at = bytes.find(",0.015625,");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 1, 8, "8.9E+39");
    for (const char* mode : {"", " --reciprocating"}) {
        const ToolRun r = Analyze("'" + WriteBytes(bytes, "crafted.KMA") + "'" + mode);
        EXPECT_EQ(r.Status, 1) << mode;
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("（杆 2）"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("Angle"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("8.9E+39"), std::string::npos) << r.Err;
    }
}

}  // namespace
}  // namespace tavolin::testing
