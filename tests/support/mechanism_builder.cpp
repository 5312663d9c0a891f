// Mechanisms built the way the editor's tools and parameter windows make them.
#include "mechanism_builder.h"

#include <algorithm>
#include <cmath>

#include "core/model/predicates.h"
#include "core/analysis/rigid.h"
#include "core/editing/hit_tests.h"
#include "core/editing/parameter_edits.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin::testing {

namespace {

double Distance(const PointRec& a, const PointRec& b) {
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// What a parameter window stores when it is confirmed with the text it shows:
// the value written with "0.######" and read back.
double AsShown(double value) {
    double shown = 0;
    // The pattern keeps at most six decimals, so 1/3 comes back as 0.333333. Confirming an
    // untouched field can therefore shift the stored value slightly.
    ParseNumber(FormatNumber(value, kEditablePattern), shown);
    return shown;
}

}  // namespace

std::string ElementName(const char* kindWord, int number) {
    // The qualifier is required: an unqualified call would find this wrapper first and recurse
    // without end.
    return tavolin::ElementName(kindWord, number);
}

// Direction from the first point to the second, in radians, from -pi/2 up to just under 3*pi/2.
// That is not atan2's range: (0,0) to (-1,-1) gives atan(1) + pi = 5*pi/4, where atan2 gives
// -3*pi/4.
double NewBarAngle(double x1, double y1, double x2, double y2) {
    if (std::fabs(x2 - x1) > 1e-6) {
        const double a = std::atan((y2 - y1) / (x2 - x1));
        return x1 > x2 ? a + kPi : a;
    }
    // Ends within 1e-6 in x count as vertical, which keeps the slope division away from zero.
    // Coinciding ends get +pi/2.
    return y1 > y2 ? -kHalfPi : kHalfPi;
}

MechanismBuilder::MechanismBuilder(Mechanism& m, double scaleWidth)
    : m_(m), scaleWidth_(scaleWidth) {}

// ---- Points ----

int MechanismBuilder::NewPoint(double x, double y, bool known, bool joint, bool fixed) {
    // Records are numbered from 1, so the next free number is count + 1. The same number goes into
    // the name.
    const int n = m_.Points.count() + 1;
    if (!SetPoint(m_, n, ElementName("点", n), n, x, y, 0, 0, 0, 0, known, joint, fixed))
        return -1;
    return n;
}

int MechanismBuilder::AddFixedPoint(double x, double y) { return NewPoint(x, y, true, true, true); }

int MechanismBuilder::AddFixedPointOnBar(int bar, double x, double y) {
    // Every refusal comes before NewPoint, so a full ArbPoints table can't leave a new point
    // without its record on the bar. ProjectOnBar rewrites the local x and y, and the point is
    // created at the projected place.
    if (!m_.Bars.inUse(bar) || m_.ArbPoints.full() || !ProjectOnBar(bar, x, y)) return -1;
    const int n = NewPoint(x, y, true, true, true);
    if (n > 0) tavolin::AddArbPoint(m_, bar, n);
    return n;
}

bool MechanismBuilder::FixPoint(int point) {
    if (!m_.Points.inUse(point)) return false;
    PointRec& p = m_.Points[point];
    // Track ends are created with the joint flag off, so they are refused here.
    if (!p.IsJoint) return false;
    p.Vx = p.Vy = p.Ax = p.Ay = 0;
    p.Known = p.IsJoint = p.IsFixed = true;
    return true;
}

int MechanismBuilder::AddPoint(double x, double y) { return NewPoint(x, y, false, true, false); }

int MechanismBuilder::AddArbPoint(int bar, double x, double y) {
    if (!m_.Bars.inUse(bar) || m_.ArbPoints.full() || !ProjectOnBar(bar, x, y)) return -1;
    // Same steps as AddFixedPointOnBar, except that the point starts neither known nor fixed.
    const int n = NewPoint(x, y, false, true, false);
    if (n > 0) tavolin::AddArbPoint(m_, bar, n);
    return n;
}

int MechanismBuilder::AddArbPointAlong(int bar, double distance) {
    if (!m_.Bars.inUse(bar)) return -1;
    const PointRec& a = m_.Points[m_.Bars[bar].EndA];
    const PointRec& b = m_.Points[m_.Bars[bar].EndB];
    const double len = Distance(a, b);
    // Coinciding ends give no direction and would divide by zero below. The distance runs from
    // EndA towards EndB and isn't limited: a negative value, or one above the length, lands on the
    // line beyond the bar.
    if (len == 0) return -1;
    return AddArbPoint(bar, a.X + (b.X - a.X) * distance / len, a.Y + (b.Y - a.Y) * distance / len);
}

// The projection keeps the click's coordinate along the bar's dominant axis;
// a bar whose ends coincide has no line to project on.
bool MechanismBuilder::ProjectOnBar(int bar, double& x, double& y) const {
    const double x1 = BarX1(m_, bar), y1 = BarY1(m_, bar);
    const double x2 = BarX2(m_, bar), y2 = BarY2(m_, bar);
    if (x1 == x2 && y1 == y2) return false;
    // Dividing by the larger of the two differences means the divisor can't be zero once
    // coinciding ends are ruled out. For a bar (0,0)-(4,2) and a click at (2,5), x stays 2 and y
    // becomes 1. This isn't the perpendicular foot, which would be (3.6,1.8), and nothing clamps
    // the result between the ends.
    if (std::fabs(x1 - x2) >= std::fabs(y1 - y2))
        y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    else
        x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    return true;
}

// The canvas's own bar hit test, with the editor's tolerance.
bool MechanismBuilder::PointNearBar(int point, int bar) const {
    return tavolin::PointNearBar(m_, t50(), point, bar);
}

void MechanismBuilder::AttachSlidersToTrack(int bar) {
    for (SliderRec& s : m_.Sliders) {
        // Only sliders with no guide yet (Guide 0) are taken, so a new bar never steals a slider
        // from its present guide. AddBar and FinishExtension call this too, so ordinary and
        // extension bars capture free sliders just as tracks do.
        if (s.Guide != 0 || !PointNearBar(s.Point, bar)) continue;
        s.Guide = static_cast<Ref>(bar);
        s.GuideName = m_.Bars[bar].Name;
    }
}

// ---- Bars and tracks ----

int MechanismBuilder::AddBar(int p, int q) {
    if (!m_.Points.inUse(p) || !m_.Points.inUse(q) || p == q || m_.Bars.full()) return -1;
    if (FindBarThroughPoints(m_, p, q) > 0) return -1;
    for (int pin : {p, q}) {
        const int s = FindSliderAtPoint(m_, pin);
        // A slider without an extension has its own pin as ExtPoint and passes. FinishExtension
        // moves ExtPoint to the far end, so the pin of an extended slider can't take a further
        // bar.
        if (s > 0 && m_.Sliders[s].ExtPoint != pin) return -1;
    }
    const PointRec& a = m_.Points[p];
    const PointRec& b = m_.Points[q];
    const int n = m_.Bars.count() + 1;
    SetBar(m_, n, ElementName("杆", n), n, p, q, Distance(a, b), NewBarAngle(a.X, a.Y, b.X, b.Y),
           0, 0, true, false, false, false, false, true, false, false, false);
    // Must follow SetBar, because the hit test and the copied guide name both read the new bar's
    // record.
    AttachSlidersToTrack(n);
    return n;
}

int MechanismBuilder::AddTrack(double x1, double y1, double x2, double y2) {
    // Room for both ends is checked up front, so a track can't fail with only one of its points
    // made.
    if (m_.Points.count() + 2 > kMaxPoints || m_.Bars.full()) return -1;
    const int a = NewPoint(x1, y1, true, false, false);
    const int b = NewPoint(x2, y2, true, false, false);
    const int n = m_.Bars.count() + 1;
    SetBar(m_, n, ElementName("道", n), n, a, b, 0, 0, 0, 0, true, true, true, true, true, true,
           false, true, false);
    // The record is created with length 0 and measured afterwards, since BarLength works from the
    // stored bar.
    m_.Bars[n].Length = BarLength(m_, n);
    AttachSlidersToTrack(n);
    m_.Bars[n].Angle = NewBarAngle(x1, y1, x2, y2);
    return n;
}

// ---- Sliders ----

int MechanismBuilder::AddSlider(int guide, double x, double y) {
    if (!m_.Bars.inUse(guide) || m_.Sliders.full() || m_.Points.full()) return -1;
    if (!ProjectOnBar(guide, x, y)) return -1;
    const int pin = NewPoint(x, y, false, true, false);
    const int k = m_.Sliders.count() + 1;
    // The pin is passed twice, as the slider's point and as its extension end, which marks a
    // slider with no extension until FinishExtension replaces the second.
    SetSlider(m_, k, ElementName("滑块", k), k, pin, pin, 0, 0, 0, 0, false, guide,
              m_.Bars[guide].Name, false, false, false);
    return k;
}

int MechanismBuilder::AddSliderAtPoint(int point) {
    if (!m_.Points.inUse(point) || !m_.Points[point].IsJoint || m_.Sliders.full()) return -1;
    if (FindSliderAtPoint(m_, point) > 0) return -1;
    const int k = m_.Sliders.count() + 1;
    // Guide 0 leaves the slider free. Existing bars aren't searched here; it gets a guide when a
    // bar added later passes close enough for AttachSlidersToTrack.
    SetSlider(m_, k, ElementName("滑块", k), k, point, point, 0, 0, 0, 0, false, 0, "", false,
              false, false);
    return k;
}

int MechanismBuilder::AddSliderWithExtension(int guide, double x, double y, int farPoint) {
    if (!m_.Points.inUse(farPoint) || !m_.Points[farPoint].IsJoint) return -1;
    // The extension needs a bar record of its own, so this is refused before AddSlider creates a
    // pin and slider that couldn't be finished.
    if (m_.Bars.full()) return -1;
    const int s = AddSlider(guide, x, y);
    if (s > 0) FinishExtension(s, farPoint);
    return s;
}

int MechanismBuilder::AddSliderWithExtension(int guide, double x, double y, double ex, double ey) {
    if (m_.Points.count() + 2 > kMaxPoints || m_.Bars.full()) return -1;
    // The pin is made at the first click, the far end at the second.
    const int s = AddSlider(guide, x, y);
    if (s > 0) FinishExtension(s, NewPoint(ex, ey, false, true, false));
    return s;
}

// The second click of the slider-with-extension tool.
void MechanismBuilder::FinishExtension(int slider, int far) {
    SliderRec& sl = m_.Sliders[slider];
    PointRec& pin = m_.Points[sl.Point];
    const PointRec& e = m_.Points[far];
    // The block followed the mouse to the foot of the perpendicular from the
    // far end onto the guide's line (AddSlider refused a guide of length 0).
    const PointRec& g1 = m_.Points[m_.Bars[sl.Guide].EndA];
    const PointRec& g2 = m_.Points[m_.Bars[sl.Guide].EndB];
    const double gx = g2.X - g1.X, gy = g2.Y - g1.Y;
    // t is the foot's position along the guide, 0 at EndA and 1 at EndB, and may fall outside that
    // range. With a guide (0,0)-(10,0) and the far end at (4,3), t = 40/100 = 0.4, so the pin
    // moves to (4,0) and the extension is 3 long.
    const double t = ((e.X - g1.X) * gx + (e.Y - g1.Y) * gy) / (gx * gx + gy * gy);
    pin.X = g1.X + t * gx;
    pin.Y = g1.Y + t * gy;

    sl.ExtPoint = static_cast<Ref>(far);
    // Measured only after the pin has moved; the position AddSlider gave it would yield a
    // different length. A far end lying on the guide's line gives 0.
    sl.ExtLength = Distance(pin, e);
    sl.HasExtension = true;
    sl.ExtLengthKnown = true;
    const int n = m_.Bars.count() + 1;
    // The bar takes the slider's name, which is the only link ExtensionBar has to find it again.
    SetBar(m_, n, sl.Name, n, sl.Point, far, sl.ExtLength, 0, 0, 0, false, false, false, false,
           false, false, false, false, true);
    // This slider already has its guide, so it is skipped and can't end up guided by its own
    // extension.
    AttachSlidersToTrack(n);
    BarRec& bar = m_.Bars[n];
    bar.Length = BarLength(m_, n);
    bar.LengthKnown = true;
    bar.Angle = NewBarAngle(pin.X, pin.Y, e.X, e.Y);
}

int MechanismBuilder::ExtensionBar(int slider) const {
    if (!m_.Sliders.inUse(slider) || !m_.Sliders[slider].HasExtension) return -1;
    // Matches on the extension flag and the shared name, so renaming the slider or the bar alone
    // would break the lookup.
    for (int i = 1; i <= m_.Bars.count(); ++i)
        if (m_.Bars[i].IsExtension && m_.Bars[i].Name == m_.Sliders[slider].Name) return i;
    return -1;
}

// ---- Gears ----

int MechanismBuilder::AddGear(int centre, double radius) {
    if (!m_.Points.inUse(centre) || !m_.Points[centre].IsJoint || m_.Gears.full()) return -1;
    const int k = m_.Gears.count() + 1;
    const float tol = static_cast<float>(t100());
    // The nearest touching gear wins, external before internal for the same
    // gear; at most one mesh per new gear.
    int partner = 0;
    bool external = false;
    // Starts above any mismatch that can pass the tolerance test, so the first touching gear is
    // accepted. Later ones must be strictly closer, and a tie stays with the lower gear number.
    double dmin = tol + 100.0, hp = 0;
    const PointRec& c = m_.Points[centre];
    for (int j = 1; j < k; ++j) {
        const double h = Distance(m_.Points[m_.Gears[j].Center], c);
        const double rj = m_.Gears[j].Radius;
        // External contact means the centre distance equals the sum of the radii; e is how far the
        // drawing misses that. When e is within tolerance, internal contact with the same gear
        // isn't tried, even if e loses to an earlier gear.
        const double e = std::fabs(h - (radius + rj));
        if (static_cast<float>(e) < tol) {
            if (e < dmin) partner = j, external = true, dmin = e, hp = h;
        } else {
            const double i = std::fabs(h - std::fabs(radius - rj));
            if (static_cast<float>(i) < tol && i < dmin)
                partner = j, external = false, dmin = i, hp = h;
        }
    }
    // Checked before SetGear, so a gear that needs a mesh is never stored without one.
    if (partner > 0 && m_.GearMeshes.full()) return -1;
    SetGear(m_, k, centre, 0, 0, radius, 0, 0, false, false, false);
    if (partner > 0) {
        const double rp = m_.Gears[partner].Radius;
        // Adjusts the new gear so that the contact is exact; the partner keeps its radius. With rp
        // = 30 and a requested radius of 20, an external distance of 51 gives 21 and an internal
        // distance of 11 gives 19. If the new gear is the larger, the distance is added instead.
        m_.Gears[k].Radius = external ? hp - rp : (radius > rp ? rp + hp : rp - hp);
        SetGearMesh(m_, m_.GearMeshes.count() + 1, partner, k, external);
    }
    return k;
}

int MechanismBuilder::MeshOf(int gear) const {
    // Only GearB is compared, so a mesh that holds this gear as GearA isn't returned.
    for (int i = 1; i <= m_.GearMeshes.count(); ++i)
        if (m_.GearMeshes[i].GearB == gear) return i;
    return -1;
}

// ---- Fixed connections ----

int MechanismBuilder::FixBars(int barA, int barB) {
    if (!m_.Bars.inUse(barA) || !m_.Bars.inUse(barB) || barA == barB) return -1;
    if (BarsFixed(m_, barA, barB) || m_.BarFixes.full()) return -1;
    const int d = CommonPointOfBars(m_, barA, barB);
    if (d < 0) return -1;
    BarFixRec f;
    f.BarA = static_cast<Ref>(barA);
    f.BarB = static_cast<Ref>(barB);
    f.Point = static_cast<Ref>(d);
    f.FarA = static_cast<Ref>(OtherEnd(m_, barA, d));
    f.FarB = static_cast<Ref>(OtherEnd(m_, barB, d));
    // A common point carried by one of the two bars (its first record) takes
    // that bar's EndB for the direction.
    const int arb = FindArbPoint(m_, d);
    if (arb > 0 && m_.ArbPoints[arb].Bar == barA)
        f.FarA = m_.Bars[barA].EndB;
    else if (arb > 0 && m_.ArbPoints[arb].Bar == barB)
        f.FarB = m_.Bars[barB].EndB;
    // Measured last, because the choice above may have replaced FarA or FarB, and the stored angle
    // must belong to the same three points as the record.
    f.FixAngle = JointAngle(m_, f.FarA, d, f.FarB);
    return m_.BarFixes.append(f);
}

int MechanismBuilder::FixGearToBar(int gear, int bar) {
    if (!m_.Gears.inUse(gear) || !m_.Bars.inUse(bar) || m_.GearFixes.full()) return -1;
    if (GearBarFixed(m_, gear, bar) || !PointOnBar(m_, m_.Gears[gear].Center, bar)) return -1;
    GearFixRec f;
    f.Bar = static_cast<Ref>(bar);
    f.Gear = static_cast<Ref>(gear);
    // Stored as bar minus gear, so the bar's angle is the gear's angle plus this offset: 1.2 and
    // 0.2 give 1.0. Swapping the operands would flip its sign.
    f.FixAngle = m_.Bars[bar].Angle - m_.Gears[gear].Angle;
    f.Point = m_.Bars[bar].EndA;
    return m_.GearFixes.append(f);
}

// ---- Parameter windows ----

void MechanismBuilder::ConfirmBar(int bar) { ConfirmBar(bar, AsShown(m_.Bars[bar].Length)); }

void MechanismBuilder::ConfirmBar(int bar, double length) { ConfirmOrdinaryBar(m_, bar, length); }

void MechanismBuilder::MakeDriverBar(int bar, double omega, double alpha) {
    MakeDriverBar(bar, omega, alpha, AsShown(m_.Bars[bar].Length));
}

void MechanismBuilder::MakeDriverBar(int bar, double omega, double alpha, double length) {
    ConfirmDrivingBar(m_, bar, length, omega, alpha);
}

// The track window places both ends from end A, the inclination in degrees
// and the length, as they are shown.
void MechanismBuilder::ConfirmTrack(int track) {
    // The bar and its end are held by reference, but all the shown values are computed before the
    // call can change either record.
    const BarRec& t = m_.Bars[track];
    const PointRec& a = m_.Points[t.EndA];
    tavolin::ConfirmTrack(m_, track, AsShown(a.X), AsShown(a.Y), AsShown(t.Angle * 180 / kPi),
                          AsShown(t.Length));
}

void MechanismBuilder::ConfirmExtension(int slider) {
    const SliderRec& s = m_.Sliders[slider];
    if (!s.HasExtension) return;
    // ExtensionBar reports a missing bar as -1, which is turned into 0 before being passed on.
    ConfirmSliderExtension(m_, slider, std::max(ExtensionBar(slider), 0), AsShown(s.ExtLength));
}

bool MechanismBuilder::ConfirmSlider(int slider) {
    const SliderRec& s = m_.Sliders[slider];
    // A slider that can neither drive nor has an extension is refused with nothing changed.
    if (!SliderCanDrive(m_, slider) && !s.HasExtension) return false;
    ConfirmExtension(slider);
    ConfirmOrdinarySlider(m_, slider);
    return true;
}

bool MechanismBuilder::MakeDriverSlider(int slider, double velocity, double accel) {
    if (!SliderCanDrive(m_, slider)) return false;
    // Does nothing for a slider without an extension. Otherwise the extension is confirmed before
    // the drive is set, so a false result from the next call can come after that edit.
    ConfirmExtension(slider);
    return ConfirmDrivingSlider(m_, slider, velocity, accel);
}

bool MechanismBuilder::ConfirmGear(int gear) {
    // The edit carries a diameter, so the radius is doubled before rounding, not after.
    return ConfirmGear(gear, AsShown(2 * m_.Gears[gear].Radius));
}

bool MechanismBuilder::ConfirmGear(int gear, double diameter) {
    GearEdit edit;
    edit.Diameter = diameter;
    return tavolin::ConfirmGear(m_, gear, edit) == EditResult::Done;
}

bool MechanismBuilder::MakeDriverGear(int gear, double omega, double alpha) {
    GearEdit edit;
    edit.Driving = true;
    edit.Diameter = AsShown(2 * m_.Gears[gear].Radius);
    edit.Omega = omega;
    edit.Alpha = alpha;
    return tavolin::ConfirmGear(m_, gear, edit) == EditResult::Done;
}

bool MechanismBuilder::MakeDriverGearRelative(int gear, int refBar, double relOmega,
                                              double relAlpha) {
    // The gear's centre must lie on the reference bar. The gear number itself is used as an index
    // unchecked, so the caller has to pass one in use.
    if (!m_.Bars.inUse(refBar) || !PointOnBar(m_, m_.Gears[gear].Center, refBar)) return false;
    GearEdit edit;
    edit.Driving = true;
    edit.Diameter = AsShown(2 * m_.Gears[gear].Radius);
    edit.Omega = relOmega;
    edit.Alpha = relAlpha;
    // This reference is all that separates the edit from the one MakeDriverGear builds; the speed
    // and acceleration fields are the same.
    edit.RefBar = refBar;
    return tavolin::ConfirmGear(m_, gear, edit) == EditResult::Done;
}

}  // namespace tavolin::testing
