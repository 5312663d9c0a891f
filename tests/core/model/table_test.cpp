#include <gtest/gtest.h>

#include "core/model/mechanism.h"

namespace tavolin {
namespace {

TEST(Table, AppendsFromOneAndRefusesWhenFull) {
    Table<int, 3> t;
    EXPECT_EQ(t.append(10), 1);
    EXPECT_EQ(t.append(20), 2);
    EXPECT_EQ(t.append(30), 3);
    EXPECT_EQ(t.append(40), -1);
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t[3], 30);
}

TEST(Table, RemoveShiftsDownAndClearsFreedSlot) {
    Table<int, 4> t;
    for (int v : {1, 2, 3, 4}) t.append(v);
    t.removeAt(2);
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t[1], 1);
    EXPECT_EQ(t[2], 3);
    EXPECT_EQ(t[3], 4);
    // Slot 4 now lies past the count but can still be read; it must hold 0, not the 4 that moved
    // down to slot 3.
    EXPECT_EQ(t[4], 0);
}

TEST(Table, SetCountRefusesAboveCapacity) {
    Table<int, 2> t;
    EXPECT_FALSE(t.setCount(3));
    EXPECT_FALSE(t.setCount(-1));
    EXPECT_TRUE(t.setCount(2));
    EXPECT_EQ(t.count(), 2);
}

TEST(Mechanism, CapacitiesOfEveryTable) {
    Mechanism m;
    EXPECT_EQ(m.Points.kCapacity, 300);
    EXPECT_EQ(m.ArbPoints.kCapacity, 300);
    EXPECT_EQ(m.Bars.kCapacity, 300);
    EXPECT_EQ(m.Sliders.kCapacity, 140);
    EXPECT_EQ(m.BarFixes.kCapacity, 500);
    EXPECT_EQ(m.Gears.kCapacity, 100);
    EXPECT_EQ(m.GearFixes.kCapacity, 100);
    EXPECT_EQ(m.GearMeshes.kCapacity, 100);
    EXPECT_EQ(m.DriverBars.kCapacity, 100);
    EXPECT_EQ(m.DriverSliders.kCapacity, 100);
    EXPECT_EQ(m.DriverGears.kCapacity, 100);
    EXPECT_EQ(m.Points.count() + m.Bars.count() + m.Gears.count(), 0);
}

}  // namespace
}  // namespace tavolin
