// Runs one recorded step of the solve plan: the one place that maps a step
// kind to its solver and hands it the row's columns in call order, together
// with what the planner resolved for it when it recorded the step.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// Solves step n (1..PlanLength) of the plan for the current frame. A kind
// outside 1..15 does nothing (the plan cannot hold one).
void SolveStep(Mechanism& m, int n);

}  // namespace tavolin
