// Whole cycles against closed forms worked by hand: a crank-rocker's rocker
// angle from the two circles about the crank pin and the rocker pivot, a
// slider-crank's position, velocity and acceleration from the right triangle
// of crank, rod and offset, a Scotch yoke's cosine; the extremes, swing,
// stroke and time ratio against the limit positions of the same triangles;
// and the diagram's own bookkeeping (steps, cursor frames, tables, CSV).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/engine.h"
#include "analysis_mechanisms.h"
#include "example_mechanisms.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "core/model/queries.h"
#include "core/plots/cycle_loops.h"
#include "core/plots/cycle_table.h"

namespace tavolin {
namespace {

using Q = CycleQuantity;
constexpr double kDeg = kPi / 180;

Mechanism Example(const std::string& file) {
    Mechanism m;
    for (const auto& e : testing::ClassicExamples())
        if (e.FileName == file) e.Build(m);
    return m;
}

// The planned example, as "完 成" leaves it.
Mechanism Planned(const std::string& file) {
    Mechanism m = Example(file);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    return m;
}

// The difference of two angles in degrees, brought into [-180, 180).
double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// ---- crank-rocker: ground 60 (O2 (50,30), O4 (110,30)), crank 20, coupler 60, rocker 52 ----

struct CrankRockerGeometry {
    double ox = 50, oy = 30, o4x = 110, o4y = 30, a = 20, b = 60, c = 52;
    double side = 0;  // which intersection of the circles: the one drawn

    // Pin B for crank angle phi (degrees): intersection of the circle of
    // radius b about A and the circle of radius c about O4, on the drawn side.
    void Joint(double phi, double& bx, double& by) const {
        const double ax = ox + a * std::cos(phi * kDeg), ay = oy + a * std::sin(phi * kDeg);
        const double dx = o4x - ax, dy = o4y - ay, d = std::hypot(dx, dy);
        const double along = (b * b - c * c + d * d) / (2 * d), h = std::sqrt(b * b - along * along);
        bx = ax + along * dx / d - side * h * dy / d;
        by = ay + along * dy / d + side * h * dx / d;
    }
    // The rocker bar runs from B to O4 as drawn.
    double RockerAngle(double phi) const {
        double bx, by;
        Joint(phi, bx, by);
        return std::atan2(o4y - by, o4x - bx) / kDeg;
    }
};

CrankRockerGeometry DrawnCrankRocker() {
    CrankRockerGeometry g;
    // B was drawn at (110, 82): the side of the line from A (62, 46) to O4 it lies on.
    g.side = ((g.o4x - 62) * (82 - 46) - (g.o4y - 46) * (110 - 62)) > 0 ? 1 : -1;
    return g;
}

TEST(Cycle, CrankRockerRockerAngleFollowsTheTwoCircles) {
    const Mechanism m = Planned("crank_rocker.KMA");
    const CrankRockerGeometry g = DrawnCrankRocker();
    for (double step : {1.0, 0.1, 2.5}) {
        CycleRequest r;
        r.StepDegrees = step;
        r.Channels = {{CycleElement::Bar, 3, Q::Angle}, {CycleElement::Bar, 3, Q::Omega}};
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok) << cy.Message.Text;
        EXPECT_EQ(cy.End, CycleEnd::FullCycle);
        ASSERT_EQ(cy.count(), static_cast<int>(std::lround(360 / step)) + 1) << step;
        const double phi0 = std::atan2(16.0, 12.0) / kDeg;  // A drawn at (62, 46)
        for (int k = 0; k < cy.count(); ++k) {
            const double phi = phi0 + k * step;
            ASSERT_NEAR(cy.Driver1[k], phi, 1e-9) << k;
            ASSERT_NEAR(AngleDiff(cy.Values[0][k], g.RockerAngle(phi)), 0, 1e-6) << step << " " << k;
        }
        // Continuous over the turn, and back where it started.
        for (int k = 1; k < cy.count(); ++k) ASSERT_LT(std::abs(cy.Values[0][k] - cy.Values[0][k - 1]), 5);
        EXPECT_NEAR(cy.Values[0].back(), cy.Values[0].front(), 1e-6);
        // The rocker's omega is the derivative of the closed form (crank at 1 rad per time unit).
        for (int k = 0; k < cy.count(); k += 7) {
            const double phi = phi0 + k * step, e = 1e-4;
            const double slope = AngleDiff(g.RockerAngle(phi + e), g.RockerAngle(phi - e)) / (2 * e);
            EXPECT_NEAR(cy.Values[1][k], slope, 1e-5) << k;
        }
    }
}

TEST(Cycle, CrankRockerExtremesSwingAndTimeRatioAtTheCollinearPositions) {
    const Mechanism m = Planned("crank_rocker.KMA");
    const CrankRockerGeometry g = DrawnCrankRocker();
    // Limit positions: crank and coupler in line, O2B = b + a = 80 or b - a = 40.
    // The angle at O2 in triangle O2 O4 B: cos = (O2B^2 + d^2 - c^2) / (2 O2B d).
    const double d = 60;
    auto phiAt = [&](double o2b) { return std::acos((o2b * o2b + d * d - g.c * g.c) / (2 * o2b * d)) / kDeg; };
    // B lies above the frame on the drawn branch: the crank points at B
    // (extended) or away from it (folded).
    const double extended = phiAt(80), folded = phiAt(40) + 180;
    const double theta = folded - extended - 180;  // the crank angle between the limits, less 180
    const double swing = AngleDiff(g.RockerAngle(folded), g.RockerAngle(extended));

    CycleRequest r;
    r.Channels = {{CycleElement::Bar, 3, Q::Angle}};
    const CycleResult cy = ComputeCycle(m, r);
    const CurveExtremes e = FindExtremes(cy.Driver1, cy.Values[0]);
    EXPECT_NEAR(e.Max.Value - e.Min.Value, std::abs(swing), 1e-3);
    // The extremes lie at the limit positions (within a small part of the step).
    const double maxAt = std::remainder(e.Max.At, 360), minAt = std::remainder(e.Min.At, 360);
    EXPECT_TRUE(std::abs(AngleDiff(maxAt, extended)) < 0.05 || std::abs(AngleDiff(maxAt, folded)) < 0.05) << maxAt;
    EXPECT_TRUE(std::abs(AngleDiff(minAt, extended)) < 0.05 || std::abs(AngleDiff(minAt, folded)) < 0.05) << minAt;

    const std::vector<LoopReport> loops = AnalyseLoops(m);
    ASSERT_EQ(loops.size(), 1u);
    const LoopFigures& f = loops[0].Figures;
    EXPECT_EQ(loops[0].Loop.Kind, LoopKind::FourBar);
    EXPECT_NEAR(loops[0].Loop.A, 20, 1e-9);
    EXPECT_NEAR(loops[0].Loop.D, 60, 1e-9);
    ASSERT_TRUE(f.Reciprocating);
    // The figures come from the limit positions themselves, not the samples.
    EXPECT_NEAR(f.Swing, std::abs(swing), 1e-9 * std::abs(swing));
    EXPECT_NEAR(f.LimitAngle, std::abs(theta), 1e-9 * std::abs(theta));
    const double k = (180 + std::abs(theta)) / (180 - std::abs(theta));
    EXPECT_NEAR(f.TimeRatio, k, 1e-9 * k);
    // Transmission angle: least where the crank lies along the frame,
    // cos(mu) = (b^2 + c^2 - (d -+ a)^2) / (2 b c).
    auto mu = [&](double o4a) { return std::acos((g.b * g.b + g.c * g.c - o4a * o4a) / (2 * g.b * g.c)) / kDeg; };
    const double muNear = mu(d - g.a), muFar = mu(d + g.a);
    const double gammaMin = std::min({muNear, muFar, 180 - muNear, 180 - muFar});
    EXPECT_NEAR(f.TransmissionMin, gammaMin, 1e-9 * gammaMin);
    EXPECT_NE(loops[0].Lines[3].str().find("曲柄摇杆机构"), std::string::npos) << loops[0].Lines[3].str();
}

// A turn asked to start elsewhere starts there, reached along the motion;
// the textbook's start is the limit position the working stroke begins at.
TEST(Cycle, ATurnStartsWhereTheDriverIsAsked) {
    const Mechanism m = Planned("crank_rocker.KMA");
    const CrankRockerGeometry g = DrawnCrankRocker();
    const double phi0 = std::atan2(16.0, 12.0) / kDeg;
    for (double start : {100.0, 10.0, phi0}) {
        CycleRequest r;
        r.Channels = {{CycleElement::Bar, 3, Q::Angle}};
        r.StartAtDriver = true;
        r.StartDriver = start;
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok);
        EXPECT_EQ(cy.End, CycleEnd::FullCycle);
        EXPECT_NEAR(cy.Driver1.front(), start, 1e-9) << start;
        EXPECT_NEAR(cy.Driver1.back() - cy.Driver1.front(), 360, 1e-9);
        EXPECT_NEAR(cy.StartTicks, std::fmod(start - phi0 + 360, 360), 1e-9) << start;
        EXPECT_NEAR(AngleDiff(cy.Values[0].front(), g.RockerAngle(start)), 0, 1e-9);
    }
    // The working stroke starts stretched (O2 B = 80): the crank, turning
    // counter-clockwise, then travels 180 + θ to the folded position.
    const CycleStartPlan plan = PlanCycleStart(m, AnalyseLoops(m), CycleStartChoice::Textbook);
    ASSERT_TRUE(plan.Move);
    EXPECT_NEAR(plan.DriverAngle, std::acos((3600.0 + 6400 - 52 * 52) / (2 * 60 * 80)) / kDeg, 1e-9);
    EXPECT_FALSE(PlanCycleStart(m, AnalyseLoops(m), CycleStartChoice::Drawn).Move);
}

// ---- offset slider-crank: crank 20 about (60, 30), rod 50, track y = 20 from x = 10 ----

TEST(Cycle, SliderCrankPositionVelocityAccelerationOfTheRightTriangle) {
    const Mechanism m = Planned("offset_slider_crank.KMA");
    CycleRequest r;
    r.Channels = {{CycleElement::Slider, 1, Q::Position},
                  {CycleElement::Slider, 1, Q::Velocity},
                  {CycleElement::Slider, 1, Q::Accel}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    const double a = 20, b = 50, e = 10;
    for (int k = 0; k < cy.count(); ++k) {
        const double phi = cy.Driver1[k] * kDeg;
        // s: height of the pin above the track; R: the rod's run along it.
        const double s = a * std::sin(phi) + e, R = std::sqrt(b * b - s * s), ac = a * std::cos(phi);
        const double x = 60 + ac + R - 10;
        const double v = -a * std::sin(phi) - s * ac / R;
        const double acc = -ac - (ac * ac - s * a * std::sin(phi)) / R - s * s * ac * ac / (R * R * R);
        ASSERT_NEAR(cy.Values[0][k], x, 1e-7) << k;
        ASSERT_NEAR(cy.Values[1][k], v, 1e-7) << k;
        ASSERT_NEAR(cy.Values[2][k], acc, 1e-6) << k;
    }

    // Stroke between the limit positions, rod and crank in line:
    // H = sqrt((b + a)^2 - e^2) - sqrt((b - a)^2 - e^2); the crank angle between
    // them less 180: theta = asin(e / (b - a)) - asin(e / (b + a)).
    const double H = std::sqrt(70.0 * 70 - e * e) - std::sqrt(30.0 * 30 - e * e);
    const double theta = (std::asin(e / 30) - std::asin(e / 70)) / kDeg;
    const CurveExtremes x = FindExtremes(cy.Driver1, cy.Values[0]);
    EXPECT_NEAR(x.Max.Value - x.Min.Value, H, 1e-3);
    const std::vector<LoopReport> loops = AnalyseLoops(m);
    ASSERT_EQ(loops.size(), 1u);
    const LoopFigures& f = loops[0].Figures;
    EXPECT_EQ(loops[0].Loop.Kind, LoopKind::SliderCrank);
    EXPECT_NEAR(std::abs(loops[0].Loop.E), e, 1e-9);
    EXPECT_NEAR(f.Stroke, H, 1e-9 * H);
    EXPECT_NEAR(f.LimitAngle, theta, 1e-9 * theta);
    const double k = (180 + theta) / (180 - theta);
    EXPECT_NEAR(f.TimeRatio, k, 1e-9 * k);
    // Least transmission angle with the crank across the track, away from the
    // offset side: cos(gamma) = (a + e) / b.
    const double gammaMin = std::acos((a + e) / b) * 180 / std::acos(-1.0);
    EXPECT_NEAR(f.TransmissionMin, gammaMin, 1e-9 * gammaMin);
}

TEST(Cycle, ScotchYokeFollowsTheCosineOfTheCrank) {
    const Mechanism m = Planned("scotch_yoke.KMA");
    CycleRequest r;
    r.StepDegrees = 0.5;
    r.Channels = {{CycleElement::Slider, 1, Q::Position},
                  {CycleElement::Slider, 1, Q::Velocity},
                  {CycleElement::Slider, 1, Q::Accel}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    ASSERT_EQ(cy.count(), 721);
    // Crank 20 about (80, 55); the yoke's block starts at x = 100 on a track
    // from x = 20: position 60 + 20 cos(phi).
    for (int k = 0; k < cy.count(); ++k) {
        const double phi = cy.Driver1[k] * kDeg;
        ASSERT_NEAR(cy.Values[0][k], 60 + 20 * std::cos(phi), 1e-7) << k;
        ASSERT_NEAR(cy.Values[1][k], -20 * std::sin(phi), 1e-7) << k;
        ASSERT_NEAR(cy.Values[2][k], -20 * std::cos(phi), 1e-7) << k;
    }
    const CurveExtremes e = FindExtremes(cy.Driver1, cy.Values[0]);
    EXPECT_NEAR(e.Max.Value, 80, 1e-7);
    EXPECT_NEAR(e.Min.Value, 40, 1e-6);
    EXPECT_NEAR(std::remainder(e.Min.At, 360), 180, 1e-3);
}

TEST(Cycle, QuickReturnSwingAndTimeRatioFromTheTangentPositions) {
    // Crank 30, pivots 40 apart: at the limits the guide is tangent to the
    // crank circle, so psi = theta = 2 asin(30 / 40).
    const Mechanism m = Planned("quick_return.KMA");
    const std::vector<LoopReport> loops = AnalyseLoops(m);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].Loop.Kind, LoopKind::GuideBar);
    const double psi = 2 * std::asin(0.75) * 180 / std::acos(-1.0);
    const LoopFigures& f = loops[0].Figures;
    ASSERT_TRUE(f.Reciprocating);
    EXPECT_NEAR(f.Swing, psi, 1e-9 * psi);
    EXPECT_NEAR(f.LimitAngle, psi, 1e-9 * psi);
    const double k = (180 + psi) / (180 - psi);
    EXPECT_NEAR(f.TimeRatio, k, 1e-9 * k);
    // The block acts along the guide's normal: 90° throughout.
    EXPECT_EQ(f.TransmissionMin, 90);
}

TEST(Cycle, GrashofClassesByTheShortestLink) {
    struct Case {
        double crank, coupler, rocker, frame;
        GrashofClass expected;
    };
    const Case cases[] = {
        {20, 60, 52, 60, GrashofClass::CrankRocker},   // 20 + 60 < 60 + 52, crank shortest
        {52, 60, 20, 60, GrashofClass::CrankRocker},   // the shortest driven side link
        {40, 68, 64, 20, GrashofClass::DoubleCrank},   // frame shortest
        {50, 20, 60, 55, GrashofClass::DoubleRocker},  // coupler shortest
        {30, 50, 40, 40, GrashofClass::ChangePoint},   // 30 + 50 = 40 + 40
        {40, 50, 45, 20, GrashofClass::DoubleCrank},   // 20 + 50 < 40 + 45, frame shortest
        {40, 70, 30, 35, GrashofClass::NonGrashof},    // 30 + 70 > 40 + 35
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyFourBar(c.crank, c.coupler, c.rocker, c.frame), c.expected)
            << c.crank << " " << c.coupler << " " << c.rocker << " " << c.frame;
    }
}

// ---- the self-check and the bookkeeping ----

TEST(Cycle, FiniteDifferencesAgreeWithTheExactRates) {
    const Mechanism m = Planned("six_bar.KMA");
    CycleRequest r;
    r.StepDegrees = 0.5;
    for (Q q : {Q::X, Q::Vx, Q::Vy, Q::V, Q::Ax, Q::Ay, Q::A}) r.Channels.push_back({CycleElement::Point, 5, q});
    for (Q q : {Q::Angle, Q::Omega, Q::Alpha}) r.Channels.push_back({CycleElement::Bar, 5, q});
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    ASSERT_EQ(cy.End, CycleEnd::FullCycle);
    for (std::size_t c = 0; c < r.Channels.size(); ++c) {
        const Q q = r.Channels[c].Quantity;
        if (q == Q::X || q == Q::Angle) {
            EXPECT_TRUE(cy.Check[c].empty());
            continue;
        }
        ASSERT_EQ(cy.Check[c].size(), cy.Values[c].size());
        double scale = 0;
        for (double v : cy.Values[c]) scale = std::max(scale, std::abs(v));
        for (int k = 0; k < cy.count(); ++k)
            ASSERT_NEAR(cy.Check[c][k], cy.Values[c][k], 2e-3 * scale) << c << " " << k;
    }
}

TEST(Cycle, TheModelIsUntouchedAndTheCursorFrameIsTheSample) {
    Mechanism m = Planned("six_bar.KMA");
    for (int t = 0; t < 17; ++t) StepMotion(m);
    const Mechanism before = m;
    // Steps under a tick and over one: a sample more than a tick on is
    // reached in several pieces, by the cursor as by the sampling.
    for (double step : {0.7, 2.5}) {
        SCOPED_TRACE(step);
        CycleRequest r;
        r.StepDegrees = step;
        r.Channels = {{CycleElement::Point, 5, Q::X}, {CycleElement::Bar, 5, Q::Omega}};
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok);
        EXPECT_EQ(m.Bars[1].Angle, before.Bars[1].Angle);
        EXPECT_EQ(m.Points[5].X, before.Points[5].X);
        EXPECT_EQ(m.TimeStep, before.TimeStep);
        // The first sample is the frame on the canvas; the last lies a whole turn on.
        EXPECT_NEAR(cy.Values[0][0], m.Points[5].X, 1e-9);
        EXPECT_NEAR(cy.Driver1.back() - cy.Driver1.front(), 360, 1e-9);
        EXPECT_NEAR(cy.Ticks[1], step, 1e-12);  // one degree per tick
        for (int k : {0, 1, cy.SnapshotEvery, cy.SnapshotEvery + 3, cy.count() - 1}) {
            Mechanism at;
            ASSERT_TRUE(PositionCopy(cy, k, at)) << k;
            EXPECT_EQ(at.Points[5].X, cy.Values[0][k]) << k;
            EXPECT_EQ(at.Bars[5].Omega, cy.Values[1][k]) << k;
        }
        Mechanism out;
        EXPECT_FALSE(PositionCopy(cy, cy.count(), out));
        EXPECT_FALSE(PositionCopy(cy, -1, out));
        // A run that asks for the values alone keeps no frames: the same samples.
        r.KeepFrames = false;
        const CycleResult bare = ComputeCycle(m, r);
        EXPECT_TRUE(bare.Snapshots.empty());
        EXPECT_FALSE(PositionCopy(bare, 0, out));
        EXPECT_EQ(bare.Values, cy.Values);
    }
}

// A turn from where the mechanism stands is sampled on the walk of the
// search for a limit ahead. Its samples are the motion's own frames: at one
// degree, tick for tick the animation's steps to the last bit; at every step
// the joint where the coupler circle about the crank pin meets the rocker
// circle, also where the walk looks between two ticks at a margin that comes
// near zero (the rocker 1e-4 longer than the Grashof boundary, 20 + 60 =
// 50 + 30).
TEST(Cycle, ATurnSampledOnTheLimitSearchIsTheMotionItself) {
    struct Case {
        const char* name;
        double rocker, step;
        int divisions;
    } cases[] = {
        {"1 degree", 30.5, 1, 0},
        {"2.5 degrees", 30.5, 2.5, 0},
        {"6 degrees", 30.5, 6, 0},
        {"0.3 degrees", 30.5, 0.3, 0},
        {"24 positions", 30.5, 1, 24},
        {"margin near zero, 1 degree", 30 + 1e-4, 1, 0},
        {"margin near zero, 2.5 degrees", 30 + 1e-4, 2.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Crank 20 about O1 (0, 0) from 0.5 degrees, coupler 50, rocker about
        // O2 (60, 0), the joint (point 4) left of the line from A to O2.
        Mechanism m = testing::FourBarFromCrank(20, 50, c.rocker, 0.5, 60);
        ResetAnalysis(m);
        PlanMotion(m);
        SetTimeStep(m, 1.0);
        ASSERT_TRUE(m.AnalysisOk);
        CycleRequest r;
        r.StepDegrees = c.step;
        r.Divisions = c.divisions;
        r.Channels = {{CycleElement::Point, 4, Q::X}, {CycleElement::Point, 4, Q::Y}};
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok) << cy.Message.Text;
        ASSERT_EQ(cy.End, CycleEnd::FullCycle) << cy.EndExplanation.str();
        const int n = c.divisions > 0 ? c.divisions : static_cast<int>(std::ceil(360 / c.step - 1e-9)) + 1;
        ASSERT_EQ(cy.count(), n);
        for (int k = 0; k < n; ++k) {
            const double ticks = k + 1 == n && c.divisions == 0 ? 360 : k * 360.0 / (n - (c.divisions == 0));
            ASSERT_NEAR(cy.Ticks[k], ticks, 1e-9) << k;
            const double phi = 0.5 + ticks;  // the crank turns a degree a tick
            ASSERT_NEAR(cy.Driver1[k], phi, 1e-9) << k;
            const double ax = 20 * std::cos(phi * kDeg), ay = 20 * std::sin(phi * kDeg);
            const double dx = 60 - ax, dy = -ay, d = std::hypot(dx, dy);
            const double along = (d * d + 2500 - c.rocker * c.rocker) / (2 * d);
            const double h = std::sqrt(2500 - along * along);
            ASSERT_NEAR(cy.Values[0][k], ax + along * dx / d - h * dy / d, 1e-9) << k;
            ASSERT_NEAR(cy.Values[1][k], ay + along * dy / d + h * dx / d, 1e-9) << k;
        }
        if (c.step != 1 || c.divisions || c.rocker != 30.5) continue;
        Mechanism motion = m;
        for (int k = 1; k < n; ++k) {
            ASSERT_EQ(StepMotion(motion), StepOutcome::Good);
            ASSERT_EQ(motion.Points[4].X, cy.Values[0][k]) << k;
            ASSERT_EQ(motion.Points[4].Y, cy.Values[1][k]) << k;
        }
    }
}

TEST(Cycle, StepsOutsideTheRangeAndUnanalysableMechanismsAreRefused) {
    const Mechanism m = Planned("crank_rocker.KMA");
    for (double step : {0.009, 10.01, -1.0, 0.0, std::nan("")}) {
        CycleRequest r;
        r.StepDegrees = step;
        const CycleResult cy = ComputeCycle(m, r);
        EXPECT_FALSE(cy.Ok) << step;
        EXPECT_EQ(cy.Message.Text, CycleStepRefusedMessage().Text);
    }
    for (double step : {0.01, 10.0}) EXPECT_TRUE(ComputeCycle(m, CycleRequest{{}, step}).Ok) << step;

    Mechanism noDriver = Example("crank_rocker.KMA");
    noDriver.DriverBars.clear();
    const CycleResult cy = ComputeCycle(noDriver, CycleRequest{});
    EXPECT_FALSE(cy.Ok);
    UserMessage expected;
    Mechanism copy = noDriver;
    ResetAnalysis(copy);
    EXPECT_FALSE(CheckStructure(copy, expected));
    EXPECT_EQ(cy.Message.Text, expected.Text);
    EXPECT_TRUE(AnalyseLoops(noDriver).empty());
}

TEST(Cycle, ADrivingSliderSwingsBetweenItsDeadPoints) {
    // Crank 20 about (90, 60), rod 50, the block on the track y = 20 from
    // x = 10: rod and crank in line at |O pin| = 70, x = 90 -+ sqrt(70^2 - 40^2).
    const Mechanism m = Planned("slider_driven.KMA");
    CycleRequest r;
    r.Channels = {{CycleElement::Bar, 2, Q::Angle}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    EXPECT_EQ(cy.End, CycleEnd::Limit);
    EXPECT_TRUE(cy.StartsAtLimit);
    EXPECT_FALSE(cy.EndExplanation.empty());
    EXPECT_FALSE(cy.StartExplanation.empty());
    EXPECT_EQ(cy.Driver.Element, CycleElement::Slider);
    const double reach = std::sqrt(70.0 * 70 - 40 * 40);
    EXPECT_NEAR(cy.Driver1.front(), 80 - reach, 1e-7);
    EXPECT_NEAR(cy.Driver1.back(), 80 + reach, 1e-7);
    // A slider's step is a length of its travel (the block at speed 100
    // moves 100 * pi / 540 a tick), the last sample at the limit.
    EXPECT_NEAR(cy.Driver1[1] - cy.Driver1[0], 1, 1e-9);
    EXPECT_NEAR(cy.Ticks[1], 1 / (100 * kPi / 540), 1e-9);
    EXPECT_EQ(cy.count(), static_cast<int>(std::ceil(2 * reach)) + 1);
    EXPECT_NEAR(cy.Ticks.back(), 2 * reach / (100 * kPi / 540), 1e-6);
}

// Frame 60 (O2 (60, 40), O4 (120, 40)), crank 50, coupler 40, rocker 45:
// 40 + 60 > 50 + 45, no link turns fully. The crank swings between the two
// positions where coupler and rocker lie in line, |O4 A| = 85:
// cos(phi) = (50^2 + 60^2 - 85^2) / (2 * 50 * 60) = -0.1875.
Mechanism NonGrashofFourBar(double startDeg) {
    Mechanism m;
    testing::MechanismBuilder b(m);
    const double ox = 60, oy = 40, o4x = 120, a = 50, c = 40, r = 45;
    const double t = startDeg * kDeg, ax = ox + a * std::cos(t), ay = oy + a * std::sin(t);
    const double dx = o4x - ax, dy = oy - ay, d = std::hypot(dx, dy);
    const double along = (d * d + c * c - r * r) / (2 * d), h = std::sqrt(c * c - along * along);
    const int o2 = b.AddFixedPoint(ox, oy);
    const int pa = b.AddPoint(ax, ay);
    const int pb = b.AddPoint(ax + along * dx / d - h * dy / d, ay + along * dy / d + h * dx / d);
    const int o4 = b.AddFixedPoint(o4x, oy);
    const int crank = b.AddBar(o2, pa);
    const int coupler = b.AddBar(pa, pb);
    const int rocker = b.AddBar(pb, o4);
    b.MakeDriverBar(crank, 1, 0, a);
    b.ConfirmBar(coupler, c);
    b.ConfirmBar(rocker, r);
    return m;
}

TEST(Cycle, ANonGrashofFourBarSwingsBetweenItsLimits) {
    Mechanism m = NonGrashofFourBar(60);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    ASSERT_TRUE(m.AnalysisOk);
    CycleRequest r;
    r.Channels = {{CycleElement::Bar, 3, Q::Angle}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    ASSERT_EQ(cy.End, CycleEnd::Limit);
    ASSERT_TRUE(cy.StartsAtLimit);
    const double limit = std::acos(-0.1875) / kDeg;
    EXPECT_NEAR(AngleDiff(cy.Driver1.front(), -limit), 0, 1e-7);
    EXPECT_NEAR(AngleDiff(cy.Driver1.back(), limit), 0, 1e-7);
    EXPECT_NEAR(cy.Driver1.back() - cy.Driver1.front(), 2 * limit, 1e-7);
    EXPECT_EQ(cy.count(), static_cast<int>(std::ceil(2 * limit)) + 1);

    const std::vector<LoopReport> loops = AnalyseLoops(m);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(ClassifyFourBar(loops[0].Loop.A, loops[0].Loop.B, loops[0].Loop.C, loops[0].Loop.D),
              GrashofClass::NonGrashof);
    const LoopFigures& f = loops[0].Figures;
    EXPECT_FALSE(f.Reciprocating);
    // At the limits coupler and rocker lie in line: no transmission at all.
    EXPECT_NEAR(f.TransmissionMin, 0, 1e-6);
    EXPECT_EQ(f.Class, LoopClass::TripleRocker);
}

// Crank 20, coupler 50, rocker 30 - 1e-4, frame 60, drawn at 0.5 degrees: the
// dyad cannot close within about 0.21 degrees of 180 only, between two
// samples of a degree, every one of which assembles. The cycle is the swing
// between the limits of the cosine rule,
// 79.9999^2 = 20^2 + 60^2 - 2 * 20 * 60 cos(theta), not a full turn.
TEST(Cycle, ABlockedStretchBetweenTwoSamplesEndsTheTurn) {
    const double L = 50 + (30 - 1e-4);
    const double theta = std::acos((400 + 3600 - L * L) / 2400) / kDeg;
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        const Mechanism drawn = testing::FourBarFromCrank(20, 50, 30 - 1e-4, 0.5, 60);
        Mechanism m = backwards ? testing::Reversed(drawn) : drawn;
        ResetAnalysis(m);
        PlanMotion(m);
        SetTimeStep(m, 1.0);
        ASSERT_TRUE(m.AnalysisOk);
        CycleRequest r;
        r.Channels = {{CycleElement::Bar, m.DriverBars[1], Q::Angle}};
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok);
        EXPECT_EQ(cy.End, CycleEnd::Limit);
        EXPECT_TRUE(cy.StartsAtLimit);
        EXPECT_NEAR(cy.Driver1.front(), 360 - theta, 1e-9);
        EXPECT_NEAR(cy.Driver1.back(), 360 + theta, 1e-9);
    }
}

TEST(Cycle, AMotionStoppedAtALimitSwingsFromThere) {
    // The animation ran into the limit ahead and stopped, the crank a tick
    // beyond it: the cycle is still the swing between the two limits.
    Mechanism m = NonGrashofFourBar(60);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    int ticks = 0;
    while (StepMotion(m) == StepOutcome::Good && ticks < 400) ++ticks;
    ASSERT_TRUE(m.AssemblyFailed);
    // Planned where the drivers stand, the mechanism does not assemble.
    Mechanism there = m;
    ResetAnalysis(there);
    PlanMotion(there);
    ASSERT_TRUE(!there.AnalysisOk || there.AssemblyFailed);
    CycleRequest r;
    r.Channels = {{CycleElement::Bar, 3, Q::Angle}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok) << cy.Message.Text;
    EXPECT_EQ(cy.End, CycleEnd::Limit);
    const double limit = std::acos(-0.1875) / kDeg;
    EXPECT_NEAR(cy.Driver1.back() - cy.Driver1.front(), 2 * limit, 1e-6);
}

TEST(Cycle, AFrameFailingPartWayEndsTheCycleThereExplained) {
    // A bar of fixed length from the rocker's pin to a pivot far below: the
    // pin's distance from it changes as the rocker swings, and the bar length
    // check fails once it differs by a thousandth (5.08 of 5082).
    Mechanism m = Example("crank_rocker.KMA");
    testing::MechanismBuilder b(m);
    b.ConfirmBar(b.AddBar(3, b.AddFixedPoint(110, -5000)));
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    ASSERT_TRUE(m.AnalysisOk);
    CycleRequest r;
    r.Channels = {{CycleElement::Point, 3, Q::X}, {CycleElement::Point, 3, Q::Y}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    EXPECT_EQ(cy.End, CycleEnd::Failed);
    EXPECT_NE(cy.EndExplanation.str().find("杆长检查"), std::string::npos) << cy.EndExplanation.str();
    // Every kept sample holds the bar within the check; the failure lies one step on.
    ASSERT_GT(cy.count(), 10);
    ASSERT_LT(cy.count(), 361);
    for (int k = 0; k < cy.count(); ++k) {
        const double reach = std::hypot(cy.Values[0][k] - 110, cy.Values[1][k] + 5000);
        ASSERT_LE(std::abs(reach - 5082), 5.082 + 1e-6) << k;
    }
    Mechanism next;
    ASSERT_TRUE(PositionCopy(cy, cy.count() - 1, next));
    EXPECT_NE(StepMotion(next), StepOutcome::Good);  // strict mode: one step on, the check fails
}

TEST(Cycle, EveryExampleRunsOneTurnOrItsSwing) {
    for (const auto& e : testing::ClassicExamples()) {
        SCOPED_TRACE(e.FileName);
        const Mechanism m = Planned(e.FileName);
        CycleRequest r;
        for (int p = 1; p <= m.Points.count(); ++p) r.Channels.push_back({CycleElement::Point, p, Q::A});
        for (int g = 1; g <= m.Gears.count(); ++g) r.Channels.push_back({CycleElement::Gear, g, Q::Omega});
        const CycleResult cy = ComputeCycle(m, r);
        ASSERT_TRUE(cy.Ok) << cy.Message.Text;
        if (e.Reciprocating) {
            EXPECT_EQ(cy.End, CycleEnd::Limit);
            continue;
        }
        EXPECT_EQ(cy.End, CycleEnd::FullCycle) << cy.EndExplanation.str();
        EXPECT_EQ(cy.count(), 361);
        EXPECT_NEAR(std::abs(cy.Driver1.back() - cy.Driver1.front()), 360, 1e-9);
        // A whole turn brings every point back where its acceleration was.
        for (std::size_t c = 0; c < r.Channels.size(); ++c)
            EXPECT_NEAR(cy.Values[c].back(), cy.Values[c].front(), 1e-6 * (1 + std::abs(cy.Values[c].front())));
    }
}

TEST(Cycle, AGearDrivenThroughAProxyBarTurnsOnceInTenfoldTicks) {
    // Under a proxy drive a tick is a tenth of a degree: a turn of the
    // driving gear takes 3600 ticks, sampled every degree.
    Mechanism m = testing::ProxyDrivenChain(3);
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    ASSERT_GT(m.ProxyDrive.Active, 0);
    CycleRequest r;
    r.Channels = {{CycleElement::Gear, 1, Q::Angle}, {CycleElement::Gear, 1, Q::Omega}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    EXPECT_EQ(cy.Driver.Element, CycleElement::Gear);
    EXPECT_EQ(cy.End, CycleEnd::FullCycle);
    EXPECT_EQ(cy.count(), 361);
    EXPECT_NEAR(cy.Ticks.back(), 3600, 1e-6);
    EXPECT_NEAR(cy.Values[0].back() - cy.Values[0].front(), 360, 1e-6);
}

TEST(Cycle, TablesOfEqualPositionsLieOnTheFineCycle) {
    const Mechanism m = Planned("crank_rocker.KMA");
    CycleRequest fine;
    fine.StepDegrees = 0.5;
    fine.Channels = {{CycleElement::Bar, 3, Q::Angle}, {CycleElement::Point, 3, Q::Vy}};
    const CycleResult ref = ComputeCycle(m, fine);
    for (int n : kPositionTableSizes) {
        CycleRequest t = fine;
        t.Divisions = n;
        const CycleResult cy = ComputeCycle(m, t);
        ASSERT_EQ(cy.count(), n) << n;
        for (int j = 0; j < n; ++j) {
            const double at = j * 360.0 / n;
            ASSERT_NEAR(cy.Driver1[j] - cy.Driver1[0], at, 1e-9);
            const double i = IndexAtDriverPosition(ref, cy.Driver1[j]);
            const int k = static_cast<int>(std::lround(i));
            if (std::abs(i - k) > 1e-6) continue;  // between fine samples
            EXPECT_NEAR(cy.Values[0][j], ref.Values[0][k], 1e-9) << n << " " << j;
            EXPECT_NEAR(cy.Values[1][j], ref.Values[1][k], 1e-9) << n << " " << j;
        }
    }
}

TEST(Cycle, CsvHasTheMarkTheHeadersAndOneRowPerPosition) {
    const Mechanism m = Planned("offset_slider_crank.KMA");
    CycleRequest r;
    r.StepDegrees = 10;
    r.Channels = {{CycleElement::Slider, 1, Q::Position}, {CycleElement::Bar, 3, Q::Omega}};
    const CycleResult cy = ComputeCycle(m, r);
    const std::string csv = CycleCsv(m, cy);
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const std::size_t eol = csv.find("\r\n");
    EXPECT_EQ(csv.substr(3, eol - 3),
              "序号,杆 2 转角（°）,时间（时间单位）,滑块 1 位置（长度单位）,杆 3 角速度（rad/时间单位）");
    int rows = 0;
    for (std::size_t p = 0; (p = csv.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
    EXPECT_EQ(rows, 1 + 37);
    // Row 3 is position 3: 30 degrees on, at time pi/6 (the crank turns 1 rad per time unit).
    const std::size_t row3 = csv.find("\r\n3,");
    ASSERT_NE(row3, std::string::npos);
    double drv = 0, time = 0;
    ASSERT_EQ(std::sscanf(csv.c_str() + row3 + 4, "%lf,%lf", &drv, &time), 2);
    EXPECT_NEAR(drv - cy.Driver1[0], 30, 1e-9);
    EXPECT_NEAR(time, 30 * kDeg, 1e-9);
    EXPECT_EQ(CycleCsv(m, cy, {0, 5}).find("\r\n6,"), std::string::npos);
}

// At an exact limit the output of the group at its limit has an unbounded
// velocity and acceleration; what the solvers give there is a meaningless
// large number. The slider-driven example swings between its dead points:
// the crank's (bar 2) angular velocity and acceleration are unbounded at
// both ends, its angle and the block's own velocity (100) are not. The
// non-Grashof four-bar (crank 3 at 1 rad per time unit, coupler 2, rocker
// 2.5, frame 4) swings between the positions where coupler and rocker lie in
// line: the rocker's angular velocity is unbounded there, the crank pin's
// speed is 3 throughout. The unbounded samples take no part in the extremes
// and are empty cells of the CSV, whose header says so.
TEST(Cycle, UnboundedRatesAtALimitAreNoNumbers) {
    struct Case {
        const char* name;
        Mechanism m;
        std::vector<CycleChannel> channels;
        std::vector<bool> unbounded;
    };
    Mechanism fourBar = testing::FourBarFromCrank(3, 2, 2.5, 30);
    ResetAnalysis(fourBar);
    PlanMotion(fourBar);
    SetTimeStep(fourBar, 1.0);
    const Case cases[] = {
        {"slider_driven",
         Planned("slider_driven.KMA"),
         {{CycleElement::Bar, 2, Q::Omega}, {CycleElement::Bar, 2, Q::Alpha}, {CycleElement::Bar, 2, Q::Angle},
          {CycleElement::Slider, 1, Q::Velocity}},
         {true, true, false, false}},
        {"four-bar",
         fourBar,
         {{CycleElement::Bar, 3, Q::Omega}, {CycleElement::Point, 3, Q::V}, {CycleElement::Bar, 1, Q::Omega}},
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleRequest r;
        r.Channels = c.channels;
        const CycleResult cy = ComputeCycle(c.m, r);
        ASSERT_TRUE(cy.Ok);
        ASSERT_EQ(cy.End, CycleEnd::Limit);
        ASSERT_TRUE(cy.StartsAtLimit);
        const int n = cy.count();
        ASSERT_GT(n, 10);
        ASSERT_EQ(cy.Singular.size(), c.channels.size());
        const std::string csv = CycleCsv(c.m, cy);
        const std::size_t header = csv.find("\r\n");
        const std::size_t firstRow = header + 2, lastRow = csv.rfind("\r\n", csv.size() - 3) + 2;
        auto cell = [&](std::size_t rowStart, std::size_t column) {
            std::size_t p = rowStart;
            for (std::size_t j = 0; j < column; ++j) p = csv.find(',', p) + 1;
            const std::size_t e = csv.find_first_of(",\r", p);
            return csv.substr(p, e - p);
        };
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<double>& v = cy.Values[i];
            if (c.unbounded[i]) {
                EXPECT_EQ(cy.Singular[i], (std::vector<int>{0, n - 1}));
                // The extremes are those of the samples between the limits.
                const double hi = *std::max_element(v.begin() + 1, v.end() - 1);
                const double lo = *std::min_element(v.begin() + 1, v.end() - 1);
                const CurveExtremes e = ChannelExtremes(cy, i, CycleAxis::Driver);
                EXPECT_TRUE(e.Unbounded);
                // (refined between the samples, so a little beyond them)
                EXPECT_GE(e.Max.Value, hi);
                EXPECT_LE(e.Min.Value, lo);
                EXPECT_LE(e.Max.Value, hi + 0.1 * (hi - lo));
                EXPECT_GE(e.Min.Value, lo - 0.1 * (hi - lo));
                // The limit samples jumped far beyond that.
                EXPECT_GT(std::max(std::abs(v.front() - v[1]), std::abs(v.back() - v[n - 2])), 100 * (hi - lo));
                EXPECT_EQ(cell(firstRow, 3 + i), "");
                EXPECT_EQ(cell(lastRow, 3 + i), "");
                EXPECT_FALSE(cell(csv.find("\r\n", firstRow) + 2, 3 + i).empty());
            } else {
                EXPECT_TRUE(cy.Singular[i].empty());
                EXPECT_FALSE(ChannelExtremes(cy, i, CycleAxis::Driver).Unbounded);
                EXPECT_FALSE(cell(firstRow, 3 + i).empty());
                EXPECT_FALSE(cell(lastRow, 3 + i).empty());
            }
            EXPECT_EQ(cell(0, 3 + i).find("极限位置处趋于无穷") != std::string::npos, c.unbounded[i])
                << cell(0, 3 + i);
        }
    }
    // The crank pin's speed is 3 up to and at the limits.
    CycleRequest r;
    r.Channels = {{CycleElement::Point, 3, Q::V}};
    const CycleResult cy = ComputeCycle(fourBar, r);
    const CurveExtremes e = ChannelExtremes(cy, 0, CycleAxis::Driver);
    EXPECT_NEAR(e.Max.Value, 3, 1e-9);
    EXPECT_NEAR(e.Min.Value, 3, 1e-9);
}

TEST(CycleTable, ExtremesAreRefinedBetweenSamplesAndNumbersKeepTheirFigures) {
    std::vector<double> x, y;
    for (int k = 0; k <= 36; ++k) {
        x.push_back(k * 10.0 + 3);
        y.push_back(std::sin((x.back() - 3) * kDeg + 0.3));
    }
    const CurveExtremes e = FindExtremes(x, y);
    // sin(t + 0.3) is largest at t = 90 deg - 0.3 rad, smallest half a turn later.
    EXPECT_NEAR(e.Max.At, 3 + 90 - 0.3 / kDeg, 0.3);
    EXPECT_NEAR(e.Max.Value, 1, 2e-4);
    EXPECT_NEAR(e.Min.At, 3 + 270 - 0.3 / kDeg, 0.3);
    EXPECT_NEAR(e.Min.Value, -1, 2e-4);

    EXPECT_EQ(FormatSignificant(0.0012345678), "0.0012346");
    EXPECT_EQ(FormatSignificant(1234.5678), "1234.6");
    EXPECT_EQ(FormatSignificant(-20.000000001), "-20");
    EXPECT_EQ(FormatSignificant(0), "0");
    EXPECT_EQ(FormatSignificant(98765.4321, 4), "98765");
    EXPECT_EQ(FormatSignificant(-0.00004, 3), "-0.00004");
}

}  // namespace
}  // namespace tavolin
