// Four-bar, slider-crank and guide-bar loops: recognition from the solve
// plan, Grashof class, transmission angles, stroke and time ratio.
#include "core/plots/cycle_loops.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/engine.h"
#include "core/model/format.h"
#include "core/plots/cycle_table.h"

namespace tavolin {

namespace {

constexpr double kDegree = kPi / 180;

double Distance(const Mechanism& m, int p, int q) {
    return std::hypot(m.Points[p].X - m.Points[q].X, m.Points[p].Y - m.Points[q].Y);
}

bool IsFixedPoint(const Mechanism& m, int p) { return m.Points.inUse(p) && m.Points[p].IsFixed; }

// A driving bar turning about a fixed pivot at one end: its pivot and its pin.
bool CrankEnds(const Mechanism& m, int bar, int& pivot, int& pin) {
    if (!m.Bars.inUse(bar)) return false;
    const BarRec& b = m.Bars[bar];
    if (IsFixedPoint(m, b.EndA) && !IsFixedPoint(m, b.EndB)) {
        pivot = b.EndA;
        pin = b.EndB;
        return true;
    }
    if (IsFixedPoint(m, b.EndB) && !IsFixedPoint(m, b.EndA)) {
        pivot = b.EndB;
        pin = b.EndA;
        return true;
    }
    return false;
}

// The driving crank whose pin is `point` (0 when none).
int CrankAt(const Mechanism& m, int point, int& pivot) {
    for (Ref b : m.DriverBars) {
        int pv = 0, pin = 0;
        if (CrankEnds(m, b, pv, pin) && pin == point) {
            pivot = pv;
            return b;
        }
    }
    return 0;
}

// RRR dyad closing on a fixed pivot, driven at its other known end by a crank.
bool FourBarFrom(const Mechanism& m, const DyadRRRRow& r, Loop& l) {
    for (int side = 0; side < 2; ++side) {
        const int pin = side ? r.R : r.P, ground = side ? r.P : r.R;
        int pivot = 0;
        const int crank = IsFixedPoint(m, ground) ? CrankAt(m, pin, pivot) : 0;
        if (!crank) continue;
        l.Kind = LoopKind::FourBar;
        l.Crank = crank;
        l.Coupler = side ? r.Bar2 : r.Bar1;
        l.Output = side ? r.Bar1 : r.Bar2;
        l.Pivot = pivot;
        l.Pin = pin;
        l.Joint = r.Q;
        l.OutputPivot = ground;
        l.A = Distance(m, pivot, pin);
        l.B = Distance(m, pin, r.Q);
        l.C = Distance(m, r.Q, ground);
        l.D = Distance(m, pivot, ground);
        return true;
    }
    return false;
}

// The block's path direction (unit vector along the track).
void TrackDirection(const Mechanism& m, int track, double& ux, double& uy) {
    const BarRec& t = m.Bars[track];
    const double dx = m.Points[t.EndB].X - m.Points[t.EndA].X, dy = m.Points[t.EndB].Y - m.Points[t.EndA].Y;
    const double len = std::hypot(dx, dy);
    ux = len > 0 ? dx / len : 1;
    uy = len > 0 ? dy / len : 0;
}

bool SliderCrankFrom(const Mechanism& m, const DyadRRPRow& r, Loop& l) {
    if (!m.Bars.inUse(r.Guide) || !m.Bars[r.Guide].IsTrack) return false;
    int pivot = 0;
    const int crank = CrankAt(m, r.P, pivot);
    if (!crank) return false;
    l.Kind = LoopKind::SliderCrank;
    l.Crank = crank;
    l.Coupler = r.Bar;
    l.Output = r.Slider;
    l.Pivot = pivot;
    l.Pin = r.P;
    l.Joint = r.Q;
    l.A = Distance(m, pivot, r.P);
    l.B = Distance(m, r.P, r.Q);
    double ux, uy;
    TrackDirection(m, r.Guide, ux, uy);
    // Offset of the pivot from the line the pin Q runs on.
    l.E = ux * (m.Points[pivot].Y - m.Points[r.Q].Y) - uy * (m.Points[pivot].X - m.Points[r.Q].X);
    return true;
}

bool GuideBarFrom(const Mechanism& m, const DyadRPRRow& r, Loop& l) {
    if (r.Arm != 0 || !IsFixedPoint(m, r.Pivot)) return false;
    int pivot = 0;
    const int crank = CrankAt(m, r.Pin, pivot);
    if (!crank) return false;
    l.Kind = LoopKind::GuideBar;
    l.Crank = crank;
    l.Output = r.Guide;
    l.Pivot = pivot;
    l.Pin = r.Pin;
    l.OutputPivot = r.Pivot;
    l.A = Distance(m, pivot, r.Pin);
    l.D = Distance(m, pivot, r.Pivot);
    return true;
}

Text Deg(double v) { return Verbatim(FormatNumber(v, "0.00") + "°"); }
Text Len(double v) { return Verbatim(FormatSignificant(v, 5)); }
Text BarName(const Mechanism& m, int b) { return NameText(ElementTitle(m, CycleElement::Bar, b)); }

// Acute angle in degrees between two directions.
double AcuteAngle(double ax, double ay, double bx, double by) {
    const double c = std::abs(ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    return std::acos(std::min(1.0, c)) / kDegree;
}

// The channels one loop needs: the crank's angle, the output, and the pin and
// joint positions for the transmission angle.
std::vector<CycleChannel> LoopChannels(const Loop& l) {
    using Q = CycleQuantity;
    std::vector<CycleChannel> c = {{CycleElement::Bar, l.Crank, Q::Angle}};
    if (l.Kind == LoopKind::SliderCrank)
        c.push_back({CycleElement::Slider, l.Output, Q::Position});
    else
        c.push_back({CycleElement::Bar, l.Output, Q::Angle});
    if (l.Kind != LoopKind::GuideBar)
        for (int p : {l.Pin, l.Joint})
            for (Q q : {Q::X, Q::Y}) c.push_back({CycleElement::Point, p, q});
    return c;
}

// Transmission angle at each sample: between coupler and rocker (four-bar),
// or between the coupler and the normal of the block's path (slider-crank).
std::vector<double> TransmissionAngles(const Mechanism& m, const Loop& l, const CycleResult& cy,
                                       std::size_t first) {
    const std::vector<double>&ax = cy.Values[first], &ay = cy.Values[first + 1];
    const std::vector<double>&bx = cy.Values[first + 2], &by = cy.Values[first + 3];
    double ux = 0, uy = 0;
    if (l.Kind == LoopKind::SliderCrank) TrackDirection(m, m.Sliders[l.Output].Guide, ux, uy);
    std::vector<double> g(ax.size());
    for (std::size_t k = 0; k < g.size(); ++k) {
        const double cx = ax[k] - bx[k], cyv = ay[k] - by[k];  // joint to pin
        if (l.Kind == LoopKind::FourBar) {
            const double rx = m.Points[l.OutputPivot].X - bx[k], ry = m.Points[l.OutputPivot].Y - by[k];
            g[k] = AcuteAngle(cx, cyv, rx, ry);
        } else {
            g[k] = 90 - AcuteAngle(cx, cyv, ux, uy);
        }
    }
    return g;
}

LoopFigures Measure(const Mechanism& m, const Loop& l, const CycleResult& cy, std::size_t first) {
    LoopFigures f;
    // Crank travel from the cycle's start, along its motion.
    std::vector<double> travel = cy.Values[first];
    const double start = travel.front();
    for (double& t : travel) t = std::abs(t - start);
    if (l.Kind != LoopKind::GuideBar) {
        const CurveExtremes e = FindExtremes(travel, TransmissionAngles(m, l, cy, first + 2));
        f.HasTransmission = true;
        f.TransmissionMin = e.Min.Value;
        f.TransmissionMinAt = e.Min.At;
        f.TransmissionMax = e.Max.Value;
        f.TransmissionMaxAt = e.Max.At;
    }
    const std::vector<double>& out = cy.Values[first + 1];
    const bool fullTurn = cy.End == CycleEnd::FullCycle && travel.back() > 359.999;
    const bool returns = std::abs(out.back() - out.front()) < 1e-6 * (1 + std::abs(out.front()));
    if (!fullTurn || !returns || out.size() < 4) return f;
    const CurveExtremes e = FindExtremes(travel, out);
    f.Reciprocating = true;
    f.Stroke = e.Max.Value - e.Min.Value;
    f.ForwardCrank = std::fmod(e.Max.At - e.Min.At + 360, 360);
    f.ReturnCrank = 360 - f.ForwardCrank;
    const double slow = std::max(f.ForwardCrank, f.ReturnCrank);
    f.LimitAngle = slow - 180;
    f.TimeRatio = slow / (360 - slow);
    return f;
}

Text GrashofText(GrashofClass c) {
    switch (c) {
        case GrashofClass::CrankRocker: return Tr("满足杆长条件，最短杆为连架杆：曲柄摇杆机构");
        case GrashofClass::DoubleCrank: return Tr("满足杆长条件，最短杆为机架：双曲柄机构");
        case GrashofClass::DoubleRocker: return Tr("满足杆长条件，最短杆为连杆：双摇杆机构");
        case GrashofClass::ChangePoint: return Tr("最短杆与最长杆之和等于其余两杆之和：变点机构");
        case GrashofClass::NonGrashof: return Tr("不满足杆长条件，没有曲柄：双摇杆机构");
    }
    return {};
}

// The summary lines; an element named after its role stands in brackets:
// "曲柄（杆 1）".
void Describe(const Mechanism& m, LoopReport& r) {
    const Loop& l = r.Loop;
    const LoopFigures& f = r.Figures;
    std::vector<Text>& lines = r.Lines;
    switch (l.Kind) {
        case LoopKind::FourBar: {
            lines.push_back(Tr("铰链四杆机构：曲柄（%1），连杆（%2），摇杆（%3）",
                               {BarName(m, l.Crank), BarName(m, l.Coupler), BarName(m, l.Output)}));
            lines.push_back(Tr("机架 %1，曲柄 %2，连杆 %3，摇杆 %4", {Len(l.D), Len(l.A), Len(l.B), Len(l.C)}));
            const double s = std::min({l.A, l.B, l.C, l.D}), big = std::max({l.A, l.B, l.C, l.D});
            lines.push_back(Tr("最短杆＋最长杆 = %1，其余两杆之和 = %2",
                               {Len(s + big), Len(l.A + l.B + l.C + l.D - s - big)}));
            lines.push_back(GrashofText(ClassifyFourBar(l.A, l.B, l.C, l.D)));
            break;
        }
        case LoopKind::SliderCrank: {
            const bool central = std::abs(l.E) < 1e-9 * (l.A + l.B);
            const std::vector<Text> names = {BarName(m, l.Crank), BarName(m, l.Coupler),
                                             NameText(ElementTitle(m, CycleElement::Slider, l.Output))};
            lines.push_back(central ? Tr("对心曲柄滑块机构：曲柄（%1），连杆（%2），滑块（%3）", names)
                                    : Tr("偏置曲柄滑块机构：曲柄（%1），连杆（%2），滑块（%3）", names));
            lines.push_back(Tr("曲柄 %1，连杆 %2，偏距 %3", {Len(l.A), Len(l.B), Len(std::abs(l.E))}));
            lines.push_back(l.A + std::abs(l.E) < l.B ? Tr("曲柄＋偏距 < 连杆：曲柄能整周转动")
                                                      : Tr("曲柄＋偏距 ≥ 连杆：曲柄不能整周转动"));
            break;
        }
        case LoopKind::GuideBar: {
            const std::vector<Text> names = {BarName(m, l.Crank), BarName(m, l.Output)};
            lines.push_back(l.A < l.D ? Tr("摆动导杆机构：曲柄（%1），导杆（%2）", names)
                                      : Tr("转动导杆机构：曲柄（%1），导杆（%2）", names));
            lines.push_back(Tr("曲柄 %1，机架 %2", {Len(l.A), Len(l.D)}));
            break;
        }
    }
    if (f.HasTransmission)
        lines.push_back(Tr("传动角：最小 %1（曲柄转过 %2），最大 %3（曲柄转过 %4）",
                           {Deg(f.TransmissionMin), Deg(f.TransmissionMinAt), Deg(f.TransmissionMax),
                            Deg(f.TransmissionMaxAt)}));
    if (!f.Reciprocating) return;
    if (l.Kind == LoopKind::SliderCrank)
        lines.push_back(Tr("滑块行程 H = %1", {Len(f.Stroke)}));
    else if (l.Kind == LoopKind::FourBar)
        lines.push_back(Tr("摇杆摆角 ψ = %1", {Deg(f.Stroke)}));
    else
        lines.push_back(Tr("导杆摆角 ψ = %1", {Deg(f.Stroke)}));
    lines.push_back(Tr("极位夹角 θ = %1，行程速比系数 K = %2",
                       {Deg(f.LimitAngle), Verbatim(FormatNumber(f.TimeRatio, "0.000"))}));
    lines.push_back(Tr("两个行程的曲柄转角：%1（去程），%2（回程）", {Deg(f.ForwardCrank), Deg(f.ReturnCrank)}));
}

}  // namespace

GrashofClass ClassifyFourBar(double crank, double coupler, double rocker, double frame) {
    const double links[4] = {crank, coupler, rocker, frame};
    const double s = *std::min_element(links, links + 4), l = *std::max_element(links, links + 4);
    const double rest = crank + coupler + rocker + frame - s - l;
    const double tol = 1e-9 * (s + l);
    if (s + l > rest + tol) return GrashofClass::NonGrashof;
    if (s + l > rest - tol) return GrashofClass::ChangePoint;
    if (frame == s) return GrashofClass::DoubleCrank;
    if (coupler == s) return GrashofClass::DoubleRocker;
    return GrashofClass::CrankRocker;
}

std::vector<Loop> RecognizeLoops(const Mechanism& m) {
    std::vector<Loop> loops;
    const SolvePlan& p = m.Plan;
    for (int i = 1; i <= p.PlanLength; ++i) {
        const int row = p.PlanRows[static_cast<std::size_t>(i)];
        Loop l;
        bool found = false;
        switch (p.PlanKinds[static_cast<std::size_t>(i)]) {
            case kStepDyadRRR: found = FourBarFrom(m, p.DyadRRR[row], l); break;
            case kStepDyadRRP: found = SliderCrankFrom(m, p.DyadRRP[row], l); break;
            case kStepDyadRPR: found = GuideBarFrom(m, p.DyadRPR[row], l); break;
            default: break;
        }
        if (found) loops.push_back(l);
    }
    return loops;
}

std::vector<LoopReport> AnalyseLoops(const Mechanism& m, double stepDegrees) {
    Mechanism planned = m;
    planned.ReciprocatingMode = false;
    ResetAnalysis(planned);
    PlanMotion(planned);
    if (!planned.AnalysisOk || planned.AssemblyFailed) return {};
    const std::vector<Loop> loops = RecognizeLoops(planned);
    if (loops.empty()) return {};
    CycleRequest request;
    request.StepDegrees = stepDegrees;
    std::vector<std::size_t> first;
    for (const Loop& l : loops) {
        first.push_back(request.Channels.size());
        for (const CycleChannel& c : LoopChannels(l)) request.Channels.push_back(c);
    }
    const CycleResult cycle = ComputeCycle(m, request);
    if (!cycle.Ok || cycle.count() < 2) return {};
    std::vector<LoopReport> reports;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        LoopReport r{loops[i], Measure(planned, loops[i], cycle, first[i]), {}};
        Describe(planned, r);
        reports.push_back(std::move(r));
    }
    return reports;
}

}  // namespace tavolin
