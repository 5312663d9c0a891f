// Choosing and calibrating the proxy bar of a driving gear.
#include "core/analysis/proxy.h"

#include <cmath>

#include "core/analysis/engine.h"
#include "core/analysis/planner.h"
#include "core/analysis/rigid.h"

namespace tavolin {

int FindGearProxyBar(Mechanism& m, int gear) {
    const PlanIndex index(m);
    return FindGearProxyBar(m, index, gear);
}

int FindGearProxyBar(Mechanism& m, const PlanIndex& index, int gear) {
    m.ProxyGearCopy = m.Gears[gear];
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const BarRec& b = m.Bars[i];
        const bool fixedA = m.Points.inUse(b.EndA) && m.Points[b.EndA].IsFixed;
        const bool fixedB = m.Points.inUse(b.EndB) && m.Points[b.EndB].IsFixed;
        if (!fixedA && (IsDriverBar(m, i) || !fixedB)) continue;
        if (TryPlanWithDriverBar(m, index, i, gear)) return i;
    }
    // No bar serves: the gear keeps the relative drive the user gave it (the
    // trial plans cleared it).
    m.Gears[gear].IsRelative = m.ProxyGearCopy.IsRelative;
    return -1;
}

bool TryPlanWithDriverBar(Mechanism& m, int bar, int gear) {
    const PlanIndex index(m);
    return TryPlanWithDriverBar(m, index, bar, gear);
}

bool TryPlanWithDriverBar(Mechanism& m, const PlanIndex& index, int bar, int gear) {
    if (m.AnalysisOk) {
        ReplayPlan(m);
        return true;
    }
    ResetAnalysis(m);
    ResolvePlanLookups(m, index);
    BarRec& b = m.Bars[bar];
    b.OmegaKnown = b.AngleKnown = b.AlphaKnown = b.Solved = true;
    GearRec& g = m.Gears[gear];
    g.IsRelative = g.Solved = g.OmegaKnown = g.AlphaKnown = g.PhaseKnown = false;
    PlaceDriverSliders(m);
    for (;;) {
        const int before = m.Plan.PlanLength;
        RunPlanPass(m, index, false);
        if (m.AssemblyFailed || m.Plan.CapacityExceeded) return false;
        if (EverythingKnown(m)) {
            m.AnalysisOk = true;
            return true;
        }
        if (m.Plan.PlanLength == before) return false;
    }
}

namespace {

// Probes the bar's value d = 1, 2, ... (`set` writes it, `response` reads the
// gear's answer minus its answer at 0) until the response reaches `threshold`.
// Returns the d found, or 0 when the gear did not respond by 1000.
template <class Set, class Response>
int Probe(Mechanism& m, double threshold, Set set, Response response, double& delta) {
    for (int d = 1; d < 1000; ++d) {
        set(static_cast<double>(d));
        ReplayPlan(m);
        delta = response();
        if (std::fabs(delta) >= threshold) return d;
    }
    return 0;
}

// Finds by probing replays the bar's Omega and Alpha that give the gear its
// target motion, and gives the gear back the relative drive the trial plan
// cleared. False, with AssemblyFailed and FailureRecord kind 7, when the gear
// does not respond to the bar.
bool FindProxyRates(Mechanism& m, int bar, int gear) {
    const GearRec& target = m.ProxyGearCopy;
    const int ref = target.IsRelative && m.Bars.inUse(target.RefBar) ? target.RefBar : 0;
    // A relative drive aims at the motion the user typed, RelOmega and
    // RelAlpha, also when its reference bar names no bar (then measured
    // against the frame, c0 = 0).
    const double targetOmega = target.IsRelative ? target.RelOmega : target.Omega;
    const double targetAlpha = target.IsRelative ? target.RelAlpha : target.Alpha;
    BarRec& b = m.Bars[bar];
    const GearRec& g = m.Gears[gear];
    auto refOmega = [&] { return ref ? m.Bars[ref].Omega : 0.0; };
    auto refAlpha = [&] { return ref ? m.Bars[ref].Alpha : 0.0; };
    // A gear that does not respond leaves the bar its speeds as they were
    // (not the last probe's) and gets back its relative drive, the user's
    // setting, all the same.
    const double omega0 = b.Omega, alpha0 = b.Alpha;
    auto fail = [&] {
        b.Omega = omega0;
        b.Alpha = alpha0;
        m.Gears[gear].IsRelative = target.IsRelative;
        RecordFailure(m, kFailProxyBar, gear, ref ? ref : -1);
        return false;
    };

    // The gear's speed responds linearly to the bar's: one probe with a
    // noticeable response gives the bar's speed for the target.
    b.Omega = 0;
    ReplayPlan(m);
    const double h = g.Omega, c0 = refOmega();
    double delta = 0;
    const int d = Probe(
        m, 0.1, [&](double v) { b.Omega = v; },
        [&] { return g.Omega - h - (refOmega() - c0); }, delta);
    if (d == 0) return fail();
    b.Omega = d * (targetOmega + c0 - h) / delta;
    b.AngleKnown = b.OmegaKnown = true;

    b.Alpha = 0;
    ReplayPlan(m);
    const double ha = g.Alpha, a0 = refAlpha();
    const int da = Probe(
        m, 0.001, [&](double v) { b.Alpha = v; },
        [&] { return g.Alpha - ha - (refAlpha() - a0); }, delta);
    if (da == 0) return fail();
    b.Alpha = da * (targetAlpha + a0 - ha) / delta;
    b.AlphaKnown = b.Solved = true;

    m.Gears[gear].IsRelative = target.IsRelative;
    return true;
}

}  // namespace

void CalibrateProxyBar(Mechanism& m, int bar, int gear) {
    if (!FindProxyRates(m, bar, gear)) return;
    BarRec& b = m.Bars[bar];
    if (std::fabs(m.TimeStep * b.Omega * 180 / kPi) > 5) {
        m.AssemblyFailed = true;  // more than five degrees per tick
        return;
    }
    b.Angle += m.TimeStep * b.Omega;
}

void CalibrateProxyBarForPlan(Mechanism& m, int bar, int gear) {
    if (FindProxyRates(m, bar, gear)) ReplayPlan(m);
}

}  // namespace tavolin
