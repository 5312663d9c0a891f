// Clearing the model leaves the start-up state except for what a new task keeps.
#include <gtest/gtest.h>

#include "core/model/model_reset.h"

namespace tavolin {
namespace {

// Every table, flag and scalar asserted below is first given a non-default value, so a field that
// the clear misses fails its own check. TimeStep is the exception: it has to come through the call
// unchanged.
TEST(ClearMechanism, EmptiesEveryTableAndKeepsTheTimeStep) {
    Mechanism m;
    PointRec p;
    p.Name = "点 1";
    p.IsFixed = true;
    m.Points.append(p);
    // The same record goes in twice so that slots 1 and 2 are both dirty. The checks then read
    // Name from slot 1 and IsFixed from slot 2.
    m.Points.append(p);
    m.ArbPoints.append(ArbPointRec{1, 1, 2.0, 1});
    BarRec b;
    b.Name = "杆 1";
    b.EndA = 1;
    b.EndB = 2;
    m.Bars.append(b);
    m.Sliders.append(SliderRec{});
    m.BarFixes.append(BarFixRec{});
    m.Gears.append(GearRec{});
    m.GearFixes.append(GearFixRec{});
    m.GearMeshes.append(GearMeshRec{});
    m.DriverBars.append(1);
    m.DriverSliders.append(1);
    m.DriverGears.append(1);
    m.TimeStep = 0.25;
    m.AnalysisOk = m.AssemblyFailed = m.ReciprocatingMode = true;
    m.RemarkText = "曲柄摇杆";
    m.MaxDriverSpeed = 5;
    m.ProxyDrive = ProxyDriveState{1, 2, 3};
    m.ProxyGearCopy.Id = 4;
    m.FailureRecord.Kind = kFailDyadRRR;
    m.Plan.PlanLength = 7;

    ClearMechanism(m);

    // The counts are added up in one expectation, because a sum of 0 needs each table to be empty.
    EXPECT_EQ(m.Points.count() + m.ArbPoints.count() + m.Bars.count() + m.Sliders.count() +
                  m.BarFixes.count() + m.Gears.count() + m.GearFixes.count() +
                  m.GearMeshes.count() + m.DriverBars.count() + m.DriverSliders.count() +
                  m.DriverGears.count(),
              0);
    // The records that were in use are cleared, not only hidden by the counts.
    EXPECT_TRUE(m.Points[1].Name.empty());
    // Indexing still reaches a slot after the count has dropped to 0, which is how old contents
    // left behind would show.
    EXPECT_FALSE(m.Points[2].IsFixed);
    EXPECT_EQ(m.Bars[1].EndB, 0);
    EXPECT_EQ(m.DriverBars[1], 0);
    EXPECT_EQ(m.Plan.PlanLength, 0);
    EXPECT_TRUE(m.RemarkText.empty());
    EXPECT_FALSE(m.AnalysisOk || m.AssemblyFailed || m.ReciprocatingMode);
    EXPECT_EQ(m.MaxDriverSpeed, 0);
    EXPECT_EQ(m.ProxyDrive.Active, 0);
    EXPECT_EQ(m.ProxyDrive.ProxyBar, 0);
    EXPECT_EQ(m.ProxyDrive.Gear, 0);
    EXPECT_EQ(m.ProxyGearCopy.Id, 0);
    EXPECT_EQ(m.FailureRecord.Kind, 0);
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(m.TimeStep, 0.25);
}

}  // namespace
}  // namespace tavolin
