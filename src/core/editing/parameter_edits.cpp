// The tables' side of the element parameter windows.
#include "core/editing/parameter_edits.h"

#include <cmath>

#include "core/analysis/rigid.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// Appends the element to a driver list unless it is there already. False when
// it is absent and the list is full.
template <class List>
bool AppendDriverOnce(List& list, int element) {
    // The scan comes before the append, so confirming an existing driver again succeeds even on a
    // full list and adds no second entry.
    for (Ref e : list)
        if (e == element) return true;
    return list.append(static_cast<Ref>(element)) > 0;
}

// Gives the answer AppendDriverOnce would give, but leaves the list alone, so a caller can refuse
// before it writes anything.
template <class List>
bool HasRoomFor(const List& list, int element) {
    for (Ref e : list)
        if (e == element) return true;
    return !list.full();
}

// Reads every box; false as soon as one holds no number.
template <std::size_t N>
bool ReadAll(const std::string* const (&texts)[N], double (&values)[N]) {
    // Boxes before the unreadable one have already filled their values, so callers may use the
    // array only after a true result.
    for (std::size_t i = 0; i < N; ++i)
        if (!ReadNumberField(*texts[i], values[i])) return false;
    return true;
}

}  // namespace

bool ReadNumberField(const std::string& text, double& value) { return ParseNumber(text, value); }

// ---- Bar window ----

void ConfirmOrdinaryBar(Mechanism& m, int bar, double length) {
    BarRec& b = m.Bars[bar];
    b.LengthKnown = true;
    // Only the flags are cleared; the stored Alpha, Omega and Angle keep their old numbers.
    b.AlphaKnown = b.OmegaKnown = b.AngleKnown = false;
    b.Length = length;
    b.Confirmed = true;
    RemoveDriver(m, bar, kDriverBar);
}

bool ConfirmDrivingBar(Mechanism& m, int bar, double length, double omega, double alpha) {
    // The list is the only thing that can refuse, so it is asked before the bar record is touched.
    if (!AppendDriverOnce(m.DriverBars, bar)) return false;
    BarRec& b = m.Bars[bar];
    b.Length = length;
    b.Omega = omega;
    b.Alpha = alpha;
    // The bar's drawn Angle is its starting angle, so it counts as known.
    b.LengthKnown = b.AlphaKnown = b.OmegaKnown = b.AngleKnown = true;
    b.Confirmed = true;
    return true;
}

EditResult ConfirmBarFields(Mechanism& m, int bar, bool driving, const std::string& length,
                            const std::string& omega, const std::string& alpha) {
    if (!driving) {
        double l = 0;
        if (!ReadNumberField(length, l)) return EditResult::MissingInput;
        ConfirmOrdinaryBar(m, bar, l);
        return EditResult::Done;
    }
    double v[3];
    // The order of the texts fixes the meaning of v: length, omega, alpha, as passed on below.
    if (!ReadAll({&length, &omega, &alpha}, v)) return EditResult::MissingInput;
    return ConfirmDrivingBar(m, bar, v[0], v[1], v[2]) ? EditResult::Done
                                                       : EditResult::DriverListFull;
}

// ---- Slider window ----

bool SliderCanDrive(const Mechanism& m, int slider) {
    const int guide = m.Sliders[slider].Guide;
    // The guide is checked first, so its record is read only when that bar is in use.
    return m.Bars.inUse(guide) && m.Bars[guide].IsTrack;
}

void ConfirmSliderExtension(Mechanism& m, int slider, int extensionBar, double extLength) {
    SliderRec& s = m.Sliders[slider];
    s.ExtLength = extLength;
    s.ExtLengthKnown = true;
    if (m.Bars.inUse(extensionBar)) {
        // Only the stored length changes here; the ends of the extension bar keep their
        // coordinates.
        m.Bars[extensionBar].Length = extLength;
        m.Bars[extensionBar].Confirmed = true;
    }
}

bool ConfirmDrivingSlider(Mechanism& m, int slider, double velocity, double accel) {
    SliderRec& s = m.Sliders[slider];
    // Must stay ahead of the writes below, so that a full list leaves the slider as it was.
    if (!AppendDriverOnce(m.DriverSliders, slider)) return false;
    // A driver whose track was deleted has no end A to measure from: its
    // Position stays until it is on a guide again.
    if (m.Bars.inUse(s.Guide)) {
        const PointRec& a = m.Points[m.Bars[s.Guide].EndA];
        const PointRec& p = m.Points[s.Point];
        // With end A at (0,0) and the pin at (3,4) Position becomes 5; it would also be 5 with the
        // pin at (-3,-4), as the side is not kept.
        s.Position = std::sqrt((p.X - a.X) * (p.X - a.X) + (p.Y - a.Y) * (p.Y - a.Y));
    }
    s.Velocity = velocity;
    s.Accel = accel;
    s.Confirmed = true;
    return true;
}

void ConfirmOrdinarySlider(Mechanism& m, int slider) {
    RemoveDriver(m, slider, kDriverSlider);
    m.Sliders[slider].Confirmed = true;
}

EditResult ConfirmSliderFields(Mechanism& m, int slider, int extensionBar, bool showsExtension,
                               bool driving, const std::string& extLength,
                               const std::string& velocity, const std::string& accel) {
    if (showsExtension) {
        double l = 0;
        if (!ReadNumberField(extLength, l)) return EditResult::MissingInput;
        ConfirmSliderExtension(m, slider, extensionBar, l);
    }
    if (!driving) {
        ConfirmOrdinarySlider(m, slider);
        return EditResult::Done;
    }
    double v[2];
    if (!ReadAll({&velocity, &accel}, v)) return EditResult::MissingInput;
    return ConfirmDrivingSlider(m, slider, v[0], v[1]) ? EditResult::Done
                                                       : EditResult::DriverListFull;
}

// ---- Track window ----

void ConfirmTrack(Mechanism& m, int track, double x, double y, double degrees, double length) {
    BarRec& t = m.Bars[track];
    t.Confirmed = true;
    // The window works in degrees, the table in radians: 90 is stored as pi/2.
    t.Angle = degrees * kPi / 180;
    t.Length = length;
    PointRec& a = m.Points[t.EndA];
    PointRec& b = m.Points[t.EndB];
    a.X = x;
    a.Y = y;
    // End B follows from end A and the angle just stored, so both must be written first. A track
    // from (1,2) at 90 degrees with length 3 ends at (1,5), up to rounding.
    b.X = a.X + std::cos(t.Angle) * t.Length;
    b.Y = a.Y + std::sin(t.Angle) * t.Length;
    for (PointRec* p : {&a, &b}) {
        p->Known = true;
        // The ends do not move, so their velocity and acceleration are known to be zero rather
        // than left for a solver.
        p->Vx = p->Vy = p->Ax = p->Ay = 0;
    }
    t.Alpha = t.Omega = 0;
    t.AlphaKnown = t.OmegaKnown = t.Solved = t.GuideLocked = t.LengthKnown = t.AngleKnown = true;
}

EditResult ConfirmTrackFields(Mechanism& m, int track, const std::string& x,
                              const std::string& y, const std::string& degrees,
                              const std::string& length) {
    double v[4];
    if (!ReadAll({&x, &y, &degrees, &length}, v)) return EditResult::MissingInput;
    ConfirmTrack(m, track, v[0], v[1], v[2], v[3]);
    return EditResult::Done;
}

// ---- Point windows ----

void ConfirmFixedPoint(Mechanism& m, int point, double x, double y) {
    PointRec& p = m.Points[point];
    p.X = x;
    p.Y = y;
    // Only this point's record is written, so bars ending here keep their stored Length even
    // though the drawn distance may change.
    p.Known = true;
}

EditResult ConfirmFixedPointFields(Mechanism& m, int point, const std::string& x,
                                   const std::string& y) {
    double v[2];
    if (!ReadAll({&x, &y}, v)) return EditResult::MissingInput;
    ConfirmFixedPoint(m, point, v[0], v[1]);
    return EditResult::Done;
}

EditResult ConfirmArbPoint(Mechanism& m, int arbRecord, double distance) {
    ArbPointRec& r = m.ArbPoints[arbRecord];
    const int bar = r.Bar;
    // This is the stored Length, which may differ from the drawn distance between the ends. The
    // check below is written as a negated range so that a NaN is refused too.
    const double length = m.Bars[bar].Length;
    // A bar of length 0 or less admits no distance, so the division is safe.
    if (!(distance > 0 && distance <= length)) return EditResult::Unreasonable;
    r.Distance = distance;
    const double x1 = BarX1(m, bar), y1 = BarY1(m, bar);
    PointRec& p = m.Points[r.Point];
    // The point takes the share distance / length of the drawn bar. With ends at x 0 and 10, a
    // stored Length of 5 and a distance of 2, it lands at x = 0 + 2 * 10 / 5 = 4.
    p.X = x1 + distance * (BarX2(m, bar) - x1) / length;
    p.Y = y1 + distance * (BarY2(m, bar) - y1) / length;
    r.Confirmed = true;
    return EditResult::Done;
}

EditResult ConfirmArbPointFields(Mechanism& m, int arbRecord, const std::string& distance) {
    // A box holding only blanks is not empty in this sense; it fails the number read below and is
    // reported as Unreasonable.
    if (distance.empty()) return EditResult::MissingInput;
    double d = 0;
    if (!ReadNumberField(distance, d)) return EditResult::Unreasonable;
    return ConfirmArbPoint(m, arbRecord, d);
}

// ---- Gear window ----

namespace {

// g's centre moved radially from h's centre to distance `need`; when the
// centres coincide it is put `need` to the left of h's.
void MoveCentreTo(Mechanism& m, int g, int h, double need, double d) {
    PointRec& pg = m.Points[m.Gears[g].Center];
    const PointRec& ph = m.Points[m.Gears[h].Center];
    // Below this distance the direction between the centres is too ill-defined to divide by d.
    if (d > 0.001) {
        // d must be the present centre distance, since need / d scales the offset from h. With h
        // at (0,0), g at (3,4), d 5 and need 10, g moves to (6,8).
        pg.X = ph.X + need * (pg.X - ph.X) / d;
        pg.Y = ph.Y + need * (pg.Y - ph.Y) / d;
    } else {
        pg.X -= need;
    }
}

// Two centres carried by bar b: they slide along it to `need` apart, keeping
// their order. g moves first; h moves when g's place is refused.
bool SlideCentresAlong(Mechanism& m, int g, int h, int b, double need) {
    const int cg = m.Gears[g].Center, ch = m.Gears[h].Center;
    // Calls ending in 0 read the present distances along the bar; those ending in 1 ask for a new
    // one, and a negative result counts as a refusal.
    const double e = ArbPointDistance(m, cg, b, 0, 0);
    const double f = ArbPointDistance(m, ch, b, 0, 0);
    // With e 2, f 10 and need 5, g goes to 5, or else h goes to 7. Equal distances take the second
    // branch, which puts g beyond h.
    if (e < f) {
        // A larger need would give g a negative distance, off the start of the bar.
        if (need > f) return false;
        return ArbPointDistance(m, cg, b, f - need, 1) >= 0 ||
               ArbPointDistance(m, ch, b, e + need, 1) >= 0;
    }
    // g would pass the far end, measured by the bar's stored Length.
    if (f + need > m.Bars[b].Length) return false;
    return ArbPointDistance(m, cg, b, f + need, 1) >= 0 ||
           ArbPointDistance(m, ch, b, e - need, 1) >= 0;
}

// Everything a gear confirmation may change, for an all-or-nothing edit.
struct GearEditSnapshot {
    // Whole tables are copied because a re-mesh can reach partner gears, centres, carried points
    // and bars. A further table written during a gear edit must be added to the fields, the
    // constructor and restore alike.
    explicit GearEditSnapshot(const Mechanism& m)
        : Points(m.Points), ArbPoints(m.ArbPoints), Bars(m.Bars), Gears(m.Gears),
          DriverGears(m.DriverGears), ProxyGearCopy(m.ProxyGearCopy) {}
    void restore(Mechanism& m) const {
        m.Points = Points;
        m.ArbPoints = ArbPoints;
        m.Bars = Bars;
        m.Gears = Gears;
        m.DriverGears = DriverGears;
        m.ProxyGearCopy = ProxyGearCopy;
    }
    decltype(Mechanism::Points) Points;
    decltype(Mechanism::ArbPoints) ArbPoints;
    decltype(Mechanism::Bars) Bars;
    decltype(Mechanism::Gears) Gears;
    decltype(Mechanism::DriverGears) DriverGears;
    GearRec ProxyGearCopy;
};

void WriteDrivingGear(Mechanism& m, int gear, const GearEdit& edit) {
    GearRec& g = m.Gears[gear];
    g.Radius = edit.Diameter / 2;
    // A relative gear stores its motion in RelOmega and RelAlpha only; the absolute values and
    // their known flags stay as they were.
    if (edit.RefBar > 0) {
        g.IsRelative = true;
        g.RefBar = static_cast<Ref>(edit.RefBar);
        g.RelOmega = edit.Omega;
        g.RelAlpha = edit.Alpha;
    } else {
        g.IsRelative = false;
        g.Omega = edit.Omega;
        g.Alpha = edit.Alpha;
        g.AlphaKnown = g.OmegaKnown = true;
    }
    g.PhaseKnown = true;
    // Comes last so that the copy receives the radius, motion and phase flag written above.
    if (m.ProxyGearCopy.Id == gear) m.ProxyGearCopy = g;
}

void WriteOrdinaryGear(Mechanism& m, int gear, const GearEdit& edit) {
    GearRec& g = m.Gears[gear];
    // Dropping IsRelative is enough to detach the gear from its reference bar; RefBar and the
    // relative motion keep their old values.
    g.AlphaKnown = g.OmegaKnown = g.IsRelative = false;
    g.Radius = edit.Diameter / 2;
    g.PhaseKnown = false;
    RemoveDriver(m, gear, kDriverGear);
}

}  // namespace

bool RemeshGear(Mechanism& m, int g) {
    for (const GearMeshRec& mesh : m.GearMeshes) {
        // h is the gear at the other side of the mesh, or 0 when g takes no part in it, and such a
        // mesh is skipped.
        const int h = mesh.GearA == g ? mesh.GearB : (mesh.GearB == g ? mesh.GearA : 0);
        if (h < 1) continue;
        const double rg = m.Gears[g].Radius;
        // A reference, so that fitting an unconfirmed partner below writes straight into the gear
        // table.
        double& rh = m.Gears[h].Radius;
        // Radii 3 and 2 need 5 between the centres when meshing externally and 1 internally.
        const double need = mesh.External ? rg + rh : std::fabs(rg - rh);
        // Measured anew for each mesh, because an earlier one may have moved g's centre.
        const double d = GearCentreDistance(m, g, h);
        // With rg 4, an external partner at d 10 gets radius 6. At d 1 an internal partner gets 5
        // if it was the larger gear and 3 otherwise, so its old radius decides which gear encloses
        // the other.
        if (!m.Gears[h].Confirmed) {
            // The partner's diameter was never given: it takes the radius
            // that fits where the centres are now.
            if (mesh.External)
                rh = d - rg;
            else
                rh = rh > rg ? d + rg : std::fabs(rg - d);
            continue;
        }
        const int b = FindBarThroughGears(m, g, h);
        if (b < 1) {
            MoveCentreTo(m, g, h, need, d);
            continue;
        }
        const int byEnds = FindBarByEnds(m, m.Gears[g].Center, m.Gears[h].Center);
        if (byEnds > 0) {
            // Only the stored length of the joining bar is set; the two centres are not moved
            // here.
            m.Bars[byEnds].Length = need;
            m.Bars[byEnds].Confirmed = true;
            continue;
        }
        if (!SlideCentresAlong(m, g, h, b, need)) return false;
    }
    return true;
}

EditResult ConfirmGear(Mechanism& m, int gear, const GearEdit& edit) {
    // Refusing here saves the copying of the tables and guarantees that the append further down
    // finds room.
    if (edit.Driving && !HasRoomFor(m.DriverGears, gear)) return EditResult::DriverListFull;
    // Has to be taken before the first write, or restore would bring back a half-edited state.
    const GearEditSnapshot before(m);
    if (edit.Driving) {
        WriteDrivingGear(m, gear, edit);
        AppendDriverOnce(m.DriverGears, gear);
    } else {
        WriteOrdinaryGear(m, gear, edit);
    }
    // The new radius must already be in the table, because the re-mesh reads it from there.
    if (!RemeshGear(m, gear)) {
        before.restore(m);
        return EditResult::Unreasonable;
    }
    // Set only once the re-mesh has succeeded.
    m.Gears[gear].Confirmed = true;
    return EditResult::Done;
}

EditResult ConfirmGearFields(Mechanism& m, int gear, bool driving, int refBar,
                             const std::string& diameter, const std::string& omega,
                             const std::string& alpha) {
    // In ordinary mode Omega and Alpha keep their default 0, which WriteOrdinaryGear does not
    // read.
    GearEdit edit;
    edit.Driving = driving;
    edit.RefBar = refBar;
    if (driving) {
        double v[3];
        if (!ReadAll({&diameter, &omega, &alpha}, v)) return EditResult::MissingInput;
        edit.Diameter = v[0];
        edit.Omega = v[1];
        edit.Alpha = v[2];
    } else if (!ReadNumberField(diameter, edit.Diameter)) {
        return EditResult::MissingInput;
    }
    return ConfirmGear(m, gear, edit);
}

}  // namespace tavolin
