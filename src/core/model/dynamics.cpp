// The dynamics inputs: the default test and the renumbering on deletion.
#include "core/model/dynamics.h"

#include <algorithm>

namespace tavolin {

// Exact test with no tolerance: one record in a list is enough to make the inputs non-default,
// even if its values are all zero.
bool IsDefault(const Dynamics& d) {
    return d.Length == LengthUnit::Millimetre && d.SecondsPerTimeUnit == 1 && !d.Gravity &&
           d.BarMasses.empty() && d.SliderMasses.empty() && d.GearMasses.empty() && d.Loads.empty() &&
           d.MeshAngles.empty();
}

namespace {

// The Same overloads compare field by field and exactly. A field added to a record must be added
// to its overload too, or SameDynamics will miss changes to it.
bool Same(const BarMassRec& a, const BarMassRec& b) {
    return a.Bar == b.Bar && a.Mass == b.Mass && a.CentreGiven == b.CentreGiven && a.Along == b.Along &&
           a.Normal == b.Normal && a.InertiaGiven == b.InertiaGiven && a.Inertia == b.Inertia;
}
bool Same(const SliderMassRec& a, const SliderMassRec& b) { return a.Slider == b.Slider && a.Mass == b.Mass; }
bool Same(const GearMassRec& a, const GearMassRec& b) {
    return a.Gear == b.Gear && a.Mass == b.Mass && a.Inertia == b.Inertia;
}
bool Same(const LoadRec& a, const LoadRec& b) {
    return a.Kind == b.Kind && a.Point == b.Point && a.Bar == b.Bar && a.Gear == b.Gear &&
           a.Slider == b.Slider && a.Value == b.Value && a.Direction == b.Direction &&
           a.Ranged == b.Ranged && a.From == b.From && a.To == b.To;
}
bool Same(const MeshAngleRec& a, const MeshAngleRec& b) {
    return a.Mesh == b.Mesh && a.PressureAngle == b.PressureAngle;
}

// Order counts: the same records in another sequence compare as different. The size test comes
// first because the loop indexes b by a's size.
template <class Rec>
bool SameList(const std::vector<Rec>& a, const std::vector<Rec>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

}  // namespace

bool SameDynamics(const Dynamics& a, const Dynamics& b) {
    return a.Length == b.Length && a.SecondsPerTimeUnit == b.SecondsPerTimeUnit && a.Gravity == b.Gravity &&
           SameList(a.BarMasses, b.BarMasses) && SameList(a.SliderMasses, b.SliderMasses) &&
           SameList(a.GearMasses, b.GearMasses) && SameList(a.Loads, b.Loads) &&
           SameList(a.MeshAngles, b.MeshAngles);
}

namespace {

// True when the reference named k (it goes); a reference above k moves down.
bool Follow(Ref& ref, int k) {
    if (ref == k) return true;
    if (ref > k) --ref;
    return false;
}

template <class V, class F>
void Drop(V& records, F gone) {
    records.erase(std::remove_if(records.begin(), records.end(), gone), records.end());
}

}  // namespace

// Handles one deletion, with k the number the element had before it. For several deletions the
// later numbers must already be shifted: after bar 2 goes, the former bar 5 is passed as 4.
void ForgetElement(Dynamics& d, DynElement kind, int k) {
    switch (kind) {
        case DynElement::Point:
            // The kind is tested before Follow, so the Point of a load of another kind is neither
            // matched nor shifted.
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Force && Follow(l.Point, k); });
            break;
        case DynElement::Bar:
            Drop(d.BarMasses, [k](BarMassRec& r) { return Follow(r.Bar, k); });
            // No kind test here: a load of any kind that names the bar goes with it.
            Drop(d.Loads, [k](LoadRec& l) { return l.Bar != 0 && Follow(l.Bar, k); });
            break;
        case DynElement::Slider:
            Drop(d.SliderMasses, [k](SliderMassRec& r) { return Follow(r.Slider, k); });
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Resistance && Follow(l.Slider, k); });
            break;
        case DynElement::Gear:
            Drop(d.GearMasses, [k](GearMassRec& r) { return Follow(r.Gear, k); });
            // A torque whose Gear is 0 names no gear and is kept unchanged.
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Torque && l.Gear != 0 && Follow(l.Gear, k); });
            break;
        case DynElement::Mesh:
            Drop(d.MeshAngles, [k](MeshAngleRec& r) { return Follow(r.Mesh, k); });
            break;
    }
}

}  // namespace tavolin
