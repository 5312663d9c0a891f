// The closure condition of a recorded group: how far the group is from the
// position where it stops being assemblable, read from the current frame
// before its step runs. Shared by the limit-position search and the failure
// explanations.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

struct GroupClosure {
    // Only the dyads (step kinds 2 to 6) can fail to close; the other steps
    // have no condition.
    bool HasCondition = false;
    // Zero at the group's geometric limit, positive while it closes, negative
    // past it: a length for the revolute and one-slider dyads, a sine for the
    // two-slider dyads.
    double Margin = 0;
    // The numbers of the condition in the group's own terms:
    //   RRR: Length1, Length2 the two bars' lengths between the joints,
    //        Distance the distance of the outer joints; Stretched when the sum
    //        is the nearer condition (the group stretched out), else folded.
    //   RRP: Length1 the bar's length, Distance the pin line's distance from
    //        the bar's known joint.
    //   RPR: Distance the pin's distance from the pivot, Length1 the offset
    //        of the pin line from the pivot.
    //   PRP, RPP: Sine the sine of the angle between the two sliding lines,
    //        Length1 the least sine the solver takes (0.01).
    double Length1 = 0, Length2 = 0, Distance = 0, Sine = 0;
    bool Stretched = false;
};

// The condition of plan step n (1..PlanLength) at the current frame, with the
// points and bars its group reads as the steps before it left them.
GroupClosure StepClosure(const Mechanism& m, int n);

// The least sine of the angle between the sliding lines a two-slider dyad
// takes: nearer to parallel the group cannot close.
constexpr double kLeastSlidingSine = 0.01;

}  // namespace tavolin

namespace tavolin {

// The group of plan step n as the failure record its solver writes when it
// cannot close (kinds 2 to 6); kind 0 for a step that cannot fail.
FailureRec GroupRecord(const Mechanism& m, int n);

// The plan step whose solver wrote `failure` (kinds 2 to 6), 0 when none.
int StepOfFailure(const Mechanism& m, const FailureRec& failure);

}  // namespace tavolin
