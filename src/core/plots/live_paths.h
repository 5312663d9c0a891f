// The whole-cycle paths of every moving point and the loop figures, worked
// out from the drawing as it stands (while a point is dragged, after every
// step): the cycle of the first driver (a turn, or the swing between its
// exact limits), every point's position sampled along it, where it ends, and
// the exact figures of the loops the cycle diagrams recognise.
#pragma once

#include <vector>

#include "core/analysis/cycle.h"
#include "core/drawing/surface.h"
#include "core/model/text.h"
#include "core/plots/cycle_loops.h"

namespace tavolin {

struct PointPath {
    int Point = 0;
    std::vector<double> X, Y;  // one position per sample of the cycle
};

struct LivePaths {
    bool Ok = false;  // false: no cycle (Message says why)
    Text Message;
    std::vector<PointPath> Paths;  // the points that move, by number
    CycleEnd End = CycleEnd::FullCycle;
    bool StartsAtLimit = false;
    Text EndExplanation;  // the limit or failure the paths end at
    std::vector<LoopReport> Loops;
};

// The paths of every point that moves over one cycle, sampled every
// `stepDegrees` of the first driver, and the loop figures. The mechanism is
// not touched (the cycle runs on a planned copy).
LivePaths ComputeLivePaths(const Mechanism& m, double stepDegrees = kDefaultCycleStep);

// The paths' colour: faint against the canvas blue, under the mechanism.
constexpr Color kLivePathColor = 0x5A6FA8;

// The assembly branch of every two-bar group with two branches as the
// drawing shows it (+1 or -1; 0 where the branches meet):
//  - RRR: the side of the line from P to R its joint Q lies on;
//  - RRP: whether the bar from the known joint P to the block's pin Q points
//    along the guide (from its end A to its end B) or against it; the two
//    places of the pin on the guide meet with the bar square to it;
//  - RPR: whether the pin P lies ahead of the pivot Q along the guide (from
//    its end A to its end B) or behind it; the solver always takes it ahead,
//    so a drawing that puts it behind turns the guide round.
// The groups are those of the plan of a copy; empty when it cannot be planned.
enum class BranchGroup { RRR, RRP, RPR };
struct DrawnBranch {
    BranchGroup Group = BranchGroup::RRR;
    int P = 0, Q = 0, R = 0;  // RRR: the three joints; RRP, RPR: P, Q as above
    int A = 0, B = 0;         // RRP, RPR: the guide's ends
    std::vector<int> Bars;    // the group's bars, to name it
    int Side = 0;
};
std::vector<DrawnBranch> DrawnBranches(const Mechanism& m);

// The first group whose joint now lies on the other side of its line than
// in `before` (a drag took it through the position where its two branches
// meet): in words, naming the group; empty when every group kept its branch.
Text BranchChange(const std::vector<DrawnBranch>& before, const Mechanism& now);

// The step of the live paths: 1 degree up to 50 moving points, coarser in
// proportion beyond, in whole degrees (at most kMaxCycleStep), so that a
// large drawing follows the hand; the figures do not depend on it. A whole
// number of degrees is a whole number of ticks when the first driver is the
// fastest: the limit search's walk then takes a tick a piece.
double LivePathStep(const Mechanism& m);

// The paths drawn thinly in `c`, an end at a limit position (or failure)
// marked by a small circle; nothing is flushed.
void DrawLivePaths(const LivePaths& paths, Surface& s, Color c);

// The loops' class and figures in one line: each loop's title, its class
// by the lengths (a four-bar's Grashof line), γmin, the
// swing or stroke, θ and K, "；" between them. Empty without loops.
Text LiveFiguresText(const std::vector<LoopReport>& loops);

}  // namespace tavolin
