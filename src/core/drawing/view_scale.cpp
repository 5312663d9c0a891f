// The canvas view: initial view, automatic fit and the scale dialog's corners.
#include "core/drawing/view_scale.h"

#include <charconv>
#include <cmath>

namespace tavolin {

namespace {

bool UsableRatio(double r) { return std::isfinite(r) && r > 0; }

}  // namespace

ViewRect InitialView(double wbh) { return ViewRect{0, 100, 100 * wbh, 0}; }

// With ratio 2, the square from (0, 0) to (10, 10) needs a width of 20 for its height, so w = 26
// and h = 13, and the view runs from -8 to 18 in x and from -1.5 to 11.5 in y.
bool FitView(double ratio, float xmin, float ymin, float xmax, float ymax, ViewRect& out) {
    if (!UsableRatio(ratio)) return false;
    // The world width needed to show the rectangle at the canvas's aspect:
    // its own width, or its height times the ratio when that is larger.
    const float width = xmax - xmin;
    const float heightAsWidth = static_cast<float>((ymax - ymin) * ratio);
    const float span = heightAsWidth > width ? heightAsWidth : width;
    // Written as a negation so that a NaN span is refused too; out is still unwritten here.
    if (!(span > 0) || !std::isfinite(span)) return false;
    const double w = span * 1.3;
    const double h = w / ratio;
    // cx and cy are sums of opposite edges, twice the centre, which is why the corners below are
    // halved. Summing in double avoids rounding to a single.
    const double cx = static_cast<double>(xmin) + xmax;
    const double cy = static_cast<double>(ymin) + ymax;
    out.Left = (cx - w) / 2;
    out.Right = (cx + w) / 2;
    out.Top = (cy + h) / 2;
    out.Bottom = (cy - h) / 2;
    return true;
}

bool AutoFitView(const Mechanism& m, double ratio, ViewRect& out) {
    if (m.Points.count() < 3) return false;
    // The box starts inside out, so the first point taken sets both its minimum and its maximum.
    float xmin = 1e8f, ymin = 1e8f, xmax = -1e8f, ymax = -1e8f;
    auto take = [&](double x, double y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (fx < xmin) xmin = fx;
        if (fx > xmax) xmax = fx;
        if (fy < ymin) ymin = fy;
        if (fy > ymax) ymax = fy;
    };
    for (const PointRec& p : m.Points) take(p.X, p.Y);
    for (const GearRec& g : m.Gears) {
        // A gear is skipped when its centre is not a point in use, since the centre indexes Points
        // next.
        if (!m.Points.inUse(g.Center)) continue;
        const PointRec& c = m.Points[g.Center];
        // Two opposite corners of the square around the pitch circle are enough to extend all four
        // bounds.
        take(c.X + g.Radius, c.Y + g.Radius);
        take(c.X - g.Radius, c.Y - g.Radius);
    }
    return FitView(ratio, xmin, ymin, xmax, ymax, out);
}

bool PictureFrame(const Mechanism& m, double ratio, ViewRect& out) {
    if (m.Points.empty() || !UsableRatio(ratio)) return false;
    // A failed fit leaves out unwritten and falls through to the centred view.
    if (AutoFitView(m, ratio, out)) return true;
    double x = 0, y = 0;
    for (const PointRec& p : m.Points) {
        // The count cannot be zero here, as an empty mechanism has already returned.
        x += p.X / m.Points.count();
        y += p.Y / m.Points.count();
    }
    const ViewRect initial = InitialView(ratio);
    const double w = initial.Right - initial.Left, h = initial.Top - initial.Bottom;
    out = ViewRect{x - w / 2, y + h / 2, x + w / 2, y - h / 2};
    return true;
}

bool ViewFromCorners(float left, float bottom, float right, float top, double wbh, ViewRect& out) {
    if (!UsableRatio(wbh)) return false;
    if (!(right > left) || !(top > bottom)) return false;
    const float w = right - left;
    const float h = top - bottom;
    // Corners (0, 0) and (10, 10) with wbh 2 give w = 10 against 20, so right moves to 20 and top
    // stays.
    if (w >= static_cast<float>(h * wbh))
        top = static_cast<float>(bottom + w / wbh);  // enlarge the height
    else
        right = static_cast<float>(left + h * wbh);  // enlarge the width
    // Widening can overflow a single to infinity, so the moved side is checked before out is
    // written.
    if (!std::isfinite(top) || !std::isfinite(right)) return false;
    out = ViewRect{left, top, right, bottom};
    return true;
}

bool ReadSingle(std::string_view text, float& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return false;
    float v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    // Requiring ptr to reach the end refuses trailing text: "1e5" stops at the "e" in fixed
    // format. The isfinite test refuses "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void ApplyView(Surface& s, const ViewRect& v) { s.setScale(v.Left, v.Top, v.Right, v.Bottom); }

}  // namespace tavolin
