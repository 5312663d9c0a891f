// The free-body diagrams of the force analysis: every body of every group is
// in equilibrium under the forces and couples its diagram draws (d'Alembert:
// zero force, zero moment about any point), every moving element belongs to
// exactly one group, and a static slider-crank's diagram is worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "core/analysis/structure.h"
#include "core/model/solve_plan.h"
#include "analysis_mechanisms.h"
#include "example_mechanisms.h"
#include "plan_and_run.h"
#include "slider_cranks.h"

namespace tavolin::testing {
namespace {

constexpr double kMm = 0.001;  // metres per length unit in these tests

// Masses on everything, gravity, and one load of each kind where there is a
// place for it: a force at the second moving point, a torque on the last
// moving bar, a resistance on every slider.
Dynamics Loaded(const Mechanism& m) {
    Dynamics d;
    d.Gravity = true;
    int lastBar = 0;
    for (int i = 1; i <= m.Bars.count(); ++i) {
        if (m.Bars[i].IsTrack) continue;
        BarMassRec r{static_cast<Ref>(i), 0.05 * m.Bars[i].Length};
        if (i % 2 == 0) {  // some centres off the bar's line, with a given inertia
            r.CentreGiven = true;
            r.Along = m.Bars[i].Length / 3;
            r.Normal = 2;
            r.InertiaGiven = true;
            r.Inertia = 0.003;
        }
        d.BarMasses.push_back(r);
        lastBar = i;
    }
    for (int i = 1; i <= m.Sliders.count(); ++i) {
        d.SliderMasses.push_back({static_cast<Ref>(i), 1.5});
        LoadRec r;
        r.Kind = LoadKind::Resistance;
        r.Slider = static_cast<Ref>(i);
        r.Value = 80;
        d.Loads.push_back(r);
    }
    for (int i = 1; i <= m.Gears.count(); ++i) d.GearMasses.push_back({static_cast<Ref>(i), 0.8, 0.001});
    int moving = 0;
    for (int p = 1; p <= m.Points.count(); ++p) {
        if (m.Points[p].IsFixed || ++moving != 2) continue;
        LoadRec f;
        f.Kind = LoadKind::Force;
        f.Point = static_cast<Ref>(p);
        f.Value = 40;
        f.Direction = 0.7;
        d.Loads.push_back(f);
    }
    if (lastBar > 0) {
        LoadRec t;
        t.Kind = LoadKind::Torque;
        t.Bar = static_cast<Ref>(lastBar);
        t.Value = 1.5;
        d.Loads.push_back(t);
    }
    return d;
}

// Each body of each group sums to zero force and zero moment about the
// origin, to rounding relative to the sizes of its terms.
void ExpectGroupsInEquilibrium(const Mechanism& m, const ForceAnalysis& fa, const ForceResult& r) {
    for (const int g : fa.groups()) {
        SCOPED_TRACE("group " + std::to_string(g));
        const FreeBodyGroup fb = fa.freeBody(m, g, r);
        ASSERT_TRUE(fb.Ok) << fb.Message;
        ASSERT_FALSE(fb.Bodies.empty());
        for (std::size_t k = 0; k < fb.Bodies.size(); ++k) {
            double fx = 0, fy = 0, mo = 0, scaleF = 0, scaleM = 0;
            for (const FreeBodyAction& a : fb.Actions) {
                if (a.Body != static_cast<int>(k)) continue;
                EXPECT_FALSE(a.Label.empty());
                if (a.Couple) {
                    mo += a.Moment;
                    scaleM += std::fabs(a.Moment);
                    continue;
                }
                const double x = a.X * kMm, y = a.Y * kMm;
                fx += a.Fx;
                fy += a.Fy;
                mo += x * a.Fy - y * a.Fx;
                scaleF += std::hypot(a.Fx, a.Fy);
                scaleM += std::hypot(x, y) * std::hypot(a.Fx, a.Fy);
            }
            EXPECT_LT(std::fabs(fx) + std::fabs(fy), 1e-9 * (1 + scaleF)) << "body " << k;
            EXPECT_LT(std::fabs(mo), 1e-9 * (1 + scaleM)) << "body " << k;
        }
    }
}

// Every moving bar, slider and gear is in the group groupOf names, and in no
// other.
void ExpectEachElementInOneGroup(const Mechanism& m, const ForceAnalysis& fa, const ForceResult& r) {
    std::vector<ElementRef> seen;
    for (const int g : fa.groups()) {
        const FreeBodyGroup fb = fa.freeBody(m, g, r);
        for (const FreeBody& b : fb.Bodies)
            for (const ElementRef& e : b.Elements) {
                EXPECT_EQ(fa.groupOf(e), g) << FreeBodyElementName(e);
                EXPECT_EQ(std::count(seen.begin(), seen.end(), e), 0) << FreeBodyElementName(e);
                seen.push_back(e);
            }
    }
    for (int s = 1; s <= m.Sliders.count(); ++s)
        EXPECT_NE(std::count(seen.begin(), seen.end(), ElementRef{ForceElementKind::Slider, s}), 0);
    EXPECT_EQ(fa.groupOf(ElementRef{}), -1);
}

TEST(ForcesFreeBody, EveryBodyOfTheSliderCrankIsInEquilibrium) {
    for (const int ticks : {0, 37, 95, 181, 250, 333}) {
        SCOPED_TRACE(ticks);
        SliderCrank sc;
        BuildSliderCrank(sc, 40, 7);
        PlanAndRun(sc.m, ticks);
        const Dynamics d = Loaded(sc.m);
        const ForceAnalysis fa(sc.m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        const ForceResult r = fa.solve(sc.m);
        ASSERT_TRUE(r.Ok) << r.Message;
        ExpectGroupsInEquilibrium(sc.m, fa, r);
        ExpectEachElementInOneGroup(sc.m, fa, r);
        // The rod and the block are the RRP group; the crank the drivers'.
        const int rodGroup = fa.groupOf({ForceElementKind::Bar, sc.rod});
        EXPECT_EQ(fa.groupOf({ForceElementKind::Slider, sc.slider}), rodGroup);
        EXPECT_EQ(fa.groupOf({ForceElementKind::Bar, sc.crank}), 0);
        EXPECT_EQ(fa.freeBody(sc.m, rodGroup, r).StepKind, kStepDyadRRP);
        EXPECT_EQ(fa.groups().back(), 0);
        // Each group's kind is the one the structure analysis names.
        const MechanismStructure st = AnalyseStructure(sc.m);
        for (const int g : fa.groups()) {
            if (g == 0) continue;
            ASSERT_LE(g, static_cast<int>(st.Groups.size()));
            EXPECT_EQ(fa.freeBody(sc.m, g, r).StepKind, st.Groups[static_cast<std::size_t>(g - 1)].Kind);
        }
    }
}

TEST(ForcesFreeBody, EveryBodyOfTheExamplesAndGeneratedMechanismsIsInEquilibrium) {
    std::vector<std::pair<std::string, Mechanism>> cases;
    for (const ExampleMechanism& e : ClassicExamples()) {
        Mechanism m;
        e.Build(m);
        m.ReciprocatingMode = e.Reciprocating;
        cases.emplace_back(e.FileName, m);
    }
    cases.emplace_back("capacity plan", CapacityPlanMechanism());
    cases.emplace_back("gear-driven strip", TriangulatedChain(false, true));
    cases.emplace_back("proxy-driven chain", ProxyDrivenChain(4));
    for (auto& [name, m] : cases) {
        SCOPED_TRACE(name);
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        const Dynamics d = Loaded(m);
        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        int solved = 0;
        for (int tick = 0; tick < 360; tick += 40) {
            for (int k = 0; k < 40 && tick > 0; ++k) StepMotion(m);
            if (m.FrameReversed || m.AssemblyFailed) continue;
            const ForceResult r = fa.solve(m);
            if (!r.Ok) continue;
            ++solved;
            SCOPED_TRACE("tick " + std::to_string(tick));
            ExpectGroupsInEquilibrium(m, fa, r);
            ExpectEachElementInOneGroup(m, fa, r);
        }
        EXPECT_GT(solved, 4);
    }
}

const FreeBodyAction* Find(const FreeBodyGroup& g, const std::string& label, ElementRef on) {
    for (const FreeBodyAction& a : g.Actions)
        if (a.Label == label && a.On == on) return &a;
    return nullptr;
}

TEST(ForcesFreeBody, StaticSliderCrankWorkedByHand) {
    // At rest, no masses, a force of 100 N along −X at the rod's end B (the
    // pin the rod carries). The rod is a two-force member along (0.8, −0.6):
    // the block pushes it with (0, N) and the crank with −(P + (0, N)); for
    // that to lie along the rod, N = 100·0.6/0.8 = 75. The crank takes
    // (−100, 75) at A and (100, −75) from the frame at O; the balancing
    // torque cancels the moment of A's force about O: (0, 0.02 m) × (−100, 75)
    // = 2 N·m, so Mb = −2 N·m. The block's normal force passes through B.
    SliderCrank sc;
    BuildSliderCrank(sc, 0, 0);
    PlanAndRun(sc.m, 0);
    const Mechanism& m = sc.m;
    Dynamics d;
    LoadRec p;
    p.Kind = LoadKind::Force;
    p.Point = static_cast<Ref>(sc.b);
    p.Value = 100;
    p.Direction = std::acos(-1.0);
    d.Loads.push_back(p);
    const ForceAnalysis fa(m, d);
    ASSERT_TRUE(fa.ok()) << fa.message();
    const ForceResult r = fa.solve(m);
    ASSERT_TRUE(r.Ok) << r.Message;

    const ElementRef crank{ForceElementKind::Bar, sc.crank}, rod{ForceElementKind::Bar, sc.rod};
    const ElementRef block{ForceElementKind::Slider, sc.slider}, frame{};
    const std::string c = std::to_string(sc.crank), o = std::to_string(sc.rod);
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(o.size(), 1u);
    const FreeBodyGroup dyad = fa.freeBody(m, fa.groupOf(rod), r);
    const FreeBodyGroup drive = fa.freeBody(m, 0, r);
    ASSERT_TRUE(dyad.Ok && drive.Ok);
    ASSERT_EQ(dyad.Bodies.size(), 2u);
    ASSERT_EQ(drive.Bodies.size(), 1u);
    EXPECT_EQ(drive.Bodies[0].Elements, std::vector<ElementRef>{crank});

    struct Expected {
        const FreeBodyGroup* group;
        std::string label;
        ElementRef on;
        double fx, fy, x, y;
    };
    const double tol = 1e-9;
    const std::vector<Expected> cases = {
        {&dyad, "F1", rod, -100, 0, 100, 20},
        {&dyad, "R" + c + o, rod, 100, -75, 60, 50},
        {&dyad, "RS1," + o, rod, 0, 75, 100, 20},
        {&dyad, "R" + o + ",S1", block, 0, -75, 100, 20},
        {&dyad, "R0,S1", block, 0, 75, 100, 20},
        {&drive, "R" + o + c, crank, -100, 75, 60, 50},
        {&drive, "R0" + c, crank, 100, -75, 60, 30},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.label);
        const FreeBodyAction* a = Find(*e.group, e.label, e.on);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->Couple);
        EXPECT_NEAR(a->Fx, e.fx, tol);
        EXPECT_NEAR(a->Fy, e.fy, tol);
        EXPECT_NEAR(a->X, e.x, 1e-9);
        EXPECT_NEAR(a->Y, e.y, 1e-9);
    }
    const FreeBodyAction* mb = Find(drive, "Mb", crank);
    ASSERT_NE(mb, nullptr);
    EXPECT_TRUE(mb->Couple);
    EXPECT_NEAR(mb->Moment, -2, tol);
    // Nothing else acts: no masses, no gravity.
    EXPECT_EQ(dyad.Actions.size(), 5u);
    EXPECT_EQ(drive.Actions.size(), 3u);
}

}  // namespace
}  // namespace tavolin::testing
