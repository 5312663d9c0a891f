// The limit-position search: a walk tick by tick on a copy, watching every
// group's closure condition, then bisection on the tick that crossed it. A
// group whose blocked stretch is narrower than a tick closes on both of its
// ends: its closure margin is bracketed over such a tick and its least value
// searched for, so that the stretch between the ticks is seen as well.
#include "core/analysis/limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/closure.h"
#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/planner.h"
#include "core/analysis/step_solvers.h"

namespace tavolin {
namespace {

// Bisection stops when the bracket is this narrow (in ticks), far inside the
// 1e-9 tick the search promises.
constexpr double kBracketWidth = 1e-11;
// How far a stop is traced back to the last position where every group
// closes: the solvers' band of one part in a thousand is crossed in far
// fewer ticks by any mechanism that moves visibly.
constexpr int kMostTicksBack = 100000;

// The least margin over a tick is searched to this width (in ticks).
constexpr double kLeastWidth = 1e-12;
// A tick is searched between its ends when a group's margin at either end is
// below this many times the margin's second difference over the last ticks:
// a smooth margin dipping below zero between two ticks stays within half its
// second difference of zero at the nearer end, so the factor keeps a wide
// reserve for the curvature changing from tick to tick.
constexpr double kCurvatureReserve = 4;

constexpr double kNoCondition = std::numeric_limits<double>::quiet_NaN();

// What one advanced frame shows.
struct Frame {
    int open = 0;         // the first step whose group no longer closes, 0 none
    bool failed = false;  // the frame failed otherwise (a check, the proxy calibration)
    FailureRec failure;
    // Every step's closure margin (index 1..PlanLength), NaN for a step with
    // no condition; filled only when asked for.
    std::vector<double> margins;
};

// One advance by at most one tick, as StepMotion does it with the time step
// scaled, then the replay with every group's condition read before its step
// runs, and the frame checks. Never reverses the drivers.
Frame AdvanceOnce(Mechanism& m, double ticks, bool keepMargins = false) {
    m.AssemblyFailed = false;
    m.FailureRecord = FailureRec{};
    const double dt = m.TimeStep;
    m.TimeStep = dt * ticks;
    AdvanceDrivers(m);
    m.TimeStep = dt;
    Frame f;
    if (m.AssemblyFailed) {
        f.failed = true;
        f.failure = m.FailureRecord;
    }
    PlaceDriverSliders(m);
    if (keepMargins) f.margins.assign(static_cast<std::size_t>(m.Plan.PlanLength) + 1, kNoCondition);
    for (int n = 1; n <= m.Plan.PlanLength; ++n) {
        if (f.open == 0 || keepMargins) {
            const GroupClosure c = StepClosure(m, n);
            if (c.HasCondition && c.Margin < 0 && f.open == 0) f.open = n;
            if (c.HasCondition && keepMargins) f.margins[static_cast<std::size_t>(n)] = c.Margin;
        }
        SolveStep(m, n);
    }
    RunFrameChecks(m);
    if (m.AssemblyFailed && !f.failed) {
        f.failed = true;
        f.failure = m.FailureRecord;
    }
    return f;
}

bool AnyDriverMoves(const Mechanism& m) {
    if (m.TimeStep == 0) return false;  // no time step chosen: nothing advances
    for (int b : m.DriverBars)
        if (m.Bars[b].Omega != 0) return true;
    for (int s : m.DriverSliders)
        if (m.Sliders[s].Velocity != 0) return true;
    for (int g : m.DriverGears) {
        const GearRec& gear = m.Gears[g];
        if ((gear.IsRelative ? gear.RelOmega : gear.Omega) != 0) return true;
    }
    return m.ProxyDrive.Active > 0 && m.ProxyGearCopy.Omega != 0;
}

// The bracket (lo, hi] in ticks from the start holds the limit; `m` is the
// copy at `hi`, where the group no longer closes. Leaves `m` at the last
// position found to close and returns it.
double Bisect(Mechanism& m, int sense, double lo, double hi) {
    double at = hi;
    for (int i = 0; i < 80 && hi - lo > kBracketWidth; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        const Frame f = AdvanceOnce(m, sense * (mid - at));
        at = mid;
        (f.open ? hi : lo) = mid;
    }
    AdvanceOnce(m, sense * (lo - at));
    return lo;
}

// The margin of step n after moving `m` from `at` to `to` ticks (in the
// search's sense) within the tick being searched.
double MarginAt(Mechanism& m, int sense, int n, double& at, double to, int& open) {
    const Frame f = AdvanceOnce(m, sense * (to - at), true);
    at = to;
    open = f.open;
    return f.margins[static_cast<std::size_t>(n)];
}

// The stretch between two ticks (lo, hi], both closing, where the margin of
// step n may dip below zero: the golden section search for its least value,
// ending early at the first position found where some group no longer
// closes. `m` stands at `hi` and is left there; returns that position (in
// ticks from the start), or a negative number when the margin stays positive.
double DipBetweenTicks(Mechanism& m, int sense, int n, double lo, double hi) {
    constexpr double kInvPhi = 0.6180339887498949;
    double at = hi;
    int open = 0;
    double a = lo, b = hi;
    double c = b - kInvPhi * (b - a), d = a + kInvPhi * (b - a);
    double fc = MarginAt(m, sense, n, at, c, open);
    double found = open ? c : -1;
    double fd = found < 0 ? MarginAt(m, sense, n, at, d, open) : 0;
    if (found < 0 && open) found = d;
    while (found < 0 && b - a > kLeastWidth) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kInvPhi * (b - a);
            fc = MarginAt(m, sense, n, at, c, open);
            if (open) found = c;
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kInvPhi * (b - a);
            fd = MarginAt(m, sense, n, at, d, open);
            if (open) found = d;
        }
    }
    AdvanceOnce(m, sense * (hi - at));
    return found;
}

// Whether the margins of a step at the last three ticks leave room for a dip below zero between the last two.
bool MayDip(double before, double lo, double hi) {
    if (std::isnan(lo) || std::isnan(hi) || std::isnan(before)) return false;
    const double nearest = std::min(lo, hi);
    return nearest <= kCurvatureReserve * std::fabs(before - 2 * lo + hi);
}

// The least margin of step n over the next `ticks` from the position of `m`
// (left where it was), by golden section.
double LeastMargin(Mechanism& m, int n, double ticks) {
    constexpr double kInvPhi = 0.6180339887498949;
    double at = 0;
    int open = 0;
    double a = 0, b = ticks;
    double c = b - kInvPhi * (b - a), d = a + kInvPhi * (b - a);
    double fc = MarginAt(m, 1, n, at, c, open), fd = MarginAt(m, 1, n, at, d, open);
    while (b - a > kLeastWidth) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kInvPhi * (b - a);
            fc = MarginAt(m, 1, n, at, c, open);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kInvPhi * (b - a);
            fd = MarginAt(m, 1, n, at, d, open);
        }
    }
    AdvanceOnce(m, -at);
    return std::min(fc, fd);
}

std::string Compact(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    return std::string(buf, r.ptr);
}

}  // namespace

std::vector<double> ClosureMargins(const Mechanism& m) {
    std::vector<double> out(static_cast<std::size_t>(m.Plan.PlanLength) + 1, kNoCondition);
    for (int n = 1; n <= m.Plan.PlanLength; ++n) {
        const GroupClosure c = StepClosure(m, n);
        if (c.HasCondition) out[static_cast<std::size_t>(n)] = c.Margin;
    }
    return out;
}

LimitPass LimitPassedOnLastTick(const Mechanism& now, const std::vector<double>& twoBack,
                                const std::vector<double>& oneBack) {
    LimitPass pass;
    if (!now.AnalysisOk || now.AssemblyFailed || oneBack.empty()) return pass;
    const std::vector<double> margins = ClosureMargins(now);
    if (oneBack.size() != margins.size()) return pass;
    bool near = false;
    for (std::size_t n = 1; n < margins.size() && !near; ++n) {
        if (std::isnan(margins[n]) || std::isnan(oneBack[n])) continue;
        if (margins[n] < 0 || oneBack[n] < 0) near = true;
        else if (twoBack.size() == margins.size()) near = MayDip(twoBack[n], oneBack[n], margins[n]);
    }
    if (!near) return pass;
    auto before = std::make_unique<Mechanism>(now);
    if (!AdvanceCopy(*before, -1)) return pass;
    pass.limit = FindLimit(*before, +1, 1.0);
    if (!pass.limit.found) return pass;
    pass.passed = true;
    pass.exceeded = -LeastMargin(*before, pass.limit.step, 1.0);
    const Mechanism& at = *pass.limit.position;
    pass.explanation = Tr("运动越过极限位置：%1；%2；超出 %3，仍在装配容差之内，继续运动",
                          {DriverPositionText(at, pass.limit.driverKind, pass.limit.driverIndex),
                           pass.limit.explanation, Verbatim(Compact(std::max(0.0, pass.exceeded)))});
    return pass;
}

void FirstDriver(const Mechanism& m, int& kind, int& index) {
    auto lowest = [](const Table<Ref, kMaxDrivers>& list) {
        int best = 0;
        for (int v : list)
            if (v >= 1 && (best == 0 || v < best)) best = v;
        return best;
    };
    kind = kDriverNone;
    index = 0;
    if ((index = lowest(m.DriverBars)) > 0) kind = kDriverBar;
    else if ((index = lowest(m.DriverSliders)) > 0) kind = kDriverSlider;
    else if ((index = lowest(m.DriverGears)) > 0) kind = kDriverGear;
}

double DriverValue(const Mechanism& m, int kind, int index) {
    switch (kind) {
        case kDriverBar: return m.Bars[index].Angle;
        case kDriverSlider: return m.Sliders[index].Position;
        case kDriverGear: return m.Gears[index].Angle;
        default: return 0;
    }
}

bool AdvanceCopy(Mechanism& copy, double ticks) {
    const int sense = ticks < 0 ? -1 : 1;
    double left = std::fabs(ticks);
    bool first = true;
    while (first || left > 0) {
        first = false;
        const double step = std::min(1.0, left);
        const Frame f = AdvanceOnce(copy, sense * step);
        left -= step;
        if (f.failed || copy.AssemblyFailed) return false;
    }
    return true;
}

int WalkPieces(double ticks) {
    const double n = std::ceil(std::fabs(ticks) - 1e-9);
    return n > 1 ? static_cast<int>(n) : 1;
}

double WalkPiece(double ticks, int count, int p) {
    const double piece = ticks / count;
    const double to = p >= count ? ticks : p * piece;
    return to - (p - 1) * piece;
}

namespace {

// The walk's advances from stop to stop, in the pieces WalkPieces gives.
class WalkCursor {
public:
    explicit WalkCursor(const WalkStops& stops) : stops_(stops) {}
    // The next advance in ticks (> 0); false past the last stop.
    bool next(double& step) {
        if (p_ == pieces_) {
            if (stop_ >= stops_.Count) return false;
            ++stop_;
            span_ = stops_.at(stop_) - stops_.at(stop_ - 1);
            pieces_ = WalkPieces(span_);
            p_ = 0;
        }
        step = WalkPiece(span_, pieces_, ++p_);
        return true;
    }
    bool atStop() const { return p_ == pieces_; }
    int stop() const { return stop_; }
    // Where the last advance arrived, in ticks from the start.
    double position() const {
        return atStop() ? stops_.at(stop_) : stops_.at(stop_ - 1) + p_ * (span_ / pieces_);
    }

private:
    const WalkStops& stops_;
    int stop_ = 0, p_ = 0, pieces_ = 0;
    double span_ = 0;
};

}  // namespace

LimitResult FindLimit(const Mechanism& planned, int direction, double maxTicks) {
    WalkStops ticks;
    ticks.End = maxTicks;
    const double count = std::ceil(maxTicks);
    ticks.Count = count > 0 ? static_cast<int>(std::min(count, 2e9)) : 0;
    return FindLimitAlong(planned, direction, ticks, {});
}

LimitResult FindLimitAlong(const Mechanism& planned, int direction, const WalkStops& stops,
                           const WalkVisitor& visit) {
    LimitResult res;
    FirstDriver(planned, res.driverKind, res.driverIndex);
    const int sense = direction < 0 ? -1 : 1;
    if (!AnyDriverMoves(planned)) {
        res.noMotion = true;
        res.explanation = NoMotionText();
        return res;
    }
    auto cur = std::make_unique<Mechanism>(planned);
    // Margins at the tick before the last one and at the last one.
    std::vector<double> before, last = AdvanceOnce(*cur, 0, true).margins;
    before.assign(last.size(), kNoCondition);
    double done = 0, step = 0;
    WalkCursor walk(stops);
    while (walk.next(step)) {
        Frame f = AdvanceOnce(*cur, sense * step, true);
        if (done == 0 && !f.open && !f.failed) {
            // No tick before the first one: its midpoint gives the curvature.
            const Frame mid = AdvanceOnce(*cur, -sense * 0.5 * step, true);
            AdvanceOnce(*cur, sense * 0.5 * step);
            for (std::size_t n = 1; n < f.margins.size(); ++n) {
                const double d2 = 4 * (last[n] - 2 * mid.margins[n] + f.margins[n]) / (step * step);
                before[n] = d2 + 2 * last[n] - f.margins[n];
            }
        }
        if (!f.open && !f.failed) {
            // Both ends close: look between them where a margin comes near zero.
            for (std::size_t n = 1; n < f.margins.size() && !f.open; ++n) {
                if (!MayDip(before[n], last[n], f.margins[n])) continue;
                const double dip = DipBetweenTicks(*cur, sense, static_cast<int>(n), done, done + step);
                if (dip < 0) continue;
                // The walk goes on from there: the limit lies between the
                // tick before and the dip.
                const Frame there = AdvanceOnce(*cur, sense * (dip - done - step));
                f.open = there.open;
                res.found = true;
                res.ticks = Bisect(*cur, sense, done, dip);
                res.step = f.open;
                res.group = GroupRecord(*cur, f.open);
                res.value = DriverValue(*cur, res.driverKind, res.driverIndex);
                res.explanation = DescribeLimit(*cur, f.open);
                res.position = std::move(cur);
                return res;
            }
        }
        if (f.open) {
            res.found = true;
            res.ticks = Bisect(*cur, sense, done, done + step);
            res.step = f.open;
            res.group = GroupRecord(*cur, f.open);
            res.value = DriverValue(*cur, res.driverKind, res.driverIndex);
            res.explanation = DescribeLimit(*cur, f.open);
            res.position = std::move(cur);
            return res;
        }
        if (f.failed) {
            res.checkFailed = true;
            res.failure = f.failure;
            res.failureTicks = done + step;
            cur->FailureRecord = f.failure;
            res.explanation = ExplainCheckFailure(*cur);
            return res;
        }
        done = walk.position();
        if (visit && walk.atStop()) visit(*cur, walk.stop());
        before = std::move(last);
        last = std::move(f.margins);
    }
    res.explanation = NoLimitText(stops.End);
    return res;
}

bool CopyAtLimit(const Mechanism& planned, int direction, const LimitResult& limit,
                 Mechanism& out) {
    if (!limit.found) return false;
    if (limit.position) {
        out = *limit.position;
        return true;
    }
    out = planned;
    return AdvanceCopy(out, (direction < 0 ? -1 : 1) * limit.ticks);
}

LimitResult LimitOfStop(const Mechanism& stopped, int sense, Mechanism& out) {
    sense = sense < 0 ? -1 : 1;
    // Ticks from the drivers' position to the frame that failed, towards the
    // limit: none in strict mode; two after a reversal, which put the drivers
    // two steps back.
    const int ahead = sense > 0 ? 0 : 2;
    auto copy = std::make_unique<Mechanism>(stopped);
    Frame f = AdvanceOnce(*copy, 0);
    int back = 0;
    while (f.open && back < kMostTicksBack) {
        f = AdvanceOnce(*copy, -sense);
        ++back;
    }
    LimitResult res = FindLimit(*copy, sense, ahead + back);
    if (res.found) {
        out = *res.position;
        return res;
    }
    if (!res.checkFailed && !res.noMotion) {
        // The stop came from a check at the failed frame itself.
        res.checkFailed = true;
        res.failure = stopped.FailureRecord;
        res.explanation = ExplainCheckFailure(stopped);
    }
    return res;
}

bool SoundFrameOfStop(const Mechanism& stopped, Mechanism& out) {
    if (!stopped.AnalysisOk || !stopped.AssemblyFailed || stopped.Plan.PlanLength == 0) return false;
    auto at = std::make_unique<Mechanism>();
    if (LimitOfStop(stopped, +1, *at).found) {
        out = *at;
        out.AssemblyFailed = false;
        out.FailureRecord = FailureRec{};
        return true;
    }
    *at = stopped;
    if (!AdvanceCopy(*at, -1)) return false;
    out = *at;
    return true;
}

Text DescribeStopAtLimit(const Mechanism& at, const LimitResult& r) {
    return Tr("运动到极限位置：%1；%2", {DriverPositionText(at, r.driverKind, r.driverIndex), r.explanation});
}

Text ExplainStop(const Mechanism& stopped) {
    if (stopped.AnalysisOk && stopped.Plan.PlanLength > 0) {
        auto at = std::make_unique<Mechanism>();
        const LimitResult r = LimitOfStop(stopped, +1, *at);
        if (r.found) return DescribeStopAtLimit(*at, r);
    }
    return ExplainFrameFailure(stopped);
}

}  // namespace tavolin
