// Instant centres from velocity fields, and the four-bar loops around the
// two-bar groups of the solve plan.
#include "core/analysis/instant_centres.h"

#include <algorithm>
#include <cmath>

#include "core/model/queries.h"

namespace tavolin {

namespace {

// A relative motion below this fraction of the speed scale is none; a centre
// beyond this many length scales is at infinity.
constexpr double kStillFraction = 1e-12;
constexpr double kFarLengths = 1e9;

const PointRec* UsedPoint(const Mechanism& m, int p) {
    return m.Points.inUse(p) ? &m.Points[p] : nullptr;
}

bool Still(const Mechanism& m, const BodyMotion& b) {
    const InstantCentre c =
        RelativeCentre(b, FrameMotion(), MechanismLengthScale(m), MechanismSpeedScale(m));
    return c.kind == InstantCentre::None;
}

bool IsPivotedBar(const Mechanism& m, int bar) {
    const InstantCentre c = BarCentre(m, bar);
    if (c.kind != InstantCentre::Finite) return false;
    const double tol = 1e-6 * MechanismLengthScale(m);
    for (const PointRec& p : m.Points)
        if (p.IsFixed && std::hypot(p.X - c.X, p.Y - c.Y) <= tol) return true;
    return false;
}

bool SliderOnStillGuide(const Mechanism& m, int slider) {
    if (!m.Sliders.inUse(slider)) return false;
    BodyMotion guide;
    return BarMotion(m, m.Sliders[slider].Guide, guide) && Still(m, guide);
}

// The link that carries known point p into a group whose own bars are
// `own1` and `own2`: a bar turning about a fixed pivot through p (an end or a
// carried point), else a slider on a still guide pinned at p; the frame
// (kind Frame, index 0) when p is fixed; index -1 when there is none.
LoopBody CarrierOf(const Mechanism& m, int p, int own1, int own2) {
    const PointRec* pt = UsedPoint(m, p);
    if (!pt) return {LoopBody::Frame, -1};
    if (pt->IsFixed) return {LoopBody::Frame, 0};
    for (int b = 1; b <= m.Bars.count(); ++b)
        if (b != own1 && b != own2 && PointOnBar(m, p, b) && IsPivotedBar(m, b))
            return {LoopBody::Bar, b};
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        const SliderRec& sl = m.Sliders[s];
        if ((sl.Point == p || sl.ExtPoint == p) && SliderOnStillGuide(m, s))
            return {LoopBody::Slider, s};
    }
    return {LoopBody::Frame, -1};
}

bool IsFrame(const LoopBody& b) { return b.kind == LoopBody::Frame && b.index == 0; }
bool IsMissing(const LoopBody& b) { return b.kind == LoopBody::Frame && b.index < 0; }

bool IsDriver(const Mechanism& m, const LoopBody& b) {
    return (b.kind == LoopBody::Bar && IsDriverBar(m, b.index)) ||
           (b.kind == LoopBody::Slider && IsDriverSlider(m, b.index));
}

bool HasBar(const FourBarLoop& loop, int bar) {
    for (int n = 2; n <= 4; ++n)
        if (loop.links[n].kind == LoopBody::Bar && loop.links[n].index == bar) return true;
    return false;
}

// The loop frame - a - b - c - frame, numbered from the driving side: when
// the driver is c, the loop is read the other way round.
FourBarLoop MakeLoop(const Mechanism& m, LoopBody a, LoopBody b, LoopBody c) {
    FourBarLoop loop;
    loop.found = true;
    if (IsDriver(m, c) && !IsDriver(m, a)) std::swap(a, c);
    loop.links = {LoopBody{}, LoopBody{}, a, b, c};
    return loop;
}

// The loop of a revolute dyad P-Q-R: one of its outer joints fixed, the
// other carried by a pivoted link.
FourBarLoop LoopOfRRR(const Mechanism& m, const DyadRRRRow& row) {
    const LoopBody bar1{LoopBody::Bar, row.Bar1}, bar2{LoopBody::Bar, row.Bar2};
    const LoopBody atP = CarrierOf(m, row.P, row.Bar1, row.Bar2);
    const LoopBody atR = CarrierOf(m, row.R, row.Bar1, row.Bar2);
    if (IsMissing(atP) || IsMissing(atR) || IsFrame(atP) == IsFrame(atR)) return {};
    if (IsFrame(atR)) return MakeLoop(m, atP, bar1, bar2);
    return MakeLoop(m, bar1, bar2, atR);
}

// The loop of a bar P-Q whose far joint Q pins a slider on a still guide.
FourBarLoop LoopOfRRP(const Mechanism& m, const DyadRRPRow& row) {
    if (!SliderOnStillGuide(m, row.Slider)) return {};
    const LoopBody atP = CarrierOf(m, row.P, row.Bar, row.Bar);
    if (IsMissing(atP) || IsFrame(atP)) return {};
    return MakeLoop(m, atP, {LoopBody::Bar, row.Bar}, {LoopBody::Slider, row.Slider});
}

// The loop of a slider pinned at a point of a pivoted link and sliding on a
// guide that turns about a fixed pivot (the swinging-guide inversion).
FourBarLoop LoopOfRPR(const Mechanism& m, const DyadRPRRow& row) {
    const PointRec* pivot = UsedPoint(m, row.Pivot);
    if (!pivot || !pivot->IsFixed || !m.Sliders.inUse(row.Slider)) return {};
    const LoopBody atPin = CarrierOf(m, row.Pin, row.Guide, row.Arm);
    if (atPin.kind != LoopBody::Bar || atPin.index < 1) return {};
    return MakeLoop(m, atPin, {LoopBody::Slider, row.Slider}, {LoopBody::Bar, row.Guide});
}

}  // namespace

void VelocityAt(const BodyMotion& b, double x, double y, double& vx, double& vy) {
    vx = b.Vx - b.Omega * (y - b.Y);
    vy = b.Vy + b.Omega * (x - b.X);
}

InstantCentre RelativeCentre(const BodyMotion& a, const BodyMotion& b, double lengthScale,
                             double speedScale) {
    // The relative field at a's reference point P: v = va(P) - vb(P), w = wa - wb.
    double vbx = 0, vby = 0;
    VelocityAt(b, a.X, a.Y, vbx, vby);
    const double vx = a.Vx - vbx, vy = a.Vy - vby;
    const double w = a.Omega - b.Omega;
    const double speed = std::hypot(vx, vy);
    InstantCentre c;
    const double still = kStillFraction * speedScale;
    if (speed <= still && std::fabs(w) * lengthScale <= still) return c;
    if (std::fabs(w) * kFarLengths * lengthScale <= speed) {
        // A translation: the centre lies at infinity across the velocity.
        c.kind = InstantCentre::AtInfinity;
        c.DirX = -vy / speed;
        c.DirY = vx / speed;
        return c;
    }
    // v + w k x (I - P) = 0 gives I = P + (-vy, vx) / w.
    c.kind = InstantCentre::Finite;
    c.X = a.X - vy / w;
    c.Y = a.Y + vx / w;
    c.Omega = w;
    return c;
}

bool BarMotion(const Mechanism& m, int bar, BodyMotion& out) {
    if (!m.Bars.inUse(bar)) return false;
    const PointRec* a = UsedPoint(m, m.Bars[bar].EndA);
    const PointRec* b = UsedPoint(m, m.Bars[bar].EndB);
    if (!a || !b) return false;
    const double dx = b->X - a->X, dy = b->Y - a->Y;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 > 0) || !std::isfinite(d2)) return false;
    // vB - vA = w k x (B - A), so (B - A) x (vB - vA) = w |B - A|^2.
    out.X = a->X;
    out.Y = a->Y;
    out.Vx = a->Vx;
    out.Vy = a->Vy;
    out.Omega = (dx * (b->Vy - a->Vy) - dy * (b->Vx - a->Vx)) / d2;
    return true;
}

bool SliderMotion(const Mechanism& m, int slider, BodyMotion& out) {
    if (!m.Sliders.inUse(slider)) return false;
    const SliderRec& sl = m.Sliders[slider];
    const PointRec* p = UsedPoint(m, sl.Point);
    BodyMotion guide;
    if (!p || !BarMotion(m, sl.Guide, guide)) return false;
    out = {p->X, p->Y, p->Vx, p->Vy, guide.Omega};
    return true;
}

double MechanismLengthScale(const Mechanism& m) {
    double s = 1;
    for (const PointRec& p : m.Points) s = std::max({s, std::fabs(p.X), std::fabs(p.Y)});
    return s;
}

double MechanismSpeedScale(const Mechanism& m) {
    double s = 1;
    for (const PointRec& p : m.Points) s = std::max(s, std::hypot(p.Vx, p.Vy));
    return s;
}

InstantCentre BarCentre(const Mechanism& m, int bar) {
    BodyMotion b;
    if (!BarMotion(m, bar, b)) return {};
    return RelativeCentre(b, FrameMotion(), MechanismLengthScale(m), MechanismSpeedScale(m));
}

FourBarLoop FindLoopOfBar(const Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar)) return {};
    const SolvePlan& plan = m.Plan;
    for (int k = 1; k <= plan.PlanLength; ++k) {
        const int row = plan.PlanRows[k];
        FourBarLoop loop;
        if (plan.PlanKinds[k] == kStepDyadRRR && row >= 1 && row <= plan.DyadRRR.Count)
            loop = LoopOfRRR(m, plan.DyadRRR[row]);
        else if (plan.PlanKinds[k] == kStepDyadRRP && row >= 1 && row <= plan.DyadRRP.Count)
            loop = LoopOfRRP(m, plan.DyadRRP[row]);
        else if (plan.PlanKinds[k] == kStepDyadRPR && row >= 1 && row <= plan.DyadRPR.Count)
            loop = LoopOfRPR(m, plan.DyadRPR[row]);
        if (loop.found && HasBar(loop, bar)) return loop;
    }
    return {};
}

BodyMotion LoopLinkMotion(const Mechanism& m, const FourBarLoop& loop, int n) {
    BodyMotion b;
    const LoopBody& link = loop.links[static_cast<std::size_t>(n)];
    if (link.kind == LoopBody::Bar) BarMotion(m, link.index, b);
    if (link.kind == LoopBody::Slider) SliderMotion(m, link.index, b);
    return b;
}

void KennedyPair(int k, int& i, int& j) {
    static const int kPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    i = kPairs[k][0];
    j = kPairs[k][1];
}

int KennedyIndex(int i, int j) {
    if (i > j) std::swap(i, j);
    for (int k = 0; k < 6; ++k) {
        int a = 0, b = 0;
        KennedyPair(k, a, b);
        if (a == i && b == j) return k;
    }
    return -1;
}

std::array<InstantCentre, 6> LoopCentres(const Mechanism& m, const FourBarLoop& loop) {
    std::array<InstantCentre, 6> out{};
    if (!loop.found) return out;
    const double L = MechanismLengthScale(m), S = MechanismSpeedScale(m);
    std::array<BodyMotion, 5> motion{};
    for (int n = 2; n <= 4; ++n) motion[static_cast<std::size_t>(n)] = LoopLinkMotion(m, loop, n);
    for (int k = 0; k < 6; ++k) {
        int i = 0, j = 0;
        KennedyPair(k, i, j);
        out[static_cast<std::size_t>(k)] = RelativeCentre(motion[static_cast<std::size_t>(j)],
                                                          motion[static_cast<std::size_t>(i)], L, S);
    }
    return out;
}

std::array<std::array<int, 3>, 4> KennedyTriples() {
    return {{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};
}

}  // namespace tavolin
