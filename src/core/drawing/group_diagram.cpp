// The force analysis's free body of a group as the diagram's arrows.
#include "core/drawing/group_diagram.h"

#include "core/drawing/render.h"

namespace tavolin {

namespace {

// Weights and resistances count as applied loads beside the user's forces and torques, so all four
// share one colour. The switch names its cases without a default; a value outside them falls
// through to the return below it.
DiagramLoad LoadOf(FreeBodyItem item) {
    switch (item) {
        case FreeBodyItem::InertiaForce:
        case FreeBodyItem::InertiaCouple: return DiagramLoad::Inertia;
        case FreeBodyItem::Weight:
        case FreeBodyItem::LoadForce:
        case FreeBodyItem::LoadTorque:
        case FreeBodyItem::Resistance: return DiagramLoad::Applied;
        case FreeBodyItem::PinReaction:
        case FreeBodyItem::SlideReaction:
        case FreeBodyItem::MeshReaction: return DiagramLoad::Reaction;
        case FreeBodyItem::Balance: return DiagramLoad::Balancing;
    }
    return DiagramLoad::Applied;
}

}  // namespace

// Writes x and y only when it returns true, so a caller can try several elements in turn with the
// same two variables. Bars at (0, 0) and (4, 2) give the place (2, 1).
bool CouplePlace(const Mechanism& m, const ElementRef& e, double& x, double& y) {
    switch (e.Kind) {
        case ForceElementKind::Bar: {
            if (!m.Bars.inUse(e.Index)) return false;
            const PointRec* a = PointAt(m, m.Bars[e.Index].EndA);
            const PointRec* b = PointAt(m, m.Bars[e.Index].EndB);
            if (!a || !b) return false;
            x = (a->X + b->X) / 2;
            y = (a->Y + b->Y) / 2;
            return true;
        }
        case ForceElementKind::Slider: {
            if (!m.Sliders.inUse(e.Index)) return false;
            const PointRec* p = PointAt(m, m.Sliders[e.Index].Point);
            if (!p) return false;
            x = p->X;
            y = p->Y;
            return true;
        }
        case ForceElementKind::Gear: {
            if (!m.Gears.inUse(e.Index)) return false;
            const PointRec* c = PointAt(m, m.Gears[e.Index].Center);
            if (!c) return false;
            x = c->X;
            y = c->Y;
            return true;
        }
        // The frame offers no place of its own, so DiagramOf goes on to the body's elements.
        case ForceElementKind::Frame: return false;
    }
    return false;
}

FreeBodyDiagram DiagramOf(const Mechanism& m, const FreeBodyGroup& g) {
    FreeBodyDiagram d;
    // The diagram returned here has no title or reason either, so empty() holds for it until the
    // caller fills one in.
    if (!g.Ok) return d;
    for (const FreeBodyAction& a : g.Actions) {
        if (!a.Couple) {
            d.Forces.push_back({a.X, a.Y, a.Fx, a.Fy, a.Label, LoadOf(a.Item)});
            continue;
        }
        // A couple turns its whole body: drawn round the element it acts on,
        // else round the body's first element.
        double x = 0, y = 0;
        bool placed = CouplePlace(m, a.On, x, y);
        // A negative Body becomes a huge unsigned number, so the one comparison with the size
        // below rejects both ends of the range.
        const auto body = static_cast<std::size_t>(a.Body);
        if (!placed && body < g.Bodies.size())
            for (const ElementRef& e : g.Bodies[body].Elements)
                if ((placed = CouplePlace(m, e, x, y))) break;
        // A couple for which no element gives a place is left out, whereas a force carries its own
        // point and is kept.
        if (placed) d.Couples.push_back({x, y, a.Moment, a.Label, LoadOf(a.Item)});
    }
    return d;
}

}  // namespace tavolin
