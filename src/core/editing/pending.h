// Abandoning the bar or track the bar and track tools have started.
#pragma once

#include "core/editing/editor_state.h"
#include "core/model/mechanism.h"

namespace tavolin {

// The pending start point is deleted when nothing else holds it: it is no end
// of a bar, no slider's point or extension point, no gear's centre and not a
// fixed point. PendingPoint is 0 afterwards in every case. True when a point
// was deleted (the canvas needs a redraw).
bool DropPendingPoint(Mechanism& m, EditorState& e);

}  // namespace tavolin
