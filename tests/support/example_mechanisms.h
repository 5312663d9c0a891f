// The classic mechanisms of the examples gallery, built step by step the way a
// user draws them on the canvas and confirms them in the parameter windows.
// The files in examples/ are these mechanisms as SaveMechanism writes them;
// a test checks that they still are.
#pragma once

#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin::testing {

struct ExampleMechanism {
    std::string FileName;     // in examples/
    void (*Build)(Mechanism&);
    bool Reciprocating;       // meant to be run in the reciprocating mode
};

class MechanismBuilder;

// The bars of the crank-rocker as drawn, before any window is confirmed.
struct CrankRockerBars {
    int crank, coupler, rocker;
};

// The crank-rocker of the examples drawn, nothing driven or confirmed yet:
// O2(50, 30), A(62, 46), B(110, 82), O4(110, 30); ground 60, crank 20 (O2–A),
// coupler 60 (A–B), rocker 52 (B–O4). The crank is the shortest link and
// 20 + 60 < 60 + 52, so it turns fully and the rocker swings.
CrankRockerBars DrawCrankRocker(MechanismBuilder& b);

// Every example, in gallery order.
const std::vector<ExampleMechanism>& ClassicExamples();

}  // namespace tavolin::testing
