// Drawing of the whole mechanism on a surface: gears, the arcs of rigid
// bar-bar connections, bars and tracks, fixed-point and joint symbols, sliders.
//
// Every symbol size is a fraction of the surface's scale width, so symbols keep
// their size on the screen at every zoom; gears are drawn at their true size.
// The drawing functions leave the pen in the state of the last element drawn:
// the blink timers read the pen colour back to choose their next colour.
#pragma once

#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

namespace colors {
constexpr Color kSilver = 0xC0C0C0;
constexpr Color kBrown = 0xC04000;
constexpr Color kOrange = 0xFF8000;
constexpr Color kPink = 0xFF787D;
constexpr Color kLightBlue = 0x8080FF;
// The tooltip background the arcs of fixed connections are filled with: the
// classic system value (255, 255, 225), fixed so that the picture does not
// depend on the desktop theme.
constexpr Color kTipYellow = 0xFFFFE1;
}  // namespace colors

// Symbol sizes as fractions of the scale width sw.
inline double PointSymbolRadius(double sw) { return sw / 150; }      // pivot, joint, slider pin
inline double TrackEndRadius(double sw) { return sw / 200; }
inline double SliderHalfLength(double sw) { return sw * 0.6 * 2 / 45; }
inline double SliderHalfWidth(double sw) { return SliderHalfLength(sw) * 0.6; }
inline double FixArcReferenceRadius(double sw) { return sw / 40; }

// Clears the surface and draws everything: gears, fixed-connection arcs, bars,
// point symbols, sliders, each layer in index order; then flushes the surface.
void RedrawMechanism(const Mechanism& m, Surface& s);

// The record of point `ref` when it is in use, else nullptr.
const PointRec* PointAt(const Mechanism& m, int ref);

// A line from point p to point q with the current pen, when both are in use.
void LineBetweenPoints(const Mechanism& m, Surface& s, int p, int q);

void DrawGroundPivot(Surface& s, double x, double y);
void DrawJoint(Surface& s, double x, double y);
void DrawBar(const Mechanism& m, Surface& s, int bar);
void DrawSlider(const Mechanism& m, Surface& s, int slider);
void DrawGear(const Mechanism& m, Surface& s, int gear);

// The lines of the fixed-point symbol below (x, y): two legs, the base and five
// hatch strokes, in colour c with the current pen width. The blink of a fixed
// point draws them in its own colour.
void DrawGroundPivotLines(Surface& s, double x, double y, Color c);

// The block outline of slider `slider` (four strokes in colour c), without the
// erasing stroke and the pin; shared with the slider blink.
void DrawSliderBlock(const Mechanism& m, Surface& s, int slider, Color c);

// Angular extent of the arc of BarFixes record `fix`, held in single precision:
// start is the direction of BarA seen from the connection point, end is start
// plus FixAngle, both in [0, 2 pi], start <= end; large when end - start
// exceeds pi.
struct FixArc {
    float start = 0;
    float end = 0;
    bool large = false;
};
FixArc FixArcAngles(const Mechanism& m, int fix);

// Radius of a pie of angular span `span` whose area is pi r0^2 / 4; 0 below
// 4 degrees, so that a nearly closed connection shows no arc.
double FixPieRadius(float span, double r0);

// The tip-yellow pie (or the two pies of a large span) of BarFixes record `fix`.
void DrawFixArc(const Mechanism& m, Surface& s, int fix);

}  // namespace tavolin
