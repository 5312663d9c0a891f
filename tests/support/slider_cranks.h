// Slider-cranks on one track, as the force and cycle tests build them: the
// track from (10, 20) to (170, 20) along +X, the block on it at (BlockX, 20),
// the crank from its fixed pivot O to A, the rod from A to the block. Either
// the crank drives or the block does.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin::testing {

struct SliderCrankLayout {
    double BlockX = 100;
    double Ox = 60, Oy = 30;  // the crank's pivot
    double Ax = 60, Ay = 50;  // the crank's other end, where the rod joins it
    bool BlockDrives = false;
    double Speed = 1, Accel = 0;  // the driver's: rad and rad/s² a time unit, or along the track
};

struct SliderCrank {
    Mechanism m;
    int track = 0, slider = 0, o = 0, a = 0, crank = 0, rod = 0, b = 0;
    bool Ok = false;  // every element made as asked (the driver accepted)
};

void BuildSliderCrank(SliderCrank& sc, const SliderCrankLayout& layout);

// O(60, 30), A(60, 50) straight above it, the block at B(100, 20): the crank
// 20 long and vertical, the rod 50 long along (0.8, −0.6), offset 10 from
// the pivot; the crank drives at `omega`, `alpha`.
void BuildSliderCrank(SliderCrank& sc, double omega, double alpha);

}  // namespace tavolin::testing
