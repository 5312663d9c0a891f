// The free-body diagram of one group of the solve plan, drawn over the
// mechanism: every force on the group's bodies (inertia forces, gravity, the
// applied loads, the reactions at its pairs, a driving slider's balancing
// force) as an arrow from its point of application, every couple (inertia
// couples, torques, the balancing torque Mb) as a curved arrow round its
// body's point, each labelled; one force scale for every arrow, shown as a
// bar with its value in N in the lower-left corner of the view.
//
// The diagram is data worked out from the force analysis of one frame by the
// caller, so the canvas, its pictures and the tests draw the same thing;
// where the frame has no numbers it holds the reason, drawn in the corner
// in place of the arrows.
#pragma once

#include <string>
#include <vector>

#include "core/drawing/overlays.h"
#include "core/drawing/surface.h"

namespace tavolin {

namespace colors {
constexpr Color kReactionForce = 0xFF5050;
constexpr Color kInertiaForce = 0xFFB000;
constexpr Color kAppliedForce = 0x60D0FF;
constexpr Color kBalancingForce = 0xFFFF60;
constexpr Color kDiagramText = 0xFFFFFF;
}  // namespace colors

// What a force or couple of the diagram is: it decides the colour and the
// dash (inertia forces dashed, as d'Alembert's forces are drawn in class).
enum class DiagramLoad { Reaction, Inertia, Applied, Balancing };

// A force (N) acting at (X, Y), in user units of the drawing.
struct DiagramForce {
    double X = 0, Y = 0;
    double Fx = 0, Fy = 0;
    std::string Label;
    DiagramLoad Kind = DiagramLoad::Reaction;
};

// A couple (N·m, counter-clockwise positive) on a body, drawn round (X, Y).
struct DiagramCouple {
    double X = 0, Y = 0;
    double M = 0;
    std::string Label;
    DiagramLoad Kind = DiagramLoad::Inertia;
};

struct FreeBodyDiagram {
    // Nothing to draw at all (the switch is off).
    bool empty() const { return Title.empty() && Why.empty() && Forces.empty() && Couples.empty(); }
    std::string Title;  // the group, in the program's words
    std::string Why;    // no numbers at this frame, and why; the arrows are then left out
    std::vector<DiagramForce> Forces;
    std::vector<DiagramCouple> Couples;
};

// The words of the legend, in the window's language.
struct FreeBodyTexts {
    std::string Scale = "力 1 格 = ";
    std::string Newton = " N";
    std::string NewtonMetre = " N·m";
    // The key of the colours, each shown only when the diagram has such a load.
    std::string Reaction = "反力";
    std::string Inertia = "惯性力";
    std::string Applied = "外载荷";
    std::string Balancing = "平衡力";
};

// A diagram as it was drawn on the canvas, for its pictures to draw again.
struct FreeBodyShown {
    FreeBodyDiagram Diagram;
    double NewtonsPerCell = 1;
    FreeBodyTexts Texts;
};

// The newtons one cell (a twentieth of the scale width) stands for: a 1-2-5
// number that draws the largest force of the diagram between one and three
// cells long. `kept`, the scale of the frame before, stays while the largest
// force is drawn between one and five cells with it, so that the arrows of
// an animation keep their scale instead of jumping at every 1-2-5 step.
// 1 when there is no force.
double FitNewtonsPerCell(const FreeBodyDiagram& d, double kept = 0);

// Draws the diagram over what the surface holds, forces to `newtonsPerCell`,
// leaving the pen and fill as it found them; nothing when it is empty.
void DrawFreeBody(const FreeBodyDiagram& d, double newtonsPerCell, const FreeBodyTexts& t, Surface& s);

// The legend's number as drawn ("0.5", "20", "1e+04").
std::string ForceScaleText(double newtonsPerCell);

}  // namespace tavolin
