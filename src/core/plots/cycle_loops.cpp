// Four-bar, slider-crank and guide-bar loops: recognition from the solve
// plan, and their figures from the exact conditions on lengths and pivots.
#include "core/plots/cycle_loops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/analysis/engine.h"
#include "core/model/format.h"
#include "core/plots/cycle_table.h"

namespace tavolin {

namespace {

const double kRadToDeg = 180 / std::acos(-1.0);

struct Vec {
    double X = 0, Y = 0;
};
Vec operator-(Vec p, Vec q) { return {p.X - q.X, p.Y - q.Y}; }
Vec operator+(Vec p, Vec q) { return {p.X + q.X, p.Y + q.Y}; }
Vec operator*(double s, Vec p) { return {s * p.X, s * p.Y}; }
double Dot(Vec p, Vec q) { return p.X * q.X + p.Y * q.Y; }
double Cross(Vec p, Vec q) { return p.X * q.Y - p.Y * q.X; }

Vec At(const Mechanism& m, int p) { return {m.Points[p].X, m.Points[p].Y}; }
double Distance(const Mechanism& m, int p, int q) {
    const Vec d = At(m, p) - At(m, q);
    return std::hypot(d.X, d.Y);
}
// Direction of q seen from p, in degrees.
double Dir(Vec p, Vec q) { return std::atan2(q.Y - p.Y, q.X - p.X) * kRadToDeg; }
Vec Unit(double deg) { return {std::cos(deg / kRadToDeg), std::sin(deg / kRadToDeg)}; }
double Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360;
    return r >= 360 ? 0 : r;
}
double Wrap180(double deg) { return std::remainder(deg, 360.0); }
double AcosDeg(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDeg; }
double AsinDeg(double s) { return std::asin(std::clamp(s, -1.0, 1.0)) * kRadToDeg; }

bool IsFixedPoint(const Mechanism& m, int p) { return m.Points.inUse(p) && m.Points[p].IsFixed; }

// A bar's drawn length: the confirmed length where it has one, else the
// distance of its ends.
double BarLength(const Mechanism& m, int bar, int p, int q) {
    const double l = m.Bars[bar].Length;
    return l > 0 ? l : Distance(m, p, q);
}

// A driving bar turning about a fixed pivot at one end: its pivot and its pin.
bool CrankEnds(const Mechanism& m, int bar, int& pivot, int& pin) {
    if (!m.Bars.inUse(bar)) return false;
    const BarRec& b = m.Bars[bar];
    if (IsFixedPoint(m, b.EndA) && !IsFixedPoint(m, b.EndB)) {
        pivot = b.EndA;
        pin = b.EndB;
        return true;
    }
    if (IsFixedPoint(m, b.EndB) && !IsFixedPoint(m, b.EndA)) {
        pivot = b.EndB;
        pin = b.EndA;
        return true;
    }
    return false;
}

// The driving crank whose pin is `point` (0 when none).
int CrankAt(const Mechanism& m, int point, int& pivot) {
    for (Ref b : m.DriverBars) {
        int pv = 0, pin = 0;
        if (CrankEnds(m, b, pv, pin) && pin == point) {
            pivot = pv;
            return b;
        }
    }
    return 0;
}

// The driving slider on a slide track whose block carries `point` (0 when none).
int DrivingSliderAt(const Mechanism& m, int point) {
    for (Ref s : m.DriverSliders) {
        if (!m.Sliders.inUse(s)) continue;
        const SliderRec& r = m.Sliders[s];
        if ((r.Point == point || r.ExtPoint == point) && m.Bars.inUse(r.Guide) && m.Bars[r.Guide].IsTrack)
            return s;
    }
    return 0;
}

// The block's path direction (unit vector along the track).
Vec TrackDirection(const Mechanism& m, int track) {
    const BarRec& t = m.Bars[track];
    const Vec d = At(m, t.EndB) - At(m, t.EndA);
    const double len = std::hypot(d.X, d.Y);
    return len > 0 ? (1 / len) * d : Vec{1, 0};
}

// Offset of `pivot` from the line through `joint` along the track (positive
// on the left of the track's direction).
double Offset(const Mechanism& m, int track, int pivot, int joint) {
    return Cross(TrackDirection(m, track), At(m, pivot) - At(m, joint));
}

// RRR dyad closing on a fixed pivot, driven at its other known end by a
// crank (a four-bar) or by a block on a track (a slider-driven crank).
bool FourBarFrom(const Mechanism& m, const DyadRRRRow& r, Loop& l) {
    for (int side = 0; side < 2; ++side) {
        const int end = side ? r.R : r.P, ground = side ? r.P : r.R;
        if (!IsFixedPoint(m, ground)) continue;
        const int near = side ? r.Bar2 : r.Bar1, far = side ? r.Bar1 : r.Bar2;
        int pivot = 0;
        if (const int crank = CrankAt(m, end, pivot)) {
            l.Kind = LoopKind::FourBar;
            l.Input = l.Crank = crank;
            l.Coupler = near;
            l.Output = far;
            l.Pivot = pivot;
            l.Pin = end;
            l.Joint = r.Q;
            l.OutputPivot = ground;
            l.A = BarLength(m, crank, pivot, end);
            l.B = BarLength(m, near, end, r.Q);
            l.C = BarLength(m, far, r.Q, ground);
            l.D = Distance(m, pivot, ground);
            // Coincident pivots or a bar of no length make no four-bar.
            return std::min({l.A, l.B, l.C, l.D}) > 0;
        }
        if (const int slider = DrivingSliderAt(m, end)) {
            l.Kind = LoopKind::SliderCrank;
            l.Input = l.Output = slider;
            l.InputIsSlider = true;
            l.Crank = far;
            l.Coupler = near;
            l.Pivot = ground;
            l.Pin = r.Q;
            l.Joint = end;
            l.A = BarLength(m, far, r.Q, ground);
            l.B = BarLength(m, near, end, r.Q);
            l.E = Offset(m, m.Sliders[slider].Guide, ground, end);
            return l.A > 0 && l.B > 0;
        }
    }
    return false;
}

bool SliderCrankFrom(const Mechanism& m, const DyadRRPRow& r, Loop& l) {
    if (!m.Bars.inUse(r.Guide) || !m.Bars[r.Guide].IsTrack) return false;
    int pivot = 0;
    const int crank = CrankAt(m, r.P, pivot);
    if (!crank) return false;
    l.Kind = LoopKind::SliderCrank;
    l.Input = l.Crank = crank;
    l.Coupler = r.Bar;
    l.Output = r.Slider;
    l.Pivot = pivot;
    l.Pin = r.P;
    l.Joint = r.Q;
    l.A = BarLength(m, crank, pivot, r.P);
    l.B = BarLength(m, r.Bar, r.P, r.Q);
    l.E = Offset(m, r.Guide, pivot, r.Q);
    return l.A > 0 && l.B > 0;
}

bool GuideBarFrom(const Mechanism& m, const DyadRPRRow& r, Loop& l) {
    if (r.Arm != 0 || !IsFixedPoint(m, r.Pivot)) return false;
    int pivot = 0;
    const int crank = CrankAt(m, r.Pin, pivot);
    if (!crank) return false;
    l.Kind = LoopKind::GuideBar;
    l.Input = l.Crank = crank;
    l.Output = r.Guide;
    l.Block = r.Slider;
    l.Pivot = pivot;
    l.Pin = r.Pin;
    l.OutputPivot = r.Pivot;
    l.A = BarLength(m, crank, pivot, r.Pin);
    l.D = Distance(m, pivot, r.Pivot);
    return l.A > 0 && l.D > 0;
}

// ---- the input's range ----

// A stretch of a circle (degrees), from Low upwards to High; Full when the
// whole turn.
struct Arc {
    bool Full = true;
    double Low = 0, High = 0;
    bool contains(double x) const {
        return Full || Wrap360(x - Low) <= High - Low + 1e-12;
    }
};

// The stretch around x0 left free by the blocked open stretches (each from
// its first value upwards to its second).
Arc ArcAround(double x0, const std::vector<std::pair<double, double>>& blocked) {
    if (blocked.empty()) return {};
    double up = std::numeric_limits<double>::infinity(), down = up;
    for (const auto& [from, to] : blocked) {
        up = std::min(up, Wrap360(from - x0));
        down = std::min(down, Wrap360(x0 - to));
    }
    return {false, x0 - down, x0 + up};
}

// The points of `arc` where a quantity that grows with |x| (x in
// [-180, 180]) is least and greatest: the ends, and 0 and 180 inside.
std::vector<double> Candidates(const Arc& arc) {
    if (arc.Full) return {0, 180};
    std::vector<double> c = {arc.Low, arc.High};
    for (double x : {0.0, 180.0})
        if (Wrap360(x - arc.Low) < arc.High - arc.Low) c.push_back(x);
    return c;
}

// A bar's own angle (from its first end to its second) when the direction
// from its pivot to its pin is `pinDirection`.
double BarAngle(const Mechanism& m, int bar, int pivot, double pinDirection) {
    return Wrap360(pinDirection + (m.Bars[bar].EndA == pivot ? 0 : 180));
}

// θ, K and the two strokes of a crank turning with sense `sense` (+1 counter-
// clockwise) between the pin directions `p` and `q` at the limits.
void Strokes(double p, double q, double sense, LoopFigures& f, double& startDirection) {
    const double pq = Wrap360(sense * (q - p));  // crank travel from p to q
    f.Reciprocating = true;
    f.ForwardCrank = std::max(pq, 360 - pq);
    f.ReturnCrank = 360 - f.ForwardCrank;
    f.LimitAngle = f.ForwardCrank - 180;
    f.TimeRatio = f.ForwardCrank / f.ReturnCrank;
    startDirection = pq >= 180 ? p : q;
}

double Sense(double speed) { return speed < 0 ? -1 : 1; }

// The point at distance r from p and c from q, on the side `side` of the
// line from p to q (+1 left).
Vec CircleMeet(Vec p, Vec q, double r, double c, double side) {
    const Vec pq = q - p;
    const double d = std::hypot(pq.X, pq.Y);
    const Vec e = (1 / d) * pq, n{-e.Y, e.X};
    const double along = (r * r - c * c + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r * r - along * along));
    return p + along * e + (side * h) * n;
}

bool NearlyEqual(double x, double y, double scale) { return std::abs(x - y) <= 1e-9 * scale; }

LoopFigures MeasureFourBar(const Mechanism& m, const Loop& l) {
    LoopFigures f;
    const double a = l.A, b = l.B, c = l.C, d = l.D;
    const Vec o2 = At(m, l.Pivot), o4 = At(m, l.OutputPivot), pin = At(m, l.Pin), joint = At(m, l.Joint);
    const double frame = Dir(o2, o4);
    auto barAngle = [&](double x) { return BarAngle(m, l.Input, l.Pivot, frame + x); };
    // |O4 A|^2 = a^2 + d^2 - 2 a d cos x, x the crank's angle from the frame:
    // the dyad closes while |b - c| <= |O4 A| <= b + c.
    const double hi = (a * a + d * d - (b - c) * (b - c)) / (2 * a * d);
    const double lo = (a * a + d * d - (b + c) * (b + c)) / (2 * a * d);
    std::vector<std::pair<double, double>> blocked;
    if (hi < 1 - 1e-12) blocked.push_back({-AcosDeg(hi), AcosDeg(hi)});
    if (lo > -1 + 1e-12) blocked.push_back({AcosDeg(lo), 360 - AcosDeg(lo)});
    const Arc arc = ArcAround(Wrap180(Dir(o2, pin) - frame), blocked);
    f.InputTurnsFully = arc.Full;
    if (!arc.Full) {
        f.InputLow = barAngle(arc.Low);
        f.InputHigh = f.InputLow + (arc.High - arc.Low);
    }

    // μ at the joint from the cosine rule in the triangle A B O4; it grows
    // with |O4 A|, so with |x|.
    auto mu = [&](double x) {
        const double ao4sq = a * a + d * d - 2 * a * d * std::cos(x / kRadToDeg);
        return AcosDeg((b * b + c * c - ao4sq) / (2 * b * c));
    };
    const std::vector<double> at = Candidates(arc);
    double xMin = at[0], xMax = at[0];
    for (double x : at) {
        if (mu(x) < mu(xMin)) xMin = x;
        if (mu(x) > mu(xMax)) xMax = x;
    }
    f.HasCouplerAngle = f.HasTransmission = true;
    f.CouplerAngleMin = mu(xMin);
    f.CouplerAngleMinAt = barAngle(xMin);
    f.CouplerAngleMax = mu(xMax);
    f.CouplerAngleMaxAt = barAngle(xMax);
    const bool acuteAtMin = f.CouplerAngleMin <= 180 - f.CouplerAngleMax;
    f.TransmissionMin = acuteAtMin ? f.CouplerAngleMin : 180 - f.CouplerAngleMax;
    f.TransmissionMinAt = acuteAtMin ? f.CouplerAngleMinAt : f.CouplerAngleMaxAt;

    const double scale = a + b + c + d;
    switch (ClassifyFourBar(a, b, c, d)) {
        case GrashofClass::NonGrashof: f.Class = LoopClass::TripleRocker; break;
        case GrashofClass::DoubleCrank: f.Class = LoopClass::DoubleCrank; break;
        case GrashofClass::DoubleRocker: f.Class = LoopClass::DoubleRocker; break;
        case GrashofClass::CrankRocker: f.Class = LoopClass::CrankRocker; break;
        case GrashofClass::ChangePoint: {
            // All four links in line: the crank along the frame, towards O4
            // when |d - a| = |b - c|, away from it when d + a = b + c.
            f.Class = LoopClass::ChangePoint;
            if (NearlyEqual(std::abs(d - a), std::abs(b - c), scale)) f.ChangePoints.push_back(barAngle(0));
            if (NearlyEqual(d + a, b + c, scale)) f.ChangePoints.push_back(barAngle(180));
            std::sort(f.ChangePoints.begin(), f.ChangePoints.end());
            return f;
        }
    }
    if (f.Class != LoopClass::CrankRocker) return f;
    f.HasSwing = true;
    if (!arc.Full) {
        // Driven from the rocker: it swings between the dead points, crank and
        // coupler in line, which are the rocker's extreme positions.
        f.Swing = arc.High - arc.Low;
        return f;
    }
    // Driven from the crank: the rocker's extreme positions have crank and
    // coupler in line, |O2 B| = b + a (stretched) or b - a (folded). The
    // assembly branch (the side of A->O4 that B is on) is kept through a
    // turn, and at both in-line positions it is the side of O2->O4 B lies on.
    const double side = Cross(joint - pin, o4 - pin) > 0 ? -1 : 1;
    const Vec stretched = CircleMeet(o2, o4, b + a, c, side), folded = CircleMeet(o2, o4, b - a, c, side);
    f.Swing = std::abs(Wrap180(Dir(o4, stretched) - Dir(o4, folded)));
    double start = 0;
    Strokes(Dir(o2, folded) + 180, Dir(o2, stretched), Sense(m.Bars[l.Input].Omega), f, start);
    f.WorkingStart = BarAngle(m, l.Input, l.Pivot, start);
    return f;
}

// A slider-crank driven by its crank: the pin's height above the joint's
// line is e + a sin x (x the crank's angle from the track's direction), and
// the coupler reaches the line while that is at most b.
LoopFigures MeasureSliderCrank(const Mechanism& m, const Loop& l) {
    LoopFigures f;
    const double a = l.A, b = l.B, e = l.E;
    const Vec o = At(m, l.Pivot), pin = At(m, l.Pin), joint = At(m, l.Joint);
    const Vec u = TrackDirection(m, m.Sliders[l.Output].Guide);
    const double track = Dir({0, 0}, u);
    auto barAngle = [&](double x) { return BarAngle(m, l.Input, l.Pivot, track + x); };
    const double hi = (b - e) / a, lo = (-b - e) / a;
    std::vector<std::pair<double, double>> blocked;
    if (hi < 1 - 1e-12) blocked.push_back({AsinDeg(hi), 180 - AsinDeg(hi)});
    if (lo > -1 + 1e-12) blocked.push_back({-180 - AsinDeg(lo), AsinDeg(lo)});
    const Arc arc = ArcAround(Wrap180(Dir(o, pin) - track), blocked);
    f.InputTurnsFully = arc.Full;
    if (!arc.Full) {
        f.InputLow = barAngle(arc.Low);
        f.InputHigh = f.InputLow + (arc.High - arc.Low);
    }
    // γ between the coupler and the normal of the path: cos γ = |height| / b,
    // least where the pin is farthest from the line.
    std::vector<double> at = {90, -90};
    if (!arc.Full) at = {arc.Low, arc.High};
    for (double x : {90.0, -90.0})
        if (!arc.Full && arc.contains(x)) at.push_back(x);
    double xMax = at[0];
    auto height = [&](double x) { return std::abs(e + a * std::sin(x / kRadToDeg)); };
    for (double x : at)
        if (height(x) > height(xMax)) xMax = x;
    f.HasTransmission = true;
    f.TransmissionMin = AcosDeg(height(xMax) / b);
    f.TransmissionMinAt = barAngle(xMax);

    const double scale = a + b + std::abs(e);
    if (NearlyEqual(a + std::abs(e), b, scale)) {
        // Crank and coupler both across the path: the block may go either way.
        f.Class = LoopClass::ChangePoint;
        if (NearlyEqual(a + e, b, scale)) f.ChangePoints.push_back(barAngle(90));
        if (NearlyEqual(a - e, b, scale)) f.ChangePoints.push_back(barAngle(-90));
        std::sort(f.ChangePoints.begin(), f.ChangePoints.end());
        return f;
    }
    if (!arc.Full) {
        f.Class = LoopClass::RockerSlider;
        return f;
    }
    f.Class = LoopClass::CrankSlider;
    // The block's extreme positions: crank and coupler in line, |O B| = b + a
    // or b - a, on the side of the pivot the block keeps through the turn.
    const double side = Dot(joint - pin, u) < 0 ? -1 : 1;
    const double along = Dot(o - joint, u);
    auto extreme = [&](double r) { return joint + (along + side * std::sqrt(r * r - e * e)) * u; };
    const Vec stretched = extreme(b + a), folded = extreme(b - a);
    f.HasStroke = true;
    f.Stroke = std::abs(Dot(stretched - folded, u));
    double start = 0;
    Strokes(Dir(o, folded) + 180, Dir(o, stretched), Sense(m.Bars[l.Input].Omega), f, start);
    f.WorkingStart = BarAngle(m, l.Input, l.Pivot, start);
    return f;
}

// A crank driven by its block: the block runs while |O B| lies between
// |b - a| and b + a, and stops at both ends with crank and coupler in line
// (dead points, no transmission at all).
LoopFigures MeasureSliderDriven(const Mechanism& m, const Loop& l) {
    LoopFigures f;
    const double a = l.A, b = l.B, e = l.E;
    const SliderRec& s = m.Sliders[l.Input];
    const Vec o = At(m, l.Pivot), joint = At(m, l.Joint);
    const Vec u = TrackDirection(m, s.Guide);
    // Positions along the path, from the joint's drawn place.
    const double pivotAt = Dot(o - joint, u);
    const double outer = std::sqrt(std::max(0.0, (b + a) * (b + a) - e * e));
    const double innerSq = (b - a) * (b - a) - e * e;
    double low = pivotAt - outer, high = pivotAt + outer;
    if (innerSq > 0) {
        const double inner = std::sqrt(innerSq);
        if (pivotAt > 0)
            high = pivotAt - inner;
        else
            low = pivotAt + inner;
    }
    f.InputLow = s.Position + low;
    f.InputHigh = s.Position + high;
    f.HasStroke = true;
    f.Stroke = high - low;
    f.HasTransmission = true;
    f.TransmissionMin = 0;
    f.TransmissionMinAt = f.InputLow;
    const double scale = a + b + std::abs(e);
    if (NearlyEqual(a + std::abs(e), b, scale)) {
        f.Class = LoopClass::ChangePoint;
        f.ChangePoints.push_back(s.Position + pivotAt);
    } else {
        f.Class = a + std::abs(e) < b ? LoopClass::CrankSlider : LoopClass::RockerSlider;
    }
    return f;
}

// The guide bar: with a < d the guide swings, its extreme positions tangent to
// the crank circle, the crank then at acos(a / d) either side of the frame.
LoopFigures MeasureGuideBar(const Mechanism& m, const Loop& l) {
    LoopFigures f;
    const double a = l.A, d = l.D;
    const Vec o2 = At(m, l.Pivot), o4 = At(m, l.OutputPivot);
    const double frame = Dir(o2, o4);
    f.InputTurnsFully = true;
    // The block presses on the guide along its normal, and the guide's point
    // under the block moves along that normal too: the transmission angle is
    // 90° in every position (given at the input's 0°).
    f.HasTransmission = true;
    f.TransmissionMin = 90;
    f.TransmissionMinAt = 0;
    if (NearlyEqual(a, d, a + d)) {
        // The pin passes through the guide's pivot, where the guide's
        // direction is indeterminate.
        f.Class = LoopClass::ChangePoint;
        f.ChangePoints.push_back(BarAngle(m, l.Input, l.Pivot, frame));
        return f;
    }
    if (a > d) {
        f.Class = LoopClass::RotatingGuide;
        return f;
    }
    f.Class = LoopClass::OscillatingGuide;
    const double half = AcosDeg(a / d);
    const double p = frame - half, q = frame + half;
    f.HasSwing = true;
    f.Swing = std::abs(Wrap180(Dir(o4, o2 + a * Unit(p)) - Dir(o4, o2 + a * Unit(q))));
    double start = 0;
    Strokes(p, q, Sense(m.Bars[l.Input].Omega), f, start);
    f.WorkingStart = BarAngle(m, l.Input, l.Pivot, start);
    return f;
}

// ---- the summary in words ----

Text Deg(double v) { return Verbatim(FormatNumber(v, "0.00") + "°"); }
Text Len(double v) { return Verbatim(FormatSignificant(v, 5)); }
Text BarName(const Mechanism& m, int b) { return NameText(ElementTitle(m, CycleElement::Bar, b)); }
Text SliderName(const Mechanism& m, int s) { return NameText(ElementTitle(m, CycleElement::Slider, s)); }
Text InputName(const Mechanism& m, const Loop& l) {
    return l.InputIsSlider ? SliderName(m, l.Input) : BarName(m, l.Input);
}
// The input at a position: "杆 1 转角 30.00°", "滑块 1 位置 52.6".
Text InputAt(const Mechanism& m, const Loop& l, double v) {
    return l.InputIsSlider ? Tr("%1 位置 %2", {SliderName(m, l.Input), Len(v)})
                           : Tr("%1 转角 %2", {BarName(m, l.Input), Deg(v)});
}
Text Role(bool turnsFully) { return turnsFully ? Tr("曲柄") : Tr("摇杆"); }

Text GrashofText(GrashofClass c) {
    switch (c) {
        case GrashofClass::CrankRocker: return Tr("满足杆长条件，最短杆为连架杆：曲柄摇杆机构");
        case GrashofClass::DoubleCrank: return Tr("满足杆长条件，最短杆为机架：双曲柄机构");
        case GrashofClass::DoubleRocker: return Tr("满足杆长条件，最短杆为连杆：双摇杆机构");
        case GrashofClass::ChangePoint: return Tr("最短杆与最长杆之和等于其余两杆之和：变点机构");
        case GrashofClass::NonGrashof: return Tr("不满足杆长条件，没有曲柄：双摇杆机构");
    }
    return {};
}

// Which side links of a four-bar turn fully: with s + l <= p + q the shortest
// link turns fully against every other, so a side link does when it is the
// shortest or the frame is.
void SideLinksTurning(const Loop& l, bool& input, bool& output) {
    const double s = std::min({l.A, l.B, l.C, l.D}), big = std::max({l.A, l.B, l.C, l.D});
    const double tol = 1e-9 * (s + big);
    const GrashofClass g = ClassifyFourBar(l.A, l.B, l.C, l.D);
    const bool grashof = g != GrashofClass::NonGrashof;
    const bool frameShortest = l.D <= s + tol;
    input = grashof && (l.A <= s + tol || frameShortest);
    output = grashof && (l.C <= s + tol || frameShortest);
}

void DescribeFourBar(const Mechanism& m, const Loop& l, std::vector<Text>& lines) {
    bool inputTurns = false, outputTurns = false;
    SideLinksTurning(l, inputTurns, outputTurns);
    lines.push_back(Tr("铰链四杆机构：%1（%2），连杆（%3），%4（%5）；主动件为%6",
                       {Role(inputTurns), BarName(m, l.Input), BarName(m, l.Coupler), Role(outputTurns),
                        BarName(m, l.Output), BarName(m, l.Input)}));
    lines.push_back(Tr("机架 %1，%2 %3，连杆 %4，%5 %6",
                       {Len(l.D), Role(inputTurns), Len(l.A), Len(l.B), Role(outputTurns), Len(l.C)}));
    const double s = std::min({l.A, l.B, l.C, l.D}), big = std::max({l.A, l.B, l.C, l.D});
    lines.push_back(Tr("最短杆＋最长杆 = %1，其余两杆之和 = %2",
                       {Len(s + big), Len(l.A + l.B + l.C + l.D - s - big)}));
    lines.push_back(GrashofText(ClassifyFourBar(l.A, l.B, l.C, l.D)));
}

void DescribeSliderCrank(const Mechanism& m, const Loop& l, const LoopFigures& f, std::vector<Text>& lines) {
    const bool central = std::abs(l.E) < 1e-9 * (l.A + l.B);
    const bool turns = f.Class == LoopClass::CrankSlider;
    const Text title = central ? (turns ? Tr("对心曲柄滑块机构") : Tr("对心摇杆滑块机构"))
                               : (turns ? Tr("偏置曲柄滑块机构") : Tr("偏置摇杆滑块机构"));
    const int slider = l.InputIsSlider ? l.Input : l.Output;
    lines.push_back(Tr("%1：%2（%3），连杆（%4），滑块（%5）；主动件为%6",
                       {title, Role(turns), BarName(m, l.Crank), BarName(m, l.Coupler), SliderName(m, slider),
                        InputName(m, l)}));
    lines.push_back(Tr("%1 %2，连杆 %3，偏距 %4", {Role(turns), Len(l.A), Len(l.B), Len(std::abs(l.E))}));
    lines.push_back(l.A + std::abs(l.E) < l.B ? Tr("曲柄＋偏距 < 连杆：曲柄能整周转动")
                                              : Tr("曲柄＋偏距 ≥ 连杆：曲柄不能整周转动"));
}

void Describe(const Mechanism& m, LoopReport& r) {
    const Loop& l = r.Loop;
    const LoopFigures& f = r.Figures;
    std::vector<Text>& lines = r.Lines;
    switch (l.Kind) {
        case LoopKind::FourBar: DescribeFourBar(m, l, lines); break;
        case LoopKind::SliderCrank: DescribeSliderCrank(m, l, f, lines); break;
        case LoopKind::GuideBar: {
            const std::vector<Text> names = {BarName(m, l.Crank), BarName(m, l.Output)};
            lines.push_back(l.A < l.D ? Tr("摆动导杆机构：曲柄（%1），导杆（%2）", names)
                                      : Tr("转动导杆机构：曲柄（%1），导杆（%2）", names));
            lines.push_back(Tr("曲柄 %1，机架 %2", {Len(l.A), Len(l.D)}));
            break;
        }
    }
    if (!f.InputTurnsFully && !l.InputIsSlider)
        lines.push_back(Tr("%1 往复摆动：%2 至 %3", {InputName(m, l), Deg(f.InputLow), Deg(f.InputHigh)}));
    if (l.Kind == LoopKind::GuideBar)
        lines.push_back(Tr("传动角恒为 90°"));
    else if (f.HasTransmission)
        lines.push_back(Tr("最小传动角 γmin = %1（%2）", {Deg(f.TransmissionMin), InputAt(m, l, f.TransmissionMinAt)}));
    if (f.HasCouplerAngle)
        lines.push_back(Tr("连杆与从动连架杆在铰链处的夹角 μ（0°～180°）：最小 %1（%2），最大 %3（%4）",
                           {Deg(f.CouplerAngleMin), InputAt(m, l, f.CouplerAngleMinAt), Deg(f.CouplerAngleMax),
                            InputAt(m, l, f.CouplerAngleMaxAt)}));
    if (!f.ChangePoints.empty()) {
        std::vector<Text> at;
        for (double v : f.ChangePoints) at.push_back(InputAt(m, l, v));
        lines.push_back(Tr("变点位置：%1，此时各杆共线，从动件的运动不确定", {Enumeration(at)}));
    }
    if (f.HasStroke) lines.push_back(Tr("滑块行程 H = %1", {Len(f.Stroke)}));
    if (f.HasSwing)
        lines.push_back(l.Kind == LoopKind::GuideBar ? Tr("导杆摆角 ψ = %1", {Deg(f.Swing)})
                                                     : Tr("摇杆摆角 ψ = %1", {Deg(f.Swing)}));
    if (!f.Reciprocating) return;
    lines.push_back(Tr("极位夹角 θ = %1，行程速比系数 K = %2",
                       {Deg(f.LimitAngle), Verbatim(FormatNumber(f.TimeRatio, "0.000"))}));
    lines.push_back(Tr("两个行程的曲柄转角：%1（去程），%2（回程）", {Deg(f.ForwardCrank), Deg(f.ReturnCrank)}));
}

}  // namespace

GrashofClass ClassifyFourBar(double crank, double coupler, double rocker, double frame) {
    const double links[4] = {crank, coupler, rocker, frame};
    const double s = *std::min_element(links, links + 4), l = *std::max_element(links, links + 4);
    const double rest = crank + coupler + rocker + frame - s - l;
    const double tol = 1e-9 * (s + l);
    if (s + l > rest + tol) return GrashofClass::NonGrashof;
    if (s + l > rest - tol) return GrashofClass::ChangePoint;
    if (frame == s) return GrashofClass::DoubleCrank;
    if (coupler == s) return GrashofClass::DoubleRocker;
    return GrashofClass::CrankRocker;
}

const char* LoopClassName(LoopClass c) {
    switch (c) {
        case LoopClass::CrankRocker: return "crank-rocker";
        case LoopClass::DoubleCrank: return "double-crank";
        case LoopClass::DoubleRocker: return "double-rocker";
        case LoopClass::TripleRocker: return "triple-rocker";
        case LoopClass::ChangePoint: return "change-point";
        case LoopClass::CrankSlider: return "crank-slider";
        case LoopClass::RockerSlider: return "rocker-slider";
        case LoopClass::RotatingGuide: return "rotating-guide";
        case LoopClass::OscillatingGuide: return "oscillating-guide";
    }
    return "";
}

std::vector<Loop> RecognizeLoops(const Mechanism& m) {
    std::vector<Loop> loops;
    const SolvePlan& p = m.Plan;
    for (int i = 1; i <= p.PlanLength; ++i) {
        const int row = p.PlanRows[static_cast<std::size_t>(i)];
        Loop l;
        bool found = false;
        switch (p.PlanKinds[static_cast<std::size_t>(i)]) {
            case kStepDyadRRR: found = FourBarFrom(m, p.DyadRRR[row], l); break;
            case kStepDyadRRP: found = SliderCrankFrom(m, p.DyadRRP[row], l); break;
            case kStepDyadRPR: found = GuideBarFrom(m, p.DyadRPR[row], l); break;
            default: break;
        }
        if (found) loops.push_back(l);
    }
    return loops;
}

LoopFigures MeasureLoop(const Mechanism& m, const Loop& l) {
    switch (l.Kind) {
        case LoopKind::FourBar: return MeasureFourBar(m, l);
        case LoopKind::SliderCrank: return l.InputIsSlider ? MeasureSliderDriven(m, l) : MeasureSliderCrank(m, l);
        case LoopKind::GuideBar: return MeasureGuideBar(m, l);
    }
    return {};
}

std::vector<LoopReport> AnalyseLoops(const Mechanism& m) {
    Mechanism planned = m;
    planned.ReciprocatingMode = false;
    ResetAnalysis(planned);
    PlanMotion(planned);
    return LoopsOfPlanned(planned);
}

std::vector<LoopReport> LoopsOfPlanned(const Mechanism& planned) {
    if (!planned.AnalysisOk || planned.AssemblyFailed) return {};
    std::vector<LoopReport> reports;
    for (const Loop& l : RecognizeLoops(planned)) {
        LoopReport r{l, MeasureLoop(planned, l), {}};
        Describe(planned, r);
        reports.push_back(std::move(r));
    }
    return reports;
}

CycleStartPlan PlanCycleStart(const Mechanism& m, const std::vector<LoopReport>& loops, CycleStartChoice choice) {
    CycleStartPlan plan;
    const CycleDriver driver = FirstCycleDriver(m);
    if (choice == CycleStartChoice::Drawn || !driver.Rotary || driver.Index == 0) {
        plan.Said = Tr("起点：当前位置");
        return plan;
    }
    plan.Move = true;
    if (driver.Element == CycleElement::Bar)
        for (const LoopReport& r : loops) {
            const Loop& l = r.Loop;
            if (l.InputIsSlider || l.Input != driver.Index || !r.Figures.Reciprocating) continue;
            plan.DriverAngle = r.Figures.WorkingStart;
            const Text output = l.Kind == LoopKind::SliderCrank ? SliderName(m, l.Output) : BarName(m, l.Output);
            plan.Said = Tr("起点：%1 的极限位置，工作行程由此开始（%2）", {output, InputAt(m, l, plan.DriverAngle)});
            return plan;
        }
    plan.DriverAngle = 0;
    plan.Said = Tr("起点：%1 转角 0°", {NameText(ElementTitle(m, driver.Element, driver.Index))});
    return plan;
}

}  // namespace tavolin
