// The bar through two known points and the RRR dyad.
#include "core/analysis/dyad_revolute.h"

#include <cmath>

#include "core/analysis/rigid.h"
#include "core/model/queries.h"

namespace tavolin {

double DyadDistanceAlongBar(const Mechanism& m, int bar, int point, int arb) {
    const BarRec& b = m.Bars[bar];
    if (point == b.EndA) return 0;
    if (point == b.EndB) return b.Length;
    return arb >= 1 ? m.ArbPoints[arb].Distance : 0;
}

double DistanceFromEndA(const Mechanism& m, int bar, int point, int arb) {
    const BarRec& b = m.Bars[bar];
    if (point == b.EndA) return 0;
    if (point == b.EndB) return b.Length;
    if (arb < 1) return 0;
    const ArbPointRec& r = m.ArbPoints[arb];
    return r.RefPoint == b.EndA ? r.Distance : b.Length - r.Distance;
}

void SolveBarFromPoints(Mechanism& m, int bar, int p1, int p2) {
    SolveBarFromPoints(m, bar, p1, p2, FindArbPoint(m, p1), FindArbPoint(m, p2));
}

void SolveBarFromPoints(Mechanism& m, int bar, int p1, int p2, int arb1, int arb2) {
    BarRec& b = m.Bars[bar];
    const PointRec& P1 = m.Points[p1];
    const PointRec& P2 = m.Points[p2];
    const double d1 = DistanceFromEndA(m, bar, p1, arb1);
    const double d2 = DistanceFromEndA(m, bar, p2, arb2);
    // Signed distance from p1 to p2 along the bar.
    const double g = d2 - d1;
    if (std::fabs(g) > kTiny) {
        const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
        double theta;
        double c, s;
        if (std::fabs(dx) > kTiny) {
            theta = std::atan(dy / dx);
            if (P1.X > P2.X) theta += kPi;
            c = std::cos(theta);
            s = std::sin(theta);
        } else {
            theta = P1.Y > P2.Y ? -kHalfPi : kHalfPi;
            // The direction rule takes the bar as exactly vertical; its
            // motion is that of its true direction, the unit vector p1->p2.
            const double h = std::sqrt(dx * dx + dy * dy);
            c = h > 0 ? dx / h : 0;
            s = h > 0 ? dy / h : std::sin(theta);
        }
        b.Angle = UnwrapAngle(b.Angle, theta);
        b.AngleKnown = true;
        // p2 - p1 = g (cos, sin): its rate is g omega (-sin, cos), and the
        // normal part of its acceleration is g alpha. Divide by the larger of
        // cos and sin.
        const double dvx = P2.Vx - P1.Vx, dvy = P2.Vy - P1.Vy;
        b.Omega = std::fabs(c) >= std::fabs(s) ? dvy / (g * c) : -dvx / (g * s);
        b.OmegaKnown = true;
        b.Alpha = (c * (P2.Ay - P1.Ay) - s * (P2.Ax - P1.Ax)) / g;
    } else {
        // Two points at the same place on the bar give no direction: the bar
        // keeps its angle and gets no rotation rather than a division by zero.
        b.Omega = 0;
        b.Alpha = 0;
    }
    MarkSolved(b);
    if (p1 != b.EndA) {
        if (arb1 >= 1) SolveArbPointBar(m, arb1);
    } else if (p2 != b.EndB) {
        if (arb2 >= 1) SolveArbPointBar(m, arb2);
    }
}

void SolveDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch) {
    SolveDyadRRR(m, bar1, bar2, p, q, r, branch, FindArbPoint(m, p), FindArbPoint(m, q),
                 FindArbPoint(m, r));
}

void SolveDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch, int arbP,
                  int arbQ, int arbR) {
    const double dP = DyadDistanceAlongBar(m, bar1, p, arbP);
    const double dQ1 = DyadDistanceAlongBar(m, bar1, q, arbQ);
    const double dQ2 = DyadDistanceAlongBar(m, bar2, q, arbQ);
    const double dR = DyadDistanceAlongBar(m, bar2, r, arbR);
    const double l1 = std::fabs(dQ1 - dP);
    const double l2 = std::fabs(dQ2 - dR);
    const double previous1 = m.Bars[bar1].Angle;
    const double previous2 = m.Bars[bar2].Angle;

    const PointRec& P = m.Points[p];
    const PointRec& R = m.Points[r];
    const double dx = R.X - P.X, dy = R.Y - P.Y;
    const double D = std::sqrt(dx * dx + dy * dy);

    // The triangle P, Q, R must close, within one part in a thousand.
    if (l1 + l2 < D / 1.001 || std::fabs(l1 - l2) > D * 1.001) {
        RecordFailure(m, kFailDyadRRR, bar1, bar2, p, q, r);
        return;
    }

    // Q = P + l1 (cos t1, sin t1) with |Q - R| = l2 gives
    // Ax cos t1 + Ay sin t1 = C, solved through tan(t1 / 2). The absolute value
    // keeps the root defined inside the tolerance band. The branch picks the
    // sign of the root: +1 puts Q on the left of P -> R, -1 on its right.
    const double Ax = 2 * l1 * dx, Ay = 2 * l1 * dy;
    const double C = l1 * l1 + D * D - l2 * l2;
    const double root = std::sqrt(std::fabs(Ax * Ax + Ay * Ay - C * C));
    // When the other assembly has bar 1 pointing exactly along -x (theta1 = pi,
    // so C + Ax = 0), this branch's half-angle vector (C + Ax, Ay + s root)
    // shrinks to 0/0. The conjugate form, tan(t1 / 2) = (C - Ax) / (Ay - s root),
    // is the same angle and well defined there: switch to it only when the first
    // vector has all but vanished, so that every other frame keeps the first form.
    const double hx = C + Ax, hy = Ay + branch * root;
    const double kx = Ay - branch * root, ky = C - Ax;
    const bool conjugate = hx * hx + hy * hy < 1e-12 * (kx * kx + ky * ky);
    const double theta1 = 2 * (conjugate ? QuadrantAngle(kx, ky) : QuadrantAngle(hx, hy));
    BarRec& b1 = m.Bars[bar1];
    BarRec& b2 = m.Bars[bar2];
    b1.Angle = theta1;
    b1.AngleKnown = true;

    PointRec& Q = m.Points[q];
    Q.X = P.X + l1 * std::cos(theta1);
    Q.Y = P.Y + l1 * std::sin(theta1);
    const double theta2 = QuadrantAngle(Q.X - R.X, Q.Y - R.Y);  // from R towards Q
    b2.Angle = theta2;
    b2.AngleKnown = true;

    // vQ = vP + w1 x (Q - P) = vR + w2 x (Q - R), and the same for the
    // accelerations with the centripetal terms, by Cramer's rule. In line
    // (den = l1 l2 sin(t2 - t1) = 0) the bars get no rotation.
    const double S1 = l1 * std::sin(theta1), C1 = l1 * std::cos(theta1);
    // r2 is the vector R->Q itself where the direction rule has taken a
    // direction within kTiny of vertical as exactly vertical: bar 2's angle is
    // then off its true direction, or (the half-angle vector's rule) Q lies
    // slightly off the circle of radius l2 about R, and l2 along theta2 would
    // leave Q's velocity off the rigid motion of bar 2.
    const bool snapped = std::fabs(Q.X - R.X) <= kTiny || std::fabs(conjugate ? kx : hx) <= kTiny;
    const double S2 = snapped ? Q.Y - R.Y : l2 * std::sin(theta2);
    const double C2 = snapped ? Q.X - R.X : l2 * std::cos(theta2);
    const double den = S2 * C1 - C2 * S1;
    const bool solvable = std::fabs(den) > kTiny;
    const double dvx = R.Vx - P.Vx, dvy = R.Vy - P.Vy;
    const double w1 = solvable ? (dvy * S2 + dvx * C2) / den : 0;
    const double w2 = solvable ? (dvy * S1 + dvx * C1) / den : 0;
    b1.Omega = w1;
    b1.OmegaKnown = true;
    b2.Omega = w2;
    b2.OmegaKnown = true;
    Q.Vx = P.Vx - S1 * w1;
    Q.Vy = P.Vy + C1 * w1;

    const double Ex = C1 * w1 * w1 + (R.Ax - P.Ax) - C2 * w2 * w2;
    const double Ey = S1 * w1 * w1 + (R.Ay - P.Ay) - S2 * w2 * w2;
    const double a1 = solvable ? (S2 * Ey + C2 * Ex) / den : 0;
    const double a2 = solvable ? (S1 * Ey + C1 * Ex) / den : 0;
    b1.Alpha = a1;
    b2.Alpha = a2;
    Q.Ax = P.Ax - S1 * a1 - C1 * w1 * w1;
    Q.Ay = P.Ay + C1 * a1 - S1 * w1 * w1;

    MarkSolved(b1);
    MarkSolved(b2);
    Q.Known = true;

    // theta1 runs P -> Q and theta2 R -> Q; a bar whose EndA side is the other
    // way round is turned by pi so that Angle stays the EndA -> EndB direction.
    double angle1 = dP > dQ1 ? theta1 + kPi : theta1;
    double angle2 = dR > dQ2 ? theta2 + kPi : theta2;
    b1.Angle = UnwrapAngle(previous1, angle1);
    b2.Angle = UnwrapAngle(previous2, angle2);
}

}  // namespace tavolin
