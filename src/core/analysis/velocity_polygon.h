// The velocity polygon of a two-bar group, the textbook construction: from a
// pole, the absolute velocities of the group's joints, and between their tips
// the relative velocities that close it (v_Q = v_P + v_QP, v_QP = w x PQ for a
// bar; v_Q = v_G + v_slide along the guide for a slider, G the guide's point
// under the pin).
//
// The relative vectors are built from the bars' angular velocities and the
// slider's sliding speed as the analysis computed them, not as differences of
// the absolute ones, so a polygon that does not close shows an inconsistent
// frame.
#pragma once

#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin {

// A vertex of the polygon: the image of a point in velocity space (the pole
// is the origin).
struct PolygonVertex {
    std::string Name;
    double Vx = 0, Vy = 0;
};

// A vector of the polygon, drawn from vertex From; it should end at vertex To.
struct PolygonEdge {
    int From = 0, To = 0;
    double Vx = 0, Vy = 0;
    bool Relative = false;  // a relative velocity (else absolute, from the pole)
};

// One closed circuit: edges taken forwards (+1) or backwards (-1); their sum
// is zero when the polygon closes.
struct PolygonCircuit {
    std::vector<std::pair<int, int>> Edges;  // (edge index, sign)
};

struct VelocityPolygon {
    bool Found = false;
    std::string Title;  // the group's bars by name
    std::vector<PolygonVertex> Vertices;  // vertex 0 is the pole
    std::vector<PolygonEdge> Edges;
    std::vector<PolygonCircuit> Circuits;
};

// The polygon of the first two-bar group of the solve plan (a revolute dyad,
// a bar whose far joint pins a slider, or a slider on a guide turning about a
// fixed pivot) that has bar `bar` as one of its own bars; Found false when
// there is none. `poleName` names the pole.
VelocityPolygon GroupVelocityPolygon(const Mechanism& m, int bar, const std::string& poleName);

// The largest |sum| over the polygon's circuits of their edges (0 for an
// exactly closing polygon).
double PolygonClosureError(const VelocityPolygon& p);

}  // namespace tavolin
