// Geometric predicates: the side rule with its boundary conventions, nearer
// and farther ends, betweenness, and the fixed-connection relations.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model/predicates.h"

namespace tavolin {
namespace {

// Returns the number that append gave the point. Numbering starts at 1, so the first point in a
// fresh mechanism is point 1, and the tests pass these numbers on as references.
int AddPoint(Mechanism& m, double x, double y) {
    PointRec p;
    p.X = x;
    p.Y = y;
    return m.Points.append(p);
}

// Only the two ends are filled in. Length and angle keep their defaults, so expected results must
// follow from the coordinates of the end points.
int AddBar(Mechanism& m, int a, int b) {
    BarRec r;
    r.EndA = static_cast<Ref>(a);
    r.EndB = static_cast<Ref>(b);
    return m.Bars.append(r);
}

struct Pt {
    double x, y;
};

// A fresh mechanism for each call keeps the cases independent: the three points are numbered 1, 2
// and 3 every time, and p1 to p2 gives the direction of the line.
bool Side(Pt a, Pt b, Pt c) {
    Mechanism m;
    const int p1 = AddPoint(m, a.x, a.y), p2 = AddPoint(m, b.x, b.y), p3 = AddPoint(m, c.x, c.y);
    return PointSide(m, p1, p2, p3);
}

// Off the line the answer is the side seen when travelling from p1 to p2. On the line it depends
// on the direction of travel: true towards +x or straight down, false towards -x or straight up.
// Coinciding points give true.
TEST(PointSide, RightOfTheDirectedLineWithItsBoundaryRules) {
    struct Case {
        Pt p1, p2, p3;
        bool right;
        const char* what;
    };
    // First row worked out: (2,0) x (1,-1) = 2 * -1 - 0 * 1 = -2, which is negative, so the point
    // is on the right. The offsets of 5e-7 and 1e-7 are small enough to be treated as a vertical
    // line and as coinciding points.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, true, "below a line running to +x"},
        {{0, 0}, {2, 0}, {1, 1}, false, "above a line running to +x"},
        {{2, 0}, {0, 0}, {1, 1}, true, "above a line running to -x"},
        {{2, 0}, {0, 0}, {1, -1}, false, "below a line running to -x"},
        {{0, 0}, {2, 0}, {5, 0}, true, "on a line running to +x"},
        {{2, 0}, {0, 0}, {5, 0}, false, "on a line running to -x"},
        {{1, 3}, {1, 0}, {1, 7}, true, "on a vertical line running down"},
        {{1, 0}, {1, 3}, {1, 7}, false, "on a vertical line running up"},
        {{1, 3}, {1 + 5e-7, 0}, {0.5, 1}, true, "west of a nearly vertical line running down"},
        {{1, 0}, {1, 3}, {1.5, 1}, true, "right of a vertical line running up"},
        {{1, 0}, {1, 3}, {0.5, 1}, false, "left of a vertical line running up"},
        {{0, 0}, {0, 0}, {3, 1}, true, "p1 and p2 coincide"},
        {{0, 0}, {3, 1}, {3 + 1e-7, 1}, true, "p2 and p3 coincide"},
        {{-1, 2}, {3, 1}, {-1, 2 + 1e-7}, true, "p1 and p3 coincide"},
        {{0, 0}, {1, 1}, {0, 1}, false, "above a rising diagonal"},
        {{0, 0}, {1, 1}, {1, 0}, true, "below a rising diagonal"},
    };
    for (const Case& c : cases) EXPECT_EQ(Side(c.p1, c.p2, c.p3), c.right) << c.what;
}

// Both end points lie on circles round p1, so the cross product equals 2 * 1.3 * sin(u - t). Its
// sign gives the expected side independently of the slopes and boundary rules in the table above.
TEST(PointSide, AgreesWithTheCrossProductOffTheLine) {
    // Right (clockwise) side, y up: (p2 - p1) x (p3 - p1) < 0.
    for (int i = 0; i < 24; ++i) {
        for (int j = 0; j < 24; ++j) {
            // A step of 0.2618 is about 15 degrees, so 24 steps go once round. The different
            // offsets 0.01 and 0.02 keep p3 off the line when i equals j.
            const double t = 0.2618 * i + 0.01, u = 0.2618 * j + 0.02;
            const Pt p1{0.5, -0.3}, p2{0.5 + 2 * std::cos(t), -0.3 + 2 * std::sin(t)};
            const Pt p3{0.5 + 1.3 * std::cos(u), -0.3 + 1.3 * std::sin(u)};
            const double cross = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
            if (std::fabs(cross) < 1e-9) continue;
            EXPECT_EQ(Side(p1, p2, p3), cross < 0) << t << " " << u;
        }
    }
}

// The sign of the dot product at b decides: with a at (3,0), c gives 0, e gives 3 and d gives -3.
// The small whole coordinates make the right angle exact, so it tests the inclusive limit.
TEST(RightAngleOrLess, AngleAtTheMiddlePoint) {
    Mechanism m;
    const int a = AddPoint(m, 3, 0), b = AddPoint(m, 0, 0), c = AddPoint(m, 0, 4);
    const int d = AddPoint(m, -1, 4), e = AddPoint(m, 1, 4);
    EXPECT_TRUE(RightAngleOrLess(m, a, b, c));   // exactly 90 degrees
    EXPECT_TRUE(RightAngleOrLess(m, a, b, e));   // acute
    EXPECT_FALSE(RightAngleOrLess(m, a, b, d));  // obtuse
    // Five points exist, so 6 is just past the count; the next line tries 0, the number that
    // stands for no point. Both must give false.
    EXPECT_FALSE(RightAngleOrLess(m, a, b, 6));  // not a point in use
    EXPECT_FALSE(RightAngleOrLess(m, 0, b, c));
}

// nearB is sqrt(10) from ea and sqrt(2) from eb. The middle point is sqrt(29) from both, and there
// the nearer end is EndA and the farther one EndB, so the two calls still name different ends.
TEST(NearerEnd, NearerAndFartherWithEndAWinningTies) {
    Mechanism m;
    const int ea = AddPoint(m, 0, 0), eb = AddPoint(m, 4, 0);
    const int nearB = AddPoint(m, 3, 1), middle = AddPoint(m, 2, 5);
    const int bar = AddBar(m, ea, eb);
    EXPECT_EQ(NearerEnd(m, true, nearB, bar), eb);
    EXPECT_EQ(NearerEnd(m, false, nearB, bar), ea);
    EXPECT_EQ(NearerEnd(m, true, middle, bar), ea);
    EXPECT_EQ(NearerEnd(m, false, middle, bar), eb);
}

// One coordinate strictly between the ends is enough, and the distance from the bar plays no part:
// (2,9) passes for the flat bar because 0 < 2 < 4.
TEST(BetweenEnds, StrictlyBetweenInXElseInY) {
    Mechanism m;
    const int ea = AddPoint(m, 0, 0), eb = AddPoint(m, 4, 0);
    const int va = AddPoint(m, 1, -2), vb = AddPoint(m, 1, 2);
    // This bar runs from x = 4 down to x = 0, so the test also covers ends stored in descending
    // order.
    const int flat = AddBar(m, eb, ea);
    const int upright = AddBar(m, va, vb);
    struct Case {
        double x, y;
        int bar;
        bool between;
    };
    // Both ends of the upright bar have x = 1, so no x can lie strictly between them and y
    // decides: (9,1) passes since -2 < 1 < 2, while (1,2) sits level with an end and fails.
    const Case cases[] = {
        {2, 0, flat, true},     {2, 9, flat, true},      // x between the ends
        {4, 0, flat, false},    {-1, 0, flat, false},    // on an end, beyond an end
        {9, 1, upright, true},                           // x outside, y between
        {1, 2, upright, false}, {5, 5, upright, false},  // y on an end, beyond both
    };
    for (const Case& c : cases) {
        const int p = AddPoint(m, c.x, c.y);
        EXPECT_EQ(BetweenEnds(m, p, c.bar), c.between) << c.x << "," << c.y;
    }
}

TEST(FixedBars, RelationsThroughTheFixRecords) {
    Mechanism m;
    for (int i = 0; i < 4; ++i) AddPoint(m, i, 0);
    const int b1 = AddBar(m, 1, 2), b2 = AddBar(m, 2, 3), b3 = AddBar(m, 3, 4);
    BarFixRec f;
    f.BarA = static_cast<Ref>(b2);
    f.BarB = static_cast<Ref>(b1);
    f.FixAngle = 0.5;
    const int ccw = m.BarFixes.append(f);
    // The same local record is changed and appended again, so the first entry must already hold
    // its own copy.
    f.BarA = static_cast<Ref>(b2);
    f.BarB = static_cast<Ref>(b3);
    f.FixAngle = -2.0;
    const int cw = m.BarFixes.append(f);

    EXPECT_TRUE(BarsFixed(m, b1, b2));
    EXPECT_TRUE(BarsFixed(m, b2, b1));
    // Bars 1 and 3 are each fixed to bar 2 but share no record, so the relation is not carried
    // through bar 2.
    EXPECT_FALSE(BarsFixed(m, b1, b3));

    EXPECT_EQ(OtherFixBar(m, ccw, b2), b1);
    EXPECT_EQ(OtherFixBar(m, ccw, b1), b2);
    EXPECT_EQ(OtherFixBar(m, ccw, b3), -1);

    // The sine of the stored angle decides which picking order is true. sin(0.5) is about 0.48, so
    // BarA then BarB is true; sin(-2.0) is about -0.91, so BarB then BarA is true.
    EXPECT_TRUE(FixOrientation(m, ccw, b2, b1));   // sin > 0, picked in this order
    EXPECT_FALSE(FixOrientation(m, ccw, b1, b2));
    EXPECT_TRUE(FixOrientation(m, cw, b3, b2));    // sin < 0, picked the other way
    EXPECT_FALSE(FixOrientation(m, cw, b2, b3));
    m.BarFixes[ccw].FixAngle = 0;  // sin 0: neither
    EXPECT_FALSE(FixOrientation(m, ccw, b2, b1));
    EXPECT_FALSE(FixOrientation(m, ccw, b1, b2));
}

TEST(SmallPredicates, OtherEndNearlyEqualAllDistinct) {
    Mechanism m;
    AddPoint(m, 0, 0);
    AddPoint(m, 1, 0);
    AddPoint(m, 2, 0);
    const int bar = AddBar(m, 1, 2);
    EXPECT_EQ(OtherEnd(m, bar, 1), 2);
    EXPECT_EQ(OtherEnd(m, bar, 2), 1);
    // Point 3 exists but is no end of this bar, and -1 reports that.
    EXPECT_EQ(OtherEnd(m, bar, 3), -1);

    // The two differences, 9e-7 and 2e-6, bracket the tolerance without testing its exact edge.
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 9e-7));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 2e-6));

    EXPECT_TRUE(AllDistinct(1, 2, 3));
    // The three false cases cover each pair that can be equal: first and third, first and second,
    // second and third.
    EXPECT_FALSE(AllDistinct(1, 2, 1));
    EXPECT_FALSE(AllDistinct(2, 2, 3));
    EXPECT_FALSE(AllDistinct(1, 3, 3));
}

}  // namespace
}  // namespace tavolin
