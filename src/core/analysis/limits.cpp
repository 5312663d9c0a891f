// The limit-position search: a walk tick by tick on a copy, watching every
// group's closure condition, then bisection on the tick that crossed it.
#include "core/analysis/limits.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

// What one advanced frame shows.
struct Frame {
    int open = 0;         // the first step whose group no longer closes, 0 none
    bool failed = false;  // the frame failed otherwise (a check, the proxy calibration)
    FailureRec failure;
};

// One advance by at most one tick, as StepMotion does it with the time step
// scaled, then the replay with every group's condition read before its step
// runs, and the frame checks. Never reverses the drivers.
Frame AdvanceOnce(Mechanism& m, double ticks) {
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
    for (int n = 1; n <= m.Plan.PlanLength; ++n) {
        if (f.open == 0) {
            const GroupClosure c = StepClosure(m, n);
            if (c.HasCondition && c.Margin < 0) f.open = n;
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

}  // namespace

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

LimitResult FindLimit(const Mechanism& planned, int direction, double maxTicks) {
    LimitResult res;
    FirstDriver(planned, res.driverKind, res.driverIndex);
    const int sense = direction < 0 ? -1 : 1;
    if (!AnyDriverMoves(planned)) {
        res.noMotion = true;
        res.explanation = NoMotionText();
        return res;
    }
    auto cur = std::make_unique<Mechanism>(planned);
    double done = 0;
    while (done < maxTicks) {
        const double step = std::min(1.0, maxTicks - done);
        const Frame f = AdvanceOnce(*cur, sense * step);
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
        done += step;
    }
    res.explanation = NoLimitText(maxTicks);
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

}  // namespace tavolin
