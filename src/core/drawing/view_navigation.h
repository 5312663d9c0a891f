// Moving the canvas view with the mouse: zoom about a point and panning.
//
// Both work on the view rectangle only, so everything drawn in it (symbols
// are fractions of the view's width) keeps its size on the screen exactly as
// after "比例缩放" or "自动调整".
#pragma once

#include "core/drawing/surface.h"
#include "core/drawing/view_scale.h"

namespace tavolin {

// The view the surface shows now.
ViewRect CurrentView(const Surface& s);

// The view magnified `factor` times (above 1 closer, below 1 farther) about
// the user point (x, y), which stays at the same place of the canvas. False,
// `out` untouched, when the factor is unusable or the result would be wider
// than 1e8 or narrower than 1e-4 user units (the numbers stop being exact).
bool ZoomViewAbout(const ViewRect& v, double x, double y, double factor, ViewRect& out);

// The view moved so that the picture follows the mouse: dragging by (dx, dy)
// user units moves the view by (-dx, -dy).
ViewRect PanView(const ViewRect& v, double dx, double dy);

// The view of an aspect ratio (width / height) that shows all of `v`, with the
// same centre: the width or the height grows. `v` itself when the ratio is
// unusable.
ViewRect ViewWithRatio(const ViewRect& v, double ratio);

}  // namespace tavolin
