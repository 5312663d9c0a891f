// Generated mechanisms for the engine's benchmarks and for the tests that
// compare the planner with the rules as they are stated: chains of dyads of
// any length, the largest plan the tables allow, a chain driven through a gear
// proxy bar, random chains, and any mechanism renumbered.
//
// All of them are drawn with the mechanism builder, as a user would draw
// them, and assemble in every position of their driving crank (1 rad per time
// unit), so they can be stepped for ever.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin::testing {

// A driving crank 3 followed by `dyads` revolute dyads (link 20, rocker 20
// turned 80 degrees from it, each on its own fixed pivot), each driven by the joint of the one before:
// a plan of 1 + dyads steps (one bar end, then one RRR step per dyad).
// A plan holds 100 RRR steps: more dyads than that cannot be planned.
Mechanism DyadChain(int dyads);

// The largest plan the tables allow, mixing the step kinds: a driving crank
// drives 100 dyads fanned out from its pin to one fixed pivot (RRR), every
// link carries a point at its middle (carried points), 97 rockers carry an arm
// welded on at right angles (bar angle from a welded bar, then its end), 100
// gears on the common pivot are fixed to the rockers (gear from bar), and a
// bar joins the two fixed pivots (bar from two points). 300 points, 299 bars,
// and a plan of kCapacityPlanSteps steps.
Mechanism CapacityPlanMechanism();
constexpr int kCapacityPlanSteps = 496;

// A capacity mechanism in which every group depends on the one before: the
// chain of 99 dyads, an arm welded to every rocker at its joint (bar angle
// from a welded bar, then its end), and 100 gears on the crank's and rockers'
// pivots fixed to them (gear from bar). Numbered backwards, planning takes one
// pass per dyad. 299 points, 298 bars, kCapacityChainSteps steps.
Mechanism CapacityChainMechanism();
constexpr int kCapacityChainSteps = 398;

// A driving crank from O (0, 0) to A (2, 1) carrying a triangulated strip of
// 99 revolute dyads: joint Qi at (2 + 1.5 i, 3 or 1 by turns) is joined to
// the two joints before it (A and O before Q1), a point is carried at the
// middle of every dyad's second bar, and a bar to a weld end Wi is welded at
// every Qi to the bar from Q(i-1). 299 points, 298 bars, and a plan of
// kTriangulatedChainSteps steps: 100 bar ends, 99 RRR dyads, 99 carried
// points and 99 angles from a welded bar.
// `backwards`: the points and bars drawn in the opposite order, from the far
// end (planning then takes one pass per dyad). `gearDriven`: the crank does
// not drive; a gear on its pin, fixed to it, drives the strip through the
// crank as its proxy bar.
Mechanism TriangulatedChain(bool backwards, bool gearDriven = false);
constexpr int kTriangulatedChainSteps = 397;

// A driving gear (radius 1.8) on a fixed pivot meshing with a gear (radius
// 1.2) welded to a crank 3 about that pivot, the crank's pin driving `dyads`
// dyads as in DyadChain: the gear rules cannot reach the crank, so planning
// drives it through a proxy bar.
Mechanism ProxyDrivenChain(int dyads);

// A chain of `dyads` dyads with pseudo-random link and rocker lengths and
// directions and random assembly branches, from `seed`; every element is
// then numbered in a random order. Always assembles in every crank position.
Mechanism RandomDyadChain(int dyads, std::uint32_t seed);

// The same mechanism with its points and bars renumbered: new point i is old
// point pointOrder[i - 1], likewise for bars; every reference, Id and name
// follows (a slider's GuideName takes its guide's new name). The other tables
// keep their order.
Mechanism Renumbered(const Mechanism& m, const std::vector<int>& pointOrder,
                     const std::vector<int>& barOrder);

// Points and bars numbered backwards, as if drawn from the output end.
Mechanism Reversed(const Mechanism& m);

}  // namespace tavolin::testing
