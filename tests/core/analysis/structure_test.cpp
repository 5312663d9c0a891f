// The structure analysis: the degrees of freedom of every example by the
// planar count, the plan read back as groups, and what failing drawings lack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/analysis/explain.h"
#include "core/analysis/structure.h"
#include "example_mechanisms.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// F = 3 n - 2 (R + P) - H, counted by hand from each example's drawing.
struct DofCase {
    const char* file;
    int n, revolute, prismatic, higher, dof;
} const kExampleDof[] = {
    {"crank_rocker.KMA", 3, 4, 0, 0, 1},         // crank, coupler, rocker; 4 pins
    {"double_crank.KMA", 3, 4, 0, 0, 1},
    {"offset_slider_crank.KMA", 3, 3, 1, 0, 1},  // crank, rod, block; pivot, crank pin, block pin
    {"quick_return.KMA", 3, 3, 1, 0, 1},         // crank, block, guide; pivots and the block pin
    {"scotch_yoke.KMA", 3, 2, 2, 0, 1},          // crank, block, yoke on its track
    {"six_bar.KMA", 5, 7, 0, 0, 1},              // two dyads on a four-bar's coupler point
    {"bent_crank.KMA", 3, 4, 0, 0, 1},           // two welded bars count as one
    {"gear_train.KMA", 3, 3, 0, 2, 1},           // three gears on pivots, two meshes
    {"planetary.KMA", 4, 4, 0, 2, 2},            // carrier, sun, planet, ring; two drivers
    {"slider_driven.KMA", 3, 3, 1, 0, 1},
    {"press_slider_crank.KMA", 3, 3, 1, 0, 1},   // crank, rod, ram
    {"four_bar_gravity.KMA", 3, 4, 0, 0, 1},
};

TEST(Structure, DegreesOfFreedomOfEveryExample) {
    ASSERT_EQ(ClassicExamples().size(), std::size(kExampleDof));
    for (const DofCase& c : kExampleDof) {
        SCOPED_TRACE(c.file);
        const ExampleMechanism* e = nullptr;
        for (const ExampleMechanism& x : ClassicExamples())
            if (x.FileName == c.file) e = &x;
        ASSERT_NE(e, nullptr);
        auto m = std::make_unique<Mechanism>();
        e->Build(*m);
        const MechanismStructure s = AnalyseStructure(*m);
        EXPECT_EQ(s.Dof.MovingBodies, c.n);
        EXPECT_EQ(s.Dof.Revolute, c.revolute);
        EXPECT_EQ(s.Dof.Prismatic, c.prismatic);
        EXPECT_EQ(s.Dof.HigherPairs, c.higher);
        EXPECT_EQ(s.Dof.Value, c.dof);
        // Every example is driven by as many members as it has freedoms and
        // planned in full.
        EXPECT_EQ(s.Drivers, c.dof);
        EXPECT_TRUE(s.Complete);
        EXPECT_TRUE(s.Undetermined.empty());
        EXPECT_EQ(ExplainPlan(*m, s).str(), "");
        EXPECT_FALSE(s.Groups.empty());
    }
}

TEST(Structure, FourBarPlanReadsAsACrankEndAndOneDyad) {
    const Mechanism m = FourBarFromCrank(1, 3.5, 3, 40);
    const MechanismStructure s = AnalyseStructure(m);
    ASSERT_EQ(s.Groups.size(), 2u);
    EXPECT_EQ(StepKindName(s.Groups[0].Kind).str(), "杆端点（已知转动）");
    EXPECT_EQ(ElementList(m, s.Groups[0].Determines).str(), "点 3");
    EXPECT_EQ(ElementList(m, s.Groups[0].Needs).str(), "点 1、杆 1");
    EXPECT_EQ(StepKindName(s.Groups[1].Kind).str(), "RRR 二级杆组");
    EXPECT_EQ(ElementList(m, s.Groups[1].Determines).str(), "点 4、杆 2、杆 3");
    EXPECT_EQ(ElementList(m, s.Groups[1].Needs).str(), "点 3、点 2");
    // The model is not planned by it.
    EXPECT_EQ(m.Plan.PlanLength, 0);
}

// A crank driving a triad (an Assur group of the third class): links A B,
// O2 C, O3 D to a rigid triangle B C D of three bars. Seven bars, ten pins,
// F = 21 - 20 = 1, but no two-bar group closes on what is known.
Mechanism CrankAndTriad() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o1 = b.AddFixedPoint(0, 0), o2 = b.AddFixedPoint(12, 0), o3 = b.AddFixedPoint(6, -6);
    const int a = b.AddPoint(0, 2), pb = b.AddPoint(4, 4), pc = b.AddPoint(9, 4),
              pd = b.AddPoint(6, 1);
    b.MakeDriverBar(b.AddBar(o1, a), 1, 0);
    b.AddBar(a, pb);
    b.AddBar(o2, pc);
    b.AddBar(o3, pd);
    b.AddBar(pb, pc);
    b.AddBar(pc, pd);
    b.AddBar(pd, pb);
    return m;
}

// Offset slider-crank whose rod (20) cannot reach the guide line 25 below
// the crank pin (bar 1 is the track, bar 2 the crank, bar 3 the rod).
Mechanism ShortRod() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int track = b.AddTrack(-100, -20, 100, -20);
    const int s = b.AddSlider(track, 30, -20);
    const int a = b.AddPoint(0, 5);
    b.MakeDriverBar(b.AddBar(o, a), 1, 0);
    b.ConfirmBar(b.AddBar(a, m.Sliders[s].Point), 20);
    return m;
}

TEST(Structure, FailingDrawingsAreExplained) {
    struct Case {
        const char* name;
        Mechanism m;
        bool planned, groupFailed;
        std::vector<std::string> words;
    };
    Mechanism noDriver = FourBarFromCrank(1, 3.5, 3, 40);
    noDriver.DriverBars.clear();
    // Coupler 0.5 and rocker 1 are too short together for the 2.053 from the
    // crank pin at 30 degrees to the rocker's pivot.
    Mechanism stretched = FourBarFromCrank(3, 2, 2.5, 30);
    stretched.Bars[2].Length = 0.5;
    stretched.Bars[3].Length = 1;
    const Case cases[] = {
        {"no driver", noDriver, false, false, {"原动件 0 个", "没有原动件"}},
        {"too few drivers", FiveBarWithOneDriver(), true, false,
         {"自由度 2，原动件 1 个", "未能确定：点 4、点 5", "原动件太少：自由度数为 2，原动件只有 1 个，还需要 1 个原动件"}},
        {"a triad", CrankAndTriad(), true, false,
         {"自由度 1，原动件 1 个", "不是由二级杆组组成"}},
        {"a stretched dyad", stretched, true, true,
         {"RRR 二级杆组（杆 2、杆 3）不能装配：杆 2 与杆 3 长度之和 1.500 小于两端点距离 2.053"}},
        {"a rod too short for its guide", ShortRod(), true, true,
         {"RRP 二级杆组（杆 3、滑块 1）不能装配：杆 3 长度 20.000 小于点 5 到滑块 1 销轴所在导路线的距离 25.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MechanismStructure s = AnalyseStructure(c.m);
        EXPECT_EQ(s.Planned, c.planned);
        EXPECT_EQ(s.GroupFailed, c.groupFailed);
        EXPECT_FALSE(s.Complete);
        const std::string text = ExplainPlan(c.m, s).str();
        for (const std::string& w : c.words) EXPECT_TRUE(Has(text, w)) << text;
    }
}

// The triad's plan stops after the crank: what was planned is listed, and
// every joint of the triad is left undetermined.
TEST(Structure, AFailedPlanListsWhatWasPlannedAndWhatIsLeft) {
    const Mechanism m = CrankAndTriad();
    const MechanismStructure s = AnalyseStructure(m);
    ASSERT_EQ(s.Groups.size(), 1u);
    EXPECT_EQ(ElementList(m, s.Groups[0].Determines).str(), "点 4");
    EXPECT_EQ(ElementList(m, s.Undetermined).str(),
              "点 5、点 6、点 7、杆 2、杆 3、杆 4、杆 5、杆 6、杆 7");
    EXPECT_EQ(s.Dof.Value, 1);
}

}  // namespace
}  // namespace tavolin::testing
