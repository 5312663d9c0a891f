// The loop figures against the textbook's closed forms, worked here from the
// link lengths alone: a four-bar's limit positions from the cosine rule in
// the triangle of frame, rocker and crank-plus-or-minus-coupler, its coupler
// angle where the crank lies along the frame; a slider-crank's from the
// right triangle of offset and crank-plus-or-minus-rod; a guide bar's from
// the tangent to the crank circle. Also the class and the roles by motion,
// the change point, and the slider-driven crank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/engine.h"
#include "example_mechanisms.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "core/plots/cycle_loops.h"

namespace tavolin {
namespace {

const double kToDeg = 180 / std::acos(-1.0);
double AcosDeg(double c) { return std::acos(c) * kToDeg; }

Mechanism Example(const std::string& file) {
    Mechanism m;
    for (const auto& e : testing::ClassicExamples())
        if (e.FileName == file) e.Build(m);
    return m;
}

// Four-bar with the input link `a` about O2 (0, 0) drawn at `startDeg`, the
// coupler b, the output link c about O4 (d, 0); the joint B on the side
// `side` (+1 left) of the line from A to O4. The input drives.
Mechanism FourBar(double a, double b, double c, double d, double startDeg, double side = 1) {
    Mechanism m;
    testing::MechanismBuilder k(m);
    const double t = startDeg / kToDeg, ax = a * std::cos(t), ay = a * std::sin(t);
    const double dx = d - ax, dy = -ay, r = std::hypot(dx, dy);
    const double along = (r * r + b * b - c * c) / (2 * r), h = std::sqrt(b * b - along * along);
    const int o2 = k.AddFixedPoint(0, 0), o4 = k.AddFixedPoint(d, 0);
    const int pa = k.AddPoint(ax, ay);
    const int pb = k.AddPoint(ax + (along * dx - side * h * dy) / r, ay + (along * dy + side * h * dx) / r);
    const int input = k.AddBar(o2, pa);
    const int coupler = k.AddBar(pa, pb);
    const int output = k.AddBar(pb, o4);
    k.MakeDriverBar(input, 1, 0, a);
    k.ConfirmBar(coupler, b);
    k.ConfirmBar(output, c);
    return m;
}

// Relative agreement to 1e-9, with a floor of 1e-9 for values near zero.
void ExpectClose(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want))) << what;
}

LoopReport OnlyLoop(const Mechanism& m) {
    const std::vector<LoopReport> loops = AnalyseLoops(m);
    EXPECT_EQ(loops.size(), 1u);
    return loops.empty() ? LoopReport{} : loops[0];
}

std::string AllLines(const LoopReport& r) {
    std::string s;
    for (const Text& t : r.Lines) s += t.str() + "\n";
    return s;
}

// Crank-rockers driven from the crank: the example, one Grashof by only
// 1e-6, and a near-change-point one whose rocker swings almost 180 degrees.
TEST(LoopFigures, CrankRockersMatchTheCosineRuleAtTheLimitPositions) {
    struct Case {
        double a, b, c, d, start, side;
    };
    const Case cases[] = {
        {20, 60, 52, 60, 53.13, 1},  {20, 60, 52, 60, 200, -1}, {20, 50, 30 + 1e-6, 60, 0.5, 1},
        {20, 50, 30 + 1e-6, 60, 181, -1}, {20, 60, 20 + 1e-6, 60, 30, 1}, {15, 45, 40, 35, 300, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.d << " at " << k.start);
        const LoopReport r = OnlyLoop(FourBar(k.a, k.b, k.c, k.d, k.start, k.side));
        const LoopFigures& f = r.Figures;
        const double a = k.a, b = k.b, c = k.c, d = k.d;
        // Crank angle from the frame at the stretched (b + a) and folded
        // (b - a) positions: both on the joint's side of the frame.
        const double stretched = AcosDeg((d * d + (b + a) * (b + a) - c * c) / (2 * d * (b + a)));
        const double folded = AcosDeg((d * d + (b - a) * (b - a) - c * c) / (2 * d * (b - a)));
        const double theta = std::abs(folded - stretched);
        const double psi = AcosDeg((c * c + d * d - (b + a) * (b + a)) / (2 * c * d)) -
                           AcosDeg((c * c + d * d - (b - a) * (b - a)) / (2 * c * d));
        const double muNear = AcosDeg((b * b + c * c - (d - a) * (d - a)) / (2 * b * c));
        const double muFar = AcosDeg((b * b + c * c - (d + a) * (d + a)) / (2 * b * c));
        EXPECT_EQ(f.Class, LoopClass::CrankRocker);
        EXPECT_TRUE(f.InputTurnsFully);
        ASSERT_TRUE(f.Reciprocating);
        ASSERT_TRUE(f.HasSwing);
        ExpectClose(f.Swing, std::abs(psi), "swing");
        ExpectClose(f.LimitAngle, theta, "theta");
        ExpectClose(f.TimeRatio, (180 + theta) / (180 - theta), "K");
        ExpectClose(f.ForwardCrank, 180 + theta, "working stroke");
        ExpectClose(f.ReturnCrank, 180 - theta, "return stroke");
        ExpectClose(f.CouplerAngleMin, muNear, "mu min");
        ExpectClose(f.CouplerAngleMax, muFar, "mu max");
        ExpectClose(f.TransmissionMin, std::min(muNear, 180 - muFar), "gamma min");
        // The crank along the frame, towards O4 (0) or away (180).
        EXPECT_NEAR(f.CouplerAngleMinAt, 0, 1e-9);
        EXPECT_NEAR(f.CouplerAngleMaxAt, 180, 1e-9);
        EXPECT_NEAR(f.TransmissionMinAt, muNear <= 180 - muFar ? 0 : 180, 1e-9);
        EXPECT_TRUE(f.ChangePoints.empty());
        EXPECT_NE(AllLines(r).find("曲柄（杆 1），连杆（杆 2），摇杆（杆 3）；主动件为杆 1"), std::string::npos)
            << AllLines(r);
    }
}

// A second method: the engine's own motion, sampled every 0.01 degree, over
// generated crank-rockers in both assembly branches and both senses. The
// sampled rocker stays within the exact swing and comes within the sampling
// error of both ends, and the cycle that starts at the working stroke's limit
// starts at an extreme of the rocker.
TEST(LoopFigures, GeneratedCrankRockersAgreeWithTheirSampledMotion) {
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int n = 0; n < 12; ++n) {
        // The crank shortest, the others from 2a to 5a, kept Grashof.
        const double a = 10 + 10 * next();
        double b = a * (2 + 3 * next()), c = a * (2 + 3 * next()), d = a * (2 + 3 * next());
        const double l = std::max({b, c, d});
        if (a + l >= b + c + d - l) continue;
        const double side = n % 2 ? 1 : -1, start = 360 * next();
        Mechanism m = FourBar(a, b, c, d, start, side);
        if (n % 4 >= 2) m.Bars[1].Omega = -1;
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        SCOPED_TRACE(::testing::Message() << a << " " << b << " " << c << " " << d << " side " << side);
        const LoopReport r = OnlyLoop(m);
        ASSERT_TRUE(r.Figures.Reciprocating);
        CycleRequest q;
        q.StepDegrees = 0.01;
        q.Channels = {{CycleElement::Bar, 3, CycleQuantity::Angle}};
        q.StartAtDriver = true;
        q.StartDriver = r.Figures.WorkingStart;
        const CycleResult cy = ComputeCycle(m, q);
        ASSERT_TRUE(cy.Ok);
        ASSERT_EQ(cy.End, CycleEnd::FullCycle);
        EXPECT_EQ(cy.Driver1[1] < cy.Driver1[0], n % 4 >= 2);  // the sense asked for
        const std::vector<double>& rocker = cy.Values[0];
        const double top = *std::max_element(rocker.begin(), rocker.end());
        const double bottom = *std::min_element(rocker.begin(), rocker.end());
        EXPECT_LE(top - bottom, r.Figures.Swing + 1e-9);
        EXPECT_GE(top - bottom, r.Figures.Swing - 1e-3);
        EXPECT_TRUE(std::abs(rocker.front() - top) < 1e-9 || std::abs(rocker.front() - bottom) < 1e-9)
            << rocker.front() << " " << top << " " << bottom;
        // The working stroke, 180 + θ of crank travel, ends at the other extreme.
        const auto k = static_cast<std::size_t>(std::lround(r.Figures.ForwardCrank / 0.01));
        const double other = std::abs(rocker.front() - top) < 1e-9 ? bottom : top;
        EXPECT_NEAR(rocker[k], other, 1e-4);
    }
}

// The example in the gallery, as its file draws it: the same figures, and
// the swing never above 180 near a change point.
TEST(LoopFigures, TheCrankRockerExampleAndTheNearChangePointSwing) {
    const LoopReport r = OnlyLoop(Example("crank_rocker.KMA"));
    const double theta = AcosDeg((3600 + 1600 - 2704) / (2 * 60.0 * 40)) - AcosDeg((3600 + 6400 - 2704) / (2 * 60.0 * 80));
    ExpectClose(r.Figures.LimitAngle, theta, "theta");
    ExpectClose(r.Figures.TimeRatio, (180 + theta) / (180 - theta), "K");
    const LoopReport near = OnlyLoop(FourBar(20, 60, 20 + 1e-6, 60, 30));
    EXPECT_LT(near.Figures.Swing, 180);
    EXPECT_GT(near.Figures.Swing, 179);
}

// Driven from the rocker, the crank-rocker's crank is the output: the links
// are named by their motion, and the input swings between the dead points
// (crank and coupler in line, |A O4| = b + c or b - c), which is the
// rocker's swing; without a crank driving there is no time ratio.
TEST(LoopFigures, ARockerDrivenCrankRockerNamesTheLinksByTheirMotion) {
    const double a = 52, b = 60, c = 20, d = 60;
    for (double start : {70.0, -70.0}) {
        SCOPED_TRACE(start);
        const LoopReport r = OnlyLoop(FourBar(a, b, c, d, start));
        const LoopFigures& f = r.Figures;
        EXPECT_EQ(f.Class, LoopClass::CrankRocker);
        EXPECT_FALSE(f.InputTurnsFully);
        EXPECT_FALSE(f.Reciprocating);
        const double inner = AcosDeg((a * a + d * d - (b - c) * (b - c)) / (2 * a * d));
        const double outer = AcosDeg((a * a + d * d - (b + c) * (b + c)) / (2 * a * d));
        ASSERT_TRUE(f.HasSwing);
        ExpectClose(f.Swing, outer - inner, "swing");
        // At the dead points μ is 0 (folded) and 180 (stretched).
        EXPECT_NEAR(f.TransmissionMin, 0, 1e-6);
        EXPECT_NEAR(f.CouplerAngleMax, 180, 1e-6);
        const double low = start > 0 ? inner : 360 - outer;
        ExpectClose(f.InputLow, low, "range low");
        ExpectClose(f.InputHigh - f.InputLow, outer - inner, "range");
        const std::string text = AllLines(r);
        EXPECT_NE(text.find("摇杆（杆 1），连杆（杆 2），曲柄（杆 3）；主动件为杆 1"), std::string::npos) << text;
        EXPECT_EQ(text.find("行程速比系数"), std::string::npos) << text;
    }
}

// Loops with no crank driving a reciprocating output: no swing, θ or K.
// The non-Grashof one is the four-bar whose blocked stretch is narrower than
// a tick (rocker 30 - 1e-4); the parallelogram passes its change points with
// the crank along the frame.
TEST(LoopFigures, NoTimeRatioWithoutACrankAndChangePointsSaidSo) {
    struct Case {
        double a, b, c, d, start;
        LoopClass expected;
        int changePoints;
    };
    const Case cases[] = {
        {20, 50, 30 - 1e-4, 60, 0.5, LoopClass::TripleRocker, 0},
        {50, 40, 45, 60, 60, LoopClass::TripleRocker, 0},
        {50, 20, 60, 55, 60, LoopClass::DoubleRocker, 0},
        {40, 68, 64, 20, 30, LoopClass::DoubleCrank, 0},
        {20, 60, 20, 60, 30, LoopClass::ChangePoint, 2},
        {30, 50, 40, 40, 100, LoopClass::ChangePoint, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.d);
        const LoopReport r = OnlyLoop(FourBar(k.a, k.b, k.c, k.d, k.start));
        const LoopFigures& f = r.Figures;
        EXPECT_EQ(f.Class, k.expected);
        EXPECT_FALSE(f.HasSwing);
        EXPECT_FALSE(f.Reciprocating);
        EXPECT_EQ(f.ChangePoints.size(), static_cast<std::size_t>(k.changePoints));
        const std::string text = AllLines(r);
        EXPECT_EQ(text.find("ψ"), std::string::npos) << text;
        EXPECT_EQ(text.find("θ"), std::string::npos) << text;
        EXPECT_EQ(text.find("变点位置") != std::string::npos, k.changePoints > 0) << text;
        EXPECT_TRUE(f.CouplerAngleMin >= 0 && f.CouplerAngleMax <= 180);
    }
    // The parallelogram lies flat with the crank along the frame, both ways;
    // 30 + 50 = 40 + 40 only towards O4 (|d - a| = 10 = |b - c|).
    const LoopFigures p = OnlyLoop(FourBar(20, 60, 20, 60, 30)).Figures;
    ASSERT_EQ(p.ChangePoints.size(), 2u);
    EXPECT_NEAR(p.ChangePoints[0], 0, 1e-9);
    EXPECT_NEAR(p.ChangePoints[1], 180, 1e-9);
    EXPECT_NEAR(p.TransmissionMin, 0, 1e-6);
    const LoopFigures q = OnlyLoop(FourBar(30, 50, 40, 40, 100)).Figures;
    ASSERT_EQ(q.ChangePoints.size(), 1u);
    EXPECT_NEAR(q.ChangePoints[0], 0, 1e-9);
    // Non-Grashof, the input swings where the dyad closes:
    // |O4 A| between |b - c| and b + c.
    const LoopFigures t = OnlyLoop(FourBar(50, 40, 45, 60, 60)).Figures;
    EXPECT_FALSE(t.InputTurnsFully);
    const double limit = AcosDeg((2500 + 3600 - 85 * 85) / (2 * 50.0 * 60));
    ExpectClose(t.InputLow, 360 - limit, "low");
    ExpectClose(t.InputHigh, 360 + limit, "high");
}

// Slider-cranks: stroke H = sqrt((b + a)^2 - e^2) - sqrt((b - a)^2 - e^2),
// θ = asin(e / (b - a)) - asin(e / (b + a)), γmin = acos((a + |e|) / b).
TEST(LoopFigures, SliderCranksMatchTheRightTriangles) {
    struct Case {
        double a, b, e;
    };
    for (const Case& k : {Case{20, 50, 10}, Case{20, 50, -10}, Case{25, 80, 0}, Case{10, 30, 19.999}}) {
        SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.e);
        Mechanism m;
        testing::MechanismBuilder bld(m);
        const int track = bld.AddTrack(-200, 0, 200, 0);
        const double ax = 0, ay = k.e + k.a;  // crank straight up from O (0, e)
        const int slider = bld.AddSlider(track, ax + std::sqrt(k.b * k.b - ay * ay), 0);
        const int o = bld.AddFixedPoint(0, k.e);
        const int pin = bld.AddPoint(ax, ay);
        const int crank = bld.AddBar(o, pin);
        const int rod = bld.AddBar(pin, m.Sliders[slider].Point);
        bld.ConfirmTrack(track);
        bld.MakeDriverBar(crank, 1, 0, k.a);
        bld.ConfirmBar(rod, k.b);
        bld.ConfirmSlider(slider);
        const LoopReport r = OnlyLoop(m);
        const LoopFigures& f = r.Figures;
        const double a = k.a, b = k.b, e = k.e;
        const double stroke = std::sqrt((b + a) * (b + a) - e * e) - std::sqrt((b - a) * (b - a) - e * e);
        const double theta = std::abs(std::asin(e / (b - a)) - std::asin(e / (b + a))) * kToDeg;
        EXPECT_EQ(f.Class, LoopClass::CrankSlider);
        ASSERT_TRUE(f.HasStroke);
        ASSERT_TRUE(f.Reciprocating);
        ExpectClose(f.Stroke, stroke, "stroke");
        ExpectClose(f.LimitAngle, theta, "theta");
        ExpectClose(f.TimeRatio, (180 + theta) / (180 - theta), "K");
        ExpectClose(f.TransmissionMin, AcosDeg((a + std::abs(e)) / b), "gamma min");
        // The pin farthest from the path: the crank across it, away from the offset side.
        EXPECT_NEAR(f.TransmissionMinAt, e < 0 ? 270 : 90, 1e-9);
        EXPECT_FALSE(f.HasCouplerAngle);
    }
}

TEST(LoopFigures, TheOffsetSliderCrankAndQuickReturnExamples) {
    const LoopFigures s = OnlyLoop(Example("offset_slider_crank.KMA")).Figures;
    const double theta = (std::asin(10.0 / 30) - std::asin(10.0 / 70)) * kToDeg;
    ExpectClose(s.Stroke, std::sqrt(4800.0) - std::sqrt(800.0), "stroke");
    ExpectClose(s.LimitAngle, theta, "theta");
    ExpectClose(s.TimeRatio, (180 + theta) / (180 - theta), "K");
    ExpectClose(s.TransmissionMin, AcosDeg(30.0 / 50), "gamma min");

    // Crank 30, pivots 40 apart: the guide tangent to the crank circle at
    // the limits, ψ = θ = 2 asin(a / d).
    const LoopReport q = OnlyLoop(Example("quick_return.KMA"));
    const double psi = 2 * std::asin(0.75) * kToDeg;
    EXPECT_EQ(q.Figures.Class, LoopClass::OscillatingGuide);
    ExpectClose(q.Figures.Swing, psi, "psi");
    ExpectClose(q.Figures.LimitAngle, psi, "theta");
    ExpectClose(q.Figures.TimeRatio, (180 + psi) / (180 - psi), "K");
    EXPECT_EQ(q.Figures.TransmissionMin, 90);
    EXPECT_NE(AllLines(q).find("传动角恒为 90°"), std::string::npos) << AllLines(q);
}

// A slider-crank driven by its block: recognised, the block's travel a
// length between the dead points, crank and rod in line there.
TEST(LoopFigures, ASliderDrivenCrankIsRecognisedWithItsStroke) {
    // The example: crank 20 about (90, 60), rod 50, track y = 20 from x = 10.
    // 20 + 40 > 50: the crank swings; the block runs between the stretched
    // positions either side, x = 90 -+ sqrt(70^2 - 40^2).
    const LoopReport r = OnlyLoop(Example("slider_driven.KMA"));
    EXPECT_EQ(r.Loop.Kind, LoopKind::SliderCrank);
    EXPECT_TRUE(r.Loop.InputIsSlider);
    EXPECT_EQ(r.Figures.Class, LoopClass::RockerSlider);
    const double reach = std::sqrt(70.0 * 70 - 40 * 40);
    ExpectClose(r.Figures.Stroke, 2 * reach, "stroke");
    ExpectClose(r.Figures.InputLow, 80 - reach, "low");
    ExpectClose(r.Figures.InputHigh, 80 + reach, "high");
    EXPECT_FALSE(r.Figures.Reciprocating);
    EXPECT_NE(AllLines(r).find("主动件为滑块 1"), std::string::npos) << AllLines(r);
    // Crank 30 about O (0, 0), rod 50, offset 10: a crank, and the block runs
    // between the folded (|O pin| = 20) and stretched (80) positions.
    const LoopReport p = OnlyLoop(testing::SliderPushedCrank());
    EXPECT_EQ(p.Figures.Class, LoopClass::CrankSlider);
    ExpectClose(p.Figures.Stroke, std::sqrt(6300.0) - std::sqrt(300.0), "stroke");
    ExpectClose(p.Figures.InputLow, 100 + std::sqrt(300.0), "low");
}

}  // namespace
}  // namespace tavolin
