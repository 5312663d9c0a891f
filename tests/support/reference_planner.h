// A direct transcription of the planner's rules for tests: every rule scans the
// tables for its candidates (PointOnBar, FindKnownPointOnBar, FindArbPoint,
// FindBarThroughGears, name comparisons) exactly as the rules are stated,
// without any index. The engine's planner must record the same plan.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin::testing {

// PlanMotion without the gear proxy fallback, the speed computation and the
// messages: the structure check, the driving sliders placed, then passes of
// the fourteen rules until everything is known, a pass adds nothing, a solver
// fails or the plan is full. Returns whether everything became known.
bool ReferencePlan(Mechanism& m);

// True when the two plans hold the same steps: kinds, rows and every column.
bool SamePlan(const SolvePlan& a, const SolvePlan& b);

}  // namespace tavolin::testing
