// The canvas view: which world rectangle the main canvas shows.
//
// Three things set it: the initial view after every resize of the main window
// (x from 0 to 100 x WBH, y from 0 to 100), the automatic fit that frames the
// whole mechanism, and the corners typed into the scale dialog. The last two
// widen the requested rectangle to the canvas's aspect ratio, so that one user
// unit is equally long on both axes. Computations that compare or store
// corners do so in single precision, as the canvas's own numbers are singles.
#pragma once

#include <string_view>

#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

// A view in user units; y grows upwards, so Top > Bottom.
struct ViewRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The view after a resize: left 0, right 100 x wbh, bottom 0, top 100.
ViewRect InitialView(double wbh);

// The view that frames the world rectangle on a canvas of the given
// width/height ratio, with a 30 % margin in total, centred on it. False (out
// untouched) when the rectangle has no extent or the ratio is unusable.
bool FitView(double ratio, float xmin, float ymin, float xmax, float ymax, ViewRect& out);

// The automatic fit ("自动调整"): the bounding box of every point and of every
// gear's pitch circle, framed by FitView. False when the mechanism has fewer
// than 3 points or all of them coincide.
bool AutoFitView(const Mechanism& m, double ratio, ViewRect& out);

// A picture's framing: the automatic fit, or for a mechanism too small to fit
// (one or two points, all in one place) its points' centre in a view as wide
// as the initial one. False when there is nothing to draw or the ratio is
// unusable.
bool PictureFrame(const Mechanism& m, double ratio, ViewRect& out);

// The scale dialog's corners widened to the canvas ratio wbh: the lower-left
// corner stays, the width or the height grows. False when right is not above
// left, top not above bottom, or wbh is unusable.
bool ViewFromCorners(float left, float bottom, float right, float top, double wbh, ViewRect& out);

// Reads a number typed into a dialog box as a single: the whole text (blanks
// around it allowed) must be a finite number in plain decimal form.
bool ReadSingle(std::string_view text, float& value);

// Sets the surface's user coordinates to the view.
void ApplyView(Surface& s, const ViewRect& v);

}  // namespace tavolin
