// The planner's rules, the recording of steps and PlanMotion.
#include "core/analysis/planner.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/gears.h"
#include "core/model/predicates.h"
#include "core/analysis/proxy.h"
#include "core/analysis/rigid.h"
#include "core/analysis/step_solvers.h"
#include "core/model/engine_messages.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

using List = PlanIndex::List;

// Appends only when the value is absent, so insertion order is kept. The stored type is 16 bits
// wide, which limits the record numbers an index can hold.
void AddUnique(List& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(static_cast<std::int16_t>(value));
}

void SortAll(std::vector<List>& lists) {
    for (List& l : lists) std::sort(l.begin(), l.end());
}

bool ValidPoint(const Mechanism& m, int p) { return m.Points.inUse(p); }
bool ValidBar(const Mechanism& m, int b) { return m.Bars.inUse(b); }
// The in-use test comes first, and && stops there, so the flag of an unused record is never read.
// Solved works the same way for bars.
bool Known(const Mechanism& m, int p) { return ValidPoint(m, p) && m.Points[p].Known; }
bool Solved(const Mechanism& m, int b) { return ValidBar(m, b) && m.Bars[b].Solved; }
bool GuideSolved(const Mechanism& m, const SliderRec& s) { return Solved(m, s.Guide); }
bool RotationKnown(const BarRec& b) { return b.OmegaKnown && b.AlphaKnown; }
bool GearMotionKnown(const GearRec& g) { return g.OmegaKnown && g.AlphaKnown; }

// The slider's extension bar (found by name), -1 when none or for a slider
// number not in use.
int ExtensionBarOf(const Mechanism& m, int slider) {
    return m.Sliders.inUse(slider) ? FindExtensionBar(m, slider) : -1;
}

}  // namespace

// ---- Index ----

PlanIndex::PlanIndex(const Mechanism& m)
    : barsWithEnd_(m.Points.count() + 1), barsCarrying_(m.Points.count() + 1),
      pointsOn_(m.Bars.count() + 1), fixesAt_(m.Points.count() + 1),
      fixesOf_(m.Bars.count() + 1), arbRecordsOf_(m.Bars.count() + 1),
      slidersWithExt_(m.Points.count() + 1), guideSliders_(m.Sliders.count() + 1),
      firstArb_(m.Points.count() + 1, -1) {
    // The index holds topology only: who touches whom, by number. Known and Solved flags are read
    // from the mechanism at query time, so one index serves every pass even though those flags
    // change as steps are recorded.
    for (int b = 1; b <= m.Bars.count(); ++b) {
        // A bar whose two ends are the same point is entered once in each list, because AddUnique
        // drops the repeat.
        for (int p : {static_cast<int>(m.Bars[b].EndA), static_cast<int>(m.Bars[b].EndB)}) {
            if (!ValidPoint(m, p)) continue;
            AddUnique(barsWithEnd_[p], b);
            AddUnique(barsCarrying_[p], b);
            AddUnique(pointsOn_[b], p);
        }
    }
    for (int a = 1; a <= m.ArbPoints.count(); ++a) {
        const ArbPointRec& r = m.ArbPoints[a];
        if (!ValidPoint(m, r.Point)) continue;
        // Records are visited in ascending order and only the first is kept, so the
        // lowest-numbered record of a point wins. This is done before the bar is checked, so a
        // record whose bar is not in use still counts as the first for its point.
        if (firstArb_[r.Point] < 0) firstArb_[r.Point] = static_cast<std::int16_t>(a);
        if (!ValidBar(m, r.Bar)) continue;
        AddUnique(barsCarrying_[r.Point], r.Bar);
        AddUnique(pointsOn_[r.Bar], r.Point);
        arbRecordsOf_[r.Bar].push_back(static_cast<std::int16_t>(a));
    }
    // fixesAt_ needs no duplicate test, as a fix names one point and is visited once. fixesOf_
    // does, since BarA and BarB could be the same bar.
    for (int f = 1; f <= m.BarFixes.count(); ++f) {
        const BarFixRec& x = m.BarFixes[f];
        if (ValidPoint(m, x.Point)) fixesAt_[x.Point].push_back(static_cast<std::int16_t>(f));
        if (ValidBar(m, x.BarA)) AddUnique(fixesOf_[x.BarA], f);
        if (ValidBar(m, x.BarB)) AddUnique(fixesOf_[x.BarB], f);
    }
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        const SliderRec& sl = m.Sliders[s];
        if (ValidPoint(m, sl.ExtPoint)) slidersWithExt_[sl.ExtPoint].push_back(static_cast<std::int16_t>(s));
        // Lists for slider s the other sliders whose Name equals its GuideName. Rule F reads this
        // list to find the slider whose extension bar serves as the guide.
        for (int t = 1; t <= m.Sliders.count(); ++t)
            if (t != s && m.Sliders[t].Name == sl.GuideName)
                guideSliders_[s].push_back(static_cast<std::int16_t>(t));
    }
    // Bars get in first by their ends and then by carried points, so the lists are not in
    // numerical order yet. barThroughPoints needs pointsOn_ sorted for its binary search, and
    // Rules B and C take the first match in barsCarrying_, which sorting makes the lowest-numbered
    // bar.
    SortAll(barsCarrying_);
    SortAll(pointsOn_);
}

// Index 0, negative numbers and numbers past the end all give the same empty list, so a rule can
// loop over the result without checking the number first. The list is static because a reference
// to it is returned.
const PlanIndex::List& PlanIndex::at(const std::vector<List>& v, int i) {
    static const List kEmpty;
    return i >= 1 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : kEmpty;
}

int PlanIndex::firstArbRecord(int point) const {
    return point >= 1 && point < static_cast<int>(firstArb_.size())
               ? firstArb_[static_cast<std::size_t>(point)]
               : -1;
}

// Gives the lowest-numbered known point on the bar, at the moment of the call: the answer can
// change after any recorded step. Callers must test for -1 before using it as an index.
int PlanIndex::knownPointOn(const Mechanism& m, int bar) const {
    for (int p : pointsOn(bar))
        if (m.Points[p].Known) return p;
    return -1;
}

// Walks the bars carrying p1 in ascending order and looks for p2 on each, so the lowest-numbered
// common bar is returned. Carried points count as well as ends: a gear centre part-way along a bar
// still finds its carrier.
int PlanIndex::barThroughPoints(int p1, int p2) const {
    for (int b : barsCarrying(p1)) {
        const List& pts = pointsOn(b);
        if (std::binary_search(pts.begin(), pts.end(), static_cast<std::int16_t>(p2))) return b;
    }
    return -1;
}

// ---- Recording ----

namespace {

// The one way into the plan. It stores the row in the table of its kind, enters kind and row
// number at the next plan position, and solves the step at once, so the rules that follow in the
// same pass work on the updated mechanism.
template <class Row>
bool Append(Mechanism& m, int kind, StepTable<Row>& table, Row row) {
    SolvePlan& p = m.Plan;
    // Checked before either counter moves, so a full plan keeps its earlier steps intact. The
    // rules ignore the false returned here; PlanMotion reads CapacityExceeded after the pass
    // instead.
    if (!p.hasRoomFor(kind)) {
        p.CapacityExceeded = true;
        return false;
    }
    // Both counters are raised before use, so rows and plan positions start at 1 and index 0 stays
    // unused.
    const int r = ++table.Count;
    const int n = ++p.PlanLength;
    p.PlanKinds[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(kind);
    p.PlanRows[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(r);
    // Callers build the row with Step 0; the real plan position is known only here and must be in
    // the row before it is copied into the table.
    row.Step = static_cast<std::int16_t>(n);
    table[r] = row;
    // Runs after the row is stored, because SolveStep is given only the plan position and has to
    // find the kind and row through the plan.
    SolveStep(m, n);
    return true;
}

std::int16_t R(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

bool RecordBarEnd(Mechanism& m, int bar, int ref, int joint, int far, double offset) {
    return Append(m, kStepBarEnd, m.Plan.BarEnd, BarEndRow{0, R(bar), R(ref), R(joint), R(far), offset});
}

// The carried-point records of the three joints are looked up now and kept in the row, in the
// order p, q, r.
bool RecordDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch) {
    return Append(m, kStepDyadRRR, m.Plan.DyadRRR,
                  DyadRRRRow{0, R(bar1), R(bar2), R(p), R(q), R(r), R(branch),
                             R(FindArbPoint(m, p)), R(FindArbPoint(m, q)), R(FindArbPoint(m, r))});
}

bool RecordDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int refEnd,
                   bool offsetSide, bool extensionSide) {
    DyadRRPRow row{0, R(p), R(q), R(bar), R(slider), R(guide), R(refEnd), offsetSide, extensionSide,
                   R(ExtensionBarOf(m, slider)), R(FindArbPoint(m, p)), R(FindArbPoint(m, q))};
    return Append(m, kStepDyadRRP, m.Plan.DyadRRP, row);
}

bool RecordDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                   int farEnd, int joint, double angle, bool offsetSide, bool armSide) {
    DyadRPRRow row{0, R(slider), R(guide), R(arm), R(pin), R(block), R(pivot), R(farEnd), R(joint),
                   angle, offsetSide, armSide, R(ExtensionBarOf(m, slider))};
    return Append(m, kStepDyadRPR, m.Plan.DyadRPR, row);
}

bool RecordDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                   bool side2, int refEnd1, int refEnd2) {
    DyadPRPRow row{0, R(slider1), R(slider2), R(guide1), R(guide2), side1, side2, R(refEnd1),
                   R(refEnd2), R(ExtensionBarOf(m, slider1)), R(ExtensionBarOf(m, slider2))};
    return Append(m, kStepDyadPRP, m.Plan.DyadPRP, row);
}

bool RecordDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double angle, bool side,
                   int refEnd) {
    // The row is filled by position: the extension bar of slider2 comes before that of slider1,
    // the reverse of the order in RecordDyadPRP. Slider1 travels on the extension bar of slider2.
    DyadRPPRow row{0, R(slider1), R(slider2), R(guide), angle, side, R(refEnd),
                   R(ExtensionBarOf(m, slider2)), R(ExtensionBarOf(m, slider1))};
    return Append(m, kStepDyadRPP, m.Plan.DyadRPP, row);
}

bool RecordBarFromPoints(Mechanism& m, int bar, int point1, int point2) {
    return Append(m, kStepBarFromPoints, m.Plan.BarFromPoints,
                  BarFromPointsRow{0, R(bar), R(point1), R(point2), R(FindArbPoint(m, point1)),
                                   R(FindArbPoint(m, point2))});
}

bool RecordArbPoint(Mechanism& m, int record) {
    return Append(m, kStepArbPoint, m.Plan.ArbPoint, ArbPointRow{0, R(record)});
}

// Uses the same row type as RecordArbPoint but its own table and kind. There a solved bar places
// its point; here a known point places its bar.
bool RecordArbPointBar(Mechanism& m, int record) {
    return Append(m, kStepArbPointBar, m.Plan.ArbPointBar, ArbPointRow{0, R(record)});
}

bool RecordGearMesh(Mechanism& m, int known, int driven, bool external) {
    return Append(m, kStepGearMesh, m.Plan.GearMesh, GearMeshRow{0, R(known), R(driven), external});
}

bool RecordGearMeshOnCarrier(Mechanism& m, int known, int driven, int carrier, bool external) {
    return Append(m, kStepGearMeshOnCarrier, m.Plan.GearMeshOnCarrier,
                  GearMeshOnCarrierRow{0, R(known), R(driven), R(carrier), external});
}

bool RecordGearBarFix(Mechanism& m, int fix, bool gearToBar) {
    return Append(m, kStepGearBarFix, m.Plan.GearBarFix, GearBarFixRow{0, R(fix), gearToBar});
}

bool RecordGearOnCarrier(Mechanism& m, int gear) {
    return Append(m, kStepGearOnCarrier, m.Plan.GearOnCarrier, GearOnCarrierRow{0, R(gear)});
}

bool RecordBarFixedAngle(Mechanism& m, int joint, int bar, int ref, double offset) {
    return Append(m, kStepBarFixedAngle, m.Plan.BarFixedAngle,
                  BarFixedAngleRow{0, R(joint), R(bar), R(ref), offset});
}

bool RecordGearPairCarrier(Mechanism& m, int gearA, int gearB, int carrier, int pairCase,
                           bool external, double offset) {
    return Append(m, kStepGearPairCarrier, m.Plan.GearPairCarrier,
                  GearPairCarrierRow{0, R(gearA), R(gearB), R(carrier), R(pairCase), external, offset});
}

// ---- Lookups resolved once per plan ----

void ResolvePlanLookups(Mechanism& m, const PlanIndex& index) {
    // These tables are indexed by position in the DriverSliders and GearMeshes lists, not by
    // slider or gear number. An entry of -1 means that no bar was found.
    SolvePlan& p = m.Plan;
    const int n = m.DriverSliders.count();
    for (int i = 1; i <= n; ++i) {
        const int s = m.DriverSliders[i];
        p.DriverSliderRecord[static_cast<std::size_t>(i)] = R(s);
        int ext = -1;
        // When ExtPoint and Point are the same the slider has no extension, so no bar is searched
        // for and -1 is stored.
        if (m.Sliders.inUse(s) && m.Sliders[s].ExtPoint != m.Sliders[s].Point)
            ext = FindBarByEnds(m, m.Sliders[s].ExtPoint, m.Sliders[s].Point);
        p.DriverSliderExtBar[static_cast<std::size_t>(i)] = R(ext);
    }
    // Tells readers how many entries are filled. PlaceDriverSliders uses the table only up to this
    // count.
    p.DriverSlidersResolved = R(n);
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& mesh = m.GearMeshes[k];
        int c = -1;
        if (m.Gears.inUse(mesh.GearA) && m.Gears.inUse(mesh.GearB))
            c = index.barThroughPoints(m.Gears[mesh.GearA].Center, m.Gears[mesh.GearB].Center);
        p.MeshCarrier[static_cast<std::size_t>(k)] = R(c);
    }
    p.MeshCarriersResolved = R(m.GearMeshes.count());
}

void PlaceDriverSliders(Mechanism& m) {
    // A stored extension bar is used only if its entry exists and still names the same slider.
    // Otherwise, for instance when the list of driving sliders has changed since, the call without
    // a stored bar is made.
    const SolvePlan& p = m.Plan;
    for (int i = 1; i <= m.DriverSliders.count(); ++i) {
        const int s = m.DriverSliders[i];
        // A driving slider that is not in use, or whose guide is not, is passed over and its
        // position left alone.
        if (!m.Sliders.inUse(s) || !m.Bars.inUse(m.Sliders[s].Guide)) continue;
        if (i <= p.DriverSlidersResolved && p.DriverSliderRecord[static_cast<std::size_t>(i)] == s)
            SolveDriverSlider(m, s, p.DriverSliderExtBar[static_cast<std::size_t>(i)]);
        else
            SolveDriverSlider(m, s);
    }
}

// ---- Offsets of a bar fixed to a solved bar ----

double FixOffsetAsBarA(const Mechanism& m, int f, int c, int e, int arbRecord) {
    // c is the bar to be placed and is BarA of the fix; e is the solved bar. The result is the
    // angle offset of c from e. The sign and the half turn depend on which way the bar carrying
    // the joint points.
    const BarFixRec& x = m.BarFixes[f];
    const int g = arbRecord > 0 ? m.ArbPoints[arbRecord].Bar : -1;
    // Without a record at the joint, or with one on some third bar, neither bar is known to run
    // through the joint and the plain -FixAngle applies.
    if (arbRecord < 1 || (g != c && g != e)) return -x.FixAngle;
    // The bar that carries the joint decides by its direction. With FixAngle = pi/3 the offset is
    // -pi/3 when its EndB is the far point of the fix, and pi/3 - pi = -2pi/3 when it points the
    // other way.
    if (g == c) return m.Bars[c].EndB == x.FarA ? -x.FixAngle : x.FixAngle - kPi;
    return m.Bars[e].EndB == x.FarB ? -x.FixAngle : x.FixAngle - kPi;
}

double FixOffsetAsBarB(const Mechanism& m, int f, int c, int e, int arbRecord) {
    // Here c is BarB of the fix and e is BarA, so the far points swap roles. Each case gives the
    // negative of its counterpart in FixOffsetAsBarA: pi/3 gives pi/3 or 2pi/3.
    const BarFixRec& x = m.BarFixes[f];
    const int g = arbRecord > 0 ? m.ArbPoints[arbRecord].Bar : -1;
    if (arbRecord < 1 || (g != c && g != e)) return x.FixAngle;
    // c is preferred when it carries the joint, otherwise e does; the early return has ruled out
    // any other bar. The far point must belong to the chosen bar, hence FarB with c and FarA with
    // e.
    const int bar = g == c ? c : e;
    const int end = g == c ? x.FarB : x.FarA;
    return m.Bars[bar].EndB == end ? x.FixAngle : kPi - x.FixAngle;
}

// ---- The rules ----

namespace {

// Rule A: a bar end carried by a bar of known rotation, or by a bar fixed to a
// solved bar at the known end (kind 1).
void RuleA(Mechanism& m, const PlanIndex& ix) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        if (m.Points[i].Known) continue;
        for (int c : ix.barsWithEnd(i)) {
            const BarRec& bar = m.Bars[c];
            const int d = bar.EndA == i ? bar.EndB : bar.EndA;
            // Everything below needs the bar's other end as the place to start from. If it is not
            // known yet, a later pass tries again.
            if (!Known(m, d)) continue;
            // The bar is its own reference with offset 0, as its rotation is given. This is tried
            // before the fixes, so a bar of known rotation never takes its angle from a neighbour
            // here.
            if (RotationKnown(bar)) {
                RecordBarEnd(m, c, c, d, i, 0.0);
                break;
            }
            bool recorded = false;
            // Only fixes at the known end d are looked at. The bar may be either BarA or BarB of
            // the fix, provided the other bar is solved; the two cases need offsets of opposite
            // sense.
            for (int f : ix.fixesAt(d)) {
                const BarFixRec& x = m.BarFixes[f];
                const bool asA = x.BarA == c && Solved(m, x.BarB);
                if (!asA && !(x.BarB == c && Solved(m, x.BarA))) continue;
                const int e = asA ? x.BarB : x.BarA;
                const int a = ix.firstArbRecord(d);
                const double offset =
                    asA ? FixOffsetAsBarA(m, f, c, e, a) : FixOffsetAsBarB(m, f, c, e, a);
                RecordBarEnd(m, c, e, d, i, offset);
                recorded = true;
                break;
            }
            // One step per point: without leaving the bar loop, a second bar ending at the same
            // point would record it again.
            if (recorded) break;
        }
    }
}

// Rule B: two revolute bars meeting at an unknown joint, each carrying a known
// point (kind 2). The branch freezes the assembly mode seen in the drawing.
void RuleB(Mechanism& m, const PlanIndex& ix) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        if (m.Points[i].Known) continue;
        const List& bars = ix.barsCarrying(i);
        bool recorded = false;
        // Pairs are tried in ascending order, each pair once, as w starts after u. The flag ends
        // this outer loop after the inner break, so a joint gets a single dyad even where three or
        // more bars meet.
        for (std::size_t u = 0; u < bars.size() && !recorded; ++u) {
            const int bar1 = bars[u];
            // The list is ascending, so the highest-numbered bar can have no partner after it and
            // is skipped as bar1.
            if (bar1 > m.Bars.count() - 1 || m.Bars[bar1].Solved) continue;
            const int k1 = ix.knownPointOn(m, bar1);
            // The point found cannot be the joint itself, because the joint is not known at this
            // stage.
            if (k1 <= 0) continue;
            for (std::size_t w = u + 1; w < bars.size(); ++w) {
                const int bar2 = bars[w];
                if (m.Bars[bar2].Solved) continue;
                const int k2 = ix.knownPointOn(m, bar2);
                if (k2 <= 0) continue;
                // Read from the positions before the step is recorded: recording solves the step
                // and may move the joint.
                const int branch = PointSide(m, k1, i, k2) ? 1 : -1;
                RecordDyadRRR(m, bar1, bar2, k1, i, k2, branch);
                recorded = true;
                break;
            }
        }
    }
}

// Rule C: a bar with a known point joined to a slider (or its extension end)
// on a solved guide (kind 3).
void RuleC(Mechanism& m, const PlanIndex& ix) {
    for (int si = 1; si <= m.Sliders.count(); ++si) {
        const SliderRec& s = m.Sliders[si];
        // The guide must be solved first, so a slider on a moving guide waits until the guide has
        // its own step.
        if (s.Known || !GuideSolved(m, s)) continue;
        const BarRec& g = m.Bars[s.Guide];
        for (int b : ix.barsCarrying(s.ExtPoint)) {
            // Both tests are made for each bar. If the extension end is already known, no bar
            // qualifies and the slider gets no step from this rule.
            if (m.Bars[b].Solved || m.Points[s.ExtPoint].Known) continue;
            const int k = ix.knownPointOn(m, b);
            if (k < 1) continue;
            // With no extension length, or with two of the three points the same, there is no side
            // to speak of and the flag stays false.
            const bool offsetSide = s.ExtLength > 0 && AllDistinct(k, s.ExtPoint, s.Point) &&
                                    !PointSide(m, k, s.ExtPoint, s.Point);
            int r;
            // The reference end is chosen from the drawn position. For a slider within its guide
            // it depends on the angle test with the known point k; beyond the ends NearerEnd
            // decides.
            if (BetweenEnds(m, s.Point, s.Guide))
                r = RightAngleOrLess(m, k, s.Point, g.EndA) ? g.EndA : g.EndB;
            else if (!RightAngleOrLess(m, k, s.Point, g.EndA) ||
                     !RightAngleOrLess(m, m.Bars[b].EndA, s.Point, g.EndB))
                r = NearerEnd(m, true, s.Point, s.Guide);
            else
                r = NearerEnd(m, false, s.Point, s.Guide);
            const bool extensionSide = PointSide(m, s.ExtPoint, s.Point, g.EndA);
            RecordDyadRRP(m, k, s.ExtPoint, b, si, s.Guide, r, offsetSide, extensionSide);
            break;
        }
    }
}

// Rule D: a slider with a known pin on a guide turning about a known pivot,
// directly or through an arm fixed to the guide (kind 4).
void RuleD(Mechanism& m, const PlanIndex& ix) {
    for (int si = 1; si <= m.Sliders.count(); ++si) {
        const SliderRec& s = m.Sliders[si];
        if (s.Known || !Known(m, s.ExtPoint) || !ValidBar(m, s.Guide)) continue;
        const int gi = s.Guide;
        const BarRec& g = m.Bars[gi];
        // Arm 0 means the guide turns directly about one of its own ends. The angle then keeps its
        // default of a right angle and armSide stays false.
        int arm = 0, pivot, farEnd, joint;
        double angle = kHalfPi;
        bool armSide = false;
        // Pivot and joint are the same point in the direct cases. EndA is preferred when both ends
        // are known.
        if (Known(m, g.EndA) && !g.Solved) {
            pivot = joint = g.EndA;
            farEnd = g.EndB;
        } else if (Known(m, g.EndB) && !g.Solved) {
            pivot = joint = g.EndB;
            farEnd = g.EndA;
        } else {
            int found = -1;
            // Looks for a fix at either end of the guide whose other bar has a known far end. That
            // bar becomes the arm: its known end is the pivot, and the fix point is the joint
            // between arm and guide.
            for (int f : ix.fixesOf(gi)) {
                const BarFixRec& x = m.BarFixes[f];
                if (x.Point != g.EndA && x.Point != g.EndB) continue;
                const int h = OtherFixBar(m, f, gi);
                if (h < 1 || !Known(m, OtherEnd(m, h, x.Point))) continue;
                found = f;
                break;
            }
            if (found < 0) continue;
            const BarFixRec& x = m.BarFixes[found];
            arm = OtherFixBar(m, found, gi);
            pivot = OtherEnd(m, arm, x.Point);
            farEnd = OtherEnd(m, gi, x.Point);
            joint = x.Point;
            // The row keeps the size of the angle and its sense apart: the absolute value here,
            // the side in armSide. A FixAngle of -0.5 is stored as 0.5.
            angle = std::fabs(x.FixAngle);
            armSide = !FixOrientation(m, found, gi, arm);
        }
        const bool offsetSide = AllDistinct(s.ExtPoint, s.Point, pivot) &&
                                PointSide(m, s.ExtPoint, s.Point, pivot);
        RecordDyadRPR(m, si, gi, arm, s.ExtPoint, s.Point, pivot, farEnd, joint, angle, offsetSide,
                      armSide);
    }
}

// Reference end and side of a slider on a solved guide, as Rules E and F take them.
int SliderRefEnd(const Mechanism& m, const SliderRec& s) {
    return BetweenEnds(m, s.Point, s.Guide) ? m.Bars[s.Guide].EndA
                                            : NearerEnd(m, false, s.Point, s.Guide);
}

// False when any two of the points coincide, so a slider without an extension gets the unflipped
// side rather than one read from a degenerate triangle.
bool FlippedSide(const Mechanism& m, int a, int b, int c) {
    return AllDistinct(a, b, c) && !PointSide(m, a, b, c);
}

// Rule E: two sliders on solved guides whose extension bars end in the same
// pin (kind 5), recorded for the lower-numbered slider.
void RuleE(Mechanism& m, const PlanIndex& ix) {
    for (int s1 = 1; s1 <= m.Sliders.count(); ++s1) {
        const SliderRec& a = m.Sliders[s1];
        if (a.Known || !GuideSolved(m, a)) continue;
        for (int s2 : ix.slidersWithExtPoint(a.ExtPoint)) {
            const SliderRec& b = m.Sliders[s2];
            // Taking only higher numbers leaves out the slider itself and keeps the same pair from
            // being recorded a second time the other way round.
            if (s2 <= s1 || b.Known || !GuideSolved(m, b)) continue;
            // Both ends are taken before recording, from the drawn positions, since solving the
            // dyad may move the sliders.
            const int r1 = SliderRefEnd(m, a), r2 = SliderRefEnd(m, b);
            RecordDyadPRP(m, s1, s2, a.Guide, b.Guide, FlippedSide(m, a.ExtPoint, a.Point, r1),
                          FlippedSide(m, b.ExtPoint, b.Point, r2), r1, r2);
            break;
        }
    }
}

// Rule F: a slider with a known pin moving on another slider's extension bar,
// that slider being on a solved guide (kind 6).
void RuleF(Mechanism& m, const PlanIndex& ix) {
    for (int s1 = 1; s1 <= m.Sliders.count(); ++s1) {
        const SliderRec& a = m.Sliders[s1];
        if (a.Known || !Known(m, a.ExtPoint)) continue;
        for (int s2 : ix.guideSliders(s1)) {
            const SliderRec& b = m.Sliders[s2];
            // The carrying slider must itself be unknown: the step finds both sliders together,
            // and needs only its guide to be solved.
            if (b.Known || !GuideSolved(m, b)) continue;
            const int r = SliderRefEnd(m, b);
            const bool side = FlippedSide(m, a.ExtPoint, a.Point, b.Point);
            // The extension is perpendicular to the guide of slider2; the drawn side picks the
            // sign, so +pi/2 or -pi/2.
            const double angle = PointSide(m, a.Point, b.Point, r) ? kHalfPi : -kHalfPi;
            RecordDyadRPP(m, s1, s2, b.Guide, angle, side, r);
            break;
        }
    }
}

// Rule I: a bar of known rotation placed from a known point it carries (kind 9).
void RuleI(Mechanism& m) {
    for (int a = 1; a <= m.ArbPoints.count(); ++a) {
        const ArbPointRec& r = m.ArbPoints[a];
        if (!Known(m, r.Point) || !ValidBar(m, r.Bar)) continue;
        const BarRec& b = m.Bars[r.Bar];
        // Applies only while both ends are unknown. With one end known, Rule A can place the other
        // from it, and a bar already placed is not recorded again.
        if (!Known(m, b.EndA) && !Known(m, b.EndB) && b.AngleKnown && b.OmegaKnown && b.AlphaKnown)
            RecordArbPointBar(m, a);
    }
}

// Rule G: a bar through two known points it carries (kind 7).
void RuleG(Mechanism& m, const PlanIndex& ix) {
    for (int bi = 1; bi <= m.Bars.count(); ++bi) {
        const BarRec& b = m.Bars[bi];
        if (b.Solved) continue;
        // Up to two known points with their distances from EndA. Ends are taken first, then
        // carried points in record order until two are found.
        int pts[2];
        double dist[2];
        int n = 0;
        if (Known(m, b.EndA)) { pts[n] = b.EndA; dist[n++] = 0; }
        if (Known(m, b.EndB)) { pts[n] = b.EndB; dist[n++] = b.Length; }
        for (int a : ix.arbRecordsOf(bi)) {
            if (n >= 2) break;
            const ArbPointRec& r = m.ArbPoints[a];
            if (!m.Points[r.Point].Known) continue;
            pts[n] = r.Point;
            // A distance measured from EndB is turned into one from EndA: on a bar of length 100,
            // a point 30 from EndB lies at 70.
            dist[n++] = r.RefPoint == b.EndA ? r.Distance : b.Length - r.Distance;
        }
        if (n != 2) continue;
        // Puts the point nearer EndA first, so that point1 to point2 runs the same way as EndA to
        // EndB. With EndB at 100 and a carried point at 30 the pair is swapped; left as collected,
        // the bar would point half a turn the wrong way.
        if (dist[1] < dist[0]) std::swap(pts[0], pts[1]);
        RecordBarFromPoints(m, bi, pts[0], pts[1]);
    }
}

// Rule H: a point carried by a solved bar (kind 8).
void RuleH(Mechanism& m) {
    for (int a = 1; a <= m.ArbPoints.count(); ++a) {
        const ArbPointRec& r = m.ArbPoints[a];
        if (Solved(m, r.Bar) && ValidPoint(m, r.Point) && !m.Points[r.Point].Known)
            RecordArbPoint(m, a);
    }
}

// Rule J: a gear on a known centre with its own motion or a motion relative to
// a solved bar (kind 13).
void RuleJ(Mechanism& m) {
    for (int gi = 1; gi <= m.Gears.count(); ++gi) {
        const GearRec& g = m.Gears[gi];
        if (g.Solved || !Known(m, g.Center)) continue;
        // A gear with neither its own motion nor a relative one has to wait for Rule K or L.
        if (!GearMotionKnown(g) && !g.IsRelative) continue;
        // A relative motion means nothing until its reference bar is solved, so the gear is left
        // for a later pass.
        if (g.IsRelative && !Solved(m, g.RefBar)) continue;
        RecordGearOnCarrier(m, gi);
    }
}

// Rule K: a meshing pair with one known gear, on fixed centres or on a solved
// carrier (kinds 10 and 11).
void RuleK(Mechanism& m, const PlanIndex& ix) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        GearMeshRec& mesh = m.GearMeshes[k];
        if (mesh.Solved) continue;
        const bool solvedA = m.Gears[mesh.GearA].Solved, solvedB = m.Gears[mesh.GearB].Solved;
        // Both gears may have been solved by other rules. Marking the mesh keeps later passes, and
        // Rule N, from working on it again.
        if (solvedA && solvedB) {
            mesh.Solved = true;
            continue;
        }
        if (!solvedA && !solvedB) continue;
        const int known = solvedA ? mesh.GearA : mesh.GearB;
        const int driven = solvedA ? mesh.GearB : mesh.GearA;
        const int cA = m.Gears[mesh.GearA].Center, cB = m.Gears[mesh.GearB].Center;
        // With both centres fixed the carrier cannot turn, so the plain ratio of the pair is
        // enough and no carrier bar is needed.
        if (ValidPoint(m, cA) && ValidPoint(m, cB) && m.Points[cA].IsFixed && m.Points[cB].IsFixed) {
            RecordGearMesh(m, known, driven, mesh.External);
        } else {
            const int c = ix.barThroughPoints(cA, cB);
            // An unsolved carrier leaves the mesh as it is; a later pass returns to it once the
            // bar is solved.
            if (c > 0 && m.Bars[c].Solved) RecordGearMeshOnCarrier(m, known, driven, c, mesh.External);
        }
    }
}

// Rule L: a gear and a bar fixed together, one of them known (kind 12).
void RuleL(Mechanism& m) {
    for (int f = 1; f <= m.GearFixes.count(); ++f) {
        const GearFixRec& x = m.GearFixes[f];
        if (!m.Gears.inUse(x.Gear) || !ValidBar(m, x.Bar)) continue;
        const GearRec& g = m.Gears[x.Gear];
        // The direction follows from which side is solved; with both or neither solved nothing is
        // recorded. Solving the gear from the bar also needs the gear's centre to be known, while
        // the other way round does not ask for it.
        if (g.Solved && !m.Bars[x.Bar].Solved)
            RecordGearBarFix(m, f, true);
        else if (!g.Solved && Known(m, g.Center) && m.Bars[x.Bar].Solved)
            RecordGearBarFix(m, f, false);
    }
}

// Rule M: a bar fixed to a solved bar takes its rotation (kind 14); a later
// Rule A or G places its points.
void RuleM(Mechanism& m, const PlanIndex& ix) {
    for (int f = 1; f <= m.BarFixes.count(); ++f) {
        const BarFixRec& x = m.BarFixes[f];
        const int a = x.BarA, b = x.BarB;
        if (!ValidBar(m, a) || !ValidBar(m, b)) continue;
        // The same record and offset functions as in Rule A, so a bar gets the same angle from the
        // fix whichever rule handles it.
        const int arb = ix.firstArbRecord(x.Point);
        if (!m.Bars[a].Solved && m.Bars[b].Solved)
            RecordBarFixedAngle(m, x.Point, a, b, FixOffsetAsBarA(m, f, a, b, arb));
        else if (m.Bars[a].Solved && !m.Bars[b].Solved)
            RecordBarFixedAngle(m, x.Point, b, a, FixOffsetAsBarB(m, f, b, a, arb));
    }
}

// Rule N: the carrier of a meshing pair whose two gears' motions are known
// (kind 15).
void RuleN(Mechanism& m, const PlanIndex& ix) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& mesh = m.GearMeshes[k];
        if (mesh.Solved) continue;
        const GearRec& A = m.Gears[mesh.GearA];
        const GearRec& B = m.Gears[mesh.GearB];
        if (!(GearMotionKnown(A) || A.IsRelative) || !(GearMotionKnown(B) || B.IsRelative)) continue;
        if (!ValidPoint(m, A.Center) || !ValidPoint(m, B.Center)) continue;
        // Two fixed centres leave no carrier to move, so the pair is no case for this rule.
        if (m.Points[A.Center].IsFixed && m.Points[B.Center].IsFixed) continue;
        const int t = ix.barThroughPoints(A.Center, B.Center);
        // A carrier whose speed or acceleration is already known is not solved from the gears.
        if (t < 1 || m.Bars[t].OmegaKnown || m.Bars[t].AlphaKnown) continue;
        // The offset is the carrier's drawn angle less the pair's mean angle
        // weighted by the radii, taken from the solver itself so that both use
        // the same guard for an internal pair of (nearly) equal radii.
        const double offset =
            m.Bars[t].Angle - GearPairCarrierAngle(m, mesh.GearA, mesh.GearB, mesh.External);
        // Tested in this order: a gear whose motion is given relative to this very carrier takes
        // precedence over the case of two gears with known motions. If neither gear's motion is
        // known in itself, or a relative gear refers to another bar, the case may stay 0 and the
        // pair is skipped.
        int pairCase = 0;
        if (A.IsRelative && A.RefBar == t && GearMotionKnown(B))
            pairCase = 3;
        else if (B.IsRelative && B.RefBar == t && GearMotionKnown(A))
            pairCase = 2;
        else if (GearMotionKnown(A) && GearMotionKnown(B))
            pairCase = 1;
        if (pairCase == 0) continue;
        RecordGearPairCarrier(m, mesh.GearA, mesh.GearB, t, pairCase, mesh.External, offset);
    }
}

}  // namespace

// The order of the rules is part of the result: steps are solved as they are recorded, so each
// rule sees what the earlier ones found, and plan positions follow that order. Moving a rule can
// change which step places an element.
void RunPlanPass(Mechanism& m, const PlanIndex& index, bool withFixedAngles) {
    RuleA(m, index);
    RuleB(m, index);
    RuleC(m, index);
    RuleD(m, index);
    RuleE(m, index);
    RuleF(m, index);
    RuleI(m);
    RuleG(m, index);
    RuleH(m);
    RuleJ(m);
    RuleK(m, index);
    RuleL(m);
    if (withFixedAngles) {
        RuleM(m, index);
        RuleN(m, index);
    }
}

// Bars are not tested, only points and gears. A mechanism with neither counts as known.
bool EverythingKnown(const Mechanism& m) {
    for (const PointRec& p : m.Points)
        if (!p.Known) return false;
    for (const GearRec& g : m.Gears)
        if (!g.Solved) return false;
    return true;
}

// ---- PlanMotion ----

namespace {

// Takes absolute values, so a driver running backwards counts like one running forwards. Driving
// sliders are not included; with only those the result is 0.
double LargestDriverSpeed(const Mechanism& m) {
    double w = 0;
    for (int b : m.DriverBars)
        if (ValidBar(m, b)) w = std::max(w, std::fabs(m.Bars[b].Omega));
    for (int g : m.DriverGears)
        if (m.Gears.inUse(g)) w = std::max(w, std::fabs(m.Gears[g].Omega));
    return w;
}

}  // namespace

PlanOutcome PlanMotion(Mechanism& m) {
    PlanOutcome out;
    if (!CheckStructure(m, out.Message)) {
        out.HasMessage = true;
        return out;
    }
    m.ProxyDrive = ProxyDriveState{};
    // Built once, before any rule runs; PlaceDriverSliders below also depends on the lookups
    // resolved with it.
    const PlanIndex index(m);
    ResolvePlanLookups(m, index);
    // Must come before the first pass: the rules build outwards from what is already known, and
    // the driving sliders are part of that.
    PlaceDriverSliders(m);
    for (;;) {
        // Comparing the length before and after the pass shows progress. The loop ends because a
        // pass either lengthens the plan, whose room is limited, or falls through to the break
        // below.
        const int before = m.Plan.PlanLength;
        RunPlanPass(m, index, true);
        // Tested ahead of everything else, as steps may have been dropped and the state of the
        // mechanism no longer matches a full plan.
        if (m.Plan.CapacityExceeded) {
            m.AnalysisOk = false;
            out.HasMessage = true;
            out.Message = PlanCapacityMessage();
            return out;
        }
        // A step was solved while being recorded and could not be assembled. The caller gets no
        // message here, only the request to show the failure, and that only if a record of it
        // exists.
        if (m.AssemblyFailed) {
            m.AnalysisOk = false;
            out.StartFailureDisplay = m.FailureRecord.Kind != 0;
            return out;
        }
        if (EverythingKnown(m)) {
            m.AnalysisOk = true;
            break;
        }
        if (m.Plan.PlanLength > before) continue;
        // No progress: a driving gear the gear rules cannot reach may drive the
        // mechanism through a bar pivoted at a fixed point.
        ProxyDriveState proxy{-1, 0, 0};
        // The first driving gear with a usable bar wins. With none, Active stays -1 and the
        // calibration after the loop is skipped.
        for (int i = 1; i <= m.DriverGears.count(); ++i) {
            const int g = m.DriverGears[i];
            const int b = FindGearProxyBar(m, index, g);
            if (b > 0) {
                proxy = ProxyDriveState{1, static_cast<Ref>(b), static_cast<Ref>(g)};
                break;
            }
        }
        m.ProxyDrive = proxy;  // the search's resets cleared it
        break;
    }
    if (m.ProxyDrive.Active > 0)
        CalibrateProxyBarForPlan(m, m.ProxyDrive.ProxyBar, m.ProxyDrive.Gear);
    m.MaxDriverSpeed = LargestDriverSpeed(m);
    // Read after the calibration, so the outcome reflects the flag as it stands once that call has
    // returned.
    if (!m.AnalysisOk) {
        out.HasMessage = true;
        out.Message = MissingConditionsMessage();
    }
    return out;
}

}  // namespace tavolin
