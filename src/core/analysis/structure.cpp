// The structure analysis: the planar count of degrees of freedom, the solve
// plan read back as groups, and what a plan that could not finish lacks.
#include "core/analysis/structure.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/model/engine_messages.h"
#include "core/model/queries.h"
#include "core/analysis/rigid.h"

namespace tavolin {
namespace {

// Bodies for the count: node 0 is the frame, then one node per bar, slider
// and gear; welds, gear fixes, tracks and extension bars join nodes.
class Bodies {
public:
    // A union-find over all elements: every node starts as its own root, and each rigid connection
    // below merges two sets. The welds are complete once the constructor returns, so later callers
    // can compare roots directly. The mechanism is held by reference and must outlive this object.
    explicit Bodies(const Mechanism& m)
        : m_(m), parent_(1 + m.Bars.count() + m.Sliders.count() + m.Gears.count()) {
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int b = 1; b <= m.Bars.count(); ++b)
            if (m.Bars[b].IsTrack) join(0, bar(b));
        for (int s = 1; s <= m.Sliders.count(); ++s) {
            const SliderRec& sl = m.Sliders[s];
            // A slider without an extension has the same point at both ends, so there is no bar to
            // look up.
            if (sl.ExtPoint == sl.Point) continue;
            const int e = FindBarByEnds(m, sl.ExtPoint, sl.Point);
            if (e >= 1) join(slider(s), bar(e));
        }
        // Both indices are checked before use because they become positions in parent_ directly.
        for (const BarFixRec& f : m.BarFixes)
            if (m.Bars.inUse(f.BarA) && m.Bars.inUse(f.BarB)) join(bar(f.BarA), bar(f.BarB));
        for (const GearFixRec& f : m.GearFixes)
            if (m.Bars.inUse(f.Bar) && m.Gears.inUse(f.Gear)) join(bar(f.Bar), gear(f.Gear));
    }

    // Nodes are laid out as frame, bars, sliders, gears. With 4 bars, 2 sliders and 1 gear the
    // frame is 0, the bars are 1 to 4, the sliders 5 and 6, and the gear is 7.
    int bar(int b) const { return b; }
    int slider(int s) const { return m_.Bars.count() + s; }
    int gear(int g) const { return m_.Bars.count() + m_.Sliders.count() + g; }
    // Points each visited node at its grandparent while walking up, which shortens later walks.
    // That write is why the method, and everything that calls it, cannot be const.
    int root(int n) {
        while (parent_[static_cast<std::size_t>(n)] != n) n = parent_[static_cast<std::size_t>(n)] =
            parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(n)])];
        return n;
    }
    // Merging works on roots, so it may be called in any order and repeatedly. join(3, 0) swaps
    // the two and sets parent_[3] to 0; with the opposite link the frame would hang under node 3
    // and moving() would count it as a moving body.
    void join(int a, int b) {
        a = root(a);
        b = root(b);
        if (a == b) return;
        // The frame stays its own root.
        if (b == 0) std::swap(a, b);
        parent_[static_cast<std::size_t>(b)] = a;
    }
    // Counts the sets other than the frame's. Four bars of which one is a track, with no welds,
    // give 3.
    int moving() {
        int n = 0;
        for (int i = 1; i < static_cast<int>(parent_.size()); ++i)
            if (root(i) == i) ++n;
        return n;
    }

private:
    const Mechanism& m_;
    std::vector<int> parent_;
};

// The bodies meeting at every point, each point's list without repeats.
std::vector<std::vector<int>> BodiesAtPoints(const Mechanism& m, Bodies& bodies) {
    // Indexed by point number, so slot 0 stays empty.
    std::vector<std::vector<int>> at(static_cast<std::size_t>(m.Points.count() + 1));
    auto add = [&](int point, int node) {
        if (!m.Points.inUse(point)) return;
        auto& v = at[static_cast<std::size_t>(point)];
        // Storing the root instead of the node makes welded members count once: two bars fixed
        // together at a point are a single body there and form no joint between them.
        const int r = bodies.root(node);
        if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
    };
    // A fixed point brings in the frame as a body, so one bar pinned there already gives two
    // bodies and hence one revolute joint.
    for (int p = 1; p <= m.Points.count(); ++p)
        if (m.Points[p].IsFixed) add(p, 0);
    for (int b = 1; b <= m.Bars.count(); ++b) {
        // A track belongs to the frame, but its ends do not enter the frame at a point; only
        // IsFixed does that.
        if (m.Bars[b].IsTrack) continue;
        add(m.Bars[b].EndA, bodies.bar(b));
        add(m.Bars[b].EndB, bodies.bar(b));
    }
    // A point carried along a bar joins that bar to whatever else is pinned there, even though it
    // is not one of the bar's ends.
    for (const ArbPointRec& a : m.ArbPoints)
        if (m.Bars.inUse(a.Bar)) add(a.Point, bodies.bar(a.Bar));
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        // Without an extension both calls name the same point and the second is dropped as a
        // repeat.
        add(m.Sliders[s].Point, bodies.slider(s));
        add(m.Sliders[s].ExtPoint, bodies.slider(s));
    }
    for (int g = 1; g <= m.Gears.count(); ++g) add(m.Gears[g].Center, bodies.gear(g));
    return at;
}

ElementId P(int i) { return {kElementPoint, i}; }
ElementId B(int i) { return {kElementBar, i}; }
ElementId S(int i) { return {kElementSlider, i}; }
ElementId G(int i) { return {kElementGear, i}; }

// Adds what is not there yet and not among `except`.
void AddNew(std::vector<ElementId>& v, std::initializer_list<ElementId> items,
            const std::vector<ElementId>& except = {}) {
    for (const ElementId& e : items) {
        // An index below 1 stands for an absent element, so callers can pass optional columns
        // unchecked.
        if (e.Index < 1) continue;
        if (std::find(v.begin(), v.end(), e) != v.end()) continue;
        // Keeps a needed element out of the determined list. In a bar-end step where Bar equals
        // RefBar, the bar is listed as needed and only the far point as determined.
        if (std::find(except.begin(), except.end(), e) != except.end()) continue;
        v.push_back(e);
    }
}

// What step n of the plan determines and what it needs.
PlanGroup GroupOf(const Mechanism& m, int n) {
    // Each case fills Needs before Determines, because Needs is passed as the exclusion list.
    // Reversing the two calls would let known elements appear as results.
    const SolvePlan& p = m.Plan;
    PlanGroup g;
    g.Step = n;
    g.Kind = p.PlanKinds[static_cast<std::size_t>(n)];
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    auto& d = g.Determines;
    auto& k = g.Needs;
    switch (g.Kind) {
        case kStepBarEnd: {
            const BarEndRow& s = p.BarEnd[r];
            AddNew(k, {P(s.Joint), B(s.RefBar)});
            AddNew(d, {P(s.Far), B(s.Bar)}, k);
            break;
        }
        case kStepDyadRRR: {
            const DyadRRRRow& s = p.DyadRRR[r];
            // The outer joints P and R are known; the inner joint Q and both bars follow from
            // them.
            AddNew(k, {P(s.P), P(s.R)});
            AddNew(d, {P(s.Q), B(s.Bar1), B(s.Bar2)}, k);
            break;
        }
        case kStepDyadRRP: {
            const DyadRRPRow& s = p.DyadRRP[r];
            AddNew(k, {P(s.P), B(s.Guide)});
            // Q and the slider's Point may be the same point, in which case it is listed once.
            AddNew(d, {P(s.Q), P(m.Sliders[s.Slider].Point), B(s.Bar), S(s.Slider)}, k);
            break;
        }
        case kStepDyadRPR: {
            const DyadRPRRow& s = p.DyadRPR[r];
            AddNew(k, {P(s.Pin), P(s.Pivot)});
            // Unlike the dyad above, the guide is a result here: the pin and the pivot are known,
            // and the guide turns to suit them.
            AddNew(d, {P(s.Block), P(s.Joint), P(s.FarEnd), B(s.Guide), B(s.Arm), S(s.Slider)}, k);
            break;
        }
        case kStepDyadPRP: {
            const DyadPRPRow& s = p.DyadPRP[r];
            AddNew(k, {B(s.Guide1), B(s.Guide2)});
            AddNew(d, {P(m.Sliders[s.Slider1].ExtPoint), P(m.Sliders[s.Slider1].Point),
                       P(m.Sliders[s.Slider2].Point), S(s.Slider1), S(s.Slider2)}, k);
            break;
        }
        case kStepDyadRPP: {
            const DyadRPPRow& s = p.DyadRPP[r];
            AddNew(k, {P(m.Sliders[s.Slider1].ExtPoint), B(s.Guide)});
            // The carried guide is slider 2's extension bar: one body with it.
            AddNew(d, {P(m.Sliders[s.Slider1].Point), P(m.Sliders[s.Slider2].Point), S(s.Slider1),
                       S(s.Slider2)}, k);
            break;
        }
        case kStepBarFromPoints: {
            const BarFromPointsRow& s = p.BarFromPoints[r];
            AddNew(k, {P(s.Point1), P(s.Point2)});
            // Both ends are offered and the known ones fall out. For a bar with ends 3 and 4
            // located by points 3 and 9, points 3 and 9 are needed, and the bar and point 4 are
            // determined.
            AddNew(d, {B(s.Bar), P(m.Bars[s.Bar].EndA), P(m.Bars[s.Bar].EndB)}, k);
            break;
        }
        case kStepArbPoint: {
            const ArbPointRec& a = m.ArbPoints[p.ArbPoint[r].Record];
            AddNew(k, {P(a.RefPoint), B(a.Bar)});
            AddNew(d, {P(a.Point)}, k);
            break;
        }
        case kStepArbPointBar: {
            const ArbPointRec& a = m.ArbPoints[p.ArbPointBar[r].Record];
            AddNew(k, {P(a.Point), B(a.Bar)});
            // RefPoint is one of the two ends, so listing both ends covers it together with the
            // far one.
            AddNew(d, {P(m.Bars[a.Bar].EndA), P(m.Bars[a.Bar].EndB)}, k);
            break;
        }
        case kStepGearMesh:
            AddNew(k, {G(p.GearMesh[r].KnownGear)});
            AddNew(d, {G(p.GearMesh[r].DrivenGear)}, k);
            break;
        case kStepGearMeshOnCarrier: {
            const GearMeshOnCarrierRow& s = p.GearMeshOnCarrier[r];
            AddNew(k, {G(s.KnownGear), B(s.Carrier)});
            AddNew(d, {G(s.DrivenGear)}, k);
            break;
        }
        case kStepGearBarFix: {
            const GearBarFixRow& s = p.GearBarFix[r];
            const GearFixRec& f = m.GearFixes[s.Fix];
            // The same flag that steers the solver decides which member is needed and which is
            // determined.
            if (s.GearToBar) {
                AddNew(k, {G(f.Gear)});
                AddNew(d, {B(f.Bar)}, k);
            } else {
                AddNew(k, {B(f.Bar)});
                AddNew(d, {G(f.Gear)}, k);
            }
            break;
        }
        case kStepGearOnCarrier: {
            // A gear on a known centre, turning as given or relative to a bar.
            const GearRec& gear = m.Gears[p.GearOnCarrier[r].Gear];
            AddNew(k, {P(gear.Center)});
            if (gear.IsRelative) AddNew(k, {B(gear.RefBar)});
            AddNew(d, {G(p.GearOnCarrier[r].Gear)}, k);
            break;
        }
        case kStepBarFixedAngle:
            // This step places no point, so only bars are listed.
            AddNew(k, {B(p.BarFixedAngle[r].RefBar)});
            AddNew(d, {B(p.BarFixedAngle[r].Bar)}, k);
            break;
        case kStepGearPairCarrier: {
            const GearPairCarrierRow& s = p.GearPairCarrier[r];
            AddNew(k, {G(s.GearA), G(s.GearB)});
            AddNew(d, {B(s.Carrier)}, k);
            break;
        }
        default:
            break;
    }
    return g;
}

Text Count(int n) { return Verbatim(std::to_string(n)); }

// An engine message (a refusal, the capacity), translated as the engine's.
Text EngineMessageText(const std::string& message) { return Tr(message.c_str()); }

Text CauseOf(const Mechanism& planned, const MechanismStructure& s) {
    // The tests run from the most specific cause to the most general, and the first that applies
    // wins. GroupFailed, PlanMessage, Drivers and Dof must therefore be filled in before this is
    // called.
    if (s.GroupFailed) return ExplainCheckFailure(planned);
    // Only the capacity message is repeated as the cause; other planning messages fall through to
    // the comparison of drivers and freedom.
    if (!s.PlanMessage.empty() && s.PlanMessage == PlanCapacityMessage().Text) return EngineMessageText(s.PlanMessage);
    if (s.Drivers == 0) return Tr("没有原动件：请给一根杆、一个滑块或一个齿轮输入运动参数");
    // With f = 2 and one driver, the text reports that 1 more is needed. The last return is
    // reached only when the two numbers are equal.
    const int f = s.Dof.Value;
    if (s.Drivers < f)
        return Tr("原动件太少：自由度数为 %1，原动件只有 %2 个，还需要 %3 个原动件",
                  {Count(f), Count(s.Drivers), Count(f - s.Drivers)});
    if (s.Drivers > f)
        return Tr("原动件太多：自由度数为 %1，原动件却有 %2 个，机构运动不确定或被卡死",
                  {Count(f), Count(s.Drivers)});
    return Tr("自由度数与原动件数相等，但余下部分不是由二级杆组组成（例如三级杆组或多杆回路），不能逐组求解");
}

}  // namespace

DegreesOfFreedom CountDegreesOfFreedom(const Mechanism& m) {
    // All welds are made here, before any joint is counted; otherwise the members of one rigid
    // body would count as jointed to each other.
    Bodies bodies(m);
    DegreesOfFreedom d;
    // A point where k bodies meet counts k - 1 revolute joints: three separate bars on one pin
    // give 2.
    for (const auto& at : BodiesAtPoints(m, bodies))
        if (at.size() > 1) d.Revolute += static_cast<int>(at.size()) - 1;
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        const int g = m.Sliders[s].Guide;
        // A slider rigidly connected to its own guide cannot slide on it, so it adds no sliding
        // pair.
        if (m.Bars.inUse(g) && bodies.root(bodies.bar(g)) != bodies.root(bodies.slider(s)))
            ++d.Prismatic;
    }
    d.HigherPairs = m.GearMeshes.count();
    d.MovingBodies = bodies.moving();
    // A crank, a coupler and a block on a track are 3 moving bodies with 3 revolute joints and 1
    // sliding pair: 3 * 3 - 2 * 4 = 1.
    d.Value = 3 * d.MovingBodies - 2 * (d.Revolute + d.Prismatic) - d.HigherPairs;
    return d;
}

MechanismStructure AnalyseStructure(const Mechanism& m) {
    MechanismStructure s;
    // Resetting and planning write into the tables, so they run on a heap copy and the caller's
    // mechanism stays as it was.
    auto copy = std::make_unique<Mechanism>(m);
    ResetAnalysis(*copy);
    s.Drivers = copy->DriverBars.count() + copy->DriverSliders.count() + copy->DriverGears.count();
    UserMessage refusal;
    s.Planned = CheckStructure(*copy, refusal);
    // Counted before the early return, so a refused mechanism still reports its degrees of
    // freedom.
    s.Dof = CountDegreesOfFreedom(*copy);
    if (!s.Planned) {
        s.PlanMessage = refusal.Text;
        // CauseOf is used for a refusal only when nothing drives the mechanism; otherwise the
        // refusal text is itself the cause.
        s.Cause = s.Drivers == 0 ? CauseOf(*copy, s) : EngineMessageText(refusal.Text);
        return s;
    }
    // CheckStructure received the copy as writable, so the flags are brought back to their
    // starting state before planning.
    ResetAnalysis(*copy);
    const PlanOutcome out = PlanMotion(*copy);
    if (out.HasMessage) s.PlanMessage = out.Message.Text;
    s.Complete = copy->AnalysisOk;
    s.GroupFailed = copy->AssemblyFailed;
    s.Failure = copy->FailureRecord;
    if (copy->ProxyDrive.Active > 0) {
        s.ProxyBar = copy->ProxyDrive.ProxyBar;
        s.ProxyGear = copy->ProxyDrive.Gear;
    }
    // Recorded for an unfinished plan too, which shows how far the solution got.
    for (int n = 1; n <= copy->Plan.PlanLength; ++n) s.Groups.push_back(GroupOf(*copy, n));
    if (s.Complete) return s;
    // Reads the flags planning left behind. Undetermined sliders are not listed.
    for (int i = 1; i <= copy->Points.count(); ++i)
        if (!copy->Points[i].Known) s.Undetermined.push_back(P(i));
    for (int i = 1; i <= copy->Bars.count(); ++i)
        if (!copy->Bars[i].Solved) s.Undetermined.push_back(B(i));
    for (int i = 1; i <= copy->Gears.count(); ++i)
        if (!copy->Gears[i].Solved) s.Undetermined.push_back(G(i));
    // Comes last because CauseOf reads the fields set above.
    s.Cause = CauseOf(*copy, s);
    return s;
}

std::string ElementIdName(const Mechanism& m, const ElementId& e) {
    switch (e.Kind) {
        case kElementPoint: return PointName(m, e.Index);
        case kElementBar: return BarName(m, e.Index);
        case kElementSlider: return SliderName(m, e.Index);
        case kElementGear: return GearName(e.Index);
        default: return std::string();
    }
}

Text ElementList(const Mechanism& m, const std::vector<ElementId>& elements) {
    std::vector<Text> names;
    for (const ElementId& e : elements) names.push_back(NameText(ElementIdName(m, e)));
    return Enumeration(names);
}

Text ExplainPlan(const Mechanism& m, const MechanismStructure& s) {
    if (s.Complete) return Verbatim(std::string());
    // Each later clause wraps the text so far as its %1. After a refusal Undetermined is empty,
    // and the cause follows the counts directly.
    Text text = Tr("自由度 %1，原动件 %2 个", {Count(s.Dof.Value), Count(s.Drivers)});
    if (!s.Undetermined.empty()) text = Tr("%1；未能确定：%2", {text, ElementList(m, s.Undetermined)});
    if (!s.Cause.empty()) text = Tr("%1；可能的原因：%2", {text, s.Cause});
    return text;
}

}  // namespace tavolin
