#include "core/plots/live_paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/analysis/engine.h"

namespace tavolin {

LivePaths ComputeLivePaths(const Mechanism& m, double stepDegrees) {
    LivePaths out;
    std::vector<int> points;
    CycleRequest request;
    request.StepDegrees = stepDegrees;
    request.KeepFrames = false;
    request.SwingStepsFromHere = true;
    for (int p = 1; p <= m.Points.count(); ++p) {
        if (m.Points[p].IsFixed) continue;
        points.push_back(p);
        request.Channels.push_back({CycleElement::Point, p, CycleQuantity::X});
        request.Channels.push_back({CycleElement::Point, p, CycleQuantity::Y});
    }
    const CycleResult cycle = ComputeCycle(m, request);
    if (!cycle.Ok) {
        out.Message = cycle.MessageParts.empty() ? Verbatim(cycle.Message.Text) : cycle.MessageParts;
        return out;
    }
    out.Ok = true;
    out.End = cycle.End;
    out.StartsAtLimit = cycle.StartsAtLimit;
    out.EndExplanation = cycle.EndExplanation;
    for (std::size_t i = 0; i < points.size(); ++i) {
        PointPath path;
        path.Point = points[i];
        path.X = cycle.Values[2 * i];
        path.Y = cycle.Values[2 * i + 1];
        if (path.X.empty()) continue;
        // A point the cycle does not move (a track end) has no path.
        const auto [xl, xh] = std::minmax_element(path.X.begin(), path.X.end());
        const auto [yl, yh] = std::minmax_element(path.Y.begin(), path.Y.end());
        const double extent = std::max(*xh - *xl, *yh - *yl);
        const double size = std::max({std::abs(*xl), std::abs(*xh), std::abs(*yl), std::abs(*yh), 1.0});
        if (extent <= 1e-12 * size) continue;
        out.Paths.push_back(std::move(path));
    }
    // The loops of the mechanism the cycle planned (the copy planned from
    // this drawing), so that it is not planned a second time.
    out.Loops = LoopsOfPlanned(*cycle.Analysed);
    return out;
}

namespace {

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int SideOf(const Mechanism& m, int p, int q, int r) {
    const PointRec &a = m.Points[p], &b = m.Points[q], &c = m.Points[r];
    return Sign((c.X - a.X) * (b.Y - a.Y) - (c.Y - a.Y) * (b.X - a.X));
}

bool InUse(const Mechanism& m, const DrawnBranch& d) {
    for (int p : {d.P, d.Q, d.R, d.A, d.B})
        if (p != 0 && !m.Points.inUse(p)) return false;
    return true;
}

// The branch of d in m's drawing.
int SideOf(const Mechanism& m, const DrawnBranch& d) {
    if (d.Group == BranchGroup::RRR) return SideOf(m, d.P, d.Q, d.R);
    const PointRec &p = m.Points[d.P], &q = m.Points[d.Q], &a = m.Points[d.A], &b = m.Points[d.B];
    const double dot = (q.X - p.X) * (b.X - a.X) + (q.Y - p.Y) * (b.Y - a.Y);
    return Sign(dot);
}

// The group of plan step n with two branches, or false for any other step.
bool BranchOfStep(const Mechanism& m, const SolvePlan& plan, int n, DrawnBranch& d) {
    const int kind = plan.PlanKinds[static_cast<std::size_t>(n)];
    const auto row = static_cast<std::size_t>(plan.PlanRows[static_cast<std::size_t>(n)]);
    auto guideEnds = [&](int guide) {
        if (!m.Bars.inUse(guide)) return false;
        d.A = m.Bars[guide].EndA;
        d.B = m.Bars[guide].EndB;
        return true;
    };
    if (kind == kStepDyadRRR) {
        const DyadRRRRow& r = plan.DyadRRR.Rows[row];
        d = {BranchGroup::RRR, r.P, r.Q, r.R, 0, 0, {r.Bar1, r.Bar2}, 0};
        return true;
    }
    if (kind == kStepDyadRRP) {
        const DyadRRPRow& r = plan.DyadRRP.Rows[row];
        d = {BranchGroup::RRP, r.P, r.Q, 0, 0, 0, {r.Bar, r.Guide}, 0};
        return guideEnds(r.Guide);
    }
    if (kind == kStepDyadRPR) {
        const DyadRPRRow& r = plan.DyadRPR.Rows[row];
        d = {BranchGroup::RPR, r.Pin, r.Pivot, 0, 0, 0, {r.Guide}, 0};
        if (r.Arm >= 1) d.Bars.push_back(r.Arm);
        return guideEnds(r.Guide);
    }
    return false;
}

}  // namespace

std::vector<DrawnBranch> DrawnBranches(const Mechanism& m) {
    std::vector<DrawnBranch> out;
    auto copy = std::make_unique<Mechanism>(m);
    ResetAnalysis(*copy);
    PlanMotion(*copy);
    if (!copy->AnalysisOk) return out;
    const SolvePlan& plan = copy->Plan;
    for (int n = 1; n <= plan.PlanLength; ++n) {
        DrawnBranch d;
        if (!BranchOfStep(m, plan, n, d) || !InUse(m, d)) continue;
        d.Side = SideOf(m, d);
        out.push_back(std::move(d));
    }
    return out;
}

Text BranchChange(const std::vector<DrawnBranch>& before, const Mechanism& now) {
    static const char* const kGroup[] = {"RRR", "RRP", "RPR"};
    for (const DrawnBranch& d : before) {
        if (!InUse(now, d)) continue;
        const int side = SideOf(now, d);
        if (d.Side != 0 && side != d.Side) {
            std::vector<Text> bars;
            for (int b : d.Bars) bars.push_back(NameText(now.Bars.inUse(b) ? now.Bars[b].Name : std::string()));
            return Tr("%1 二级杆组（%2）被拖过两种装配形式相遇的位置，不再是按下时的装配形式：轨迹停在此前",
                      {Verbatim(kGroup[static_cast<int>(d.Group)]), Enumeration(bars)});
        }
    }
    return Text{};
}

double LivePathStep(const Mechanism& m) {
    int moving = 0;
    for (const PointRec& p : m.Points) moving += p.IsFixed ? 0 : 1;
    return std::clamp(std::round(moving / 50.0), kDefaultCycleStep, kMaxCycleStep);
}

void DrawLivePaths(const LivePaths& paths, Surface& s, Color c) {
    if (!paths.Ok) return;
    s.setPenWidth(1);
    s.setDashStyle(DashStyle::Solid);
    s.setFillStyle(FillStyle::Transparent);
    const double mark = std::abs(s.scaleWidth()) / 150;
    for (const PointPath& p : paths.Paths) {
        for (std::size_t k = 1; k < p.X.size(); ++k) s.line(p.X[k - 1], p.Y[k - 1], p.X[k], p.Y[k], c);
        if (paths.End != CycleEnd::FullCycle) s.circle(p.X.back(), p.Y.back(), mark, c);
        if (paths.StartsAtLimit) s.circle(p.X.front(), p.Y.front(), mark, c);
    }
}

namespace {

bool StartsWith(const Text& t, const char* prefix) {
    return t.Source.compare(0, std::strlen(prefix), prefix) == 0;
}

// parts[lo, hi) joined by "；", halves joined recursively: a drawing with
// hundreds of loops gives a tree of depth log n, built and rendered in time
// proportional to its size (a chain joined one part after another is copied
// and rendered again at every part).
Text JoinedBySemicolons(std::vector<Text>& parts, std::size_t lo, std::size_t hi) {
    if (hi - lo == 1) return std::move(parts[lo]);
    const std::size_t mid = lo + (hi - lo) / 2;
    std::vector<Text> halves;
    halves.reserve(2);
    halves.push_back(JoinedBySemicolons(parts, lo, mid));
    halves.push_back(JoinedBySemicolons(parts, mid, hi));
    return Tr("%1；%2", std::move(halves));
}

}  // namespace

Text LiveFiguresText(const std::vector<LoopReport>& loops) {
    std::vector<Text> parts;
    static const char* const kShown[] = {"满足杆长条件", "不满足杆长条件", "最短杆与最长杆之和等于", "最小传动角", "传动角恒为", "滑块行程", "摇杆摆角", "导杆摆角", "极位夹角"};
    for (const LoopReport& r : loops) {
        if (r.Lines.empty()) continue;
        parts.push_back(r.Lines.front());
        for (std::size_t i = 1; i < r.Lines.size(); ++i)
            for (const char* prefix : kShown)
                if (StartsWith(r.Lines[i], prefix)) parts.push_back(r.Lines[i]);
    }
    if (parts.empty()) return Text{};
    return JoinedBySemicolons(parts, 0, parts.size());
}

}  // namespace tavolin
