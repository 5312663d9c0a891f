// Zoom about a point, panning and re-framing of the canvas view.
#include "core/drawing/view_navigation.h"

#include <cmath>

namespace tavolin {

namespace {

constexpr double kWidestView = 1e8;
constexpr double kNarrowestView = 1e-4;

}  // namespace

ViewRect CurrentView(const Surface& s) {
    return ViewRect{s.scaleLeft(), s.scaleTop(), s.scaleLeft() + s.scaleWidth(),
                    s.scaleTop() + s.scaleHeight()};
}

bool ZoomViewAbout(const ViewRect& v, double x, double y, double factor, ViewRect& out) {
    if (!std::isfinite(factor) || !(factor > 0) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    const double width = std::fabs(v.Right - v.Left) / factor;
    if (!(width <= kWidestView) || !(width >= kNarrowestView)) return false;
    // Every corner keeps its direction from (x, y) and comes `factor` times
    // nearer: (x, y) itself maps to the same fraction of the canvas.
    out.Left = x + (v.Left - x) / factor;
    out.Right = x + (v.Right - x) / factor;
    out.Top = y + (v.Top - y) / factor;
    out.Bottom = y + (v.Bottom - y) / factor;
    return true;
}

ViewRect PanView(const ViewRect& v, double dx, double dy) {
    return ViewRect{v.Left - dx, v.Top - dy, v.Right - dx, v.Bottom - dy};
}

ViewRect ViewWithRatio(const ViewRect& v, double ratio) {
    const double w = v.Right - v.Left, h = v.Top - v.Bottom;
    if (!std::isfinite(ratio) || !(ratio > 0) || !(w > 0) || !(h > 0)) return v;
    double nw = w, nh = h;
    if (w / h < ratio)
        nw = h * ratio;
    else
        nh = w / ratio;
    const double cx = (v.Left + v.Right) / 2, cy = (v.Top + v.Bottom) / 2;
    return ViewRect{cx - nw / 2, cy + nh / 2, cx + nw / 2, cy - nh / 2};
}

}  // namespace tavolin
