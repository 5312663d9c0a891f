#include "core/design/linkage_design.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/analysis/engine.h"
#include "core/design/tool_drawer.h"
#include "core/editing/parameter_edits.h"
#include "core/model/model_reset.h"

namespace tavolin {

namespace {

// π to the last bit of a double (the model's own constant is the design's
// shorter one, kept for what the files and the engine have always computed).
constexpr double kHalfTurn = 3.14159265358979323846;

// How closely a candidate's closed-form figures must meet the requirement
// (radians and lengths relative to the requirement's size): the candidates
// come from the construction, so only rounding separates them from it.
constexpr double kAgree = 1e-9;

struct Vec {
    double x = 0, y = 0;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double Len(Vec a) { return std::hypot(a.x, a.y); }

// The angle between two vectors in [0, π], accurate also near 0 and π.
double AngleBetween(Vec u, Vec v) {
    return std::atan2(std::abs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
}

double Acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }
double Acute(double mu) { return std::min(mu, kHalfTurn - mu); }

// The points where circle (c1, r1) meets circle (c2, r2): none, one or two.
std::vector<Vec> CircleMeets(Vec c1, double r1, Vec c2, double r2) {
    const Vec d = Sub(c2, c1);
    const double l = Len(d);
    if (l == 0 || l > r1 + r2 || l < std::abs(r1 - r2)) return {};
    const double along = (r1 * r1 - r2 * r2 + l * l) / (2 * l);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const Vec m{c1.x + d.x * along / l, c1.y + d.y * along / l};
    if (h == 0) return {m};
    return {{m.x - d.y * h / l, m.y + d.x * h / l}, {m.x + d.y * h / l, m.y - d.x * h / l}};
}

bool Near(double a, double b, double scale) { return std::abs(a - b) <= kAgree * std::max(1.0, scale); }

// Keeps a solution unless one with the same lengths is there already.
void AddUnique(std::vector<LinkageDesign>& out, const LinkageDesign& d) {
    for (const LinkageDesign& o : out)
        if (Near(o.Crank, d.Crank, d.Crank) && Near(o.Coupler, d.Coupler, d.Coupler) &&
            Near(o.Frame, d.Frame, d.Frame) && Near(o.Offset, d.Offset, std::abs(d.Offset)))
            return;
    out.push_back(d);
}

void BestFirst(std::vector<LinkageDesign>& s) {
    std::stable_sort(s.begin(), s.end(), [](const LinkageDesign& a, const LinkageDesign& b) {
        return a.TransmissionMin > b.TransmissionMin;
    });
}

DesignOutcome Refused(std::string why) {
    DesignOutcome o;
    o.Refusal = std::move(why);
    return o;
}

// The crank-rocker's construction frame: the rocker pivot D at the origin and
// its extreme positions C1, C2 symmetric about +y, ψ apart.
struct RockerChord {
    Vec C1, C2;
    double HalfChord = 0, MidY = 0;
};

RockerChord ChordOf(double c, double swing) {
    RockerChord r;
    r.HalfChord = c * std::sin(swing / 2);
    r.MidY = c * std::cos(swing / 2);
    r.C1 = {-r.HalfChord, r.MidY};
    r.C2 = {r.HalfChord, r.MidY};
    return r;
}

// The crank-rocker with its crank pivot at A, when A sees the chord under θ
// and the lengths give back ψ and θ by the closed forms.
bool CrankRockerAt(Vec a, const RockerChord& chord, double c, double swing, double theta,
                   LinkageDesign& out) {
    if (!Near(AngleBetween(Sub(chord.C1, a), Sub(chord.C2, a)), theta, 1)) return false;
    const double r1 = Len(Sub(chord.C1, a)), r2 = Len(Sub(chord.C2, a));
    LinkageDesign d;
    d.Kind = DesignKind::CrankRocker;
    d.Crank = std::abs(r2 - r1) / 2;
    d.Coupler = (r1 + r2) / 2;
    d.Rocker = c;
    d.Frame = Len(a);
    d.PivotX = a.x;
    d.PivotY = a.y;
    if (d.Crank <= 0) return false;
    if (!CrankRockerFigures(d.Crank, d.Coupler, d.Rocker, d.Frame, d.LimitAngle, d.Swing,
                            d.TransmissionMin))
        return false;
    if (!Near(d.LimitAngle, theta, 1) || !Near(d.Swing, swing, 1)) return false;
    out = d;
    return true;
}

// The θ-circles of the chord: both centres on the chord's bisector, R·cos θ
// either side of it. For θ = 0 the circle is the chord's own line, given as
// radius 0.
struct ThetaCircle {
    Vec Centre;
    double Radius = 0;
};

std::vector<ThetaCircle> ThetaCircles(const RockerChord& chord, double theta) {
    if (theta <= 0) return {};
    const double r = chord.HalfChord / std::sin(theta);
    return {{{0, chord.MidY + r * std::cos(theta)}, r}, {{0, chord.MidY - r * std::cos(theta)}, r}};
}

// Maximises f over [lo, hi] by golden section (f unimodal there, kinks allowed).
template <class F>
double GoldenMax(F f, double lo, double hi) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 200 && hi - lo > 1e-15 * std::max(1.0, std::abs(hi)); ++i) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        }
    }
    return (lo + hi) / 2;
}

}  // namespace

double LimitAngleFromTimeRatio(double k) { return kHalfTurn * (k - 1) / (k + 1); }

bool CrankRockerFigures(double a, double b, double c, double d, double& theta, double& swing,
                        double& gammaMin) {
    if (!(a > 0 && b > 0 && c > 0 && d > 0)) return false;
    const double longest = std::max({a, b, c, d});
    const double shortest = std::min({a, b, c, d});
    // The crank is the shortest link and Grashof's condition holds (not the
    // change point, where the output is indeterminate at a position).
    if (a != shortest || shortest + longest >= a + b + c + d - shortest - longest) return false;
    // Extreme positions: crank and coupler in line, stretched (AC = b + a)
    // and folded (AC = b − a), the coupler on one side of the frame line.
    const double ext = b + a, fold = b - a;
    const double atExt = Acos((d * d + ext * ext - c * c) / (2 * d * ext));
    const double atFold = Acos((d * d + fold * fold - c * c) / (2 * d * fold));
    theta = std::abs(atFold - atExt);
    swing = std::abs(Acos((d * d + c * c - ext * ext) / (2 * d * c)) -
                     Acos((d * d + c * c - fold * fold) / (2 * d * c)));
    // Transmission angle between coupler and rocker: extremes with the crank
    // along the frame line, the pin d − a and d + a from the rocker pivot.
    const double muNear = Acos((b * b + c * c - (d - a) * (d - a)) / (2 * b * c));
    const double muFar = Acos((b * b + c * c - (d + a) * (d + a)) / (2 * b * c));
    gammaMin = std::min(Acute(muNear), Acute(muFar));
    return true;
}

bool SliderCrankFigures(double a, double b, double e, double& theta, double& stroke,
                        double& gammaMin) {
    e = std::abs(e);
    if (!(a > 0 && b > 0) || b - a <= e) return false;
    theta = std::asin(e / (b - a)) - std::asin(e / (b + a));
    stroke = std::sqrt((b + a) * (b + a) - e * e) - std::sqrt((b - a) * (b - a) - e * e);
    // The coupler leans most from the line of stroke with the crank at right
    // angles to it on the side away from the line: sin α = (a + e)/b.
    gammaMin = Acos((a + e) / b);
    return true;
}

DesignOutcome DesignCrankRocker(double rocker, double swing, double k, double frame) {
    const double theta = LimitAngleFromTimeRatio(k);
    const RockerChord chord = ChordOf(rocker, swing);
    DesignOutcome o;
    LinkageDesign d;
    if (theta == 0) {
        // K = 1: A lies on the line of C1C2, outside the chord.
        const double x2 = frame * frame - chord.MidY * chord.MidY;
        if (x2 > 0 && CrankRockerAt({std::sqrt(x2), chord.MidY}, chord, rocker, swing, 0, d))
            AddUnique(o.Solutions, d);
    } else {
        for (const ThetaCircle& t : ThetaCircles(chord, theta))
            for (Vec a : CircleMeets(t.Centre, t.Radius, {0, 0}, frame))
                if (CrankRockerAt(a, chord, rocker, swing, theta, d)) AddUnique(o.Solutions, d);
    }
    if (o.Solutions.empty())
        return Refused(
            "在给定的机架长度下得不到曲柄摇杆机构：以摇杆铰链为圆心、机架长为半径的圆与 θ 圆上可放曲柄铰链的圆弧不相交。");
    BestFirst(o.Solutions);
    o.Ok = true;
    return o;
}

DesignOutcome DesignCrankRockerBestTransmission(double rocker, double swing, double k) {
    const double theta = LimitAngleFromTimeRatio(k);
    const RockerChord chord = ChordOf(rocker, swing);
    // The crank pivot runs over each θ-circle (for K = 1 over the chord's
    // line); every position that gives a crank-rocker is scored by its least
    // transmission angle, the best scanned one refined by golden section.
    struct Track {
        ThetaCircle circle;
        bool line;
    };
    std::vector<Track> tracks;
    if (theta == 0)
        tracks.push_back({{}, true});
    else
        for (const ThetaCircle& t : ThetaCircles(chord, theta)) tracks.push_back({t, false});
    auto at = [&](const Track& tr, double s) -> Vec {
        if (tr.line) return {chord.HalfChord + std::exp(s) - 1, chord.MidY};
        return {tr.circle.Centre.x + tr.circle.Radius * std::cos(s),
                tr.circle.Centre.y + tr.circle.Radius * std::sin(s)};
    };
    DesignOutcome o;
    for (const Track& tr : tracks) {
        const double lo = tr.line ? 0.0 : -kHalfTurn;
        const double hi = tr.line ? std::log(1 + 100 * rocker) : kHalfTurn;
        auto score = [&](double s) {
            LinkageDesign d;
            return CrankRockerAt(at(tr, s), chord, rocker, swing, theta, d) ? d.TransmissionMin : -1.0;
        };
        constexpr int kScan = 7200;
        int best = -1;
        double bestScore = -1;
        for (int i = 0; i <= kScan; ++i) {
            const double v = score(lo + (hi - lo) * i / kScan);
            if (v > bestScore) bestScore = v, best = i;
        }
        if (best < 0) continue;
        const double step = (hi - lo) / kScan;
        const double s = GoldenMax(score, lo + (best - 1) * step, lo + (best + 1) * step);
        LinkageDesign d;
        if (CrankRockerAt(at(tr, s), chord, rocker, swing, theta, d)) AddUnique(o.Solutions, d);
    }
    if (o.Solutions.empty())
        return Refused("摇杆摆角与行程速比系数 K 之下，θ 圆上没有能得到曲柄摇杆机构的曲柄铰链位置。");
    BestFirst(o.Solutions);
    o.Solutions.resize(1);
    o.Ok = true;
    return o;
}

DesignOutcome DesignSliderCrank(double stroke, double k, double offset) {
    const double theta = LimitAngleFromTimeRatio(k);
    const double e = std::abs(offset);
    if (e == 0)
        return Refused(theta == 0
                           ? "对心曲柄滑块机构（偏距为零）的连杆长度不由行程和 K 确定，请给出偏距。"
                           : "对心曲柄滑块机构（偏距为零）没有急回特性：行程速比系数 K 只能为 1。");
    if (theta == 0)
        return Refused("偏置曲柄滑块机构总有急回特性：行程速比系数 K 为 1 时偏距必须为零。");
    // The construction's frame: A at the origin, the line of stroke e below
    // it, the chord C1C2 of length H on that line; the θ-circle's centre lies
    // R·cos θ above or below the chord and A on the circle.
    const double r = stroke / (2 * std::sin(theta));
    DesignOutcome o;
    for (const double side : {1.0, -1.0}) {
        const double cy = -e + side * r * std::cos(theta);
        const double x2 = r * r - cy * cy;
        if (x2 < 0) continue;
        for (const double sign : {1.0, -1.0}) {
            const double x0 = -sign * std::sqrt(x2);  // the chord's midpoint
            const Vec c1{x0 - stroke / 2, -e}, c2{x0 + stroke / 2, -e};
            if (!Near(AngleBetween(c1, c2), theta, 1)) continue;
            LinkageDesign d;
            d.Kind = DesignKind::SliderCrank;
            const double r1 = Len(c1), r2 = Len(c2);
            d.Crank = std::abs(r2 - r1) / 2;
            d.Coupler = (r1 + r2) / 2;
            d.Offset = offset;
            d.PivotX = -x0;
            d.PivotY = e;
            if (!SliderCrankFigures(d.Crank, d.Coupler, e, d.LimitAngle, d.Stroke, d.TransmissionMin))
                continue;
            if (!Near(d.LimitAngle, theta, 1) || !Near(d.Stroke, stroke, stroke)) continue;
            AddUnique(o.Solutions, d);
        }
    }
    if (o.Solutions.empty())
        return Refused("偏距太大：θ 圆上没有与行程线相距为偏距的点，得不到曲柄滑块机构。");
    BestFirst(o.Solutions);
    o.Ok = true;
    return o;
}

DesignOutcome DesignQuickReturn(double k, double frame) {
    const double theta = LimitAngleFromTimeRatio(k);
    if (theta <= 0)
        return Refused("导杆机构的行程速比系数 K 为 1 时曲柄长度为零：K 必须大于 1。");
    DesignOutcome o;
    LinkageDesign d;
    d.Kind = DesignKind::QuickReturn;
    d.Frame = frame;
    // At the extreme positions the crank is at right angles to the guide:
    // the guide swings through ψ = θ, and a = d·sin(ψ/2).
    d.Crank = frame * std::sin(theta / 2);
    d.Guide = d.Crank + frame;
    d.LimitAngle = theta;
    d.Swing = theta;
    // The block drives the guide at right angles to it in every position.
    d.TransmissionMin = kHalfTurn / 2;
    o.Solutions.push_back(d);
    o.Ok = true;
    return o;
}

namespace {
ToolPoint At(Vec v) { return {v.x, v.y}; }
}  // namespace

bool BuildDesignedMechanism(Mechanism& m, const LinkageDesign& d, const std::string& remark,
                            double omega) {
    ClearMechanism(m);
    const Vec a0{0, 0}, pin{d.Crank, 0};
    bool ok = true;
    switch (d.Kind) {
    case DesignKind::CrankRocker: {
        ToolDrawer draw(m, d.Frame + d.Coupler + d.Rocker);
        const Vec pivot{d.Frame, 0};
        const double q = d.Frame - d.Crank;  // pin to rocker pivot at crank angle 0
        const double along = (d.Coupler * d.Coupler - d.Rocker * d.Rocker + q * q) / (2 * q);
        const Vec joint{d.Crank + along, std::sqrt(std::max(0.0, d.Coupler * d.Coupler - along * along))};
        ok = draw.fixed(At(a0)) && draw.chain({At(a0), At(pin)}) && draw.fixed(At(pivot)) &&
             draw.chain({At(pin), At(joint), At(pivot)});
        ok = ok && ConfirmDrivingBar(m, 1, d.Crank, omega, 0);
        if (ok) {
            ConfirmOrdinaryBar(m, 2, d.Coupler);
            ConfirmOrdinaryBar(m, 3, d.Rocker);
        }
        break;
    }
    case DesignKind::SliderCrank: {
        const double e = d.Offset;
        const double near = std::sqrt((d.Coupler - d.Crank) * (d.Coupler - d.Crank) - e * e);
        const double far = std::sqrt((d.Coupler + d.Crank) * (d.Coupler + d.Crank) - e * e);
        const double margin = 0.25 * (far - near);
        ToolDrawer draw(m, far + d.Crank + std::abs(e));
        const Vec t1{near - margin, -e}, t2{far + margin, -e};
        const Vec block{d.Crank + std::sqrt(d.Coupler * d.Coupler - e * e), -e};
        ok = draw.fixed(At(a0)) && draw.chain({At(a0), At(pin)}) && draw.track(At(t1), At(t2)) &&
             draw.slider(At(block)) && draw.chain({At(pin), At(block)});
        ok = ok && ConfirmDrivingBar(m, 1, d.Crank, omega, 0);
        if (ok) {
            ConfirmTrack(m, 2, t1.x, t1.y, 0, t2.x - t1.x);
            ConfirmOrdinaryBar(m, 3, d.Coupler);
            ConfirmOrdinarySlider(m, 1);
        }
        break;
    }
    case DesignKind::QuickReturn: {
        ToolDrawer draw(m, d.Guide + d.Frame);
        const Vec pivot{0, -d.Frame};
        const Vec dir = Sub(pin, pivot);
        const double l = Len(dir);
        const Vec end{pivot.x + dir.x * d.Guide / l, pivot.y + dir.y * d.Guide / l};
        ok = draw.fixed(At(a0)) && draw.chain({At(a0), At(pin)}) && draw.slider(At(pin)) &&
             draw.fixed(At(pivot)) && draw.chain({At(pivot), At(end)});
        ok = ok && ConfirmDrivingBar(m, 1, d.Crank, omega, 0);
        if (ok) ConfirmOrdinaryBar(m, 2, d.Guide);
        break;
    }
    }
    if (!ok) return false;
    m.RemarkText = remark;
    // The design must plan as "完 成" plans it; a copy shows whether it does.
    const auto copy = std::make_unique<Mechanism>(m);
    ResetAnalysis(*copy);
    PlanMotion(*copy);
    return copy->AnalysisOk && !copy->AssemblyFailed;
}

}  // namespace tavolin
