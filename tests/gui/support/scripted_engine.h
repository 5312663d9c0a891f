// An analysis engine for window tests: each call is logged, planning and
// stepping give the outcomes the test sets, and the model flags change as the
// real engine changes them, so the window's reactions can be checked alone.
#pragma once

#include <deque>

#include <QStringList>

#include "gui/mainwindow/analysis_engine.h"

namespace tavolin::testing {

class ScriptedEngine : public AnalysisEngine {
public:
    // Planning: AnalysisOk as given; on failure AssemblyFailed and the record
    // below are set and the outcome asks for the failure blink.
    bool planSucceeds = true;
    FailureRec planFailure{kFailDyadRRR, 1, 2, 3, 4, 5, 0, 0, 0};
    bool planMessage = false;
    UserMessage message{"缺少原动件", "警告", MessageIcon::Critical};
    // Stepping: outcomes in order, Good once they run out.
    std::deque<StepOutcome> steps;
    double timeStep = 0.01;

    QStringList calls;

    void resetAnalysis(Mechanism& m) override {
        calls << QStringLiteral("reset");
        m.FailureRecord.Kind = 0;
        m.AnalysisOk = false;
        m.AssemblyFailed = false;
        m.ProxyDrive = ProxyDriveState{};
    }
    PlanOutcome planMotion(Mechanism& m) override {
        calls << QStringLiteral("plan");
        PlanOutcome out;
        m.AnalysisOk = planSucceeds;
        if (!planSucceeds) {
            m.AssemblyFailed = true;
            m.FailureRecord = planFailure;
            out.StartFailureDisplay = true;
        }
        if (planMessage) {
            out.HasMessage = true;
            out.Message = message;
        }
        return out;
    }
    void setTimeStep(Mechanism& m, double degrees) override {
        calls << QStringLiteral("timestep %1").arg(degrees);
        m.TimeStep = timeStep;
    }
    StepOutcome stepMotion(Mechanism& m) override {
        calls << QStringLiteral("step");
        StepOutcome o = StepOutcome::Good;
        if (!steps.empty()) {
            o = steps.front();
            steps.pop_front();
        }
        if (o == StepOutcome::Failed) {
            m.AssemblyFailed = true;
            m.FailureRecord.Kind = kFailBarLength;
            m.FailureRecord.Ref1 = 1;
        }
        return o;
    }
    void clearFailure(Mechanism& m) override {
        calls << QStringLiteral("clearFailure");
        m.FailureRecord = FailureRec{};
        m.AssemblyFailed = false;
    }
    void showFailure(const Mechanism&, Surface&) override { calls << QStringLiteral("showFailure"); }
};

}  // namespace tavolin::testing
