// Kinetostatic analysis of the current frame: the inertia forces and couples
// of every moving body, gravity and the external loads, then the groups of the
// solve plan in the reverse of the solve order, each a statically determinate
// linear system of its own, giving the reaction in every pair; the balancing
// torque or force of each driver, the shaking force and moment on the frame,
// and the check by virtual power.
//
// Bodies: each moving bar, merged with the bars and gears fixed to it; each
// slider block with its extension bar; each gear not fixed to a bar. Bars
// with both ends fixed and tracks are the frame. Each
// body belongs to the group of the plan step that determined its motion (the
// drivers' bodies, known before any step, to the group solved last).
//
// Unknowns: at every pin (a point shared by bodies) the force the pin exerts
// on each body there, the pin itself massless; at every sliding pair the
// normal force and the moment of its line of action; at every mesh the force
// along the line of action; per driver its balancing torque or force. A
// body's three equations belong to its group, a moving pin's two to the
// earliest group among its bodies, a pair's unknowns to the later of its two
// bodies' groups: from the last group to the first, each system is square
// and everything a later group found is a known load.
//
// Units: the drawing's lengths are converted to metres and its time unit to
// seconds by the dynamics setting; forces are in N, torques in N·m.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/dynamics.h"
#include "core/model/mechanism.h"

namespace tavolin {

// The elements forces act on and between: the frame, bars, sliders, gears.
enum class ForceElementKind { Frame, Bar, Slider, Gear };

struct ElementRef {
    ForceElementKind Kind = ForceElementKind::Frame;
    int Index = 0;  // 0 for the frame
    bool operator==(const ElementRef& o) const { return Kind == o.Kind && Index == o.Index; }
};

// The force element By exerts on element On through a pin at Point, in N.
struct PinReaction {
    int Point = 0;
    ElementRef On, By;
    double Fx = 0, Fy = 0;
};

// A sliding pair: the guide's force on the block, its normal component Normal
// along the guide's left normal, and the moment of that force about the
// slider's point (N·m).
struct SlideReaction {
    int Slider = 0;
    ElementRef Guide;
    double Fx = 0, Fy = 0;
    double Normal = 0;
    double Moment = 0;
};

// A mesh: the force gear By (the mesh's first gear) exerts on gear On along
// the line of action, and its magnitude.
struct MeshReaction {
    int Mesh = 0;
    ElementRef On, By;
    double Fx = 0, Fy = 0;
    double Force = 0;
};

// The torque (N·m, counter-clockwise positive) or the force along the guide
// (N, towards the guide's EndB positive) the drive applies to a driver.
struct BalanceResult {
    ElementRef Driver;
    double Value = 0;
};

struct ForceResult {
    bool Ok = false;
    std::string Message;  // why there are no numbers, in the program's words
    std::vector<PinReaction> Pins;  // by point, then the other elements in order
    std::vector<SlideReaction> Slides;
    std::vector<MeshReaction> Meshes;
    std::vector<BalanceResult> Balances;
    // What the moving parts exert on the frame: force (N) and moment about
    // the origin (N·m).
    double ShakingFx = 0, ShakingFy = 0, ShakingMoment = 0;
    // The check by virtual power: |Σ powers| of the applied, inertia and
    // balancing forces and torques over the size of the powers of this frame,
    // Σ |F|·V + Σ |M|·Ω, with V the frame's largest speed (of its moving
    // points and of the points the forces act at) and Ω its largest angular
    // speed (of its bodies, and a drive's relative one): the power each force
    // and torque could have at this frame's speeds. It stays a sound scale
    // where the powers themselves vanish to rounding (a dead point: the block
    // at rest, the balancing torque nought), which a sum of the terms'
    // own sizes |F·v| is not. 0 when nothing moves or nothing is loaded.
    double PowerResidual = 0;
    double InputPower = 0;  // Σ of the balancing powers, W
};

// ---- The free-body diagram of one group ----
//
// Everything that acts on the bodies of one group of the plan at one frame,
// as the diagram draws it: the forces with their points of application in
// drawing coordinates, the couples, each in N or N·m with a short label.
//
// Labels name the elements by the numbers the program shows: the frame "0",
// bar n "n", slider n "Sn", gear n "Zn". A reaction is "R" followed by the
// element that exerts it and the one it acts on (R12: bar 1 on bar 2), with a
// comma between them when either name is longer than one character (R0,S1:
// the frame's guide on slider 1; R12,13). The element of a body at a pin is
// its lowest-numbered bar there (a slider's extension bar counts as the
// slider), else its slider, else its gear; at a pin joining three or more
// elements each other element's force is on the pin's carrier, and the
// carrier's on each of them, as the reactions table reads. Per element with a
// mass: "FIn" its inertia force −m·a_S at its centre of mass, "MIn" its
// inertia couple −J_S·α, "Gn" its weight (n the element's name as above).
// External loads by their number in the loads table: "Fk" a force, "Mk" a
// torque, "Frk" a slider's working resistance. The balancing torque of a
// driver "Mb", its balancing force "Fb" (followed by the driver's name when
// the mechanism has more than one driver: "Mb2", "FbS1").

enum class FreeBodyItem {
    InertiaForce,
    InertiaCouple,
    Weight,
    LoadForce,
    LoadTorque,
    Resistance,
    PinReaction,    // a pin's force on the body
    SlideReaction,  // a sliding pair's normal force on its line of action
    MeshReaction,   // a mesh's force at the pitch point along the line of action
    Balance,        // a driver's balancing torque or force
};

struct FreeBodyAction {
    FreeBodyItem Item = FreeBodyItem::InertiaForce;
    int Body = 0;          // index into FreeBodyGroup::Bodies
    ElementRef On, By;     // the element it acts on; the one that exerts it (reactions)
    bool Couple = false;   // a couple Moment, else the force (Fx, Fy) at (X, Y)
    double X = 0, Y = 0;   // point of application, drawing coordinates
    double Fx = 0, Fy = 0; // N, in the frame's axes
    double Moment = 0;     // N·m, counter-clockwise positive
    std::string Label;
};

// A body: the elements it is made of (welded bars and gears, a slider block
// with its extension bar), bars first, in number order.
struct FreeBody {
    std::vector<ElementRef> Elements;
};

struct FreeBodyGroup {
    bool Ok = false;
    std::string Message;  // why there is nothing to draw, in the program's words
    int Group = -1;       // 0 the drivers' group (solved last), else the plan step
    int StepKind = 0;     // that step's kind (StepKindName), 0 for the drivers' group
    std::vector<FreeBody> Bodies;
    std::vector<FreeBodyAction> Actions;
};

// The short name of an element in the labels: "0", "2", "S1", "Z3".
std::string FreeBodyElementName(const ElementRef& e);

// The bodies, pins, pairs and groups of a planned mechanism, found once per
// plan and used for every frame.
class ForceAnalysis {
public:
    // `m` must hold a plan (AnalysisOk) and a frame that assembled.
    ForceAnalysis(const Mechanism& m, const Dynamics& d);
    ~ForceAnalysis();
    ForceAnalysis(const ForceAnalysis&) = delete;
    ForceAnalysis& operator=(const ForceAnalysis&) = delete;

    // False when the method cannot take the mechanism (more drivers than
    // degrees of freedom, a group that is not statically determinate);
    // message() says why.
    bool ok() const;
    const std::string& message() const;

    // The forces at the frame now in `m` (the same mechanism, the same plan).
    // It works in storage of its own, kept between frames: one analysis
    // serves one thread.
    ForceResult solve(const Mechanism& m) const;
    // The same into `out`, whose storage is reused: a caller that solves
    // frame after frame allocates nothing once it has grown.
    void solve(const Mechanism& m, ForceResult& out) const;

    // The group whose free body holds element e (0 the drivers' group, else
    // the plan step that determined it); -1 for the frame and for an element
    // that is not one of the mechanism's moving bodies.
    int groupOf(const ElementRef& e) const;
    // The groups that have bodies, in the order they are solved (the
    // reverse of the plan, the drivers' group last).
    std::vector<int> groups() const;
    // The free-body diagram of group `group` at the frame now in `m`, from
    // that frame's result `r` (solve(m)).
    FreeBodyGroup freeBody(const Mechanism& m, int group, const ForceResult& r) const;

    struct Model;

private:
    std::unique_ptr<Model> model_;
};

// The refusals of the force analysis, as the user reads them.
std::string ForcesTooManyDriversMessage();
std::string ForcesGroupRefusedMessage(int step);
std::string ForcesUndeterminedMessage();
std::string ForcesLimitPositionMessage();

}  // namespace tavolin
