// Dyads with one slider: a bar whose far joint is the pin of a slider on a
// guide with known motion (RRP), and a slider pinned at a known point sliding
// along a guide bar that turns about a known pivot, directly or through an arm
// fixed to the guide (RPR), and the signed offset of a pin from its guide line.
// The extension-bar lookup and update shared by all slider dyads are in
// rigid.h.
//
// The solvers work in place on the tables and allocate nothing. A group that
// cannot close sets AssemblyFailed and FailureRecord and changes nothing else
// (SolveDyadRRP still marks its slider Known). Side flags choose signs only;
// the planner fixes them once from the drawing, which fixes the assembly branch.
//
// Each solver has a form that scans for what it needs on every call (the
// extension bar by its slider's Name, arbitrary-point records by FindArbPoint)
// and a form that takes what was found, with identical results.
#pragma once

#include "core/analysis/rigid.h"  // FindExtensionBar, UpdateExtensionBar
#include "core/model/mechanism.h"

namespace tavolin {

// Signed offset of a slider's pin from its guide line: -ExtLength when the
// dyad's side flag is set, +ExtLength otherwise. ExtLength itself is not
// changed.
double SignedOffset(const Mechanism& m, int slider, bool side);

// RRP dyad. P is known and carried by `bar`; Q, the slider's ExtPoint, is
// carried by it too; the guide's motion and its end r are known. The pin Q lies
// at the signed offset (from `offsetSide`) to the left of the guide line seen
// from r, and the direction P->Q stays within 90 degrees of the guide direction
// seen from r. Places Q and the slider's Point, sets the slider's Position,
// Velocity and Accel (measured from r) and the bar's motion, and brings the
// extension bar along (guide Angle - pi/2 when `extensionSide`, + pi/2
// otherwise). When the bar cannot reach the pin's line: AssemblyFailed and
// FailureRecord (3, bar, slider, guide). The slider is marked Known in both
// outcomes.
void SolveDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int r,
                  bool offsetSide, bool extensionSide);
void SolveDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int r,
                  bool offsetSide, bool extensionSide, int arbP, int arbQ, int extBar);

// RPR dyad. The slider's pin `pin` (its ExtPoint) and the pivot are known; the
// block point `block` is the slider's Point; the guide (the slider's Guide)
// turns about the pivot, directly (arm 0) or through `arm`, a bar fixed to the
// guide at `joint` by `fixAngle` whose far end is the pivot. `guideFar` is the
// guide's end away from the joint. Places the block, the joint and the guide's
// far end, sets the slider's Position (from the foot of the perpendicular from
// the pivot), Velocity and Accel, the guide's and the arm's motion, and brings
// the extension bar along (the guide's direction from the joint to its far end
// - pi/2 when `pinSide`, + pi/2 otherwise; that direction is the guide's Angle
// when its EndA is the joint). `pinSide` gives the sign of the pin offset,
// `armSide` that of the arm length. When the pin is nearer to the pivot than
// the offset allows: AssemblyFailed and FailureRecord (4, slider, guide, arm).
void SolveDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                  int guideFar, int joint, double fixAngle, bool pinSide, bool armSide);
void SolveDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                  int guideFar, int joint, double fixAngle, bool pinSide, bool armSide,
                  int extBar);

}  // namespace tavolin
