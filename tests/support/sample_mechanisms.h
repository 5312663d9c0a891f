// Generated mechanisms for drawing benchmarks, picture comparisons and
// screenshots: a crowded one that fills every table to about its capacity,
// and one the size of a classroom example.
//
// The layout is pseudo-random but fixed (a seeded generator), so every run
// draws the same picture. Bars connect near neighbours, tracks carry evenly
// spaced sliders, gears sit on points, fixed connections join bars that share
// a point, and a few bars, sliders and gears are driving members, so every
// colour and symbol of a redraw appears.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin::testing {

// The view a sample is laid out in: user coordinates of the upper-left and
// lower-right corners (y up), as given to Surface::setScale.
struct SampleView {
    double x1, y1, x2, y2;
};

struct SampleMechanism {
    Mechanism m;
    SampleView view;
};

// About 300 points, 300 bars (20 tracks, 70 extension bars), 140 sliders,
// 100 gears, 150 bar-bar and 50 gear-bar fixed connections.
SampleMechanism CapacityMechanism();

// About 30 bars with 2 tracks, 4 sliders, 2 gears and 3 fixed connections.
SampleMechanism ClassroomMechanism();

}  // namespace tavolin::testing
