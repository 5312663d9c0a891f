// One tick of the blinking of the element an open parameter window refers to.
//
// The main window's blink timers call these with the element it has selected.
// A blink keeps no phase of its own: each tick reads the surface's pen colour,
// draws in the other colour of its pair and leaves the pen in that colour, over
// the persistent picture; the next full redraw restores the normal picture.
// An index below 1, or one that names no record, draws nothing.
#pragma once

#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

// The selected bar: yellow, alternating with green (magenta for a track), width 5.
void BlinkBar(const Mechanism& m, Surface& s, int bar);

// The two bars of BarFixes record `fix`, from their far ends to the connection
// point: yellow alternating with green, width 5.
void BlinkFixedConnection(const Mechanism& m, Surface& s, int fix);

// The bar and fixed-connection timer tick: the bar when shanGan > 0, then the
// connection nowGuLian when shanGuLian > 0, toggling the pen once for each.
void BlinkBarTick(const Mechanism& m, Surface& s, int shanGan, int shanGuLian, int nowGuLian);

// The selected point: a fixed point blinks its symbol yellow and red (width 2);
// another point alternates yellow and green (width 4) and, when it is carried
// by a bar, draws the line to the bar end its distance is measured from.
void BlinkPoint(const Mechanism& m, Surface& s, int point);

// The selected slider: its block and the line to its extension point, orange
// alternating with yellow, width 3.
void BlinkSlider(const Mechanism& m, Surface& s, int slider);

// The selected gear: its pitch circle, orange alternating with yellow, width 3.
void BlinkGear(const Mechanism& m, Surface& s, int gear);

}  // namespace tavolin
