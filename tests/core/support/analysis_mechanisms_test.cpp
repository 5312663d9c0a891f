// The generated mechanisms of the benchmarks are what they claim (plan size,
// step kinds, assembly in every crank position), and on them, in every
// numbering, and on random dyad chains the planner records the same plan as
// the rules transcribed directly.
#include <gtest/gtest.h>

#include <map>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "literal_planner.h"

namespace tavolin::testing {
namespace {

// Plans as the Finish command does and checks the plan against the direct
// transcription of the rules; then steps `ticks` times.
void PlanCompareAndStep(Mechanism m, int expectedSteps, int ticks) {
    const std::vector<LiteralStep> literal = LiteralStepsOf(m);
    ResetAnalysis(m);
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    ASSERT_FALSE(m.AssemblyFailed);
    EXPECT_EQ(m.Plan.PlanLength, expectedSteps);
    EXPECT_EQ(StepsOfPlan(m.Plan), literal);
    SetTimeStep(m, 1);
    for (int t = 1; t <= ticks; ++t) ASSERT_EQ(StepMotion(m), StepOutcome::Good) << "tick " << t;
}

// Plans a gear-driven mechanism, which must go through its crank (bar 1) as
// the proxy bar, then steps a full turn.
void PlanThroughCrankAndStep(Mechanism& m) {
    ResetAnalysis(m);
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    EXPECT_EQ(m.ProxyDrive.Active, 1);
    EXPECT_EQ(m.ProxyDrive.ProxyBar, 1);
    SetTimeStep(m, 1);
    for (int t = 1; t <= 360; ++t) ASSERT_EQ(StepMotion(m), StepOutcome::Good) << "tick " << t;
}

TEST(AnalysisMechanisms, DyadChainsInBothNumberings) {
    for (int dyads : {0, 9, 99}) {
        SCOPED_TRACE(dyads);
        const Mechanism chain = DyadChain(dyads);
        EXPECT_EQ(chain.Points.count(), 2 + 2 * dyads);
        PlanCompareAndStep(chain, 1 + dyads, 360);
        PlanCompareAndStep(Reversed(chain), 1 + dyads, 360);
    }
}

TEST(AnalysisMechanisms, CapacityPlanMixesEveryKindUpToTheTables) {
    const Mechanism m = CapacityPlanMechanism();
    EXPECT_EQ(m.Points.count(), kMaxPoints);
    EXPECT_EQ(m.Bars.count(), 299);
    EXPECT_EQ(m.Gears.count(), kMaxGears);
    EXPECT_EQ(m.GearMeshes.count(), 0);  // the gears on one centre do not mesh
    PlanCompareAndStep(m, kCapacityPlanSteps, 360);
    PlanCompareAndStep(Reversed(m), kCapacityPlanSteps, 360);

    Mechanism planned = m;
    ResetAnalysis(planned);
    PlanMotion(planned);
    std::map<int, int> kinds;
    for (int n = 1; n <= planned.Plan.PlanLength; ++n) ++kinds[planned.Plan.PlanKinds[n]];
    const std::map<int, int> expected = {{kStepBarEnd, 98},    {kStepDyadRRR, 100},
                                         {kStepBarFromPoints, 1}, {kStepArbPoint, 100},
                                         {kStepGearBarFix, 100}, {kStepBarFixedAngle, 97}};
    EXPECT_EQ(kinds, expected);
}

TEST(AnalysisMechanisms, CapacityChainDependsGroupByGroup) {
    const Mechanism m = CapacityChainMechanism();
    EXPECT_EQ(m.Points.count(), 299);
    EXPECT_EQ(m.Bars.count(), 298);
    EXPECT_EQ(m.Gears.count(), kMaxGears);
    EXPECT_EQ(m.GearMeshes.count(), 0);
    PlanCompareAndStep(m, kCapacityChainSteps, 360);
    PlanCompareAndStep(Reversed(m), kCapacityChainSteps, 360);
}

TEST(AnalysisMechanisms, TriangulatedChainInBothDrawingOrders) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "drawn backwards" : "drawn forwards");
        const Mechanism m = TriangulatedChain(backwards);
        EXPECT_EQ(m.Points.count(), 299);
        EXPECT_EQ(m.Bars.count(), 298);
        EXPECT_EQ(m.BarFixes.count(), 99);
        PlanCompareAndStep(m, kTriangulatedChainSteps, 360);
    }
    // Gear-driven, the strip is planned through its crank as the proxy bar.
    Mechanism m = TriangulatedChain(false, true);
    ASSERT_NO_FATAL_FAILURE(PlanThroughCrankAndStep(m));
}

TEST(AnalysisMechanisms, ProxyDrivenChainIsDrivenThroughItsCrank) {
    Mechanism m = ProxyDrivenChain(20);
    ASSERT_NO_FATAL_FAILURE(PlanThroughCrankAndStep(m));
    // The gear keeps its given speed; the crank (welded to the planet) turns with it.
    EXPECT_NEAR(m.Gears[1].Omega, 1, 1e-9);
    EXPECT_NEAR(m.Bars[1].Omega, 1, 1e-9);
}

TEST(AnalysisMechanisms, RandomChainsArePlannedAsTheRulesState) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const int dyads = 5 + static_cast<int>(seed * 37 % 95);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << dyads << " dyads");
        PlanCompareAndStep(RandomDyadChain(dyads, seed), 1 + dyads, 360);
    }
}

}  // namespace
}  // namespace tavolin::testing
