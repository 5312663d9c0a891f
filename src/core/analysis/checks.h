// The checks that guard the analysis: the structure check run before
// planning, and the four frame checks run after every replayed frame. A frame
// check that finds a violation sets AssemblyFailed and names the elements in
// FailureRecord; the failure display (drawing/failure_display.h) blinks them.
//
// CheckStructure, the four frame checks and ClearFailure are declared in
// analysis/engine.h; this header adds the tolerances they use.
#pragma once

#include "core/analysis/engine.h"

namespace tavolin {

// Relative tolerances of the frame checks.
constexpr double kBarLengthTolerance = 0.001;    // of the distance of the bar's ends
constexpr double kFixAngleTolerance = 0.001;     // of the fixed angle's magnitude
constexpr double kMeshDistanceTolerance = 0.01;  // of the nominal centre distance
constexpr double kMeshSpeedTolerance = 0.01;     // of the larger compared speed
constexpr double kNegligible = 1e-6;             // values at or below are not tested

// The first bar carrying both gears' centres, -1 when none: the value the
// speed check compares against. Uses the carriers resolved by the planner
// when they are there for the current meshes, otherwise scans the bars.
int MeshCarrier(const Mechanism& m, int mesh);

}  // namespace tavolin
