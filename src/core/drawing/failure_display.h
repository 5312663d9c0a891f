// The failure display: the elements named by FailureRecord blink red and
// black over the canvas until the user acts.
#pragma once

#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

// One blink: switches the surface's pen between black and red and draws the
// failing group in it with a line width of 5. References outside the tables
// are skipped: a proxy-bar failure may name no reference bar (-1) and a
// turning-guide group no arm (0).
void ShowFailure(const Mechanism& m, Surface& surface);

}  // namespace tavolin
