// Gear-train kinematics: a mesh on fixed centres, a mesh on a turning planet
// carrier (Willis' relation), a gear rigidly fixed to a bar in either
// direction, a gear driven relative to a bar, and the carrier found from two
// meshing gears. Angles, angular velocities and accelerations are absolute and
// counter-clockwise positive. The solvers work in place on the tables, never
// fail and allocate nothing: the replay calls them on every animation tick.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// g1 is solved, g2 is driven through their mesh on fixed centres: g2 turns at
// sigma * R1/R2 times g1 (sigma = -1 external, +1 internal). On g2's first solve
// its drawn angle is kept and the constant between the two is stored as its
// Phase; later its angle is the relation's value plus that Phase. Marks g2's
// Omega and Alpha known and g2 solved.
void SolveGearMesh(Mechanism& m, int g1, int g2, bool external);

// As SolveGearMesh with both centres carried by bar c: the ratio holds in the
// carrier's frame, w2 = wc + sigma * R1/R2 * (w1 - wc), and the same for the
// accelerations and the angles.
void SolveGearMeshOnCarrier(Mechanism& m, int g1, int g2, int c, bool external);

// GearFixes record f. barFromGear true: the bar takes the gear's motion (bar
// motion known, bar solved); false: the gear takes the bar's motion (Omega and
// Alpha known, Phase fixed, gear solved).
void SolveGearBarFix(Mechanism& m, int f, bool barFromGear);

// Gear g on its known centre. When g is driven relative to its RefBar its
// absolute Omega and Alpha are the bar's plus the relative ones (marked known).
// Marks g solved; its angle is advanced by the stepper.
void SolveGearOnCarrier(Mechanism& m, int g);

// The carrier angle that the mesh of gears a and b fixes up to a constant, from
// their absolute angles: (Rb*Ab + Ra*Aa) / (Ra + Rb) for an external mesh,
// (Ra*Aa - Rb*Ab) / (Ra - Rb) for an internal one. Where the denominator
// vanishes (an internal mesh of equal radii, gears of radius 0) the relation
// leaves the carrier free and this is 0, so the carrier keeps its drawn angle.
// The planner takes the carrier step's offset as the carrier's Angle minus this.
double GearPairCarrierAngle(const Mechanism& m, int a, int b, bool external);

// Carrier bar c of the meshing gears a and b, whose centres it carries. caseNo
// 1: both gears' motion known; 2: b driven relative to c, a known (b's absolute
// motion is set); 3: a relative to c, b known (a's absolute motion is set). Any
// other caseNo does nothing. A gear driven relative to c enters with its
// RelOmega and RelAlpha; every other gear, one driven relative to another bar
// included, with its absolute Omega and Alpha, as its Angle is absolute too.
// `offset` is the carrier's drawn angle minus the relation's angle, taken when
// the step was planned. Marks c's angle, Omega and Alpha known; c is not
// marked solved.
void SolveGearPairCarrier(Mechanism& m, int a, int b, int c, int caseNo, bool external,
                          double offset);

}  // namespace tavolin
