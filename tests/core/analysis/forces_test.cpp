// The force analysis against answers worked out independently: Newton–Euler
// written out per body and solved as one linear system here, the balance of
// virtual power computed from the tables, the lever rule of a static crank,
// the shaking force of a crank with and without its counterweight, a gear
// pair's mesh force against the torque over the base radius.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "analysis_mechanisms.h"
#include "example_mechanisms.h"
#include "mechanism_builder.h"
#include "plan_and_run.h"
#include "slider_cranks.h"

namespace tavolin::testing {
namespace {

constexpr double kMm = 0.001;  // metres per length unit in these tests

// n×n Gauss–Jordan with full row search, written apart from the program's.
std::vector<double> SolveByHand(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k) continue;
            const double f = a[i][k] / a[k][k];
            for (std::size_t j = 0; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    for (std::size_t i = 0; i < n; ++i) b[i] /= a[i][i];
    return b;
}

struct V2 {
    double x, y;
};
V2 Pos(const Mechanism& m, int p) { return {m.Points[p].X * kMm, m.Points[p].Y * kMm}; }
V2 Acc(const Mechanism& m, int p) { return {m.Points[p].Ax * kMm, m.Points[p].Ay * kMm}; }
V2 Vel(const Mechanism& m, int p) { return {m.Points[p].Vx * kMm, m.Points[p].Vy * kMm}; }

// A bar's centre of mass `along` and `normal` length units from EndA, with
// its acceleration and velocity (rigid-body formulas, in SI).
struct Centre {
    V2 s, v, a;
};
Centre BarCentre(const Mechanism& m, int bar, double along, double normal) {
    const BarRec& b = m.Bars[bar];
    const double c = std::cos(b.Angle), sn = std::sin(b.Angle);
    const V2 r = {(along * c - normal * sn) * kMm, (along * sn + normal * c) * kMm};
    const V2 pa = Pos(m, b.EndA), va = Vel(m, b.EndA), aa = Acc(m, b.EndA);
    const double w = b.Omega, al = b.Alpha;
    return {{pa.x + r.x, pa.y + r.y},
            {va.x - w * r.y, va.y + w * r.x},
            {aa.x - al * r.y - w * w * r.x, aa.y + al * r.x - w * w * r.y}};
}

// The moment arm coefficients of a force (Fx, Fy) at p about c: M = rx·Fy − ry·Fx.
double Rx(V2 p, V2 c) { return p.x - c.x; }
double Ry(V2 p, V2 c) { return p.y - c.y; }

const PinReaction* FindPin(const ForceResult& r, int point, ElementRef on, ElementRef by) {
    for (const PinReaction& p : r.Pins)
        if (p.Point == point && p.On == on && p.By == by) return &p;
    return nullptr;
}

ElementRef Bar(int i) { return {ForceElementKind::Bar, i}; }
ElementRef SliderEl(int i) { return {ForceElementKind::Slider, i}; }
const ElementRef kFrameEl{};

// ---- The offset slider-crank, worked by hand ----

TEST(Forces, SliderCrankAgainstNewtonEulerOfTheWholeMechanism) {
    // Crank 2 kg at its midpoint, inertia by default; rod 3 kg with its centre
    // 20 along and 4 to the left, inertia 0.004 kg·m²; block 1.5 kg; gravity;
    // a working resistance of 150 N on the block; a torque of 2 N·m on the rod.
    const double m1 = 2, m2 = 3, j2 = 0.004, m3 = 1.5, resist = 150, t2 = 2;
    for (const int ticks : {0, 37, 95, 181, 250, 333}) {
        SliderCrank sc;
        BuildSliderCrank(sc, 40, 7);
        PlanAndRun(sc.m, ticks);
        const Mechanism& m = sc.m;
        Dynamics d;
        d.Gravity = true;
        d.BarMasses.push_back({static_cast<Ref>(sc.crank), m1});
        BarMassRec rod{static_cast<Ref>(sc.rod), m2, true, 20, 4, true, j2};
        d.BarMasses.push_back(rod);
        d.SliderMasses.push_back({static_cast<Ref>(sc.slider), m3});
        LoadRec r;
        r.Kind = LoadKind::Resistance;
        r.Slider = static_cast<Ref>(sc.slider);
        r.Value = resist;
        d.Loads.push_back(r);
        LoadRec t;
        t.Kind = LoadKind::Torque;
        t.Bar = static_cast<Ref>(sc.rod);
        t.Value = t2;
        d.Loads.push_back(t);

        const double g = kGravity;
        const double len1 = m.Bars[sc.crank].Length * kMm;
        const double j1 = m1 * len1 * len1 / 12;
        const Centre c1 = BarCentre(m, sc.crank, m.Bars[sc.crank].Length / 2, 0);
        const Centre c2 = BarCentre(m, sc.rod, 20, 4);
        const V2 o = Pos(m, sc.o), a = Pos(m, sc.a), b = Pos(m, sc.b);
        const V2 a3 = Acc(m, sc.b);
        const double al1 = m.Bars[sc.crank].Alpha, al2 = m.Bars[sc.rod].Alpha;
        // The track runs along +X: the block's normal is +Y; the resistance
        // opposes the block's velocity.
        const double v3 = m.Sliders[sc.slider].Velocity;
        const double fr = v3 > 0 ? -resist : (v3 < 0 ? resist : 0);

        // Unknowns: FO (frame on crank), FA (rod on crank), FB (block on rod),
        // N (track on block, along +Y), Ms (track's couple on block), Mb.
        std::vector<std::vector<double>> A(9, std::vector<double>(9, 0));
        std::vector<double> rhs(9, 0);
        // Crank: FO + FA = m1 a1 − W1; about its centre (O−S1)×FO + (A−S1)×FA + Mb = J1 α1.
        A[0][0] = 1, A[0][2] = 1, rhs[0] = m1 * c1.a.x;
        A[1][1] = 1, A[1][3] = 1, rhs[1] = m1 * c1.a.y + m1 * g;
        A[2][0] = -Ry(o, c1.s), A[2][1] = Rx(o, c1.s), A[2][2] = -Ry(a, c1.s), A[2][3] = Rx(a, c1.s);
        A[2][8] = 1, rhs[2] = j1 * al1;
        // Rod: −FA + FB = m2 a2 − W2; about S2: (A−S2)×(−FA) + (B−S2)×FB + T2 = J2 α2.
        A[3][2] = -1, A[3][4] = 1, rhs[3] = m2 * c2.a.x;
        A[4][3] = -1, A[4][5] = 1, rhs[4] = m2 * c2.a.y + m2 * g;
        A[5][2] = Ry(a, c2.s), A[5][3] = -Rx(a, c2.s), A[5][4] = -Ry(b, c2.s), A[5][5] = Rx(b, c2.s);
        rhs[5] = j2 * al2 - t2;
        // Block: −FB + N·(0, 1) + R = m3 a3 − W3; about B: Ms = 0.
        A[6][4] = -1, rhs[6] = m3 * a3.x - fr;
        A[7][5] = -1, A[7][6] = 1, rhs[7] = m3 * a3.y + m3 * g;
        A[8][7] = 1;
        const std::vector<double> x = SolveByHand(A, rhs);

        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        const ForceResult res = fa.solve(m);
        ASSERT_TRUE(res.Ok) << res.Message;
        const double tol = 1e-9 * (1 + std::fabs(x[8]) * 1000);
        SCOPED_TRACE(ticks);
        ASSERT_EQ(res.Balances.size(), 1u);
        EXPECT_NEAR(res.Balances[0].Value, x[8], 1e-9 * (1 + std::fabs(x[8])));
        const PinReaction* po = FindPin(res, sc.o, kFrameEl, Bar(sc.crank));
        const PinReaction* pa = FindPin(res, sc.a, Bar(sc.crank), Bar(sc.rod));
        const PinReaction* pb = FindPin(res, sc.b, Bar(sc.rod), SliderEl(sc.slider));
        ASSERT_TRUE(po && pa && pb);
        EXPECT_NEAR(po->Fx, -x[0], tol);  // the crank's force on the frame
        EXPECT_NEAR(po->Fy, -x[1], tol);
        EXPECT_NEAR(pa->Fx, x[2], tol);
        EXPECT_NEAR(pa->Fy, x[3], tol);
        EXPECT_NEAR(pb->Fx, x[4], tol);
        EXPECT_NEAR(pb->Fy, x[5], tol);
        ASSERT_EQ(res.Slides.size(), 1u);
        EXPECT_NEAR(res.Slides[0].Normal, x[6], tol);
        EXPECT_NEAR(res.Slides[0].Fy, x[6], tol);
        EXPECT_NEAR(res.Slides[0].Moment, x[7], tol);
        // The frame takes −FO at O and −N from the track, and −Mb.
        EXPECT_NEAR(res.ShakingFx, -x[0], tol);
        EXPECT_NEAR(res.ShakingFy, -x[1] - x[6], tol);
        const double moment = -(o.x * x[1] - o.y * x[0]) - (b.x * x[6]) - x[8];
        EXPECT_NEAR(res.ShakingMoment, moment, tol);
        EXPECT_LT(res.PowerResidual, 1e-9);
    }
}

// ---- The crank-rocker, worked by hand ----

TEST(Forces, CrankRockerAgainstNewtonEulerOfTheWholeMechanism) {
    const double m1 = 1.2, m2 = 2.5, m3 = 1.8, j3 = 0.002;
    for (const int ticks : {0, 60, 140, 222, 300}) {
        Mechanism m;
        MechanismBuilder b(m);
        const auto [crank, coupler, rocker] = DrawCrankRocker(b);
        const int o2 = m.Bars[crank].EndA, a = m.Bars[crank].EndB;
        const int bp = m.Bars[coupler].EndB, o4 = m.Bars[rocker].EndB;
        b.MakeDriverBar(crank, -25, 0);
        b.ConfirmBar(coupler);
        b.ConfirmBar(rocker);
        PlanAndRun(m, ticks);
        Dynamics d;
        d.Gravity = true;
        d.BarMasses.push_back({static_cast<Ref>(crank), m1});
        d.BarMasses.push_back({static_cast<Ref>(coupler), m2, true, 35, -6, false, 0});
        d.BarMasses.push_back({static_cast<Ref>(rocker), m3, false, 0, 0, true, j3});
        // A force of 80 N at B turning with the rocker, square to it.
        LoadRec f;
        f.Kind = LoadKind::Force;
        f.Point = static_cast<Ref>(bp);
        f.Bar = static_cast<Ref>(rocker);
        f.Direction = kHalfPi;
        f.Value = 80;
        d.Loads.push_back(f);

        const double g = kGravity;
        const double l1 = m.Bars[crank].Length * kMm, l2 = m.Bars[coupler].Length * kMm;
        const double j1 = m1 * l1 * l1 / 12, j2 = m2 * l2 * l2 / 12;
        const Centre c1 = BarCentre(m, crank, m.Bars[crank].Length / 2, 0);
        const Centre c2 = BarCentre(m, coupler, 35, -6);
        const Centre c3 = BarCentre(m, rocker, m.Bars[rocker].Length / 2, 0);
        const V2 O2 = Pos(m, o2), A_ = Pos(m, a), B_ = Pos(m, bp), O4 = Pos(m, o4);
        const double phi = m.Bars[rocker].Angle + kHalfPi;
        const V2 F = {80 * std::cos(phi), 80 * std::sin(phi)};

        // Unknowns: F12 (frame on crank at O2), F21 (coupler on crank at A),
        // F32 (rocker on coupler at B), F43 (frame on rocker at O4), Mb. The
        // load at B acts on the pin's carrier, the coupler (the lower bar).
        std::vector<std::vector<double>> A(9, std::vector<double>(9, 0));
        std::vector<double> rhs(9, 0);
        A[0][0] = 1, A[0][2] = 1, rhs[0] = m1 * c1.a.x;
        A[1][1] = 1, A[1][3] = 1, rhs[1] = m1 * (c1.a.y + g);
        A[2][0] = -Ry(O2, c1.s), A[2][1] = Rx(O2, c1.s), A[2][2] = -Ry(A_, c1.s), A[2][3] = Rx(A_, c1.s);
        A[2][8] = 1, rhs[2] = j1 * m.Bars[crank].Alpha;
        A[3][2] = -1, A[3][4] = 1, rhs[3] = m2 * c2.a.x - F.x;
        A[4][3] = -1, A[4][5] = 1, rhs[4] = m2 * (c2.a.y + g) - F.y;
        A[5][2] = Ry(A_, c2.s), A[5][3] = -Rx(A_, c2.s), A[5][4] = -Ry(B_, c2.s), A[5][5] = Rx(B_, c2.s);
        rhs[5] = j2 * m.Bars[coupler].Alpha - (Rx(B_, c2.s) * F.y - Ry(B_, c2.s) * F.x);
        A[6][4] = -1, A[6][6] = 1, rhs[6] = m3 * c3.a.x;
        A[7][5] = -1, A[7][7] = 1, rhs[7] = m3 * (c3.a.y + g);
        A[8][4] = Ry(B_, c3.s), A[8][5] = -Rx(B_, c3.s), A[8][6] = -Ry(O4, c3.s), A[8][7] = Rx(O4, c3.s);
        rhs[8] = j3 * m.Bars[rocker].Alpha;
        const std::vector<double> x = SolveByHand(A, rhs);

        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        const ForceResult res = fa.solve(m);
        ASSERT_TRUE(res.Ok) << res.Message;
        SCOPED_TRACE(ticks);
        const double tol = 1e-9 * 100;
        EXPECT_NEAR(res.Balances.at(0).Value, x[8], 1e-9 * (1 + std::fabs(x[8])));
        const PinReaction* p1 = FindPin(res, o2, kFrameEl, Bar(crank));
        const PinReaction* p2 = FindPin(res, a, Bar(crank), Bar(coupler));
        const PinReaction* p3 = FindPin(res, bp, Bar(coupler), Bar(rocker));
        const PinReaction* p4 = FindPin(res, o4, kFrameEl, Bar(rocker));
        ASSERT_TRUE(p1 && p2 && p3 && p4);
        EXPECT_NEAR(p1->Fx, -x[0], tol);
        EXPECT_NEAR(p1->Fy, -x[1], tol);
        EXPECT_NEAR(p2->Fx, x[2], tol);
        EXPECT_NEAR(p2->Fy, x[3], tol);
        EXPECT_NEAR(p3->Fx, x[4], tol);
        EXPECT_NEAR(p3->Fy, x[5], tol);
        EXPECT_NEAR(p4->Fx, -x[6], tol);
        EXPECT_NEAR(p4->Fy, -x[7], tol);
        EXPECT_LT(res.PowerResidual, 1e-9);
    }
}

// ---- Virtual power, over whole cycles of the gallery ----

// The powers of the inertia forces, the weights and the loads, summed from
// the tables with no reaction: the balancing power is their negative.
double AppliedPower(const Mechanism& m, const Dynamics& d) {
    double p = 0;
    for (const BarMassRec& r : d.BarMasses) {
        const BarRec& b = m.Bars[r.Bar];
        const Centre c = BarCentre(m, r.Bar, b.Length / 2, 0);
        const double l = b.Length * kMm;
        const double j = r.Mass * l * l / 12;
        p += -r.Mass * (c.a.x * c.v.x + c.a.y * c.v.y) - r.Mass * kGravity * c.v.y - j * b.Alpha * b.Omega;
    }
    for (const SliderMassRec& r : d.SliderMasses) {
        const int q = m.Sliders[r.Slider].Point;
        const V2 v = Vel(m, q), a = Acc(m, q);
        p += -r.Mass * (a.x * v.x + a.y * v.y) - r.Mass * kGravity * v.y;
    }
    for (const GearMassRec& r : d.GearMasses) {
        const GearRec& g = m.Gears[r.Gear];
        const V2 v = Vel(m, g.Center), a = Acc(m, g.Center);
        p += -r.Mass * (a.x * v.x + a.y * v.y) - r.Mass * kGravity * v.y - r.Inertia * g.Alpha * g.Omega;
    }
    return p;
}

// Every bar 0.5 kg per 10 units, every block 1 kg, every gear 0.8 kg with
// 0.001 kg·m², under gravity.
Dynamics Masses(const Mechanism& m) {
    Dynamics d;
    d.Gravity = true;
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (!m.Bars[i].IsTrack) d.BarMasses.push_back({static_cast<Ref>(i), 0.05 * m.Bars[i].Length});
    for (int i = 1; i <= m.Sliders.count(); ++i) d.SliderMasses.push_back({static_cast<Ref>(i), 1});
    for (int i = 1; i <= m.Gears.count(); ++i) d.GearMasses.push_back({static_cast<Ref>(i), 0.8, 0.001});
    return d;
}

// Every classic example planned at one degree a tick (reciprocating where it
// is drawn so), with masses on everything, stepped `every` ticks over a turn:
// `check` gets each sound frame that has forces, with its result; at least
// `least` frames of each example have them.
using FrameCheck = std::function<void(const Mechanism&, const Dynamics&, const ForceResult&, int tick)>;
void ForEveryExampleFrame(int every, int least, const FrameCheck& check) {
    for (const ExampleMechanism& e : ClassicExamples()) {
        SCOPED_TRACE(e.FileName);
        Mechanism m;
        e.Build(m);
        ResetAnalysis(m);
        m.ReciprocatingMode = e.Reciprocating;
        PlanMotion(m);
        EXPECT_TRUE(m.AnalysisOk);
        if (!m.AnalysisOk) continue;
        SetTimeStep(m, 1);
        const Dynamics d = Masses(m);
        const ForceAnalysis fa(m, d);
        EXPECT_TRUE(fa.ok()) << fa.message();
        if (!fa.ok()) continue;
        int solved = 0;
        for (int tick = 0; tick <= 360; tick += every) {
            for (int k = 0; k < every && tick > 0; ++k) StepMotion(m);
            if (m.FrameReversed || m.AssemblyFailed) continue;
            const ForceResult r = fa.solve(m);
            if (!r.Ok) continue;  // an exact limit position gives no numbers
            ++solved;
            SCOPED_TRACE(tick);
            check(m, d, r, tick);
        }
        EXPECT_GE(solved, least);
    }
}

TEST(Forces, EveryExampleBalancesItsVirtualPowerOverACycle) {
    ForEveryExampleFrame(5, 61, [](const Mechanism& m, const Dynamics& d, const ForceResult& r, int tick) {
        EXPECT_LT(r.PowerResidual, 1e-9) << "tick " << tick;
        // With one driver the balancing power is the negative of the rest,
        // summed here from the tables alone.
        if (r.Balances.size() == 1 && m.DriverBars.count() == 1 && m.Gears.count() == 0) {
            const double w = m.Bars[m.DriverBars[1]].Omega;
            const double expected = -AppliedPower(m, d) / w;
            EXPECT_NEAR(r.Balances[0].Value, expected, 1e-9 * (1 + std::fabs(expected))) << "tick " << tick;
        }
    });
}

// ---- The residual at the dead points of a slider-crank ----

TEST(Forces, TheResidualIsSoundAtTheDeadPointsOfASliderCrank) {
    // A centred slider-crank without masses, crank r = 20 about (60, 20) and
    // rod l = 50, pushing P = 100 N along −X at the block. The drive's power
    // balances the load's: Mb = P·dx/dθ with x = r cos θ + sqrt(l² − r² sin² θ).
    // At 0° and 180° the block is at rest and every power vanishes; the
    // residual stays a check there, and is nought with no load or no motion.
    const double r = 0.020, l = 0.050, P = 100;
    for (const int ticks : {0, 1, 90, 180, 270, 360}) {
        SCOPED_TRACE(ticks);
        for (const bool moving : {true, false}) {
            SliderCrank sc;
            BuildSliderCrank(sc, {130, 60, 20, 80, 20, false, 30, 0});
            Mechanism& m = sc.m;
            const int slider = sc.slider, crank = sc.crank;
            PlanAndRun(m, ticks);
            if (!moving) {
                m.Bars[crank].Omega = 0;
                ReplayPlan(m);
            }
            Dynamics d;
            LoadRec push;
            push.Kind = LoadKind::Force;
            push.Point = static_cast<Ref>(m.Sliders[slider].Point);
            push.Value = P;
            push.Direction = kPi;
            d.Loads.push_back(push);
            const ForceResult res = ForceAnalysis(m, d).solve(m);
            ASSERT_TRUE(res.Ok) << res.Message;
            const double th = m.Bars[crank].Angle, s = std::sin(th);
            const double dx = -r * s - r * r * s * std::cos(th) / std::sqrt(l * l - r * r * s * s);
            EXPECT_NEAR(res.Balances.at(0).Value, P * dx, 1e-9 * P * r);
            if (moving) EXPECT_LT(res.PowerResidual, 1e-9);
            else EXPECT_EQ(res.PowerResidual, 0);
            if (moving) EXPECT_EQ(ForceAnalysis(m, Dynamics{}).solve(m).PowerResidual, 0);
        }
    }
}

// ---- Every body in equilibrium with the reactions as reported ----

// Rebuilds, from the reported reactions alone, the force and moment (about
// the origin) on every element, adds its weight and d'Alembert forces, and
// sums them over each body (welded bars and gears, a block with its extension
// bar): each sum must vanish. This checks the reported pair forces one by one,
// which the balance of virtual power cannot see.
struct Wrench {
    double fx = 0, fy = 0, m = 0;
    void add(V2 at, double x, double y) {
        fx += x;
        fy += y;
        m += at.x * y - at.y * x;
    }
};

void ExpectBodiesInEquilibrium(const Mechanism& m, const Dynamics& d, const ForceResult& r) {
    const int nb = m.Bars.count(), ns = m.Sliders.count(), ng = m.Gears.count();
    std::vector<Wrench> w(static_cast<std::size_t>(nb + ns + ng + 1));
    auto node = [&](ElementRef e) {
        switch (e.Kind) {
            case ForceElementKind::Bar: return e.Index;
            case ForceElementKind::Slider: return nb + e.Index;
            case ForceElementKind::Gear: return nb + ns + e.Index;
            default: return 0;
        }
    };
    double scale = 1;
    for (const PinReaction& p : r.Pins) {
        const V2 at = Pos(m, p.Point);
        w[node(p.On)].add(at, p.Fx, p.Fy);
        w[node(p.By)].add(at, -p.Fx, -p.Fy);
        scale = std::max(scale, std::hypot(p.Fx, p.Fy));
    }
    for (const SlideReaction& sl : r.Slides) {
        const SliderRec& rec = m.Sliders[sl.Slider];
        const V2 at = Pos(m, rec.Point);
        double fx = sl.Fx, fy = sl.Fy;
        for (const BalanceResult& b : r.Balances)
            if (b.Driver == SliderEl(sl.Slider)) {
                fx += b.Value * std::cos(m.Bars[rec.Guide].Angle);
                fy += b.Value * std::sin(m.Bars[rec.Guide].Angle);
            }
        w[node(SliderEl(sl.Slider))].add(at, fx, fy);
        w[node(SliderEl(sl.Slider))].m += sl.Moment;
        w[node(sl.Guide)].add(at, -fx, -fy);
        w[node(sl.Guide)].m -= sl.Moment;
    }
    for (const MeshReaction& g : r.Meshes) {
        // The force acts at the pitch point, on the line of centres.
        const GearRec& a = m.Gears[g.By.Index];
        const GearRec& b = m.Gears[g.On.Index];
        const V2 ca = Pos(m, a.Center), cb = Pos(m, b.Center);
        const double dist = std::hypot(cb.x - ca.x, cb.y - ca.y);
        const double ra = a.Radius * kMm, rb = b.Radius * kMm;
        // At ra from A towards B, unless B is the ring round A: then at rb
        // from B away from A.
        const bool fromA = m.GearMeshes[g.Mesh].External || ra > rb;
        const V2 at = fromA ? V2{ca.x + (cb.x - ca.x) * ra / dist, ca.y + (cb.y - ca.y) * ra / dist}
                            : V2{cb.x - (cb.x - ca.x) * rb / dist, cb.y - (cb.y - ca.y) * rb / dist};
        w[node(g.On)].add(at, g.Fx, g.Fy);
        w[node(g.By)].add(at, -g.Fx, -g.Fy);
    }
    for (const BalanceResult& b : r.Balances)
        if (b.Driver.Kind != ForceElementKind::Slider) w[node(b.Driver)].m += b.Value;
    for (const BarMassRec& bm : d.BarMasses) {
        const BarRec& b = m.Bars[bm.Bar];
        const Centre c = BarCentre(m, bm.Bar, b.Length / 2, 0);
        const double l = b.Length * kMm;
        w[bm.Bar].add(c.s, -bm.Mass * c.a.x, -bm.Mass * (c.a.y + kGravity));
        w[bm.Bar].m -= bm.Mass * l * l / 12 * b.Alpha;
    }
    for (const SliderMassRec& sm : d.SliderMasses) {
        const int q = m.Sliders[sm.Slider].Point;
        const V2 a = Acc(m, q);
        w[nb + sm.Slider].add(Pos(m, q), -sm.Mass * a.x, -sm.Mass * (a.y + kGravity));
    }
    for (const GearMassRec& gm : d.GearMasses) {
        const GearRec& g = m.Gears[gm.Gear];
        const V2 a = Acc(m, g.Center);
        w[nb + ns + gm.Gear].add(Pos(m, g.Center), -gm.Mass * a.x, -gm.Mass * (a.y + kGravity));
        w[nb + ns + gm.Gear].m -= gm.Inertia * g.Alpha;
    }
    // The bodies: union-find over the elements, written here apart from the
    // program's; the frame's elements (tracks, bars between two fixed points)
    // are not summed.
    std::vector<int> up(w.size());
    std::iota(up.begin(), up.end(), 0);
    std::function<int(int)> root = [&](int a) { return up[a] == a ? a : up[a] = root(up[a]); };
    auto join = [&](int a, int b) { up[root(a)] = root(b); };
    for (const BarFixRec& f : m.BarFixes) join(f.BarA, f.BarB);
    for (const GearFixRec& f : m.GearFixes) join(f.Bar, nb + ns + f.Gear);
    for (int s = 1; s <= ns; ++s)
        for (int b = 1; b <= nb; ++b)
            if (m.Bars[b].IsExtension && (m.Bars[b].EndA == m.Sliders[s].Point || m.Bars[b].EndB == m.Sliders[s].Point))
                join(b, nb + s);
    std::vector<bool> frame(w.size(), false);
    for (int b = 1; b <= nb; ++b) {
        const BarRec& bar = m.Bars[b];
        if (bar.IsTrack || (m.Points[bar.EndA].IsFixed && m.Points[bar.EndB].IsFixed && bar.Omega == 0))
            frame[root(b)] = true;
    }
    std::vector<Wrench> sum(w.size());
    for (std::size_t e = 1; e < w.size(); ++e) {
        const int b = root(static_cast<int>(e));
        sum[b].fx += w[e].fx;
        sum[b].fy += w[e].fy;
        sum[b].m += w[e].m;
    }
    for (std::size_t b = 1; b < sum.size(); ++b) {
        if (frame[b] || root(static_cast<int>(b)) != static_cast<int>(b)) continue;
        EXPECT_NEAR(sum[b].fx, 0, 1e-9 * scale) << "body of element node " << b;
        EXPECT_NEAR(sum[b].fy, 0, 1e-9 * scale) << "body of element node " << b;
        EXPECT_NEAR(sum[b].m, 0, 1e-9 * scale) << "body of element node " << b;
    }
}

TEST(Forces, EveryExampleBodyIsInEquilibriumWithItsReportedReactions) {
    ForEveryExampleFrame(40, 0, [](const Mechanism& m, const Dynamics& d, const ForceResult& r, int) {
        ExpectBodiesInEquilibrium(m, d, r);
    });
}

// ---- Generated mechanisms: chains, welded strips, a proxy-driven train ----

// True when some bar is not vertical but within 1e-6 of it in x.
bool SnappedVertical(const Mechanism& m) {
    for (const BarRec& b : m.Bars) {
        const double dx = std::fabs(m.Points[b.EndB].X - m.Points[b.EndA].X);
        if (dx > 0 && dx <= 1e-6) return true;
    }
    return false;
}

TEST(Forces, GeneratedMechanismsBalanceTheirVirtualPower) {
    struct Case {
        const char* name;
        std::function<Mechanism()> build;
    };
    const std::vector<Case> cases = {
        {"dyad chain", [] { return DyadChain(6); }},
        {"capacity plan", [] { return CapacityPlanMechanism(); }},
        {"capacity chain", [] { return CapacityChainMechanism(); }},
        {"triangulated strip", [] { return TriangulatedChain(false); }},
        {"triangulated strip backwards", [] { return TriangulatedChain(true); }},
        {"gear-driven strip", [] { return TriangulatedChain(false, true); }},
        {"proxy-driven chain", [] { return ProxyDrivenChain(4); }},
        {"random chain 1", [] { return RandomDyadChain(8, 1); }},
        {"random chain 2", [] { return RandomDyadChain(8, 77); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mechanism m = c.build();
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        const Dynamics d = Masses(m);
        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        for (int tick = 0; tick < 360; tick += 45) {
            for (int k = 0; k < 45 && tick > 0; ++k) ASSERT_NE(StepMotion(m), StepOutcome::Failed);
            const ForceResult r = fa.solve(m);
            ASSERT_TRUE(r.Ok) << r.Message;
            EXPECT_LT(r.PowerResidual, 1e-9) << "tick " << tick;
            ExpectBodiesInEquilibrium(m, d, r);
        }
    }
}

// Every tick of a cycle of the triangulated strips, which pass bars within
// 1e-6 of vertical (taken as exactly vertical by the direction rule): the
// balance of virtual power holds to 1e-9 on those frames as on every other.
TEST(Forces, VirtualPowerHoldsThroughNearlyVerticalBars) {
    for (const auto& [backwards, gear] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(::testing::Message() << "backwards " << backwards << " gear " << gear);
        Mechanism m = TriangulatedChain(backwards, gear);
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        const Dynamics d = Masses(m);
        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        int nearlyVertical = 0;
        double worst = 0;
        for (int tick = 0; tick < 360; ++tick) {
            if (tick > 0) ASSERT_NE(StepMotion(m), StepOutcome::Failed);
            const ForceResult r = fa.solve(m);
            ASSERT_TRUE(r.Ok) << r.Message;
            nearlyVertical += SnappedVertical(m);
            worst = std::max(worst, r.PowerResidual);
        }
        EXPECT_LT(worst, 1e-9);
        if (!gear) EXPECT_GT(nearlyVertical, 0);
    }
}

// ---- Statics, the lever rule ----

TEST(Forces, StaticCrankHoldsItsWeightByTheLeverRule) {
    // A crank at rest under gravity, its mass 4 kg at 30 along and 10 to the
    // left: the weight's arm about the pivot is 30·cosθ − 10·sinθ, and the
    // pivot carries the whole weight.
    struct Case {
        double x, y;
    };
    for (const Case c : {Case{90, 40}, Case{60, 80}, Case{20, 10}, Case{50, 90}}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int o = b.AddFixedPoint(50, 40);
        const int a = b.AddPoint(c.x, c.y);
        const int crank = b.AddBar(o, a);
        b.MakeDriverBar(crank, 0, 0);
        PlanAndRun(m, 0);
        Dynamics d;
        d.Gravity = true;
        d.Length = LengthUnit::Centimetre;
        d.BarMasses.push_back({static_cast<Ref>(crank), 4, true, 30, 10, false, 0});
        const ForceResult r = ForceAnalysis(m, d).solve(m);
        ASSERT_TRUE(r.Ok) << r.Message;
        const double th = m.Bars[crank].Angle;
        const double arm = (30 * std::cos(th) - 10 * std::sin(th)) * 0.01;
        EXPECT_NEAR(r.Balances.at(0).Value, 4 * kGravity * arm, 1e-12);
        const PinReaction* p = FindPin(r, o, kFrameEl, Bar(crank));
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->Fx, 0, 1e-12);
        EXPECT_NEAR(p->Fy, -4 * kGravity, 1e-12);
        EXPECT_NEAR(r.ShakingFy, -4 * kGravity, 1e-12);
    }
}

// ---- Shaking force of a crank with and without its counterweight ----

TEST(Forces, CounterweightCancelsTheCranksShakingForce) {
    // Crank 20 with 2 kg at its midpoint; a counterweight arm 10 welded on
    // opposite, 4 kg at its midpoint: 2·10 = 4·5. The coupler and rocker are
    // massless, so the moving parts shake the frame by the crank's centrifugal
    // force alone: m·ω²·r outwards, zero with the counterweight.
    for (const bool balanced : {false, true}) {
        Mechanism m;
        MechanismBuilder b(m);
        const auto [crank, coupler, rocker] = DrawCrankRocker(b);
        const int c = b.AddPoint(44, 22);
        const int arm = b.AddBar(m.Bars[crank].EndA, c);
        b.FixBars(crank, arm);
        b.MakeDriverBar(crank, 30, 0);
        b.ConfirmBar(coupler);
        b.ConfirmBar(rocker);
        b.ConfirmBar(arm);
        ResetAnalysis(m);
        PlanMotion(m);
        ASSERT_TRUE(m.AnalysisOk);
        SetTimeStep(m, 1);
        Dynamics d;
        d.BarMasses.push_back({static_cast<Ref>(crank), 2});
        if (balanced) d.BarMasses.push_back({static_cast<Ref>(arm), 4});
        const ForceAnalysis fa(m, d);
        ASSERT_TRUE(fa.ok()) << fa.message();
        for (int tick = 0; tick < 360; tick += 45) {
            for (int k = 0; k < 45 && tick > 0; ++k) StepMotion(m);
            const ForceResult r = fa.solve(m);
            ASSERT_TRUE(r.Ok) << r.Message;
            const double th = m.Bars[crank].Angle;
            const double f = balanced ? 0 : 2 * 30.0 * 30.0 * 0.010;
            EXPECT_NEAR(r.ShakingFx, f * std::cos(th), 1e-9);
            EXPECT_NEAR(r.ShakingFy, f * std::sin(th), 1e-9);
        }
    }
}

// ---- A gear pair ----

TEST(Forces, MeshForceIsTheTorqueOverTheBaseRadius) {
    // Gear 1 (radius 20) drives gear 2 (radius 30) on fixed centres; gear 2
    // carries a torque T. The mesh force along the line of action is
    // |T| / (r2·cos φ), its radial part pushes the gears apart, and the
    // balancing torque on gear 1 is T·r1/r2: with ω2 = −ω1·r1/r2 its power
    // cancels T·ω2.
    struct Case {
        double omega, torque, pressureDeg;
    };
    for (const Case c : {Case{10, -5, 20}, Case{10, 5, 20}, Case{-3, -2, 25}, Case{4, 7, 14.5}}) {
        Mechanism m;
        MechanismBuilder b(m);
        const int g1 = b.AddGear(b.AddFixedPoint(40, 50), 20);
        const int g2 = b.AddGear(b.AddFixedPoint(90, 50), 30);
        ASSERT_TRUE(b.MakeDriverGear(g1, c.omega, 0));
        ASSERT_TRUE(b.ConfirmGear(g2));
        PlanAndRun(m, 17);
        Dynamics d;
        LoadRec t;
        t.Kind = LoadKind::Torque;
        t.Gear = static_cast<Ref>(g2);
        t.Value = c.torque;
        d.Loads.push_back(t);
        d.MeshAngles.push_back({1, c.pressureDeg * kPi / 180});
        const ForceResult r = ForceAnalysis(m, d).solve(m);
        ASSERT_TRUE(r.Ok) << r.Message;
        SCOPED_TRACE(c.torque);
        const double phi = c.pressureDeg * kPi / 180;
        ASSERT_EQ(r.Meshes.size(), 1u);
        const MeshReaction& mesh = r.Meshes[0];
        EXPECT_EQ(mesh.On, (ElementRef{ForceElementKind::Gear, g2}));
        EXPECT_EQ(mesh.By, (ElementRef{ForceElementKind::Gear, g1}));
        EXPECT_NEAR(mesh.Force, std::fabs(c.torque) / (0.030 * std::cos(phi)), 1e-9);
        EXPECT_NEAR(std::hypot(mesh.Fx, mesh.Fy), mesh.Force, 1e-9);
        // The centres lie on a horizontal line: the force on gear 2 has its
        // radial part along +X (pushing it away) and makes φ with the tangent.
        EXPECT_NEAR(mesh.Fx, mesh.Force * std::sin(phi), 1e-9);
        EXPECT_NEAR(std::fabs(mesh.Fy), mesh.Force * std::cos(phi), 1e-9);
        // About its centre the mesh force balances T.
        EXPECT_NEAR(-0.030 * mesh.Fy + c.torque, 0, 1e-9);
        ASSERT_EQ(r.Balances.size(), 1u);
        EXPECT_NEAR(r.Balances[0].Value, c.torque * 20.0 / 30.0, 1e-9);
        EXPECT_LT(r.PowerResidual, 1e-9);
    }
}

TEST(Forces, AnExactLimitPositionGivesNoNumbers) {
    // A driving block on the track y = 20 pushes a rod 50 that turns a crank
    // 20 about (40, 20), drawn with rod and crank in line along the track:
    // the block is at its limit, the rod cannot turn the crank there, and the
    // reactions are unbounded. The engine gives the in-line group no rotation;
    // the force analysis gives no numbers. One unit back along the track the
    // mechanism assembles with finite forces that balance.
    SliderCrank sc;
    BuildSliderCrank(sc, {110, 40, 20, 60, 20, true, -100, 0});
    ASSERT_TRUE(sc.Ok);
    Mechanism& m = sc.m;
    const int slider = sc.slider;
    ResetAnalysis(m);
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    SetTimeStep(m, 1);
    Dynamics d = Masses(m);
    const ForceAnalysis fa(m, d);
    ASSERT_TRUE(fa.ok()) << fa.message();
    const ForceResult at = fa.solve(m);
    EXPECT_FALSE(at.Ok);
    EXPECT_EQ(at.Message, ForcesLimitPositionMessage());
    EXPECT_TRUE(at.Pins.empty() && at.Balances.empty());

    m.Sliders[slider].Position -= 1;
    ReplayPlan(m);
    ASSERT_FALSE(m.AssemblyFailed);
    const ForceResult near = fa.solve(m);
    ASSERT_TRUE(near.Ok) << near.Message;
    EXPECT_LT(near.PowerResidual, 1e-9);
    ExpectBodiesInEquilibrium(m, d, near);
}

// A crank-rocker drawn with its crank in line with the coupler: the rocker
// is at an extreme position, at rest for the instant, where every
// crank-rocker's cycle starts in the textbook. Driven by the crank that frame
// is an ordinary one, with finite forces; driven by the rocker it is a dead
// point, where the coupler pushes along the crank and the reactions are
// unbounded.
struct CrankRocker {
    Mechanism m;
    int crank = 0, coupler = 0, rocker = 0;
};

struct Pt {
    double x, y;
};

// Drawn at the extreme, so that the lengths are those of the drawing; a
// driving crank is then turned back `turnsBefore` degrees, which as many
// ticks bring back to the extreme.
void BuildCrankRocker(CrankRocker& c, Pt o2, Pt a, Pt bp, Pt o4, bool byRocker, int turnsBefore) {
    MechanismBuilder b(c.m);
    const int po2 = b.AddFixedPoint(o2.x, o2.y);
    const int pa = b.AddPoint(a.x, a.y);
    c.crank = b.AddBar(po2, pa);
    const int pb = b.AddPoint(bp.x, bp.y);
    c.coupler = b.AddBar(pa, pb);
    const int po4 = b.AddFixedPoint(o4.x, o4.y);
    c.rocker = b.AddBar(po4, pb);
    if (byRocker) {
        b.MakeDriverBar(c.rocker, 3, 0);
        b.ConfirmBar(c.coupler);
        b.ConfirmBar(c.crank);
        return;
    }
    b.MakeDriverBar(c.crank, -25, 0);
    b.ConfirmBar(c.coupler);
    b.ConfirmBar(c.rocker);
    // It turns clockwise: it reaches the extreme from above.
    c.m.Bars[c.crank].Angle += turnsBefore * kPi / 180;
}

// Frame 60, crank 20, coupler 60, rocker 52, B where the crank and coupler
// reach `reach` from the crank's pivot (80 stretched out, 40 folded back).
void BuildSkewCrankRocker(CrankRocker& c, bool stretched, int turnsBefore) {
    const double reach = stretched ? 80 : 40;
    const double bx = 80 + (reach * reach - 52 * 52) / 120;
    const double by = 30 + std::sqrt(reach * reach - (bx - 50) * (bx - 50));
    const double u = (stretched ? 20 : -20) / reach;
    BuildCrankRocker(c, {50, 30}, {50 + u * (bx - 50), 30 + u * (by - 30)}, {bx, by}, {110, 30}, false,
                     turnsBefore);
}

TEST(Forces, ARockerAtItsExtremePositionHasForces) {
    for (const bool stretched : {true, false}) {
        for (const int turnsBefore : {0, 30}) {
            SCOPED_TRACE(::testing::Message() << "stretched " << stretched << ", ticks " << turnsBefore);
            CrankRocker c;
            BuildSkewCrankRocker(c, stretched, turnsBefore);
            PlanAndRun(c.m, turnsBefore);
            const Mechanism& m = c.m;
            // At the extreme: the rocker at rest, to rounding.
            ASSERT_LT(std::fabs(m.Bars[c.rocker].Omega), 1e-9 * std::fabs(m.Bars[c.crank].Omega));
            const Dynamics d = Masses(m);
            const ForceAnalysis fa(m, d);
            ASSERT_TRUE(fa.ok()) << fa.message();
            const ForceResult r = fa.solve(m);
            ASSERT_TRUE(r.Ok) << r.Message;
            EXPECT_LT(r.PowerResidual, 1e-9);
            const double expected = -AppliedPower(m, d) / m.Bars[c.crank].Omega;
            ASSERT_EQ(r.Balances.size(), 1u);
            EXPECT_NEAR(r.Balances[0].Value, expected, 1e-9 * (1 + std::fabs(expected)));
            ExpectBodiesInEquilibrium(m, d, r);
        }
    }
}

TEST(Forces, ARockerDrivenIntoTheCranksDeadPointHasNone) {
    // Crank 10 and coupler 60 upright on x = 50, the rocker 55 level (its
    // angle 0, so that B is placed exactly): in line to the last bit, the
    // coupler pushes along the crank. Driven by the crank, the same frame is
    // the rocker's extreme.
    for (const bool byRocker : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "driven by the rocker " << byRocker);
        CrankRocker c;
        BuildCrankRocker(c, {50, 30}, {50, 40}, {50, 100}, {-5, 100}, byRocker, 0);
        PlanAndRun(c.m, 0);
        const ForceAnalysis fa(c.m, Masses(c.m));
        ASSERT_TRUE(fa.ok()) << fa.message();
        const ForceResult r = fa.solve(c.m);
        EXPECT_EQ(r.Ok, !byRocker) << r.Message;
        if (byRocker) EXPECT_EQ(r.Message, ForcesLimitPositionMessage());
        else EXPECT_LT(r.PowerResidual, 1e-9);
    }
}

// A slider driving a crank through its coupler swings between the crank's
// two dead points, which the cycle finds exactly: there the crank's rates
// grow without bound and the frame has no forces (before the check the
// reactions came out near 1e24 N); a tick inside the swing has them, with the
// virtual power balanced.
TEST(Forces, TheExactLimitsOfASwingHaveNoForces) {
    Mechanism m;
    for (const ExampleMechanism& e : ClassicExamples())
        if (e.FileName == "slider_driven.KMA") e.Build(m);
    ASSERT_GT(m.Points.count(), 0);
    const CycleResult cycle = ComputeCycle(m, CycleRequest{});
    ASSERT_TRUE(cycle.Ok);
    ASSERT_EQ(cycle.End, CycleEnd::Limit);
    ASSERT_TRUE(cycle.StartsAtLimit);
    const int last = cycle.count() - 1;
    for (const int k : {0, 1, last / 2, last - 1, last}) {
        SCOPED_TRACE(::testing::Message() << "sample " << k);
        Mechanism at;
        ASSERT_TRUE(PositionCopy(cycle, k, at));
        const ForceAnalysis fa(at, Masses(at));
        ASSERT_TRUE(fa.ok()) << fa.message();
        const ForceResult r = fa.solve(at);
        const bool atLimit = k == 0 || k == last;
        EXPECT_EQ(r.Ok, !atLimit) << r.Message;
        if (atLimit) EXPECT_EQ(r.Message, ForcesLimitPositionMessage());
        else EXPECT_LT(r.PowerResidual, 1e-9);
    }
}

// ---- Refusals ----

TEST(Forces, MoreDriversThanDegreesOfFreedomIsRefused) {
    Mechanism m;
    MechanismBuilder b(m);
    const auto [crank, coupler, rocker] = DrawCrankRocker(b);
    b.MakeDriverBar(crank, 1, 0);
    b.MakeDriverBar(rocker, 1, 0);
    b.ConfirmBar(coupler);
    ResetAnalysis(m);
    PlanMotion(m);
    if (!m.AnalysisOk) GTEST_SKIP() << "the planner refuses it already";
    const ForceAnalysis fa(m, Dynamics{});
    EXPECT_FALSE(fa.ok());
    EXPECT_EQ(fa.message(), ForcesTooManyDriversMessage());
    EXPECT_FALSE(fa.solve(m).Ok);
}

}  // namespace
}  // namespace tavolin::testing
