// The free-body diagram of one group as the force analysis gives it, turned
// into what the canvas draws: each force at its point of application, each
// couple round the element it acts on, coloured by what it is.
#pragma once

#include "core/analysis/forces.h"
#include "core/drawing/free_body.h"
#include "core/model/mechanism.h"

namespace tavolin {

// The forces and couples of `g` (Ok), drawn on mechanism m at the frame `g`
// was found at; the title and the reason are left to the caller.
FreeBodyDiagram DiagramOf(const Mechanism& m, const FreeBodyGroup& g);

// Where a couple on element e is drawn: a bar's middle, a slider's point, a
// gear's centre; false when e is not there to draw at.
bool CouplePlace(const Mechanism& m, const ElementRef& e, double& x, double& y);

}  // namespace tavolin
