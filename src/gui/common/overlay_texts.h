// The words the teaching overlays draw, in the windows' language, element
// names included: the same for the canvas, its exported pictures and
// `tavolin --export`.
#pragma once

#include "core/drawing/free_body.h"
#include "core/drawing/overlays.h"

namespace tavolin {

OverlayTexts OverlayTextsShown();
FreeBodyTexts FreeBodyTextsShown();

}  // namespace tavolin
