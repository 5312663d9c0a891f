// Instant centres: from the joints where two bodies touch (a pin, a block on
// its guide), by Kennedy's theorem across a loop, and from the velocity field
// only where neither applies; the four-bar loops around the two-bar groups of
// the solve plan.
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

// The fixed point a bar carries (an end or a carried point), else -1; a bar
// with two fixed points belongs to the frame and has none.
int FixedPointOfBar(const Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar) || m.Bars[bar].IsTrack) return -1;
    int found = -1;
    for (int p = 1; p <= m.Points.count(); ++p) {
        if (!m.Points[p].IsFixed || !PointOnBar(m, p, bar)) continue;
        if (found > 0) return -1;
        found = p;
    }
    return found;
}

// A bar that turns about a fixed pivot, read from the joints alone.
bool IsPivotedBar(const Mechanism& m, int bar) { return FixedPointOfBar(m, bar) > 0; }

// A guide that belongs to the frame: a track, or a bar with both ends fixed.
bool IsStillGuide(const Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar)) return false;
    if (m.Bars[bar].IsTrack) return true;
    const PointRec* a = UsedPoint(m, m.Bars[bar].EndA);
    const PointRec* b = UsedPoint(m, m.Bars[bar].EndB);
    return a && b && a->IsFixed && b->IsFixed;
}

bool SliderOnStillGuide(const Mechanism& m, int slider) {
    return m.Sliders.inUse(slider) && IsStillGuide(m, m.Sliders[slider].Guide);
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

// The centre at infinity of a block sliding on guide `bar`: normal to the
// guide's line.
InstantCentre AcrossGuide(const Mechanism& m, int bar) {
    InstantCentre c;
    if (!m.Bars.inUse(bar)) return c;
    const PointRec* a = UsedPoint(m, m.Bars[bar].EndA);
    const PointRec* b = UsedPoint(m, m.Bars[bar].EndB);
    if (!a || !b) return c;
    const double dx = b->X - a->X, dy = b->Y - a->Y, d = std::hypot(dx, dy);
    if (!(d > 0) || !std::isfinite(d)) return c;
    c.kind = InstantCentre::AtInfinity;
    c.DirX = -dy / d;
    c.DirY = dx / d;
    return c;
}

InstantCentre AtPoint(const Mechanism& m, int p) {
    InstantCentre c;
    const PointRec* pt = UsedPoint(m, p);
    if (!pt) return c;
    c.kind = InstantCentre::Finite;
    c.X = pt->X;
    c.Y = pt->Y;
    return c;
}

// The joint of a bar and a body that touches it: the pin they share, or for
// a block on the bar as its guide the centre at infinity across it.
InstantCentre JointOfBar(const Mechanism& m, int bar, const LoopBody& other) {
    if (other.kind == LoopBody::Frame) {
        const int p = FixedPointOfBar(m, bar);
        return p > 0 ? AtPoint(m, p) : InstantCentre{};
    }
    if (other.kind == LoopBody::Slider) {
        if (!m.Sliders.inUse(other.index)) return {};
        const SliderRec& sl = m.Sliders[other.index];
        if (sl.Guide == bar) return AcrossGuide(m, bar);
        if (PointOnBar(m, sl.Point, bar)) return AtPoint(m, sl.Point);
        if (sl.ExtPoint != sl.Point && PointOnBar(m, sl.ExtPoint, bar)) return AtPoint(m, sl.ExtPoint);
        return {};
    }
    for (int p = 1; p <= m.Points.count(); ++p)
        if (m.Points.inUse(p) && PointOnBar(m, p, bar) && PointOnBar(m, p, other.index))
            return AtPoint(m, p);
    return {};
}

// The centre of two neighbours of a loop from the joint between them; None
// when the joints do not say (the caller then derives it).
InstantCentre JointCentre(const Mechanism& m, const LoopBody& a, const LoopBody& b) {
    if (a.kind == LoopBody::Bar) return JointOfBar(m, a.index, b);
    if (b.kind == LoopBody::Bar) return JointOfBar(m, b.index, a);
    // The frame and a block: the block slides on a still guide.
    const LoopBody& block = a.kind == LoopBody::Slider ? a : b;
    if (block.kind == LoopBody::Slider && SliderOnStillGuide(m, block.index))
        return AcrossGuide(m, m.Sliders[block.index].Guide);
    return {};
}

// Centres as homogeneous points (x, y, w) in lengths of the mechanism: a
// centre at infinity has w = 0 and its direction as (x, y).
struct Homogeneous {
    double x = 0, y = 0, w = 0;
};

Homogeneous Cross(const Homogeneous& p, const Homogeneous& q) {
    return {p.y * q.w - p.w * q.y, p.w * q.x - p.x * q.w, p.x * q.y - p.y * q.x};
}

Homogeneous ToHomogeneous(const InstantCentre& c, double L) {
    if (c.kind == InstantCentre::Finite) return {c.X / L, c.Y / L, 1};
    return {c.DirX, c.DirY, 0};
}

// Kennedy's theorem: the centre Iac lies on the line through Iab and Ibc and
// on the line through Iad and Idc. None when a line is not defined (two of
// its centres coincide) or the two lines coincide.
InstantCentre KennedyMeet(const InstantCentre& ab, const InstantCentre& bc, const InstantCentre& ad,
                          const InstantCentre& dc, double L) {
    for (const InstantCentre* c : {&ab, &bc, &ad, &dc})
        if (c->kind == InstantCentre::None) return {};
    auto line = [&](const InstantCentre& p, const InstantCentre& q, Homogeneous& out) {
        out = Cross(ToHomogeneous(p, L), ToHomogeneous(q, L));
        const double n = std::hypot(out.x, out.y);
        if (!(n > 1e-9)) return false;  // coinciding centres, or both at infinity
        out = {out.x / n, out.y / n, out.w / n};
        return true;
    };
    Homogeneous l1, l2;
    if (!line(ab, bc, l1) || !line(ad, dc, l2)) return {};
    const Homogeneous x = Cross(l1, l2);
    const double planar = std::hypot(x.x, x.y);
    InstantCentre c;
    if (!(std::hypot(planar, x.w) > 1e-12)) return c;  // the lines coincide
    if (std::fabs(x.w) * kFarLengths <= planar) {
        c.kind = InstantCentre::AtInfinity;
        c.DirX = x.x / planar;
        c.DirY = x.y / planar;
        return c;
    }
    c.kind = InstantCentre::Finite;
    c.X = x.x / x.w * L;
    c.Y = x.y / x.w * L;
    return c;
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
    // A bar pinned to the frame turns about its pivot whatever its speed; a
    // guide of the frame stands still; a loop's link has its centre from the
    // loop's joints. Only a bar outside these is read from its velocities.
    if (IsStillGuide(m, bar)) return {};
    InstantCentre c = JointCentre(m, {LoopBody::Bar, bar}, {});
    if (c.kind == InstantCentre::None) {
        const FourBarLoop loop = FindLoopOfBar(m, bar);
        for (int n = 2; n <= 4 && loop.found; ++n)
            if (loop.links[n].kind == LoopBody::Bar && loop.links[n].index == bar)
                c = LoopCentres(m, loop)[static_cast<std::size_t>(KennedyIndex(1, n))];
    }
    if (c.kind == InstantCentre::None)
        return RelativeCentre(b, FrameMotion(), MechanismLengthScale(m), MechanismSpeedScale(m));
    if (c.kind == InstantCentre::Finite) c.Omega = b.Omega;
    return c;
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
    auto at = [&](int i, int j) -> InstantCentre& {
        return out[static_cast<std::size_t>(KennedyIndex(i, j))];
    };
    // The four joints of the loop 1-2-3-4-1 give their centres directly.
    for (const auto& [i, j] : {std::pair{1, 2}, {2, 3}, {3, 4}, {1, 4}})
        at(i, j) = JointCentre(m, loop.links[static_cast<std::size_t>(i)],
                               loop.links[static_cast<std::size_t>(j)]);
    // The two across the loop by Kennedy's theorem: I13 on I12-I23 and on
    // I14-I43, I24 on I21-I14 and on I23-I34.
    at(1, 3) = KennedyMeet(at(1, 2), at(2, 3), at(1, 4), at(3, 4), L);
    at(2, 4) = KennedyMeet(at(1, 2), at(1, 4), at(2, 3), at(3, 4), L);
    // Where the joints and the construction say nothing (a loop folded flat),
    // the relative motion decides.
    for (int k = 0; k < 6; ++k) {
        int i = 0, j = 0;
        KennedyPair(k, i, j);
        const BodyMotion& a = motion[static_cast<std::size_t>(j)];
        const BodyMotion& b = motion[static_cast<std::size_t>(i)];
        InstantCentre& c = out[static_cast<std::size_t>(k)];
        if (c.kind == InstantCentre::None) c = RelativeCentre(a, b, L, S);
        else if (c.kind == InstantCentre::Finite) c.Omega = a.Omega - b.Omega;
    }
    return out;
}

std::array<std::array<int, 3>, 4> KennedyTriples() {
    return {{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};
}

}  // namespace tavolin
