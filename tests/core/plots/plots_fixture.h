// Mechanisms for the result-view tests, planned and ready to step: a four-bar
// driven by its crank and a driving gear meshing with a smaller one.
#pragma once

#include <gtest/gtest.h>

#include "core/analysis/engine.h"
#include "mechanism_builder.h"
#include "core/model/mechanism.h"

namespace tavolin::testing {

// Crank A-B (A fixed at (20, 20), B at (20, 40)) turning at 2 rad per time
// unit, coupler B-C to C (70, 70), rocker C-D on D fixed at (80, 20): crank 20,
// coupler 58.3, rocker 51, frame 60, so the crank turns round (20 + 60 is
// less than 58.3 + 51).
// Points 1 A, 2 B, 3 C, 4 D; bars 1 crank, 2 coupler, 3 rocker.
struct FourBar {
    Mechanism m;
    int a = 0, b = 0, c = 0, d = 0;
    int crank = 0, coupler = 0, rocker = 0;

    FourBar() {
        MechanismBuilder mb(m);
        a = mb.AddFixedPoint(20, 20);
        b = mb.AddPoint(20, 40);
        c = mb.AddPoint(70, 70);
        d = mb.AddFixedPoint(80, 20);
        crank = mb.AddBar(a, b);
        coupler = mb.AddBar(b, c);
        rocker = mb.AddBar(c, d);
        mb.ConfirmBar(coupler);
        mb.ConfirmBar(rocker);
        mb.MakeDriverBar(crank, 2, 0);
        PlanMotion(m);
        SetTimeStep(m, 1.0);
    }
};

}  // namespace tavolin::testing
