// Dropping the unfinished bar deletes its start point only when nothing holds it.
#include <gtest/gtest.h>

#include "core/editing/pending.h"

namespace tavolin {
namespace {

TEST(DropPendingPoint, DeletesOnlyAPointNothingHolds) {
    Mechanism m;
    PointRec loose;
    loose.IsJoint = true;
    PointRec fixed = loose;
    fixed.IsFixed = fixed.Known = true;
    m.Points.append(fixed);  // 1: fixed pivot
    m.Points.append(loose);  // 2: end of bar 1
    m.Points.append(loose);  // 3: nothing holds it
    BarRec b;
    b.EndA = 1;
    b.EndB = 2;
    m.Bars.append(b);

    for (int held : {1, 2}) {
        EditorState e;
        e.PendingPoint = static_cast<Ref>(held);
        EXPECT_FALSE(DropPendingPoint(m, e)) << held;
        EXPECT_EQ(e.PendingPoint, 0);
        EXPECT_EQ(m.Points.count(), 3);
    }
    EditorState e;
    e.PendingPoint = 3;
    EXPECT_TRUE(DropPendingPoint(m, e));
    EXPECT_EQ(e.PendingPoint, 0);
    EXPECT_EQ(m.Points.count(), 2);

    EditorState none;
    EXPECT_FALSE(DropPendingPoint(m, none));
}

}  // namespace
}  // namespace tavolin
