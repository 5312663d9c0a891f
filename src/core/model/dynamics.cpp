// The dynamics inputs: the default test and the renumbering on deletion.
#include "core/model/dynamics.h"

#include <algorithm>

namespace tavolin {

bool IsDefault(const Dynamics& d) {
    return d.Length == LengthUnit::Millimetre && d.SecondsPerTimeUnit == 1 && !d.Gravity &&
           d.BarMasses.empty() && d.SliderMasses.empty() && d.GearMasses.empty() && d.Loads.empty() &&
           d.MeshAngles.empty();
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

void ForgetElement(Dynamics& d, DynElement kind, int k) {
    switch (kind) {
        case DynElement::Point:
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Force && Follow(l.Point, k); });
            break;
        case DynElement::Bar:
            Drop(d.BarMasses, [k](BarMassRec& r) { return Follow(r.Bar, k); });
            Drop(d.Loads, [k](LoadRec& l) { return l.Bar != 0 && Follow(l.Bar, k); });
            break;
        case DynElement::Slider:
            Drop(d.SliderMasses, [k](SliderMassRec& r) { return Follow(r.Slider, k); });
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Resistance && Follow(l.Slider, k); });
            break;
        case DynElement::Gear:
            Drop(d.GearMasses, [k](GearMassRec& r) { return Follow(r.Gear, k); });
            Drop(d.Loads, [k](LoadRec& l) { return l.Kind == LoadKind::Torque && l.Gear != 0 && Follow(l.Gear, k); });
            break;
        case DynElement::Mesh:
            Drop(d.MeshAngles, [k](MeshAngleRec& r) { return Follow(r.Mesh, k); });
            break;
    }
}

}  // namespace tavolin
