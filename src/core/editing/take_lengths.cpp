// "取屏幕参数": lengths taken from the drawing as it stands.
#include "core/editing/take_lengths.h"

#include <cmath>

namespace tavolin {

namespace {

// Distance of two points; 0 when either reference is not a point in use.
double Distance(const Mechanism& m, int p, int q) {
    if (!m.Points.inUse(p) || !m.Points.inUse(q)) return 0;
    return std::hypot(m.Points[p].X - m.Points[q].X, m.Points[p].Y - m.Points[q].Y);
}

}  // namespace

void TakeLengthsFromDrawing(Mechanism& m) {
    for (BarRec& b : m.Bars) b.Length = Distance(m, b.EndA, b.EndB);
    for (ArbPointRec& a : m.ArbPoints) a.Distance = Distance(m, a.Point, a.RefPoint);
    for (SliderRec& s : m.Sliders)
        if (s.Known) s.ExtLength = Distance(m, s.ExtPoint, s.Point);
}

}  // namespace tavolin
