// The planning rules, the structure check, the analysis reset and the gear
// proxy drive, transcribed as they read. Each rule rescans the tables for each
// candidate; nothing is cached between candidates, rules or passes.
#include "literal_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/analysis/dyad_revolute.h"
#include "core/analysis/dyad_slider.h"
#include "core/analysis/dyad_two_slider.h"
#include "core/analysis/gears.h"
#include "core/model/predicates.h"
#include "core/analysis/rigid.h"
#include "core/model/engine_messages.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin::testing {

namespace {

// Works out the order in which a mechanism can be solved by repeated passes over rules A to N,
// running a step as soon as it is recorded so that later tests see its result. The Known and
// Solved flags in the caller's Mechanism are the shared state; its tables count from 1, and index
// 0 stands for none. PlanMotion drives the passes and, when they stall, tries a proxy bar for a
// driving gear. A step is a kind number and a row of doubles, which LiteralReplay can run again
// and into which StepsOfPlan converts a SolvePlan for comparison.
constexpr int kPlanCapacity = 500;
constexpr int kKindCapacity = 100;

// Thrown when a step does not fit; caught where planning started.
struct PlanFull {};

// A stored reference that names no record in use counts as neither known nor
// solved (a slider without guide, a gear without reference bar).
bool PointKnown(const Mechanism& m, int p) { return m.Points.inUse(p) && m.Points[p].Known; }
bool PointFixed(const Mechanism& m, int p) { return m.Points.inUse(p) && m.Points[p].IsFixed; }
bool BarSolved(const Mechanism& m, int b) { return m.Bars.inUse(b) && m.Bars[b].Solved; }

// Step columns are doubles, so a yes or no is stored as 1.0 or 0.0; LiteralSolveStep reads it back
// by comparing with 0.
double Flag(bool b) { return b ? 1.0 : 0.0; }

// Holds the mechanism by reference, so planning moves points and sets flags in the caller's
// tables. The steps belong to the planner and are copied into the outcome at the end.
class LiteralPlanner {
public:
    explicit LiteralPlanner(Mechanism& m) : m_(m) {}

    LiteralOutcome PlanMotion();

private:
    // ---- Recording ----
    void Record(int kind, std::vector<double> args);
    // The list and the counts per kind must be emptied together, because Record tests both. A
    // trial plan calls this so that the steps of a failed trial do not stay in front of its own.
    void ClearSteps() {
        steps_.clear();
        for (int& n : perKind_) n = 0;
    }
    int PlanLength() const { return static_cast<int>(steps_.size()); }

    // ---- The pass and its rules ----
    void Pass(bool withFixedAngles);
    void RuleA();
    void RuleB();
    void RuleC();
    void RuleD();
    void RuleE();
    void RuleF();
    void RuleI();
    void RuleG();
    void RuleH();
    void RuleJ();
    void RuleK();
    void RuleL();
    void RuleM();
    void RuleN();
    double OffsetAsBarA(int f, int c, int e, int d) const;
    double OffsetAsBarB(int f, int c, int e, int d) const;
    bool AllKnown() const;

    // ---- Around the passes ----
    bool CheckStructure(std::string& message);
    void PlaceDriverSliders();
    int FindGearProxyBar(int g);
    bool TryPlanWithDriverBar(int bar, int g);
    void CalibrateProxyBarForPlan(int bar, int g);
    // Runs the recorded steps again with the rates the bars hold now. No flag is cleared first,
    // which lets the calibration change one rate and read the gear's answer.
    void Replay() { LiteralReplay(m_, steps_); }

    Mechanism& m_;
    std::vector<LiteralStep> steps_;
    // Indexed directly by kind, 1 to 15; slot 0 stays at zero.
    int perKind_[16] = {};
};

// Recording a step: it takes the next step number and the next row of its
// kind, then the solver runs at once with exactly these columns.
void LiteralPlanner::Record(int kind, std::vector<double> args) {
    // Tested before anything is stored, so a throw leaves a list whose steps have all been handed
    // to the solver. The 101st step of one kind throws even when the plan as a whole is far below
    // 500.
    if (PlanLength() >= kPlanCapacity || perKind_[kind] >= kKindCapacity) throw PlanFull{};
    ++perKind_[kind];
    steps_.push_back(LiteralStep{kind, std::move(args)});
    LiteralSolveStep(m_, steps_.back());
}

// The order of the calls decides the order of the plan: a rule can use what an earlier one solved
// in the same pass, while an earlier rule has to wait for the next pass. Trial plans for a proxy
// bar pass false and so do without rules M and N.
void LiteralPlanner::Pass(bool withFixedAngles) {
    RuleA();
    RuleB();
    RuleC();
    RuleD();
    RuleE();
    RuleF();
    RuleI();
    RuleG();
    RuleH();
    RuleJ();
    RuleK();
    RuleL();
    if (!withFixedAngles) return;
    RuleM();
    RuleN();
}

// Offset of a bar c fixed by record f to the solved bar e at point d, c being
// the record's BarA.
double LiteralPlanner::OffsetAsBarA(int f, int c, int e, int d) const {
    // When d is a carried point on c or e, the record's far point may be either end of that bar,
    // and the offset depends on which. For a FixAngle of 60 degrees the result is -60 if the far
    // point is EndB and 60 - 180 = -120 if it is EndA. Without such a carried point it is -60.
    const BarFixRec& fix = m_.BarFixes[f];
    const int a = FindArbPoint(m_, d);
    const int g = a > 0 ? m_.ArbPoints[a].Bar : 0;
    if (a < 1 || (g != c && g != e)) return -fix.FixAngle;
    if (g == c) return m_.Bars[c].EndB == fix.FarA ? -fix.FixAngle : fix.FixAngle - kPi;
    return m_.Bars[e].EndB == fix.FarB ? -fix.FixAngle : fix.FixAngle - kPi;
}

// The same with c the record's BarB.
double LiteralPlanner::OffsetAsBarB(int f, int c, int e, int d) const {
    // The signs are the reverse of OffsetAsBarA: for 60 degrees the result is 60 with the far
    // point at EndB and 180 - 60 = 120 with it at EndA. Since c is BarB here, its far point is
    // FarB and that of e is FarA.
    const BarFixRec& fix = m_.BarFixes[f];
    const int a = FindArbPoint(m_, d);
    const int g = a > 0 ? m_.ArbPoints[a].Bar : 0;
    if (a < 1 || (g != c && g != e)) return fix.FixAngle;
    const int bar = g == c ? c : e;
    const int end = g == c ? fix.FarB : fix.FarA;
    return m_.Bars[bar].EndB == end ? fix.FixAngle : kPi - fix.FixAngle;
}

// Rule A: a bar end through a known rotation, the bar's own or a solved bar's
// it is fixed to at the known end.
void LiteralPlanner::RuleA() {
    for (int i = 1; i <= m_.Points.count(); ++i) {
        if (m_.Points[i].Known) continue;
        for (int c = 1; c <= m_.Bars.count(); ++c) {
            const BarRec& bar = m_.Bars[c];
            if (bar.EndA != i && bar.EndB != i) continue;
            const int d = bar.EndA == i ? bar.EndB : bar.EndA;
            if (!PointKnown(m_, d)) continue;
            // The bar's own rotation is preferred. The bar is then its own reference with offset
            // 0, and the fixings are not searched.
            if (bar.OmegaKnown && bar.AlphaKnown) {
                Record(1, {double(c), double(c), double(d), double(i), 0.0});
                break;
            }
            int found = 0, e = 0;
            // Takes the first fixing at the known end d whose other bar is solved. A fixing at the
            // end being sought does not count, and if none is found the next bar through the point
            // is tried.
            for (int f = 1; f <= m_.BarFixes.count() && found == 0; ++f) {
                const BarFixRec& fix = m_.BarFixes[f];
                if (fix.Point != d) continue;
                if (fix.BarA == c && BarSolved(m_, fix.BarB)) {
                    found = f;
                    e = fix.BarB;
                } else if (fix.BarB == c && BarSolved(m_, fix.BarA)) {
                    found = f;
                    e = fix.BarA;
                }
            }
            if (found == 0) continue;
            const double offset = m_.BarFixes[found].BarA == c ? OffsetAsBarA(found, c, e, d)
                                                               : OffsetAsBarB(found, c, e, d);
            Record(1, {double(c), double(e), double(d), double(i), offset});
            break;
        }
    }
}

// Rule B: two unsolved bars meeting at an unknown point, each with a known point.
void LiteralPlanner::RuleB() {
    for (int i = 1; i <= m_.Points.count(); ++i) {
        if (m_.Points[i].Known) continue;
        bool recorded = false;
        // bar2 starts after bar1, so a pair is met once, with the lower index first. The flag is
        // needed because the break below leaves only the inner loop; without it the same point
        // could be recorded again with another bar1.
        for (int bar1 = 1; bar1 <= m_.Bars.count() - 1 && !recorded; ++bar1) {
            if (m_.Bars[bar1].Solved || !PointOnBar(m_, i, bar1)) continue;
            const int k1 = FindKnownPointOnBar(m_, bar1);
            if (k1 <= 0) continue;
            for (int bar2 = bar1 + 1; bar2 <= m_.Bars.count(); ++bar2) {
                if (m_.Bars[bar2].Solved || !PointOnBar(m_, i, bar2)) continue;
                const int k2 = FindKnownPointOnBar(m_, bar2);
                if (k2 <= 0) continue;
                // Two circles generally cross at two points. The side on which the point lies
                // before the step runs is stored as 1 or -1, so that a replay uses the same
                // choice.
                const int branch = PointSide(m_, k1, i, k2) ? 1 : -1;
                Record(2, {double(bar1), double(bar2), double(k1), double(i), double(k2),
                           double(branch)});
                recorded = true;
                break;
            }
        }
    }
}

// Rule C: a bar with a known point whose other point is the pin of a slider on
// a solved guide.
void LiteralPlanner::RuleC() {
    for (int si = 1; si <= m_.Sliders.count(); ++si) {
        const SliderRec s = m_.Sliders[si];
        if (s.Known || !BarSolved(m_, s.Guide)) continue;
        const int g = s.Guide;
        for (int b = 1; b <= m_.Bars.count(); ++b) {
            // The extension end must still be unknown; a slider whose extension end is already
            // known is left to rules D and F. A solved bar is skipped as well.
            if (!PointOnBar(m_, s.ExtPoint, b) || m_.Bars[b].Solved || PointKnown(m_, s.ExtPoint))
                continue;
            const int k = FindKnownPointOnBar(m_, b);
            if (k < 1) continue;
            const BarRec& guide = m_.Bars[g];
            // Stays false without an extension length or when two of the three points coincide, as
            // no side can then be told.
            bool offsetSide = false;
            if (s.ExtLength > 0 && AllDistinct(k, s.ExtPoint, s.Point))
                offsetSide = !PointSide(m_, k, s.ExtPoint, s.Point);
            int r;
            // With the block between the guide's ends, the test on k, the block and EndA alone
            // picks the reference end: EndA if it passes, EndB if not.
            if (BetweenEnds(m_, s.Point, g)) {
                r = RightAngleOrLess(m_, k, s.Point, guide.EndA) ? guide.EndA : guide.EndB;
            } else if (!RightAngleOrLess(m_, k, s.Point, guide.EndA) ||
                       !RightAngleOrLess(m_, m_.Bars[b].EndA, s.Point, guide.EndB)) {
                r = NearerEnd(m_, true, s.Point, g);
            } else {
                r = NearerEnd(m_, false, s.Point, g);
            }
            const bool extensionSide = PointSide(m_, s.ExtPoint, s.Point, guide.EndA);
            Record(3, {double(k), double(s.ExtPoint), double(b), double(si), double(g), double(r),
                       Flag(offsetSide), Flag(extensionSide)});
            break;
        }
    }
}

// Rule D: a slider pinned at a known point on a guide that turns about a known
// end, or through an arm fixed to it whose far end is known.
void LiteralPlanner::RuleD() {
    for (int si = 1; si <= m_.Sliders.count(); ++si) {
        const SliderRec s = m_.Sliders[si];
        if (s.Known || !PointKnown(m_, s.ExtPoint)) continue;
        const int g = s.Guide;
        // A slider may have no guide bar in use, and the next line indexes the table with g.
        if (!m_.Bars.inUse(g)) continue;
        const BarRec guide = m_.Bars[g];
        // An arm of 0 means that the guide turns about its own known end. Pivot and joint are then
        // the same point and the angle stays at a right angle.
        int arm = 0, pivot, farEnd, joint;
        double angle = kHalfPi;
        bool armSide = false;
        if (PointKnown(m_, guide.EndA) && !guide.Solved) {
            pivot = joint = guide.EndA;
            farEnd = guide.EndB;
        } else if (PointKnown(m_, guide.EndB) && !guide.Solved) {
            pivot = joint = guide.EndB;
            farEnd = guide.EndA;
        } else {
            int found = 0, h = 0;
            // Looks for a bar fixed to the guide at one of its ends whose other end is known. If
            // guide 3 joins points 5 and 6, arm 4 joins 5 and 9, they are fixed at 5 and 9 is
            // known, then arm = 4, pivot = 9, farEnd = 6 and joint = 5.
            for (int f = 1; f <= m_.BarFixes.count(); ++f) {
                const BarFixRec& fix = m_.BarFixes[f];
                if (fix.Point != guide.EndA && fix.Point != guide.EndB) continue;
                if (fix.BarA != g && fix.BarB != g) continue;
                const int other = OtherFixBar(m_, f, g);
                if (!m_.Bars.inUse(other) || !PointKnown(m_, OtherEnd(m_, other, fix.Point)))
                    continue;
                found = f;
                h = other;
                break;
            }
            if (found == 0) continue;
            const BarFixRec& fix = m_.BarFixes[found];
            arm = h;
            pivot = OtherEnd(m_, h, fix.Point);
            farEnd = OtherEnd(m_, g, fix.Point);
            joint = fix.Point;
            // Only the size of the angle goes into the step; which way the arm lies is carried
            // separately by armSide.
            angle = std::fabs(fix.FixAngle);
            armSide = !FixOrientation(m_, found, g, h);
        }
        const bool offsetSide =
            AllDistinct(s.ExtPoint, s.Point, pivot) && PointSide(m_, s.ExtPoint, s.Point, pivot);
        Record(4, {double(si), double(g), double(arm), double(s.ExtPoint), double(s.Point),
                   double(pivot), double(farEnd), double(joint), angle, Flag(offsetSide),
                   Flag(armSide)});
    }
}

// Rule E: two sliders on solved guides sharing their extension end.
void LiteralPlanner::RuleE() {
    // s2 runs from s1 + 1, so a pair is met once, lower index first. Both guides must be solved,
    // because the shared extension end follows from the two of them together.
    for (int s1 = 1; s1 <= m_.Sliders.count(); ++s1) {
        const SliderRec a = m_.Sliders[s1];
        if (a.Known || !BarSolved(m_, a.Guide)) continue;
        for (int s2 = s1 + 1; s2 <= m_.Sliders.count(); ++s2) {
            const SliderRec b = m_.Sliders[s2];
            if (b.ExtPoint != a.ExtPoint || b.Known || !BarSolved(m_, b.Guide)) continue;
            // The reference end is EndA while the block lies between the guide's ends, and
            // otherwise the end NearerEnd returns. The side flags below are measured against it,
            // so it has to be chosen first.
            const int ref1 = BetweenEnds(m_, a.Point, a.Guide) ? m_.Bars[a.Guide].EndA
                                                                : NearerEnd(m_, false, a.Point, a.Guide);
            const int ref2 = BetweenEnds(m_, b.Point, b.Guide) ? m_.Bars[b.Guide].EndA
                                                                : NearerEnd(m_, false, b.Point, b.Guide);
            const bool side1 =
                AllDistinct(a.ExtPoint, a.Point, ref1) && !PointSide(m_, a.ExtPoint, a.Point, ref1);
            const bool side2 =
                AllDistinct(b.ExtPoint, b.Point, ref2) && !PointSide(m_, b.ExtPoint, b.Point, ref2);
            Record(5, {double(s1), double(s2), double(a.Guide), double(b.Guide), Flag(side1),
                       Flag(side2), double(ref1), double(ref2)});
            break;
        }
    }
}

// Rule F: a slider pinned at a known point on another slider's extension bar.
void LiteralPlanner::RuleF() {
    for (int s1 = 1; s1 <= m_.Sliders.count(); ++s1) {
        const SliderRec a = m_.Sliders[s1];
        if (a.Known || !PointKnown(m_, a.ExtPoint)) continue;
        for (int s2 = 1; s2 <= m_.Sliders.count(); ++s2) {
            if (s2 == s1) continue;
            const SliderRec b = m_.Sliders[s2];
            // The guide of a is matched by name: GuideName holds the name of the slider whose
            // extension bar it runs on. That second slider must itself be unsolved on a solved
            // guide, since the step takes the two together.
            if (b.Name != a.GuideName || b.Known || !BarSolved(m_, b.Guide)) continue;
            const int ref = BetweenEnds(m_, b.Point, b.Guide) ? m_.Bars[b.Guide].EndA
                                                               : NearerEnd(m_, false, b.Point, b.Guide);
            const bool side =
                AllDistinct(a.ExtPoint, a.Point, b.Point) && !PointSide(m_, a.ExtPoint, a.Point, b.Point);
            // The extension bar stands at right angles to its guide, so only the sign is open; it
            // is read from the side on which the points lie before the step runs.
            const double angle = PointSide(m_, a.Point, b.Point, ref) ? kHalfPi : -kHalfPi;
            Record(6, {double(s1), double(s2), double(b.Guide), angle, Flag(side), double(ref)});
            break;
        }
    }
}

// Rule I: a bar placed from a known carried point when its rotation is known
// and neither end is.
void LiteralPlanner::RuleI() {
    for (int a = 1; a <= m_.ArbPoints.count(); ++a) {
        const ArbPointRec r = m_.ArbPoints[a];
        if (!PointKnown(m_, r.Point) || !m_.Bars.inUse(r.Bar)) continue;
        const BarRec& b = m_.Bars[r.Bar];
        // With a known end, rule A can work from that end instead. Here the carried point is the
        // only known place on the bar, so the angle must be known as well as the two rates.
        if (PointKnown(m_, b.EndA) || PointKnown(m_, b.EndB)) continue;
        if (!(b.AngleKnown && b.OmegaKnown && b.AlphaKnown)) continue;
        Record(9, {double(a)});
    }
}

// Rule G: an unsolved bar through two of its points that are known.
void LiteralPlanner::RuleG() {
    for (int b = 1; b <= m_.Bars.count(); ++b) {
        const BarRec bar = m_.Bars[b];
        if (bar.Solved) continue;
        // Collects at most two known points, the ends before the carried points; a third known
        // point is not looked at. The distances from EndA serve only to put the two in order.
        int points[2] = {0, 0};
        double dist[2] = {0, 0};
        int n = 0;
        if (PointKnown(m_, bar.EndA)) {
            points[n] = bar.EndA;
            dist[n++] = 0;
        }
        if (PointKnown(m_, bar.EndB)) {
            points[n] = bar.EndB;
            dist[n++] = bar.Length;
        }
        for (int a = 1; a <= m_.ArbPoints.count() && n < 2; ++a) {
            const ArbPointRec& r = m_.ArbPoints[a];
            if (r.Bar != b || !PointKnown(m_, r.Point)) continue;
            points[n] = r.Point;
            // Distances may be counted from either end and are brought to EndA: 20 from EndB on a
            // bar of length 60 becomes 40.
            dist[n++] = r.RefPoint == bar.EndA ? r.Distance : bar.Length - r.Distance;
        }
        if (n != 2) continue;
        // Ascending distance from EndA; equal distances keep the order found.
        const int first = dist[1] < dist[0] ? 1 : 0;
        Record(7, {double(b), double(points[first]), double(points[1 - first])});
    }
}

// Rule H: a carried point of a solved bar.
void LiteralPlanner::RuleH() {
    for (int a = 1; a <= m_.ArbPoints.count(); ++a) {
        const ArbPointRec r = m_.ArbPoints[a];
        // The step names the carried-point record, not the point; the solver gets the record's
        // number alone.
        if (BarSolved(m_, r.Bar) && !PointKnown(m_, r.Point)) Record(8, {double(a)});
    }
}

// Rule J: a gear on a known centre whose motion is given, absolutely or
// relative to a solved bar.
void LiteralPlanner::RuleJ() {
    for (int g = 1; g <= m_.Gears.count(); ++g) {
        const GearRec gear = m_.Gears[g];
        if (gear.Solved || !PointKnown(m_, gear.Center)) continue;
        // A relative drive counts as given but can only be used once its reference bar is solved;
        // until then the gear waits for a later pass.
        const bool given = (gear.OmegaKnown && gear.AlphaKnown) || gear.IsRelative;
        if (!given || (gear.IsRelative && !BarSolved(m_, gear.RefBar))) continue;
        Record(13, {double(g)});
    }
}

// Rule K: a meshing pair with one solved gear, on fixed centres or on a solved
// carrier.
void LiteralPlanner::RuleK() {
    for (int k = 1; k <= m_.GearMeshes.count(); ++k) {
        // A reference, not a copy, because the mesh is marked below. When both gears were solved
        // by other ways no step is needed, and the mark keeps rule N from taking the pair up.
        GearMeshRec& mesh = m_.GearMeshes[k];
        if (mesh.Solved) continue;
        const int a = mesh.GearA, b = mesh.GearB;
        const bool solvedA = m_.Gears[a].Solved, solvedB = m_.Gears[b].Solved;
        if (solvedA && solvedB) {
            mesh.Solved = true;
            continue;
        }
        if (!solvedA && !solvedB) continue;
        const int known = solvedA ? a : b;
        const int unknown = solvedA ? b : a;
        const bool external = mesh.External;
        // Two fixed centres need no carrier and give kind 10. Otherwise a bar through both centres
        // must exist and be solved; if it is not solved yet, the pair is left for a later pass.
        if (PointFixed(m_, m_.Gears[a].Center) && PointFixed(m_, m_.Gears[b].Center)) {
            Record(10, {double(known), double(unknown), Flag(external)});
        } else {
            const int c = FindBarThroughGears(m_, a, b);
            if (c > 0 && m_.Bars[c].Solved)
                Record(11, {double(known), double(unknown), double(c), Flag(external)});
        }
    }
}

// Rule L: a gear fixed to a bar, whichever of the two is solved moving the other.
void LiteralPlanner::RuleL() {
    for (int f = 1; f <= m_.GearFixes.count(); ++f) {
        const int g = m_.GearFixes[f].Gear, b = m_.GearFixes[f].Bar;
        // The second column gives the direction: 1 when the gear moves the bar, 0 when the bar
        // moves the gear. The second case also needs a known gear centre. With both solved or both
        // unsolved nothing is recorded.
        if (m_.Gears[g].Solved && !m_.Bars[b].Solved) {
            Record(12, {double(f), 1.0});
        } else if (!m_.Gears[g].Solved && PointKnown(m_, m_.Gears[g].Center) && m_.Bars[b].Solved) {
            Record(12, {double(f), 0.0});
        }
    }
}

// Rule M: the rotation of a bar fixed to a solved bar.
void LiteralPlanner::RuleM() {
    // Unlike rule A this needs no known point, as it carries over only the rotation. Exactly one
    // of the two bars must be solved, and the unsolved one picks the offset function.
    for (int f = 1; f <= m_.BarFixes.count(); ++f) {
        const BarFixRec fix = m_.BarFixes[f];
        const bool solvedA = m_.Bars[fix.BarA].Solved, solvedB = m_.Bars[fix.BarB].Solved;
        if (!solvedA && solvedB) {
            const double offset = OffsetAsBarA(f, fix.BarA, fix.BarB, fix.Point);
            Record(14, {double(fix.Point), double(fix.BarA), double(fix.BarB), offset});
        } else if (solvedA && !solvedB) {
            const double offset = OffsetAsBarB(f, fix.BarB, fix.BarA, fix.Point);
            Record(14, {double(fix.Point), double(fix.BarB), double(fix.BarA), offset});
        }
    }
}

// Rule N: the carrier of a meshing pair whose two motions are given.
void LiteralPlanner::RuleN() {
    for (int k = 1; k <= m_.GearMeshes.count(); ++k) {
        const GearMeshRec mesh = m_.GearMeshes[k];
        if (mesh.Solved) continue;
        const int a = mesh.GearA, b = mesh.GearB;
        const GearRec ga = m_.Gears[a], gb = m_.Gears[b];
        auto motionKnown = [](const GearRec& g) { return g.OmegaKnown && g.AlphaKnown; };
        if (!(motionKnown(ga) || ga.IsRelative) || !(motionKnown(gb) || gb.IsRelative)) continue;
        if (PointFixed(m_, ga.Center) && PointFixed(m_, gb.Center)) continue;
        int t = 0;
        // Takes the first bar through both centres. If any part of its rotation is known already,
        // the gears are not used to find it.
        for (int i = 1; i <= m_.Bars.count() && t == 0; ++i)
            if (PointOnBar(m_, ga.Center, i) && PointOnBar(m_, gb.Center, i)) t = i;
        if (t == 0 || m_.Bars[t].OmegaKnown || m_.Bars[t].AlphaKnown) continue;
        // Taken before the step runs and stored with it, so that replays use the same constant
        // between the bar's angle and the one computed from the gears.
        const double offset = m_.Bars[t].Angle - GearPairCarrierAngle(m_, a, b, mesh.External);
        int pairCase;
        // Case 3 has gear A given relative to this bar and B absolutely, case 2 the reverse, case
        // 1 both absolutely. A gear given relative to another bar, or both relative to this one,
        // may fit no case, and then no step is recorded.
        if (ga.IsRelative && ga.RefBar == t && motionKnown(gb))
            pairCase = 3;
        else if (gb.IsRelative && gb.RefBar == t && motionKnown(ga))
            pairCase = 2;
        else if (motionKnown(ga) && motionKnown(gb))
            pairCase = 1;
        else
            continue;
        Record(15, {double(a), double(b), double(t), double(pairCase), Flag(mesh.External), offset});
    }
}

// Only points and gears are asked. An unsolved bar or slider does not by itself keep a plan from
// counting as complete.
bool LiteralPlanner::AllKnown() const {
    for (int i = 1; i <= m_.Points.count(); ++i)
        if (!m_.Points[i].Known) return false;
    for (int g = 1; g <= m_.Gears.count(); ++g)
        if (!m_.Gears[g].Solved) return false;
    return true;
}

// The structure check: a slider on no guide and a mechanism without driving
// member are refused; two meshing gears whose centres no bar joins get a
// carrier bar when at least one centre moves.
bool LiteralPlanner::CheckStructure(std::string& message) {
    for (int s = 1; s <= m_.Sliders.count(); ++s) {
        // Refused only when name and index are both missing: a name alone can be enough, since
        // rule F finds another slider's extension bar by it.
        if (m_.Sliders[s].GuideName.empty() && m_.Sliders[s].Guide == 0) {
            message = SliderWithoutGuideMessage(m_.Sliders[s].Name).Text;
            return false;
        }
    }
    if (m_.DriverBars.count() == 0 && m_.DriverSliders.count() == 0 && m_.DriverGears.count() == 0) {
        message = NoDriverMessage().Text;
        return false;
    }
    for (int k = 1; k <= m_.GearMeshes.count(); ++k) {
        const int ca = m_.Gears[m_.GearMeshes[k].GearA].Center;
        const int cb = m_.Gears[m_.GearMeshes[k].GearB].Center;
        // Two fixed centres need no carrier, and gears on one common centre have no line between
        // them to carry a bar.
        if ((m_.Points[ca].IsFixed && m_.Points[cb].IsFixed) || ca == cb) continue;
        bool carried = false;
        for (int i = 1; i <= m_.Bars.count() && !carried; ++i)
            carried = PointOnBar(m_, ca, i) && PointOnBar(m_, cb, i);
        if (carried || m_.Bars.full()) continue;
        const int n = m_.Bars.count() + 1;
        const PointRec& pa = m_.Points[ca];
        const PointRec& pb = m_.Points[cb];
        double angle;
        // The tangent alone cannot tell opposite directions apart, so half a turn is added when
        // the first centre lies to the right: from (10, 10) to (0, 0) it gives 45 + 180 = 225
        // degrees. Centres nearly above one another are taken as vertical, which avoids dividing
        // by almost zero.
        if (std::fabs(pb.X - pa.X) > 1e-6)
            angle = std::atan((pb.Y - pa.Y) / (pb.X - pa.X)) + (pa.X > pb.X ? kPi : 0.0);
        else
            angle = pa.Y > pb.Y ? -kHalfPi : kHalfPi;
        BarRec bar;
        bar.Id = static_cast<Ref>(n);
        bar.Name = ElementName(kBarWord, n);
        bar.EndA = static_cast<Ref>(ca);
        bar.EndB = static_cast<Ref>(cb);
        bar.Angle = angle;
        bar.LengthKnown = bar.GuideLocked = bar.Confirmed = true;
        m_.Bars.append(bar);
        // Set after the append, because BarLength looks the bar up in the table by its number.
        m_.Bars[n].Length = BarLength(m_, n);
    }
    return true;
}

// Driving sliders are placed outside the step list, before the first pass. LiteralReplay does the
// same before its steps, so the two start alike.
void LiteralPlanner::PlaceDriverSliders() {
    for (int i = 1; i <= m_.DriverSliders.count(); ++i) SolveDriverSlider(m_, m_.DriverSliders[i]);
}

// Expects flags already reset, as LiteralStepsOf does it; only the proxy state is cleared here. A
// refused structure returns before any step is recorded, though carrier bars may have been added
// by then if it was not refused. The loop ends when all is known, when assembly fails or when a
// pass adds no step.
LiteralOutcome LiteralPlanner::PlanMotion() {
    LiteralOutcome out;
    std::string message;
    if (!CheckStructure(message)) {
        out.HasMessage = true;
        out.MessageText = message;
        return out;
    }
    ClearSteps();
    try {
        m_.ProxyDrive = ProxyDriveState{};
        PlaceDriverSliders();
        for (;;) {
            const int before = PlanLength();
            Pass(true);
            // Tested before AllKnown, so that a failed assembly does not count as a finished plan.
            // This exit skips the calibration and leaves MaxDriverSpeed as it was.
            if (m_.AssemblyFailed) {
                m_.AnalysisOk = false;
                out.StartFailureDisplay = m_.FailureRecord.Kind != 0;
                out.Steps = steps_;
                return out;
            }
            if (AllKnown()) {
                m_.AnalysisOk = true;
                break;
            }
            if (PlanLength() > before) continue;
            // Gear fallback: the first driving gear a proxy bar can drive.
            bool proxied = false;
            // A successful trial leaves its own steps in steps_ and sets AnalysisOk, so the plan
            // returned is the one driven by the proxy bar. Later driving gears are then not tried.
            for (int i = 1; i <= m_.DriverGears.count() && !proxied; ++i) {
                const int gear = m_.DriverGears[i];
                const int b = FindGearProxyBar(gear);
                if (b > 0) {
                    m_.ProxyDrive = ProxyDriveState{1, static_cast<Ref>(b), static_cast<Ref>(gear)};
                    proxied = true;
                }
            }
            if (!proxied) m_.ProxyDrive.Active = -1;
            break;
        }
    } catch (const PlanFull&) {
        // Also reached from a trial plan inside FindGearProxyBar. The steps recorded before the
        // limit are still returned.
        m_.AnalysisOk = false;
        out.CapacityExceeded = true;
        out.HasMessage = true;
        out.MessageText = PlanCapacityMessage().Text;
        out.Steps = steps_;
        return out;
    }
    // Comes before the search for the fastest driver, because a proxy bar that is itself a driving
    // bar gets its speed here.
    if (m_.ProxyDrive.Active > 0)
        CalibrateProxyBarForPlan(m_.ProxyDrive.ProxyBar, m_.ProxyDrive.Gear);
    // The largest size counts, whatever the sign: speeds -2 and 1.5 give 2. Driving sliders are
    // not included, so a mechanism driven by sliders alone gets 0.
    double fastest = 0;
    for (int i = 1; i <= m_.DriverBars.count(); ++i)
        fastest = std::max(fastest, std::fabs(m_.Bars[m_.DriverBars[i]].Omega));
    for (int i = 1; i <= m_.DriverGears.count(); ++i)
        fastest = std::max(fastest, std::fabs(m_.Gears[m_.DriverGears[i]].Omega));
    m_.MaxDriverSpeed = fastest;
    if (!m_.AnalysisOk) {
        out.HasMessage = true;
        out.MessageText = MissingConditionsMessage().Text;
    }
    out.Steps = steps_;
    return out;
}

// ---- Gear proxy drive ----

int LiteralPlanner::FindGearProxyBar(int g) {
    // Copied before the first trial, which clears the gear's flags; the calibration later takes
    // its target rates from this copy.
    m_.ProxyGearCopy = m_.Gears[g];
    for (int i = 1; i <= m_.Bars.count(); ++i) {
        const BarRec& b = m_.Bars[i];
        // A bar fixed at EndA may serve even if it is a driving bar; one fixed only at EndB may
        // serve only if it is not. The first bar with a complete trial plan is taken.
        const bool qualifies =
            PointFixed(m_, b.EndA) || (!IsDriverBar(m_, i) && PointFixed(m_, b.EndB));
        if (qualifies && TryPlanWithDriverBar(i, g)) return i;
    }
    // The trial plans cleared the gear's relative drive; the user's setting
    // comes back when no bar serves.
    m_.Gears[g].IsRelative = m_.ProxyGearCopy.IsRelative;
    return -1;
}

bool LiteralPlanner::TryPlanWithDriverBar(int bar, int g) {
    if (m_.AnalysisOk) {
        Replay();
        return true;
    }
    // The reset has to come first, since it rewrites the very flags set below. The bar is then
    // marked as if it were driven, and the gear loses its given motion so that rule J skips it and
    // its motion must follow from the bar.
    LiteralResetAnalysis(m_);
    ClearSteps();
    BarRec& b = m_.Bars[bar];
    b.AngleKnown = b.OmegaKnown = b.AlphaKnown = b.Solved = true;
    GearRec& gear = m_.Gears[g];
    gear.IsRelative = gear.Solved = gear.OmegaKnown = gear.AlphaKnown = gear.PhaseKnown = false;
    PlaceDriverSliders();
    for (;;) {
        const int before = PlanLength();
        Pass(false);
        if (m_.AssemblyFailed) return false;
        if (AllKnown()) {
            m_.AnalysisOk = true;
            return true;
        }
        // A pass without a new step would repeat itself, so this bar cannot serve. The next trial
        // starts with a reset and a fresh list.
        if (PlanLength() == before) return false;
    }
}

// The proxy bar's Omega and Alpha found by probing replays: the gear's answer
// is linear in the bar's, so one probe with a noticeable answer gives the
// bar's value for the target. Departures from a bare reading, all to keep
// what the user gave and what the first frame shows sound: the gear gets its
// relative drive back on every exit, a gear that does not answer leaves the
// bar the speeds it had (it may be a driving bar), and after planning the
// found rates are replayed once, with no step guard and no advance (those
// belong to the ticks, whose time step is chosen after planning), so that the
// first frame holds the calibrated motion at the drawn positions instead of
// the last probe's accelerations.
void LiteralPlanner::CalibrateProxyBarForPlan(int bar, int g) {
    const GearRec target = m_.ProxyGearCopy;
    const int r = target.IsRelative ? target.RefBar : 0;
    const double targetOmega = target.IsRelative ? target.RelOmega : target.Omega;
    const double targetAlpha = target.IsRelative ? target.RelAlpha : target.Alpha;
    auto refOmega = [&] { return r > 0 ? m_.Bars[r].Omega : 0.0; };
    auto refAlpha = [&] { return r > 0 ? m_.Bars[r].Alpha : 0.0; };
    const double omegaBefore = m_.Bars[bar].Omega, alphaBefore = m_.Bars[bar].Alpha;
    // Puts back the bar's rates and the gear's relative setting before reporting. Ref1 names the
    // gear and Ref2 the reference bar, or -1 when the drive is absolute.
    auto fail = [&] {
        m_.Bars[bar].Omega = omegaBefore;
        m_.Bars[bar].Alpha = alphaBefore;
        m_.Gears[g].IsRelative = target.IsRelative;
        m_.AssemblyFailed = true;
        m_.FailureRecord = FailureRec{};
        m_.FailureRecord.Kind = kFailProxyBar;
        m_.FailureRecord.Ref1 = static_cast<Ref>(g);
        m_.FailureRecord.Ref2 = static_cast<Ref>(r > 0 ? r : -1);
    };

    m_.Bars[bar].Omega = 0;
    Replay();
    // The readings with the bar at rest are subtracted later, so motion that comes from other
    // drivers is not taken for the bar's effect.
    const double h = m_.Gears[g].Omega, c0 = refOmega();
    double delta = 0;
    int d = 0;
    // Raises the probe until the answer is large enough to divide by. A gear that turns 0.04 per
    // unit gives 0.04, 0.08 and then 0.12, so d = 3. For a relative drive the change of the
    // reference bar is taken off first.
    do {
        ++d;
        m_.Bars[bar].Omega = d;
        Replay();
        delta = m_.Gears[g].Omega - h - (refOmega() - c0);
    } while (std::fabs(delta) < 0.1 && d <= 1000);
    if (d >= 1000) return fail();
    // Scales the probe to the target: with d = 3, delta = 0.12, target 2 and zero readings at
    // rest, Omega is 3 * 2 / 0.12 = 50, and 50 * 0.04 = 2.
    m_.Bars[bar].Omega = d * (targetOmega + c0 - h) / delta;
    m_.Bars[bar].AngleKnown = m_.Bars[bar].OmegaKnown = true;

    // Must follow the speed search: the gear's acceleration at zero Alpha can depend on the
    // speeds, so ha and a0 have to be read with the final Omega in place.
    m_.Bars[bar].Alpha = 0;
    Replay();
    const double ha = m_.Gears[g].Alpha, a0 = refAlpha();
    d = 0;
    do {
        ++d;
        m_.Bars[bar].Alpha = d;
        Replay();
        delta = m_.Gears[g].Alpha - ha - (refAlpha() - a0);
    } while (std::fabs(delta) < 0.001 && d <= 1000);
    if (d >= 1000) return fail();
    m_.Bars[bar].Alpha = d * (targetAlpha + a0 - ha) / delta;
    m_.Bars[bar].AlphaKnown = m_.Bars[bar].Solved = true;

    m_.Gears[g].IsRelative = target.IsRelative;
    Replay();
}

std::string Number(double v) {
    char buf[40];
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // columns; 3 prints as 3, but 0.1 as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

// A step that places carried-point record 2 reads "kind 8 (2)".
std::string Describe(const LiteralStep& step) {
    std::string s = "kind " + std::to_string(step.Kind) + " (";
    for (std::size_t i = 0; i < step.Args.size(); ++i) {
        if (i) s += ", ";
        s += Number(step.Args[i]);
    }
    return s + ")";
}

// One line for a step, numbered from 1 as in a SolvePlan, so a difference can be found by its step
// number.
std::string Describe(const std::vector<LiteralStep>& steps) {
    std::string s;
    for (std::size_t i = 0; i < steps.size(); ++i)
        s += std::to_string(i + 1) + ": " + Describe(steps[i]) + "\n";
    return s;
}

void LiteralResetAnalysis(Mechanism& m) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        PointRec& p = m.Points[i];
        // Fixed points and points that are no joints keep what they had; the rules need such known
        // points to start from.
        if (p.IsJoint && !p.IsFixed) p.Known = false;
    }
    for (int i = 1; i <= m.Bars.count(); ++i) {
        BarRec& b = m.Bars[i];
        const bool given = IsDriverBar(m, i) || b.IsTrack;
        b.OmegaKnown = b.AngleKnown = b.AlphaKnown = b.Solved = given;
    }
    for (int i = 1; i <= m.Sliders.count(); ++i) m.Sliders[i].Known = IsDriverSlider(m, i);
    for (int i = 1; i <= m.Gears.count(); ++i) {
        GearRec& g = m.Gears[i];
        g.Solved = false;
        // A driving gear starts unsolved even when its rates are given, so rule J records a step
        // for it once its centre is known. With a relative drive the rates are not given either,
        // as they depend on the reference bar.
        const bool given = IsDriverGear(m, i) && !g.IsRelative;
        g.OmegaKnown = g.AlphaKnown = g.PhaseKnown = given;
    }
    for (int k = 1; k <= m.GearMeshes.count(); ++k) m.GearMeshes[k].Solved = false;
    m.ProxyDrive = ProxyDriveState{};
    m.FailureRecord.Kind = 0;
    m.AnalysisOk = false;
    m.AssemblyFailed = false;
}

// Does not reset the analysis; flags left from an earlier run count as known and shorten the plan.
LiteralOutcome LiteralPlanMotion(Mechanism& m) { return LiteralPlanner(m).PlanMotion(); }

std::vector<LiteralStep> LiteralStepsOf(const Mechanism& drawn) {
    // Planning moves points and may add carrier bars, so it works on a copy and the drawing stays
    // as it is. If the structure is refused, the list is empty.
    Mechanism m = drawn;
    LiteralResetAnalysis(m);
    return LiteralPlanMotion(m).Steps;
}

void LiteralSolveStep(Mechanism& m, const LiteralStep& step) {
    const std::vector<double>& a = step.Args;
    // Indices are small whole numbers, which a double holds exactly, so the cast loses nothing. A
    // row with too few columns makes at() throw std::out_of_range.
    auto n = [&](std::size_t i) { return static_cast<int>(a.at(i)); };
    auto f = [&](std::size_t i) { return a.at(i) != 0; };
    // The column order is shared with the Record calls and with StepsOfPlan; a change to one kind
    // has to be made in all three. An unknown kind does nothing.
    switch (step.Kind) {
        case 1: SolveBarEnd(m, n(0), n(1), n(2), n(3), a.at(4)); break;
        case 2: SolveDyadRRR(m, n(0), n(1), n(2), n(3), n(4), n(5)); break;
        case 3: SolveDyadRRP(m, n(0), n(1), n(2), n(3), n(4), n(5), f(6), f(7)); break;
        case 4:
            SolveDyadRPR(m, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), a.at(8), f(9), f(10));
            break;
        case 5: SolveDyadPRP(m, n(0), n(1), n(2), n(3), f(4), f(5), n(6), n(7)); break;
        case 6: SolveDyadRPP(m, n(0), n(1), n(2), a.at(3), f(4), n(5)); break;
        case 7: SolveBarFromPoints(m, n(0), n(1), n(2)); break;
        case 8: SolveArbPoint(m, n(0)); break;
        case 9: SolveArbPointBar(m, n(0)); break;
        case 10: SolveGearMesh(m, n(0), n(1), f(2)); break;
        case 11: SolveGearMeshOnCarrier(m, n(0), n(1), n(2), f(3)); break;
        case 12: SolveGearBarFix(m, n(0), f(1)); break;
        case 13: SolveGearOnCarrier(m, n(0)); break;
        case 14: SolveBarFixedAngle(m, n(0), n(1), n(2), a.at(3)); break;
        case 15: SolveGearPairCarrier(m, n(0), n(1), n(2), n(3), f(4), a.at(5)); break;
        default: break;
    }
}

// Flags are not reset, and the steps must run in their recorded order, since one step may use the
// result of those before it.
void LiteralReplay(Mechanism& m, const std::vector<LiteralStep>& steps) {
    for (int i = 1; i <= m.DriverSliders.count(); ++i) SolveDriverSlider(m, m.DriverSliders[i]);
    for (const LiteralStep& s : steps) LiteralSolveStep(m, s);
}

std::vector<LiteralStep> StepsOfPlan(const SolvePlan& p) {
    std::vector<LiteralStep> out;
    for (int n = 1; n <= p.PlanLength; ++n) {
        // A plan stores a kind and a row number for a step, and the columns lie in the table of
        // that kind. If step 3 has kind 2 and row 1, its columns come from DyadRRR[1].
        const int k = p.PlanKinds[static_cast<std::size_t>(n)];
        const int r = p.PlanRows[static_cast<std::size_t>(n)];
        LiteralStep s{k, {}};
        switch (k) {
            case 1: {
                const BarEndRow& x = p.BarEnd[r];
                // Bar, reference bar, known joint, sought end, offset: the order in which rule A
                // records them. The other kinds follow their rules in the same way, so that equal
                // plans give equal rows.
                s.Args = {double(x.Bar), double(x.RefBar), double(x.Joint), double(x.Far), x.Offset};
                break;
            }
            case 2: {
                const DyadRRRRow& x = p.DyadRRR[r];
                s.Args = {double(x.Bar1), double(x.Bar2), double(x.P), double(x.Q), double(x.R),
                          double(x.Branch)};
                break;
            }
            case 3: {
                const DyadRRPRow& x = p.DyadRRP[r];
                s.Args = {double(x.P),      double(x.Q),      double(x.Bar),
                          double(x.Slider), double(x.Guide),  double(x.RefEnd),
                          Flag(x.OffsetSide), Flag(x.ExtensionSide)};
                break;
            }
            case 4: {
                const DyadRPRRow& x = p.DyadRPR[r];
                s.Args = {double(x.Slider), double(x.Guide),  double(x.Arm),   double(x.Pin),
                          double(x.Block),  double(x.Pivot),  double(x.FarEnd), double(x.Joint),
                          x.Angle,          Flag(x.OffsetSide), Flag(x.ArmSide)};
                break;
            }
            case 5: {
                const DyadPRPRow& x = p.DyadPRP[r];
                s.Args = {double(x.Slider1), double(x.Slider2), double(x.Guide1), double(x.Guide2),
                          Flag(x.Side1),     Flag(x.Side2),     double(x.RefEnd1), double(x.RefEnd2)};
                break;
            }
            case 6: {
                const DyadRPPRow& x = p.DyadRPP[r];
                s.Args = {double(x.Slider1), double(x.Slider2), double(x.Guide), x.Angle,
                          Flag(x.Side),      double(x.RefEnd)};
                break;
            }
            case 7: {
                const BarFromPointsRow& x = p.BarFromPoints[r];
                s.Args = {double(x.Bar), double(x.Point1), double(x.Point2)};
                break;
            }
            case 8: s.Args = {double(p.ArbPoint[r].Record)}; break;
            case 9: s.Args = {double(p.ArbPointBar[r].Record)}; break;
            case 10: {
                const GearMeshRow& x = p.GearMesh[r];
                s.Args = {double(x.KnownGear), double(x.DrivenGear), Flag(x.External)};
                break;
            }
            case 11: {
                const GearMeshOnCarrierRow& x = p.GearMeshOnCarrier[r];
                s.Args = {double(x.KnownGear), double(x.DrivenGear), double(x.Carrier),
                          Flag(x.External)};
                break;
            }
            case 12: {
                const GearBarFixRow& x = p.GearBarFix[r];
                s.Args = {double(x.Fix), Flag(x.GearToBar)};
                break;
            }
            case 13: s.Args = {double(p.GearOnCarrier[r].Gear)}; break;
            case 14: {
                const BarFixedAngleRow& x = p.BarFixedAngle[r];
                s.Args = {double(x.Joint), double(x.Bar), double(x.RefBar), x.Offset};
                break;
            }
            case 15: {
                const GearPairCarrierRow& x = p.GearPairCarrier[r];
                s.Args = {double(x.GearA), double(x.GearB), double(x.Carrier), double(x.Case),
                          Flag(x.External), x.Offset};
                break;
            }
            default: break;
        }
        // Pushed even for an unknown kind, then without columns, so the list has as many steps as
        // the plan.
        out.push_back(s);
    }
    return out;
}

namespace {

// The row's own note of the step that uses it. The -1 for an unknown kind cannot match, since
// steps count from 1.
int RowOwner(const SolvePlan& p, int kind, int r) {
    switch (kind) {
        case 1: return p.BarEnd[r].Step;
        case 2: return p.DyadRRR[r].Step;
        case 3: return p.DyadRRP[r].Step;
        case 4: return p.DyadRPR[r].Step;
        case 5: return p.DyadPRP[r].Step;
        case 6: return p.DyadRPP[r].Step;
        case 7: return p.BarFromPoints[r].Step;
        case 8: return p.ArbPoint[r].Step;
        case 9: return p.ArbPointBar[r].Step;
        case 10: return p.GearMesh[r].Step;
        case 11: return p.GearMeshOnCarrier[r].Step;
        case 12: return p.GearBarFix[r].Step;
        case 13: return p.GearOnCarrier[r].Step;
        case 14: return p.BarFixedAngle[r].Step;
        case 15: return p.GearPairCarrier[r].Step;
        default: return -1;
    }
}

}  // namespace

bool PlanRowsConsistent(const SolvePlan& p) {
    int counted[kStepKindCount + 1] = {};
    for (int n = 1; n <= p.PlanLength; ++n) {
        const int k = p.PlanKinds[static_cast<std::size_t>(n)];
        const int r = p.PlanRows[static_cast<std::size_t>(n)];
        // The ranges are tested first because kind and row are used as indices just below.
        if (k < 1 || k > kStepKindCount || r < 1 || r > kMaxStepsPerKind) return false;
        // Two steps that share a row cannot both pass, as a row holds a single step number.
        if (RowOwner(p, k, r) != n) return false;
        ++counted[k];
    }
    // The loop above sees only rows the plan names. Comparing the counts also finds rows that were
    // filled but belong to no step: 4 rows of a kind against 3 steps fails.
    for (int k = 1; k <= kStepKindCount; ++k)
        if (counted[k] != p.rowCount(k)) return false;
    return true;
}

}  // namespace tavolin::testing
