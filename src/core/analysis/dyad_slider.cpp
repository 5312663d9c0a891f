// The RRP and RPR dyads, the two groups with one slider.
#include "core/analysis/dyad_slider.h"

#include <cmath>

#include "core/analysis/dyad_revolute.h"
#include "core/analysis/rigid.h"
#include "core/model/queries.h"

namespace tavolin {

double SignedOffset(const Mechanism& m, int slider, bool side) {
    const double e = m.Sliders[slider].ExtLength;
    return side ? -e : e;
}

void SolveDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int r,
                  bool offsetSide, bool extensionSide) {
    SolveDyadRRP(m, p, q, bar, slider, guide, r, offsetSide, extensionSide, FindArbPoint(m, p),
                 FindArbPoint(m, q), FindExtensionBar(m, slider));
}

void SolveDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int r,
                  bool offsetSide, bool extensionSide, int arbP, int arbQ, int extBar) {
    const double dP = DyadDistanceAlongBar(m, bar, p, arbP);
    const double dQ = DyadDistanceAlongBar(m, bar, q, arbQ);
    const double l = std::fabs(dQ - dP);
    BarRec& b = m.Bars[bar];
    SliderRec& sl = m.Sliders[slider];
    const BarRec& g = m.Bars[guide];
    const double previous = b.Angle;

    // Guide line through r with direction thg seen from r; the pin Q sits at the
    // signed offset e to its left.
    const double thg = r == g.EndB ? g.Angle + kPi : g.Angle;
    const double cg = std::cos(thg), sg = std::sin(thg);
    const double wg = g.Omega, ag = g.Alpha;
    const double e = SignedOffset(m, slider, offsetSide);
    const PointRec& P = m.Points[p];
    const PointRec& R = m.Points[r];
    // Signed distance of P to the right of the guide line: Q's lies at -e, so
    // the bar's direction makes sin(theta - thg) = (h + e) / l.
    const double h = (P.X - R.X) * sg - (P.Y - R.Y) * cg;
    if (l <= std::fabs(h + e)) {
        RecordFailure(m, kFailDyadRRP, bar, slider, guide);
        sl.Known = true;
        return;
    }
    const double A = (h + e) / l;
    // The arcsine of A: the direction P -> Q stays within 90 degrees of thg,
    // the branch being chosen by r and the side flags.
    const double rootA = std::sqrt(std::fabs(1 - A * A));
    const double theta = thg + (rootA > 0 ? std::atan(A / rootA) : (A > 0 ? kHalfPi : -kHalfPi));
    b.Angle = theta;
    b.AngleKnown = true;

    PointRec& Q = m.Points[q];
    Q.X = P.X + l * std::cos(theta);
    Q.Y = P.Y + l * std::sin(theta);

    // Block position along the guide from r, divided by the larger of cos, sin.
    const double s = std::fabs(cg) >= std::fabs(sg) ? (Q.X - R.X + e * sg) / cg
                                                     : (Q.Y - R.Y - e * cg) / sg;
    sl.Position = s;
    PointRec& B = m.Points[sl.Point];
    B.X = R.X + s * cg;
    B.Y = R.Y + s * sg;

    // Q = P + l u(theta) = r + s u(thg) + e n(thg), differentiated once and
    // twice (Coriolis terms 2 wg v included). den = l cos(theta - thg) vanishes
    // with the bar perpendicular to the guide, the group's dead position: the
    // bar's rotation and the slider's sliding are then taken as zero.
    const double S = l * std::sin(theta), C = l * std::cos(theta);
    const double den = S * sg + C * cg;
    const bool solvable = std::fabs(den) > kTiny;
    const double Gx = R.Vx - P.Vx - (s * sg + e * cg) * wg;
    const double Gy = R.Vy - P.Vy + (s * cg - e * sg) * wg;
    const double w = solvable ? (cg * Gy - sg * Gx) / den : 0;
    const double v = solvable ? -(S * Gy + C * Gx) / den : 0;
    b.Omega = w;
    b.OmegaKnown = true;
    sl.Velocity = v;
    Q.Vx = P.Vx - S * w;
    Q.Vy = P.Vy + C * w;
    B.Vx = v * cg + R.Vx - s * wg * sg;
    B.Vy = v * sg + R.Vy + s * wg * cg;

    const double Hx = C * w * w + R.Ax - P.Ax - (s * sg + e * cg) * ag -
                      wg * wg * (s * cg - e * sg) - 2 * wg * v * sg;
    const double Hy = S * w * w + R.Ay - P.Ay + (s * cg - e * sg) * ag -
                      wg * wg * (s * sg + e * cg) + 2 * wg * v * cg;
    const double a = solvable ? -(Hx * C + Hy * S) / den : 0;
    const double alpha = solvable ? (cg * Hy - sg * Hx) / den : 0;
    sl.Accel = a;
    b.Alpha = alpha;
    Q.Ax = P.Ax - S * alpha - C * w * w;
    Q.Ay = P.Ay + C * alpha - S * w * w;
    B.Ax = a * cg + R.Ax - s * ag * sg - wg * wg * s * cg - 2 * wg * v * sg;
    B.Ay = a * sg + R.Ay + s * ag * cg - wg * wg * s * sg + 2 * wg * v * cg;

    MarkSolved(b);
    // theta runs P -> Q; Angle is the EndA -> EndB direction.
    double angle = dQ < dP ? theta + kPi : theta;
    b.Angle = UnwrapAngle(previous, angle);

    B.Known = true;
    Q.Known = true;
    sl.Known = true;

    // The extension flag tells on which side of the guide's EndA -> EndB
    // direction the pin stands: the pin -> block direction is the guide's Angle
    // -pi/2 when it is set, +pi/2 otherwise.
    if (sl.HasExtension)
        UpdateExtensionBar(m, extBar, slider, guide, g.Angle + (extensionSide ? -kHalfPi : kHalfPi));
}

void SolveDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                  int guideFar, int joint, double fixAngle, bool pinSide, bool armSide) {
    SolveDyadRPR(m, slider, guide, arm, pin, block, pivot, guideFar, joint, fixAngle, pinSide,
                 armSide, FindExtensionBar(m, slider));
}

void SolveDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                  int guideFar, int joint, double fixAngle, bool pinSide, bool armSide,
                  int extBar) {
    BarRec& g = m.Bars[guide];
    SliderRec& sl = m.Sliders[slider];
    const double previousGuide = g.Angle;
    const double previousArm = arm >= 1 ? m.Bars[arm].Angle : 0;
    const double e = SignedOffset(m, slider, pinSide);
    // Signed arm length; without an arm the guide turns about the pivot itself.
    const double armLength = arm >= 1 ? m.Bars[arm].Length : 0;
    const double L2 = armSide ? -armLength : armLength;
    const double L1 = g.Length;
    const double sf = std::sin(fixAngle), cf = std::cos(fixAngle);

    const PointRec& J = m.Points[pin];
    const PointRec& O = m.Points[pivot];
    // J - O = s u - w n: the pin's distance from the line through O along the
    // guide is the arm's perpendicular reach plus the pin offset.
    const double dx = J.X - O.X, dy = J.Y - O.Y;
    const double w = L2 * sf + e;
    const double q = dx * dx + dy * dy - w * w;
    if (q < 0) {
        RecordFailure(m, kFailDyadRPR, slider, guide, arm);
        return;
    }
    const double s = std::sqrt(q);
    sl.Position = s;
    const double theta = QuadrantAngle(dx * s - dy * w, dy * s + dx * w);
    g.Angle = theta;
    g.AngleKnown = true;
    const double c = std::cos(theta), sn = std::sin(theta);

    PointRec& B = m.Points[block];
    PointRec& F = m.Points[guideFar];
    PointRec& K = m.Points[joint];
    const double L2c = std::fabs(L2) * cf;
    B.X = J.X - e * sn;
    B.Y = J.Y + e * c;
    F.X = B.X + (L1 - L2c - s) * c;
    F.Y = B.Y + (L1 - L2c - s) * sn;
    K.X = F.X - L1 * c;
    K.Y = F.Y - L1 * sn;

    // den = (J - O) . u = s vanishes when the pin stands exactly at the offset
    // distance from the pivot (the group's dead position): the guide's rotation
    // and the slider's sliding are then taken as zero.
    const double den = dx * c + dy * sn;
    const bool solvable = std::fabs(den) > kTiny;
    const double dvx = J.Vx - O.Vx, dvy = J.Vy - O.Vy;
    const double om = solvable ? (dvy * c - dvx * sn) / den : 0;
    const double v = solvable ? (dvx * dx + dvy * dy) / den : 0;
    sl.Velocity = v;
    B.Vx = J.Vx - e * c * om;
    B.Vy = J.Vy - e * sn * om;
    // F relative to the pivot.
    const double Fx = (L1 - L2c) * c + L2 * sf * sn;
    const double Fy = (L1 - L2c) * sn - L2 * sf * c;
    F.Vx = O.Vx - Fy * om;
    F.Vy = O.Vy + Fx * om;
    K.Vx = F.Vx + om * L1 * sn;
    K.Vy = F.Vy - om * L1 * c;

    const double Mx = dx * om * om + (J.Ax - O.Ax) + 2 * om * v * sn;
    const double My = dy * om * om + (J.Ay - O.Ay) - 2 * om * v * c;
    const double al = solvable ? (c * My - sn * Mx) / den : 0;
    const double a = solvable ? (dy * My + dx * Mx) / den : 0;
    sl.Accel = a;
    B.Ax = J.Ax - e * c * al + om * om * e * sn;
    B.Ay = J.Ay - e * sn * al - om * om * e * c;
    F.Ax = O.Ax - Fy * al - om * om * Fx;
    F.Ay = O.Ay + Fx * al - om * om * Fy;
    K.Ax = F.Ax + al * L1 * sn + om * om * L1 * c;
    K.Ay = F.Ay - al * L1 * c + om * om * L1 * sn;

    g.Omega = om;
    g.OmegaKnown = true;
    g.Alpha = al;
    // The arm runs from the joint towards the pivot at the fix angle to the
    // guide, on the side its signed length gives.
    double armAngle = armSide ? theta - fixAngle : theta + fixAngle;
    if (arm >= 1) {
        BarRec& ab = m.Bars[arm];
        ab.Angle = armAngle;
        ab.AngleKnown = true;
        ab.Omega = om;
        ab.OmegaKnown = true;
        ab.Alpha = al;
    }
    B.Known = true;
    K.Known = true;
    F.Known = true;
    MarkSolved(g);
    if (arm >= 1) MarkSolved(m.Bars[arm]);

    // theta runs from the joint to the guide's far end; Angle is EndA -> EndB.
    double guideAngle = g.EndA != joint ? theta + kPi : theta;
    g.Angle = UnwrapAngle(previousGuide, guideAngle);
    if (arm >= 1) {
        BarRec& ab = m.Bars[arm];
        if (ab.EndA != joint) armAngle += kPi;
        ab.Angle = UnwrapAngle(previousArm, armAngle);
    }

    sl.Known = true;
    // The pin flag tells on which side of the direction joint -> far end (theta)
    // the pin stands, so the pin -> block direction is theta -pi/2 when it is
    // set, +pi/2 otherwise. (The guide's stored Angle is theta only when its
    // EndA is the joint; a guide drawn from its far end would turn the
    // extension bar by pi.)
    if (sl.HasExtension)
        UpdateExtensionBar(m, extBar, slider, guide, theta + (pinSide ? -kHalfPi : kHalfPi));
}

}  // namespace tavolin
