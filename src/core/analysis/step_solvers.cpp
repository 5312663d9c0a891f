// Step dispatch: kind -> solver, columns in the order the planner recorded them,
// then what the planner resolved for the solver.
//
// The group solvers are built alongside this engine; until a solver's
// implementation is in the tree its steps do nothing.
#include "analysis/step_solvers.h"

#include "analysis/rigid.h"

#if __has_include("dyad_revolute.cpp")
#include "analysis/dyad_revolute.h"
#define TAVOLIN_HAVE_DYAD_REVOLUTE 1
#endif
#if __has_include("dyad_slider.cpp")
#include "analysis/dyad_slider.h"
#define TAVOLIN_HAVE_DYAD_SLIDER 1
#endif
#if __has_include("dyad_two_slider.cpp")
#include "analysis/dyad_two_slider.h"
#define TAVOLIN_HAVE_DYAD_TWO_SLIDER 1
#endif
#if __has_include("gears.cpp")
#include "analysis/gears.h"
#define TAVOLIN_HAVE_GEARS 1
#endif

namespace tavolin {

void SolveStep(Mechanism& m, int n) {
    SolvePlan& p = m.Plan;
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    switch (p.PlanKinds[static_cast<std::size_t>(n)]) {
        case kStepBarEnd: {
            const BarEndRow& s = p.BarEnd[r];
            SolveBarEnd(m, s.Bar, s.RefBar, s.Joint, s.Far, s.Offset);
            break;
        }
        case kStepDyadRRR: {
#ifdef TAVOLIN_HAVE_DYAD_REVOLUTE
            const DyadRRRRow& s = p.DyadRRR[r];
            SolveDyadRRR(m, s.Bar1, s.Bar2, s.P, s.Q, s.R, s.Branch, s.ArbP, s.ArbQ, s.ArbR);
#endif
            break;
        }
        case kStepDyadRRP: {
#ifdef TAVOLIN_HAVE_DYAD_SLIDER
            const DyadRRPRow& s = p.DyadRRP[r];
            SolveDyadRRP(m, s.P, s.Q, s.Bar, s.Slider, s.Guide, s.RefEnd, s.OffsetSide,
                         s.ExtensionSide, s.ArbP, s.ArbQ, s.ExtBar);
#endif
            break;
        }
        case kStepDyadRPR: {
#ifdef TAVOLIN_HAVE_DYAD_SLIDER
            const DyadRPRRow& s = p.DyadRPR[r];
            SolveDyadRPR(m, s.Slider, s.Guide, s.Arm, s.Pin, s.Block, s.Pivot, s.FarEnd, s.Joint,
                         s.Angle, s.OffsetSide, s.ArmSide, s.ExtBar);
#endif
            break;
        }
        case kStepDyadPRP: {
#ifdef TAVOLIN_HAVE_DYAD_TWO_SLIDER
            const DyadPRPRow& s = p.DyadPRP[r];
            SolveDyadPRP(m, s.Slider1, s.Slider2, s.Guide1, s.Guide2, s.Side1, s.Side2, s.RefEnd1,
                         s.RefEnd2, s.ExtBar1, s.ExtBar2);
#endif
            break;
        }
        case kStepDyadRPP: {
#ifdef TAVOLIN_HAVE_DYAD_TWO_SLIDER
            const DyadRPPRow& s = p.DyadRPP[r];
            SolveDyadRPP(m, s.Slider1, s.Slider2, s.Guide, s.Angle, s.Side, s.RefEnd, s.CarriedGuide,
                         s.ExtBar1);
#endif
            break;
        }
        case kStepBarFromPoints: {
#ifdef TAVOLIN_HAVE_DYAD_REVOLUTE
            const BarFromPointsRow& s = p.BarFromPoints[r];
            SolveBarFromPoints(m, s.Bar, s.Point1, s.Point2, s.Arb1, s.Arb2);
#endif
            break;
        }
        case kStepArbPoint:
            SolveArbPoint(m, p.ArbPoint[r].Record);
            break;
        case kStepArbPointBar:
            SolveArbPointBar(m, p.ArbPointBar[r].Record);
            break;
        case kStepGearMesh: {
#ifdef TAVOLIN_HAVE_GEARS
            const GearMeshRow& s = p.GearMesh[r];
            SolveGearMesh(m, s.KnownGear, s.DrivenGear, s.External);
#endif
            break;
        }
        case kStepGearMeshOnCarrier: {
#ifdef TAVOLIN_HAVE_GEARS
            const GearMeshOnCarrierRow& s = p.GearMeshOnCarrier[r];
            SolveGearMeshOnCarrier(m, s.KnownGear, s.DrivenGear, s.Carrier, s.External);
#endif
            break;
        }
        case kStepGearBarFix: {
#ifdef TAVOLIN_HAVE_GEARS
            const GearBarFixRow& s = p.GearBarFix[r];
            SolveGearBarFix(m, s.Fix, s.GearToBar);
#endif
            break;
        }
        case kStepGearOnCarrier: {
#ifdef TAVOLIN_HAVE_GEARS
            SolveGearOnCarrier(m, p.GearOnCarrier[r].Gear);
#endif
            break;
        }
        case kStepBarFixedAngle: {
            const BarFixedAngleRow& s = p.BarFixedAngle[r];
            SolveBarFixedAngle(m, s.Joint, s.Bar, s.RefBar, s.Offset);
            break;
        }
        case kStepGearPairCarrier: {
#ifdef TAVOLIN_HAVE_GEARS
            const GearPairCarrierRow& s = p.GearPairCarrier[r];
            SolveGearPairCarrier(m, s.GearA, s.GearB, s.Carrier, s.Case, s.External, s.Offset);
#endif
            break;
        }
        default:
            break;
    }
}

}  // namespace tavolin
