// Exact limit positions: where a mechanism stops being assemblable as its
// drivers move. Works on copies of a planned mechanism; the model itself is
// never touched.
//
// A limit is a group reaching its own closure condition (a revolute dyad
// stretched or folded straight, a rod that can no longer reach its guide,
// ...). It is found on that condition, to a small fraction of a tick, and not
// from the ticks that assembled: the solvers still assemble a little past
// closure.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/mechanism.h"
#include "core/model/queries.h"
#include "core/model/text.h"

namespace tavolin {

// Kinds of driving member, in the order they are named: kDriverBar,
// kDriverSlider, kDriverGear (model/queries.h), none.
constexpr int kDriverNone = 0;

struct LimitResult {
    bool found = false;
    // Ticks travelled from the starting position to the limit (>= 0,
    // fractional), in the direction asked for.
    double ticks = 0;
    // The first driving member (driving bars first, then sliders, then gears,
    // lowest number first) and its value at the limit: a bar's or gear's
    // Angle in radians, accumulated, or a slider's Position.
    int driverKind = kDriverNone;
    int driverIndex = 0;
    double value = 0;
    // Why the motion ends (or does not), in the program's words.
    Text explanation;

    // The plan step whose group reaches its limit, and that group as a failure
    // record (the elements the failure display blinks).
    int step = 0;
    FailureRec group;
    // A frame check (bar length, fixed angle, mesh) or the proxy calibration
    // failed before any group reached its limit: no limit is given, `failure`
    // holds the check's record and `failureTicks` the tick it failed on.
    bool checkFailed = false;
    FailureRec failure;
    double failureTicks = 0;
    // No driving member moves: there is no motion and no limit.
    bool noMotion = false;
    // The mechanism at the limit (a copy), when found.
    std::shared_ptr<const Mechanism> position;
};

// Searches from the current position of a planned mechanism (PlanMotion with
// AnalysisOk, SetTimeStep done) up to `maxTicks` ticks forward (direction +1,
// the drivers' given speeds) or backward (-1, every speed reversed).
LimitResult FindLimit(const Mechanism& planned, int direction, double maxTicks);

// The stops of a limit search's walk: Every, 2 Every, ... (Count - 1) Every
// ticks from the start, and End (the last, Count-th). FindLimit stops at
// every tick. From stop to stop the walk advances in equal pieces of at most
// a tick (WalkPieces).
struct WalkStops {
    double Every = 1;
    int Count = 0;
    double End = 0;
    double at(int i) const { return i >= Count ? End : i * Every; }
};

// Shown the frame at each stop i (1..Count) the walk reaches soundly: every
// group closed on the way there and the frame checks pass. The frame is the
// walk's own; it goes on from there once the call returns.
using WalkVisitor = std::function<void(const Mechanism& frame, int i)>;

// FindLimit over `stops` (to stops.End), showing `visit` the frames it
// passes: a run that needs the frames of the way (the samples of a cycle)
// takes them from the search instead of walking the same way again.
LimitResult FindLimitAlong(const Mechanism& planned, int direction, const WalkStops& stops,
                           const WalkVisitor& visit);

// How a walk crosses a span of `ticks` between two stops: in this many equal
// pieces (each at most a tick and a hair), advancing by WalkPiece(ticks,
// count, p) for p = 1..count. Wherever the span is walked the same numbers
// come out, so a frame reached again is the same to the last bit.
int WalkPieces(double ticks);
double WalkPiece(double ticks, int count, int p);

// Advances a copy of a planned mechanism by a fractional number of ticks
// from its current position (drivers with their speeds; negative =
// backwards) and replays the plan, in steps of at most one tick so that
// angles stay continuous; false when a frame fails (the copy is left at it).
bool AdvanceCopy(Mechanism& copy, double ticks);

// The mechanism at a limit that FindLimit found from `planned` in `direction`.
// False when it was not found or the copy cannot be assembled there.
bool CopyAtLimit(const Mechanism& planned, int direction, const LimitResult& limit,
                 Mechanism& out);

// The limit a motion has just met, from the mechanism as a failed tick left
// it: strict mode (StepOutcome::Failed, the drivers one tick past the good
// frame, `sense` +1) or a reversal (StepOutcome::Reversed, the drivers turned
// round, the limit behind them, `sense` -1). Steps back to the last
// position where every group closes (the solvers assemble a little past
// closure), then searches from there. `ticks` of the result counts from that
// position; `out` receives the mechanism at the limit when one is found.
LimitResult LimitOfStop(const Mechanism& stopped, int sense, Mechanism& out);

// The mechanism as analysed before a strict-mode stop left it at a frame
// that failed (`stopped` planned, with AssemblyFailed): the exact limit where
// a group reached its limit on the way, else the last frame before the
// failure. The failed frame itself is no mechanism to measure or start from:
// its bars are bent and stretched. False when `stopped` is no such stop or
// no sound frame lies behind it (`out` is then left as it was).
bool SoundFrameOfStop(const Mechanism& stopped, Mechanism& out);

// Why a motion stopped in strict mode (StepMotion gave StepOutcome::Failed):
// where a group reached its limit on the way, that group, its closure
// numbers and the exact limit, "运动到极限位置：滑块 1 位置 137.4456；RRR 二级杆组（…）：…";
// a frame check's failure only where no group reached its limit, with the
// driving member's position at the failed frame. The failure record the
// frame checks leave is no guide: a check of the bars' lengths also fails
// when a group was assembled a little past its limit.
Text ExplainStop(const Mechanism& stopped);
// The same for the limit LimitOfStop found (`r.found`), `at` the mechanism there.
Text DescribeStopAtLimit(const Mechanism& at, const LimitResult& r);

// Every plan step's closure margin at the current frame (index
// 1..PlanLength, NaN for a step with no condition, index 0 unused): what the
// main window watches from tick to tick.
std::vector<double> ClosureMargins(const Mechanism& m);

// A limit the motion went past on its last tick without stopping: the
// solvers assemble a group up to one part in a thousand past its closure,
// and a blocked stretch narrower than a tick lies between two frames.
struct LimitPass {
    bool passed = false;
    LimitResult limit;   // the limit (found) at its exact position, from one tick back
    double exceeded = 0; // how far the group's closure was exceeded at worst (a length, or a sine)
    Text explanation;    // "运动越过极限位置：…；RRR 二级杆组（…）：…；超出 0.0001，…"
};
// `now` is the mechanism just after a good tick; `twoBack`, `oneBack` and
// the margins of `now` are ClosureMargins of the last three frames (empty
// where there is none). Cheap unless a margin came near zero.
LimitPass LimitPassedOnLastTick(const Mechanism& now, const std::vector<double>& twoBack,
                                const std::vector<double>& oneBack);

// The first driving member, as LimitResult names it; kDriverNone when the
// mechanism has none.
void FirstDriver(const Mechanism& m, int& kind, int& index);
// Its value as LimitResult gives it.
double DriverValue(const Mechanism& m, int kind, int index);

}  // namespace tavolin
