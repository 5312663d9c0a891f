/*
 * Linear scans over tables numbered from 1 turn a position into an element index, and further
 * helpers derive geometry for the editor. Bar hits from a click and from an existing point share
 * one test, so both are rounded to float alike. The mechanism is only read; the projection alone
 * writes, into the snap coordinates of the editor state.
 */
#include "core/editing/hit_tests.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

int HitPoint(const Mechanism& m, double x, double y, double tol) {
    const double tol2 = tol * tol;
    for (int i = 1; i <= m.Points.count(); ++i) {
        const double dx = m.Points[i].X - x, dy = m.Points[i].Y - y;
        // Comparing squares avoids a root; the strict test means that a tolerance of 0 hits
        // nothing, not even an exact match.
        if (dx * dx + dy * dy < tol2) return i;
    }
    return -1;
}

namespace {

// The bar test on single-precision roundings of the click, the tolerance and
// the ends, as the canvas delivers its coordinates.
bool BarNear(const Mechanism& m, int bar, double xd, double yd, double told) {
    const float x = static_cast<float>(xd), y = static_cast<float>(yd);
    const float tol = static_cast<float>(told);
    const PointRec& a = m.Points[m.Bars[bar].EndA];
    const PointRec& b = m.Points[m.Bars[bar].EndB];
    const float x1 = static_cast<float>(a.X), y1 = static_cast<float>(a.Y);
    const float x2 = static_cast<float>(b.X), y2 = static_cast<float>(b.Y);
    const float xlo = std::min(x1, x2), xhi = std::max(x1, x2);
    const float ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    double d = 0;
    // The strict bounds leave an exactly horizontal or vertical bar no inside, so the thin rules
    // below decide it.
    if (xlo < x && x < xhi && ylo < y && y < yhi) {
        // The slope form needs a width above tol. For ends (0,0) and (4,3) and a click at (2,2), k
        // is 0.75 and d is |-1 + 1.5| / 1.25 = 0.4.
        if (std::fabs(x2 - x1) > tol) {
            const double k = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
            d = std::fabs((y - y2) - k * (x - x2)) / std::sqrt(k * k + 1);
        } else {
            d = std::fabs(x - x2);
        }
    } else {
        // Beyond the ends only a thin box counts; the horizontal rule wins
        // when both apply.
        bool thin = false;
        if (xhi - xlo < tol && ylo < y && y < yhi) {
            d = std::fabs(x - xhi);
            thin = true;
        }
        if (yhi - ylo < tol && xlo < x && x < xhi) {
            d = std::fabs(y - yhi);
            thin = true;
        }
        if (!thin) return false;
    }
    return static_cast<float>(d) < tol;
}

}  // namespace

int HitBar(const Mechanism& m, double x, double y, double tol) {
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (BarNear(m, i, x, y, tol)) return i;
    return -1;
}

bool PointNearBar(const Mechanism& m, double tol, int point, int bar) {
    return BarNear(m, bar, m.Points[point].X, m.Points[point].Y, tol);
}

int HitGear(const Mechanism& m, double x, double y, double tol) {
    for (int i = 1; i <= m.Gears.count(); ++i) {
        const PointRec& c = m.Points[m.Gears[i].Center];
        const double d = std::sqrt((x - c.X) * (x - c.X) + (y - c.Y) * (y - c.Y));
        // Only the rim counts: a click on the centre of a gear of radius 5 is 5 away from it.
        if (static_cast<float>(std::fabs(d - m.Gears[i].Radius)) < static_cast<float>(tol)) return i;
    }
    return -1;
}

bool ProjectOnBar(const Mechanism& m, EditorState& e, int bar, double x, double y) {
    const PointRec& a = m.Points[m.Bars[bar].EndA];
    const PointRec& b = m.Points[m.Bars[bar].EndB];
    if (a.X == b.X && a.Y == b.Y) return false;
    // The larger difference is the divisor, so it is not zero here. Ends (0,0) and (4,2) with a
    // click at (2,5) give (2,1); the result is not clamped to the ends.
    if (std::fabs(a.X - b.X) >= std::fabs(a.Y - b.Y)) {
        e.SnapX = x;
        e.SnapY = a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
    } else {
        e.SnapY = y;
        e.SnapX = a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
    }
    return true;
}

double NewBarAngle(double x1, double y1, double x2, double y2) {
    if (std::fabs(x2 - x1) > 1e-6) {
        const double a = std::atan((y2 - y1) / (x2 - x1));
        // From (0,0) to (-1,1) the arctangent is -pi/4, and adding pi gives 3pi/4.
        return x1 > x2 ? a + kPi : a;
    }
    return y1 > y2 ? -kHalfPi : kHalfPi;
}

}  // namespace tavolin
