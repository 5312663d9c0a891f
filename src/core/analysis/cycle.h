// One whole cycle of a mechanism's motion, computed on a copy: the samples the
// cycle diagrams plot, the exact position of each sample, and the way back to
// any sample's frame (the diagram's cursor draws it on the canvas).
//
// The cycle is what the first driving member needs to turn once (360 degrees;
// the first driver in the batch tool's order: bars, then sliders, then gears,
// each by ascending number), every other driver moving with its own speed. A
// driving slider, or a driver that does not move, covers 360 ticks of the
// normal run instead (the fastest driver turning 1 degree per tick). Where the
// motion meets limit positions within that, the cycle is the swing between
// them. Samples are taken every `StepDegrees` of the first driver (degrees
// of a turning one, length units of a slider's travel), and the last one at
// the cycle's exact end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/mechanism.h"
#include "core/model/messages.h"
#include "core/model/text.h"

namespace tavolin {

// The elements of the motion, then those of the force analysis: a pin's
// reaction (Index the point), a sliding pair's (Index the slider), a mesh's
// (Index the mesh), and the whole mechanism (shaking force, input power).
enum class CycleElement { Point, Bar, Slider, Gear, Pin, SlidePair, Mesh, Whole };

// What can be plotted of an element. Point: X, Y, Vx, Vy, |V|, Ax, Ay, |A|;
// bar and gear: angle, omega, alpha; slider: position, velocity, acceleration.
// Of the forces: a pair's reaction (N); a driving bar's or gear's balancing
// torque (N·m), a driving slider's balancing force (N); the shaking force on
// the frame (N), its moment about the origin (N·m), the input power (W).
enum class CycleQuantity {
    X, Y, Vx, Vy, V, Ax, Ay, A,  // point
    Angle, Omega, Alpha,         // bar, gear
    Position, Velocity, Accel,   // slider
    ForceX, ForceY, Force,       // pin, sliding pair, mesh
    BalanceTorque, BalanceForce, // a driving bar or gear; a driving slider
    ShakingX, ShakingY, Shaking, ShakingMoment, InputPower,  // whole mechanism
};

// A body of the force analysis: a bar, slider or gear, or the frame (Index 0).
struct CycleBody {
    CycleElement Element = CycleElement::Bar;
    int Index = 0;
    bool isFrame() const { return Index == 0; }
};

struct CycleChannel {
    CycleElement Element = CycleElement::Point;
    int Index = 0;
    CycleQuantity Quantity = CycleQuantity::X;
    // A reaction's pair of elements: the force By exerts on On (at a pin
    // joining more than two elements, one of its reactions).
    CycleBody On{}, By{};
};

bool operator==(const CycleChannel& a, const CycleChannel& b);

// The quantities an element kind offers, in menu order (a driver's balancing
// torque or force is offered by QuantitiesOf(m, ...)).
std::vector<CycleQuantity> QuantitiesOf(CycleElement element);
// Those of one element of `m`: a driver's balancing torque or force after
// its motion's quantities.
std::vector<CycleQuantity> QuantitiesOf(const Mechanism& m, CycleElement element, int index);
// The quantity comes from the force analysis.
bool IsForceQuantity(CycleQuantity q);
bool HasForceChannels(const std::vector<CycleChannel>& channels);

// The force channels' elements of a planned mechanism (Quantity Force): every
// pin's, sliding pair's and mesh's reaction, in the force analysis' order;
// empty with `refused` set, in the program's words, when the force analysis
// cannot take the mechanism.
std::vector<CycleChannel> ReactionElements(const Mechanism& planned, std::string& refused);

// Steps the user may choose, in degrees of the first driver (in length
// units of its travel for a driving slider).
constexpr double kMinCycleStep = 0.01;
constexpr double kMaxCycleStep = 10;
constexpr double kDefaultCycleStep = 1;

struct CycleRequest {
    std::vector<CycleChannel> Channels;
    double StepDegrees = kDefaultCycleStep;  // degrees, or a slider's length units
    // When > 0: only N equal positions of the cycle are kept (the textbook
    // table), stepped at no more than StepDegrees between them; a full turn
    // keeps positions 0..N-1, a swing or a failed cycle 0..N (or up to the
    // failure).
    int Divisions = 0;
    // When set, a cycle of a whole turn starts where the first driver, moving
    // on from the given frame, reaches StartDriver (degrees, the bar's or
    // gear's own angle): the diagrams start where a textbook does. A cycle
    // between limit positions starts at the limit behind all the same.
    bool StartAtDriver = false;
    double StartDriver = 0;
    // Whether the frames along the cycle are kept for PositionCopy (the
    // cursor of a diagram, a pull along the path). A run that only wants the
    // values (the paths drawn while dragging) saves the copies; they are
    // kept all the same for force channels, whose extremes are searched
    // between the samples from them.
    bool KeepFrames = true;
    // A swing between two limits sampled every step counted from where the
    // mechanism stands instead of from the limit behind, the first and the
    // last step shorter: the walks of the two limit searches then give every
    // sample, and no run of its own is needed. Taken only without kept
    // frames, table positions and force channels (KeepFrames false,
    // Divisions 0).
    bool SwingStepsFromHere = false;
};

// The first driving member, in the batch tool's order.
struct CycleDriver {
    CycleElement Element = CycleElement::Bar;
    int Index = 0;
    bool Rotary = true;  // a bar or gear (its angle is the horizontal axis)
};

// How the cycle ended: the full turn (or 360 ticks), a limit position the
// driver cannot pass, or a frame that failed part way.
enum class CycleEnd { FullCycle, Limit, Failed };

struct CycleResult {
    bool Ok = false;      // false: nothing computed; Message says why
    UserMessage Message;  // the planner's message, or the refused step
    Text MessageParts;    // Message's text in parts when built from some, else empty

    std::vector<CycleChannel> Channels;  // as requested
    CycleDriver Driver;
    double TimeStep = 0;        // of the normal run (1 degree of the fastest driver a tick)
    double TicksPerSample = 0;  // the chosen step, in ticks
    bool StartsAtLimit = false; // the cycle starts at a limit behind the start position
    double StartTicks = 0;      // the cycle's start, in ticks from the position it was asked at
    CycleEnd End = CycleEnd::FullCycle;
    Text EndExplanation;    // the limit or the failure, in words (empty for a full cycle)
    Text StartExplanation;  // the limit the cycle starts at, when StartsAtLimit

    // The mechanism as analysed, planned, at the position the cycle was asked
    // at: the model's frame, or after a strict-mode stop the sound frame
    // behind it (the exact limit). The loops and names are read from it.
    std::shared_ptr<const Mechanism> Analysed;

    // Per sample k = 0..count-1.
    std::vector<double> Ticks;   // from the cycle's start
    std::vector<double> Time;    // Ticks * TimeStep, in time units of the motion
    std::vector<double> Driver1; // the first driver's angle in degrees (continuous) or position
    std::vector<std::vector<double>> Values;  // [channel][k], angles in degrees, continuous
    // Finite differences of the quantity each channel is the rate of (a
    // position for a velocity, a velocity for an acceleration), per time unit,
    // central inside and one-sided at the ends; empty for a channel that is
    // not a rate (coordinates, angles, positions).
    std::vector<std::vector<double>> Check;  // [channel][k]

    // A force channel has NaN where the force analysis gave no numbers.
    // Per channel, the samples at an exact limit position where the quantity
    // is unbounded (a velocity or acceleration of the group at its limit, the
    // solvers' value there a meaningless large number): the first sample of a
    // cycle starting at a limit, the last of one ending at a limit. They take
    // no part in the extremes and are written as no number.
    std::vector<std::vector<int>> Singular;  // [channel] sample indices, ascending

    // With force channels, per sample: the input power (W) and the residual
    // of the check by virtual power, |Σ powers| over the size of that
    // position's powers (ForceResult::PowerResidual; NaN where the forces
    // are unbounded). The largest residual over the cycle and the sample it
    // is at (-1 when no sample has one).
    std::vector<double> InputPower;
    std::vector<double> PowerResidual;
    double MaxPowerResidual = 0;
    int MaxResidualSample = -1;
    // Positions, away from a limit of the cycle, where the force analysis
    // gave no numbers: the force curves have no value (NaN) there.
    int ForceGaps = 0;
    // The force analysis refused the mechanism: why, in the program's words
    // (Ok is then false).
    std::string ForcesRefused;
    // A force channel's extremes, found between the samples on the exact
    // force solution (Found false for the other channels, and for an extreme
    // beside a sample where the forces are unbounded).
    struct ExactExtreme {
        bool Found = false;
        double Value = 0;
        double Index = 0;   // fractional sample index
        double Driver = 0;  // the first driver's position there
        double Time = 0;
    };
    struct ExactExtremes {
        ExactExtreme Max, Min;
    };
    std::vector<ExactExtremes> Exact;  // [channel]

    // The mechanism at the cycle's start and at every SnapshotEvery-th sample,
    // planned and ready to step: PositionCopy replays from the nearest one.
    std::vector<std::shared_ptr<const Mechanism>> Snapshots;
    int SnapshotEvery = 1;

    int count() const { return static_cast<int>(Ticks.size()); }
};

// The first driving member (Index 0 when there is none).
CycleDriver FirstCycleDriver(const Mechanism& m);

// Every driver but the first stands still (its speed and acceleration zero),
// so that a cycle of m is the first driver's alone, the others kept where
// they are.
void HoldOtherDrivers(Mechanism& m);
// Gives the drivers of `to` the speeds and accelerations they have in `from`
// (the same tables, another frame).
void TakeDriverSpeeds(Mechanism& to, const Mechanism& from);

// The mechanism's current frame is the starting position: a copy is planned
// as "完 成" plans it (the model is never touched) and run through one
// cycle; a motion that stopped in strict mode starts from the sound frame
// behind the failed one (the exact limit it met). Refuses a step outside [kMinCycleStep, kMaxCycleStep] and a
// mechanism the planner refuses (Ok false, Message set). A frame that fails
// part way ends the cycle there (End Failed, the samples before it kept).
CycleResult ComputeCycle(const Mechanism& m, const CycleRequest& request);

// Whether sample k of channel c is one of its Singular samples.
bool IsSingularSample(const CycleResult& cycle, std::size_t channel, int k);

// The frame at sample k, as the sampling run reached it; false when k is
// outside the cycle, or the cycle kept no frames.
bool PositionCopy(const CycleResult& cycle, int k, Mechanism& out);

// Samples of one channel taken from a frame (radians for angles).
double ReadQuantity(const Mechanism& m, const CycleChannel& c);
// A force channel's value in a force solution; NaN where the solution has
// no such pair or driver.
struct ForceResult;
double ReadForceQuantity(const ForceResult& r, const CycleChannel& c);

// The message refusing a step outside the allowed range (in degrees, or in
// length units for a driving slider's step).
UserMessage CycleStepRefusedMessage(bool lengthStep = false);

}  // namespace tavolin
