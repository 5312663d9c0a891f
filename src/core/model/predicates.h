// Geometric predicates over the element tables: which side of a line a point
// lies on, which bar end is nearer, how two fixed bars relate. Pure functions;
// none of them changes the tables. Element numbers are 1-based; a function that
// looks something up returns -1 when it finds nothing.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// |a - b| < 1e-6.
bool NearlyEqual(double a, double b);

// The three numbers differ pairwise.
bool AllDistinct(int a, int b, int c);

// Side of p3 relative to the directed line p1 -> p2: true on the right
// (clockwise side, y up), false on the left. True when any two of the points
// coincide. A p3 on the line counts as right when the line runs to +x or
// straight down, as left when it runs to -x or straight up.
bool PointSide(const Mechanism& m, int p1, int p2, int p3);

// True when all three are points in use and the angle at p2 is at most 90
// degrees (|p1p2|^2 + |p2p3|^2 >= |p1p3|^2).
bool RightAngleOrLess(const Mechanism& m, int p1, int p2, int p3);

// With nearer true the end of the bar nearer to point p, otherwise the farther
// one; on equal distances EndA counts as the nearer.
int NearerEnd(const Mechanism& m, bool nearer, int p, int bar);

// True when p's x lies strictly between the x of the bar's ends, otherwise
// when p's y lies strictly between their y.
bool BetweenEnds(const Mechanism& m, int p, int bar);

// A BarFixes record joins the two bars, in either order.
bool BarsFixed(const Mechanism& m, int bar1, int bar2);

// EndB when p is EndA, EndA when p is EndB, else -1.
int OtherEnd(const Mechanism& m, int bar, int p);

// BarB of BarFixes record fix when bar is its BarA, BarA when bar is its BarB,
// else -1.
int OtherFixBar(const Mechanism& m, int fix, int bar);

// True when sin(FixAngle) > 0 and (BarA, BarB) = (bar1, bar2), or
// sin(FixAngle) < 0 and (BarA, BarB) = (bar2, bar1).
bool FixOrientation(const Mechanism& m, int fix, int bar1, int bar2);

}  // namespace tavolin
