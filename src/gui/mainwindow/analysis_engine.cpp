// The core's engine behind the main window's port.
#include "gui/mainwindow/analysis_engine.h"

#include "core/drawing/failure_display.h"

namespace tavolin {

// Forwards each call to the core's free function, whose capital initial keeps it from recursing;
// the engine object holds no state.
void CoreAnalysisEngine::resetAnalysis(Mechanism& m) { ResetAnalysis(m); }
PlanOutcome CoreAnalysisEngine::planMotion(Mechanism& m) { return PlanMotion(m); }
void CoreAnalysisEngine::setTimeStep(Mechanism& m, double degrees) { SetTimeStep(m, degrees); }
StepOutcome CoreAnalysisEngine::stepMotion(Mechanism& m) { return StepMotion(m); }
void CoreAnalysisEngine::clearFailure(Mechanism& m) { ClearFailure(m); }
// Runs on the window's 80 ms failure timer, which flushes the surface afterwards.
void CoreAnalysisEngine::showFailure(const Mechanism& m, Surface& s) { ShowFailure(m, s); }

}  // namespace tavolin
