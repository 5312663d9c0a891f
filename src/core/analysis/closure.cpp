// Closure conditions of the dyads, the same relations the solvers test.
#include "core/analysis/closure.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/dyad_revolute.h"
#include "core/analysis/dyad_slider.h"

namespace tavolin {
namespace {

// Two bars joined at Q, outer joints P and R: the triangle closes while
// |l1 - l2| <= D <= l1 + l2. The solver accepts one part in a thousand past
// either side; the condition here is the exact one.
GroupClosure RRR(const Mechanism& m, const DyadRRRRow& s) {
    GroupClosure c;
    c.HasCondition = true;
    c.Length1 = std::fabs(DyadDistanceAlongBar(m, s.Bar1, s.Q, s.ArbQ) -
                          DyadDistanceAlongBar(m, s.Bar1, s.P, s.ArbP));
    c.Length2 = std::fabs(DyadDistanceAlongBar(m, s.Bar2, s.Q, s.ArbQ) -
                          DyadDistanceAlongBar(m, s.Bar2, s.R, s.ArbR));
    const PointRec& P = m.Points[s.P];
    const PointRec& R = m.Points[s.R];
    c.Distance = std::hypot(R.X - P.X, R.Y - P.Y);
    const double stretched = c.Length1 + c.Length2 - c.Distance;
    const double folded = c.Distance - std::fabs(c.Length1 - c.Length2);
    c.Stretched = stretched <= folded;
    c.Margin = std::min(stretched, folded);
    return c;
}

// A bar of length l from its known joint P to the slider's pin: the pin's line
// (the guide line moved by the signed offset) must lie within l of P.
GroupClosure RRP(const Mechanism& m, const DyadRRPRow& s) {
    GroupClosure c;
    c.HasCondition = true;
    c.Length1 = std::fabs(DyadDistanceAlongBar(m, s.Bar, s.Q, s.ArbQ) -
                          DyadDistanceAlongBar(m, s.Bar, s.P, s.ArbP));
    const BarRec& g = m.Bars[s.Guide];
    const double thg = s.RefEnd == g.EndB ? g.Angle + kPi : g.Angle;
    const PointRec& P = m.Points[s.P];
    const PointRec& R = m.Points[s.RefEnd];
    const double h = (P.X - R.X) * std::sin(thg) - (P.Y - R.Y) * std::cos(thg);
    c.Distance = std::fabs(h + SignedOffset(m, s.Slider, s.OffsetSide));
    c.Margin = c.Length1 - c.Distance;
    return c;
}

// The guide turns about the pivot O: the pin J must stand at least the pin
// line's offset w from O.
GroupClosure RPR(const Mechanism& m, const DyadRPRRow& s) {
    GroupClosure c;
    c.HasCondition = true;
    const double armLength = s.Arm >= 1 ? m.Bars[s.Arm].Length : 0;
    const double L2 = s.ArmSide ? -armLength : armLength;
    c.Length1 = std::fabs(L2 * std::sin(s.Angle) + SignedOffset(m, s.Slider, s.OffsetSide));
    const PointRec& J = m.Points[s.Pin];
    const PointRec& O = m.Points[s.Pivot];
    c.Distance = std::hypot(J.X - O.X, J.Y - O.Y);
    c.Margin = c.Distance - c.Length1;
    return c;
}

double SeenFrom(const BarRec& g, int ref) { return ref == g.EndA ? g.Angle : g.Angle + kPi; }

GroupClosure Sliding(double sine) {
    GroupClosure c;
    c.HasCondition = true;
    c.Sine = std::fabs(sine);
    c.Length1 = kLeastSlidingSine;
    c.Margin = c.Sine - kLeastSlidingSine;
    return c;
}

}  // namespace

GroupClosure StepClosure(const Mechanism& m, int n) {
    const SolvePlan& p = m.Plan;
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    switch (p.PlanKinds[static_cast<std::size_t>(n)]) {
        case kStepDyadRRR: return RRR(m, p.DyadRRR[r]);
        case kStepDyadRRP: return RRP(m, p.DyadRRP[r]);
        case kStepDyadRPR: return RPR(m, p.DyadRPR[r]);
        case kStepDyadPRP: {
            const DyadPRPRow& s = p.DyadPRP[r];
            return Sliding(std::sin(SeenFrom(m.Bars[s.Guide2], s.RefEnd2) -
                                    SeenFrom(m.Bars[s.Guide1], s.RefEnd1)));
        }
        case kStepDyadRPP: return Sliding(std::sin(p.DyadRPP[r].Angle));
        default: return GroupClosure{};
    }
}

}  // namespace tavolin

namespace tavolin {

FailureRec GroupRecord(const Mechanism& m, int n) {
    const SolvePlan& p = m.Plan;
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    FailureRec f;
    auto set = [&f](std::int16_t kind, int a, int b, int c, int d = 0, int e = 0) {
        f.Kind = kind;
        f.Ref1 = static_cast<Ref>(a);
        f.Ref2 = static_cast<Ref>(b);
        f.Ref3 = static_cast<Ref>(c);
        f.Ref4 = static_cast<Ref>(d);
        f.Ref5 = static_cast<Ref>(e);
    };
    switch (p.PlanKinds[static_cast<std::size_t>(n)]) {
        case kStepDyadRRR: {
            const DyadRRRRow& s = p.DyadRRR[r];
            set(kFailDyadRRR, s.Bar1, s.Bar2, s.P, s.Q, s.R);
            break;
        }
        case kStepDyadRRP: {
            const DyadRRPRow& s = p.DyadRRP[r];
            set(kFailDyadRRP, s.Bar, s.Slider, s.Guide);
            break;
        }
        case kStepDyadRPR: {
            const DyadRPRRow& s = p.DyadRPR[r];
            set(kFailDyadRPR, s.Slider, s.Guide, s.Arm);
            break;
        }
        case kStepDyadPRP: {
            const DyadPRPRow& s = p.DyadPRP[r];
            set(kFailDyadPRP, s.Slider1, s.Slider2, s.Guide1, s.Guide2);
            break;
        }
        case kStepDyadRPP: {
            const DyadRPPRow& s = p.DyadRPP[r];
            set(kFailDyadRPP, s.Slider1, s.Slider2, s.Guide);
            break;
        }
        default:
            break;
    }
    return f;
}

int StepOfFailure(const Mechanism& m, const FailureRec& failure) {
    if (failure.Kind < kFailDyadRRR || failure.Kind > kFailDyadRPP) return 0;
    for (int n = 1; n <= m.Plan.PlanLength; ++n) {
        const FailureRec g = GroupRecord(m, n);
        if (g.Kind == failure.Kind && g.Ref1 == failure.Ref1 && g.Ref2 == failure.Ref2 &&
            g.Ref3 == failure.Ref3 && g.Ref4 == failure.Ref4 && g.Ref5 == failure.Ref5)
            return n;
    }
    return 0;
}

}  // namespace tavolin
