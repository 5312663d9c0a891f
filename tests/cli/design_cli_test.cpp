// tavolin-analyze --design: the written mechanism, its figures as CSV, and
// the refusals of a wrong command line or a requirement without a solution.
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "core/model/mechanism_file.h"

namespace tavolin::testing {
namespace {

// Extends the temporary-folder fixture with a reader for the name,value CSV and a helper for
// output paths. The folder name holds the process id and the test name, so tests can reuse short
// file names without meeting each other's files.
class DesignTool : public AnalyzeTool {
protected:
    // Uses EXPECT and an explicit return on empty output because gtest's ASSERT macros need a
    // function returning void. A repeated name keeps its last value, so a caller that cares about
    // duplicates must check the size or the lines.
    std::map<std::string, double> Figures(const ToolRun& r) {
        std::map<std::string, double> f;
        const auto lines = r.Lines();
        EXPECT_FALSE(lines.empty());
        if (lines.empty()) return f;
        EXPECT_EQ(lines[0], "name,value");
        for (size_t i = 1; i < lines.size(); ++i) {
            const auto comma = lines[i].find(',');
            // A row without a comma gives npos, and npos + 1 wraps to 0, so the whole line goes to
            // stod, which throws on a plain name and fails the test.
            f[lines[i].substr(0, comma)] = std::stod(lines[i].substr(comma + 1));
        }
        return f;
    }
    // Only builds the path and creates nothing. Callers put it in single quotes because the
    // command goes through a shell.
    std::string Out(const char* name) { return (dir_ / name).string(); }
};

TEST_F(DesignTool, CrankRockerIsWrittenWithItsFigures) {
    const std::string out = Out("cr.KMA");
    const ToolRun r = Analyze("--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --frame 60 -o '" + out + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto f = Figures(r);
    EXPECT_EQ(f.size(), 6u);
    // Rocker and frame are inputs handed back, so they are compared exactly; the derived figures
    // get a tolerance.
    EXPECT_EQ(f.at("rocker"), 50);
    EXPECT_EQ(f.at("frame"), 60);
    // θ = 180°·(K − 1)/(K + 1) = 180°/11 for K = 1.2.
    EXPECT_NEAR(f.at("limit-angle"), 180.0 / 11, 1e-9);
    EXPECT_GT(f.at("transmission-angle-min"), 0);
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(LoadMechanism(*m, out).Ok);
    EXPECT_EQ(m->Bars.count(), 3);
    // The tolerance is relative, so the saved length and the printed crank must agree almost to
    // the last digit of a double. Bar 1 has to be the crank, with its EndA at the origin.
    EXPECT_NEAR(m->Bars[1].Length, f.at("crank"), 1e-12 * f.at("crank"));
    EXPECT_EQ(m->Points[m->Bars[1].EndA].X, 0);
    EXPECT_EQ(m->Points[m->Bars[1].EndA].Y, 0);
    // The crank is the driver and the motion runs.
    const ToolRun motion = Analyze("'" + out + "' --ticks 360 --every 90");
    EXPECT_EQ(motion.Status, 0) << motion.Err;
}

TEST_F(DesignTool, EveryKindAndTheBestTransmission) {
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --best-transmission",
         {"crank", "coupler", "rocker", "frame", "limit-angle", "transmission-angle-min"}},
        {"--design slider-crank --stroke 50 --time-ratio 1.4 --offset 10",
         {"crank", "coupler", "offset", "limit-angle", "transmission-angle-min"}},
        {"--design quick-return --time-ratio 1.5 --frame 40",
         {"crank", "frame", "guide", "limit-angle", "transmission-angle-min"}},
    };
    for (const auto& [args, names] : cases) {
        const std::string out = Out("d.KMA");
        // All cases write the same path. Without the removal, the file left by the previous case
        // would satisfy the existence check below.
        std::filesystem::remove(out);
        const ToolRun r = Analyze(std::string(args) + " -o '" + out + "'");
        ASSERT_EQ(r.Status, 0) << args << r.Err;
        const auto lines = r.Lines();
        // One header plus one row per name. This must stay an ASSERT, since the loop below indexes
        // lines[i + 1] without a bounds check.
        ASSERT_EQ(lines.size(), names.size() + 1) << args;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find(',')), names[i]) << args;
        EXPECT_TRUE(std::filesystem::exists(out)) << args;
    }
    // Quick return from K = 1.5 and d = 40: θ = 36°, a = 40·sin 18° = 10(√5 − 1).
    const ToolRun q = Analyze("--design quick-return --time-ratio 1.5 --frame 40 -o '" + Out("q.KMA") + "'");
    // Needs figures printed in nearly full precision: the crank is 12.360679..., and six
    // significant digits (12.3607) would already be off by about 2e-5.
    EXPECT_NEAR(Figures(q).at("crank"), 10 * (std::sqrt(5.0) - 1), 1e-12);
    EXPECT_NEAR(Figures(q).at("limit-angle"), 36, 1e-12);
}

// What the designed file really does, read back by the loop figures of the
// analysis: the required swing or stroke and K, to 1e-9.
TEST_F(DesignTool, TheAnalysedLoopMeetsTheRequirement) {
    struct Case {
        std::string args;
        const char* output;  // swing or stroke
        double value, k;
    };
    // For the quick return the expected swing equals the limit angle: 180·(1.5 − 1)/(1.5 + 1) =
    // 36°. The two slider cases take offsets of opposite sign.
    const Case cases[] = {
        {"--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --frame 60", "swing", 40, 1.2},
        {"--design crank-rocker --rocker 75 --swing 45 --time-ratio 1.4 --best-transmission", "swing", 45, 1.4},
        {"--design slider-crank --stroke 50 --time-ratio 1.4 --offset 10", "stroke", 50, 1.4},
        {"--design slider-crank --stroke 80 --time-ratio 1.2 --offset -15", "stroke", 80, 1.2},
        {"--design quick-return --time-ratio 1.5 --frame 40", "swing", 180.0 * 0.5 / 2.5, 1.5},
    };
    for (const Case& c : cases) {
        const std::string out = Out("loop.KMA");
        // Stops at a failed design, as loop.KMA could otherwise still hold the previous case's
        // mechanism and be analysed in its place.
        ASSERT_EQ(Analyze(c.args + " -o '" + out + "'").Status, 0) << c.args;
        const ToolRun loops = Analyze("'" + out + "' --loops");
        ASSERT_EQ(loops.Status, 0) << c.args << loops.Err;
        std::map<std::string, double> figures;
        for (const std::string& line : loops.Lines()) {
            std::vector<std::string> f;
            std::stringstream in(line);
            for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
            // Keeps the rows of loop 1, with the figure's name in field 3 and its value in field
            // 4. The class row is left out before stod sees it, and the size check guards short
            // rows.
            if (f.size() >= 5 && f[0] == "1" && f[3] != "class") figures[f[3]] = std::stod(f[4]);
        }
        EXPECT_NEAR(figures.at(c.output), c.value, 1e-9 * c.value) << c.args;
        EXPECT_NEAR(figures.at("time-ratio"), c.k, 1e-9 * c.k) << c.args;
    }
}

TEST_F(DesignTool, AnExistingOutputIsReplaced) {
    const std::string out = Out("same.KMA");
    ASSERT_EQ(Analyze("--design quick-return --time-ratio 1.5 --frame 40 -o '" + out + "'").Status, 0);
    const std::string first = ReadFileBytes(out);
    // With a frame of 40, K = 2 gives θ = 60° and a crank of 40·sin 30° = 20, against about 12.36
    // for K = 1.5, so the bytes must differ if the file was rewritten.
    ASSERT_EQ(Analyze("--design quick-return --time-ratio 2 --frame 40 -o '" + out + "'").Status, 0);
    EXPECT_NE(ReadFileBytes(out), first);
}

TEST_F(DesignTool, ARequirementWithoutASolutionWritesNothing) {
    const std::string out = Out("none.KMA");
    // These command lines are well formed, hence status 2 and not 1. With K = 1 the limit angle is
    // 0 and the quick-return crank would have length 0; a slider-crank without offset has K = 1
    // and cannot reach 1.3.
    for (const char* args : {"--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --frame 5",
                             "--design slider-crank --stroke 50 --time-ratio 1.3 --offset 0",
                             "--design quick-return --time-ratio 1 --frame 40"}) {
        const ToolRun r = Analyze(std::string(args) + " -o '" + out + "'");
        EXPECT_EQ(r.Status, 2) << args;
        // Not even the CSV header may appear, unlike a successful run.
        EXPECT_TRUE(r.Out.empty()) << args;
        EXPECT_FALSE(r.Err.empty()) << args;
        EXPECT_FALSE(std::filesystem::exists(out)) << args;
    }
}

TEST_F(DesignTool, AWrongCommandLineIsRefusedNamingTheOption) {
    // Each pair holds the arguments and the text that stderr must contain. A time ratio of 0.5 is
    // refused here as a bad value, while exactly 1 is accepted as an argument and fails later as
    // unsolvable. The last case matches a Chinese message, so it relies on the harness clearing
    // the locale variables.
    const std::pair<const char*, const char*> cases[] = {
        {"--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --frame 60", "-o"},
        {"--design four-bar --time-ratio 1.2 -o x.KMA", "four-bar"},
        {"--design quick-return --time-ratio 0.5 --frame 40 -o x.KMA", "--time-ratio"},
        {"--design crank-rocker --rocker 50 --swing 190 --time-ratio 1.2 --frame 60 -o x.KMA", "--swing"},
        {"--design crank-rocker --rocker -5 --swing 40 --time-ratio 1.2 --frame 60 -o x.KMA", "--rocker"},
        {"--design crank-rocker --rocker 50 --swing 40 --time-ratio 1.2 --frame 60 --best-transmission -o x.KMA", "--best-transmission"},
        {"--design quick-return --time-ratio 1.5 --frame 40 --stroke 3 -o x.KMA", "--stroke"},
        {"--design quick-return --time-ratio 1.5 --frame 40 --ticks 10 -o x.KMA", "--ticks"},
        {"--design quick-return --time-ratio 1.5 --frame 40 --limits -o x.KMA", "--limits"},
        {"--design quick-return --time-ratio 1.5 --frame abc -o x.KMA", "--frame"},
        {"mech.KMA --design quick-return --time-ratio 1.5 --frame 40 -o x.KMA", "机构文件"},
    };
    for (const auto& [args, named] : cases) {
        const ToolRun r = Analyze(std::string(args));
        EXPECT_EQ(r.Status, 1) << args;
        EXPECT_NE(r.Err.find(named), std::string::npos) << args << "\n" << r.Err;
        EXPECT_TRUE(r.Out.empty()) << args;
    }
}

}  // namespace
}  // namespace tavolin::testing
