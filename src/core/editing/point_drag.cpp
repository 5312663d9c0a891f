#include "core/editing/point_drag.h"

#include <algorithm>
#include <cmath>

#include "core/editing/hit_tests.h"
#include "core/model/queries.h"

namespace tavolin {

bool BarLocked(const BarLocks& locks, int bar) {
    return bar >= 1 && bar < static_cast<int>(locks.size()) && locks[static_cast<std::size_t>(bar)];
}

BarLocks LocksOf(const Mechanism& m) {
    BarLocks locks(static_cast<std::size_t>(m.Bars.count() + 1), false);
    for (Ref b : m.LockedBars)
        if (b >= 1 && b < static_cast<int>(locks.size())) locks[static_cast<std::size_t>(b)] = true;
    return locks;
}

namespace {

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

int OtherEnd(const BarRec& b, int p) { return b.EndA == p ? b.EndB : b.EndA; }

// Foot of the perpendicular from (x, y) on the line through a and b, as the
// parameter t along a -> b (0 when a and b coincide).
double FootParameter(const PointRec& a, const PointRec& b, double x, double y) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
    return l2 > 0 ? ((x - a.X) * dx + (y - a.Y) * dy) / l2 : 0;
}

}  // namespace

DragStart PointDrag::begin(const Mechanism& m, const BarLocks& locks, double x, double y, double tol) {
    *this = PointDrag{};
    const int p = HitPoint(m, x, y, tol);
    if (p < 1) return DragStart::NoPoint;

    std::vector<int> bars, locked;
    for (int b = 1; b <= m.Bars.count(); ++b)
        if (m.Bars[b].EndA == p || m.Bars[b].EndB == p) {
            bars.push_back(b);
            if (BarLocked(locks, b)) locked.push_back(b);
        }
    // A block slides along its guide when the guide only passes through its
    // point; a carried point along the bar that carries it.
    int slide = 0;
    const int s = FindSliderAtPoint(m, p);
    if (s > 0 && m.Sliders[s].Point == p && m.Bars.inUse(m.Sliders[s].Guide) &&
        !Contains(bars, m.Sliders[s].Guide))
        slide = m.Sliders[s].Guide;
    const int a = FindArbPoint(m, p);
    if (slide == 0 && a > 0 && m.Bars.inUse(m.ArbPoints[a].Bar)) slide = m.ArbPoints[a].Bar;
    // Each of a locked bar and a line to slide on takes one freedom of the two.
    if (locked.size() + (slide > 0 ? 1 : 0) >= 2) return DragStart::TwoLocks;

    before_ = std::make_unique<Mechanism>(m);
    point_ = p;
    slideBar_ = slide;
    if (!locked.empty()) {
        lockedBar_ = locked.front();
        pivot_ = OtherEnd(m.Bars[lockedBar_], p);
        radius_ = std::hypot(m.Points[p].X - m.Points[pivot_].X, m.Points[p].Y - m.Points[pivot_].Y);
    }

    // What moves with the point: the points carried by its bars (their
    // reference end may be the point) and the blocks on the guides among them.
    std::vector<int> moved = {p};
    for (int k = 1; k <= m.ArbPoints.count(); ++k) {
        const ArbPointRec& r = m.ArbPoints[k];
        if (r.Point != p && Contains(bars, r.Bar)) {
            carried_.push_back(k);
            moved.push_back(r.Point);
        }
    }
    if (a > 0 && slide == m.ArbPoints[a].Bar) carried_.push_back(-a);  // the dragged one itself
    for (int k = 1; k <= m.Sliders.count(); ++k) {
        const SliderRec& r = m.Sliders[k];
        if (r.Point != p && Contains(bars, r.Guide)) {
            blocks_.push_back(k);
            moved.push_back(r.Point);
        }
    }
    for (int b = 1; b <= m.Bars.count(); ++b)
        if (Contains(moved, m.Bars[b].EndA) || Contains(moved, m.Bars[b].EndB)) bars_.push_back(b);
    for (int k = 1; k <= m.Sliders.count(); ++k)
        if (Contains(moved, m.Sliders[k].Point) || Contains(moved, m.Sliders[k].ExtPoint))
            sliders_.push_back(k);
    // A locked bar on a point that moves with the dragged one would change.
    for (int b : bars_)
        if (BarLocked(locks, b) && !Contains(bars, b)) {
            *this = PointDrag{};
            return DragStart::TwoLocks;
        }
    return DragStart::Started;
}

void PointDrag::moveTo(Mechanism& m, double x, double y) const {
    if (!active()) return;
    const Mechanism& o = *before_;
    PointRec& p = m.Points[point_];
    if (lockedBar_ > 0) {
        // On the circle about the locked bar's other end, towards the cursor.
        const PointRec& c = m.Points[pivot_];
        const double dx = x - c.X, dy = y - c.Y, r = std::hypot(dx, dy);
        if (r > 0) {
            p.X = c.X + radius_ * dx / r;
            p.Y = c.Y + radius_ * dy / r;
        }
    } else if (slideBar_ > 0) {
        // Along the line of the guide or carrying bar, as it stands.
        const BarRec& g = o.Bars[slideBar_];
        const PointRec &ga = o.Points[g.EndA], &gb = o.Points[g.EndB];
        double t = FootParameter(ga, gb, x, y);
        const int arb = FindArbPoint(o, point_);
        if (arb > 0 && o.ArbPoints[arb].Bar == slideBar_) t = std::clamp(t, 0.0, 1.0);  // stays on its bar
        p.X = ga.X + t * (gb.X - ga.X);
        p.Y = ga.Y + t * (gb.Y - ga.Y);
    } else {
        p.X = x;
        p.Y = y;
    }

    // Carried points keep their distance from their reference end, along the
    // bar as it now lies.
    for (int k : carried_) {
        const bool self = k < 0;
        ArbPointRec& r = m.ArbPoints[self ? -k : k];
        const BarRec& b = m.Bars[r.Bar];
        const PointRec& ref = m.Points[r.RefPoint];
        const PointRec& far = m.Points[OtherEnd(b, r.RefPoint)];
        if (self) {
            r.Distance = std::hypot(p.X - ref.X, p.Y - ref.Y);
            continue;
        }
        const double dx = far.X - ref.X, dy = far.Y - ref.Y, l = std::hypot(dx, dy);
        if (l <= 0) continue;
        PointRec& q = m.Points[r.Point];
        q.X = ref.X + r.Distance * dx / l;
        q.Y = ref.Y + r.Distance * dy / l;
    }
    // Blocks keep their distance along the guide from its end that stays.
    for (int k : blocks_) {
        const SliderRec& s = m.Sliders[k];
        const BarRec& g = m.Bars[s.Guide];
        const int still = g.EndA == point_ ? g.EndB : g.EndA;
        const PointRec &q0 = o.Points[s.Point], &f0 = o.Points[still];
        const double d = std::hypot(q0.X - f0.X, q0.Y - f0.Y);
        const PointRec &f = m.Points[still], &mv = m.Points[OtherEnd(g, still)];
        const PointRec& mv0 = o.Points[OtherEnd(g, still)];
        // The side of the fixed end the block lies on stays.
        const double side = (q0.X - f0.X) * (mv0.X - f0.X) + (q0.Y - f0.Y) * (mv0.Y - f0.Y) < 0 ? -1 : 1;
        const double dx = mv.X - f.X, dy = mv.Y - f.Y, l = std::hypot(dx, dy);
        if (l <= 0) continue;
        PointRec& q = m.Points[s.Point];
        q.X = f.X + side * d * dx / l;
        q.Y = f.Y + side * d * dy / l;
    }

    // The lengths of the bars that moved, as "取屏幕参数" takes them.
    for (int b : bars_) {
        if (b == lockedBar_) continue;  // its length is kept exactly
        BarRec& r = m.Bars[b];
        r.Length = std::hypot(m.Points[r.EndA].X - m.Points[r.EndB].X, m.Points[r.EndA].Y - m.Points[r.EndB].Y);
    }
    for (int k : sliders_) {
        SliderRec& s = m.Sliders[k];
        if (s.Known)
            s.ExtLength = std::hypot(m.Points[s.ExtPoint].X - m.Points[s.Point].X,
                                     m.Points[s.ExtPoint].Y - m.Points[s.Point].Y);
    }
}

void PointDrag::cancel(Mechanism& m) {
    if (before_) m = *before_;
    *this = PointDrag{};
}

std::unique_ptr<Mechanism> PointDrag::end() {
    std::unique_ptr<Mechanism> b = std::move(before_);
    *this = PointDrag{};
    return b;
}

}  // namespace tavolin
