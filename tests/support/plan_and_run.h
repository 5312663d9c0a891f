// For the core's Google tests: a mechanism planned at one degree per tick
// and run a number of ticks, every tick asserted good.
#pragma once

#include <gtest/gtest.h>

#include "core/analysis/engine.h"
#include "core/model/mechanism.h"

namespace tavolin::testing {

inline void PlanAndRun(Mechanism& m, int ticks) {
    ResetAnalysis(m);
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    SetTimeStep(m, 1);
    for (int t = 0; t < ticks; ++t) ASSERT_EQ(StepMotion(m), StepOutcome::Good) << "tick " << t;
}

}  // namespace tavolin::testing
