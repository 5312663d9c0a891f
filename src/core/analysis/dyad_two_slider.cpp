// The two-slider dyads PRP and RPP.
//
// Notation: u(t) = (cos t, sin t) along a direction, n(t) = (-sin t, cos t) its
// left normal. A slider's pin sits at its block + e * n(guide direction), e the
// signed offset: -ExtLength when the slider's side flag is set, +ExtLength
// otherwise. The stored ExtLength itself is never changed here.
#include "core/analysis/dyad_two_slider.h"

#include <cmath>

#include "core/analysis/rigid.h"

namespace tavolin {

namespace {

double SignedOffset(const SliderRec& s, bool side) { return side ? -s.ExtLength : s.ExtLength; }

// Direction of a guide seen from its end `from`: its Angle from EndA, its
// Angle + pi from any other end.
double GuideDirection(const BarRec& g, int from) { return from == g.EndA ? g.Angle : g.Angle + kPi; }

void SetPointMotion(PointRec& p, double x, double y, double vx, double vy, double ax, double ay) {
    p.X = x;
    p.Y = y;
    p.Vx = vx;
    p.Vy = vy;
    p.Ax = ax;
    p.Ay = ay;
    p.Known = true;
}

void SetSliderMotion(SliderRec& s, double position, double velocity, double accel) {
    s.Position = position;
    s.Velocity = velocity;
    s.Accel = accel;
    s.Known = true;
}

// Kinematic values of a point, computed before anything is written.
struct Motion {
    double x, y, vx, vy, ax, ay;
};

// The extension bar's direction from pin to block for a pin at offset e: the
// block lies at -e * n(t) from the pin, i.e. along t - pi/2 for e > 0. Written
// as the slider dyads' side rule has it: t + pi/2 when the side flag is set
// (e = -ExtLength), t - pi/2 otherwise.
double PinToBlock(double t, bool side) { return side ? t + kHalfPi : t - kHalfPi; }

}  // namespace

void SolveDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                  bool side2, int r, int s) {
    const int ext1 = m.Sliders[slider1].HasExtension ? FindExtensionBar(m, slider1) : -1;
    const int ext2 = m.Sliders[slider2].HasExtension ? FindExtensionBar(m, slider2) : -1;
    SolveDyadPRP(m, slider1, slider2, guide1, guide2, side1, side2, r, s, ext1, ext2);
}

void SolveDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                  bool side2, int r, int s, int extBar1, int extBar2) {
    const BarRec& g1 = m.Bars[guide1];
    const BarRec& g2 = m.Bars[guide2];
    const PointRec& R = m.Points[r];
    const PointRec& S = m.Points[s];
    const double b = GuideDirection(g1, r);
    const double c = GuideDirection(g2, s);
    const double e1 = SignedOffset(m.Sliders[slider1], side1);
    const double e2 = SignedOffset(m.Sliders[slider2], side2);
    const double w1 = g1.Omega, al1 = g1.Alpha, w2 = g2.Omega, al2 = g2.Alpha;
    const double cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);

    // Closure J = r + s1 u(b) + e1 n(b) = s + s2 u(c) + e2 n(c): a 2x2 system
    // in s1, s2 with determinant -sin(c - b). Nearly parallel guides (|sin| <
    // 0.01, about 0.57 degrees) cannot close; a NaN fails the test too.
    const double X = S.X - R.X + e1 * sb - e2 * sc;
    const double Y = S.Y - R.Y - e1 * cb + e2 * cc;
    const double det = std::sin(c - b);
    if (!(std::fabs(det) >= 0.01)) {
        RecordFailure(m, kFailDyadPRP, slider1, slider2, guide1, guide2);
        return;
    }
    const double s1 = (sc * X - cc * Y) / det;
    const double s2 = (sb * X - cb * Y) / det;

    // Velocities: the derivative of the closure, u' = w n and n' = -w u.
    const double Gx = S.Vx - R.Vx + (e1 * cb + s1 * sb) * w1 - (e2 * cc + s2 * sc) * w2;
    const double Gy = S.Vy - R.Vy + (e1 * sb - s1 * cb) * w1 - (e2 * sc - s2 * cc) * w2;
    const double v1 = (sc * Gx - cc * Gy) / det;
    const double v2 = (sb * Gx - cb * Gy) / det;

    // Accelerations, with the Coriolis terms 2 w v of both sliding pairs.
    const double Hx = S.Ax - R.Ax + (e1 * cb + s1 * sb) * al1 - (e2 * cc + s2 * sc) * al2 +
                      w1 * w1 * (s1 * cb - e1 * sb) - w2 * w2 * (s2 * cc - e2 * sc) +
                      2 * v1 * w1 * sb - 2 * v2 * w2 * sc;
    const double Hy = S.Ay - R.Ay + (e1 * sb - s1 * cb) * al1 - (e2 * sc - s2 * cc) * al2 +
                      w1 * w1 * (e1 * cb + s1 * sb) - w2 * w2 * (e2 * cc + s2 * sc) -
                      2 * v1 * w1 * cb + 2 * v2 * w2 * cc;
    const double a1 = (sc * Hx - cc * Hy) / det;
    const double a2 = (sb * Hx - cb * Hy) / det;

    const Motion pin{
        R.X + s1 * cb - e1 * sb,
        R.Y + s1 * sb + e1 * cb,
        v1 * cb + R.Vx - (e1 * cb + s1 * sb) * w1,
        v1 * sb + R.Vy + (s1 * cb - e1 * sb) * w1,
        a1 * cb + R.Ax - (e1 * cb + s1 * sb) * al1 + w1 * w1 * (e1 * sb - s1 * cb) - 2 * w1 * v1 * sb,
        a1 * sb + R.Ay + (s1 * cb - e1 * sb) * al1 - w1 * w1 * (e1 * cb + s1 * sb) + 2 * w1 * v1 * cb,
    };
    // A block carried along its turning guide: r + s u.
    auto block = [](const PointRec& from, double t, double pos, double v, double a, double w,
                    double al) {
        const double ct = std::cos(t), st = std::sin(t);
        return Motion{from.X + pos * ct,
                      from.Y + pos * st,
                      v * ct + from.Vx - pos * st * w,
                      v * st + from.Vy + pos * ct * w,
                      a * ct + from.Ax - pos * st * al - (2 * v * st + pos * ct * w) * w,
                      a * st + from.Ay + pos * ct * al + (2 * v * ct - pos * st * w) * w};
    };
    const Motion block1 = block(R, b, s1, v1, a1, w1, al1);
    const Motion block2 = block(S, c, s2, v2, a2, w2, al2);

    SliderRec& sl1 = m.Sliders[slider1];
    SliderRec& sl2 = m.Sliders[slider2];
    SetSliderMotion(sl1, s1, v1, a1);
    SetSliderMotion(sl2, s2, v2, a2);
    SetPointMotion(m.Points[sl1.ExtPoint], pin.x, pin.y, pin.vx, pin.vy, pin.ax, pin.ay);
    SetPointMotion(m.Points[sl1.Point], block1.x, block1.y, block1.vx, block1.vy, block1.ax,
                   block1.ay);
    SetPointMotion(m.Points[sl2.Point], block2.x, block2.y, block2.vx, block2.vy, block2.ax,
                   block2.ay);

    // The extension bars stand on the guide directions as seen from r and s.
    if (sl2.HasExtension) UpdateExtensionBar(m, extBar2, slider2, guide2, PinToBlock(c, side2));
    if (sl1.HasExtension) UpdateExtensionBar(m, extBar1, slider1, guide1, PinToBlock(b, side1));
}

void SolveDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double q, bool side, int p) {
    const int carried = FindExtensionBar(m, slider2);
    const int ext1 = m.Sliders[slider1].HasExtension ? FindExtensionBar(m, slider1) : -1;
    SolveDyadRPP(m, slider1, slider2, guide, q, side, p, carried, ext1);
}

void SolveDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double q, bool side, int p,
                  int carriedGuide, int extBar1) {
    const BarRec& g = m.Bars[guide];
    const PointRec& P = m.Points[p];
    const PointRec& J = m.Points[m.Sliders[slider1].ExtPoint];
    const double b = GuideDirection(g, p);
    const double c = b + q;  // the carried guide turns with the guide
    const double w = g.Omega, al = g.Alpha;
    const double e1 = SignedOffset(m.Sliders[slider1], side);

    // The carried guide crossing the guide at a shallow angle cannot close; a
    // NaN angle fails the test too.
    if (!(std::fabs(std::sin(q)) > 0.01)) {
        RecordFailure(m, kFailDyadRPP, slider1, slider2, guide);
        return;
    }
    const double cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);

    // Block 1 under the known pin: F1 = J - e1 n(c). Closure F1 = p + s2 u(b) +
    // s1 u(c), determinant sin(c - b) = sin q.
    const double f1x = J.X + e1 * sc, f1y = J.Y - e1 * cc;
    const double X = f1x - P.X, Y = f1y - P.Y;
    const double det = sc * cb - sb * cc;
    const double s1 = (cb * Y - sb * X) / det;
    const double s2 = (sc * X - cc * Y) / det;

    // Velocities: u(b)' = w n(b), u(c)' = w n(c).
    const double K1 = s1 * sc + e1 * cc + s2 * sb;
    const double K2 = e1 * sc - s1 * cc - s2 * cb;
    const double Gx = K1 * w + J.Vx - P.Vx;
    const double Gy = K2 * w + J.Vy - P.Vy;
    const double v1 = (cb * Gy - sb * Gx) / det;
    const double v2 = (sc * Gx - cc * Gy) / det;

    // Accelerations, with the Coriolis terms of both sliding pairs.
    const double Hx = K1 * al + J.Ax - P.Ax - w * w * K2 + 2 * w * (v2 * sb + v1 * sc);
    const double Hy = w * w * K1 + K2 * al + J.Ay - P.Ay - 2 * w * (v2 * cb + v1 * cc);
    const double a1 = (cb * Hy - sb * Hx) / det;
    const double a2 = (sc * Hx - cc * Hy) / det;

    const Motion block1{f1x,
                        f1y,
                        J.Vx + e1 * cc * w,
                        J.Vy + e1 * sc * w,
                        J.Ax + e1 * cc * al - w * w * e1 * sc,
                        J.Ay + e1 * sc * al + w * w * e1 * cc};
    const Motion block2{P.X + s2 * cb,
                        P.Y + s2 * sb,
                        v2 * cb + P.Vx - s2 * sb * w,
                        v2 * sb + P.Vy + s2 * cb * w,
                        a2 * cb + P.Ax - s2 * sb * al - 2 * w * v2 * sb - w * w * s2 * cb,
                        a2 * sb + P.Ay + s2 * cb * al + 2 * w * v2 * cb - w * w * s2 * sb};

    SliderRec& sl1 = m.Sliders[slider1];
    SliderRec& sl2 = m.Sliders[slider2];
    SetSliderMotion(sl1, s1, v1, a1);
    SetSliderMotion(sl2, s2, v2, a2);
    SetPointMotion(m.Points[sl1.Point], block1.x, block1.y, block1.vx, block1.vy, block1.ax,
                   block1.ay);
    SetPointMotion(m.Points[sl2.Point], block2.x, block2.y, block2.vx, block2.vy, block2.ax,
                   block2.ay);

    // The carried guide: slider 2's extension bar, along c from slider 2's
    // block, turning with the guide.
    if (m.Bars.inUse(carriedGuide)) {
        BarRec& k = m.Bars[carriedGuide];
        double angle = k.EndA == sl2.Point ? c : c + kPi;
        k.Angle = UnwrapAngle(k.Angle, angle);
        k.AngleKnown = true;
        k.Omega = w;
        k.OmegaKnown = true;
        k.Alpha = al;
        k.AlphaKnown = true;
        k.Solved = true;
        k.IsExtension = true;
        k.GuideLocked = true;
        k.Length = std::fabs(sl2.ExtLength);
        k.LengthKnown = true;
    }
    // Slider 1's extension bar stands on the carried guide, which turns with
    // the guide.
    if (sl1.HasExtension) UpdateExtensionBar(m, extBar1, slider1, guide, PinToBlock(c, side));
}

}  // namespace tavolin
