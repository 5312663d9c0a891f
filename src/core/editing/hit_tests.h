// Hit tests of the canvas: which point, bar or gear lies under the mouse, and
// the projection of a click onto a bar. Plain numbers in user units; the
// tolerance is a fraction of the canvas's scale width, so it stays the same on
// the screen at every zoom. Every search scans in index order and returns the
// lowest-numbered element hit, or -1.
#pragma once

#include "core/editing/editor_state.h"
#include "core/model/mechanism.h"

namespace tavolin {

// The canvas tolerances: t50 = sw / 50 for points and bars, t100 = sw / 100
// for gears and deletion, sw being the scale width.
inline double Tol50(double scaleWidth) { return scaleWidth / 50; }
inline double Tol100(double scaleWidth) { return scaleWidth / 100; }

// First point whose squared distance from (x, y) is below tol squared.
int HitPoint(const Mechanism& m, double x, double y, double tol);

// First bar within tol of (x, y): inside the box of its two ends the distance
// to its line; outside the box only a nearly horizontal or vertical bar (box
// thinner than tol) is hit, by the distance to its box edge. A click beyond
// the ends of an oblique bar never hits it.
int HitBar(const Mechanism& m, double x, double y, double tol);

// The point's position passes the HitBar test against the bar.
bool PointNearBar(const Mechanism& m, double tol, int point, int bar);

// First gear whose pitch circle passes within tol of (x, y).
int HitGear(const Mechanism& m, double x, double y, double tol);

// Projects (x, y) onto the line of the bar, keeping the click's coordinate
// along the bar's dominant axis (not the perpendicular foot); the result goes
// to SnapX, SnapY. False, nothing written, for a bar whose ends coincide.
bool ProjectOnBar(const Mechanism& m, EditorState& e, int bar, double x, double y);

// Direction of a new bar from (x1, y1) to (x2, y2), in (-pi/2, 3pi/2): the
// arctangent of the slope, plus pi when the bar runs to -x; +-pi/2 when it is
// vertical.
double NewBarAngle(double x1, double y1, double x2, double y2);

}  // namespace tavolin
