#include "core/plots/live_paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavolin {

LivePaths ComputeLivePaths(const Mechanism& m, double stepDegrees) {
    LivePaths out;
    std::vector<int> points;
    CycleRequest request;
    request.StepDegrees = stepDegrees;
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
    out.Loops = AnalyseLoops(m);
    return out;
}

double LivePathStep(const Mechanism& m) {
    int moving = 0;
    for (const PointRec& p : m.Points) moving += p.IsFixed ? 0 : 1;
    return std::clamp(moving / 50.0, kDefaultCycleStep, kMaxCycleStep);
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
    Text joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) joined = Tr("%1；%2", {joined, parts[i]});
    return joined;
}

}  // namespace tavolin
