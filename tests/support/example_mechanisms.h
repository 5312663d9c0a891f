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

// Every example, in gallery order.
const std::vector<ExampleMechanism>& ClassicExamples();

}  // namespace tavolin::testing
