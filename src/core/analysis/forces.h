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

enum class ElementKind { Frame, Bar, Slider, Gear };

struct ElementRef {
    ElementKind Kind = ElementKind::Frame;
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
    // balancing forces and torques over Σ of their bounds |F|·|v| and |M|·|ω|
    // (each power's size, which stays a sound scale where every power itself
    // vanishes); 0 when nothing moves or nothing is loaded.
    double PowerResidual = 0;
    double InputPower = 0;  // Σ of the balancing powers, W
};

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
