// The trajectory window's geometry: the path's bounding box, the view it
// starts with, the view that fits the path, and the coordinate tip.
#pragma once

#include <string>

#include "core/drawing/view_scale.h"

namespace tavolin {

// The traced point's previous position and the bounding box of every
// position seen since the window opened.
struct TrajectoryPath {
    double PrevX = 0, PrevY = 0;
    double PathMinX = 0, PathMaxX = 0, PathMinY = 0, PathMaxY = 0;

    // The box collapsed onto the starting position.
    void start(double x, double y);
    // The box grown to take in (x, y).
    void extend(double x, double y);
};

// The view at load, from the main canvas's ScaleLeft, ScaleTop, ScaleWidth
// and ScaleHeight: a square of side w with the canvas's full x range, centred
// on the canvas's vertical centre t + h / 2, y growing upwards.
ViewRect TrajectoryStartView(double l, double t, double w, double h);

// "调  整": the square view centred on the path's bounding box that just
// holds it. False (out untouched) while the box has no extent at all, the
// point not having moved: a view of zero size is never set.
bool TrajectoryFitView(const TrajectoryPath& path, ViewRect& out);

// A single-precision number in its default text form: up to 7 significant
// digits, no trailing zeros or bare point, exponent form ("1E-05",
// "1.234568E+07") below 1E-04 and from 1E+07 up.
std::string SingleText(float v);

// The picture's tool tip at (x, y): "(" x "," y ")", e.g. "(12.5,3.25)".
std::string CoordinateTip(float x, float y);

}  // namespace tavolin
