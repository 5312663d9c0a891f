// "取屏幕参数": lengths taken from the drawing as it stands.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// Every bar's Length becomes the distance of its ends, every arbitrary point's
// Distance the distance from its reference end, and the ExtLength of every
// slider whose Known flag is set the distance from its point to the far end
// of its extension bar.
void TakeLengthsFromDrawing(Mechanism& m);

}  // namespace tavolin
