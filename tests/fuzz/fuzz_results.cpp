// Fuzz target: what a loaded mechanism reaches beyond the motion. The
// structure and its text, as the structure window reads them; the picture's
// framing at three shapes, drawn; then, planned as "完 成" plans it, the
// exact limit search forward and backward (and the mechanism at each limit),
// the limit a stopped or reversed motion meets, a coarse cycle of the first
// point and bar with its frames, and every overlay's geometry for each of the
// first bars selected. Besides the sanitizers, the results must keep their
// stated shape: a framing with finite, positive extent, a limit within the
// reach asked for, a cycle whose channels have a value per sample.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/analysis/cycle.h"
#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/limits.h"
#include "core/analysis/structure.h"
#include "core/drawing/overlays.h"
#include "core/drawing/render.h"
#include "core/drawing/view_scale.h"
#include "core/model/mechanism.h"
#include "core/model/mechanism_file.h"
#include "core/plots/cycle_table.h"
#include "recording_surface.h"

namespace {

using namespace tavolin;

constexpr double kLimitReach = 720;  // ticks: two turns of the first driver
constexpr int kStopTicks = 40;
constexpr int kSelectedBars = 3;

// A broken promise of the code under test: stop as a crash would.
void Require(bool condition) {
    if (!condition) std::abort();
}

bool Finite(const ViewRect& v) {
    return std::isfinite(v.Left) && std::isfinite(v.Right) && std::isfinite(v.Top) &&
           std::isfinite(v.Bottom);
}

void StructureText(const Mechanism& m) {
    const MechanismStructure s = AnalyseStructure(m);
    (void)ExplainPlan(m, s).str();
    for (const PlanGroup& g : s.Groups) {
        (void)StepKindName(g.Kind).str();
        (void)ElementList(m, g.Determines).str();
        (void)ElementList(m, g.Needs).str();
    }
    for (const ElementId& e : s.Undetermined) (void)ElementIdName(m, e);
    (void)s.Cause.str();
}

void Framing(const Mechanism& m) {
    for (const double ratio : {0.5, 4.0 / 3, 3.0}) {
        ViewRect v;
        if (!PictureFrame(m, ratio, v)) continue;
        Require(Finite(v));
        Require(v.Right > v.Left && v.Top > v.Bottom);
        testing::RecordingSurface s;
        ApplyView(s, v);
        RedrawMechanism(m, s);
    }
}

void Overlays(const Mechanism& m) {
    testing::RecordingSurface s;
    ViewRect v;
    if (!PictureFrame(m, 4.0 / 3, v)) return;
    ApplyView(s, v);
    OverlaySettings o;
    o.Velocities = o.Accelerations = o.AccelerationParts = true;
    o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
    SettleOverlayScales(m, o);
    (void)VectorPoints(m, o);
    for (int bar = 1; bar <= std::min(m.Bars.count(), kSelectedBars); ++bar) {
        o.SelectedBar = bar;
        DrawOverlays(m, o, s);
        (void)OverlayRegions(m, o, s, 1);
    }
}

void Limits(const Mechanism& planned) {
    static Mechanism at;
    for (const int direction : {+1, -1}) {
        const LimitResult r = FindLimit(planned, direction, kLimitReach);
        (void)r.explanation.str();
        if (!r.found) continue;
        Require(std::isfinite(r.ticks) && r.ticks >= 0 && r.ticks <= kLimitReach);
        if (CopyAtLimit(planned, direction, r, at)) Overlays(at);
    }
}

// The motion run until it stops (strict) or turns round (reciprocating), and
// the limit it met.
void StopLimit(const Mechanism& planned) {
    static Mechanism m, at;
    for (const bool reciprocating : {false, true}) {
        m = planned;
        m.ReciprocatingMode = reciprocating;
        for (int t = 0; t < kStopTicks; ++t) {
            const StepOutcome out = StepMotion(m);
            if (out == StepOutcome::Failed && !reciprocating) {
                (void)LimitOfStop(m, +1, at).explanation.str();
                break;
            }
            if (out == StepOutcome::Reversed) {
                (void)LimitOfStop(m, -1, at).explanation.str();
                break;
            }
            if (out == StepOutcome::Failed) break;
        }
    }
}

void Cycle(const Mechanism& m) {
    CycleRequest request;
    request.StepDegrees = kMaxCycleStep;
    if (m.Points.count() > 0)
        for (const CycleQuantity q : QuantitiesOf(CycleElement::Point))
            request.Channels.push_back({CycleElement::Point, m.Points.count(), q});
    if (m.Bars.count() > 0)
        for (const CycleQuantity q : QuantitiesOf(CycleElement::Bar))
            request.Channels.push_back({CycleElement::Bar, 1, q});
    const CycleResult c = ComputeCycle(m, request);
    if (!c.Ok) return;
    (void)c.EndExplanation.str();
    (void)c.StartExplanation.str();
    const std::size_t n = c.Ticks.size();
    Require(c.Time.size() == n && c.Driver1.size() == n);
    Require(c.Values.size() == request.Channels.size());
    for (const auto& values : c.Values) Require(values.size() == n);
    static Mechanism frame;
    for (int k = 0; k < c.count(); k += 7) Require(PositionCopy(c, k, frame));
    Require(!PositionCopy(c, c.count(), frame));
}

// The force curves of the same cycle: the whole mechanism's, the first bar's
// balancing torque; either refused with the force analysis' reason or a
// sample per position, and every extreme found between the samples finite.
void ForceCycle(const Mechanism& m) {
    CycleRequest request;
    request.StepDegrees = kMaxCycleStep;
    for (const CycleQuantity q : QuantitiesOf(CycleElement::Whole))
        request.Channels.push_back({CycleElement::Whole, 0, q});
    if (m.Bars.count() > 0) request.Channels.push_back({CycleElement::Bar, 1, CycleQuantity::BalanceTorque});
    const CycleResult c = ComputeCycle(m, request);
    if (!c.Ok) return;
    const std::size_t n = c.Ticks.size();
    Require(c.PowerResidual.size() == n && c.InputPower.size() == n);
    Require(c.Exact.size() == request.Channels.size());
    for (const auto& e : c.Exact)
        for (const auto* x : {&e.Max, &e.Min})
            if (x->Found) Require(std::isfinite(x->Value) && x->Index >= 0 && x->Index <= static_cast<double>(n));
    (void)CycleCsv(m, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Mechanism file, m;
    file = Mechanism{};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!MechanismFromBytes(file, input).Ok) return 0;
    StructureText(file);
    Framing(file);
    Cycle(file);
    ForceCycle(file);
    m = file;
    ResetAnalysis(m);
    PlanMotion(m);
    if (!m.AnalysisOk || m.AssemblyFailed) return 0;
    SetTimeStep(m, 1);
    Overlays(m);
    Limits(m);
    StopLimit(m);
    return 0;
}
