// What the main window asks of the analysis engine, as one small interface.
//
// The window drives the engine through this port: the program hands it the
// engine of the core (CoreAnalysisEngine), a test a scripted one, so that the
// window's states and transitions can be checked on their own. The calls keep
// the engine's contract (analysis/engine.h): nothing here shows a window or
// touches a timer; the window acts on what comes back.
#pragma once

#include "core/analysis/engine.h"
#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

class AnalysisEngine {
public:
    virtual ~AnalysisEngine() = default;

    virtual void resetAnalysis(Mechanism& m) = 0;
    virtual PlanOutcome planMotion(Mechanism& m) = 0;
    virtual void setTimeStep(Mechanism& m, double degrees) = 0;
    virtual StepOutcome stepMotion(Mechanism& m) = 0;
    virtual void clearFailure(Mechanism& m) = 0;
    // One blink of the elements named by the failure record.
    virtual void showFailure(const Mechanism& m, Surface& s) = 0;
};

// The engine of the core.
class CoreAnalysisEngine : public AnalysisEngine {
public:
    void resetAnalysis(Mechanism& m) override;
    PlanOutcome planMotion(Mechanism& m) override;
    void setTimeStep(Mechanism& m, double degrees) override;
    StepOutcome stepMotion(Mechanism& m) override;
    void clearFailure(Mechanism& m) override;
    void showFailure(const Mechanism& m, Surface& s) override;
};

}  // namespace tavolin
