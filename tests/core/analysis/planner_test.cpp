// The planner records the steps the rules find, in the fixed order, solving
// each at once: the first frame is the drawing itself.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/engine.h"
#include "core/analysis/planner.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

PlanOutcome Plan(Mechanism& m) {
    ResetAnalysis(m);
    return PlanMotion(m);
}

// A crank welded to a second bar at the crank's moving end. Whether Rule M
// records the weld depends on the numbering of the weld's far end: numbered
// below the crank's moving end, Rule A meets it first while its joint is still
// unknown, so Rule M gives the bar its angle and the next pass places the end;
// numbered above, Rule A places it through the weld in the first pass.
TEST(PlanMotion, WeldedBarInBothNumberings) {
    for (const bool farEndFirst : {true, false}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(0, 0);
        int a, c;
        if (farEndFirst) {
            c = b.AddPoint(9, 2);
            a = b.AddPoint(3, 4);
        } else {
            a = b.AddPoint(3, 4);
            c = b.AddPoint(9, 2);
        }
        const int crank = b.AddBar(o, a);
        const int weld = b.AddBar(a, c);
        ASSERT_GT(b.FixBars(crank, weld), 0);
        b.MakeDriverBar(crank, 2, 0);
        const auto drawn = Positions(m);

        const PlanOutcome out = Plan(m);
        EXPECT_FALSE(out.HasMessage);
        ASSERT_TRUE(m.AnalysisOk);
        ExpectAtDrawnPositions(m, drawn);
        const BarEndRow& first = m.Plan.BarEnd[1];
        EXPECT_EQ(first.Bar, crank);
        EXPECT_EQ(first.RefBar, crank);
        EXPECT_EQ(first.Joint, o);
        EXPECT_EQ(first.Far, a);
        if (farEndFirst) {
            EXPECT_EQ(PlanKinds(m), (std::vector<int>{1, 14, 1}));
            const BarFixedAngleRow& r = m.Plan.BarFixedAngle[1];
            EXPECT_EQ(r.Joint, a);
            EXPECT_EQ(r.Bar, weld);
            EXPECT_EQ(r.RefBar, crank);
            // The weld is BarB of its record, no carried point: the fix angle.
            EXPECT_DOUBLE_EQ(r.Offset, m.BarFixes[1].FixAngle);
            const BarEndRow& last = m.Plan.BarEnd[2];
            EXPECT_EQ(last.Bar, weld);
            EXPECT_EQ(last.RefBar, weld);
            EXPECT_EQ(last.Far, c);
        } else {
            EXPECT_EQ(PlanKinds(m), (std::vector<int>{1, 1}));
            const BarEndRow& second = m.Plan.BarEnd[2];
            EXPECT_EQ(second.Bar, weld);
            EXPECT_EQ(second.RefBar, crank);
            EXPECT_EQ(second.Joint, a);
            EXPECT_EQ(second.Far, c);
            EXPECT_DOUBLE_EQ(second.Offset, m.BarFixes[1].FixAngle);
        }
        // The rows know the step that owns them.
        for (int n = 1; n <= m.Plan.PlanLength; ++n) {
            const int r = m.Plan.PlanRows[n];
            const int owner = m.Plan.PlanKinds[n] == 1 ? m.Plan.BarEnd[r].Step
                                                       : m.Plan.BarFixedAngle[r].Step;
            EXPECT_EQ(owner, n);
        }
    }
}

TEST(PlanMotion, MissingConditionsMessage) {
    Mechanism m;
    MechanismBuilder b(m);
    const int a = b.AddPoint(3, 4);
    const int crank = b.AddBar(b.AddFixedPoint(0, 0), a);
    b.AddBar(a, b.AddPoint(8, 8));  // a loose bar: nothing determines its far end
    b.MakeDriverBar(crank, 1, 0);
    const PlanOutcome out = Plan(m);
    EXPECT_FALSE(m.AnalysisOk);
    ASSERT_TRUE(out.HasMessage);
    EXPECT_EQ(out.Message.Text,
              "缺少条件不能分析出结果，很有可能你的系统不是都由二级杆组组成！"
              "或者该系统的自由度数比原动件数少");
    EXPECT_EQ(out.Message.Title, "警告");
    EXPECT_EQ(out.Message.Icon, MessageIcon::Critical);
    EXPECT_EQ(PlanKinds(m), (std::vector<int>{1}));
    EXPECT_FALSE(out.StartFailureDisplay);
    EXPECT_EQ(m.ProxyDrive.Active, -1);  // looked for a proxy bar, found none
}

// A four-bar whose rocker is given too short to reach the coupler: the dyad
// cannot close in planning, which stops with the failure display and no message.
TEST(PlanMotion, AGroupThatCannotCloseStopsPlanning) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o1 = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(2, 3);
    const int c = b.AddPoint(8, 5);
    const int o2 = b.AddFixedPoint(7, 0);
    const int crank = b.AddBar(o1, a);
    const int coupler = b.AddBar(a, c);
    const int rocker = b.AddBar(c, o2);
    b.ConfirmBar(rocker, 0.2);
    b.MakeDriverBar(crank, 1, 0);
    const PlanOutcome out = Plan(m);
    EXPECT_FALSE(m.AnalysisOk);
    EXPECT_TRUE(m.AssemblyFailed);
    EXPECT_FALSE(out.HasMessage);
    EXPECT_TRUE(out.StartFailureDisplay);
    EXPECT_EQ(m.FailureRecord.Kind, kFailDyadRRR);
    EXPECT_EQ(m.FailureRecord.Ref1, coupler);
    EXPECT_EQ(m.FailureRecord.Ref2, rocker);
    EXPECT_DOUBLE_EQ(m.MaxDriverSpeed, 0.0);  // not computed after a failure
}

TEST(PlanMotion, MaxDriverSpeedIsTheFastestDrivingBarOrGear) {
    Mechanism m;
    MechanismBuilder b(m);
    const int c1 = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(3, 4));
    const int c2 = b.AddBar(b.AddFixedPoint(20, 0), b.AddPoint(23, 4));
    b.MakeDriverBar(c1, 2, 0);
    b.MakeDriverBar(c2, -5, 0);
    Plan(m);
    EXPECT_TRUE(m.AnalysisOk);
    EXPECT_DOUBLE_EQ(m.MaxDriverSpeed, 5.0);
}

// A chain of 101 bars, each welded to the one before it, behind a driving
// crank: 102 steps of kind 1 do not fit in the 100 rows of that kind.
TEST(PlanMotion, APlanBeyondTheCapacityStopsWithAMessage) {
    Mechanism m;
    MechanismBuilder b(m);
    int prev = b.AddFixedPoint(0, 0);
    int bar = 0, before = 0;
    for (int i = 0; i <= 101; ++i) {
        const int p = b.AddPoint(3.0 * (i + 1), (i % 2) ? 1.0 : 0.0);
        bar = b.AddBar(prev, p);
        if (before) ASSERT_GT(b.FixBars(before, bar), 0);
        before = bar;
        prev = p;
    }
    b.MakeDriverBar(1, 1, 0);
    const PlanOutcome out = Plan(m);
    EXPECT_FALSE(m.AnalysisOk);
    ASSERT_TRUE(out.HasMessage);
    EXPECT_EQ(out.Message.Text,
              "机构太复杂，分析步骤超出了容量（最多500步，每类杆组最多100步），不能分析！");
    EXPECT_EQ(out.Message.Title, "警告");
    EXPECT_EQ(m.Plan.BarEnd.Count, kMaxStepsPerKind);
    EXPECT_TRUE(m.Plan.CapacityExceeded);
}

TEST(SolvePlan, RecordingStopsAtFiveHundredSteps) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(3, 4);
    const int crank = b.AddBar(o, a);
    b.MakeDriverBar(crank, 1, 0);
    ResetAnalysis(m);
    m.Plan.PlanLength = kMaxPlanSteps;
    EXPECT_FALSE(RecordBarEnd(m, crank, crank, o, a, 0));
    EXPECT_TRUE(m.Plan.CapacityExceeded);
    EXPECT_EQ(m.Plan.BarEnd.Count, 0);
    EXPECT_FALSE(m.Points[a].Known);  // refused steps are not solved either
    m.Plan.PlanLength = kMaxPlanSteps - 1;
    EXPECT_TRUE(RecordBarEnd(m, crank, crank, o, a, 0));
    EXPECT_TRUE(m.Points[a].Known);
}

}  // namespace
}  // namespace tavolin::testing
