// The examples gallery: every file in examples/ is exactly what the builder
// makes of its mechanism (so the files stay as the editor makes them), loads
// back into the same tables, is planned as the rules state, and runs a full
// cycle with every bar keeping its length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/analysis/engine.h"
#include "example_mechanisms.h"
#include "file_bytes.h"
#include "literal_planner.h"
#include "core/model/mechanism_file.h"

namespace tavolin::testing {
namespace {

std::string ExamplePath(const ExampleMechanism& e) {
    return std::string(TAVOLIN_EXAMPLES_DIR) + "/" + e.FileName;
}

TEST(Examples, FilesAreWhatTheBuilderMakesAndLoadBack) {
    ASSERT_GE(ClassicExamples().size(), 10u);
    for (const ExampleMechanism& e : ClassicExamples()) {
        SCOPED_TRACE(e.FileName);
        Mechanism built;
        e.Build(built);
        std::string expected;
        ASSERT_TRUE(MechanismToBytes(built, expected).Ok);
        const std::string committed = ReadFileBytes(ExamplePath(e));
        EXPECT_EQ(committed, expected) << "regenerate with tavolin_make_examples examples";

        Mechanism loaded;
        const FileResult r = LoadMechanism(loaded, ExamplePath(e));
        ASSERT_TRUE(r.Ok) << r.Error;
        std::string again;
        ASSERT_TRUE(MechanismToBytes(loaded, again).Ok);
        EXPECT_EQ(again, committed);
        EXPECT_FALSE(loaded.RemarkText.empty());
    }
}

Mechanism LoadExample(const char* name) {
    Mechanism m;
    const std::string path = std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name;
    const FileResult r = LoadMechanism(m, path);
    EXPECT_TRUE(r.Ok) << name << ": " << r.Error;
    return m;
}

// Plans the loaded mechanism as the Finish command does.
bool Plan(Mechanism& m) {
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    return m.AnalysisOk && !m.AssemblyFailed;
}

// Every bar but a track joins two points whose distance is its length; the
// solvers close their groups exactly, far inside the check's 0.1 %.
void ExpectBarLengthsHold(const Mechanism& m, const Mechanism& file, long tick) {
    for (int i = 1; i <= m.Bars.count(); ++i) {
        if (m.Bars[i].IsTrack) continue;
        const PointRec& a = m.Points[m.Bars[i].EndA];
        const PointRec& b = m.Points[m.Bars[i].EndB];
        const double d = std::hypot(b.X - a.X, b.Y - a.Y);
        EXPECT_NEAR(d, file.Bars[i].Length, 1e-9 * file.Bars[i].Length)
            << "bar " << i << " tick " << tick;
    }
}

TEST(Examples, EveryExampleIsPlannedAsTheRulesStateAndRunsAFullCycle) {
    for (const ExampleMechanism& e : ClassicExamples()) {
        SCOPED_TRACE(e.FileName);
        const Mechanism file = LoadExample(e.FileName.c_str());
        Mechanism m = file;
        ASSERT_TRUE(Plan(m));
        EXPECT_EQ(StepsOfPlan(m.Plan), LiteralStepsOf(file));
        ExpectBarLengthsHold(m, file, 0);

        m.ReciprocatingMode = e.Reciprocating;
        int reversals = 0;
        for (long tick = 1; tick <= 360; ++tick) {
            const StepOutcome step = StepMotion(m);
            ASSERT_NE(step, StepOutcome::Failed) << "tick " << tick;
            if (step == StepOutcome::Reversed) {
                ++reversals;
                continue;  // the failed frame stays; the next one is sound again
            }
            ExpectBarLengthsHold(m, file, tick);
        }
        // The slider-driven example meets both limits of its stroke.
        EXPECT_EQ(reversals, e.Reciprocating ? 2 : 0);
    }
}

// The slider-driven example is meant for the reciprocating mode: without it
// the motion stops where the rod and the crank come into line.
TEST(Examples, SliderDrivenStopsAtTheEndOfItsStrokeWithoutTheReciprocatingMode) {
    Mechanism m = LoadExample("slider_driven.KMA");
    ASSERT_TRUE(Plan(m));
    // Block on a track at y = 20, crank 20 about (90, 60), rod 50: the rod
    // and crank come into line when the block is 70 from the pivot, i.e. at
    // x = 90 + sqrt(70^2 - 40^2); the block starts at x = 80 and moves 100
    // per time unit, pi / 540 time units per tick.
    const double limit = 90 + std::sqrt(70.0 * 70.0 - 40.0 * 40.0);
    const long expected = static_cast<long>(std::ceil((limit - 80) / (100 * kPi / 540)));
    long tick = 0;
    while (tick < 1000 && StepMotion(m) == StepOutcome::Good) ++tick;
    EXPECT_EQ(tick + 1, expected);
    EXPECT_TRUE(m.AssemblyFailed);
}

// Hand-worked speeds of the gear examples: a fixed-centre train (radii 20,
// 30, 15) turns -20/30 and then +20/15; a planet 10 on a carrier 30 turning
// at 1 round a fixed sun 20 turns at 1 + 20/10 = 3, and the ring 40 it
// drives inside at 1 + (10/40)(3 - 1) = 1.5.
TEST(Examples, GearTrainsTurnAtTheirHandWorkedSpeeds) {
    struct Case {
        const char* file;
        double omega[3];
    };
    const Case cases[] = {
        {"gear_train.KMA", {1, -2.0 / 3.0, 4.0 / 3.0}},
        {"planetary.KMA", {0, 3, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mechanism m = LoadExample(c.file);
        ASSERT_TRUE(Plan(m));
        for (int tick = 0; tick < 90; ++tick) {
            for (int g = 1; g <= 3; ++g) EXPECT_NEAR(m.Gears[g].Omega, c.omega[g - 1], 1e-12);
            ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        }
    }
}

// The yoke follows the cosine of the crank angle exactly: crank 20 about
// (80, 55), drawn at angle 0.
TEST(Examples, ScotchYokeMovesWithTheCosineOfTheCrankAngle) {
    Mechanism m = LoadExample("scotch_yoke.KMA");
    ASSERT_TRUE(Plan(m));
    const int yokePin = m.Sliders[1].Point;
    for (int tick = 0; tick <= 360; ++tick) {
        const double theta = m.Bars[3].Angle;
        EXPECT_NEAR(m.Points[yokePin].X, 80 + 20 * std::cos(theta), 1e-9);
        EXPECT_NEAR(m.Points[yokePin].Vx, -20 * std::sin(theta), 1e-9);
        EXPECT_NEAR(m.Points[yokePin].Ax, -20 * std::cos(theta), 1e-9);
        EXPECT_NEAR(m.Points[yokePin].Y, 30, 1e-12);
        ASSERT_EQ(StepMotion(m), StepOutcome::Good);
    }
}

}  // namespace
}  // namespace tavolin::testing
