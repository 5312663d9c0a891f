// The structure of a mechanism as the planner sees it: its degrees of freedom
// by the planar count, its driving members, and its solve plan as groups with
// the elements each determines and needs; after a plan that could not finish,
// what is left undetermined and the most likely cause. Data for the structure
// window "机构组成" and for the explanations of the main window and the batch
// tool.
#pragma once

#include <string>
#include <vector>

#include "core/model/mechanism.h"
#include "core/model/text.h"

namespace tavolin {

enum ElementKind : int { kElementPoint = 1, kElementBar = 2, kElementSlider = 3, kElementGear = 4 };

struct ElementId {
    int Kind = 0;
    int Index = 0;
    bool operator==(const ElementId& o) const { return Kind == o.Kind && Index == o.Index; }
};

// The planar count F = 3 n - 2 P_L - P_H: moving bodies n (bars, welded
// together where fixed, a slider block with its extension bar, gears, a gear
// fixed to a bar with it; the frame with its fixed points and tracks not
// counted), lower pairs P_L (a revolute joint for every further body meeting
// at a point, a sliding pair for every slider on its guide) and higher pairs
// P_H (every gear mesh).
struct DegreesOfFreedom {
    int MovingBodies = 0;
    int Revolute = 0;
    int Prismatic = 0;
    int HigherPairs = 0;
    int Value = 0;
};

struct PlanGroup {
    int Step = 0;  // order in the plan, from 1
    int Kind = 0;  // step kind, 1..15
    std::vector<ElementId> Determines, Needs;
};

struct MechanismStructure {
    DegreesOfFreedom Dof;
    int Drivers = 0;  // driving bars, sliders and gears
    std::vector<PlanGroup> Groups;
    bool Planned = false;   // the structure check let planning start
    bool Complete = false;  // the plan determines every point and gear
    // The message planning returned (a structural refusal, missing
    // conditions, capacity), empty when none.
    std::string PlanMessage;
    // Planning stopped on a group that cannot close at the drawn position.
    bool GroupFailed = false;
    FailureRec Failure;
    std::vector<ElementId> Undetermined;  // points, bars, gears left unknown
    // A gear driven through a proxy bar.
    int ProxyBar = 0, ProxyGear = 0;
    // The most likely cause of a plan that did not finish, in words; empty
    // when complete.
    Text Cause;
};

// Plans a copy of the mechanism from its current positions (the model is not
// touched) and reads its structure.
MechanismStructure AnalyseStructure(const Mechanism& m);

// The degrees of freedom alone.
DegreesOfFreedom CountDegreesOfFreedom(const Mechanism& m);

// "点 3", "杆 2", "滑块 1", "齿轮 1".
std::string ElementIdName(const Mechanism& m, const ElementId& e);
// Names joined by "、".
Text ElementList(const Mechanism& m, const std::vector<ElementId>& elements);

// What a plan that did not finish lacks, for the hint line and the batch tool:
// the degrees of freedom against the driving members, what is undetermined,
// the likely cause. Empty for a complete plan.
Text ExplainPlan(const Mechanism& m, const MechanismStructure& s);

}  // namespace tavolin
