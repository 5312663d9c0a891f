// Element queries, record writers, deletion and renumbering.
#include "core/model/queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model/predicates.h"

namespace tavolin {

// ---- Queries ----

double BarX1(const Mechanism& m, int bar) { return m.Points[m.Bars[bar].EndA].X; }
double BarX2(const Mechanism& m, int bar) { return m.Points[m.Bars[bar].EndB].X; }
double BarY1(const Mechanism& m, int bar) { return m.Points[m.Bars[bar].EndA].Y; }
double BarY2(const Mechanism& m, int bar) { return m.Points[m.Bars[bar].EndB].Y; }

namespace {
// Straight-line distance from the current coordinates; the stored bar lengths play no part.
double PointDistance(const Mechanism& m, int p, int q) {
    const double dx = m.Points[p].X - m.Points[q].X;
    const double dy = m.Points[p].Y - m.Points[q].Y;
    return std::sqrt(dx * dx + dy * dy);
}

template <class List>
bool InList(const List& list, int element) {
    for (Ref e : list)
        if (e == element) return true;
    return false;
}
}  // namespace

// Measured between the two ends as they stand now, so it can differ from the stored Length field,
// which ArbPointDistance uses instead.
double BarLength(const Mechanism& m, int bar) {
    return PointDistance(m, m.Bars[bar].EndA, m.Bars[bar].EndB);
}

bool IsDriverBar(const Mechanism& m, int bar) { return InList(m.DriverBars, bar); }
bool IsDriverSlider(const Mechanism& m, int slider) { return InList(m.DriverSliders, slider); }
bool IsDriverGear(const Mechanism& m, int gear) { return InList(m.DriverGears, gear); }

// Records are numbered from 1, so -1 can never be mistaken for a record. If several sliders share
// the point, the lowest number wins; FindArbPoint and FindGearAtPoint work the same way.
int FindSliderAtPoint(const Mechanism& m, int point) {
    for (int i = 1; i <= m.Sliders.count(); ++i)
        if (m.Sliders[i].Point == point) return i;
    return -1;
}

int FindArbPoint(const Mechanism& m, int point) {
    for (int i = 1; i <= m.ArbPoints.count(); ++i)
        if (m.ArbPoints[i].Point == point) return i;
    return -1;
}

int FindGearAtPoint(const Mechanism& m, int point) {
    for (int i = 1; i <= m.Gears.count(); ++i)
        if (m.Gears[i].Center == point) return i;
    return -1;
}

// Decided by the records alone: a point is on the bar when it is one of its ends or has a
// carried-point record naming the bar. A point that merely lies on the line by its coordinates
// does not count.
bool PointOnBar(const Mechanism& m, int point, int bar) {
    const BarRec& b = m.Bars[bar];
    if (point == b.EndA || point == b.EndB) return true;
    for (const ArbPointRec& r : m.ArbPoints)
        if (r.Point == point && r.Bar == bar) return true;
    return false;
}

// The ends match in either order, so (2, 7) finds a bar stored as EndA 7, EndB 2.
int FindBarByEnds(const Mechanism& m, int a, int b) {
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const BarRec& bar = m.Bars[i];
        if ((bar.EndA == a && bar.EndB == b) || (bar.EndA == b && bar.EndB == a)) return i;
    }
    return -1;
}

int FindBarThroughPoints(const Mechanism& m, int p1, int p2) {
    // With equal points each bar through that one point would match, so the question is refused.
    if (p1 == p2) return -1;
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (PointOnBar(m, p1, i) && PointOnBar(m, p2, i)) return i;
    return -1;
}

// Searches in the order of the point table, so the result is the known point with the lowest
// number, not the one nearest to an end.
int FindKnownPointOnBar(const Mechanism& m, int bar) {
    for (int i = 1; i <= m.Points.count(); ++i)
        if (m.Points[i].Known && PointOnBar(m, i, bar)) return i;
    return -1;
}

// Works through the gears' centre points. Two gears on the same centre give the first bar through
// that centre.
int FindBarThroughGears(const Mechanism& m, int g1, int g2) {
    const int c1 = m.Gears[g1].Center;
    const int c2 = m.Gears[g2].Center;
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (PointOnBar(m, c1, i) && PointOnBar(m, c2, i)) return i;
    return -1;
}

double GearCentreDistance(const Mechanism& m, int g1, int g2) {
    return PointDistance(m, m.Gears[g1].Center, m.Gears[g2].Center);
}

// The candidates are the four ends, those of bar1 before those of bar2, and EndA before EndB; the
// first that also lies on the other bar is returned.
int CommonPointOfBars(const Mechanism& m, int bar1, int bar2) {
    const BarRec& b1 = m.Bars[bar1];
    const BarRec& b2 = m.Bars[bar2];
    if (PointOnBar(m, b1.EndA, bar2)) return b1.EndA;
    if (PointOnBar(m, b1.EndB, bar2)) return b1.EndB;
    if (PointOnBar(m, b2.EndA, bar1)) return b2.EndA;
    if (PointOnBar(m, b2.EndB, bar1)) return b2.EndB;
    return -1;
}

// Finds the n-th fix at the point, counted in table order. With fewer than n fixes the result is
// their number instead of a record number: with two fixes at the point, n = 2 gives the second
// one's record, while n = 3 gives the count 2. With n = 0 the result is always the count, because
// found is at least 1 when compared.
int FindFixAtPoint(const Mechanism& m, int point, int n) {
    int found = 0;
    for (int i = 1; i <= m.BarFixes.count(); ++i) {
        if (m.BarFixes[i].Point != point) continue;
        ++found;
        if (found == n) return i;
    }
    return found;
}

bool BarInFix(const Mechanism& m, int bar) {
    for (const BarFixRec& f : m.BarFixes)
        if (f.BarA == bar || f.BarB == bar) return true;
    return false;
}

bool GearBarFixed(const Mechanism& m, int gear, int bar) {
    for (const GearFixRec& f : m.GearFixes)
        if (f.Gear == gear && f.Bar == bar) return true;
    return false;
}

// A non-zero kind compares the bar of each record, zero its gear; RemoveGearBarFixes reads kind
// the same way.
bool InGearBarFix(const Mechanism& m, int element, int kind) {
    for (const GearFixRec& f : m.GearFixes)
        if ((kind != 0 ? f.Bar : f.Gear) == element) return true;
    return false;
}

// The signed angle at p2 between the directions to p1 and p3. Its size comes from the law of
// cosines on the three distances, its sign from PointSide. Fewer than three distinct points give
// 0.
double JointAngle(const Mechanism& m, int p1, int p2, int p3) {
    if (p1 == p2 || p2 == p3 || p1 == p3) return 0;
    const double a = PointDistance(m, p1, p2);
    const double b = PointDistance(m, p3, p2);
    const double c = PointDistance(m, p1, p3);
    // Two distinct points on the same spot leave the angle undefined; it is
    // taken as 0 rather than dividing by zero.
    if (a == 0 || b == 0) return 0;
    // The cosine of the angle at p2, c being the side opposite. With a = 3, b = 4, c = 5 it is (16
    // + 9 - 25) / 24 = 0, a right angle.
    const double cs = (b * b + a * a - c * c) / (2 * a * b);
    // Near 1 or -1 the root below approaches zero, and rounding can even push the cosine past 1.
    // The limit cuts off angles under about 0.0045 radians, which become exactly 0.
    if (cs > 0.99999) return 0;
    // A straight angle is pi whichever way the line runs: the side test would
    // call a point on a line running to -x or straight up "left" and give -pi,
    // outside (-pi, pi].
    if (cs < -0.99999) return kPi;
    // The arc cosine written with atan. For cs = 0.5 the quotient is about -0.577, its atan is
    // -pi/6, and adding pi/2 gives pi/3.
    const double theta = std::atan(-cs / std::sqrt(1 - cs * cs)) + kHalfPi;
    return PointSide(m, p1, p2, p3) ? theta : -theta;
}

namespace {
// The ArbPoints record that carries the point on this bar. A point carried by
// two bars has a record for each; the one of the other bar must not be read.
int FindArbRecordOnBar(const Mechanism& m, int point, int bar) {
    for (int i = 1; i <= m.ArbPoints.count(); ++i)
        if (m.ArbPoints[i].Point == point && m.ArbPoints[i].Bar == bar) return i;
    return -1;
}
}  // namespace

// Mode 0 reads the point's distance from EndA; any other mode moves the point to the given
// distance and records it. The result is the distance, or -1 when the point is not on the bar or
// cannot be moved there.
double ArbPointDistance(Mechanism& m, int point, int bar, double distance, int mode) {
    if (!PointOnBar(m, point, bar)) return -1;
    const BarRec& b = m.Bars[bar];
    const bool isEnd = point == b.EndA || point == b.EndB;
    if (mode == 0) {
        if (point == b.EndA) return 0;
        if (point == b.EndB) return b.Length;
        // The ends have returned above and PointOnBar holds, so a record for this bar exists and
        // the index is not -1. Reading also marks that record as confirmed, which is why the
        // mechanism is not const.
        ArbPointRec& r = m.ArbPoints[FindArbRecordOnBar(m, point, bar)];
        r.Confirmed = true;
        return r.Distance;
    }
    // An end cannot be moved along its own bar, and a distance past the stored length is refused.
    // Nothing has been changed at this point.
    if (b.Length < distance || isEnd) return -1;
    // On a bar of length 0 (only distance <= 0 gets here) the point goes to
    // EndA instead of dividing by zero.
    const double t = b.Length != 0 ? distance / b.Length : 0.0;
    const PointRec& e1 = m.Points[b.EndA];
    const PointRec& e2 = m.Points[b.EndB];
    PointRec& p = m.Points[point];
    // Interpolates between the ends by the share of the stored length. With Length 200, distance
    // 50 and ends at X 10 and 210, t is 0.25 and X becomes 60. If the ends are currently not
    // Length apart, the point keeps the proportion rather than the absolute distance.
    p.X = e1.X + (e2.X - e1.X) * t;
    p.Y = e1.Y + (e2.Y - e1.Y) * t;
    // PointOnBar holds and the point is not an end, so its record exists.
    m.ArbPoints[FindArbRecordOnBar(m, point, bar)].Distance = distance;
    return distance;
}

// ---- Record writers ----

namespace {
// Readies slot `index` of a table for a writer: a record in use is kept as it
// is, slot count + 1 is appended cleared. False for any other index.
template <class T>
bool ReadySlot(T& table, int index) {
    // A record in use is not cleared, so fields a writer does not set survive an overwrite:
    // Confirmed in SetArbPoint, RefBar and IsRelative in SetGear.
    if (table.inUse(index)) return true;
    // Tables grow by one record at a time without gaps: with three records, 4 is appended while 5
    // is refused.
    if (index != table.count() + 1 || table.full()) return false;
    // Wipes whatever the slot held before it counts as in use, so a new record starts with its
    // unwritten fields cleared.
    table[index] = {};
    table.setCount(index);
    return true;
}
}  // namespace

bool SetPoint(Mechanism& m, int index, const std::string& name, int id, double x, double y,
              double vx, double vy, double ax, double ay, bool known, bool joint, bool fixed) {
    // A refused index leaves the mechanism unchanged; the other writers begin with the same step.
    if (!ReadySlot(m.Points, index)) return false;
    PointRec& p = m.Points[index];
    p.Name = name;
    p.Id = static_cast<Ref>(id);
    p.X = x;
    p.Y = y;
    p.Vx = vx;
    p.Vy = vy;
    p.Ax = ax;
    p.Ay = ay;
    p.Known = known;
    p.IsJoint = joint;
    p.IsFixed = fixed;
    return true;
}

bool SetArbPoint(Mechanism& m, int index, int point, int bar, double distance, int refpoint) {
    if (!ReadySlot(m.ArbPoints, index)) return false;
    ArbPointRec& r = m.ArbPoints[index];
    r.Point = static_cast<Ref>(point);
    r.Bar = static_cast<Ref>(bar);
    r.Distance = distance;
    r.RefPoint = static_cast<Ref>(refpoint);
    return true;
}

bool SetBar(Mechanism& m, int index, const std::string& name, int id, int endA, int endB,
            double length, double angle, double omega, double alpha, bool lengthKnown,
            bool omegaKnown, bool angleKnown, bool alphaKnown, bool solved, bool guideLocked,
            bool confirmed, bool isTrack, bool isExtension) {
    if (!ReadySlot(m.Bars, index)) return false;
    BarRec& b = m.Bars[index];
    b.Name = name;
    b.Id = static_cast<Ref>(id);
    b.EndA = static_cast<Ref>(endA);
    b.EndB = static_cast<Ref>(endB);
    b.Length = length;
    b.Angle = angle;
    b.Omega = omega;
    b.Alpha = alpha;
    b.LengthKnown = lengthKnown;
    b.OmegaKnown = omegaKnown;
    b.AngleKnown = angleKnown;
    b.AlphaKnown = alphaKnown;
    b.Solved = solved;
    b.GuideLocked = guideLocked;
    b.Confirmed = confirmed;
    b.IsTrack = isTrack;
    b.IsExtension = isExtension;
    return true;
}

bool SetSlider(Mechanism& m, int index, const std::string& name, int id, int extpoint, int point,
               double position, double velocity, double accel, double extlength,
               bool extlengthknown, int guide, const std::string& guidename, bool hasextension,
               bool known, bool confirmed) {
    if (!ReadySlot(m.Sliders, index)) return false;
    SliderRec& s = m.Sliders[index];
    s.Name = name;
    s.Id = static_cast<Ref>(id);
    s.ExtPoint = static_cast<Ref>(extpoint);
    s.Point = static_cast<Ref>(point);
    s.Position = position;
    s.Velocity = velocity;
    s.Accel = accel;
    s.ExtLength = extlength;
    s.ExtLengthKnown = extlengthknown;
    s.Guide = static_cast<Ref>(guide);
    // Stored as given and not looked up from guide, so the caller must pass a matching pair.
    // DeleteBar later renews the name whenever it shifts the guide's number.
    s.GuideName = guidename;
    s.HasExtension = hasextension;
    s.Known = known;
    s.Confirmed = confirmed;
    return true;
}

bool SetGear(Mechanism& m, int index, int center, double spare1, double spare2, double radius,
             double omega, double alpha, bool omegaknown, bool alphaknown, bool solved) {
    if (!ReadySlot(m.Gears, index)) return false;
    GearRec& g = m.Gears[index];
    // A gear's Id is its table index; the writers for points, bars and sliders take the Id from
    // the caller.
    g.Id = static_cast<Ref>(index);
    g.Center = static_cast<Ref>(center);
    g.Spare1 = spare1;
    g.Spare2 = spare2;
    g.Radius = radius;
    g.Omega = omega;
    g.Alpha = alpha;
    g.OmegaKnown = omegaknown;
    g.AlphaKnown = alphaknown;
    g.Solved = solved;
    return true;
}

bool SetGearMesh(Mechanism& m, int index, int gearA, int gearB, bool external) {
    if (!ReadySlot(m.GearMeshes, index)) return false;
    GearMeshRec& r = m.GearMeshes[index];
    r.GearA = static_cast<Ref>(gearA);
    r.GearB = static_cast<Ref>(gearB);
    r.External = external;
    return true;
}

// Appends a record that carries the point on the bar, with the distance measured from the present
// coordinates and EndA as reference point. The point itself is not moved. A full table gives -1.
int AddArbPoint(Mechanism& m, int bar, int point) {
    const int index = m.ArbPoints.count() + 1;
    const int endA = m.Bars[bar].EndA;
    if (!SetArbPoint(m, index, point, bar, PointDistance(m, endA, point), endA)) return -1;
    return index;
}

// ---- Deletion and list maintenance ----

namespace {
// Decrements a reference above the deleted record k.
inline void Renumber(Ref& ref, int k) {
    // After record 3 is deleted, 5 becomes 4 and 2 stays. A reference equal to k is left alone and
    // would then name the record that moved into place k, so callers deal with those references
    // first.
    if (ref > k) --ref;
}

// Removes record k of a driver list's table and decrements the entries above k.
template <class List>
void RenumberList(List& list, int k) {
    for (Ref& e : list) Renumber(e, k);
}

// Removes record k; the records that move down take their new numbers as Id.
template <class T>
void RemoveAndRenumberIds(T& table, int k) {
    table.removeAt(k);
    // Records below k have not moved, so their Ids still hold.
    for (int i = k; i <= table.count(); ++i) table[i].Id = static_cast<Ref>(i);
}

template <class T, class Pred>
void RemoveWhere(T& table, Pred match) {
    // The count is read again on each turn because removals shrink the table.
    for (int i = 1; i <= table.count();) {
        if (match(table[i]))
            table.removeAt(i);  // the next record moved into i: look at it again
        else
            ++i;
    }
}
}  // namespace

void RemoveDriver(Mechanism& m, int element, int kind) {
    auto remove = [element](auto& list) {
        for (int i = 1; i <= list.count(); ++i) {
            if (list[i] != element) continue;
            // The last entry fills the gap, so the order of the list is not kept: removing 2 from
            // 2, 5, 7 leaves 7, 5. If the entry is itself the last, it is copied onto itself and
            // then zeroed.
            list[i] = list[list.count()];
            list[list.count()] = 0;
            list.setCount(list.count() - 1);
            return;
        }
    };
    if (kind == kDriverBar) remove(m.DriverBars);
    else if (kind == kDriverSlider) remove(m.DriverSliders);
    else if (kind == kDriverGear) remove(m.DriverGears);
}

void RemoveBarFixes(Mechanism& m, int bar) {
    RemoveWhere(m.BarFixes, [bar](const BarFixRec& f) { return f.BarA == bar || f.BarB == bar; });
}

void RemoveGearBarFixes(Mechanism& m, int element, int kind) {
    RemoveWhere(m.GearFixes, [element, kind](const GearFixRec& f) {
        return (kind != 0 ? f.Bar : f.Gear) == element;
    });
}

void DeleteArbRecord(Mechanism& m, int index) {
    if (m.ArbPoints.inUse(index)) m.ArbPoints.removeAt(index);
}

bool DeletePoint(Mechanism& m, int point) {
    if (!m.Points.inUse(point)) return false;
    for (const BarRec& b : m.Bars) {
        if (b.EndA != point && b.EndB != point) continue;
        // Still carries a bar: kept, and a fixed pivot becomes a moving joint.
        PointRec& p = m.Points[point];
        if (p.IsFixed) {
            p.IsFixed = false;
            p.Known = false;
        }
        return false;
    }
    for (BarRec& b : m.Bars) {
        Renumber(b.EndA, point);
        Renumber(b.EndB, point);
    }
    for (SliderRec& s : m.Sliders) {
        Renumber(s.ExtPoint, point);
        Renumber(s.Point, point);
    }
    // Every carried-point record of the point goes (there is at most one in a
    // sound model); one left behind would refer to the point moving into its
    // place.
    RemoveWhere(m.ArbPoints, [point](const ArbPointRec& r) { return r.Point == point; });
    for (ArbPointRec& r : m.ArbPoints) {
        Renumber(r.RefPoint, point);
        Renumber(r.Point, point);
    }
    for (GearRec& g : m.Gears) Renumber(g.Center, point);
    for (GearFixRec& f : m.GearFixes) Renumber(f.Point, point);
    for (BarFixRec& f : m.BarFixes) {
        Renumber(f.FarA, point);
        Renumber(f.FarB, point);
        Renumber(f.Point, point);
    }
    RemoveAndRenumberIds(m.Points, point);
    ForgetElement(m.Dyn, DynElement::Point, point);
    return true;
}

void DeleteBar(Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar)) return;
    RemoveAndRenumberIds(m.Bars, bar);
    for (ArbPointRec& r : m.ArbPoints) {
        if (r.Bar == bar)
            r.Bar = 0;  // left for PurgeOrphans
        else
            Renumber(r.Bar, bar);
    }
    RemoveGearBarFixes(m, bar, 1);
    for (GearFixRec& f : m.GearFixes) Renumber(f.Bar, bar);
    RemoveBarFixes(m, bar);
    for (BarFixRec& f : m.BarFixes) {
        Renumber(f.BarA, bar);
        Renumber(f.BarB, bar);
    }
    for (SliderRec& s : m.Sliders) {
        if (s.Guide == bar) {
            s.Guide = 0;
            s.GuideName.clear();
        } else if (s.Guide > bar) {
            --s.Guide;
            s.GuideName = m.Bars[s.Guide].Name;
        }
    }
    // A gear driven relative to the deleted bar loses the relation; one
    // relative to a later bar follows it to its new number.
    for (GearRec& g : m.Gears) {
        if (g.RefBar == bar) {
            g.RefBar = 0;
            g.IsRelative = false;
        } else {
            Renumber(g.RefBar, bar);
        }
    }
    RemoveDriver(m, bar, kDriverBar);
    RenumberList(m.DriverBars, bar);
    ForgetElement(m.Dyn, DynElement::Bar, bar);
    // The bar's own lock goes; a later bar's follows it to its new number.
    std::vector<Ref> locks;
    for (Ref b : m.LockedBars)
        if (b != bar) locks.push_back(static_cast<Ref>(b > bar ? b - 1 : b));
    m.LockedBars = std::move(locks);
}

void DeleteSlider(Mechanism& m, int slider) {
    if (!m.Sliders.inUse(slider)) return;
    RemoveDriver(m, slider, kDriverSlider);
    RenumberList(m.DriverSliders, slider);
    if (m.Sliders[slider].HasExtension) {
        const int ext = FindBarByEnds(m, m.Sliders[slider].Point, m.Sliders[slider].ExtPoint);
        if (ext > 0) DeleteBar(m, ext);
    }
    DeletePoint(m, m.Sliders[slider].Point);
    m.Sliders.removeAt(slider);
    ForgetElement(m.Dyn, DynElement::Slider, slider);
}

void DeleteGear(Mechanism& m, int gear) {
    if (!m.Gears.inUse(gear)) return;
    RemoveDriver(m, gear, kDriverGear);
    RenumberList(m.DriverGears, gear);
    RemoveGearBarFixes(m, gear, 0);
    for (GearFixRec& f : m.GearFixes) Renumber(f.Gear, gear);
    m.Gears.removeAt(gear);
    ForgetElement(m.Dyn, DynElement::Gear, gear);
    // The meshes of the gear go, from the last down, so that each one's
    // records follow the numbering as it shifts.
    for (int i = m.GearMeshes.count(); i >= 1; --i) {
        const GearMeshRec& r = m.GearMeshes[i];
        if (r.GearA == gear || r.GearB == gear) ForgetElement(m.Dyn, DynElement::Mesh, i);
    }
    RemoveWhere(m.GearMeshes,
                [gear](const GearMeshRec& r) { return r.GearA == gear || r.GearB == gear; });
    for (GearMeshRec& r : m.GearMeshes) {
        Renumber(r.GearA, gear);
        Renumber(r.GearB, gear);
    }
}

namespace {
// A point is in use when it ends a bar, holds a slider, is a gear centre or is carried on a bar.
// Being a RefPoint or appearing in a fix does not count.
bool PointUsed(const Mechanism& m, int c) {
    for (const BarRec& b : m.Bars)
        if (b.EndA == c || b.EndB == c) return true;
    if (FindSliderAtPoint(m, c) != -1) return true;
    if (FindGearAtPoint(m, c) != -1) return true;
    return FindArbPoint(m, c) != -1;
}
}  // namespace

void PurgeOrphans(Mechanism& m) {
    // Records that DeleteBar left with bar 0 go first; otherwise PointUsed would find them and
    // keep their points alive.
    RemoveWhere(m.ArbPoints, [](const ArbPointRec& r) { return r.Bar < 1; });
    const int n = m.Points.count();
    for (int c = 1; c <= n && c <= m.Points.count();) {
        if (!m.Points[c].IsFixed && !PointUsed(m, c)) {
            // PointUsed has ruled out any bar ending here, so DeletePoint cannot refuse. Each turn
            // therefore either shortens the table or advances c, and the loop ends.
            DeletePoint(m, c);  // the next point moved into c: examine it again
            continue;
        }
        ++c;
    }
}

bool IsBarLocked(const Mechanism& m, int bar) {
    return std::binary_search(m.LockedBars.begin(), m.LockedBars.end(), static_cast<Ref>(bar));
}

void SetBarLocked(Mechanism& m, int bar, bool locked) {
    const auto at = std::lower_bound(m.LockedBars.begin(), m.LockedBars.end(), static_cast<Ref>(bar));
    const bool present = at != m.LockedBars.end() && *at == bar;
    if (locked && !present) m.LockedBars.insert(at, static_cast<Ref>(bar));
    if (!locked && present) m.LockedBars.erase(at);
}

}  // namespace tavolin
