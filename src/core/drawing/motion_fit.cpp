// The whole motion's extent and the view that fits it beside the tool frame.
#include "core/drawing/motion_fit.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/cycle.h"

namespace tavolin {

namespace {

// The first finite point replaces the box instead of widening it, so the zeros it starts with do
// not pull the origin in: (5, 5) then (7, 6) gives 5 to 7 in x, not 0 to 7. A point with one bad
// coordinate is dropped whole.
void Take(WorldBox& b, bool& any, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!any) {
        b = WorldBox{x, y, x, y};
        any = true;
        return;
    }
    b.XMin = std::min(b.XMin, x);
    b.XMax = std::max(b.XMax, x);
    b.YMin = std::min(b.YMin, y);
    b.YMax = std::max(b.YMax, y);
}

// The scale (pixels per user unit) at which FitView shows `box` in an area.
double FitScale(const WorldBox& box, const CanvasArea& a) {
    // Written as a negated comparison so that NaN is refused too. The 0 returned here ranks below
    // any real scale when FreeAreaBeside compares two areas.
    if (!(a.Width > 0) || !(a.Height > 0)) return 0;
    ViewRect v;
    if (!FitView(a.Width / a.Height, static_cast<float>(box.XMin), static_cast<float>(box.YMin),
                 static_cast<float>(box.XMax), static_cast<float>(box.YMax), v))
        return 0;
    return a.Width / (v.Right - v.Left);
}

}  // namespace

bool MotionExtent(const Mechanism& m, WorldBox& out) {
    if (m.Points.count() < 3) return false;
    WorldBox box;
    bool any = false;
    // The drawn positions go in first, so there is an extent even when the cycle computation
    // fails.
    for (const PointRec& p : m.Points) Take(box, any, p.X, p.Y);

    CycleRequest request;
    for (int i = 1; i <= m.Points.count(); ++i)
        if (m.Points.inUse(i)) {
            // X and Y are pushed as a pair, which the loops below rely on when they step by two
            // and read c and c + 1 as one point. Unused indices are skipped, so a channel's
            // position does not give the point's index.
            request.Channels.push_back({CycleElement::Point, i, CycleQuantity::X});
            request.Channels.push_back({CycleElement::Point, i, CycleQuantity::Y});
        }
    const CycleResult cycle = ComputeCycle(m, request);
    if (cycle.Ok)
        for (std::size_t c = 0; c + 1 < cycle.Values.size(); c += 2)
            for (std::size_t k = 0; k < cycle.Values[c].size(); ++k)
                Take(box, any, cycle.Values[c][k], cycle.Values[c + 1][k]);

    // A gear turns about its centre: its pitch circle's box around every
    // place of the centre.
    for (const GearRec& g : m.Gears) {
        if (!m.Points.inUse(g.Center)) continue;
        const double r = std::abs(g.Radius);
        // Two opposite corners are enough to take in the whole circle's box: centre (10, 0) with
        // radius 3 adds (7, -3) and (13, 3).
        auto takeGear = [&](double x, double y) {
            Take(box, any, x - r, y - r);
            Take(box, any, x + r, y + r);
        };
        takeGear(m.Points[g.Center].X, m.Points[g.Center].Y);
        if (!cycle.Ok) continue;
        // Finds the centre's own pair of channels by the point index stored in the request.
        for (std::size_t c = 0; c + 1 < cycle.Channels.size(); c += 2)
            if (cycle.Channels[c].Index == g.Center)
                for (std::size_t k = 0; k < cycle.Values[c].size(); ++k)
                    takeGear(cycle.Values[c][k], cycle.Values[c + 1][k]);
    }
    if (!any) return false;
    out = box;
    return true;
}

bool FitViewInArea(const WorldBox& box, double canvasWidth, double canvasHeight,
                   const CanvasArea& free, ViewRect& out) {
    if (!(canvasWidth > 0) || !(canvasHeight > 0) || !(free.Width > 0) || !(free.Height > 0))
        return false;
    ViewRect inArea;
    if (!FitView(free.Width / free.Height, static_cast<float>(box.XMin), static_cast<float>(box.YMin),
                 static_cast<float>(box.XMax), static_cast<float>(box.YMax), inArea))
        return false;
    // User units per pixel, the same on both axes; the canvas's view is the
    // area's, extended to the canvas's edges.
    const double u = (inArea.Right - inArea.Left) / free.Width;
    // Pixels count downwards and user units upwards, hence the plus for Top and the minus for
    // Bottom. With u = 0.01, a canvas 800 high, a free area starting 200 down and inArea.Top = 3,
    // Top is 5 and Bottom is -3.
    out.Left = inArea.Left - free.Left * u;
    out.Right = out.Left + canvasWidth * u;
    out.Top = inArea.Top + free.Top * u;
    out.Bottom = out.Top - canvasHeight * u;
    return true;
}

CanvasArea FreeAreaBeside(const WorldBox& box, double canvasWidth, double canvasHeight,
                          const CanvasArea& frame) {
    const CanvasArea whole{0, 0, canvasWidth, canvasHeight};
    if (!(frame.Width > 0) || !(frame.Height > 0)) return whole;
    // Clamping keeps both strips within the canvas when the frame sticks out of it. On a 1000 x
    // 800 canvas, a frame at Left 700, Top 0 and 300 high leaves 700 x 800 at the left and 1000 x
    // 500 below.
    const CanvasArea left{0, 0, std::clamp(frame.Left, 0.0, canvasWidth), canvasHeight};
    const double below = std::clamp(frame.Top + frame.Height, 0.0, canvasHeight);
    const CanvasArea under{0, below, canvasWidth, canvasHeight - below};
    // A tie goes to the left strip, also when the box fits neither and both scales are 0.
    return FitScale(box, left) >= FitScale(box, under) ? left : under;
}

}  // namespace tavolin
