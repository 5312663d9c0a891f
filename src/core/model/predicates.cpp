// Geometric predicates over the element tables.
#include "core/model/predicates.h"

#include <cmath>

namespace tavolin {

// Answers yes/no and lookup questions straight from the element tables, caching nothing.
// Coordinates here are compared with an absolute tolerance, the distance and between tests without
// one.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-6; }

bool AllDistinct(int a, int b, int c) { return a != b && b != c && a != c; }

bool PointSide(const Mechanism& m, int p1, int p2, int p3) {
    const PointRec& a = m.Points[p1];
    const PointRec& b = m.Points[p2];
    const PointRec& c = m.Points[p3];
    auto same = [](const PointRec& u, const PointRec& v) {
        return NearlyEqual(u.X, v.X) && NearlyEqual(u.Y, v.Y);
    };
    // Must come first: it leaves a line with a definite direction for the tests below.
    if (same(a, b) || same(b, c) || same(a, c)) return true;
    // Also keeps the slope division below away from a near-zero b.X - a.X.
    if (NearlyEqual(a.X, b.X)) {
        // Vertical line: running down, right is the side of smaller x.
        if (b.Y < a.Y) return c.X <= a.X;
        return c.X > a.X;
    }
    // s > 0 when p3 lies above the line through p1 and p2.
    const double s = (c.Y - b.Y) - (c.X - b.X) * (b.Y - a.Y) / (b.X - a.X);
    // For p1 (0,0), p2 (2,0), p3 (1,-1), s is -1, so p3 is on the right; with p1 and p2 swapped s
    // is still -1 but the answer is left.
    if (a.X > b.X) return s > 0;
    return s <= 0;
}

bool RightAngleOrLess(const Mechanism& m, int p1, int p2, int p3) {
    if (!m.Points.inUse(p1) || !m.Points.inUse(p2) || !m.Points.inUse(p3)) return false;
    auto sq = [&](int i, int j) {
        const double dx = m.Points[i].X - m.Points[j].X;
        const double dy = m.Points[i].Y - m.Points[j].Y;
        return dx * dx + dy * dy;
    };
    // Law of cosines without roots: sides 3 and 4 with 5 opposite give 25 >= 25, true.
    return sq(p1, p2) + sq(p2, p3) >= sq(p1, p3);
}

int NearerEnd(const Mechanism& m, bool nearer, int p, int bar) {
    const BarRec& b = m.Bars[bar];
    const PointRec& q = m.Points[p];
    auto dist2 = [&](int e) {
        const double dx = m.Points[e].X - q.X;
        const double dy = m.Points[e].Y - q.Y;
        return dx * dx + dy * dy;
    };
    // Both values of nearer use this one flag, so on a tie they still return opposite ends.
    const bool aNearer = dist2(b.EndA) <= dist2(b.EndB);
    if (nearer) return aNearer ? b.EndA : b.EndB;
    return aNearer ? b.EndB : b.EndA;
}

bool BetweenEnds(const Mechanism& m, int p, int bar) {
    const BarRec& b = m.Bars[bar];
    const PointRec& q = m.Points[p];
    const PointRec& e1 = m.Points[b.EndA];
    const PointRec& e2 = m.Points[b.EndB];
    auto strictlyBetween = [](double v, double u, double w) {
        return (u < v && v < w) || (w < v && v < u);
    };
    // One axis is enough, and p need not lie on the bar: ends (0,0) and (4,0) accept p (2,9). A
    // vertical bar can pass only by y.
    if (strictlyBetween(q.X, e1.X, e2.X)) return true;
    return strictlyBetween(q.Y, e1.Y, e2.Y);
}

bool BarsFixed(const Mechanism& m, int bar1, int bar2) {
    for (const BarFixRec& f : m.BarFixes) {
        if ((f.BarA == bar1 && f.BarB == bar2) || (f.BarA == bar2 && f.BarB == bar1)) return true;
    }
    return false;
}

int OtherEnd(const Mechanism& m, int bar, int p) {
    const BarRec& b = m.Bars[bar];
    if (p == b.EndA) return b.EndB;
    if (p == b.EndB) return b.EndA;
    return -1;
}

int OtherFixBar(const Mechanism& m, int fix, int bar) {
    const BarFixRec& f = m.BarFixes[fix];
    if (bar == f.BarA) return f.BarB;
    if (bar == f.BarB) return f.BarA;
    return -1;
}

// The order of the bars matters: with FixAngle -pi/2, BarA 3 and BarB 5, (5, 3) gives true and (3,
// 5) false. A zero sine gives false for both orders.
bool FixOrientation(const Mechanism& m, int fix, int bar1, int bar2) {
    const BarFixRec& f = m.BarFixes[fix];
    const double s = std::sin(f.FixAngle);
    if (s > 0 && f.BarA == bar1 && f.BarB == bar2) return true;
    if (s < 0 && f.BarA == bar2 && f.BarB == bar1) return true;
    return false;
}

}  // namespace tavolin
