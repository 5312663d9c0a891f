// Mechanisms whose limit positions follow in closed form, for the tests of the
// limit search, of tavolin-analyze --limits and of the main window's stops;
// and a drawing the planner cannot finish, for the structure tests.
#pragma once

#include "model/mechanism.h"

namespace tavolin::testing {

// Four-bar on O1 (0, 0) and O2 (4, 0): crank O1 A driving (1 rad per time
// unit) drawn at `startDeg`, coupler A B, rocker O2 B, B above the line A O2.
// With crank 3, coupler 2, rocker 2.5 (non-Grashof) the crank stops where
// coupler and rocker lie in line: cos(theta) = (3^2 + 4^2 - 4.5^2) / 24.
Mechanism FourBarFromCrank(double crank, double coupler, double rocker, double startDeg);

// Crank O (0, 0) to A of length 30, rod A to the pin of length 50, the pin on
// the track y = 10 from x = -100 to 100, starting at x = 50 and driven along
// +x at speed 1. Stretched at |O pin| = 80 (x = sqrt 6300), folded at
// |O pin| = 20 (x = sqrt 300); the slider's Position counts from x = -100.
Mechanism SliderPushedCrank();

// A five-bar: crank O1 (0, 0) A driving, links A B, B C, rocker C O2 (10, 0):
// four bars, five pins, F = 12 - 10 = 2 against one driver.
Mechanism FiveBarWithOneDriver();

}  // namespace tavolin::testing
