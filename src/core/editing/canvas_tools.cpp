/*
 * Turns single canvas clicks into points, bars, sliders, gears and fixed connections in the
 * mechanism tables. A tool hit-tests the click, then refuses it or makes the records, and keeps
 * what an unfinished element has picked so far in EditorState for the next click to complete.
 * Records are numbered from 1, and a new one takes count() + 1. Capacity and geometry are tested
 * before the first record is written, so a refused click leaves no half-made element. New bars and
 * tracks are offered as guides to sliders that have none.
 */
#include "core/editing/canvas_tools.h"

#include <cmath>

#include "core/model/predicates.h"
#include "core/drawing/render.h"
#include "core/editing/hit_tests.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

double Distance(const PointRec& a, const PointRec& b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// Appends a point with zero velocity and acceleration; the caller has made
// sure there is room.
int NewPoint(Mechanism& m, double x, double y, bool known, bool joint, bool fixed) {
    // With 4 points in the table the new one gets number 5, which is also used to build its name.
    const int n = m.Points.count() + 1;
    SetPoint(m, n, ElementName(kPointWord, n), n, x, y, 0, 0, 0, 0, known, joint, fixed);
    return n;
}

// Room for a new point, and for its ArbPoints record and a projection when it
// is to be snapped onto bar `snap` (> 0).
bool CanPlace(const Mechanism& m, int snap) {
    if (m.Points.full()) return false;
    if (snap < 1) return true;
    const PointRec& a = m.Points[m.Bars[snap].EndA];
    const PointRec& b = m.Points[m.Bars[snap].EndB];
    // Ends at the same place give no direction to project onto.
    return !m.ArbPoints.full() && !(a.X == b.X && a.Y == b.Y);
}

// A new point at (x, y), or, when `snap` > 0, at the click projected onto that
// bar and carried by it. -1 when CanPlace refuses.
int PlacePoint(Mechanism& m, EditorState& e, double x, double y, int snap, bool known, bool fixed) {
    // Refusing first leaves the tables and the last snap result untouched. AddArbPoint comes at
    // the end because it takes the number of the point just made.
    if (!CanPlace(m, snap)) return -1;
    if (snap > 0) {
        ProjectOnBar(m, e, snap, x, y);
        x = e.SnapX;
        y = e.SnapY;
    }
    const int n = NewPoint(m, x, y, known, true, fixed);
    if (snap > 0) AddArbPoint(m, snap, n);
    return n;
}

// A joint that is neither known nor fixed. A `snap` below 1 means no bar, so callers can pass
// HitBar's result straight on.
int NewJoint(Mechanism& m, EditorState& e, double x, double y, int snap) {
    return PlacePoint(m, e, x, y, snap, false, false);
}

// Bar NewBarStart -> NewBarEnd as the bar tool makes it.
void MakeBar(Mechanism& m, EditorState& e, double tol) {
    // Both ends must be set in EditorState and a bar record must be free before the call; nothing
    // is tested here.
    const int n = m.Bars.count() + 1;
    const PointRec& a = m.Points[e.NewBarStart];
    const PointRec& b = m.Points[e.NewBarEnd];
    SetBar(m, n, ElementName(kBarWord, n), n, e.NewBarStart, e.NewBarEnd, Distance(a, b),
           NewBarAngle(a.X, a.Y, b.X, b.Y), 0, 0, true, false, false, false, false, true, false,
           false, false);
    // Must follow SetBar, because the bar is looked up by its number.
    AttachSlidersToTrack(m, tol, n);
}

// A point reference left over from an earlier click that no longer names a
// point counts as none.
void DropStale(const Mechanism& m, Ref& point) {
    if (!m.Points.inUse(point)) point = 0;
}

}  // namespace

// An existing point wins over a bar under the same click, so a new pivot is made only where no
// point was hit. Success clears PendingPoint, which abandons a half-drawn bar or track.
bool ClickFixedPoint(Mechanism& m, EditorState& e, double x, double y, double tol) {
    const int p = HitPoint(m, x, y, tol);
    const int b = HitBar(m, x, y, tol);
    if (p < 1) {
        if (PlacePoint(m, e, x, y, b, true, true) < 0) return false;
        e.PendingPoint = 0;
        return true;
    }
    PointRec& pt = m.Points[p];
    if (!pt.IsJoint) return false;  // a track end
    // A pivot stands still, so velocity and acceleration from its time as a moving joint are
    // cleared.
    pt.Vx = pt.Vy = pt.Ax = pt.Ay = 0;
    pt.Known = pt.IsJoint = pt.IsFixed = true;
    e.PendingPoint = 0;
    return true;
}

bool ClickBar(Mechanism& m, EditorState& e, double x, double y, double tol) {
    const int p = HitPoint(m, x, y, tol);
    const int b = HitBar(m, x, y, tol);
    if (p >= 1) {
        // A block carrying an extension bar takes no other bar at its pin.
        const int s = FindSliderAtPoint(m, p);
        // ClickSlider gives a new slider its pin for both points, so ExtPoint equals the pin until
        // ClickSliderWithBar moves it to the far end.
        if (s > 0 && m.Sliders[s].ExtPoint != p) return false;
    } else if (b > 0) {
        // Only ordinary bars take new joints on them.
        const BarRec& bar = m.Bars[b];
        // One joint end is enough; a bar with no joint at either end is refused like a track.
        if (bar.IsTrack || bar.IsExtension ||
            !(m.Points[bar.EndA].IsJoint || m.Points[bar.EndB].IsJoint))
            return false;
    }
    DropStale(m, e.PendingPoint);
    if (e.PendingPoint == 0) {
        const int start = p >= 1 ? p : NewJoint(m, e, x, y, b);
        if (start < 1) return false;
        e.NewBarStart = e.PendingPoint = static_cast<Ref>(start);
        return true;
    }
    e.NewBarStart = e.PendingPoint;
    // A second click on the start point would give a bar without length. A full bar table is
    // caught here too, before NewJoint could leave a point without its bar.
    if (p == e.PendingPoint || m.Bars.full()) return false;
    if (p >= 1) {
        // A bar that already runs through both points is not doubled.
        if (FindBarThroughPoints(m, p, e.NewBarStart) > 0) return false;
        e.NewBarEnd = static_cast<Ref>(p);  // a fan: the start stays
    } else {
        const int n = NewJoint(m, e, x, y, b);
        if (n < 1) return false;
        // With start 3, a click on point 5 makes bar 3-5 and keeps 3 pending. A click on an empty
        // place that makes point 6 then gives bar 3-6 and leaves 6 pending.
        e.PendingPoint = e.NewBarEnd = static_cast<Ref>(n);  // a chain goes on from n
    }
    MakeBar(m, e, tol);
    return true;
}

bool ClickTrack(Mechanism& m, EditorState& e, double x, double y, double tol) {
    if (HitPoint(m, x, y, tol) > 0) return false;
    DropStale(m, e.PendingPoint);
    // The first click needs room for a point only, the second for the track as well. Testing both
    // before NewPoint keeps a refused second click from leaving a stray end.
    if (m.Points.full() || (e.PendingPoint != 0 && m.Bars.full())) return false;
    // Known but not a joint: ClickFixedPoint and ClickGear refuse track ends by this cleared
    // IsJoint.
    const int n = NewPoint(m, x, y, true, false, false);
    if (e.PendingPoint == 0) {
        e.NewBarStart = e.PendingPoint = static_cast<Ref>(n);
        return true;
    }
    e.NewBarEnd = static_cast<Ref>(n);
    e.PendingPoint = 0;
    const int t = m.Bars.count() + 1;
    SetBar(m, t, ElementName(kTrackWord, t), t, e.NewBarStart, e.NewBarEnd, 0, 0, 0, 0, true, true,
           true, true, true, true, false, true, false);
    // The length went in as 0 because BarLength takes the track's number and so needs the record
    // in place.
    m.Bars[t].Length = BarLength(m, t);
    AttachSlidersToTrack(m, tol, t);
    const PointRec& a = m.Points[e.NewBarStart];
    const PointRec& b = m.Points[e.NewBarEnd];
    m.Bars[t].Angle = NewBarAngle(a.X, a.Y, b.X, b.Y);
    return true;
}

bool ClickArbPoint(Mechanism& m, EditorState& e, double x, double y, double tol) {
    const int p = HitPoint(m, x, y, tol);
    const int b = HitBar(m, x, y, tol);
    // A point under the click refuses it even when a bar is hit too.
    if (p > 0 || b < 1) return false;
    return NewJoint(m, e, x, y, b) > 0;
}

bool ClickSlider(Mechanism& m, EditorState& e, double x, double y, double tol) {
    // Cleared first so that a refused click reads as no slider; ClickSliderWithBar decides by this
    // flag.
    e.SliderCreated = false;
    const int p = HitPoint(m, x, y, tol);
    const int b = HitBar(m, x, y, tol);
    if (m.Sliders.full()) return false;
    // A track end is no joint, so a click there is handled as a click on the bar and gets a new
    // pin.
    const bool onJoint = p >= 1 && m.Points[p].IsJoint;
    int pin = p;
    if (!onJoint) {
        // The block slides along b: its pin is on b but not carried by it.
        if (b < 1 || m.Points.full() || !ProjectOnBar(m, e, b, x, y)) return false;
        pin = NewPoint(m, e.SnapX, e.SnapY, false, true, false);
    }
    const int k = m.Sliders.count() + 1;
    SetSlider(m, k, ElementName(kSliderWord, k), k, pin, pin, 0, 0, 0, 0, false, b,
              b > 0 ? m.Bars[b].Name : std::string(), false, false, false);
    // A bar that happens to lie under the joint is not kept as guide. Guide has to be 0 for
    // AttachSlidersToTrack to pick the slider up later.
    if (onJoint) {
        // Its guide comes later, with a bar or track drawn through its point.
        m.Sliders[k].Guide = 0;
        m.Sliders[k].GuideName.clear();
        e.AwaitingExtensionEnd = false;
    }
    e.SliderCreated = true;
    return true;
}

bool ClickSliderWithBar(Mechanism& m, EditorState& e, double x, double y, double tol) {
    if (!e.AwaitingExtensionEnd) {
        ClickSlider(m, e, x, y, tol);
        // Set after the call, because ClickSlider clears this flag when the block goes on a joint.
        if (e.SliderCreated) e.AwaitingExtensionEnd = true;
        return e.SliderCreated;
    }
    // The waiting block is taken to be the last slider, since new ones go to the end of the table.
    const int s = m.Sliders.count();
    if (s < 1 || m.Sliders[s].HasExtension) {
        // The block waited for has been deleted meanwhile.
        e.AwaitingExtensionEnd = false;
        return false;
    }
    const int q = HitPoint(m, x, y, tol);
    const int b = HitBar(m, x, y, tol);
    // A refusal here keeps the tool waiting, so the next click can try another place. CanPlace has
    // already ruled out a failing NewJoint, so `far` names a point below.
    if (m.Bars.full() || (q < 1 && !CanPlace(m, b))) return false;
    e.AwaitingExtensionEnd = false;
    const int far = q >= 1 ? q : NewJoint(m, e, x, y, b);

    SliderRec& sl = m.Sliders[s];
    const int pin = sl.Point;
    sl.ExtPoint = static_cast<Ref>(far);
    sl.ExtLength = Distance(m.Points[pin], m.Points[far]);
    sl.HasExtension = sl.ExtLengthKnown = true;
    const int n = m.Bars.count() + 1;
    // The extension bar takes its slider's name instead of a numbered one of its own.
    SetBar(m, n, sl.Name, n, pin, far, sl.ExtLength, 0, 0, 0, false, false, false, false, false,
           false, false, false, true);
    AttachSlidersToTrack(m, tol, n);
    BarRec& bar = m.Bars[n];
    bar.Length = BarLength(m, n);
    bar.LengthKnown = true;
    const PointRec& a = m.Points[pin];
    const PointRec& f = m.Points[far];
    bar.Angle = NewBarAngle(a.X, a.Y, f.X, f.Y);
    return true;
}

bool PreviewExtensionBar(Mechanism& m, Surface& s, double x, double y) {
    const int k = m.Sliders.count();
    if (k < 1) return false;
    const int g = m.Sliders[k].Guide;
    if (!m.Bars.inUse(g)) return false;
    const PointRec& a = m.Points[m.Bars[g].EndA];
    const PointRec& b = m.Points[m.Bars[g].EndB];
    const double gx = b.X - a.X, gy = b.Y - a.Y;
    const double len2 = gx * gx + gy * gy;
    if (len2 == 0) return false;
    // With the guide from (0, 0) to (10, 0) and the mouse at (4, 3), t is 40 / 100 = 0.4 and the
    // pin goes to (4, 0). t is not held to 0..1: a mouse at (15, 3) gives 1.5 and puts the block
    // beyond the guide's end.
    const double t = ((x - a.X) * gx + (y - a.Y) * gy) / len2;
    PointRec& pin = m.Points[m.Sliders[k].Point];
    pin.X = a.X + t * gx;
    pin.Y = a.Y + t * gy;
    // The redraw reads the moved pin from the tables, and the orange line must come after it to
    // stay on top.
    RedrawMechanism(m, s);
    s.setPenWidth(3);
    s.line(pin.X, pin.Y, x, y, colors::kOrange);
    s.flush();
    return true;
}

bool ClickGear(Mechanism& m, EditorState& e, double x, double y, double tol) {
    // The centre is searched within twice the tolerance. A track end refuses the click, the second
    // click included.
    const int p = HitPoint(m, x, y, 2 * tol);
    if (p >= 1 && !m.Points[p].IsJoint) return false;
    DropStale(m, e.PendingGearCentre);
    if (e.PendingGearCentre == 0) {
        const int centre = p >= 1 ? p : NewJoint(m, e, x, y, HitBar(m, x, y, 2 * tol));
        if (centre < 1) return false;
        e.PendingGearCentre = static_cast<Ref>(centre);
        return true;
    }
    const int centre = e.PendingGearCentre;
    const PointRec& c = m.Points[centre];
    const double r = std::sqrt((x - c.X) * (x - c.X) + (y - c.Y) * (y - c.Y));
    if (r == 0 || m.Gears.full()) return false;  // a gear needs a pitch circle

    // The existing gear the new one nearly touches, externally or internally;
    // the nearest wins, external before internal for the same gear.
    const float ftol = static_cast<float>(tol);
    int partner = 0;
    bool external = false;
    // Starts above the gaps the loop accepts, so the first match is taken. hp keeps that partner's
    // centre distance for the radius below.
    double dmin = tol + 100, hp = 0;
    for (int j = 1; j <= m.Gears.count(); ++j) {
        const double h = Distance(m.Points[m.Gears[j].Center], c);
        const double rj = m.Gears[j].Radius;
        const double ext = std::fabs(h - (r + rj));
        if (static_cast<float>(ext) < ftol) {
            // The strict comparison keeps the earlier gear when two gaps are equal.
            if (ext < dmin) partner = j, external = true, dmin = ext, hp = h;
        } else {
            const double in = std::fabs(h - std::fabs(r - rj));
            if (static_cast<float>(in) < ftol && in < dmin)
                partner = j, external = false, dmin = in, hp = h;
        }
    }
    // Tested before SetGear, so that no gear is added without the mesh it needs. The centre stays
    // pending.
    if (partner > 0 && m.GearMeshes.full()) return false;

    const int k = m.Gears.count() + 1;
    SetGear(m, k, centre, 0, 0, r, 0, 0, false, false, false);
    if (partner > 0) {
        // The radius that makes the pair mesh exactly at their centre distance.
        const double rp = m.Gears[partner].Radius;
        // External: hp 5 and rp 2 turn a clicked radius of 3.1 into 3. Internal with rp 5 and hp
        // 3: a clicked 2.1 becomes 5 - 3 = 2 inside the partner, a clicked 8.1 becomes 5 + 3 = 8
        // around it.
        m.Gears[k].Radius = external ? hp - rp : (r > rp ? rp + hp : rp - hp);
        SetGearMesh(m, m.GearMeshes.count() + 1, partner, k, external);
    }
    e.PendingGearCentre = 0;
    return true;
}

std::string ClickFixBars(Mechanism& m, EditorState& e, double x, double y, double tol) {
    const int b = HitBar(m, x, y, tol);
    // The bar picked first may have been deleted since that click.
    if (!m.Bars.inUse(e.FixFirstBar)) e.FixFirstBar = 0;
    if (b < 1 || b == e.FixFirstBar) return {};
    if (e.FixFirstBar == 0) {
        e.FixFirstBar = static_cast<Ref>(b);
        return std::string(hints::kBarPicked);
    }
    // Refusals from here on keep the first bar picked, so another partner can be clicked.
    if (BarsFixed(m, b, e.FixFirstBar)) return std::string(hints::kBarsAlreadyFixed);
    const int d = CommonPointOfBars(m, e.FixFirstBar, b);
    if (d < 0 || m.BarFixes.full()) return {};

    BarFixRec f;
    f.BarA = e.FixFirstBar;
    f.BarB = static_cast<Ref>(b);
    f.Point = static_cast<Ref>(d);
    // The directions are taken to the other ends; a common point carried by
    // one of the two bars (its first ArbPoints record) looks along that bar
    // to its EndB.
    const int arb = FindArbPoint(m, d);
    const int carrier = arb > 0 ? m.ArbPoints[arb].Bar : 0;
    // If common point 7 is carried by the first bar, whose EndB is 2, and the second bar runs from
    // 7 to 9, farA is 2 and farB is 9.
    const int farA = carrier == f.BarA ? m.Bars[f.BarA].EndB : OtherEnd(m, f.BarA, d);
    const int farB = carrier == f.BarB ? m.Bars[f.BarB].EndB : OtherEnd(m, f.BarB, d);
    if (farA < 1 || farB < 1) return {};
    f.FarA = static_cast<Ref>(farA);
    f.FarB = static_cast<Ref>(farB);
    f.FixAngle = JointAngle(m, farA, d, farB);
    m.BarFixes.append(f);
    e.FixFirstBar = 0;
    return std::string(hints::kBarsFixed);
}

namespace {

// Shared by both picking orders; only the text for an existing connection differs. Refusals leave
// FixFirstPick set, so the user can go on to another partner.
std::string FixGearToBar(Mechanism& m, EditorState& e, int gear, int bar,
                         std::string_view alreadyFixed) {
    if (GearBarFixed(m, gear, bar)) return std::string(alreadyFixed);
    if (!PointOnBar(m, m.Gears[gear].Center, bar)) return std::string(hints::kCentreNotOnBar);
    if (m.GearFixes.full()) return {};
    GearFixRec f;
    f.Bar = static_cast<Ref>(bar);
    f.Gear = static_cast<Ref>(gear);
    // Bar minus gear, in that order: a bar at 1.5 and a gear at 0.5 store 1.
    f.FixAngle = m.Bars[bar].Angle - m.Gears[gear].Angle;
    f.Point = m.Bars[bar].EndA;
    m.GearFixes.append(f);
    e.FixFirstPick = 0;
    return std::string(hints::kGearBarFixed);
}

}  // namespace

std::string ClickFixGearBar(Mechanism& m, EditorState& e, double x, double y, double tol) {
    const int b = HitBar(m, x, y, tol);
    const int g = HitGear(m, x, y, tol);
    // FixFirstPick is a gear number or a bar number depending on FixFirstIsGear, so the stale test
    // must ask the matching table.
    if (e.FixFirstIsGear ? !m.Gears.inUse(e.FixFirstPick) : !m.Bars.inUse(e.FixFirstPick))
        e.FixFirstPick = 0;
    if (e.FixFirstPick == 0) {
        // A bar under the click wins over a gear.
        if (b > 0) {
            e.FixFirstPick = static_cast<Ref>(b);
            e.FixFirstIsGear = false;
            return std::string(hints::kBarPicked);
        }
        if (g > 0) {
            e.FixFirstPick = static_cast<Ref>(g);
            e.FixFirstIsGear = true;
            return std::string(hints::kGearPicked);
        }
        return {};
    }
    // The second click prefers the kind still lacking: a bar after a gear, a gear after a bar.
    // Only when that kind is not hit does a click on the same kind replace the pick.
    if (e.FixFirstIsGear) {
        if (b > 0) return FixGearToBar(m, e, e.FixFirstPick, b, hints::kGearFirstAlreadyFixed);
        if (g < 1) return {};
        e.FixFirstPick = static_cast<Ref>(g);
        return std::string(hints::kGearChanged);
    }
    if (g > 0) return FixGearToBar(m, e, g, e.FixFirstPick, hints::kBarFirstAlreadyFixed);
    if (b < 1) return {};
    e.FixFirstPick = static_cast<Ref>(b);
    return std::string(hints::kBarChanged);
}

// Runs for ordinary and extension bars as well as tracks, after the bar is in its table. A guide
// already set is kept, so the first bar near the slider's point wins. Guide and GuideName must
// change together.
void AttachSlidersToTrack(Mechanism& m, double tol, int bar) {
    for (SliderRec& s : m.Sliders) {
        if (s.Guide != 0 || !PointNearBar(m, tol, s.Point, bar)) continue;
        s.Guide = static_cast<Ref>(bar);
        s.GuideName = m.Bars[bar].Name;
    }
}

}  // namespace tavolin
