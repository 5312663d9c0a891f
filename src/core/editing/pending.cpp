/*
 * Clears the editor's pending point and deletes it from the mechanism unless another element still
 * uses it.
 */
#include "core/editing/pending.h"

#include "core/model/queries.h"

namespace tavolin {

namespace {

bool PointHeld(const Mechanism& m, int p) {
    if (m.Points[p].IsFixed) return true;
    for (const BarRec& b : m.Bars)
        if (b.EndA == p || b.EndB == p) return true;
    for (const SliderRec& s : m.Sliders)
        if (s.Point == p || s.ExtPoint == p) return true;
    for (const GearRec& g : m.Gears)
        if (g.Center == p) return true;
    return false;
}

}  // namespace

bool DropPendingPoint(Mechanism& m, EditorState& e) {
    const int p = e.PendingPoint;
    e.PendingPoint = 0;
    // The slot is checked first, so PointHeld reads the record only of a point in use.
    if (!m.Points.inUse(p) || PointHeld(m, p)) return false;
    return DeletePoint(m, p);
}

}  // namespace tavolin
