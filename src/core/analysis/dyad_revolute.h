// Solvers of groups without sliders: a bar whose motion follows from two of its
// points that are already known, and the two-bar group with three revolute
// joints (RRR dyad). Both work in place on the tables and allocate nothing; the
// RRR dyad is the only one that can fail, and then it sets AssemblyFailed and
// FailureRecord and changes nothing else.
//
// Each solver has two forms: one that looks up the ArbPoints records of the
// points it needs with FindArbPoint on every call, and one that takes those
// records already found (so the replay does no scanning). Both give the same
// results. A record argument is FindArbPoint(point): -1 when there is none; it
// is read only when the point is not an end of the bar concerned.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// Distance of a point carried by a bar from the bar's EndA, as the dyad solvers
// read it: 0 for EndA, Length for EndB, otherwise the Distance of ArbPoints
// record `arb` taken as it stands (0 when arb < 1).
double DyadDistanceAlongBar(const Mechanism& m, int bar, int point, int arb);

// The same for SolveBarFromPoints: an arbitrary point's Distance counts from
// its RefPoint, so it is Distance when RefPoint is the bar's EndA and
// Length - Distance otherwise.
double DistanceFromEndA(const Mechanism& m, int bar, int point, int arb);

// Bar motion from two known points p1, p2 of the bar, p1 nearer to EndA: the
// angle from their positions, Omega and Alpha from their relative velocity and
// acceleration; the bar's motion is marked known and the bar solved. An end
// that is not one of the two is then placed through SolveArbPointBar with p1's
// record (p1 not EndA) or else p2's (p2 not EndB). Never fails.
void SolveBarFromPoints(Mechanism& m, int bar, int p1, int p2);
void SolveBarFromPoints(Mechanism& m, int bar, int p1, int p2, int arb1, int arb2);

// RRR dyad: bar1 carries P and Q, bar2 carries Q and R; P and R are known, Q is
// found as an intersection of the circles about P and R. `branch` (+1 or -1,
// fixed by the planner from the drawing) picks the intersection: +1 puts Q on
// the left of the directed line P->R, -1 on its right. When the triangle cannot
// close (outside a tolerance of one part in a thousand) it sets AssemblyFailed
// and FailureRecord (2, bar1, bar2, P, Q, R) and returns without changing any
// bar or point.
void SolveDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch);
void SolveDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch, int arbP,
                  int arbQ, int arbR);

}  // namespace tavolin
