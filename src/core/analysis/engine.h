// The analysis engine as its callers (main window, batch tool) see it.
//
// The engine never shows a window or touches a timer: planning returns the
// message the user must see, a motion step returns what happened, and the
// caller acts on it (message box and failure blink in the main window, stderr
// in the batch tool).
#pragma once

#include "model/mechanism.h"
#include "model/messages.h"

namespace tavolin {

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
// cleared, ProxyDrive (0, 0, 0). The caller stops its own timers around it.
void ResetAnalysis(Mechanism& m);

// Refuses a mechanism that cannot be analysed and adds missing carrier bars.
bool CheckStructure(Mechanism& m, UserMessage& message);

// Builds the solve plan, solving the first frame on the way.
PlanOutcome PlanMotion(Mechanism& m);

// The fastest driving member turns by `degrees` per tick (a tenth of that
// while a proxy bar drives a gear).
void SetTimeStep(Mechanism& m, double degrees);

// Recomputes the current frame from the recorded plan.
void ReplayPlan(Mechanism& m);

// One animation tick: drivers advance, the plan is replayed, the frame checks run.
StepOutcome StepMotion(Mechanism& m);

// The frame checks, run in this order after each replay.
void CheckBarLengths(Mechanism& m);
void CheckFixAngles(Mechanism& m);
void CheckMeshDistances(Mechanism& m);
void CheckMeshSpeeds(Mechanism& m);

// FailureRecord to zero and AssemblyFailed cleared; the caller stops its
// failure display timer.
void ClearFailure(Mechanism& m);

}  // namespace tavolin
