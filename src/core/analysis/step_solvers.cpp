// Step dispatch: kind -> solver, columns in the order the planner recorded them,
// then what the planner resolved for the solver.
#include "core/analysis/step_solvers.h"

#include "core/analysis/dyad_revolute.h"
#include "core/analysis/dyad_slider.h"
#include "core/analysis/dyad_two_slider.h"
#include "core/analysis/gears.h"
#include "core/analysis/rigid.h"

namespace tavolin {

// Plan.PlanKinds and Plan.PlanRows run in parallel by step number: the kind selects a typed table
// and r is the row inside that table alone, so the same r names unrelated rows under two kinds.
// Steps have to be run in ascending order, as a solver reads motions and positions that earlier
// steps wrote into m.
void SolveStep(Mechanism& m, int n) {
    SolvePlan& p = m.Plan;
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    switch (p.PlanKinds[static_cast<std::size_t>(n)]) {
        case kStepBarEnd: {
            // Joint and the motion of RefBar must already be solved. With RefBar at 0.5 rad seen
            // from the joint and an Offset of 1.0, the far end lies in direction 1.5 rad, up to
            // whole turns.
            const BarEndRow& s = p.BarEnd[r];
            SolveBarEnd(m, s.Bar, s.RefBar, s.Joint, s.Far, s.Offset);
            break;
        }
        case kStepDyadRRR: {
            const DyadRRRRow& s = p.DyadRRR[r];
            SolveDyadRRR(m, s.Bar1, s.Bar2, s.P, s.Q, s.R, s.Branch, s.ArbP, s.ArbQ, s.ArbR);
            break;
        }
        case kStepDyadRRP: {
            const DyadRRPRow& s = p.DyadRRP[r];
            SolveDyadRRP(m, s.P, s.Q, s.Bar, s.Slider, s.Guide, s.RefEnd, s.OffsetSide,
                         s.ExtensionSide, s.ArbP, s.ArbQ, s.ExtBar);
            break;
        }
        case kStepDyadRPR: {
            const DyadRPRRow& s = p.DyadRPR[r];
            SolveDyadRPR(m, s.Slider, s.Guide, s.Arm, s.Pin, s.Block, s.Pivot, s.FarEnd, s.Joint,
                         s.Angle, s.OffsetSide, s.ArmSide, s.ExtBar);
            break;
        }
        case kStepDyadPRP: {
            const DyadPRPRow& s = p.DyadPRP[r];
            SolveDyadPRP(m, s.Slider1, s.Slider2, s.Guide1, s.Guide2, s.Side1, s.Side2, s.RefEnd1,
                         s.RefEnd2, s.ExtBar1, s.ExtBar2);
            break;
        }
        case kStepDyadRPP: {
            const DyadRPPRow& s = p.DyadRPP[r];
            SolveDyadRPP(m, s.Slider1, s.Slider2, s.Guide, s.Angle, s.Side, s.RefEnd, s.CarriedGuide,
                         s.ExtBar1);
            break;
        }
        case kStepBarFromPoints: {
            const BarFromPointsRow& s = p.BarFromPoints[r];
            SolveBarFromPoints(m, s.Bar, s.Point1, s.Point2, s.Arb1, s.Arb2);
            break;
        }
        case kStepArbPoint:
            // The row stores just a record number; the point, its bar and its RefPoint come from
            // m.ArbPoints during the solve.
            SolveArbPoint(m, p.ArbPoint[r].Record);
            break;
        case kStepArbPointBar:
            SolveArbPointBar(m, p.ArbPointBar[r].Record);
            break;
        case kStepGearMesh: {
            const GearMeshRow& s = p.GearMesh[r];
            SolveGearMesh(m, s.KnownGear, s.DrivenGear, s.External);
            break;
        }
        case kStepGearMeshOnCarrier: {
            const GearMeshOnCarrierRow& s = p.GearMeshOnCarrier[r];
            SolveGearMeshOnCarrier(m, s.KnownGear, s.DrivenGear, s.Carrier, s.External);
            break;
        }
        case kStepGearBarFix: {
            // GearToBar gives the direction of transfer: when true the gear is known and the bar
            // follows, otherwise the bar leads.
            const GearBarFixRow& s = p.GearBarFix[r];
            SolveGearBarFix(m, s.Fix, s.GearToBar);
            break;
        }
        case kStepGearOnCarrier: {
            SolveGearOnCarrier(m, p.GearOnCarrier[r].Gear);
            break;
        }
        case kStepBarFixedAngle: {
            const BarFixedAngleRow& s = p.BarFixedAngle[r];
            // Joint comes first here, while SolveBarEnd takes the bar first. The parameters are
            // plain ints, so a swapped order would still compile.
            SolveBarFixedAngle(m, s.Joint, s.Bar, s.RefBar, s.Offset);
            break;
        }
        case kStepGearPairCarrier: {
            const GearPairCarrierRow& s = p.GearPairCarrier[r];
            // Here the two gears are known and the carrier is what gets determined.
            SolveGearPairCarrier(m, s.GearA, s.GearB, s.Carrier, s.Case, s.External, s.Offset);
            break;
        }
        default:
            break;
    }
}

}  // namespace tavolin
