// Elementary kinematics of rigid bars: angle continuity, the direction of a
// vector, and the solvers that carry position, velocity and acceleration
// along a bar (far end from a known joint, a bar fixed to another bar, an
// arbitrary point and its inverse, a driving slider on a fixed track). They work in place on the tables, never fail and allocate
// nothing: the replay calls them on every animation tick.
#pragma once

#include "core/model/mechanism.h"
#include "core/model/queries.h"  // FindBarByEnds

namespace tavolin {

// Below this the solvers treat a length, a coordinate difference or a
// determinant as zero.
constexpr double kTiny = 1e-6;

// Shifts `angle` by whole turns while it differs from `previous` by more than
// 1.9 pi (first upwards, then downwards), stores the result in `angle` and
// returns it. Only jumps of nearly a full turn are taken out, so a bar that
// keeps turning accumulates its angle. The turns are counted at once: the time
// is the same for every finite pair, however far apart; a value that is not
// finite is returned unchanged.
double UnwrapAngle(double previous, double& angle);

// Direction of the vector (x, y) in (-pi/2, 3pi/2]: atan(y/x) for x > 0,
// atan(y/x) + pi for x < 0; when |x| <= 1e-6 it is pi/2 for y > 0, pi for
// y = 0 and 3pi/2 for y < 0.
double QuadrantAngle(double x, double y);

// Direction of bar b seen from point p: b.Angle + pi when p is b.EndB,
// otherwise b.Angle (any point that is not EndB counts as seen from EndA).
double BarDirectionFrom(const Mechanism& m, int bar, int p);

// Places point q rigidly carried at distance d from the known point p along a
// line of direction phi turning with omega and alpha (v = vP + w x r,
// a = aP + alpha x r - w^2 r), and marks q known.
void PlaceCarriedPoint(Mechanism& m, int q, int p, double d, double phi, double omega,
                       double alpha);

// The bar's angle from the reference bar's direction seen from the joint plus
// `offset`; the bar takes the reference bar's Omega and Alpha, its motion is
// marked known and it is marked solved; the far point is placed from the joint
// at the bar's Length. With bar == ref and offset 0 the bar keeps its angle and
// only its other end is placed.
void SolveBarEnd(Mechanism& m, int bar, int ref, int joint, int far, double offset);

// The same angle rule for a bar fixed to another bar when no point is placed:
// Angle, Omega, Alpha from the reference bar, motion marked known, Solved left
// as it is.
void SolveBarFixedAngle(Mechanism& m, int joint, int bar, int ref, double offset);

// ArbPoints record k: places its Point from its RefPoint along its bar (the bar's
// motion and RefPoint are known).
void SolveArbPoint(Mechanism& m, int k);

// ArbPoints record k, inverse: from the known carried Point places RefPoint and
// then the bar's other end (the bar's motion is known).
void SolveArbPointBar(Mechanism& m, int k);

// Places driving slider s on its guide from its Position, Velocity and Accel
// (the guide is treated as fixed) and, when it has one, translates its
// extension bar with it. Looks the extension bar up by its ends.
void SolveDriverSlider(Mechanism& m, int s);

// The same with the extension bar already found: `extBar` is
// FindBarByEnds(m, ExtPoint, Point) as resolved once by the planner (-1 when the
// slider has none). Gives the same results as the form above.
void SolveDriverSlider(Mechanism& m, int s, int extBar);

// ---- Shared by the solvers ----

// Marks the bar's Angle, Omega and Alpha known.
void MarkMotionKnown(BarRec& b);

// The same, and the bar solved.
void MarkSolved(BarRec& b);

// A group that cannot be assembled: sets AssemblyFailed and a FailureRecord
// naming the group (its kind and references; the other words cleared). The
// tables keep the previous frame's values.
void RecordFailure(Mechanism& m, std::int16_t kind, int ref1, int ref2 = 0, int ref3 = 0,
                   int ref4 = 0, int ref5 = 0);

// ---- Shared by the slider dyads ----

// The extension bar of a slider: among the bars whose Name equals the
// slider's Name, the one joining its pin and far end, else the first of them
// (bar order); -1 when there is none.
int FindExtensionBar(const Mechanism& m, int slider);

// Brings the extension bar `extBar` of `slider` along with the guide it stands
// on. `direction` is the direction from the pin (ExtPoint) towards the block
// (Point) as the solver has it: the guide direction plus or minus pi/2 by the
// solver's side rule. Pi is added when the bar's EndA is not the slider's
// ExtPoint (the bar's Angle runs from EndA to EndB), the result is
// unwrapped against the bar's angle, Omega and Alpha are the guide's, the
// motion is marked known and the bar solved, IsExtension and GuideLocked are
// set and Length becomes |ExtLength| (LengthKnown set). Places no point.
// Nothing happens when extBar is not a bar in use.
void UpdateExtensionBar(Mechanism& m, int extBar, int slider, int guide, double direction);

}  // namespace tavolin
