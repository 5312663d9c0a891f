// Angle continuity and the rigid-bar solvers.
#include "core/analysis/rigid.h"

#include <cmath>
#include <string>

namespace tavolin {

namespace {
// The unwrap limit, 1.9 pi with the system's pi.
constexpr double kUnwrapLimit = 1.9 * kPi;
// Below this difference the number of turns is a double that counts exactly
// and one product with 2 pi is as good as adding the turns one by one.
constexpr double kCountableDifference = 1e15;

// The whole turns that take `angle` towards `previous`, added in one go:
// after it previous - angle lies in (limit - 2 pi, limit] when the
// difference was above the limit, in [-limit, 2 pi - limit) when it was below.
double TurnsTowards(double previous, double angle) {
    const double d = previous - angle;
    if (std::fabs(d) < kCountableDifference) {
        const double turns = d > 0 ? std::ceil((d - kUnwrapLimit) / kTwoPi)
                                   : -std::ceil((-d - kUnwrapLimit) / kTwoPi);
        return angle + turns * kTwoPi;
    }
    // Far apart (or a difference beyond the largest double): the turns cannot
    // be counted, so the remaining difference comes from the remainders of
    // both angles, which fmod gives exactly, and is brought into the window.
    double rest = std::fmod(previous, kTwoPi) - std::fmod(angle, kTwoPi);
    const double low = d > 0 ? kUnwrapLimit - kTwoPi : -kUnwrapLimit;
    if (rest < low) rest += kTwoPi;
    if (rest > low + kTwoPi) rest -= kTwoPi;
    return previous - rest;
}
}  // namespace

double UnwrapAngle(double previous, double& angle) {
    // A value that is not a number, or infinite, cannot be brought nearer by
    // whole turns: it is left as it is.
    if (!std::isfinite(previous) || !std::isfinite(angle)) return angle;
    if (std::fabs(previous - angle) <= kUnwrapLimit) return angle;
    // Whole turns are added while previous - angle > limit, then taken away
    // while it is below -limit: the count is worked out at once, so the time
    // is the same for every input, however far apart the two angles are.
    const bool upwards = previous - angle > 0;
    angle = TurnsTowards(previous, angle);
    // The product rounds once where adding turn by turn rounds at every turn.
    // A difference that lands on the limit itself is settled by the same tests
    // as the turn-by-turn additions: a turn fewer when that already
    // satisfies the limit, a turn more while it does not (twice at most, which
    // also ends where a turn no longer changes a double).
    if (upwards) {
        if (previous - (angle - kTwoPi) <= kUnwrapLimit) angle -= kTwoPi;
        for (int i = 0; i < 2 && previous - angle > kUnwrapLimit; ++i) angle += kTwoPi;
    } else {
        if (previous - (angle + kTwoPi) >= -kUnwrapLimit) angle += kTwoPi;
        for (int i = 0; i < 2 && previous - angle < -kUnwrapLimit; ++i) angle -= kTwoPi;
    }
    return angle;
}

double QuadrantAngle(double x, double y) {
    auto sgn = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
    if (std::fabs(x) > kTiny) return std::atan(y / x) - (sgn(x) - 1.0) * kHalfPi;
    return kHalfPi - (sgn(y) - 1.0) * kHalfPi;
}

double BarDirectionFrom(const Mechanism& m, int bar, int p) {
    const BarRec& b = m.Bars[bar];
    return p == b.EndB ? b.Angle + kPi : b.Angle;
}

void PlaceCarriedPoint(Mechanism& m, int q, int p, double d, double phi, double omega,
                       double alpha) {
    // P's values are read before Q is written (q may be p) and only the numbers
    // are copied, never the record with its name.
    const PointRec& P = m.Points[p];
    const double x = P.X, y = P.Y, vx = P.Vx, vy = P.Vy, ax = P.Ax, ay = P.Ay;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    PointRec& Q = m.Points[q];
    Q.X = x + d * c;
    Q.Y = y + d * s;
    Q.Vx = vx - omega * d * s;
    Q.Vy = vy + omega * d * c;
    Q.Ax = ax - omega * omega * d * c - alpha * d * s;
    Q.Ay = ay - omega * omega * d * s + alpha * d * c;
    Q.Known = true;
}

void MarkMotionKnown(BarRec& b) {
    b.AngleKnown = true;
    b.OmegaKnown = true;
    b.AlphaKnown = true;
}

void MarkSolved(BarRec& b) {
    MarkMotionKnown(b);
    b.Solved = true;
}

void RecordFailure(Mechanism& m, std::int16_t kind, int ref1, int ref2, int ref3, int ref4,
                   int ref5) {
    m.AssemblyFailed = true;
    FailureRec f;
    f.Kind = kind;
    f.Ref1 = static_cast<Ref>(ref1);
    f.Ref2 = static_cast<Ref>(ref2);
    f.Ref3 = static_cast<Ref>(ref3);
    f.Ref4 = static_cast<Ref>(ref4);
    f.Ref5 = static_cast<Ref>(ref5);
    m.FailureRecord = f;
}

void SolveBarEnd(Mechanism& m, int bar, int ref, int joint, int far, double offset) {
    BarRec& b = m.Bars[bar];
    const double previous = b.Angle;
    const double a = BarDirectionFrom(m, ref, joint) + offset;
    b.Angle = joint == b.EndB ? a + kPi : a;
    UnwrapAngle(previous, b.Angle);
    b.AngleKnown = true;
    // Copy before writing: ref may be the bar itself.
    const double omega = m.Bars[ref].Omega;
    const double alpha = m.Bars[ref].Alpha;
    b.Omega = omega;
    b.OmegaKnown = true;
    b.Alpha = alpha;
    MarkSolved(b);
    PlaceCarriedPoint(m, far, joint, b.Length, a, omega, alpha);
}

void SolveBarFixedAngle(Mechanism& m, int joint, int bar, int ref, double offset) {
    BarRec& b = m.Bars[bar];
    const double a = BarDirectionFrom(m, ref, joint) + offset;
    double angle = joint == b.EndB ? a + kPi : a;
    b.Omega = m.Bars[ref].Omega;
    b.OmegaKnown = true;
    b.Alpha = m.Bars[ref].Alpha;
    b.Angle = UnwrapAngle(b.Angle, angle);
    MarkMotionKnown(b);
}

void SolveArbPoint(Mechanism& m, int k) {
    const ArbPointRec& r = m.ArbPoints[k];
    const BarRec& b = m.Bars[r.Bar];
    // Measured from EndA along the bar's direction, from any other point
    // against it.
    const double phi = r.RefPoint == b.EndA ? b.Angle : b.Angle + kPi;
    PlaceCarriedPoint(m, r.Point, r.RefPoint, r.Distance, phi, b.Omega, b.Alpha);
}

void SolveArbPointBar(Mechanism& m, int k) {
    const ArbPointRec r = m.ArbPoints[k];
    const BarRec& b = m.Bars[r.Bar];
    double phi;
    int other;
    if (r.RefPoint == b.EndA) {
        phi = b.Angle + kPi;
        other = b.EndB;
    } else {
        phi = b.Angle;
        other = b.EndA;
    }
    PlaceCarriedPoint(m, r.RefPoint, r.Point, r.Distance, phi, b.Omega, b.Alpha);
    SolveBarEnd(m, r.Bar, r.Bar, r.RefPoint, other, 0.0);
}

void SolveDriverSlider(Mechanism& m, int s) {
    const SliderRec& sl = m.Sliders[s];
    const int ext = sl.ExtPoint != sl.Point ? FindBarByEnds(m, sl.ExtPoint, sl.Point) : -1;
    SolveDriverSlider(m, s, ext);
}

void SolveDriverSlider(Mechanism& m, int s, int extBar) {
    const SliderRec& sl = m.Sliders[s];
    const BarRec& g = m.Bars[sl.Guide];
    const double th = g.Angle;
    const double c = std::cos(th);
    const double sn = std::sin(th);
    const PointRec& A = m.Points[g.EndA];
    PointRec& P = m.Points[sl.Point];
    // The guide is a fixed track: neither its rotation nor the motion of its
    // EndA enters the velocity and acceleration.
    P.X = A.X + sl.Position * c;
    P.Y = A.Y + sl.Position * sn;
    P.Vx = sl.Velocity * c;
    P.Vy = sl.Velocity * sn;
    P.Ax = sl.Accel * c;
    P.Ay = sl.Accel * sn;
    P.Known = true;
    // A slider whose extension bar cannot be found (a broken model) still gets
    // its block placed; the extension is skipped rather than read out of range.
    if (sl.ExtPoint == sl.Point || extBar < 1) return;
    BarRec& e = m.Bars[extBar];
    e.Omega = 0;
    e.Alpha = 0;
    MarkSolved(e);
    SolveBarEnd(m, extBar, extBar, sl.Point, sl.ExtPoint, 0.0);
}

int FindExtensionBar(const Mechanism& m, int slider) {
    const SliderRec& sl = m.Sliders[slider];
    // Names are not renumbered when elements are deleted, so a later slider
    // can share an earlier one's name; among the bars of that name the one
    // joining the slider's pin and far end is its own.
    int byName = -1;
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const BarRec& b = m.Bars[i];
        if (b.Name != sl.Name) continue;
        if ((b.EndA == sl.Point && b.EndB == sl.ExtPoint) ||
            (b.EndA == sl.ExtPoint && b.EndB == sl.Point))
            return i;
        if (byName < 0) byName = i;
    }
    return byName;
}

void UpdateExtensionBar(Mechanism& m, int extBar, int slider, int guide, double direction) {
    if (!m.Bars.inUse(extBar)) return;
    const SliderRec& sl = m.Sliders[slider];
    const BarRec& g = m.Bars[guide];
    const double omega = g.Omega;
    const double alpha = g.Alpha;
    BarRec& e = m.Bars[extBar];
    // `direction` runs from the pin to the block; the bar's Angle runs from its
    // EndA, which is the pin or the block.
    double angle = e.EndA == sl.ExtPoint ? direction : direction + kPi;
    e.Angle = UnwrapAngle(e.Angle, angle);
    e.AngleKnown = true;
    e.Omega = omega;
    e.OmegaKnown = true;
    e.Alpha = alpha;
    MarkSolved(e);
    e.IsExtension = true;
    e.GuideLocked = true;
    e.Length = std::fabs(sl.ExtLength);
    e.LengthKnown = true;
}

}  // namespace tavolin
