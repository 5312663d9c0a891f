// Exact limit positions against closed forms: a non-Grashof four-bar whose
// crank limits follow from the cosine rule, a slider-driven crank's stretched
// and folded dead points, and a Grashof crank-rocker that has none. Each in
// both directions and both drawing orders (points and bars numbered forwards
// and backwards).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/analysis/closure.h"
#include "core/analysis/engine.h"
#include "core/analysis/limits.h"
#include "analysis_mechanisms.h"
#include "engine_test_util.h"
#include "limit_mechanisms.h"

namespace tavolin::testing {
namespace {

std::unique_ptr<Mechanism> Planned(const Mechanism& drawn) {
    auto m = std::make_unique<Mechanism>(drawn);
    ResetAnalysis(*m);
    PlanMotion(*m);
    SetTimeStep(*m, 1);
    return m;
}

struct Order {
    const char* name;
    bool backwards;
};
const Order kOrders[] = {{"as drawn", false}, {"numbered backwards", true}};

Mechanism InOrder(const Mechanism& m, bool backwards) { return backwards ? Reversed(m) : m; }

// Non-Grashof: crank 3, coupler 2, rocker 2.5, frame 4 (2 + 4 > 3 + 2.5). The
// crank stops where coupler and rocker lie in line: |A O2| = 2 + 2.5, so
// 4.5^2 = 3^2 + 4^2 - 2 * 3 * 4 cos(theta), cos(theta) = 4.75 / 24; the
// folded form |A O2| = 0.5 would need cos(theta) > 1. Started at 30 degrees,
// forward (counter-clockwise) to +theta, backward to -theta.
TEST(LimitPositions, NonGrashofFourBarStopsWhereTheCosineRuleSays) {
    const double limit = std::acos(4.75 / 24);
    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const auto m = Planned(InOrder(FourBarFromCrank(3, 2, 2.5, 30), order.backwards));
        ASSERT_TRUE(m->AnalysisOk);
        const int crank = m->DriverBars[1];
        const double start = m->Bars[crank].Angle, step = m->TimeStep;
        for (int direction : {+1, -1}) {
            SCOPED_TRACE(direction);
            const LimitResult r = FindLimit(*m, direction, 360);
            ASSERT_TRUE(r.found) << r.explanation.str();
            const double expected = (direction * limit - start) / (direction * step);
            EXPECT_NEAR(r.ticks, expected, 1e-9);
            EXPECT_EQ(r.driverKind, kDriverBar);
            EXPECT_EQ(r.driverIndex, crank);
            EXPECT_NEAR(r.value, direction * limit, 1e-9 * step);
            EXPECT_EQ(r.group.Kind, kFailDyadRRR);
            EXPECT_NE(r.explanation.str().find("长度之和"), std::string::npos) << r.explanation.str();
            // The copy at the limit has the coupler and the rocker in line.
            Mechanism at;
            ASSERT_TRUE(CopyAtLimit(*m, direction, r, at));
            const GroupClosure c = StepClosure(at, r.step);
            EXPECT_NEAR(c.Margin, 0, 1e-9);
            EXPECT_NEAR(at.Bars[crank].Angle, r.value, 1e-12);
        }
    }
}

// Non-Grashof by 1e-4: crank 20, coupler 50, rocker 30 - 1e-4, frame 60. The
// dyad cannot close while the distance from the rocker pivot to the crank pin
// exceeds coupler + rocker = 79.9999: by the cosine rule
// 79.9999^2 = 20^2 + 60^2 - 2 * 20 * 60 cos(theta), only within about 0.21
// degrees of 180, less than a tick of one degree. Drawn at angles that put
// the ticks on either side of that stretch (0.5, 0.9), on it (0) and near its
// edges, the limit is found between the ticks, forward at +theta and
// backward at -theta.
TEST(LimitPositions, BlockedStretchNarrowerThanATickIsFound) {
    const double L = 50 + (30 - 1e-4);
    const double limit = std::acos((20.0 * 20 + 60.0 * 60 - L * L) / (2 * 20 * 60));
    ASSERT_NEAR(180 - limit * 180 / kPi, 0.2093, 1e-3);
    for (const Order& order : kOrders) {
        for (double drawn : {0.5, 0.9, 0.0, 0.25, 0.79, 0.2, 37.3}) {
            SCOPED_TRACE(std::string(order.name) + " drawn at " + std::to_string(drawn));
            const auto m = Planned(InOrder(FourBarFromCrank(20, 50, 30 - 1e-4, drawn, 60),
                                           order.backwards));
            ASSERT_TRUE(m->AnalysisOk);
            const int crank = m->DriverBars[1];
            const double start = m->Bars[crank].Angle, step = m->TimeStep;
            ASSERT_NEAR(step, kPi / 180, 1e-15);
            for (int direction : {+1, -1}) {
                SCOPED_TRACE(direction);
                const LimitResult r = FindLimit(*m, direction, 360);
                ASSERT_TRUE(r.found) << r.explanation.str();
                EXPECT_NEAR(r.ticks, (direction * limit - start) / (direction * step), 1e-9);
                EXPECT_NEAR(r.value, direction * limit, 1e-9 * step);
                EXPECT_EQ(r.group.Kind, kFailDyadRRR);
                Mechanism at;
                ASSERT_TRUE(CopyAtLimit(*m, direction, r, at));
                EXPECT_NEAR(StepClosure(at, r.step).Margin, 0, 1e-9);
            }
        }
    }
}

// A margin that comes near zero between two ticks without crossing it is no
// limit: the same four-bar with the rocker 1e-4 longer than the Grashof
// boundary turns round.
TEST(LimitPositions, MarginTouchingZeroBetweenTicksIsNoLimit) {
    for (double drawn : {0.5, 0.0}) {
        const auto m = Planned(FourBarFromCrank(20, 50, 30 + 1e-4, drawn, 60));
        ASSERT_TRUE(m->AnalysisOk);
        for (int direction : {+1, -1}) {
            const LimitResult r = FindLimit(*m, direction, 720);
            EXPECT_FALSE(r.found) << drawn << " " << direction << " " << r.ticks;
            EXPECT_FALSE(r.checkFailed);
        }
    }
}

TEST(LimitPositions, SliderDrivenCrankMeetsItsStretchedAndFoldedDeadPoints) {
    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const auto m = Planned(InOrder(SliderPushedCrank(), order.backwards));
        ASSERT_TRUE(m->AnalysisOk);
        const double step = m->TimeStep;  // pi / 540: driving sliders only
        ASSERT_NEAR(step, kPi / 540, 1e-15);
        const double start = m->Sliders[1].Position;
        ASSERT_NEAR(start, 150, 1e-6);
        struct Case {
            int direction;
            double x;
            const char* words;
        } cases[] = {{+1, std::sqrt(6300.0), "长度之和"}, {-1, std::sqrt(300.0), "长度之差"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.direction);
            const LimitResult r = FindLimit(*m, c.direction, 20000);
            ASSERT_TRUE(r.found) << r.explanation.str();
            EXPECT_EQ(r.driverKind, kDriverSlider);
            EXPECT_EQ(r.driverIndex, 1);
            EXPECT_NEAR(r.ticks, std::fabs(100 + c.x - start) / step, 1e-9);
            EXPECT_NEAR(r.value, 100 + c.x, 1e-9 * step);
            EXPECT_NE(r.explanation.str().find(c.words), std::string::npos) << r.explanation.str();
        }
        // Not within reach of a short search.
        const LimitResult none = FindLimit(*m, +1, 360);
        EXPECT_FALSE(none.found);
        EXPECT_FALSE(none.checkFailed);
    }
}

// A rod that can no longer reach its guide (an RRP group): the crank pin
// rises to 1 above the x axis, 5 from the track y = -4.
TEST(LimitPositions, RodMeetsTheEndOfItsReachOverTheGuide) {
    const double ahead = std::asin(1.0 / 3), behind = -(M_PI + std::asin(1.0 / 3));
    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const auto m = Planned(InOrder(RodOnATrack(), order.backwards));
        ASSERT_TRUE(m->AnalysisOk);
        const int crank = m->DriverBars[1];
        ASSERT_NEAR(m->Bars[crank].Angle, 0, 1e-12);
        for (int direction : {+1, -1}) {
            SCOPED_TRACE(direction);
            const double expected = direction > 0 ? ahead : behind;
            const LimitResult r = FindLimit(*m, direction, 360);
            ASSERT_TRUE(r.found) << r.explanation.str();
            EXPECT_NEAR(r.ticks, std::fabs(expected) / m->TimeStep, 1e-9);
            EXPECT_NEAR(r.value, expected, 1e-9 * m->TimeStep);
            EXPECT_EQ(r.group.Kind, kFailDyadRRP);
            EXPECT_NE(r.explanation.str().find("长度 5.000 等于"), std::string::npos) << r.explanation.str();
        }
    }
}

// A rocking block whose pin comes as near to the guide's pivot as the pin's
// offset: the crank from C turns counter-clockwise from 90 degrees to
// atan2(-4, -3) + 2 pi - acos(0.8), and clockwise to 270 degrees.
TEST(LimitPositions, RockingBlockPinMeetsItsOffsetFromThePivot) {
    const double toPivot = std::atan2(-4.0, -3.0) + 2 * M_PI, phi = std::acos(0.8);
    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const auto m = Planned(InOrder(RockingBlockWithOffset(), order.backwards));
        ASSERT_TRUE(m->AnalysisOk);
        const int crank = m->DriverBars[1];
        const double start = m->Bars[crank].Angle;
        ASSERT_NEAR(start, M_PI / 2, 1e-12);
        struct {
            int direction;
            double angle;
        } const cases[] = {{+1, toPivot - phi}, {-1, toPivot + phi - 2 * M_PI}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.direction);
            const LimitResult r = FindLimit(*m, c.direction, 360);
            ASSERT_TRUE(r.found) << r.explanation.str();
            EXPECT_EQ(r.group.Kind, kFailDyadRPR);
            EXPECT_NEAR(r.ticks, std::fabs(c.angle - start) / m->TimeStep, 1e-9);
            EXPECT_NEAR(r.value, c.angle, 1e-9 * m->TimeStep);
            EXPECT_NE(r.explanation.str().find("）的距离 3.000 等于偏距 3.000"), std::string::npos)
                << r.explanation.str();
        }
    }
}

// Grashof crank-rocker: crank 1, coupler 3.5, rocker 3, frame 4 (1 + 4 <
// 3.5 + 3): the crank turns round for ever.
TEST(LimitPositions, GrashofCrankRockerHasNone) {
    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const auto m = Planned(InOrder(FourBarFromCrank(1, 3.5, 3, 40), order.backwards));
        ASSERT_TRUE(m->AnalysisOk);
        for (int direction : {+1, -1}) {
            const LimitResult r = FindLimit(*m, direction, 720);
            EXPECT_FALSE(r.found);
            EXPECT_FALSE(r.checkFailed);
            EXPECT_FALSE(r.noMotion);
            EXPECT_EQ(r.driverKind, kDriverBar);
        }
    }
}

TEST(LimitPositions, NoMotionWhenNoDriverMoves) {
    Mechanism drawn = FourBarFromCrank(1, 3.5, 3, 40);
    drawn.Bars[drawn.DriverBars[1]].Omega = 0;
    const auto m = Planned(drawn);
    const LimitResult r = FindLimit(*m, +1, 360);
    EXPECT_TRUE(r.noMotion);
    EXPECT_FALSE(r.found);
}

// A fractional advance lands where the drivers' speeds say, and whole ticks
// reproduce the motion steps exactly.
TEST(LimitPositions, AdvanceCopyMatchesTheMotionSteps) {
    const auto m = Planned(FourBarFromCrank(1, 3.5, 3, 40));
    const int crank = m->DriverBars[1];
    auto stepped = std::make_unique<Mechanism>(*m);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(StepMotion(*stepped), StepOutcome::Good);
    auto copy = std::make_unique<Mechanism>(*m);
    ASSERT_TRUE(AdvanceCopy(*copy, 5));
    for (int i = 1; i <= m->Points.count(); ++i) {
        EXPECT_NEAR(copy->Points[i].X, stepped->Points[i].X, 1e-12);
        EXPECT_NEAR(copy->Points[i].Y, stepped->Points[i].Y, 1e-12);
    }
    ASSERT_TRUE(AdvanceCopy(*copy, -2.5));
    EXPECT_NEAR(copy->Bars[crank].Angle, m->Bars[crank].Angle + 2.5 * m->TimeStep, 1e-12);
}

// After a stop in strict mode, and after a reversal, the limit that was met
// is found exactly, though the solvers assembled a few ticks past it.
TEST(LimitPositions, LimitOfAStopInStrictAndReciprocatingMode) {
    const double far = 100 + std::sqrt(6300.0), near = 100 + std::sqrt(300.0);
    for (bool reciprocating : {false, true}) {
        SCOPED_TRACE(reciprocating);
        auto m = Planned(SliderPushedCrank());
        m->ReciprocatingMode = reciprocating;
        const StepOutcome expected = reciprocating ? StepOutcome::Reversed : StepOutcome::Failed;
        auto out = std::make_unique<Mechanism>();
        int limits = 0;
        double lastGood = 0;
        for (int k = 0; k < 40000 && limits < (reciprocating ? 2 : 1); ++k) {
            const StepOutcome o = StepMotion(*m);
            if (o == StepOutcome::Good) {
                lastGood = m->Sliders[1].Position;
                continue;
            }
            // The solvers assembled past the stretched limit: the last good
            // frame lies beyond it, not before.
            if (limits == 0) EXPECT_GT(lastGood, far + m->TimeStep);
            ASSERT_EQ(o, expected);
            const LimitResult r = LimitOfStop(*m, reciprocating ? -1 : +1, *out);
            ASSERT_TRUE(r.found) << r.explanation.str();
            EXPECT_NEAR(out->Sliders[1].Position, limits == 0 ? far : near, 1e-9 * m->TimeStep);
            EXPECT_NEAR(r.value, out->Sliders[1].Position, 1e-15);
            ++limits;
        }
        EXPECT_EQ(limits, reciprocating ? 2 : 1);
    }
}

// Under a gear proxy drive a tick is the tenth-size one, the proxy bar
// calibrated on every advance; whole ticks reproduce the motion steps. The
// chain assembles in every position: no limit, no failed check.
TEST(LimitPositions, ProxyDriveAdvancesAsTheMotionSteps) {
    const auto m = Planned(ProxyDrivenChain(2));
    ASSERT_TRUE(m->AnalysisOk);
    ASSERT_GT(m->ProxyDrive.Active, 0);
    auto stepped = std::make_unique<Mechanism>(*m);
    for (int i = 0; i < 7; ++i) ASSERT_EQ(StepMotion(*stepped), StepOutcome::Good);
    auto copy = std::make_unique<Mechanism>(*m);
    ASSERT_TRUE(AdvanceCopy(*copy, 7));
    for (int i = 1; i <= m->Points.count(); ++i) {
        EXPECT_NEAR(copy->Points[i].X, stepped->Points[i].X, 1e-9);
        EXPECT_NEAR(copy->Points[i].Y, stepped->Points[i].Y, 1e-9);
    }
    const LimitResult r = FindLimit(*m, +1, 200);
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.checkFailed) << r.explanation.str();
    EXPECT_EQ(r.driverKind, kDriverGear);
}

}  // namespace
}  // namespace tavolin::testing
