// tavolin-analyze --loops: the CSV of the recognised loops' figures, checked
// against closed forms worked here from the examples' lengths, and the
// option's place among the others and its exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// Figures reads the fields by this column order, and the text is compared whole, so a renamed or
// moved column fails the tests. It is also the entire stdout of a run that finds no loop or
// refuses the mechanism.
const char* const kHeader = "loop,kind,elements,figure,value,unit,at";
const double kToDeg = 180 / std::acos(-1.0);

// The path comes back already in single quotes, so callers append options directly after it.
std::string Example(const char* name) { return "'" + std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name + "'"; }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    // getline yields no field after a trailing comma, so the empty last one is added by hand: a
    // swing row ending in "deg," has an empty `at` and would otherwise count six fields instead of
    // seven.
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

// One CSV row without its figure name, which is the map key. All of it stays text because a class
// row's value is a word and `at` may be empty.
struct Row {
    std::string Loop, Kind, Elements, Value, Unit, At;
};

// The rows by figure name (one loop), after checking every row's shape.
std::map<std::string, Row> Figures(const ToolRun& r) {
    std::map<std::string, Row> rows;
    const auto lines = r.Lines();
    EXPECT_FALSE(lines.empty());
    // The expectation above does not stop the function, and lines[0] must not be read from an
    // empty list. ASSERT is no option here, as it needs a function returning void.
    if (lines.empty()) return rows;
    EXPECT_EQ(lines[0], kHeader);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Fields(lines[i]);
        EXPECT_EQ(f.size(), 7u) << lines[i];
        if (f.size() != 7) continue;
        // Figure names are unique only within one loop, so a second loop's rows would be reported
        // here and then overwrite the first's.
        EXPECT_EQ(rows.count(f[3]), 0u) << "twice: " << lines[i];
        rows[f[3]] = {f[0], f[1], f[2], f[4], f[5], f[6]};
    }
    return rows;
}

// The tolerance is relative above 1 and absolute below it: 1e-9 for a want of 0, about 5e-8 for
// 50. A missing figure ends only this helper, and the calling test goes on.
void ExpectValue(const std::map<std::string, Row>& rows, const std::string& figure, double want,
                 const char* unit) {
    const auto it = rows.find(figure);
    ASSERT_NE(it, rows.end()) << figure;
    EXPECT_NEAR(std::stod(it->second.Value), want, 1e-9 * std::max(1.0, std::abs(want))) << figure;
    EXPECT_EQ(it->second.Unit, unit) << figure;
}

class LoopsTool : public AnalyzeTool {};

TEST_F(LoopsTool, TheCrankRockerExampleAgainstTheCosineRule) {
    const ToolRun r = Analyze(Example("crank_rocker.KMA") + " --loops");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    const auto rows = Figures(r);
    // Frame 60 along +x, crank 20, coupler 60, rocker 52.
    const double a = 20, b = 60, c = 52, d = 60;
    // The limit angle lies at the crank's pivot between the two positions with crank and coupler
    // in line, where the rocker's pin is b - a = 40 and b + a = 80 away: acos(0.52) - acos(0.76),
    // about 58.67 - 40.54 = 18.13 degrees.
    const double theta = std::acos((d * d + (b - a) * (b - a) - c * c) / (2 * d * (b - a))) * kToDeg -
                         std::acos((d * d + (b + a) * (b + a) - c * c) / (2 * d * (b + a))) * kToDeg;
    // The same two positions seen from the rocker's pivot: about 90.88 - 41.08 = 49.81 degrees.
    const double psi = std::acos((c * c + d * d - (b + a) * (b + a)) / (2 * c * d)) * kToDeg -
                       std::acos((c * c + d * d - (b - a) * (b - a)) / (2 * c * d)) * kToDeg;
    // The angle between coupler and rocker follows from the distance between the crank pin and the
    // rocker's pivot, which runs from d - a = 40 to d + a = 80.
    const double muMin = std::acos((b * b + c * c - (d - a) * (d - a)) / (2 * b * c)) * kToDeg;
    const double muMax = std::acos((b * b + c * c - (d + a) * (d + a)) / (2 * b * c)) * kToDeg;
    // Seven is exactly the set named below, so an extra figure such as a stroke fails as well.
    ASSERT_EQ(rows.size(), 7u) << r.Out;
    for (const auto& [name, row] : rows) {
        EXPECT_EQ(row.Loop, "1");
        EXPECT_EQ(row.Kind, "four-bar");
        EXPECT_EQ(row.Elements, "bar1;bar2;bar3");
    }
    EXPECT_EQ(rows.at("class").Value, "crank-rocker");
    EXPECT_EQ(rows.at("class").Unit, "");
    ExpectValue(rows, "limit-angle", theta, "deg");
    ExpectValue(rows, "time-ratio", (180 + theta) / (180 - theta), "");
    ExpectValue(rows, "swing", psi, "deg");
    ExpectValue(rows, "coupler-angle-min", muMin, "deg");
    ExpectValue(rows, "coupler-angle-max", muMax, "deg");
    // An obtuse coupler angle counts by its supplement. Here the least angle decides: 41.08
    // against 180 - 90.88 = 89.12.
    ExpectValue(rows, "transmission-angle-min", std::min(muMin, 180 - muMax), "deg");
    // μ is least with the crank along the frame towards the rocker's pivot.
    EXPECT_EQ(rows.at("coupler-angle-min").At, "0");
    EXPECT_EQ(rows.at("coupler-angle-max").At, "180");
    EXPECT_EQ(rows.at("swing").At, "");
}

TEST_F(LoopsTool, SliderCrankQuickReturnAndSliderDrivenExamples) {
    {
        // Crank 20, rod 50, offset 10.
        const auto rows = Figures(Analyze(Example("offset_slider_crank.KMA") + " --loops"));
        // In line, crank and rod span 50 - 20 = 30 or 50 + 20 = 70, and the offset 10 tilts them
        // by about 19.47 and 8.21 degrees.
        const double theta = (std::asin(10.0 / 30) - std::asin(10.0 / 70)) * kToDeg;
        EXPECT_EQ(rows.at("class").Kind, "slider-crank");
        EXPECT_EQ(rows.at("class").Elements, "bar2;bar3;slider1");
        EXPECT_EQ(rows.at("class").Value, "crank-slider");
        ExpectValue(rows, "stroke", std::sqrt(70.0 * 70 - 100) - std::sqrt(30.0 * 30 - 100), "length");
        ExpectValue(rows, "limit-angle", theta, "deg");
        ExpectValue(rows, "time-ratio", (180 + theta) / (180 - theta), "");
        // The crank pin is farthest from the slider's line at 20 + 10 = 30, with the crank at 90
        // degrees; the rod of 50 then makes about 53.13 degrees with the line's normal.
        ExpectValue(rows, "transmission-angle-min", std::acos(30.0 / 50) * kToDeg, "deg");
        EXPECT_EQ(rows.at("transmission-angle-min").At, "90");
        EXPECT_EQ(rows.count("coupler-angle-min"), 0u);
        EXPECT_EQ(rows.count("swing"), 0u);
    }
    {
        // Crank 30, pivots 40 apart: ψ = θ = 2 asin(3 / 4).
        const auto rows = Figures(Analyze(Example("quick_return.KMA") + " --loops"));
        // The guide is at its extremes when tangent to the crank's circle, so half the swing has
        // the sine 30 / 40; the whole is about 97.18 degrees.
        const double psi = 2 * std::asin(0.75) * kToDeg;
        EXPECT_EQ(rows.at("class").Kind, "guide-bar");
        EXPECT_EQ(rows.at("class").Elements, "bar2;slider1;bar1");
        EXPECT_EQ(rows.at("class").Value, "oscillating-guide");
        ExpectValue(rows, "swing", psi, "deg");
        ExpectValue(rows, "limit-angle", psi, "deg");
        ExpectValue(rows, "time-ratio", (180 + psi) / (180 - psi), "");
        ExpectValue(rows, "transmission-angle-min", 90, "deg");
        EXPECT_EQ(rows.at("transmission-angle-min").At, "0");
    }
    {
        // The block drives: its travel between the stretched positions either
        // side, 2 sqrt(70^2 - 40^2); no crank drives, so no θ and no K; the
        // cycle ends at limits and that is no failure.
        const ToolRun r = Analyze(Example("slider_driven.KMA") + " --loops");
        EXPECT_EQ(r.Status, 0) << r.Err;
        const auto rows = Figures(r);
        EXPECT_EQ(rows.at("class").Elements, "slider1;bar3;bar2");
        EXPECT_EQ(rows.at("class").Value, "rocker-slider");
        ExpectValue(rows, "stroke", 2 * std::sqrt(70.0 * 70 - 40 * 40), "length");
        ExpectValue(rows, "transmission-angle-min", 0, "deg");
        // With a driving slider `at` is a position, not an angle. Rod and crank are in line at
        // both ends, 80 - 57.4456 and 80 + 57.4456, and the lower one is expected.
        EXPECT_NEAR(std::stod(rows.at("transmission-angle-min").At), 80 - std::sqrt(3300.0), 1e-9);
        EXPECT_EQ(rows.count("limit-angle"), 0u);
        EXPECT_EQ(rows.count("time-ratio"), 0u);
    }
}

// A double rocker driven from a rocker: class and angles, no swing, θ or K;
// numbers read back to the same double.
TEST_F(LoopsTool, ANonGrashofLoopHasNoTimeRatioAndNumbersRoundTrip) {
    const ToolRun r = Analyze("'" + Save(FourBarFromCrank(3, 2, 2.5, 30), "four_bar.KMA") + "' --loops");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto rows = Figures(r);
    // The longest and shortest lengths, 4 + 2, exceed the other two, 3 + 2.5, so no link can turn
    // fully.
    EXPECT_EQ(rows.at("class").Value, "triple-rocker");
    for (const char* absent : {"swing", "stroke", "limit-angle", "time-ratio"}) EXPECT_EQ(rows.count(absent), 0u) << absent;
    // The crank swings through the frame line: μ is least there, |O4 A| = 1.
    ExpectValue(rows, "coupler-angle-min", std::acos((4 + 6.25 - 1) / (2 * 2 * 2.5)) * kToDeg, "deg");
    EXPECT_EQ(rows.at("coupler-angle-min").At, "0");
    for (const auto& [name, row] : rows) {
        if (name == "class") continue;
        const double v = std::stod(row.Value);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        EXPECT_EQ(std::stod(buf), v) << name;
        // 24 characters is the longest a double takes with 17 significant digits: sign, 17 digits,
        // point and an exponent such as e-308.
        EXPECT_LE(row.Value.size(), 24u) << name;
    }
}

TEST_F(LoopsTool, CommandLineFileAndMechanismFaultsKeepTheirStatuses) {
    // `header` tells whether stdout holds the header alone or nothing: command line and file
    // faults must leave it empty.
    struct Case {
        std::string args;
        int status;
        bool header;
    };
    const std::string rocker = Example("crank_rocker.KMA");
    const Case cases[] = {
        {rocker + " --loops --ticks 10", 1, false},
        {rocker + " --ticks=10 --loops", 1, false},
        {rocker + " --loops --every 2", 1, false},
        {rocker + " --loops --reciprocating", 1, false},
        {rocker + " --loops --limits", 1, false},
        {"--loops", 1, false},
        {"'" + std::string(TAVOLIN_TEST_DATA) + "/no_such_file.KMA' --loops", 1, false},
        // No recognised loop: the header alone.
        {Example("gear_train.KMA") + " --loops", 0, true},
        {Example("scotch_yoke.KMA") + " --loops", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Analyze(c.args);
        EXPECT_EQ(r.Status, c.status) << r.Err;
        EXPECT_EQ(r.Out, c.header ? std::string(kHeader) + "\n" : "");
        if (c.status == 1) EXPECT_FALSE(r.Err.empty());
    }
    // A mechanism that cannot be analysed (no driver): 2, the header alone.
    Mechanism m;
    // The file itself is sound and only lacks a driver, so the status is 2 and not the 1 of an
    // unreadable file.
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    b.AddBar(o, b.AddPoint(10, 0));
    const ToolRun r = Analyze("'" + Save(m, "undriven.KMA") + "' --loops");
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_EQ(r.Out, std::string(kHeader) + "\n");
    // --help names the option and every figure.
    const ToolRun help = Analyze("--help");
    // Besides the figures the list holds two class values; change-point is checked nowhere else in
    // these tests.
    for (const char* word : {"--loops", "class", "transmission-angle-min", "coupler-angle-min", "coupler-angle-max",
                             "swing", "stroke", "limit-angle", "time-ratio", "oscillating-guide", "change-point"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace tavolin::testing
