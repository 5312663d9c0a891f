// The two dyads in which two sliders take part.
//
// PRP: two sliders on two different guides, both guides' motion known, joined
// at one common pin (the ExtPoint both sliders share). RPP: a slider pinned at
// a known point slides along the extension bar of a second slider, the
// extension bar standing at a fixed angle to the second slider's own guide,
// while the second slider slides along that guide, whose motion is known.
//
// Both solve position, velocity and acceleration exactly (the velocity and
// acceleration relations are the time derivatives of the closure, Coriolis
// terms included). A group that cannot close sets AssemblyFailed and
// FailureRecord and changes nothing else. The assembly branch is the
// planner's: it comes in through the reference ends, the side flags and the
// carried-guide angle. Nothing here allocates: the replay calls these on every
// animation tick.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// Two sliders on guides guide1 and guide2 (each slider's Guide, both solved)
// sharing their ExtPoint J. r and s are known ends of guide 1 and guide 2; the
// guide directions are seen from them (the guide's Angle from its EndA, plus pi
// from any other end). A side flag true puts that slider's pin at the negative
// offset (-ExtLength along the guide's left normal). Stores both sliders'
// Position, Velocity and Accel (measured from r and s), places J and both
// blocks, marks them known and the sliders Known, and brings the extension bars
// along (slider 2's first). Guides within |sin| < 0.01 of parallel cannot close:
// FailureRecord (5, slider1, slider2, guide1, guide2).
void SolveDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                  bool side2, int r, int s);

// The same with the extension bars already found (FindExtensionBar of each
// slider, -1 for none), as the planner resolves them once; identical results.
void SolveDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                  bool side2, int r, int s, int extBar1, int extBar2);

// Slider 1, pinned at its known ExtPoint J, slides along slider 2's extension
// bar (the carried guide), which stands at angle q (the planner records +pi/2
// or -pi/2) to `guide`, slider 2's solved Guide with the known end p. A side
// flag true puts slider 1's pin at the negative offset. Stores slider 1's
// Position along the carried guide from slider 2's Point and slider 2's
// Position along the guide from p (with both Velocities and Accels), places
// both blocks, sets the carried guide's angle and motion, marks the blocks
// known and the sliders Known, and brings slider 1's extension bar along.
// |sin q| <= 0.01 cannot close: FailureRecord (6, slider1, slider2, guide).
void SolveDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double q, bool side, int p);

// The same with the bars already found: carriedGuide = FindExtensionBar of
// slider 2, extBar1 = FindExtensionBar of slider 1 (-1 for none); identical
// results.
void SolveDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double q, bool side, int p,
                  int carriedGuide, int extBar1);

}  // namespace tavolin
