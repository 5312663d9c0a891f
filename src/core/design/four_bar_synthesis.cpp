/*
 * Turns body positions or a wanted function into four-bar link lengths, then draws the result into
 * a Mechanism. DesignForPositions and DesignForFunction do the geometry and report refusals as
 * text, and the two Build functions turn an accepted design into pivot coordinates for
 * DrawFourBar. FourBarOutputAngle is the shared closure test: both designs step the crank through
 * it on one fixed branch, so a linkage that cannot move through the range is noticed. Calculations
 * run in a frame with A at the origin and D on +x, and angles are in radians. A design has to come
 * first, since the Build functions return false unless its Ok is set.
 */
#include "core/design/four_bar_synthesis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/analysis/engine.h"
#include "core/design/tool_drawer.h"
#include "core/editing/parameter_edits.h"
#include "core/model/model_reset.h"

namespace tavolin {

namespace {

// π to the last bit of a double.
constexpr double kHalfTurn = 3.14159265358979323846;

PlanePoint Sub(PlanePoint a, PlanePoint b) { return {a.X - b.X, a.Y - b.Y}; }
PlanePoint Add(PlanePoint a, PlanePoint b) { return {a.X + b.X, a.Y + b.Y}; }
double Len(PlanePoint a) { return std::hypot(a.X, a.Y); }
double Dist(PlanePoint a, PlanePoint b) { return Len(Sub(a, b)); }
double Cross(PlanePoint a, PlanePoint b) { return a.X * b.Y - a.Y * b.X; }
PlanePoint Rotate(PlanePoint p, double t) {
    return {p.X * std::cos(t) - p.Y * std::sin(t), p.X * std::sin(t) + p.Y * std::cos(t)};
}
// std::remainder gives [-π, π], so the lower end is folded onto π; 350° becomes -10°.
double Wrap(double a) {  // into (-π, π]
    a = std::remainder(a, 2 * kHalfTurn);
    return a <= -kHalfTurn ? a + 2 * kHalfTurn : a;
}
// std::fmod keeps the sign of its argument, so a negative remainder needs one full turn added:
// -90° becomes 270°.
double Positive(double a) {  // into [0, 2π)
    a = std::fmod(a, 2 * kHalfTurn);
    return a < 0 ? a + 2 * kHalfTurn : a;
}

// The centre of the circle through three points; false when they are in line.
bool Circumcentre(PlanePoint p, PlanePoint q, PlanePoint r, PlanePoint& c) {
    const PlanePoint u = Sub(q, p), v = Sub(r, p);
    // Zero when the points are in line. For (0,0), (2,0), (0,2) it is 8 and the centre comes out
    // as (1,1).
    const double den = 2 * Cross(u, v);
    const double scale = std::max({Len(u), Len(v), 1e-300});
    // The test is relative to the squared size, so it does not depend on the drawing's units.
    // Three coincident points give 0 <= 0 and are refused too.
    if (std::abs(den) <= 1e-12 * scale * scale) return false;
    const double uu = u.X * u.X + u.Y * u.Y, vv = v.X * v.X + v.Y * v.Y;
    c = {p.X + (v.Y * uu - u.Y * vv) / den, p.Y + (u.X * vv - v.X * uu) / den};
    return true;
}

// The four-bar's frame: A at the origin, D on +x; a point of the layout in it.
struct Frame {
    PlanePoint A;
    double Angle = 0;
    PlanePoint In(PlanePoint p) const { return Rotate(Sub(p, A), -Angle); }
};

ToolPoint At(PlanePoint p) { return {p.X, p.Y}; }

// Draws the four-bar A, B, C, D (crank AB as bar 1, driver at `omega`).
bool DrawFourBar(Mechanism& m, const FourBarLayout& l, double omega, const std::string& remark) {
    // From here on m's previous content is gone, so a false result below leaves m cleared or
    // partly drawn.
    ClearMechanism(m);
    const double size = std::max({Dist(l.A, l.B), Dist(l.B, l.C), Dist(l.C, l.D), Dist(l.A, l.D)});
    ToolDrawer draw(m, size + Len(l.A) + Len(l.D));
    // The order of the chains fixes the bar numbers confirmed below: AB is bar 1, BC bar 2 and CD
    // bar 3. The && chain stops at the first step that fails.
    bool ok = draw.fixed(At(l.A)) && draw.chain({At(l.A), At(l.B)}) && draw.fixed(At(l.D)) &&
              draw.chain({At(l.B), At(l.C), At(l.D)});
    ok = ok && ConfirmDrivingBar(m, 1, Dist(l.A, l.B), omega, 0);
    if (!ok) return false;
    ConfirmOrdinaryBar(m, 2, Dist(l.B, l.C));
    ConfirmOrdinaryBar(m, 3, Dist(l.C, l.D));
    m.RemarkText = remark;
    // The planning runs on a copy, so m receives the drawing without the state that the trial
    // analysis leaves behind.
    const auto copy = std::make_unique<Mechanism>(m);
    ResetAnalysis(*copy);
    PlanMotion(*copy);
    return copy->AnalysisOk && !copy->AssemblyFailed;
}

// Solves the 3x3 system by Gaussian elimination with partial pivoting; false
// when it is singular relative to its entries.
bool Solve3(double a[3][4], double x[3]) {
    // The largest coefficient, right-hand side excluded, sets the scale for the pivot test. The
    // elimination overwrites `a`.
    double big = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) big = std::max(big, std::abs(a[i][j]));
    for (int c = 0; c < 3; ++c) {
        int p = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::abs(a[r][c]) > std::abs(a[p][c])) p = r;
        if (std::abs(a[p][c]) <= 1e-12 * big) return false;
        // Starts at column 0 and includes column 3, so the right-hand side moves with its row.
        for (int k = 0; k < 4; ++k) std::swap(a[c][k], a[p][k]);
        // Clears the column above the pivot as well as below it. The matrix ends up diagonal, and
        // one division per row gives the solution without back substitution.
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int i = 0; i < 3; ++i) x[i] = a[i][3] / a[i][i];
    return true;
}

}  // namespace

// Turns p about P by the change in direction of PQ, then moves it with P; the length of PQ plays
// no part. With P, Q going from (0,0), (1,0) to (3,0), (3,1), the point (2,0) lands on (3,2). The
// index k must be within `positions`, as it is not checked.
PlanePoint CarryBodyPoint(const std::vector<BodyPosition>& positions, PlanePoint p, int k) {
    const BodyPosition& f = positions[0];
    const BodyPosition& t = positions[static_cast<size_t>(k)];
    const PlanePoint u = Sub(f.Q, f.P), v = Sub(t.Q, t.P);
    const double turn = std::atan2(v.Y, v.X) - std::atan2(u.Y, u.X);
    return Add(t.P, Rotate(Sub(p, f.P), turn));
}

bool FourBarOutputAngle(double a, double b, double c, double d, double phi, int branch, double& psi) {
    const PlanePoint bp{a * std::cos(phi), a * std::sin(phi)};
    const PlanePoint bd = Sub({d, 0}, bp);
    const double l = Len(bd);
    // B, C and D must form a triangle with sides b, c and l. The l == 0 case would divide by zero
    // below. On false, psi keeps the caller's value.
    if (l == 0 || l > b + c || l < std::abs(b - c)) return false;
    // Law of cosines for the angle at B between BD and BC; the clamp absorbs rounding when the
    // triangle is flat. With a = 1, b = c = 3, d = 4 and phi = 0, l is 3 and beta 60°, so C is
    // (2.5, 2.598) and psi 120° on branch +1, -120° on branch -1.
    const double beta = std::acos(std::clamp((b * b + l * l - c * c) / (2 * b * l), -1.0, 1.0));
    const PlanePoint dir = Rotate({bd.X / l, bd.Y / l}, branch * beta);
    const PlanePoint cp{bp.X + b * dir.X, bp.Y + b * dir.Y};
    psi = std::atan2(cp.Y, cp.X - d);
    return true;
}

MotionDesign DesignForPositions(const std::vector<BodyPosition>& positions, PlanePoint b1,
                                PlanePoint c1, double alongB, double alongC) {
    MotionDesign r;
    const size_t n = positions.size();
    if (n < 2 || n > 3) {
        r.Refusal = "构件的位置只能给两个或三个。";
        return r;
    }
    // This length is also the scale for the tolerances further down, so it must not be zero.
    const double body = Dist(positions[0].P, positions[0].Q);
    if (body == 0) {
        r.Refusal = "构件上的两点重合：请给出两个不同的点。";
        return r;
    }
    for (size_t k = 1; k < n; ++k)
        // Typed coordinates carry rounding: a body whose points keep their
        // distance to one part in a thousand (the analysis' own assembly
        // tolerance) is rigid; its direction PQ is all the construction uses.
        if (std::abs(Dist(positions[k].P, positions[k].Q) - body) > 1e-3 * body) {
            r.Refusal = "有一个位置中两点的距离与第一个位置不同：构件不能变形。";
            return r;
        }
    if (Dist(b1, c1) == 0) {
        r.Refusal = "两个活动铰链重合：请给出两个不同的点。";
        return r;
    }
    std::vector<PlanePoint> bs, cs;
    for (size_t k = 0; k < n; ++k) {
        bs.push_back(CarryBodyPoint(positions, b1, static_cast<int>(k)));
        cs.push_back(CarryBodyPoint(positions, c1, static_cast<int>(k)));
    }
    // Compares neighbouring positions only. If the first and third coincide, Circumcentre finds a
    // zero denominator and the design is refused there.
    for (size_t k = 1; k < n; ++k)
        if (Dist(bs[k], bs[k - 1]) <= 1e-12 * body || Dist(cs[k], cs[k - 1]) <= 1e-12 * body) {
            r.Refusal = "有两个位置相同：活动铰链在这两个位置重合。";
            return r;
        }
    FourBarLayout l;
    l.B = b1;
    l.C = c1;
    if (n == 3) {
        if (!Circumcentre(bs[0], bs[1], bs[2], l.A) || !Circumcentre(cs[0], cs[1], cs[2], l.D)) {
            r.Refusal = "活动铰链的三个位置在一条直线上：垂直平分线不相交，找不到固定铰链。";
            return r;
        }
    } else {
        // On the perpendicular bisector, `along` to the left of the chord.
        auto onBisector = [](PlanePoint p, PlanePoint q, double along) {
            // From (0,0) to (2,0) with along = 1 this gives (1,1). The division by len relies on
            // the coincidence check above.
            const PlanePoint u = Sub(q, p);
            const double len = Len(u);
            return PlanePoint{(p.X + q.X) / 2 - u.Y / len * along, (p.Y + q.Y) / 2 + u.X / len * along};
        };
        l.A = onBisector(bs[0], bs[1], alongB);
        l.D = onBisector(cs[0], cs[1], alongC);
    }
    if (Dist(l.A, l.D) <= 1e-12 * body || Dist(l.A, l.B) <= 1e-12 * body ||
        Dist(l.C, l.D) <= 1e-12 * body) {
        r.Refusal = "固定铰链与另一铰链重合，得不到四杆机构。";
        return r;
    }
    // Ok means that the linkage exists. The motion check below reports through InOrder and
    // OrderNote and leaves Ok set, so a design can be Ok and still miss a position.
    r.Ok = true;
    r.Layout = l;
    r.Crank = Dist(l.A, l.B);
    r.Coupler = Dist(l.B, l.C);
    r.Rocker = Dist(l.C, l.D);
    r.Frame = Dist(l.A, l.D);

    // The motion check: the crank turns from the first position towards the
    // second; along the way the loop is followed on the branch it is drawn on
    // (its sign kept), and each position must come in its turn.
    const Frame f{l.A, std::atan2(l.D.Y - l.A.Y, l.D.X - l.A.X)};
    const PlanePoint bIn = f.In(l.B), cIn = f.In(l.C);
    // Same sign convention as FourBarOutputAngle: positive when C is to the left of B→D.
    const int branch = Cross(Sub({r.Frame, 0}, bIn), Sub(cIn, bIn)) >= 0 ? 1 : -1;
    const double phi0 = std::atan2(bIn.Y, bIn.X);
    std::vector<double> to(n, 0);  // crank travel to each position, counter-clockwise
    for (size_t k = 1; k < n; ++k) {
        const PlanePoint bk = f.In(bs[k]);
        to[k] = Positive(std::atan2(bk.Y, bk.X) - phi0);
    }
    // Two positions take the shorter way round; three take the sense that meets the second before
    // the third. Counter-clockwise travels of 200° and 100° therefore select clockwise, where they
    // become 160° and 260°.
    const bool ccw = n == 2 ? to[1] <= kHalfTurn : to[1] < to[2];
    const double sense = ccw ? 1 : -1;
    std::vector<double> travel(n, 0);
    for (size_t k = 1; k < n; ++k) travel[k] = ccw ? to[k] : 2 * kHalfTurn - to[k];
    r.InOrder = true;
    // The stored angles are measured in the layout, hence the frame's angle added back. They are
    // not wrapped, so their differences keep the sense of rotation.
    r.CrankAngles.assign(1, phi0 + f.Angle);
    // The travel is at most one turn, so a step is at most 0.1°.
    constexpr int kSteps = 3600;
    const double last = travel[n - 1];
    size_t next = 1;
    for (int i = 1; i <= kSteps && r.InOrder; ++i) {
        const double t = last * i / kSteps;
        double psi = 0;
        if (!FourBarOutputAngle(r.Crank, r.Coupler, r.Rocker, r.Frame, phi0 + sense * t, branch, psi)) {
            r.InOrder = false;
            r.OrderNote = "曲柄在相邻两个位置之间转动时机构经过极限位置，不能在一个连续的装配分支上依次到达各位置。";
            break;
        }
        // A loop, because one step may pass more than one position. The small slack lets rounding
        // in t still count the last position as reached.
        while (next < n && t >= travel[next] - 1e-15) {
            // The crank reaches position `next`: the rocker must be there too.
            double at = 0;
            // Evaluated at the position's exact travel, since t may already be beyond it.
            FourBarOutputAngle(r.Crank, r.Coupler, r.Rocker, r.Frame, phi0 + sense * travel[next],
                               branch, at);
            const PlanePoint ck = f.In(cs[next]);
            const PlanePoint cAt{r.Frame + r.Rocker * std::cos(at), r.Rocker * std::sin(at)};
            if (Dist(cAt, ck) > 1e-7 * body) {
                r.InOrder = false;
                r.OrderNote = "有一个位置只能在另一个装配分支上达到。";
                // Leaves only the inner loop; the cleared InOrder ends the outer one.
                break;
            }
            r.CrankAngles.push_back(phi0 + f.Angle + sense * travel[next]);
            ++next;
        }
    }
    return r;
}

std::vector<double> ChebyshevPoints(double x0, double x1) {
    std::vector<double> x;
    // The cosines are those of 30°, 90° and 150°, so [0, 1] gives about 0.067, 0.5 and 0.933, in
    // rising order.
    for (int j = 1; j <= 3; ++j)
        x.push_back((x0 + x1) / 2 - (x1 - x0) / 2 * std::cos((2 * j - 1) * kHalfTurn / 6));
    return x;
}

FunctionDesign DesignForFunction(const FunctionRequest& q, int samples) {
    FunctionDesign r;
    auto refuse = [&](std::string why) {
        r.Ok = false;
        r.Refusal = std::move(why);
        return r;
    };
    // Written as a negated comparison so that NaN limits are refused as well.
    if (!(q.X1 > q.X0)) return refuse("自变量的范围为空：终值必须大于初值。");
    if (q.PhiRange == 0 || q.PsiRange == 0) return refuse("输入角与输出角的变化范围不能为零。");
    if (!(q.Frame > 0)) return refuse("机架长度必须大于零。");
    const double f0 = q.F(q.X0), f1 = q.F(q.X1);
    if (!std::isfinite(f0) || !std::isfinite(f1) || f0 == f1)
        return refuse("函数在自变量范围的两端无定义或相等，不能换算成输出角。");
    // At least two samples keep the divisor samples - 1 from being zero.
    samples = std::max(samples, 2);
    for (int i = 0; i < samples; ++i)
        if (!std::isfinite(q.F(q.X0 + (q.X1 - q.X0) * i / (samples - 1))))
            return refuse("函数在自变量范围内有无定义的点。");
    r.PrecisionX = q.PrecisionX.empty() ? ChebyshevPoints(q.X0, q.X1) : q.PrecisionX;
    if (r.PrecisionX.size() != 3) return refuse("精确点必须是三个。");
    for (double x : r.PrecisionX)
        if (x < q.X0 || x > q.X1) return refuse("精确点在自变量范围之外。");
    auto phiOf = [&](double x) { return q.PhiStart + (x - q.X0) / (q.X1 - q.X0) * q.PhiRange; };
    // Linear in F(x), not in x. For x² on [1, 2] with a PsiRange of 90°, x = 1.5 gives (2.25 - 1)
    // / 3 · 90° = 37.5° beyond PsiStart.
    auto psiOf = [&](double x) { return q.PsiStart + (q.F(x) - f0) / (f1 - f0) * q.PsiRange; };
    double sys[3][4];
    // One row per precision point, with R1, R2 and R3 as the unknowns. A repeated precision point
    // produces two equal rows, which Solve3 rejects.
    for (int j = 0; j < 3; ++j) {
        const double phi = phiOf(r.PrecisionX[static_cast<size_t>(j)]);
        const double psi = psiOf(r.PrecisionX[static_cast<size_t>(j)]);
        sys[j][0] = std::cos(psi);
        sys[j][1] = -std::cos(phi);
        sys[j][2] = 1;
        sys[j][3] = std::cos(phi - psi);
    }
    double k[3];
    // A zero R1 or R2 would make the crank or rocker infinitely long in the divisions below.
    if (!Solve3(sys, k) || k[0] == 0 || k[1] == 0)
        return refuse("三个精确点的方程组奇异：请另选精确点或角度范围。");
    r.R1 = k[0];
    r.R2 = k[1];
    r.R3 = k[2];
    const double d = q.Frame;
    const double a = d / r.R1, c = d / r.R2;
    // R3's definition solved for b². With d = 1, R1 = 2, R2 = 1.25 and R3 = 1: a = 0.5, c = 0.8
    // and b² = 0.25 + 0.64 + 1 - 0.8 = 1.09.
    const double b2 = a * a + c * c + d * d - 2 * a * c * r.R3;
    if (!(b2 > 0)) return refuse("由精确点求得的连杆长度不是实数：得不到四杆机构。");
    r.Crank = std::abs(a);
    r.Rocker = std::abs(c);
    r.Coupler = std::sqrt(b2);
    r.Frame = d;
    r.CrankReversed = a < 0;
    r.RockerReversed = c < 0;
    // A negative length at an angle equals the positive length half a turn further. The crank's
    // half turn is therefore added to the input, and the rocker's is subtracted from the output
    // before comparing.
    const double phiTurn = r.CrankReversed ? kHalfTurn : 0, psiTurn = r.RockerReversed ? kHalfTurn : 0;
    // The branch: the one on which the linkage meets the first precision point.
    const double x1 = r.PrecisionX[0];
    r.Branch = 0;
    for (int br : {1, -1}) {
        double psi = 0;
        if (FourBarOutputAngle(r.Crank, r.Coupler, r.Rocker, d, phiOf(x1) + phiTurn, br, psi) &&
            std::abs(Wrap(psi - psiTurn - psiOf(x1))) < 1e-9)
            r.Branch = br;
    }
    if (r.Branch == 0) return refuse("求得的机构在第一个精确点处不能装配。");
    for (double x : r.PrecisionX) {
        double psi = 0;
        if (!FourBarOutputAngle(r.Crank, r.Coupler, r.Rocker, d, phiOf(x) + phiTurn, r.Branch, psi) ||
            std::abs(Wrap(psi - psiTurn - psiOf(x))) > 1e-9)
            return refuse("三个精确点不在同一个装配分支上：请另选精确点或角度范围。");
    }
    for (int i = 0; i < samples; ++i) {
        const double x = q.X0 + (q.X1 - q.X0) * i / (samples - 1);
        double psi = 0;
        if (!FourBarOutputAngle(r.Crank, r.Coupler, r.Rocker, d, phiOf(x) + phiTurn, r.Branch, psi))
            return refuse("在自变量范围内机构经过极限位置，不能连续地实现这个函数。");
        // The output comes from atan2 and jumps at ±π. Without wrapping, -179° against a wanted
        // 179° would count as -358° instead of 2°.
        const double e = Wrap(psi - psiTurn - psiOf(x));
        r.SampleX.push_back(x);
        r.Error.push_back(e);
        // MaxError keeps its sign although magnitudes are compared; among equal magnitudes the
        // first x stays.
        if (std::abs(e) > std::abs(r.MaxError)) r.MaxError = e, r.MaxErrorAt = x;
    }
    r.Ok = true;
    return r;
}

bool BuildFunctionMechanism(Mechanism& m, const FunctionDesign& d, const FunctionRequest& q,
                            const std::string& remark, double speed) {
    // Returning before DrawFourBar leaves m untouched. The request must be the one the design was
    // made from, because the start angle and sense are read from it.
    if (!d.Ok) return false;
    const double phi = q.PhiStart + (d.CrankReversed ? kHalfTurn : 0);
    double psi = 0;
    if (!FourBarOutputAngle(d.Crank, d.Coupler, d.Rocker, d.Frame, phi, d.Branch, psi)) return false;
    FourBarLayout l;
    l.A = {0, 0};
    l.D = {d.Frame, 0};
    l.B = {d.Crank * std::cos(phi), d.Crank * std::sin(phi)};
    // psi is already the direction of the drawn rocker, so RockerReversed needs no further half
    // turn here.
    l.C = {d.Frame + d.Rocker * std::cos(psi), d.Rocker * std::sin(psi)};
    // The sense comes from PhiRange alone; the sign of `speed` is dropped.
    return DrawFourBar(m, l, (q.PhiRange > 0 ? 1 : -1) * std::abs(speed), remark);
}

bool BuildMotionMechanism(Mechanism& m, const MotionDesign& d, const std::string& remark,
                          double speed) {
    if (!d.Ok) return false;
    double omega = 1;
    // The first two crank angles give the sense. If the second position was not reached there is
    // just one angle, and the crank turns counter-clockwise.
    if (d.CrankAngles.size() > 1) omega = d.CrankAngles[1] > d.CrankAngles[0] ? 1 : -1;
    return DrawFourBar(m, d.Layout, omega * std::abs(speed), remark);
}

}  // namespace tavolin
