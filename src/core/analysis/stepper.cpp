// The analysis reset, the time step, the replay of the plan and one motion tick.
#include "core/analysis/engine.h"

#include "core/analysis/planner.h"
#include "core/analysis/proxy.h"
#include "core/analysis/step_solvers.h"
#include "core/model/queries.h"

namespace tavolin {

// Only flags and records are reset; angles and positions stay, so the next solve continues from
// the drawn configuration. Fixed points, tracks and drivers start out known, and everything else
// has to be determined by planning.
void ResetAnalysis(Mechanism& m) {
    for (PointRec& p : m.Points)
        if (p.IsJoint && !p.IsFixed) p.Known = false;
    for (int i = 1; i <= m.Bars.count(); ++i) {
        BarRec& b = m.Bars[i];
        const bool given = b.IsTrack || IsDriverBar(m, i);
        b.OmegaKnown = b.AngleKnown = b.AlphaKnown = b.Solved = given;
    }
    for (int i = 1; i <= m.Sliders.count(); ++i) m.Sliders[i].Known = IsDriverSlider(m, i);
    for (int i = 1; i <= m.Gears.count(); ++i) {
        GearRec& g = m.Gears[i];
        g.Solved = false;
        // A relative gear is not given even when it drives, since its motion also depends on a
        // bar.
        const bool given = !g.IsRelative && IsDriverGear(m, i);
        g.OmegaKnown = g.AlphaKnown = g.PhaseKnown = given;
    }
    for (GearMeshRec& mesh : m.GearMeshes) mesh.Solved = false;
    m.ProxyDrive = ProxyDriveState{};
    m.FailureRecord.Kind = kFailNone;
    m.AnalysisOk = false;
    m.AssemblyFailed = false;
    m.FrameReversed = false;
    m.Plan.clear();
}

void SetTimeStep(Mechanism& m, double degrees) {
    // Keeps the division below away from zero and stores the replacement in the model. One degree
    // at speed 3 gives pi / 540 = 0.0058 s, in which the fastest driver turns 0.0175 rad, again
    // one degree.
    if (m.MaxDriverSpeed < 0.001) m.MaxDriverSpeed = 3;
    m.TimeStep = degrees * kPi / (m.MaxDriverSpeed * 180);
    if (m.ProxyDrive.Active > 0) m.TimeStep /= 10;
}

void ReplayPlan(Mechanism& m) {
    // Driving sliders are placed before the loop because steps may build on their points.
    PlaceDriverSliders(m);
    const int n = m.Plan.PlanLength;
    // The loop does not stop at a failed group; StepMotion reads AssemblyFailed afterwards.
    for (int i = 1; i <= n; ++i) SolveStep(m, i);
}

namespace {

// Reciprocating mode: every driver turns round and starts one step on the far
// side of the frame that failed.
void ReverseDrivers(Mechanism& m) {
    const double dt = m.TimeStep;
    for (int b : m.DriverBars) {
        BarRec& bar = m.Bars[b];
        bar.Omega = -bar.Omega;
        bar.Alpha = -bar.Alpha;
        // Omega must already be reversed here. From 1.0 with Omega 2 and dt 0.1 the failed frame
        // stood at 1.2, and 1.2 - 0.4 gives 0.8.
        bar.Angle += 2 * dt * bar.Omega;
    }
    for (int s : m.DriverSliders) {
        SliderRec& sl = m.Sliders[s];
        sl.Velocity = -sl.Velocity;
        sl.Accel = -sl.Accel;
        sl.Position += 2 * dt * sl.Velocity;
    }
    for (int g : m.DriverGears) {
        GearRec& gear = m.Gears[g];
        gear.Omega = -gear.Omega;
        gear.Alpha = -gear.Alpha;
        gear.Angle += 2 * dt * gear.Omega;
    }
}

}  // namespace

void AdvanceDrivers(Mechanism& m) {
    const double dt = m.TimeStep;
    const bool proxy = m.ProxyDrive.Active > 0;
    for (int b : m.DriverBars) m.Bars[b].Angle += dt * m.Bars[b].Omega;
    for (int s : m.DriverSliders) m.Sliders[s].Position += dt * m.Sliders[s].Velocity;
    for (int g : m.DriverGears)
        if (!proxy || g != m.ProxyDrive.Gear) m.Gears[g].Angle += dt * m.Gears[g].Omega;
    // The proxied gear was skipped in the loop above and is handled here, after the other drivers
    // have moved.
    if (proxy) CalibrateProxyBar(m, m.ProxyDrive.ProxyBar, m.ProxyDrive.Gear);
}

void RunFrameChecks(Mechanism& m) {
    CheckBarLengths(m);
    CheckFixAngles(m);
    CheckMeshDistances(m);
    CheckMeshSpeeds(m);
}

StepOutcome StepMotion(Mechanism& m) {
    AdvanceDrivers(m);
    ReplayPlan(m);
    RunFrameChecks(m);
    m.FrameReversed = false;
    if (!m.AssemblyFailed) return StepOutcome::Good;
    if (!m.ReciprocatingMode) return StepOutcome::Failed;
    // Cleared only in this mode; on the Failed path the flag stays set for the caller.
    m.AssemblyFailed = false;
    m.FrameReversed = true;
    ReverseDrivers(m);
    return StepOutcome::Reversed;
}

}  // namespace tavolin
