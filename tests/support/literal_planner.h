// A literal planner for tests: the planning rules transcribed as plainly as
// they read, with no index, no cached lookup and none of the engine's
// recording code. Every rule rescans the tables for every candidate (points,
// bars, carried points, fixed connections, sliders, gears and meshes in
// ascending record number), appends each step to a neutral list and solves it
// at once by calling the solver itself, so the engine's optimised planner can
// be checked step for step against it.
//
// The structure check, the analysis reset, the replay of a recorded list and
// the gear proxy drive (search, trial plans, calibration) are transcribed too,
// because planning runs through them; they work on the neutral list, never on
// the mechanism's SolvePlan.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin::testing {

// One recorded step: its kind (1..15) and its columns 1.. in call order.
// Element numbers and the RRR branch are stored as they are, flags as 1 or 0,
// angles and offsets as the doubles recorded.
struct LiteralStep {
    int Kind = 0;
    std::vector<double> Args;

    bool operator==(const LiteralStep& o) const { return Kind == o.Kind && Args == o.Args; }
    bool operator!=(const LiteralStep& o) const { return !(*this == o); }
};

// Readable form for test messages, e.g. "kind 2 (1, 2, 3, 4, 5, -1)".
std::string Describe(const LiteralStep& step);
std::string Describe(const std::vector<LiteralStep>& steps);
inline void PrintTo(const LiteralStep& step, std::ostream* os) { *os << Describe(step); }

// What a planning run ends with besides what it leaves in the tables
// (AnalysisOk, AssemblyFailed, FailureRecord, ProxyDrive, ProxyGearCopy,
// MaxDriverSpeed and the first frame).
struct LiteralOutcome {
    std::vector<LiteralStep> Steps;
    bool HasMessage = false;
    std::string MessageText;           // the message the user must see
    bool StartFailureDisplay = false;  // the first frame failed with a failure kind set
    bool CapacityExceeded = false;     // a step did not fit the plan
};

// Per-frame known flags to their starting values, failure kind cleared,
// AnalysisOk and AssemblyFailed false, ProxyDrive (0, 0, 0). The mechanism's
// own SolvePlan is left alone (the literal planner keeps its own list).
void LiteralResetAnalysis(Mechanism& m);

// Plans the mechanism after LiteralResetAnalysis: structure check, passes of
// the fourteen rules, the gear proxy fallback, proxy calibration, the largest
// driver speed, the message. When a step does not fit (500 steps in all, 100
// of one kind) nothing is recorded past it: planning stops at once with
// AnalysisOk false and the capacity message.
LiteralOutcome LiteralPlanMotion(Mechanism& m);

// Runs one step through its solver with the step's columns.
void LiteralSolveStep(Mechanism& m, const LiteralStep& step);

// Places the driving sliders, then runs every step in order.
void LiteralReplay(Mechanism& m, const std::vector<LiteralStep>& steps);

// The engine's recorded plan as the same neutral list: step n is row
// PlanRows[n] of kind PlanKinds[n], its columns 1.. in call order (what the
// engine resolved for the replay besides them is left out).
std::vector<LiteralStep> StepsOfPlan(const SolvePlan& plan);

// Every step's row names that step in its column 0, and every row counter
// equals the number of steps of its kind.
bool PlanRowsConsistent(const SolvePlan& plan);

// Plans a copy of `drawn` literally, from LiteralResetAnalysis, and returns
// its steps: what the engine's plan of the same drawing must hold.
std::vector<LiteralStep> LiteralStepsOf(const Mechanism& drawn);

}  // namespace tavolin::testing
