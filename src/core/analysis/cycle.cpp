// Whole-cycle sampling on a copy of the mechanism.
#include "core/analysis/cycle.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/limits.h"

namespace tavolin {

namespace {

constexpr double kDegree = kPi / 180;

// The sampling advance: the drivers move by a fraction of a tick of the
// normal run and the plan is replayed and checked, exactly as an animation
// tick does with its time step scaled, in pieces of at most one tick so that
// angles stay continuous. Unlike AdvanceCopy it watches no group's closure on
// the way: the samples only need the frames, and the limits come from
// FindLimit once a frame fails. False on a failed frame.
bool SampleAdvance(Mechanism& copy, double ticks) {
    const double normal = copy.TimeStep;
    const double sense = ticks < 0 ? -1 : 1;
    double left = std::abs(ticks);
    bool good = true;
    do {
        // A remainder of rounding joins the piece before it.
        const double piece = left <= 1 + 1e-9 ? left : 1.0;
        left -= piece;
        copy.TimeStep = normal * sense * piece;
        good = StepMotion(copy) == StepOutcome::Good;
    } while (good && left > 0);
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

// The sampling run: one reader per channel, and for a rate the one or two
// quantities it is the derivative of.
struct Recorder {
    const CycleRequest& request;
    CycleResult& out;
    std::vector<std::vector<double>> base, second;  // raw (radians), per channel

    void reserve(std::size_t n) {
        const std::size_t c = request.Channels.size();
        out.Values.assign(c, {});
        base.assign(c, {});
        second.assign(c, {});
        for (std::size_t i = 0; i < c; ++i) out.Values[i].reserve(n);
    }

    void record(const Mechanism& m, double ticks) {
        const bool first = out.Ticks.empty();
        out.Ticks.push_back(ticks);
        out.Time.push_back(ticks * out.TimeStep);
        double drv = DriverPosition(m, out.Driver);
        if (out.Driver.Rotary && !first) drv = Continue(out.Driver1.back(), drv, 360);
        out.Driver1.push_back(drv);
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            CycleChannel c = request.Channels[i];
            double v = ReadQuantity(m, c);
            if (IsAngle(c.Quantity)) {
                v /= kDegree;
                if (!first) v = Continue(out.Values[i].back(), v, 360);
            }
            out.Values[i].push_back(v);
            CycleQuantity b, s;
            if (!RateOf(c.Quantity, b, s)) continue;
            c.Quantity = b;
            double bv = ReadQuantity(m, c);
            if (IsAngle(b) && !base[i].empty()) bv = Continue(base[i].back(), bv, kTwoPi);
            base[i].push_back(bv);
            if (s != b) {
                c.Quantity = s;
                second[i].push_back(ReadQuantity(m, c));
            }
        }
    }

    void finish() {
        if (out.Driver.Rotary) ShiftFirstInto(out.Driver1, 0, 360);
        out.Check.assign(request.Channels.size(), {});
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            if (IsAngle(request.Channels[i].Quantity)) ShiftFirstInto(out.Values[i], -180, 360);
            if (base[i].empty()) continue;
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
    return a.Element == b.Element && a.Index == b.Index && a.Quantity == b.Quantity;
}

std::vector<CycleQuantity> QuantitiesOf(CycleElement element) {
    using Q = CycleQuantity;
    switch (element) {
        case CycleElement::Point: return {Q::X, Q::Y, Q::Vx, Q::Vy, Q::V, Q::Ax, Q::Ay, Q::A};
        case CycleElement::Bar:
        case CycleElement::Gear: return {Q::Angle, Q::Omega, Q::Alpha};
        case CycleElement::Slider: return {Q::Position, Q::Velocity, Q::Accel};
    }
    return {};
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
    }
    return 0;
}

UserMessage CycleStepRefusedMessage(bool lengthStep) {
    return CycleMessage(lengthStep ? "步长必须在0.01与10（长度单位）之间！" : "步长必须在0.01°与10°之间！");
}

namespace {

// Samples `length` ticks forward from `start` (a planned copy) into `out`;
// false when a frame fails on the way, `failed` then holds it.
bool SampleRun(const Mechanism& start, double length, const CycleRequest& request, double h,
               CycleResult& out, Mechanism& failed) {
    int n = std::max(1, static_cast<int>(std::ceil(length / h - 1e-9)));
    int keepEvery = 1;  // every sample, or the N table positions only
    if (request.Divisions > 0) {
        keepEvery = std::max(1, static_cast<int>(std::ceil(length / request.Divisions / h - 1e-9)));
        n = request.Divisions * keepEvery;
        h = length / n;
    }
    out.TicksPerSample = h * keepEvery;
    out.SnapshotEvery = std::max(1, (n / keepEvery + 23) / 24);
    out.Ticks.clear();
    out.Time.clear();
    out.Driver1.clear();
    out.Snapshots.clear();

    auto copy = std::make_shared<Mechanism>(start);
    Recorder rec{request, out, {}, {}};
    rec.reserve(static_cast<std::size_t>(n / keepEvery) + 1);
    rec.record(*copy, 0);
    out.Snapshots.push_back(std::make_shared<const Mechanism>(*copy));
    double at = 0;
    bool good = true;
    for (int k = 1; k <= n && good; ++k) {
        const double next = k == n ? length : k * h;
        if (!SampleAdvance(*copy, next - at)) {
            failed = *copy;
            good = false;
            break;
        }
        at = next;
        if (k % keepEvery) continue;
        // A table of a full turn ends one division short of the start again.
        if (k == n && request.Divisions > 0 && out.End == CycleEnd::FullCycle) break;
        rec.record(*copy, at);
        const int kept = k / keepEvery;
        if (kept % out.SnapshotEvery == 0 && k < n)
            out.Snapshots.push_back(std::make_shared<const Mechanism>(*copy));
    }
    rec.finish();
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

// The samples at the cycle's limit ends where a channel is unbounded.
void MarkSingular(CycleResult& out) {
    out.Singular.assign(out.Values.size(), {});
    const std::size_t n = static_cast<std::size_t>(out.count());
    if (n < 3) return;
    const bool first = out.StartsAtLimit, last = out.End == CycleEnd::Limit;
    for (std::size_t c = 0; c < out.Values.size(); ++c) {
        const std::vector<double>& v = out.Values[c];
        const bool atFirst = first && JumpsAt(v, 0, 1, last ? n - 1 : 0);
        const bool atLast = last && JumpsAt(v, n - 1, n - 2, first ? 0 : n - 1);
        if (atFirst) out.Singular[c].push_back(0);
        if (atLast) out.Singular[c].push_back(static_cast<int>(n - 1));
    }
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
    // full turn.
    const LimitResult ahead = FindLimit(planned, +1, cycle);
    Mechanism failed;
    out.Ok = true;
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
        if (SampleRun(from, cycle, request, h, out, failed)) return out;
        // A frame failed on the way for another reason: the cycle ends there.
        out.End = CycleEnd::Failed;
        out.EndExplanation = ahead.checkFailed ? ahead.explanation : ExplainFrameFailure(failed);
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
    if (!SampleRun(start, ahead.ticks - out.StartTicks, request, h, out, failed)) {
        out.End = CycleEnd::Failed;
        out.EndExplanation = ExplainFrameFailure(failed);
    }
    MarkSingular(out);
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
