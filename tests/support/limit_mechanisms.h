// Mechanisms whose limit positions follow in closed form, for the tests of the
// limit search, of tavolin-analyze --limits and of the main window's stops;
// and a drawing the planner cannot finish, for the structure tests.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin::testing {

// Four-bar on O1 (0, 0) and O2 (4, 0): crank O1 A driving (1 rad per time
// unit) drawn at `startDeg`, coupler A B, rocker O2 B, B above the line A O2.
// With crank 3, coupler 2, rocker 2.5 (non-Grashof) the crank stops where
// coupler and rocker lie in line: cos(theta) = (3^2 + 4^2 - 4.5^2) / 24.
// `frame` moves O2 to (frame, 0).
Mechanism FourBarFromCrank(double crank, double coupler, double rocker, double startDeg,
                           double frame = 4);

// The same non-Grashof four-bar ten times as large, drawn into `m` (the
// mechanism a main window shows): crank 30 from A (20, 20) at 30 degrees
// driving, coupler 20, rocker 25 on D (60, 20); the crank stops where coupler
// and rocker lie in line, 45^2 = 30^2 + 40^2 - 2 * 30 * 40 cos(theta).
void DrawStoppingFourBar(Mechanism& m);

// Crank O (0, 0) to A of length 30, rod A to the pin of length 50, the pin on
// the track y = 10 from x = -100 to 100, starting at x = 50 and driven along
// +x at speed 1. Stretched at |O pin| = 80 (x = sqrt 6300), folded at
// |O pin| = 20 (x = sqrt 300); the slider's Position counts from x = -100.
Mechanism SliderPushedCrank();

// Crank O (0, 0) to A (3, 0) driving (1 rad per time unit), rod A to a
// slider's pin on the track y = -4 (from x = -20 to 20), rod 5. The rod
// reaches the track while A lies no higher than y = 1: the crank
// stops at asin(1/3) forward and at -(pi + asin(1/3)) backward.
Mechanism RodOnATrack();

// A rocking block (an RPR group): guide O (0, 0) to (0, 20) turning about
// O, a block on it at (0, 8) whose extension bar 3 long reaches the pin
// J (3, 8), the pin carried by the crank C (3, 4) J driving (drawn at 90
// degrees). The block reaches the foot of the perpendicular from O when
// |O J| = 3: 3^2 = 5^2 + 4^2 - 2 * 5 * 4 cos(phi), phi measured at C from
// C -> O, cos(phi) = 0.8.
Mechanism RockingBlockWithOffset();

// A five-bar: crank O1 (0, 0) A driving, links A B, B C, rocker C O2 (10, 0):
// four bars, five pins, F = 12 - 10 = 2 against one driver.
Mechanism FiveBarWithOneDriver();

}  // namespace tavolin::testing
