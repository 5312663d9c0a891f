// Instant centres of the moving bodies of a mechanism.
//
// Two bodies joined by a pin turn relative to each other about the pin, and a
// block on its guide slides along it (the centre at infinity, normal to the
// guide): those centres come from the joints, whatever the speeds. Across a
// loop of four bodies the other two follow by Kennedy's theorem (the three
// relative centres of any three bodies lie on one line). Only a body outside
// both is read from its velocity field v(P) = v0 + w k x (P - O): a turning
// about one point when w != 0, a translation (centre at infinity,
// perpendicular to the common velocity) when w = 0.
//
// Everything here reads the mechanism and never changes it.
#pragma once

#include <array>

#include "core/model/mechanism.h"

namespace tavolin {

// A rigid body's velocity field: the velocity (Vx, Vy) of its reference point
// (X, Y) and its angular velocity (counter-clockwise positive).
struct BodyMotion {
    double X = 0, Y = 0;
    double Vx = 0, Vy = 0;
    double Omega = 0;
};

// The velocity of the body's point (x, y).
void VelocityAt(const BodyMotion& b, double x, double y, double& vx, double& vy);

struct InstantCentre {
    enum Kind { None, Finite, AtInfinity };
    Kind kind = None;  // None: the bodies do not move relative to each other
    double X = 0, Y = 0;        // Finite: the centre
    double DirX = 0, DirY = 0;  // AtInfinity: unit direction in which it lies
                                // (either sense; perpendicular to the velocity)
    double Omega = 0;           // relative angular velocity (0 at infinity)
};

// The centre of body a relative to body b. `lengthScale` is a length typical
// of the mechanism (its extent) and `speedScale` a typical speed: a relative
// motion slower than 1e-12 of it is none, and a centre farther than 1e9
// lengths away is at infinity. Never divides by zero.
InstantCentre RelativeCentre(const BodyMotion& a, const BodyMotion& b, double lengthScale,
                             double speedScale);

// The frame: still everywhere.
inline BodyMotion FrameMotion() { return {}; }

// A bar's motion from the velocities of its two ends: w = ((B - A) x (vB - vA))
// / |B - A|^2, referred to EndA. False for a bar not in use, with a missing end
// or with coinciding ends.
bool BarMotion(const Mechanism& m, int bar, BodyMotion& out);

// A slider block (with its extension bar): it turns with its guide and its
// pin moves with the block. False for a slider not in use or on no guide.
bool SliderMotion(const Mechanism& m, int slider, BodyMotion& out);

// The length and speed scales of the current frame: the largest coordinate
// and the largest point speed, each at least 1.
double MechanismLengthScale(const Mechanism& m);
double MechanismSpeedScale(const Mechanism& m);

// The instant centre of bar `bar` relative to the frame: its fixed pivot, its
// loop's centre by Kennedy's theorem, else from its velocities; None for a bar
// of the frame, a bar at rest outside any loop, or one that cannot be read.
InstantCentre BarCentre(const Mechanism& m, int bar);

// ---- Loops of four bodies and Kennedy's theorem ----

// A body of a loop: the frame, a bar or a slider.
struct LoopBody {
    enum Kind { Frame, Bar, Slider };
    Kind kind = Frame;
    int index = 0;
};

// A four-bar or slider-crank loop found around one two-bar group of the solve
// plan. Link numbers are 1 frame, 2 the link pivoted on the frame that drives
// the group's side, 3 and 4 the next links around the loop.
struct FourBarLoop {
    bool found = false;
    std::array<LoopBody, 5> links{};  // [1..4]
};

// The loop through bar `bar`: the first group of the plan (a revolute dyad, a
// bar with a slider on a guide standing still, or a slider on a guide turning
// about a fixed pivot) that has the bar as one of its own bars or as the link
// its known point is carried by, where the rest of the loop is the frame and
// a link turning about a fixed pivot (or a slider on a still guide). Not
// found otherwise. Read from the joints alone: a link turning about a fixed
// pivot is a bar carrying one fixed point, a still guide a track or a bar
// with both ends fixed.
FourBarLoop FindLoopOfBar(const Mechanism& m, int bar);

// The current motion of link n (1..4) of the loop.
BodyMotion LoopLinkMotion(const Mechanism& m, const FourBarLoop& loop, int n);

// The six relative centres of the loop, in the order I12, I13, I14, I23, I24,
// I34 (see KennedyPair for the numbers of entry k): the four of neighbouring
// links at their joints, I13 and I24 where the Kennedy lines meet; from the
// relative motion only where a loop folded flat leaves the lines undefined.
std::array<InstantCentre, 6> LoopCentres(const Mechanism& m, const FourBarLoop& loop);
void KennedyPair(int k, int& i, int& j);
int KennedyIndex(int i, int j);  // the entry of Iij (i != j, 1..4), either order

// The four lines of three centres: the links {a, b, c} of each triple, in the
// order {1,2,3}, {1,2,4}, {1,3,4}, {2,3,4}.
std::array<std::array<int, 3>, 4> KennedyTriples();

}  // namespace tavolin
