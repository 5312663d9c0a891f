// The force quantities of the cycle diagram against answers worked out
// apart from the force analysis: the balance of virtual power written out
// from each sample's kinematics, the closed forms of a massless slider-crank
// pushing a load (its balancing torque, the rod's force as a two-force
// member), their extremes found by a search of the test's own, and the CSV
// and N-position tables of a force quantity.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "core/plots/cycle_loops.h"
#include "core/plots/cycle_table.h"
#include "example_mechanisms.h"
#include "mechanism_builder.h"
#include "slider_cranks.h"
#include "plots_fixture.h"

namespace tavolin::testing {
namespace {

using Q = CycleQuantity;
constexpr double kMm = 0.001;  // metres per length unit
constexpr double kDeg = 3.14159265358979323846 / 180;

// ---- A centred slider-crank, massless, pushing a load ----
//
// Crank r = 20 about O (60, 20), drawn at 0°; rod l = 50 to the block B on
// the track y = 20; a force of P = 100 N at B along -X. Without masses the
// drive's power balances the load's: Mb ω = P·vBx, so Mb = P dx/dθ with
// x = r cos θ + sqrt(l² − r² sin² θ). The rod carries its force along
// itself: |F| = P / cos β, sin β = r sin θ / l.
constexpr double kR = 20, kL = 50, kP = 100;

struct LoadedSliderCrank {
    Mechanism m;
    int crank = 0, rod = 0, a = 0, b = 0, slider = 0;

    explicit LoadedSliderCrank(double omega) {
        SliderCrank sc;
        BuildSliderCrank(sc, {60 + kR + kL, 60, 20, 60 + kR, 20, false, omega, 0});
        m = sc.m;
        crank = sc.crank;
        rod = sc.rod;
        a = sc.a;
        b = sc.b;
        slider = sc.slider;
        LoadRec push;
        push.Kind = LoadKind::Force;
        push.Point = static_cast<Ref>(b);
        push.Value = kP;
        push.Direction = std::acos(-1.0);
        m.Dyn.Loads.push_back(push);
    }
};

// dx/dθ in metres per radian.
double StrokeRate(double theta) {
    const double r = kR * kMm, l = kL * kMm, s = std::sin(theta);
    return -r * s - r * r * s * std::cos(theta) / std::sqrt(l * l - r * r * s * s);
}
double BalancingTorque(double theta) { return kP * StrokeRate(theta); }
double RodForce(double theta) {
    const double sb = kR * std::sin(theta) / kL;
    return kP / std::sqrt(1 - sb * sb);
}

// The largest value of f on [a, b] by a scan and a golden-section search
// of the test's own.
double LargestOf(double (*f)(double), double a, double b, double& at) {
    double best = a;
    for (int i = 0; i <= 3600; ++i) {
        const double t = a + (b - a) * i / 3600;
        if (f(t) > f(best)) best = t;
    }
    double lo = best - (b - a) / 3600, hi = best + (b - a) / 3600;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
        if (f(c) >= f(d)) hi = d; else lo = c;
    }
    at = 0.5 * (lo + hi);
    return f(at);
}

// The check by virtual power at sample k, dead points included: a number
// below 1e-9.
void ExpectChecked(const CycleResult& cy, int k) {
    EXPECT_LT(cy.PowerResidual[static_cast<std::size_t>(k)], 1e-9) << k;
}

CycleChannel PinAt(const Mechanism& planned, int point) {
    std::string refused;
    for (const CycleChannel& c : ReactionElements(planned, refused))
        if (c.Element == CycleElement::Pin && c.Index == point) return c;
    ADD_FAILURE() << "no reaction at point " << point << ": " << refused;
    return {};
}

Mechanism PlannedCopy(const Mechanism& m) {
    Mechanism p = m;
    ResetAnalysis(p);
    PlanMotion(p);
    SetTimeStep(p, 1.0);
    return p;
}

TEST(CycleForces, SliderCrankBalancingTorqueAndRodForceFollowTheirClosedForms) {
    LoadedSliderCrank sc(2);
    const Mechanism planned = PlannedCopy(sc.m);
    ASSERT_TRUE(planned.AnalysisOk);
    CycleChannel rodForce = PinAt(planned, sc.a);
    rodForce.Quantity = Q::Force;
    CycleRequest r;
    // A step that puts no sample on the extremes: they lie between samples.
    r.StepDegrees = 7;
    r.Channels = {{CycleElement::Bar, sc.crank, Q::BalanceTorque}, rodForce,
                  {CycleElement::Whole, 0, Q::InputPower}};
    const CycleResult cy = ComputeCycle(sc.m, r);
    ASSERT_TRUE(cy.Ok) << cy.Message.Text;
    ASSERT_EQ(cy.End, CycleEnd::FullCycle);
    const double scale = kP * kR * kMm;
    for (int k = 0; k < cy.count(); ++k) {
        const double theta = cy.Driver1[k] * kDeg;
        ASSERT_NEAR(cy.Values[0][k], BalancingTorque(theta), 1e-9 * scale) << k;
        ASSERT_NEAR(cy.Values[1][k], RodForce(theta), 1e-9 * kP) << k;
        ASSERT_NEAR(cy.Values[2][k], BalancingTorque(theta) * 2, 2e-9 * scale) << k;
        ExpectChecked(cy, k);
    }
    EXPECT_LT(cy.MaxPowerResidual, 1e-9);
    EXPECT_GE(cy.MaxResidualSample, 0);
    // The dead points at 0° and 360° (the block at rest, no power at all)
    // are checked as every other position.
    EXPECT_LT(cy.PowerResidual.front(), 1e-9);
    EXPECT_LT(cy.PowerResidual.back(), 1e-9);

    // The balancing torque's extremes against the test's own search.
    double at = 0;
    const double most = LargestOf(BalancingTorque, 0, 2 * std::acos(-1.0), at);
    const CurveExtremes mb = ChannelExtremes(cy, 0, CycleAxis::Driver);
    EXPECT_NEAR(mb.Max.Value, most, 1e-9 * most);
    EXPECT_NEAR(mb.Max.At, at / kDeg, 1e-4);
    // The torque is odd about θ = 0: its least is the largest turned over.
    EXPECT_NEAR(mb.Min.Value, -most, 1e-9 * most);
    EXPECT_NEAR(mb.Min.At, 360 - at / kDeg, 1e-4);
    // On the time axis, the same position in time units.
    const CurveExtremes mt = ChannelExtremes(cy, 0, CycleAxis::Time);
    EXPECT_NEAR(mt.Max.At, at / 2, 1e-6);
    EXPECT_NEAR(mt.Max.Index * 7, at / kDeg, 1e-4);

    // The rod's force is largest square to the track, P l / sqrt(l² − r²),
    // and least in line with it, P, twice a turn each.
    const CurveExtremes f = ChannelExtremes(cy, 1, CycleAxis::Driver);
    EXPECT_NEAR(f.Max.Value, kP * kL / std::sqrt(kL * kL - kR * kR), 1e-9 * kP);
    EXPECT_NEAR(std::fmod(f.Max.At, 180.0), 90, 1e-4);
    EXPECT_NEAR(f.Min.Value, kP, 1e-9 * kP);
    const double minAt = std::fmod(f.Min.At + 1, 180.0) - 1;
    EXPECT_NEAR(minAt, 0, 1e-4);
    // The samples alone miss them (the parabola through them is not exact).
    const CurveExtremes sampled = FindExtremes(cy.Driver1, cy.Values[1]);
    EXPECT_GT(std::abs(sampled.Max.Value - f.Max.Value), 1e-7 * kP);
}

// ---- A four-bar with masses under gravity: virtual power ----

struct Centre {
    double vx, vy, ax, ay;
};
// A bar's centre of mass `along` and `normal` from EndA, by the rigid-body
// formulas from its end's motion (SI).
Centre BarCentre(const Mechanism& m, int bar, double along, double normal) {
    const BarRec& b = m.Bars[bar];
    const PointRec& p = m.Points[b.EndA];
    const double c = std::cos(b.Angle), s = std::sin(b.Angle);
    const double rx = (along * c - normal * s) * kMm, ry = (along * s + normal * c) * kMm;
    const double w = b.Omega, al = b.Alpha;
    return {p.Vx * kMm - w * ry, p.Vy * kMm + w * rx, p.Ax * kMm - al * ry - w * w * rx,
            p.Ay * kMm + al * rx - w * w * ry};
}

TEST(CycleForces, BalancingTorqueOverAWholeTurnBalancesTheVirtualPower) {
    FourBar fb;
    Dynamics& d = fb.m.Dyn;
    d.Gravity = true;
    d.BarMasses.push_back({static_cast<Ref>(fb.crank), 1.0});
    d.BarMasses.push_back({static_cast<Ref>(fb.coupler), 2.0, true, 25, 5, true, 0.01});
    d.BarMasses.push_back({static_cast<Ref>(fb.rocker), 1.5});
    LoadRec torque;
    torque.Kind = LoadKind::Torque;
    torque.Bar = static_cast<Ref>(fb.rocker);
    torque.Value = 3;
    d.Loads.push_back(torque);

    CycleRequest r;
    r.StepDegrees = 5;
    r.Channels = {{CycleElement::Bar, fb.crank, Q::BalanceTorque}, {CycleElement::Whole, 0, Q::InputPower}};
    const CycleResult cy = ComputeCycle(fb.m, r);
    ASSERT_TRUE(cy.Ok) << cy.Message.Text;
    ASSERT_EQ(cy.End, CycleEnd::FullCycle);
    ASSERT_EQ(cy.count(), 73);

    struct Body {
        int bar;
        double mass, along, normal, inertia;
    };
    auto length = [&](int bar) { return fb.m.Bars[bar].Length; };
    auto j = [&](double mass, int bar) { return mass * std::pow(length(bar) * kMm, 2) / 12; };
    const Body bodies[] = {{fb.crank, 1.0, length(fb.crank) / 2, 0, j(1.0, fb.crank)},
                           {fb.coupler, 2.0, 25, 5, 0.01},
                           {fb.rocker, 1.5, length(fb.rocker) / 2, 0, j(1.5, fb.rocker)}};
    for (int k = 0; k < cy.count(); ++k) {
        Mechanism at;
        ASSERT_TRUE(PositionCopy(cy, k, at));
        // Σ −m a·v − J α ω − m g vy + T ω4 + Mb ω2 = 0.
        double sum = 0, size = 0;
        for (const Body& b : bodies) {
            const Centre c = BarCentre(at, b.bar, b.along, b.normal);
            const BarRec& bar = at.Bars[b.bar];
            const double terms[] = {-b.mass * (c.ax * c.vx + c.ay * c.vy), -b.inertia * bar.Alpha * bar.Omega,
                                    -b.mass * kGravity * c.vy};
            for (double t : terms) sum += t, size += std::abs(t);
        }
        const double load = 3 * at.Bars[fb.rocker].Omega;
        sum += load;
        size += std::abs(load);
        const double omega = at.Bars[fb.crank].Omega;
        ASSERT_NEAR(cy.Values[0][k], -sum / omega, 1e-9 * size / std::abs(omega)) << k;
        ASSERT_NEAR(cy.Values[1][k], -sum, 1e-9 * size) << k;
    }
    EXPECT_LT(cy.MaxPowerResidual, 1e-9);
}

// ---- The tables ----

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

std::vector<std::string> Lines(const std::string& csv) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = csv.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(csv.substr(from, at - from));
    return out;
}

TEST(CycleForces, CsvAndPositionTableOfTheBalancingTorque) {
    LoadedSliderCrank sc(2);
    CycleRequest r;
    r.Channels = {{CycleElement::Bar, sc.crank, Q::BalanceTorque}};
    r.Divisions = 12;
    const CycleResult table = ComputeCycle(sc.m, r);
    ASSERT_TRUE(table.Ok);
    const std::string csv = CycleCsv(*table.Analysed, table);
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_EQ(lines.size(), 13u);
    const std::vector<std::string> header = Split(lines[0]);
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[3], ChannelTitle(*table.Analysed, r.Channels[0]).str());
    EXPECT_NE(header[3].find("平衡力矩（N·m）"), std::string::npos);
    EXPECT_EQ(header[4], "虚功率校核相对残差");
    for (int k = 0; k < 12; ++k) {
        const std::vector<std::string> row = Split(lines[static_cast<std::size_t>(k + 1)]);
        ASSERT_EQ(row.size(), 5u) << k;
        EXPECT_EQ(row[0], std::to_string(k));
        EXPECT_NEAR(std::stod(row[1]), 30.0 * k, 1e-9);
        EXPECT_NEAR(std::stod(row[3]), BalancingTorque(30.0 * k * kDeg), 1e-10) << k;
        // The dead points (0° and 180°) are checked as well.
        ASSERT_FALSE(row[4].empty()) << k;
        EXPECT_LT(std::stod(row[4]), 1e-9) << k;
    }

    // Every sample of the diagram: one row each, the reactions' header with
    // the pair and its elements.
    CycleRequest all;
    const Mechanism planned = PlannedCopy(sc.m);
    CycleChannel pin = PinAt(planned, sc.a);
    pin.Quantity = Q::ForceX;
    all.Channels = {pin, {CycleElement::Whole, 0, Q::ShakingMoment}};
    all.StepDegrees = 10;
    const CycleResult cy = ComputeCycle(sc.m, all);
    ASSERT_TRUE(cy.Ok);
    const std::vector<std::string> rows = Lines(CycleCsv(*cy.Analysed, cy));
    ASSERT_EQ(rows.size(), 38u);
    const std::vector<std::string> titles = Split(rows[0]);
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[3].rfind("转动副 点 ", 0), 0u) << titles[3];
    EXPECT_NE(titles[3].find("作用于"), std::string::npos);
    EXPECT_NE(titles[3].find("反力 Fx（N）"), std::string::npos);
    EXPECT_EQ(titles[4], "整个机构 对原点的摇动力矩（N·m）");
}

// ---- Choices, refusals and limits ----

TEST(CycleForces, DriversOfferTheirBalancingAndTheForceMethodsRefusalIsSaid) {
    LoadedSliderCrank sc(2);
    const Mechanism planned = PlannedCopy(sc.m);
    const std::vector<Q> crank = QuantitiesOf(planned, CycleElement::Bar, sc.crank);
    EXPECT_EQ(crank.back(), Q::BalanceTorque);
    EXPECT_EQ(QuantitiesOf(planned, CycleElement::Bar, sc.rod), QuantitiesOf(CycleElement::Bar));
    std::string refused;
    const std::vector<CycleChannel> pairs = ReactionElements(planned, refused);
    EXPECT_TRUE(refused.empty());
    // Pins at O and A (B joins the rod to the block), the sliding pair.
    int pins = 0, slides = 0;
    for (const CycleChannel& c : pairs) {
        pins += c.Element == CycleElement::Pin;
        slides += c.Element == CycleElement::SlidePair;
    }
    EXPECT_GE(pins, 2);
    EXPECT_EQ(slides, 1);

    // Crank and rocker both driven: the kinematics may take it, the forces not.
    Mechanism m;
    MechanismBuilder b(m);
    const auto [c1, coupler, rocker] = DrawCrankRocker(b);
    b.MakeDriverBar(c1, 1, 0);
    b.MakeDriverBar(rocker, 1, 0);
    b.ConfirmBar(coupler);
    const Mechanism two = PlannedCopy(m);
    if (!two.AnalysisOk) GTEST_SKIP() << "the planner refuses it already";
    EXPECT_TRUE(ReactionElements(two, refused).empty());
    EXPECT_EQ(refused, ForcesTooManyDriversMessage());
    CycleRequest r;
    r.Channels = {{CycleElement::Bar, coupler, Q::Angle}, {CycleElement::Bar, c1, Q::BalanceTorque}};
    const CycleResult cy = ComputeCycle(m, r);
    EXPECT_FALSE(cy.Ok);
    EXPECT_EQ(cy.ForcesRefused, ForcesTooManyDriversMessage());
    // Without force channels the same mechanism's motion is drawn.
    r.Channels.pop_back();
    EXPECT_TRUE(ComputeCycle(m, r).Ok);
}

TEST(CycleForces, ReactionsAreNoNumbersAtTheLimitsOfASwing) {
    // A driving block pushes a rod that turns a crank: the block swings
    // between the positions where rod and crank lie in line, and there the
    // reactions are unbounded.
    SliderCrank sc;
    BuildSliderCrank(sc, {100, 40, 20, 40, 40, true, -10, 0});
    ASSERT_TRUE(sc.Ok);
    Mechanism& m = sc.m;
    const int slider = sc.slider, a = sc.a, crank = sc.crank, rod = sc.rod;
    m.Dyn.BarMasses.push_back({static_cast<Ref>(crank), 1.0});
    m.Dyn.BarMasses.push_back({static_cast<Ref>(rod), 1.0});
    const Mechanism planned = PlannedCopy(m);
    ASSERT_TRUE(planned.AnalysisOk);
    CycleRequest r;
    CycleChannel pin = PinAt(planned, a);
    pin.Quantity = Q::Force;
    r.Channels = {pin, {CycleElement::Slider, slider, Q::BalanceForce}, {CycleElement::Slider, slider, Q::Position}};
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok) << cy.Message.Text;
    ASSERT_EQ(cy.End, CycleEnd::Limit);
    const int last = cy.count() - 1;
    const std::vector<int> limits = cy.StartsAtLimit ? std::vector<int>{0, last} : std::vector<int>{last};
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(cy.Singular[c], limits) << c;
        const CurveExtremes e = ChannelExtremes(cy, c, CycleAxis::Driver);
        EXPECT_TRUE(e.Unbounded);
        EXPECT_TRUE(std::isfinite(e.Max.Value) && std::isfinite(e.Min.Value));
    }
    EXPECT_TRUE(cy.Singular[2].empty());
    for (int k = cy.StartsAtLimit ? 1 : 0; k < last; ++k) ExpectChecked(cy, k);
    const std::string csv = CycleCsv(*cy.Analysed, cy);
    EXPECT_NE(csv.find("（极限位置处趋于无穷，该处留空）"), std::string::npos);
}

TEST(CycleForces, AWholeTurnFromTheTextbookStartHasNoUnboundedForce) {
    // The crank-rocker of the examples from the rocker's extreme position,
    // where the rocker stands still for an instant: nothing there is a limit
    // of the motion, so no force sample is called unbounded; a position the
    // force analysis gives no numbers for is a gap, counted, and no extreme.
    Mechanism m;
    for (const auto& e : ClassicExamples())
        if (e.FileName == std::string("crank_rocker.KMA")) e.Build(m);
    m.Dyn.Gravity = true;
    m.Dyn.BarMasses.push_back({2, 1.0});  // the coupler
    const Mechanism planned = PlannedCopy(m);
    ASSERT_TRUE(planned.AnalysisOk);
    CycleRequest r;
    r.Channels = {{CycleElement::Whole, 0, Q::Shaking}, {CycleElement::Bar, 1, Q::BalanceTorque}};
    r.StartAtDriver = true;
    r.StartDriver = PlanCycleStart(planned, AnalyseLoops(planned), CycleStartChoice::Textbook).DriverAngle;
    const CycleResult cy = ComputeCycle(m, r);
    ASSERT_TRUE(cy.Ok);
    ASSERT_EQ(cy.End, CycleEnd::FullCycle);
    int gaps = 0;
    for (int k = 0; k < cy.count(); ++k) gaps += !std::isfinite(cy.Values[0][static_cast<std::size_t>(k)]);
    EXPECT_EQ(cy.ForceGaps, gaps);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_TRUE(cy.Singular[c].empty()) << c;
        const CurveExtremes e = ChannelExtremes(cy, c, CycleAxis::Driver);
        EXPECT_FALSE(e.Unbounded);
        EXPECT_TRUE(std::isfinite(e.Max.Value) && std::isfinite(e.Min.Value)) << c;
        EXPECT_GE(e.Max.Value, e.Min.Value);
    }
}

TEST(CycleForces, EveryExampleDrawsItsForcesOrSaysWhy) {
    // Each example's first driver's balancing torque or force and the whole
    // mechanism's quantities over its cycle: refused with the force
    // analysis' reason, or every position balanced to 1e-9 and every extreme
    // a number at or beyond every sample (the parabola through the samples
    // may overshoot: at the ends of a working stroke the forces jump).
    for (const auto& e : ClassicExamples()) {
        Mechanism m;
        e.Build(m);
        const Mechanism planned = PlannedCopy(m);
        if (!planned.AnalysisOk) continue;
        const CycleDriver d = FirstCycleDriver(planned);
        CycleRequest r;
        r.StepDegrees = 3;
        r.Channels = {{d.Element, d.Index, d.Rotary ? Q::BalanceTorque : Q::BalanceForce}};
        for (Q q : QuantitiesOf(CycleElement::Whole)) r.Channels.push_back({CycleElement::Whole, 0, q});
        const CycleResult cy = ComputeCycle(m, r);
        if (!cy.Ok) {
            EXPECT_FALSE(cy.ForcesRefused.empty()) << e.FileName;
            continue;
        }
        EXPECT_LT(cy.MaxPowerResidual, 1e-9) << e.FileName;
        for (std::size_t c = 0; c < r.Channels.size(); ++c) {
            const CurveExtremes x = ChannelExtremes(cy, c, CycleAxis::Driver);
            EXPECT_TRUE(std::isfinite(x.Max.Value) && std::isfinite(x.Min.Value)) << e.FileName << " " << c;
            for (int k = 0; k < cy.count(); ++k) {
                const double v = cy.Values[c][static_cast<std::size_t>(k)];
                if (IsSingularSample(cy, c, k) || !std::isfinite(v)) continue;
                ASSERT_GE(x.Max.Value, v) << e.FileName << " " << c << " " << k;
                ASSERT_LE(x.Min.Value, v) << e.FileName << " " << c << " " << k;
            }
        }
    }
}

}  // namespace
}  // namespace tavolin::testing
