// The view that shows the whole motion: every moving point over one cycle of
// the drivers (from the cycle computation), not only the drawn position, fitted
// into the part of the canvas that the tool frame leaves free.
#pragma once

#include "core/drawing/view_scale.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism.h"

namespace tavolin {

// A world rectangle.
struct WorldBox {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// The extent of the mechanism over one cycle: every point at every sample
// (and the drawn frame), every gear's pitch circle around its centre. A
// mechanism the cycle computation refuses, or one without motion, gives
// the drawn frame's extent. False when there are fewer than 3 points.
bool MotionExtent(const Mechanism& m, WorldBox& out);

// A rectangle of the canvas, in pixels from its upper left corner.
struct CanvasArea {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// The view of a canvas of canvasWidth x canvasHeight pixels in which `box`,
// with FitView's margin, is centred in `free` (a part of the canvas), one
// user unit equally long on both axes. False when the box has no extent or
// an area is empty.
bool FitViewInArea(const WorldBox& box, double canvasWidth, double canvasHeight,
                   const CanvasArea& free, ViewRect& out);

// The larger of the two areas a tool frame `frame` in the canvas's upper
// right corner leaves free: the strip left of it or the strip below it,
// whichever shows `box` at the larger scale. The whole canvas when the frame
// is empty.
CanvasArea FreeAreaBeside(const WorldBox& box, double canvasWidth, double canvasHeight,
                          const CanvasArea& frame);

}  // namespace tavolin
