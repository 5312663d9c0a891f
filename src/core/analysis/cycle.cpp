// Whole-cycle sampling on a copy of the mechanism.
#include "core/analysis/cycle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/forces.h"
#include "core/analysis/limits.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

constexpr double kDegree = kPi / 180;

// The sampling advance: the drivers move by a fraction of a tick of the
// normal run and the plan is replayed and checked, exactly as an animation
// tick does with its time step scaled, in the equal pieces of at most one
// tick a limit search's walk takes (so that angles stay continuous, and a
// frame the walk sampled comes out again to the last bit). Unlike AdvanceCopy
// it watches no group's closure on the way: the samples only need the frames,
// and the limits come from FindLimit. False on a failed frame.
bool SampleAdvance(Mechanism& copy, double ticks) {
    const double normal = copy.TimeStep;
    const double sense = ticks < 0 ? -1 : 1;
    const double span = std::abs(ticks);
    const int pieces = WalkPieces(span);
    bool good = true;
    for (int p = 1; p <= pieces && good; ++p) {
        copy.TimeStep = normal * sense * WalkPiece(span, pieces, p);
        good = StepMotion(copy) == StepOutcome::Good;
    }
    copy.TimeStep = normal;
    return good;
}

bool IsAngle(CycleQuantity q) { return q == CycleQuantity::Angle; }

// The quantity a rate is the time derivative of; `second` is the other
// component for a magnitude (|V| from X and Y, |A| from Vx and Vy).
bool RateOf(CycleQuantity q, CycleQuantity& base, CycleQuantity& second) {
    using Q = CycleQuantity;
    switch (q) {
        case Q::Vx: base = Q::X; break;
        case Q::Vy: base = Q::Y; break;
        case Q::V: base = Q::X; break;
        case Q::Ax: base = Q::Vx; break;
        case Q::Ay: base = Q::Vy; break;
        case Q::A: base = Q::Vx; break;
        case Q::Omega: base = Q::Angle; break;
        case Q::Alpha: base = Q::Omega; break;
        case Q::Velocity: base = Q::Position; break;
        case Q::Accel: base = Q::Velocity; break;
        default: return false;
    }
    second = q == Q::V ? Q::Y : q == Q::A ? Q::Vy : base;
    return true;
}

// Adds whole turns (of `turn`) to `value` so that it lies within half a turn
// of `previous`: an angle read frame by frame stays continuous.
double Continue(double previous, double value, double turn) {
    return value - turn * std::round((value - previous) / turn);
}

// Shifts a continuous angle series by whole turns so its first value lies in
// [low, low + turn).
void ShiftFirstInto(std::vector<double>& v, double low, double turn) {
    if (v.empty()) return;
    const double shift = turn * std::floor((v[0] - low) / turn);
    for (double& x : v) x -= shift;
}

// Derivative at node t[i] of the parabola through three neighbouring samples
// (the centred one inside, the end ones at the ends); a straight line for two.
std::vector<double> Differentiate(const std::vector<double>& t, const std::vector<double>& f) {
    const std::size_t n = t.size();
    std::vector<double> d(n, 0.0);
    if (n < 2) return d;
    if (n == 2) {
        const double slope = (f[1] - f[0]) / (t[1] - t[0]);
        d[0] = d[1] = slope;
        return d;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i == 0 ? 0 : (i == n - 1 ? n - 3 : i - 1);
        const double t0 = t[j], t1 = t[j + 1], t2 = t[j + 2], x = t[i];
        d[i] = f[j] * (2 * x - t1 - t2) / ((t0 - t1) * (t0 - t2)) +
               f[j + 1] * (2 * x - t0 - t2) / ((t1 - t0) * (t1 - t2)) +
               f[j + 2] * (2 * x - t0 - t1) / ((t2 - t0) * (t2 - t1));
    }
    return d;
}

UserMessage CycleMessage(const std::string& text) {
    return UserMessage{text, "提醒", MessageIcon::Exclamation};
}

// Ticks the normal run needs to move the first driver by one degree (one
// degree of the fastest driver for a slider or a driver standing still).
double TicksPerDegree(const Mechanism& m, const CycleDriver& d) {
    double speed = m.MaxDriverSpeed;
    if (d.Element == CycleElement::Bar && std::abs(m.Bars[d.Index].Omega) > 1e-12)
        speed = std::abs(m.Bars[d.Index].Omega);
    if (d.Element == CycleElement::Gear && std::abs(m.Gears[d.Index].Omega) > 1e-12)
        speed = std::abs(m.Gears[d.Index].Omega);
    return kDegree / (speed * m.TimeStep);
}

// Ticks per unit of the step: a degree of a turning driver, a length unit of
// a driving slider's travel.
double TicksPerStepUnit(const Mechanism& m, const CycleDriver& d, double perDegree) {
    if (d.Element == CycleElement::Slider && std::abs(m.Sliders[d.Index].Velocity) > 1e-12)
        return 1 / (std::abs(m.Sliders[d.Index].Velocity) * m.TimeStep);
    return perDegree;
}

double DriverPosition(const Mechanism& m, const CycleDriver& d) {
    switch (d.Element) {
        case CycleElement::Bar: return m.Bars[d.Index].Angle / kDegree;
        case CycleElement::Gear: return m.Gears[d.Index].Angle / kDegree;
        case CycleElement::Slider: return m.Sliders[d.Index].Position;
        default: return 0;
    }
}

// Adds whole turns to every value after the first so that each lies within
// half a turn of the one before.
void ContinueAll(std::vector<double>& v, double turn) {
    for (std::size_t k = 1; k < v.size(); ++k) v[k] = Continue(v[k - 1], v[k], turn);
}

// The sampling run: one reader per channel, and for a rate the one or two
// quantities it is the derivative of. Samples are kept as read (angles in
// degrees, a rate's base in radians) and made continuous when the run is
// finished, so that runs can be joined before that.
struct Recorder {
    const CycleRequest& request;
    CycleResult& out;
    // The force analysis of the planned copy when force channels are asked.
    const ForceAnalysis* forces = nullptr;
    std::vector<std::vector<double>> base, second;  // raw (radians), per channel

    void reserve(std::size_t n) {
        const std::size_t c = request.Channels.size();
        out.Values.assign(c, {});
        out.Singular.assign(c, {});
        out.PowerResidual.clear();
        out.InputPower.clear();
        base.assign(c, {});
        second.assign(c, {});
        for (std::size_t i = 0; i < c; ++i) out.Values[i].reserve(n);
    }

    std::size_t size() const { return out.Ticks.size(); }

    void record(const Mechanism& m, double ticks) {
        out.Ticks.push_back(ticks);
        out.Driver1.push_back(DriverPosition(m, out.Driver));
        // One force solution serves every force channel of the sample; where
        // it gives no numbers (an exact limit) the sample is unbounded.
        ForceResult fr;
        if (forces) {
            fr = forces->solve(m);
            const double none = std::numeric_limits<double>::quiet_NaN();
            out.PowerResidual.push_back(fr.Ok ? fr.PowerResidual : none);
            out.InputPower.push_back(fr.Ok ? fr.InputPower : none);
        }
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            CycleChannel c = request.Channels[i];
            if (IsForceQuantity(c.Quantity)) {
                // No number where the force analysis gives none: at a limit
                // end of the cycle the forces are unbounded (MarkSingular).
                out.Values[i].push_back(fr.Ok ? ReadForceQuantity(fr, c) : std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            const double v = ReadQuantity(m, c);
            out.Values[i].push_back(IsAngle(c.Quantity) ? v / kDegree : v);
            CycleQuantity b, s;
            if (!RateOf(c.Quantity, b, s)) continue;
            c.Quantity = b;
            base[i].push_back(ReadQuantity(m, c));
            if (s != b) {
                c.Quantity = s;
                second[i].push_back(ReadQuantity(m, c));
            }
        }
    }

    // Sample k of `from` (of the same request) at `ticks`.
    void copy(const Recorder& from, std::size_t k, double ticks) {
        out.Ticks.push_back(ticks);
        out.Driver1.push_back(from.out.Driver1[k]);
        if (!from.out.PowerResidual.empty()) {
            out.PowerResidual.push_back(from.out.PowerResidual[k]);
            out.InputPower.push_back(from.out.InputPower[k]);
        }
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            out.Values[i].push_back(from.out.Values[i][k]);
            if (!from.base[i].empty()) base[i].push_back(from.base[i][k]);
            if (!from.second[i].empty()) second[i].push_back(from.second[i][k]);
        }
    }

    void finish() {
        out.Time.clear();
        for (double t : out.Ticks) out.Time.push_back(t * out.TimeStep);
        if (out.Driver.Rotary) {
            ContinueAll(out.Driver1, 360);
            ShiftFirstInto(out.Driver1, 0, 360);
        }
        out.Check.assign(request.Channels.size(), {});
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            if (IsAngle(request.Channels[i].Quantity)) {
                ContinueAll(out.Values[i], 360);
                ShiftFirstInto(out.Values[i], -180, 360);
            }
            CycleQuantity b, s;
            if (base[i].empty() || !RateOf(request.Channels[i].Quantity, b, s)) continue;
            if (IsAngle(b)) ContinueAll(base[i], kTwoPi);
            std::vector<double> d = Differentiate(out.Time, base[i]);
            if (!second[i].empty()) {
                const std::vector<double> d2 = Differentiate(out.Time, second[i]);
                for (std::size_t k = 0; k < d.size(); ++k) d[k] = std::hypot(d[k], d2[k]);
            }
            out.Check[i] = std::move(d);
        }
    }
};

}  // namespace

bool operator==(const CycleChannel& a, const CycleChannel& b) {
    auto same = [](const CycleBody& x, const CycleBody& y) {
        return x.Index == y.Index && (x.Index == 0 || x.Element == y.Element);
    };
    return a.Element == b.Element && a.Index == b.Index && a.Quantity == b.Quantity && same(a.On, b.On) &&
           same(a.By, b.By);
}

std::vector<CycleQuantity> QuantitiesOf(CycleElement element) {
    using Q = CycleQuantity;
    switch (element) {
        case CycleElement::Point: return {Q::X, Q::Y, Q::Vx, Q::Vy, Q::V, Q::Ax, Q::Ay, Q::A};
        case CycleElement::Bar:
        case CycleElement::Gear: return {Q::Angle, Q::Omega, Q::Alpha};
        case CycleElement::Slider: return {Q::Position, Q::Velocity, Q::Accel};
        case CycleElement::Pin:
        case CycleElement::SlidePair:
        case CycleElement::Mesh: return {Q::ForceX, Q::ForceY, Q::Force};
        case CycleElement::Whole: return {Q::ShakingX, Q::ShakingY, Q::Shaking, Q::ShakingMoment, Q::InputPower};
    }
    return {};
}

std::vector<CycleQuantity> QuantitiesOf(const Mechanism& m, CycleElement element, int index) {
    std::vector<CycleQuantity> q = QuantitiesOf(element);
    if ((element == CycleElement::Bar && IsDriverBar(m, index)) ||
        (element == CycleElement::Gear && IsDriverGear(m, index)))
        q.push_back(CycleQuantity::BalanceTorque);
    if (element == CycleElement::Slider && IsDriverSlider(m, index)) q.push_back(CycleQuantity::BalanceForce);
    return q;
}

bool IsForceQuantity(CycleQuantity q) { return q >= CycleQuantity::ForceX; }

bool HasForceChannels(const std::vector<CycleChannel>& channels) {
    return std::any_of(channels.begin(), channels.end(),
                       [](const CycleChannel& c) { return IsForceQuantity(c.Quantity); });
}

namespace {

CycleBody BodyOf(const ElementRef& e) {
    switch (e.Kind) {
        case ForceElementKind::Bar: return {CycleElement::Bar, e.Index};
        case ForceElementKind::Slider: return {CycleElement::Slider, e.Index};
        case ForceElementKind::Gear: return {CycleElement::Gear, e.Index};
        case ForceElementKind::Frame: break;
    }
    return {};
}

bool SameBody(const CycleBody& b, const ElementRef& e) {
    const CycleBody o = BodyOf(e);
    return b.Index == o.Index && (b.Index == 0 || b.Element == o.Element);
}

}  // namespace

std::vector<CycleChannel> ReactionElements(const Mechanism& planned, std::string& refused) {
    refused.clear();
    if (!planned.AnalysisOk || planned.AssemblyFailed) return {};
    const ForceAnalysis fa(planned, planned.Dyn);
    if (!fa.ok()) {
        refused = fa.message();
        return {};
    }
    // The pairs are the same at every position; an exact limit, where the
    // forces have no numbers, is left by a fraction of a tick.
    ForceResult r = fa.solve(planned);
    for (double ticks : {0.5, -0.5}) {
        if (r.Ok) break;
        Mechanism moved = planned;
        if (SampleAdvance(moved, ticks)) r = fa.solve(moved);
    }
    std::vector<CycleChannel> out;
    for (const PinReaction& p : r.Pins)
        out.push_back({CycleElement::Pin, p.Point, CycleQuantity::Force, BodyOf(p.On), BodyOf(p.By)});
    for (const SlideReaction& s : r.Slides)
        out.push_back({CycleElement::SlidePair, s.Slider, CycleQuantity::Force,
                       {CycleElement::Slider, s.Slider}, BodyOf(s.Guide)});
    for (const MeshReaction& g : r.Meshes)
        out.push_back({CycleElement::Mesh, g.Mesh, CycleQuantity::Force, BodyOf(g.On), BodyOf(g.By)});
    return out;
}

double ReadForceQuantity(const ForceResult& r, const CycleChannel& c) {
    using Q = CycleQuantity;
    const double none = std::numeric_limits<double>::quiet_NaN();
    auto component = [&c](double fx, double fy) {
        return c.Quantity == Q::ForceX ? fx : c.Quantity == Q::ForceY ? fy : std::hypot(fx, fy);
    };
    switch (c.Element) {
        case CycleElement::Pin:
            for (const PinReaction& p : r.Pins)
                if (p.Point == c.Index && SameBody(c.On, p.On) && SameBody(c.By, p.By)) return component(p.Fx, p.Fy);
            return none;
        case CycleElement::SlidePair:
            for (const SlideReaction& s : r.Slides)
                if (s.Slider == c.Index) return component(s.Fx, s.Fy);
            return none;
        case CycleElement::Mesh:
            for (const MeshReaction& g : r.Meshes)
                if (g.Mesh == c.Index) return component(g.Fx, g.Fy);
            return none;
        case CycleElement::Whole:
            switch (c.Quantity) {
                case Q::ShakingX: return r.ShakingFx;
                case Q::ShakingY: return r.ShakingFy;
                case Q::Shaking: return std::hypot(r.ShakingFx, r.ShakingFy);
                case Q::ShakingMoment: return r.ShakingMoment;
                case Q::InputPower: return r.InputPower;
                default: return none;
            }
        default: {
            const CycleBody driver{c.Element, c.Index};
            for (const BalanceResult& b : r.Balances)
                if (SameBody(driver, b.Driver)) return b.Value;
            return none;
        }
    }
}

void HoldOtherDrivers(Mechanism& m) {
    const CycleDriver first = FirstCycleDriver(m);
    auto held = [&first](CycleElement e, int i) { return !(first.Element == e && first.Index == i); };
    for (int b : m.DriverBars)
        if (held(CycleElement::Bar, b)) m.Bars[b].Omega = m.Bars[b].Alpha = 0;
    for (int s : m.DriverSliders)
        if (held(CycleElement::Slider, s)) m.Sliders[s].Velocity = m.Sliders[s].Accel = 0;
    for (int g : m.DriverGears)
        if (held(CycleElement::Gear, g)) {
            GearRec& r = m.Gears[g];
            r.Omega = r.Alpha = r.RelOmega = r.RelAlpha = 0;
        }
}

void TakeDriverSpeeds(Mechanism& to, const Mechanism& from) {
    for (int b : from.DriverBars) {
        to.Bars[b].Omega = from.Bars[b].Omega;
        to.Bars[b].Alpha = from.Bars[b].Alpha;
    }
    for (int s : from.DriverSliders) {
        to.Sliders[s].Velocity = from.Sliders[s].Velocity;
        to.Sliders[s].Accel = from.Sliders[s].Accel;
    }
    for (int g : from.DriverGears) {
        const GearRec& r = from.Gears[g];
        GearRec& t = to.Gears[g];
        t.Omega = r.Omega;
        t.Alpha = r.Alpha;
        t.RelOmega = r.RelOmega;
        t.RelAlpha = r.RelAlpha;
    }
}

CycleDriver FirstCycleDriver(const Mechanism& m) {
    int kind = kDriverNone, index = 0;
    FirstDriver(m, kind, index);
    switch (kind) {
        case kDriverBar: return {CycleElement::Bar, index, true};
        case kDriverSlider: return {CycleElement::Slider, index, false};
        case kDriverGear: return {CycleElement::Gear, index, true};
        default: return {};
    }
}

double ReadQuantity(const Mechanism& m, const CycleChannel& c) {
    using Q = CycleQuantity;
    switch (c.Element) {
        case CycleElement::Point: {
            if (!m.Points.inUse(c.Index)) return 0;
            const PointRec& p = m.Points[c.Index];
            switch (c.Quantity) {
                case Q::X: return p.X;
                case Q::Y: return p.Y;
                case Q::Vx: return p.Vx;
                case Q::Vy: return p.Vy;
                case Q::V: return std::hypot(p.Vx, p.Vy);
                case Q::Ax: return p.Ax;
                case Q::Ay: return p.Ay;
                case Q::A: return std::hypot(p.Ax, p.Ay);
                default: return 0;
            }
        }
        case CycleElement::Bar: {
            if (!m.Bars.inUse(c.Index)) return 0;
            const BarRec& b = m.Bars[c.Index];
            return c.Quantity == Q::Angle ? b.Angle : c.Quantity == Q::Omega ? b.Omega : b.Alpha;
        }
        case CycleElement::Gear: {
            if (!m.Gears.inUse(c.Index)) return 0;
            const GearRec& g = m.Gears[c.Index];
            return c.Quantity == Q::Angle ? g.Angle : c.Quantity == Q::Omega ? g.Omega : g.Alpha;
        }
        case CycleElement::Slider: {
            if (!m.Sliders.inUse(c.Index)) return 0;
            const SliderRec& s = m.Sliders[c.Index];
            return c.Quantity == Q::Position ? s.Position
                   : c.Quantity == Q::Velocity ? s.Velocity
                                               : s.Accel;
        }
        default: return 0;  // the forces are read from a force solution
    }
    return 0;
}

UserMessage CycleStepRefusedMessage(bool lengthStep) {
    return CycleMessage(lengthStep ? "步长必须在0.01与10（长度单位）之间！" : "步长必须在0.01°与10°之间！");
}

namespace {

// Where a run of `length` ticks is sampled: `Count` steps of `Every` ticks,
// the last at the exact end, every keepEvery-th of them kept (the N table
// positions, or all).
struct SampleGrid {
    WalkStops Steps;
    int KeepEvery = 1;
};

SampleGrid GridOf(const CycleRequest& request, double length, double h) {
    SampleGrid g;
    int n = std::max(1, static_cast<int>(std::ceil(length / h - 1e-9)));
    if (request.Divisions > 0) {
        g.KeepEvery = std::max(1, static_cast<int>(std::ceil(length / request.Divisions / h - 1e-9)));
        n = request.Divisions * g.KeepEvery;
        h = length / n;
    }
    g.Steps = WalkStops{h, n, length};
    return g;
}

// The samples of a run, taken as its frames come: the start, then the frame
// at each step k = 1..Count of the grid.
class Sampling {
public:
    Sampling(const CycleRequest& request, const SampleGrid& grid, const ForceAnalysis* forces, CycleResult& out)
        : request_(request), grid_(grid), out_(out), rec_{request, out, forces, {}, {}} {
        const int n = grid.Steps.Count;
        out.TicksPerSample = grid.Steps.Every * grid.KeepEvery;
        out.SnapshotEvery = std::max(1, (n / grid.KeepEvery + 23) / 24);
        out.Ticks.clear();
        out.Time.clear();
        out.Driver1.clear();
        out.Snapshots.clear();
        rec_.reserve(static_cast<std::size_t>(n / grid.KeepEvery) + 1);
    }

    void start(const Mechanism& frame) {
        rec_.record(frame, 0);
        keep(frame);
    }

    void at(const Mechanism& frame, int k) {
        const int n = grid_.Steps.Count;
        if (k % grid_.KeepEvery) return;
        // A table of a full turn ends one division short of the start again.
        if (k == n && request_.Divisions > 0 && out_.End == CycleEnd::FullCycle) return;
        rec_.record(frame, grid_.Steps.at(k));
        if ((k / grid_.KeepEvery) % out_.SnapshotEvery == 0 && k < n) keep(frame);
    }

    void finish() { rec_.finish(); }

    // The swing from the limit behind to the limit ahead on the steps
    // counted from the start: `back`'s samples (a walk backwards from the
    // same start, its first sample the start itself) turned round before
    // these, the frames at the two limits at the ends, a sample that lies
    // within a hair of a limit left out. Without a limit behind (none found
    // within the cycle) the swing starts here. Ticks then count from the
    // swing's start.
    void joinSwing(const Sampling& back, const LimitResult& behind, const LimitResult& ahead) {
        CycleResult joined;
        joined.Driver = out_.Driver;
        Recorder j{request_, joined, nullptr, {}, {}};
        j.reserve(rec_.size() + back.rec_.size() + 2);
        const double hair = 1e-6 * grid_.Steps.Every;
        const bool fromLimit = behind.found && behind.position;
        const double start = fromLimit ? behind.ticks : 0;
        if (fromLimit) {
            j.record(*behind.position, 0);
            for (std::size_t k = back.rec_.size(); k-- > 1;) {
                const double at = back.out_.Ticks[k];
                if (behind.ticks - at > hair) j.copy(back.rec_, k, start - at);
            }
        }
        for (std::size_t k = 0; k < rec_.size(); ++k) {
            const double at = out_.Ticks[k];
            if (ahead.ticks - at > hair) j.copy(rec_, k, start + at);
        }
        j.record(*ahead.position, start + ahead.ticks);
        out_.Ticks = std::move(joined.Ticks);
        out_.Driver1 = std::move(joined.Driver1);
        out_.Values = std::move(joined.Values);
        rec_.base = std::move(j.base);
        rec_.second = std::move(j.second);
    }

private:
    void keep(const Mechanism& frame) {
        // The force channels' extremes are searched between the samples
        // from these frames.
        if (request_.KeepFrames || rec_.forces) out_.Snapshots.push_back(std::make_shared<const Mechanism>(frame));
    }

    const CycleRequest& request_;
    const SampleGrid& grid_;
    CycleResult& out_;
    Recorder rec_;
};

// Samples `length` ticks forward from `start` (a planned copy) into `out`;
// false when a frame fails on the way, `failed` then holds it.
bool SampleRun(const Mechanism& start, double length, const CycleRequest& request, double h,
               const ForceAnalysis* forces, CycleResult& out, Mechanism& failed) {
    const SampleGrid grid = GridOf(request, length, h);
    Sampling sampling(request, grid, forces, out);
    auto copy = std::make_unique<Mechanism>(start);
    sampling.start(*copy);
    bool good = true;
    for (int k = 1; k <= grid.Steps.Count; ++k) {
        if (!SampleAdvance(*copy, grid.Steps.at(k) - grid.Steps.at(k - 1))) {
            failed = *copy;
            good = false;
            break;
        }
        sampling.at(*copy, k);
    }
    sampling.finish();
    return good;
}

// A quantity bounded at a limit changes from the sample before it by no
// more than its swing over the rest of the cycle; one that grows without
// bound there (as one over the square root of the distance to the limit, or
// faster) jumps by orders of magnitude more, the limit lying within 1e-11 of
// a tick of the sample.
constexpr double kUnboundedJump = 100;

bool JumpsAt(const std::vector<double>& v, std::size_t k, std::size_t neighbour, std::size_t skipOther) {
    if (!std::isfinite(v[k])) return true;
    double lo = 0, hi = 0;
    bool any = false;
    for (std::size_t j = 0; j < v.size(); ++j) {
        if (j == k || j == skipOther || !std::isfinite(v[j])) continue;
        lo = any ? std::min(lo, v[j]) : v[j];
        hi = any ? std::max(hi, v[j]) : v[j];
        any = true;
    }
    if (!any) return false;
    const double swing = std::max(hi - lo, 1e-12 * std::max(std::abs(lo), std::abs(hi)));
    return std::abs(v[k] - v[neighbour]) > kUnboundedJump * swing;
}

// The search for a limit from `planned` in `direction` over the cycle of
// `grid`, its walk sampled: the samples of a whole turn when it finds no
// limit and no failure, up to a frame that failed the checks, up to the
// limit it finds (the swing's samples on one side of the start).
LimitResult SampledWalk(const Mechanism& planned, int direction, const SampleGrid& grid, Sampling& sampling) {
    sampling.start(planned);
    return FindLimitAlong(planned, direction, grid.Steps,
                          [&sampling](const Mechanism& frame, int k) { sampling.at(frame, k); });
}

// The samples at the cycle's limit ends where a channel is unbounded, added
// to those where the force analysis gave no numbers.
void MarkSingular(CycleResult& out) {
    out.Singular.resize(out.Values.size());
    const std::size_t n = static_cast<std::size_t>(out.count());
    if (n < 3) return;
    const bool first = out.StartsAtLimit, last = out.End == CycleEnd::Limit;
    for (std::size_t c = 0; c < out.Values.size(); ++c) {
        const std::vector<double>& v = out.Values[c];
        std::vector<int>& s = out.Singular[c];
        const bool atFirst = first && JumpsAt(v, 0, 1, last ? n - 1 : 0);
        const bool atLast = last && JumpsAt(v, n - 1, n - 2, first ? 0 : n - 1);
        if (atFirst) s.push_back(0);
        if (atLast) s.push_back(static_cast<int>(n - 1));
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
    }
}

// The span of a curve's finite values.
double CurveSpan(const std::vector<double>& v) {
    double lo = 0, hi = 0;
    bool any = false;
    for (double x : v)
        if (std::isfinite(x)) lo = any ? std::min(lo, x) : x, hi = any ? std::max(hi, x) : x, any = true;
    return hi - lo;
}

// The largest residual of the check by virtual power over the cycle. The
// residual is weighed by the size of each position's powers, a sound scale at
// a dead point too: every position with forces takes part.
void FindLargestResidual(CycleResult& out) {
    out.MaxPowerResidual = 0;
    out.MaxResidualSample = -1;
    for (std::size_t k = 0; k < out.PowerResidual.size(); ++k) {
        const double r = out.PowerResidual[k];
        if (!std::isfinite(r)) continue;
        if (out.MaxResidualSample < 0 || r > out.MaxPowerResidual) {
            out.MaxPowerResidual = r;
            out.MaxResidualSample = static_cast<int>(k);
        }
    }
}

// A force channel's value at any position of the cycle, `ticks` from its
// start: a working copy stepped there from where it stands (back or on, in
// pieces of at most a tick, the closure solved at each), then the exact
// force solution. Positions before the start of a whole turn are those of
// its last turn's end (`period` ticks on).
class ForceProbe {
public:
    ForceProbe(const CycleResult& cycle, const ForceAnalysis& forces, const CycleChannel& channel, double period)
        : cycle_(cycle), forces_(forces), channel_(channel), period_(period) {}

    // NaN where the copy cannot reach the position or the forces there are
    // unbounded.
    double at(double ticks) {
        if (ticks < 0 && period_ > 0) ticks += period_;
        if (!reach(ticks)) return std::numeric_limits<double>::quiet_NaN();
        const ForceResult r = forces_.solve(work_);
        return r.Ok ? ReadForceQuantity(r, channel_) : std::numeric_limits<double>::quiet_NaN();
    }
    // The first driver's position in the copy, and where it stands.
    double driver() const { return DriverPosition(work_, cycle_.Driver); }
    double ticks() const { return ticks_; }

private:
    bool reach(double ticks) {
        // From the copy where it stands when it is near, else from the
        // sample at or before the position.
        if (!placed_ || std::abs(ticks - ticks_) > 2 * cycle_.TicksPerSample + 1) {
            const auto& t = cycle_.Ticks;
            const int k = std::max(0, static_cast<int>(std::upper_bound(t.begin(), t.end(), ticks) - t.begin()) - 1);
            if (!PositionCopy(cycle_, k, work_)) return placed_ = false;
            ticks_ = t[static_cast<std::size_t>(k)];
            placed_ = true;
        }
        if (ticks != ticks_ && !SampleAdvance(work_, ticks - ticks_)) return placed_ = false;
        ticks_ = ticks;
        return true;
    }

    const CycleResult& cycle_;
    const ForceAnalysis& forces_;
    const CycleChannel& channel_;
    double period_;
    Mechanism work_;
    double ticks_ = 0;
    bool placed_ = false;
};

// The fractional sample index at `ticks` from the cycle's start.
double IndexAtTicks(const std::vector<double>& t, double ticks) {
    if (t.size() < 2) return 0;
    const std::size_t j = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), ticks) - t.begin()), 1, t.size() - 1);
    return static_cast<double>(j - 1) + (ticks - t[j - 1]) / (t[j] - t[j - 1]);
}

// The extreme of a force channel next to its extreme sample k: a golden-
// section search on the exact force solution between the samples on either
// side of k (over the start of a whole turn, onto the end of its last), to a
// billionth of a tick. `sense` +1 seeks the largest value, -1 the smallest.
// Not found beside a sample where the forces are unbounded.
CycleResult::ExactExtreme RefineExtreme(const CycleResult& cycle, const ForceAnalysis& forces, std::size_t channel,
                                        int k, double sense, bool periodic) {
    CycleResult::ExactExtreme e;
    const std::vector<double>& t = cycle.Ticks;
    const int n = cycle.count();
    const double period = periodic ? t.back() : 0;
    // A whole turn's last sample is its first position again.
    if (periodic && k == n - 1) k = 0;
    const int before = k > 0 ? k - 1 : (periodic ? n - 2 : 0);
    const int after = std::min(k + 1, n - 1);
    const std::vector<double>& curve = cycle.Values[channel];
    for (int side : {before, after})
        if (IsSingularSample(cycle, channel, side) || !std::isfinite(curve[static_cast<std::size_t>(side)])) return e;
    double a = k > 0 ? t[static_cast<std::size_t>(before)] : (periodic ? t[static_cast<std::size_t>(before)] - period : t[0]);
    double b = t[static_cast<std::size_t>(after)];
    ForceProbe probe(cycle, forces, cycle.Channels[channel], period);
    auto f = [&](double ticks) {
        const double v = probe.at(ticks);
        return std::isfinite(v) ? sense * v : -std::numeric_limits<double>::infinity();
    };
    constexpr double kGolden = 0.6180339887498949;
    double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
    double fc = f(c), fd = f(d);
    const double tolerance = 1e-9 * std::max(1.0, b - a);
    for (int i = 0; i < 200 && b - a > tolerance; ++i) {
        if (fc >= fd) {
            b = d, d = c, fd = fc;
            c = b - kGolden * (b - a);
            fc = f(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + kGolden * (b - a);
            fd = f(d);
        }
    }
    double best = 0.5 * (a + b);
    double value = f(best);
    // The sample itself when the search found nothing better (an extreme at
    // the end of a swing lies on its sample).
    const double sampled = sense * curve[static_cast<std::size_t>(k)];
    if (!(value >= sampled)) {
        best = t[static_cast<std::size_t>(k)];
        value = sampled;
        probe.at(best);
    }
    if (best < 0) best += period;
    e.Found = true;
    e.Value = sense * value;
    e.Index = IndexAtTicks(t, best);
    e.Time = best * cycle.TimeStep;
    double drv = probe.driver();
    if (cycle.Driver.Rotary) {
        const auto near = static_cast<std::size_t>(std::clamp(std::lround(e.Index), 0L, static_cast<long>(n - 1)));
        drv = Continue(cycle.Driver1[near], drv, 360);
    }
    e.Driver = drv;
    return e;
}

// Every force channel's largest and smallest values, found between the
// samples (a table of N positions keeps its samples as they are).
void RefineForceExtremes(CycleResult& out, const ForceAnalysis& forces, const CycleRequest& request) {
    out.Exact.assign(out.Channels.size(), {});
    const int n = out.count();
    if (request.Divisions > 0 || n < 2) return;
    for (std::size_t c = 0; c < out.Channels.size(); ++c) {
        if (!IsForceQuantity(out.Channels[c].Quantity)) continue;
        // A turn of a turning driver that ends where it began (the other
        // drivers, if any, back too) goes on across its start.
        const std::vector<double>& curve = out.Values[c];
        const bool periodic = out.End == CycleEnd::FullCycle && out.Driver.Rotary && n >= 3 &&
                              std::abs(curve.front() - curve.back()) <= 1e-9 * CurveSpan(curve) + 1e-300;
        int hi = -1, lo = -1;
        for (int k = 0; k < n; ++k) {
            const double v = curve[static_cast<std::size_t>(k)];
            if (IsSingularSample(out, c, k) || !std::isfinite(v)) continue;
            if (hi < 0 || v > curve[static_cast<std::size_t>(hi)]) hi = k;
            if (lo < 0 || v < curve[static_cast<std::size_t>(lo)]) lo = k;
        }
        if (hi < 0) continue;
        out.Exact[c].Max = RefineExtreme(out, forces, c, hi, +1, periodic);
        out.Exact[c].Min = RefineExtreme(out, forces, c, lo, -1, periodic);
    }
}

// The residual's largest value and the force channels' exact extremes.
void FinishForces(CycleResult& out, const ForceAnalysis* forces, const CycleRequest& request) {
    out.Exact.assign(out.Channels.size(), {});
    out.Singular.resize(out.Channels.size());
    if (!forces) return;
    // Positions without force numbers that are no limit of the cycle.
    out.ForceGaps = 0;
    for (int k = 0; k < out.count(); ++k)
        for (std::size_t c = 0; c < out.Channels.size(); ++c)
            if (IsForceQuantity(out.Channels[c].Quantity) && !IsSingularSample(out, c, k) &&
                !std::isfinite(out.Values[c][static_cast<std::size_t>(k)])) {
                ++out.ForceGaps;
                break;
            }
    FindLargestResidual(out);
    RefineForceExtremes(out, *forces, request);
}

}  // namespace

bool IsSingularSample(const CycleResult& cycle, std::size_t channel, int k) {
    if (channel >= cycle.Singular.size()) return false;
    const std::vector<int>& s = cycle.Singular[channel];
    return std::find(s.begin(), s.end(), k) != s.end();
}

CycleResult ComputeCycle(const Mechanism& m, const CycleRequest& request) {
    CycleResult out;
    if (!(request.StepDegrees >= kMinCycleStep && request.StepDegrees <= kMaxCycleStep)) {
        out.Message = CycleStepRefusedMessage(!FirstCycleDriver(m).Rotary);
        return out;
    }
    // The copy is planned from the frame on the canvas, as "完 成" plans it,
    // in the strict mode: the cycle itself knows where the motion turns.
    Mechanism planned = m;
    planned.ReciprocatingMode = false;
    ResetAnalysis(planned);
    const PlanOutcome plan = PlanMotion(planned);
    if (plan.HasMessage) {
        out.Message = plan.Message;
        return out;
    }
    // A motion stopped in strict mode leaves the model at the frame that
    // failed, its bars bent and stretched: the cycle starts from the
    // mechanism as analysed instead, the exact limit the motion met (or the
    // frame before the failure), and never measures the failed frame.
    if (m.AnalysisOk && m.AssemblyFailed) {
        auto sound = std::make_unique<Mechanism>();
        if (SoundFrameOfStop(m, *sound)) {
            planned = *sound;
            planned.ReciprocatingMode = false;
            ResetAnalysis(planned);
            PlanMotion(planned);
        }
    }
    if (!planned.AnalysisOk || planned.AssemblyFailed) {
        const Text why = Tr("机构在当前位置不能装配：%1", {ExplainFrameFailure(planned)});
        out.Message = CycleMessage(why.str());
        out.MessageParts = why;
        return out;
    }
    SetTimeStep(planned, 1.0);
    // The force channels need the force analysis of the plan; a mechanism
    // it cannot take is refused with its reason.
    std::unique_ptr<ForceAnalysis> forces;
    if (HasForceChannels(request.Channels)) {
        forces = std::make_unique<ForceAnalysis>(planned, planned.Dyn);
        if (!forces->ok()) {
            out.ForcesRefused = forces->message();
            out.Message = CycleMessage(out.ForcesRefused);
            return out;
        }
    }
    out.Analysed = std::make_shared<const Mechanism>(planned);
    out.Channels = request.Channels;
    out.Driver = FirstCycleDriver(planned);
    out.TimeStep = planned.TimeStep;
    const double perDegree = TicksPerDegree(planned, out.Driver);
    const double cycle = 360 * perDegree;
    const double h = request.StepDegrees * TicksPerStepUnit(planned, out.Driver, perDegree);

    // The limit ahead comes first: the solvers assemble a little past a
    // group's closure, and a blocked stretch narrower than a tick lies
    // between the samples, so a sampling run that went through proves no
    // full turn. A turn from where the mechanism stands is sampled on the
    // search's own walk, which stops at every sample and reaches each frame
    // as a sampling run does; a turn that starts elsewhere, or a swing
    // between limits, is sampled by a run of its own.
    out.Ok = true;
    LimitResult ahead;
    if (request.StartAtDriver && out.Driver.Rotary) {
        ahead = FindLimit(planned, +1, cycle);
    } else {
        const SampleGrid grid = GridOf(request, cycle, h);
        Sampling sampling(request, grid, forces.get(), out);
        ahead = SampledWalk(planned, +1, grid, sampling);
        if (!ahead.found && !ahead.noMotion) {
            sampling.finish();
            if (ahead.checkFailed) {
                // A frame failed on the way for another reason: the cycle ends there.
                out.End = CycleEnd::Failed;
                out.EndExplanation = ahead.explanation;
            }
            FinishForces(out, forces.get(), request);
            return out;
        }
        if (ahead.found && request.SwingStepsFromHere && !request.KeepFrames && request.Divisions == 0 &&
            !forces) {
            CycleResult back;
            back.Driver = out.Driver;
            Sampling behindSampling(request, grid, nullptr, back);
            const LimitResult behind = SampledWalk(planned, -1, grid, behindSampling);
            sampling.joinSwing(behindSampling, behind, ahead);
            sampling.finish();
            out.StartsAtLimit = behind.found && behind.position;
            out.StartTicks = out.StartsAtLimit ? -behind.ticks : 0;
            out.End = CycleEnd::Limit;
            out.EndExplanation = ahead.explanation;
            if (out.StartsAtLimit) out.StartExplanation = behind.explanation;
            MarkSingular(out);
            FinishForces(out, nullptr, request);
            return out;
        }
    }
    Mechanism failed;
    if (!ahead.found) {
        // Most cycles run through: a whole turn from where the mechanism
        // stands, or from where the request asks the driver to be, reached
        // along the motion.
        Mechanism from = planned;
        if (request.StartAtDriver && out.Driver.Rotary) {
            const double omega = out.Driver.Element == CycleElement::Bar ? planned.Bars[out.Driver.Index].Omega
                                                                         : planned.Gears[out.Driver.Index].Omega;
            const double sense = omega < 0 ? -1 : 1;
            double turn = std::fmod(sense * (request.StartDriver - DriverPosition(planned, out.Driver)), 360.0);
            if (turn < 0) turn += 360;
            const double ticks = turn * perDegree;
            Mechanism moved = planned;
            if (ticks > 1e-9 && ticks < cycle - 1e-9 && SampleAdvance(moved, ticks)) {
                from = moved;
                out.StartTicks = ticks;
            }
        }
        if (!SampleRun(from, cycle, request, h, forces.get(), out, failed)) {
            // A frame failed on the way for another reason: the cycle ends there.
            out.End = CycleEnd::Failed;
            out.EndExplanation = ahead.checkFailed ? ahead.explanation : ExplainFrameFailure(failed);
        }
        FinishForces(out, forces.get(), request);
        return out;
    }
    // A limit position ahead: the cycle is the swing between the limits
    // ahead and behind.
    const LimitResult behind = FindLimit(planned, -1, cycle);
    const Mechanism& start = behind.found && behind.position ? *behind.position : planned;
    out.StartsAtLimit = behind.found && behind.position;
    out.StartTicks = out.StartsAtLimit ? -behind.ticks : 0;
    out.End = CycleEnd::Limit;
    out.EndExplanation = ahead.explanation;
    if (out.StartsAtLimit) out.StartExplanation = behind.explanation;
    if (!SampleRun(start, ahead.ticks - out.StartTicks, request, h, forces.get(), out, failed)) {
        out.End = CycleEnd::Failed;
        out.EndExplanation = ExplainFrameFailure(failed);
    }
    MarkSingular(out);
    FinishForces(out, forces.get(), request);
    return out;
}

bool PositionCopy(const CycleResult& cycle, int k, Mechanism& out) {
    if (k < 0 || k >= cycle.count() || cycle.Snapshots.empty()) return false;
    const int s = std::min(k / cycle.SnapshotEvery, static_cast<int>(cycle.Snapshots.size()) - 1);
    out = *cycle.Snapshots[static_cast<std::size_t>(s)];
    for (int j = s * cycle.SnapshotEvery + 1; j <= k; ++j)
        if (!SampleAdvance(out, cycle.Ticks[static_cast<std::size_t>(j)] -
                                   cycle.Ticks[static_cast<std::size_t>(j - 1)]))
            return false;
    return true;
}

}  // namespace tavolin
