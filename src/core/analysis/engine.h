// The analysis engine as its callers (main window, batch tool) see it.
//
// The engine never shows a window or touches a timer: planning returns the
// message the user must see, a motion step returns what happened, and the
// caller acts on it (message box and failure blink in the main window, stderr
// in the batch tool).
#pragma once

#include "core/model/mechanism.h"
#include "core/model/messages.h"

namespace tavolin {

// What planning tells its caller. The messages come from the one table of the
// engine's texts (model/engine_messages.h): a structural refusal, missing
// conditions, or a plan beyond the capacity of the solve plan.
struct PlanOutcome {
    bool HasMessage = false;
    UserMessage Message;               // shown by the caller when HasMessage
    bool StartFailureDisplay = false;  // the first frame failed: start the failure blink
};

enum class StepOutcome {
    Good,      // the frame assembled
    Failed,    // the frame failed in strict mode: stop the motion, blink the failure
    Reversed,  // reciprocating mode: the drivers reversed and the motion goes on
};

// Per-frame known flags to their starting values, plan emptied, failure kind
// cleared, ProxyDrive (0, 0, 0). The GUI stops its timers and clears its curve
// sample index and pending gear-reference pick around it; the proxy-bar search
// calls this core reset in the middle of planning.
void ResetAnalysis(Mechanism& m);

// Refuses a mechanism that cannot be analysed (a slider on no guide, no
// driving member), writing the message to show, and adds the carrier bar of
// two meshing gears whose centres no bar joins while one of them moves.
bool CheckStructure(Mechanism& m, UserMessage& message);

// Builds the solve plan, solving the first frame on the way (analysis/planner.h
// has the rules). Sets AnalysisOk, MaxDriverSpeed, ProxyDrive, and on a
// failed group AssemblyFailed and FailureRecord. A plan that would exceed 500
// steps or 100 of one kind stops with AnalysisOk false and the capacity message.
PlanOutcome PlanMotion(Mechanism& m);

// The fastest driving member turns by `degrees` per tick (a tenth of that
// while a proxy bar drives a gear).
void SetTimeStep(Mechanism& m, double degrees);

// Recomputes the current frame from the recorded plan: the driving sliders are
// placed, then every step runs in order with its recorded columns (a straight
// pass, nothing searched). Does not stop on a failing step.
void ReplayPlan(Mechanism& m);

// One animation tick: drivers advance, a proxy bar is calibrated, the plan is
// replayed, the frame checks run. On a failed frame in the reciprocating mode
// AssemblyFailed is cleared, FrameReversed set and every driver turns round
// (Reversed); in strict mode AssemblyFailed stays set (Failed) and the caller
// stops calling. A failed frame of either kind is never data: the batch tool
// prints no rows for it and the result windows take no sample from it.
StepOutcome StepMotion(Mechanism& m);

// The first part of a tick: every driving bar, slider and gear advances by
// TimeStep times its speed (the gear a proxy bar drives excepted), and a proxy
// bar is calibrated, turning by its own step.
void AdvanceDrivers(Mechanism& m);

// The four frame checks below, in this order.
void RunFrameChecks(Mechanism& m);

// The frame checks, run in this order after each replay.
void CheckBarLengths(Mechanism& m);
void CheckFixAngles(Mechanism& m);
void CheckMeshDistances(Mechanism& m);
void CheckMeshSpeeds(Mechanism& m);

// FailureRecord to zero and AssemblyFailed cleared; the caller stops its
// failure display timer.
void ClearFailure(Mechanism& m);

}  // namespace tavolin
