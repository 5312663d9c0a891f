// The planner with its index records exactly the plan of the rules applied by
// scanning the tables (tests/support/reference_planner), on the classic
// mechanisms and on random chains of dyads drawn in any numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "engine_test_util.h"
#include "mechanism_builder.h"
#include "reference_planner.h"

namespace tavolin::testing {
namespace {

// Plans a copy both ways and compares the plans and the first frames.
void ExpectSamePlan(const Mechanism& drawn, const std::string& what) {
    // Two separate copies, because planning writes its plan and the solved positions into the
    // mechanism it is given; `drawn` stays untouched and both planners start from the same state.
    Mechanism indexed = drawn, scanned = drawn;
    ResetAnalysis(indexed);
    PlanMotion(indexed);
    ResetAnalysis(scanned);
    const bool ok = ReferencePlan(scanned);
    // Two empty plans would compare equal, so a plan with no steps is ruled out first.
    EXPECT_GT(indexed.Plan.PlanLength, 0) << what;
    EXPECT_TRUE(SamePlan(indexed.Plan, scanned.Plan)) << what;
    EXPECT_EQ(indexed.AnalysisOk, ok) << what;
    // The indexed copy is held to the positions solved by the scanning planner, not to the
    // drawing, with 0.0 allowed difference: equal plans run the same steps in the same order.
    ExpectAtDrawnPositions(indexed, Positions(scanned), 0.0);
}

using Build = std::function<void(MechanismBuilder&)>;

// The classic groups, each drawn in a few lines.
const std::vector<std::pair<std::string, Build>>& Classics() {
    static const std::vector<std::pair<std::string, Build>> v = {
        {"four-bar", [](MechanismBuilder& b) {
             const int o1 = b.AddFixedPoint(0, 0), a = b.AddPoint(2, 3);
             const int c = b.AddPoint(8, 5), o2 = b.AddFixedPoint(7, 0);
             const int crank = b.AddBar(o1, a);
             b.AddBar(a, c);
             b.AddBar(c, o2);
             b.MakeDriverBar(crank, 2, 0);
         }},
        {"slider-crank", [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(0, 0), a = b.AddPoint(2, 3);
             const int track = b.AddTrack(-5, -1, 20, -1);
             const int s = b.AddSlider(track, 8, -1);
             const int crank = b.AddBar(o, a);
             // The rod ends at the slider's own point, which the slider brought with it; a new
             // point at (8, -1) would not be tied to the track.
             b.AddBar(a, b.mechanism().Sliders[s].Point);
             b.MakeDriverBar(crank, 1, 0);
         }},
        {"inverted slider-crank", [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(0, 0), o2 = b.AddFixedPoint(6, 0);
             // The guide runs from (6, 0) to (0, 4.5), so the slider placed at (2, 3) lies exactly
             // on it: 4.5 - 0.75 * 2 = 3.
             const int guide = b.AddBar(o2, b.AddPoint(0, 4.5));
             const int s = b.AddSlider(guide, 2, 3);
             b.MakeDriverBar(b.AddBar(o, b.mechanism().Sliders[s].Point), 1, 0);
         }},
        {"sliders sharing a pin", [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(0, 0), e = b.AddPoint(10, 2);
             const int arm = b.AddBar(o, e);
             const int track = b.AddTrack(0, 8, 20, 8);
             const int j = b.AddPoint(7, 5);
             b.AddSliderWithExtension(arm, 6, 1, j);
             b.AddSliderWithExtension(track, 7, 8, j);
             b.MakeDriverBar(arm, 1, 0);
         }},
        {"scotch yoke", [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(0, 0);
             const int track = b.AddTrack(-10, -6, 10, -6);
             const int yoke = b.AddSliderWithExtension(track, 2, -6, 2.0, 6.0);
             // The second slider runs on the first one's extension bar, straight above its block:
             // both have x = 2.
             const int s = b.AddSlider(b.ExtensionBar(yoke), 2, 3);
             b.MakeDriverBar(b.AddBar(o, b.mechanism().Sliders[s].Point), 1, 0);
         }},
        {"welded bar", [](MechanismBuilder& b) {
             // `c` is numbered before `a` on purpose: with the weld's far end below the joint, the
             // weld first gets its angle in a step of its own and its end is placed in a later
             // pass.
             const int o = b.AddFixedPoint(0, 0), c = b.AddPoint(9, 2), a = b.AddPoint(3, 4);
             const int crank = b.AddBar(o, a);
             b.FixBars(crank, b.AddBar(a, c));
             b.MakeDriverBar(crank, 2, 0);
         }},
        {"planetary train", [](MechanismBuilder& b) {
             const int o = b.AddFixedPoint(0, 0), p = b.AddPoint(6, 8);
             b.AddBar(o, p);
             const int sun = b.AddGear(o, 4);
             // The radii fill the centre distance, 4 + 6 = |(6, 8)| = 10, so the gears mesh.
             const int planet = b.AddGear(p, 6);
             b.MakeDriverGear(sun, 1, 0);
             // Both gears drive and the bar between their centres does not, so its speed must
             // follow from theirs: (4 * 1 + 6 * -1) / 10 = -0.2.
             b.MakeDriverGear(planet, -1, 0);
         }},
        {"gears on fixed centres", [](MechanismBuilder& b) {
             const int c1 = b.AddFixedPoint(0, 0), c2 = b.AddFixedPoint(10, 0);
             const int g1 = b.AddGear(c1, 4), g2 = b.AddGear(c2, 6);
             const int arm = b.AddBar(c2, b.AddPoint(10, 7));
             // The weld is what moves the arm, which has no driver of its own: g2 turns at -3 * 4
             // / 6 = -2 and takes it along.
             b.FixGearToBar(g2, arm);
             b.MakeDriverGear(g1, 3, 0);
         }},
    };
    return v;
}

TEST(PlanEquivalence, ClassicMechanisms) {
    for (const auto& [name, build] : Classics()) {
        Mechanism m;
        MechanismBuilder b(m);
        build(b);
        ExpectSamePlan(m, name);
    }
}

// A random chain of dyads behind a driving crank, some hung on points carried
// by earlier bars, drawn with its points and bars numbered in a random order.
struct ChainSketch {
    // `carrierBar` is an index into `bars`, or -1 for a plain point. A carried point leaves x and
    // y at 0 and is placed by `along`, its fraction of the bar's length.
    struct P { double x, y; bool fixed; int carrierBar; double along; };
    std::vector<P> points;                 // abstract points, carried ones after their bar
    std::vector<std::pair<int, int>> bars;  // abstract point pairs
};

ChainSketch RandomChain(std::mt19937& rng, int dyads) {
    std::uniform_real_distribution<double> u(-40, 40);
    std::uniform_real_distribution<double> frac(0.2, 0.8);
    ChainSketch c;
    c.points.push_back({0, 0, true, -1, 0});
    c.points.push_back({5, 3, false, -1, 0});
    // The crank must stay bar 0: Draw makes that one the driver.
    c.bars.push_back({0, 1});
    // Points whose position follows from earlier steps. Each dyad hangs between two of them, so
    // its middle point can be solved in turn and joins the list.
    std::vector<int> known = {0, 1};
    for (int i = 0; i < dyads; ++i) {
        const int p = known[std::uniform_int_distribution<int>(0, known.size() - 1)(rng)];
        int r;
        // About one dyad in three ends at a new fixed point. It is not added to `known`, so no
        // later dyad shares it.
        if (rng() % 3 == 0) {
            r = static_cast<int>(c.points.size());
            c.points.push_back({u(rng), u(rng), true, -1, 0});
        } else {
            // Both bars of a dyad on one point would leave its middle point undetermined. The
            // redraw can end because `known` starts with two distinct points.
            do r = known[std::uniform_int_distribution<int>(0, known.size() - 1)(rng)];
            while (r == p);
        }
        const int q = static_cast<int>(c.points.size());
        c.points.push_back({u(rng), u(rng), false, -1, 0});
        c.bars.push_back({p, q});
        c.bars.push_back({q, r});
        known.push_back(q);
        if (rng() % 4 == 0) {  // a point carried by the new bar P-Q
            // P-Q is the last bar but one, since Q-R was pushed after it: in the first dyad there
            // are 3 bars by now and P-Q is bar 1.
            const int bar = static_cast<int>(c.bars.size()) - 2;
            c.points.push_back({0, 0, false, bar, frac(rng)});
            known.push_back(static_cast<int>(c.points.size()) - 1);
        }
    }
    return c;
}

// Draws the sketch: plain points in a shuffled order, then the bars that need
// no carried point, shuffled, then carried points and the remaining bars in
// dependency order.
void Draw(const ChainSketch& c, std::mt19937& rng, bool reverse, Mechanism& m) {
    MechanismBuilder b(m, 200);
    // Maps from sketch index to the mechanism's number, where 0 means not drawn yet; this relies
    // on the builder numbering from 1.
    std::vector<int> id(c.points.size(), 0), barId(c.bars.size(), 0);
    std::vector<int> plain;
    for (std::size_t i = 0; i < c.points.size(); ++i)
        if (c.points[i].carrierBar < 0) plain.push_back(static_cast<int>(i));
    if (reverse)
        std::reverse(plain.begin(), plain.end());
    else
        std::shuffle(plain.begin(), plain.end(), rng);
    for (int i : plain)
        id[i] = c.points[i].fixed ? b.AddFixedPoint(c.points[i].x, c.points[i].y)
                                  : b.AddPoint(c.points[i].x, c.points[i].y);
    auto ready = [&](int bar) { return id[c.bars[bar].first] && id[c.bars[bar].second]; };
    // Each round draws the bars whose ends both exist, then the carried points on bars drawn so
    // far, which may free bars for the next round. A carried point depends only on earlier bars,
    // so the rounds go on until everything is drawn.
    for (;;) {
        std::vector<int> now;
        for (std::size_t k = 0; k < c.bars.size(); ++k)
            if (!barId[k] && ready(static_cast<int>(k))) now.push_back(static_cast<int>(k));
        if (now.empty()) break;
        if (reverse)
            std::reverse(now.begin(), now.end());
        else
            std::shuffle(now.begin(), now.end(), rng);
        for (int k : now) barId[k] = b.AddBar(id[c.bars[k].first], id[c.bars[k].second]);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const auto& p = c.points[i];
            // The test for a plain point has to come before `barId` is read, as its carrier index
            // is -1.
            if (id[i] || p.carrierBar < 0 || !barId[p.carrierBar]) continue;
            id[i] = b.AddArbPointAlong(barId[p.carrierBar],
                                       p.along * m.Bars[barId[p.carrierBar]].Length);
        }
    }
    // The driver is found through the map, since the crank may have received any number among the
    // first round's bars.
    b.MakeDriverBar(barId[0], 1.5, 0.2);
}

TEST(PlanEquivalence, RandomDyadChainsInAnyNumbering) {
    // A fixed seed repeats the same chains on each run. One generator serves all trials, so an
    // added or removed draw changes every later one.
    std::mt19937 rng(20261222);
    for (int trial = 0; trial < 60; ++trial) {
        // 3 to 27 dyads: trial 24 gives 27 and trial 25 starts again at 3. Even the longest chain
        // stays below the 100 steps allowed per kind.
        const ChainSketch sketch = RandomChain(rng, 3 + trial % 25);
        // The same sketch is drawn twice, so only the numbering differs between the two
        // mechanisms.
        for (const bool reverse : {false, true}) {
            Mechanism m;
            Draw(sketch, rng, reverse, m);
            ExpectSamePlan(m, "trial " + std::to_string(trial) + (reverse ? " reversed" : ""));
        }
    }
}

}  // namespace
}  // namespace tavolin::testing
