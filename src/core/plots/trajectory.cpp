// The trajectory window's geometry.
#include "core/plots/trajectory.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavolin {

void TrajectoryPath::start(double x, double y) {
    PathMinX = PathMaxX = x;
    PathMinY = PathMaxY = y;
}

void TrajectoryPath::extend(double x, double y) {
    if (x > PathMaxX) PathMaxX = x;
    if (x < PathMinX) PathMinX = x;
    if (y > PathMaxY) PathMaxY = y;
    if (y < PathMinY) PathMinY = y;
}

ViewRect TrajectoryStartView(double l, double t, double w, double h) {
    ViewRect v;
    v.Left = l;
    v.Right = l + w;
    v.Top = t + (h + w) / 2;
    v.Bottom = t + (h - w) / 2;
    return v;
}

bool TrajectoryFitView(const TrajectoryPath& p, ViewRect& out) {
    const double w = p.PathMaxX - p.PathMinX, h = p.PathMaxY - p.PathMinY;
    if (!(w > 0) && !(h > 0)) return false;
    // The shorter side of the box is widened on both sides to the longer one.
    const double f = (w - h) / 2;
    if (h >= w) {
        out.Left = p.PathMinX + f;
        out.Right = p.PathMaxX - f;
        out.Top = p.PathMaxY;
        out.Bottom = p.PathMinY;
    } else {
        out.Left = p.PathMinX;
        out.Right = p.PathMaxX;
        out.Top = p.PathMaxY + f;
        out.Bottom = p.PathMinY - f;
    }
    return true;
}

std::string SingleText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    if (v == 0) return "0";
    char buf[32];
    // %G with 7 digits: exponent form below 1E-04 and from 1E+07 up,
    // trailing zeros dropped.
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                                 std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    std::replace(s.begin(), s.end(), 'e', 'E');
    return s;
}

std::string CoordinateTip(float x, float y) {
    return "(" + SingleText(x) + "," + SingleText(y) + ")";
}

}  // namespace tavolin
