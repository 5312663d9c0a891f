// The planner's rules as stated, each candidate found by scanning the tables.
#include "reference_planner.h"

#include <cmath>
#include <tuple>

#include "core/analysis/engine.h"
#include "core/analysis/planner.h"
#include "core/model/predicates.h"
#include "core/model/queries.h"

namespace tavolin::testing {

namespace {

// An index outside 1 to count gives false, so callers can pass 0 for "no point" without reading
// the table. Sv does the same for bars.
bool Kn(const Mechanism& m, int p) { return p >= 1 && p <= m.Points.count() && m.Points[p].Known; }
bool Sv(const Mechanism& m, int b) { return b >= 1 && b <= m.Bars.count() && m.Bars[b].Solved; }

// Offset of BarA (c) from BarB (e) for a connection at d. It is -FixAngle unless d is an arbitrary
// point on one of the two bars and that bar's EndB is not the connection's far point; then the
// drawn angle belongs to the opposite direction of the bar. With FixAngle = pi/3 the results are
// -pi/3 and pi/3 - pi = -2pi/3.
double OffsetA(const Mechanism& m, int f, int c, int e, int d) {
    const BarFixRec& x = m.BarFixes[f];
    const int a = FindArbPoint(m, d);
    const int g = a > 0 ? m.ArbPoints[a].Bar : 0;
    if (a < 1 || (g != c && g != e)) return -x.FixAngle;
    if (g == c) return m.Bars[c].EndB == x.FarA ? -x.FixAngle : x.FixAngle - kPi;
    return m.Bars[e].EndB == x.FarB ? -x.FixAngle : x.FixAngle - kPi;
}

// Counterpart of OffsetA for BarB (c) measured from BarA (e), so the signs are reversed and the
// far points swap roles: FixAngle = pi/3 gives pi/3, or 2pi/3 when the bar runs the other way.
double OffsetB(const Mechanism& m, int f, int c, int e, int d) {
    const BarFixRec& x = m.BarFixes[f];
    const int a = FindArbPoint(m, d);
    const int g = a > 0 ? m.ArbPoints[a].Bar : 0;
    if (a < 1 || (g != c && g != e)) return x.FixAngle;
    if (g == c) return m.Bars[c].EndB == x.FarB ? x.FixAngle : kPi - x.FixAngle;
    return m.Bars[e].EndB == x.FarA ? x.FixAngle : kPi - x.FixAngle;
}

// Places an unknown bar end from the known other end d, once the bar's direction is given by its
// own drive or by a fixed connection. The lowest bar number that qualifies wins, even if a later
// bar is driven. Flags are read afresh for each candidate, so a change made by a Record call
// counts at once.
void A(Mechanism& m) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        if (m.Points[i].Known) continue;
        for (int c = 1; c <= m.Bars.count(); ++c) {
            if (m.Bars[c].EndA != i && m.Bars[c].EndB != i) continue;
            const int d = m.Bars[c].EndA == i ? m.Bars[c].EndB : m.Bars[c].EndA;
            if (!Kn(m, d)) continue;
            // A bar with given motion is its own reference, hence the bar passed twice and offset
            // 0.
            if (m.Bars[c].OmegaKnown && m.Bars[c].AlphaKnown) {
                RecordBarEnd(m, c, c, d, i, 0);
                goto next;
            }
            // The connection must sit at d itself and its other bar must be solved. Which side of
            // the record c stands on decides between OffsetA and OffsetB.
            for (int f = 1; f <= m.BarFixes.count(); ++f) {
                const BarFixRec& x = m.BarFixes[f];
                if (x.Point != d) continue;
                if (x.BarA == c && Sv(m, x.BarB)) {
                    RecordBarEnd(m, c, x.BarB, d, i, OffsetA(m, f, c, x.BarB, d));
                    goto next;
                }
                if (x.BarB == c && Sv(m, x.BarA)) {
                    RecordBarEnd(m, c, x.BarA, d, i, OffsetB(m, f, c, x.BarA, d));
                    goto next;
                }
            }
        }
    // The jumps leave both inner loops, so a point gets at most one row per call.
    next:;
    }
}

// Finds an unknown point carried by two unsolved bars that each have a known point. Because b2
// starts after b1, a pair is tried once; with several pairs the lowest b1 wins, then the lowest
// b2.
void B(Mechanism& m) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        if (m.Points[i].Known) continue;
        for (int b1 = 1; b1 <= m.Bars.count() - 1; ++b1) {
            if (m.Bars[b1].Solved || !PointOnBar(m, i, b1)) continue;
            const int k1 = FindKnownPointOnBar(m, b1);
            if (k1 <= 0) continue;
            for (int b2 = b1 + 1; b2 <= m.Bars.count(); ++b2) {
                if (m.Bars[b2].Solved || !PointOnBar(m, i, b2)) continue;
                const int k2 = FindKnownPointOnBar(m, b2);
                if (k2 <= 0) continue;
                // The branch is fixed here from the side on which i lies, with k1 and k2 in the
                // order of their bars, since the same two lengths can close on either side.
                RecordDyadRRR(m, b1, b2, k1, i, k2, PointSide(m, k1, i, k2) ? 1 : -1);
                goto next;
            }
        }
    next:;
    }
}

// Handles a slider on a solved guide whose unknown ExtPoint is also on an unsolved bar with a
// known point. The first such bar is taken, one row per slider.
void C(Mechanism& m) {
    for (int si = 1; si <= m.Sliders.count(); ++si) {
        const SliderRec& s = m.Sliders[si];
        // Sv also rejects a slider without a guide, so the next line never indexes Bars with 0.
        if (s.Known || !Sv(m, s.Guide)) continue;
        const BarRec& g = m.Bars[s.Guide];
        for (int b = 1; b <= m.Bars.count(); ++b) {
            if (!PointOnBar(m, s.ExtPoint, b) || m.Bars[b].Solved || Kn(m, s.ExtPoint)) continue;
            const int k = FindKnownPointOnBar(m, b);
            if (k < 1) continue;
            // Stays false without an extension length or when two of the three points are the
            // same, because no side is defined then.
            bool off = false;
            if (s.ExtLength > 0 && AllDistinct(k, s.ExtPoint, s.Point))
                off = !PointSide(m, k, s.ExtPoint, s.Point);
            int r;
            // With the pin between the guide's ends, the angle test picks the end: true gives
            // EndA, false EndB. Outside them, the choice is left to NearerEnd, whose flag depends
            // on the angle tests.
            if (BetweenEnds(m, s.Point, s.Guide)) {
                r = RightAngleOrLess(m, k, s.Point, g.EndA) ? g.EndA : g.EndB;
            } else if (!RightAngleOrLess(m, k, s.Point, g.EndA) ||
                       !RightAngleOrLess(m, m.Bars[b].EndA, s.Point, g.EndB)) {
                r = NearerEnd(m, true, s.Point, s.Guide);
            } else {
                r = NearerEnd(m, false, s.Point, s.Guide);
            }
            // The last argument is taken against EndA whichever end r names, so it does not change
            // with the choice above.
            RecordDyadRRP(m, k, s.ExtPoint, b, si, s.Guide, r, off,
                          PointSide(m, s.ExtPoint, s.Point, g.EndA));
            break;
        }
    }
}

// Handles a slider whose ExtPoint is already known but whose guide still has to be turned. The
// pivot is a known end of the guide, EndA before EndB, or else the far end of a bar fixed to the
// guide.
void D(Mechanism& m) {
    for (int si = 1; si <= m.Sliders.count(); ++si) {
        const SliderRec& s = m.Sliders[si];
        // The guide need not be solved here, so its index is checked directly before it is used.
        if (s.Known || !Kn(m, s.ExtPoint) || s.Guide < 1) continue;
        const BarRec& g = m.Bars[s.Guide];
        if (Kn(m, g.EndA) && !g.Solved) {
            const bool off = AllDistinct(s.ExtPoint, s.Point, g.EndA) && PointSide(m, s.ExtPoint, s.Point, g.EndA);
            // The guide turns about its own end: there is no arm (0), and pivot and joint are the
            // same point.
            RecordDyadRPR(m, si, s.Guide, 0, s.ExtPoint, s.Point, g.EndA, g.EndB, g.EndA, kPi / 2, off, false);
        } else if (Kn(m, g.EndB) && !g.Solved) {
            const bool off = AllDistinct(s.ExtPoint, s.Point, g.EndB) && PointSide(m, s.ExtPoint, s.Point, g.EndB);
            RecordDyadRPR(m, si, s.Guide, 0, s.ExtPoint, s.Point, g.EndB, g.EndA, g.EndB, kPi / 2, off, false);
        } else {
            // Also reached when the guide is already solved, since both tests above require it
            // unsolved. The first connection at a guide end whose other bar has a known far end is
            // used.
            for (int f = 1; f <= m.BarFixes.count(); ++f) {
                const BarFixRec& x = m.BarFixes[f];
                if (x.Point != g.EndA && x.Point != g.EndB) continue;
                if (x.BarA != s.Guide && x.BarB != s.Guide) continue;
                const int h = OtherFixBar(m, f, s.Guide);
                if (h < 1) continue;
                const int pivot = OtherEnd(m, h, x.Point);
                if (!Kn(m, pivot)) continue;
                const bool off = AllDistinct(s.ExtPoint, s.Point, pivot) && PointSide(m, s.ExtPoint, s.Point, pivot);
                // fabs drops the sign of the connection angle, so the turning direction travels
                // separately in the last flag, from FixOrientation.
                RecordDyadRPR(m, si, s.Guide, h, s.ExtPoint, s.Point, pivot, OtherEnd(m, s.Guide, x.Point),
                              x.Point, std::fabs(x.FixAngle), off, !FixOrientation(m, f, s.Guide, h));
                break;
            }
        }
    }
}

// Reference end for E and F: EndA while the pin lies between the ends, otherwise NearerEnd's
// choice. The guide must be a valid index; both callers test it with Sv first.
int RefEnd(const Mechanism& m, const SliderRec& s) {
    return BetweenEnds(m, s.Point, s.Guide) ? m.Bars[s.Guide].EndA : NearerEnd(m, false, s.Point, s.Guide);
}

// Negated PointSide, and false when two of the points coincide. D uses the side without the
// negation, so the two are not interchangeable.
bool Side(const Mechanism& m, int a, int b, int c) {
    return AllDistinct(a, b, c) ? !PointSide(m, a, b, c) : false;
}

// Pairs two unknown sliders that share one ExtPoint and both have solved guides. s2 starts after
// s1, so a pair is not recorded a second time in reverse.
void E(Mechanism& m) {
    for (int s1 = 1; s1 <= m.Sliders.count(); ++s1) {
        const SliderRec& a = m.Sliders[s1];
        if (a.Known || !Sv(m, a.Guide)) continue;
        for (int s2 = s1 + 1; s2 <= m.Sliders.count(); ++s2) {
            const SliderRec& b = m.Sliders[s2];
            if (b.ExtPoint != a.ExtPoint || b.Known || !Sv(m, b.Guide)) continue;
            const int r1 = RefEnd(m, a), r2 = RefEnd(m, b);
            RecordDyadPRP(m, s1, s2, a.Guide, b.Guide, Side(m, a.ExtPoint, a.Point, r1),
                          Side(m, b.ExtPoint, b.Point, r2), r1, r2);
            break;
        }
    }
}

// Pairs slider a, whose ExtPoint is known, with slider b that carries a's guide on a solved guide
// of its own. The relation has a direction, so s2 scans the whole table instead of starting after
// s1.
void F(Mechanism& m) {
    for (int s1 = 1; s1 <= m.Sliders.count(); ++s1) {
        const SliderRec& a = m.Sliders[s1];
        if (a.Known || !Kn(m, a.ExtPoint)) continue;
        for (int s2 = 1; s2 <= m.Sliders.count(); ++s2) {
            const SliderRec& b = m.Sliders[s2];
            // The link is by text: b's Name must equal a's GuideName, so renaming one without the
            // other breaks the pairing.
            if (s2 == s1 || b.Name != a.GuideName || b.Known || !Sv(m, b.Guide)) continue;
            const int r = RefEnd(m, b);
            RecordDyadRPP(m, s1, s2, b.Guide, PointSide(m, a.Point, b.Point, r) ? kPi / 2 : -kPi / 2,
                          Side(m, a.ExtPoint, a.Point, b.Point), r);
            break;
        }
    }
}

// Places a bar of known angle and motion from a known point along it. Both ends must be unknown;
// with one end known, A covers the bar through that end.
void I(Mechanism& m) {
    for (int a = 1; a <= m.ArbPoints.count(); ++a) {
        const ArbPointRec& r = m.ArbPoints[a];
        const BarRec& b = m.Bars[r.Bar];
        if (Kn(m, r.Point) && !Kn(m, b.EndA) && !Kn(m, b.EndB) && b.AngleKnown && b.OmegaKnown &&
            b.AlphaKnown)
            RecordArbPointBar(m, a);
    }
}

// Solves a bar from two known points on it, ends first, then arbitrary points in table order until
// two are found.
void G(Mechanism& m) {
    for (int bi = 1; bi <= m.Bars.count(); ++bi) {
        const BarRec& b = m.Bars[bi];
        if (b.Solved) continue;
        // The arrays run in parallel: p holds the point, d its distance from EndA. Counting stops
        // at two, so the third slot stays unused.
        int p[3];
        double d[3];
        int n = 0;
        if (Kn(m, b.EndA)) { p[n] = b.EndA; d[n++] = 0; }
        if (Kn(m, b.EndB)) { p[n] = b.EndB; d[n++] = b.Length; }
        for (int a = 1; a <= m.ArbPoints.count() && n < 2; ++a) {
            const ArbPointRec& r = m.ArbPoints[a];
            if (r.Bar != bi || !Kn(m, r.Point)) continue;
            p[n] = r.Point;
            // A distance measured from EndB is turned round: Length 100 and Distance 30 give 70
            // from EndA.
            d[n++] = r.RefPoint == b.EndA ? r.Distance : b.Length - r.Distance;
        }
        if (n != 2) continue;
        // The point nearer EndA goes first, so the direction runs from EndA to EndB. With EndB at
        // 100 and a point at 30, the pair is swapped.
        if (d[0] <= d[1]) RecordBarFromPoints(m, bi, p[0], p[1]);
        else RecordBarFromPoints(m, bi, p[1], p[0]);
    }
}

// The reverse of I: once the bar is solved, its unknown points follow from it.
void H(Mechanism& m) {
    for (int a = 1; a <= m.ArbPoints.count(); ++a)
        if (Sv(m, m.ArbPoints[a].Bar) && !Kn(m, m.ArbPoints[a].Point)) RecordArbPoint(m, a);
}

void J(Mechanism& m) {
    for (int gi = 1; gi <= m.Gears.count(); ++gi) {
        const GearRec& g = m.Gears[gi];
        if (g.Solved || !Kn(m, g.Center)) continue;
        // A relative gear waits for its reference bar to be solved; another gear needs both
        // velocity and acceleration given.
        if (((g.OmegaKnown && g.AlphaKnown) || g.IsRelative) && (!g.IsRelative || Sv(m, g.RefBar)))
            RecordGearOnCarrier(m, gi);
    }
}

// Passes motion from a solved gear to its unsolved partner.
void K(Mechanism& m) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        GearMeshRec& x = m.GearMeshes[k];
        if (x.Solved) continue;
        const bool a = m.Gears[x.GearA].Solved, b = m.Gears[x.GearB].Solved;
        // Marked without a row, so this does not count as progress in ReferencePlan's loop, but it
        // makes N skip the mesh.
        if (a && b) { x.Solved = true; continue; }
        if (!a && !b) continue;
        const int known = a ? x.GearA : x.GearB, unknown = a ? x.GearB : x.GearA;
        // With both centres fixed the plain gear ratio is enough. Otherwise the bar through both
        // centres turns too and must be solved first; until then the mesh waits for a later pass.
        if (m.Points[m.Gears[x.GearA].Center].IsFixed && m.Points[m.Gears[x.GearB].Center].IsFixed) {
            RecordGearMesh(m, known, unknown, x.External);
        } else {
            const int c = FindBarThroughGears(m, x.GearA, x.GearB);
            if (c > 0 && m.Bars[c].Solved) RecordGearMeshOnCarrier(m, known, unknown, c, x.External);
        }
    }
}

// A gear and a bar fixed together: whichever is solved gives the other. The flag is true from gear
// to bar; the other way also needs a known gear centre.
void L(Mechanism& m) {
    for (int f = 1; f <= m.GearFixes.count(); ++f) {
        const GearFixRec& x = m.GearFixes[f];
        const GearRec& g = m.Gears[x.Gear];
        if (g.Solved && !m.Bars[x.Bar].Solved) RecordGearBarFix(m, f, true);
        else if (!g.Solved && Kn(m, g.Center) && m.Bars[x.Bar].Solved) RecordGearBarFix(m, f, false);
    }
}

// Carries direction across a fixed connection when exactly one of its bars is solved. Unlike A, it
// does not require the joint to be known.
void M(Mechanism& m) {
    for (int f = 1; f <= m.BarFixes.count(); ++f) {
        const BarFixRec& x = m.BarFixes[f];
        if (!m.Bars[x.BarA].Solved && m.Bars[x.BarB].Solved)
            RecordBarFixedAngle(m, x.Point, x.BarA, x.BarB, OffsetA(m, f, x.BarA, x.BarB, x.Point));
        else if (m.Bars[x.BarA].Solved && !m.Bars[x.BarB].Solved)
            RecordBarFixedAngle(m, x.Point, x.BarB, x.BarA, OffsetB(m, f, x.BarB, x.BarA, x.Point));
    }
}

// Finds the motion of the bar carrying two meshing gears when the motion of both gears is given,
// absolutely or relative to a bar.
void N(Mechanism& m) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& x = m.GearMeshes[k];
        if (x.Solved) continue;
        const GearRec& a = m.Gears[x.GearA];
        const GearRec& b = m.Gears[x.GearB];
        const bool ka = a.OmegaKnown && a.AlphaKnown, kb = b.OmegaKnown && b.AlphaKnown;
        if (!(ka || a.IsRelative) || !(kb || b.IsRelative)) continue;
        if (m.Points[a.Center].IsFixed && m.Points[b.Center].IsFixed) continue;
        int t = -1;
        for (int i = 1; i <= m.Bars.count() && t < 0; ++i)
            if (PointOnBar(m, a.Center, i) && PointOnBar(m, b.Center, i)) t = i;
        // Testing t first keeps -1 out of the table. A bar with either motion value already given
        // is left alone.
        if (t < 0 || m.Bars[t].OmegaKnown || m.Bars[t].AlphaKnown) continue;
        // Carrier angle implied by the gear angles, weighted by radius. External, radii 20 and 40,
        // angles 0.3 and 0.6: (24 + 6) / 60 = 0.5. Internal, radii 60 and 20, angles 0.4 and 0.6:
        // (24 - 12) / 40 = 0.3. A zero divisor, such as equal radii inside, gives 0.
        double e;
        if (x.External) {
            e = a.Radius + b.Radius != 0 ? (b.Angle * b.Radius + a.Angle * a.Radius) / (a.Radius + b.Radius) : 0;
        } else {
            e = a.Radius - b.Radius != 0 ? (a.Angle * a.Radius - b.Angle * b.Radius) / (a.Radius - b.Radius) : 0;
        }
        // Keeps the difference from the bar's present angle: a bar at 0.8 with e = 0.5 stores 0.3.
        const double offset = m.Bars[t].Angle - e;
        int c = 0;
        // A gear relative to this very bar is tested before the case of two absolute motions, so
        // it wins when both fit. If none fits, as when both gears are relative without given
        // motion, c stays 0 and no row is made.
        if (a.IsRelative && a.RefBar == t && kb) c = 3;
        else if (b.IsRelative && b.RefBar == t && ka) c = 2;
        else if (ka && kb) c = 1;
        if (c) RecordGearPairCarrier(m, x.GearA, x.GearB, t, c, x.External, offset);
    }
}

// Bars, sliders and meshes are not consulted, so a plan can be complete while one of them is still
// unsolved.
bool AllKnown(const Mechanism& m) {
    for (const PointRec& p : m.Points)
        if (!p.Known) return false;
    for (const GearRec& g : m.Gears)
        if (!g.Solved) return false;
    return true;
}

// Every column of a row, the resolved ones included.
auto Fields(const BarEndRow& r) { return std::tie(r.Step, r.Bar, r.RefBar, r.Joint, r.Far, r.Offset); }
auto Fields(const DyadRRRRow& r) {
    return std::tie(r.Step, r.Bar1, r.Bar2, r.P, r.Q, r.R, r.Branch, r.ArbP, r.ArbQ, r.ArbR);
}
auto Fields(const DyadRRPRow& r) {
    return std::tie(r.Step, r.P, r.Q, r.Bar, r.Slider, r.Guide, r.RefEnd, r.OffsetSide,
                    r.ExtensionSide, r.ExtBar, r.ArbP, r.ArbQ);
}
auto Fields(const DyadRPRRow& r) {
    return std::tie(r.Step, r.Slider, r.Guide, r.Arm, r.Pin, r.Block, r.Pivot, r.FarEnd, r.Joint,
                    r.Angle, r.OffsetSide, r.ArmSide, r.ExtBar);
}
auto Fields(const DyadPRPRow& r) {
    return std::tie(r.Step, r.Slider1, r.Slider2, r.Guide1, r.Guide2, r.Side1, r.Side2, r.RefEnd1,
                    r.RefEnd2, r.ExtBar1, r.ExtBar2);
}
auto Fields(const DyadRPPRow& r) {
    return std::tie(r.Step, r.Slider1, r.Slider2, r.Guide, r.Angle, r.Side, r.RefEnd,
                    r.CarriedGuide, r.ExtBar1);
}
auto Fields(const BarFromPointsRow& r) {
    return std::tie(r.Step, r.Bar, r.Point1, r.Point2, r.Arb1, r.Arb2);
}
auto Fields(const ArbPointRow& r) { return std::tie(r.Step, r.Record); }
auto Fields(const GearMeshRow& r) { return std::tie(r.Step, r.KnownGear, r.DrivenGear, r.External); }
auto Fields(const GearMeshOnCarrierRow& r) {
    return std::tie(r.Step, r.KnownGear, r.DrivenGear, r.Carrier, r.External);
}
auto Fields(const GearBarFixRow& r) { return std::tie(r.Step, r.Fix, r.GearToBar); }
auto Fields(const GearOnCarrierRow& r) { return std::tie(r.Step, r.Gear); }
auto Fields(const BarFixedAngleRow& r) { return std::tie(r.Step, r.Joint, r.Bar, r.RefBar, r.Offset); }
auto Fields(const GearPairCarrierRow& r) {
    return std::tie(r.Step, r.GearA, r.GearB, r.Carrier, r.Case, r.External, r.Offset);
}

// The tuples hold references and compare column by column. Doubles must be exactly equal, so two
// plans match only if their offsets came out bit for bit alike, apart from the sign of zero.
template <class Row>
bool SameRows(const Row& a, const Row& b) {
    return Fields(a) == Fields(b);
}

// The kind selects the table and r the row in both plans. An unlisted kind compares as different,
// so a new kind must be added here before plans using it can match.
bool SameStep(const SolvePlan& a, const SolvePlan& b, int kind, int r) {
    switch (kind) {
        case 1: return SameRows(a.BarEnd[r], b.BarEnd[r]);
        case 2: return SameRows(a.DyadRRR[r], b.DyadRRR[r]);
        case 3: return SameRows(a.DyadRRP[r], b.DyadRRP[r]);
        case 4: return SameRows(a.DyadRPR[r], b.DyadRPR[r]);
        case 5: return SameRows(a.DyadPRP[r], b.DyadPRP[r]);
        case 6: return SameRows(a.DyadRPP[r], b.DyadRPP[r]);
        case 7: return SameRows(a.BarFromPoints[r], b.BarFromPoints[r]);
        case 8: return SameRows(a.ArbPoint[r], b.ArbPoint[r]);
        case 9: return SameRows(a.ArbPointBar[r], b.ArbPointBar[r]);
        case 10: return SameRows(a.GearMesh[r], b.GearMesh[r]);
        case 11: return SameRows(a.GearMeshOnCarrier[r], b.GearMeshOnCarrier[r]);
        case 12: return SameRows(a.GearBarFix[r], b.GearBarFix[r]);
        case 13: return SameRows(a.GearOnCarrier[r], b.GearOnCarrier[r]);
        case 14: return SameRows(a.BarFixedAngle[r], b.BarFixedAngle[r]);
        case 15: return SameRows(a.GearPairCarrier[r], b.GearPairCarrier[r]);
        default: return false;
    }
}

}  // namespace

// Repeats the rules until all points and gears are known (true) or a pass adds no step (false). A
// failed structure check also gives false, and its message is dropped.
bool ReferencePlan(Mechanism& m) {
    UserMessage message;
    if (!CheckStructure(m, message)) return false;
    m.ProxyDrive = ProxyDriveState{};
    PlaceDriverSliders(m);
    for (;;) {
        const int before = m.Plan.PlanLength;
        // The order decides the order of the steps, which SamePlan compares, so moving a call can
        // change the result even when the mechanism is still solved.
        A(m); B(m); C(m); D(m); E(m); F(m); I(m); G(m); H(m); J(m); K(m); L(m); M(m); N(m);
        // Tested before AllKnown, so a plan that ran out of room fails even if everything is
        // marked known.
        if (m.AssemblyFailed || m.Plan.CapacityExceeded) return false;
        if (AllKnown(m)) return true;
        if (m.Plan.PlanLength == before) return false;
    }
}

// Steps count from 1. Equal lengths are required first, so n is in range for both plans; two empty
// plans are equal.
bool SamePlan(const SolvePlan& a, const SolvePlan& b) {
    if (a.PlanLength != b.PlanLength) return false;
    for (int n = 1; n <= a.PlanLength; ++n) {
        const auto k = a.PlanKinds[static_cast<std::size_t>(n)];
        const auto r = a.PlanRows[static_cast<std::size_t>(n)];
        if (k != b.PlanKinds[static_cast<std::size_t>(n)] || r != b.PlanRows[static_cast<std::size_t>(n)])
            return false;
        // The kind and row number already agree here, so one pair of indexes serves both plans.
        if (!SameStep(a, b, k, r)) return false;
    }
    return true;
}

}  // namespace tavolin::testing
