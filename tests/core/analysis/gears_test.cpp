// Gear-train solvers: ratios and Willis' relation worked by hand, the phase
// rule, the gear-bar fix in both directions, the degenerate radii, and
// velocities and accelerations checked against central differences of the
// solvers' own angles and positions while the inputs turn several times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/gears.h"
#include "core/analysis/rigid.h"
#include "table_records.h"

namespace tavolin {
namespace {

using testing::AppendGear;
using testing::AppendGearFix;

// A joint, or a fixed pivot (known from the start).
int AddPoint(Mechanism& m, double x, double y, bool fixed) {
    return testing::AppendPoint(m, x, y, true, fixed, fixed);
}

// A bar with its length from the points and the angle given.
int AddBar(Mechanism& m, int a, int b, double angle) {
    const int i = testing::AppendBar(m, a, b);
    m.Bars[i].Angle = angle;
    return i;
}

// A smooth motion that keeps turning: angle = a0 + w0 t + amp sin(f t).
struct Motion {
    double a0, w0, amp, f;
    double angle(double t) const { return a0 + w0 * t + amp * std::sin(f * t); }
    double omega(double t) const { return w0 + amp * f * std::cos(f * t); }
    double alpha(double t) const { return -amp * f * f * std::sin(f * t); }
};

void Drive(GearRec& g, const Motion& mo, double t) {
    g.Angle = mo.angle(t);
    g.Omega = mo.omega(t);
    g.Alpha = mo.alpha(t);
}

void Drive(BarRec& b, const Motion& mo, double t) {
    b.Angle = mo.angle(t);
    b.Omega = mo.omega(t);
    b.Alpha = mo.alpha(t);
}

std::unique_ptr<Mechanism> NewMechanism() { return std::make_unique<Mechanism>(); }

// ---------------------------------------------------------------- hand-worked

TEST(SolveGearMesh, RatiosOfExternalAndInternalMeshes) {
    struct Case {
        bool external;
        double r1, r2, omega1, alpha1, omega2, alpha2;
    };
    const Case cases[] = {
        {true, 20, 40, 2, 0.5, -1, -0.25},  // the smaller gear drives: half speed, reversed
        {false, 20, 40, 2, 0.5, 1, 0.25},   // internal: same sense
        {true, 30, 10, 1, -2, -3, 6},
        {false, 15, 45, -3, 0, -1, 0},
        {true, 25, 25, 1.5, 1, -1.5, -1},
    };
    for (const Case& c : cases) {
        auto m = NewMechanism();
        const int o1 = AddPoint(*m, 0, 0, true);
        const int o2 = AddPoint(*m, 60, 0, true);
        const int g1 = AppendGear(*m, o1, c.r1);
        const int g2 = AppendGear(*m, o2, c.r2, 0.4);
        m->Gears[g1].Omega = c.omega1;
        m->Gears[g1].Alpha = c.alpha1;
        SolveGearMesh(*m, g1, g2, c.external);
        const GearRec& g = m->Gears[g2];
        SCOPED_TRACE(::testing::Message() << c.external << " " << c.r1 << "/" << c.r2);
        EXPECT_DOUBLE_EQ(g.Omega, c.omega2);
        EXPECT_DOUBLE_EQ(g.Alpha, c.alpha2);
        EXPECT_TRUE(g.OmegaKnown && g.AlphaKnown && g.PhaseKnown && g.Solved);
        EXPECT_DOUBLE_EQ(g.Angle, 0.4) << "first solve keeps the drawn angle";
        EXPECT_FALSE(m->Gears[g1].Solved) << "the driving gear is not touched";
    }
}

TEST(SolveGearMesh, PhaseFixedOnFirstSolveThenFollowsTheRelation) {
    auto m = NewMechanism();
    const int g1 = AppendGear(*m, AddPoint(*m, 0, 0, true), 20, 0.3);
    const int g2 = AppendGear(*m, AddPoint(*m, 60, 0, true), 40, 1.25);
    SolveGearMesh(*m, g1, g2, true);
    // Relation angle -(20/40)*0.3 = -0.15; the drawn 1.25 is kept.
    EXPECT_EQ(m->Gears[g2].Angle, 1.25);
    EXPECT_NEAR(m->Gears[g2].Phase, 1.25 + 0.15, 1e-12);

    m->Gears[g1].Angle += 0.1;
    SolveGearMesh(*m, g1, g2, true);
    EXPECT_NEAR(m->Gears[g2].Angle, 1.25 - 0.05, 1e-12);

    // A phase already known (a later frame of the same run) is kept, not
    // taken again from the current angle.
    m->Gears[g2].Angle = 7.0;
    SolveGearMesh(*m, g1, g2, true);
    EXPECT_NEAR(m->Gears[g2].Angle, 1.25 - 0.05, 1e-12);
}

// Planetary train: sun 1 (R 20) on the fixed centre O, planet 2 (R 10) on the
// carrier's end, ring 3 (R 40 = 20 + 2*10) on O meshing internally with the
// planet; the carrier OC (length 30) is driven.
struct Planetary {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int o = 0, c = 0, carrier = 0, sun = 0, planet = 0, ring = 0;
    Planetary() {
        o = AddPoint(*m, 0, 0, true);
        c = AddPoint(*m, 30, 0, false);
        carrier = AddBar(*m, o, c, 0);
        sun = AppendGear(*m, o, 20, 0.2);
        planet = AppendGear(*m, c, 10, -0.7);
        ring = AppendGear(*m, o, 40, 2.0);
    }
    void Solve() {
        SolveBarEnd(*m, carrier, carrier, o, c, 0);
        SolveGearMeshOnCarrier(*m, sun, planet, carrier, true);
        SolveGearMeshOnCarrier(*m, planet, ring, carrier, false);
    }
};

TEST(SolveGearMeshOnCarrier, PlanetaryTrainWorkedByHand) {
    struct Case {
        double carrier, sun;  // angular velocities (and, scaled, accelerations)
        double planet, ring;
    };
    // Worked without Willis' formula:
    // - ring held (ring 0): the planet rolls inside the ring, so its point on
    //   the ring is at rest; its centre moves at 30*wc, hence wp = -30*wc/10 =
    //   -3 wc, and the sun's contact point, at 10 on the other side of the
    //   centre, moves at 30 wc + 10*3 wc = 60 wc = 20*ws: ws = 3 wc, the
    //   textbook 1 + R3/R1 = 3.
    // - sun held (sun 0): the planet rolls on the sun, its sun-side point at
    //   rest; centre at 30 wc gives wp = +3 wc and the ring-side point 60 wc =
    //   40*wr: wr = 1.5 wc.
    // - locked train (all equal): everything turns together.
    const Case cases[] = {
        {1, 3, -3, 0},
        {-2, -6, 6, 0},
        {1, 0, 3, 1.5},
        {0.5, 0.5, 0.5, 0.5},
        {0, 2, -4, -1},  // carrier held: an ordinary train, 20/10 then 10/40
    };
    for (const Case& k : cases) {
        Planetary p;
        BarRec& c = p.m->Bars[p.carrier];
        c.Omega = k.carrier;
        c.Alpha = 2 * k.carrier;
        p.m->Gears[p.sun].Omega = k.sun;
        p.m->Gears[p.sun].Alpha = 2 * k.sun;
        p.Solve();
        SCOPED_TRACE(::testing::Message() << "carrier " << k.carrier << " sun " << k.sun);
        EXPECT_NEAR(p.m->Gears[p.planet].Omega, k.planet, 1e-12);
        EXPECT_NEAR(p.m->Gears[p.ring].Omega, k.ring, 1e-12);
        EXPECT_NEAR(p.m->Gears[p.planet].Alpha, 2 * k.planet, 1e-12);
        EXPECT_NEAR(p.m->Gears[p.ring].Alpha, 2 * k.ring, 1e-12);
        EXPECT_TRUE(p.m->Gears[p.ring].Solved && p.m->Gears[p.ring].PhaseKnown);
    }
}

TEST(SolveGearMeshOnCarrier, EqualRadiiPlanetOnAFixedSunTurnsTwiceAsFast) {
    auto m = NewMechanism();
    const int o = AddPoint(*m, 0, 0, true);
    const int c = AddPoint(*m, 40, 0, false);
    const int carrier = AddBar(*m, o, c, 0);
    const int sun = AppendGear(*m, o, 20);
    const int planet = AppendGear(*m, c, 20);
    m->Bars[carrier].Omega = 1;
    SolveGearMeshOnCarrier(*m, sun, planet, carrier, true);
    EXPECT_DOUBLE_EQ(m->Gears[planet].Omega, 2);
}

TEST(SolveGearMeshOnCarrier, HeldRingStaysAtItsDrawnAngleOverSeveralTurns) {
    Planetary p;
    BarRec& c = p.m->Bars[p.carrier];
    GearRec& sun = p.m->Gears[p.sun];
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * 0.02;  // the carrier turns 20 rad, the sun 60
        c.Angle = t;
        c.Omega = 1;
        sun.Angle = 0.2 + 3 * t;
        sun.Omega = 3;
        p.Solve();
        ASSERT_NEAR(p.m->Gears[p.ring].Angle, 2.0, 1e-9) << i;
        ASSERT_NEAR(p.m->Gears[p.planet].Angle, -0.7 - 3 * t, 1e-9) << i;
    }
}

TEST(SolveGearBarFix, AngleRuleInBothDirectionsAndFromEitherEnd) {
    struct Case {
        bool barFromGear, pointIsEndA;
        double input, expected;  // the known member's angle, the other's
    };
    const double phi = 0.3;  // bar angle minus gear angle when the fix was made
    const Case cases[] = {
        {false, true, 1.0, 0.7},
        {false, false, 1.0, 1.0 + kPi - phi},
        {true, true, 0.7, 1.0},
        {true, false, 0.7, 0.7 - kPi + phi},
    };
    for (const Case& k : cases) {
        auto m = NewMechanism();
        const int p = AddPoint(*m, 0, 0, true);
        const int q = AddPoint(*m, 50, 0, false);
        const int bar = k.pointIsEndA ? AddBar(*m, p, q, 0) : AddBar(*m, q, p, 0);
        const int gear = AppendGear(*m, p, 20);
        const int f = AppendGearFix(*m, gear, bar, p, phi);
        BarRec& b = m->Bars[bar];
        GearRec& g = m->Gears[gear];
        // The unknown member starts near its answer, as in a running mechanism.
        (k.barFromGear ? g.Angle : b.Angle) = k.input;
        (k.barFromGear ? b.Angle : g.Angle) = k.expected + 0.01;
        (k.barFromGear ? g.Omega : b.Omega) = 1.5;
        (k.barFromGear ? g.Alpha : b.Alpha) = -0.5;
        SolveGearBarFix(*m, f, k.barFromGear);
        SCOPED_TRACE(::testing::Message() << k.barFromGear << " " << k.pointIsEndA);
        EXPECT_NEAR(k.barFromGear ? b.Angle : g.Angle, k.expected, 1e-12);
        EXPECT_EQ(k.barFromGear ? b.Omega : g.Omega, 1.5);
        EXPECT_EQ(k.barFromGear ? b.Alpha : g.Alpha, -0.5);
        if (k.barFromGear) {
            EXPECT_TRUE(b.AngleKnown && b.OmegaKnown && b.AlphaKnown && b.Solved);
            EXPECT_FALSE(g.Solved);
        } else {
            EXPECT_TRUE(g.OmegaKnown && g.AlphaKnown && g.PhaseKnown && g.Solved);
            EXPECT_EQ(g.Phase, 0);
            EXPECT_FALSE(b.Solved);
        }
    }
}

TEST(SolveGearBarFix, KeepsTheAngleOnTheTurnItHasReached) {
    // A bar that has turned five times keeps its accumulated angle: the raw
    // gear angle plus the fix angle is shifted by whole turns only.
    auto m = NewMechanism();
    const int p = AddPoint(*m, 0, 0, true);
    const int bar = AddBar(*m, p, AddPoint(*m, 50, 0, false), 5 * kTwoPi + 1.0);
    const int gear = AppendGear(*m, p, 20, 0.75);
    const int f = AppendGearFix(*m, gear, bar, p, 0.3);
    SolveGearBarFix(*m, f, true);
    EXPECT_NEAR(m->Bars[bar].Angle, 5 * kTwoPi + 1.05, 1e-9);

    // And the gear driven by that bar, with a phase kept from an earlier frame.
    m->Gears[gear].PhaseKnown = true;
    m->Gears[gear].Phase = 0.2;
    m->Gears[gear].Angle = 5 * kTwoPi + 0.9;
    SolveGearBarFix(*m, f, false);
    EXPECT_NEAR(m->Gears[gear].Angle, 5 * kTwoPi + 1.05 - 0.3 + 0.2, 1e-9);
}

TEST(SolveGearOnCarrier, RelativeGearAddsItsBarsMotionOthersOnlySolved) {
    auto m = NewMechanism();
    const int o = AddPoint(*m, 0, 0, true);
    const int bar = AddBar(*m, o, AddPoint(*m, 50, 0, false), 0);
    m->Bars[bar].Omega = 2;
    m->Bars[bar].Alpha = -1;
    const int rel = AppendGear(*m, o, 20, 0.5);
    GearRec& r = m->Gears[rel];
    r.IsRelative = true;
    r.RefBar = static_cast<Ref>(bar);
    r.RelOmega = 0.5;
    r.RelAlpha = 3;
    const int abs = AppendGear(*m, o, 20, 0.5);
    m->Gears[abs].Omega = 7;
    SolveGearOnCarrier(*m, rel);
    SolveGearOnCarrier(*m, abs);
    EXPECT_EQ(r.Omega, 2.5);
    EXPECT_EQ(r.Alpha, 2);
    EXPECT_TRUE(r.OmegaKnown && r.AlphaKnown && r.Solved);
    EXPECT_EQ(r.Angle, 0.5) << "the stepper advances the angle";
    const GearRec& a = m->Gears[abs];
    EXPECT_EQ(a.Omega, 7);
    EXPECT_TRUE(a.Solved);
    EXPECT_FALSE(a.OmegaKnown || a.AlphaKnown);
}

// Two gears A (centre O, fixed) and B (centre C, on the carrier OC).
struct Pair {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int o = 0, c = 0, carrier = 0, a = 0, b = 0;
    Pair(double ra, double rb, double carrierAngle = 0) {
        o = AddPoint(*m, 0, 0, true);
        c = AddPoint(*m, 40 * std::cos(carrierAngle), 40 * std::sin(carrierAngle), false);
        carrier = AddBar(*m, o, c, carrierAngle);
        a = AppendGear(*m, o, ra);
        b = AppendGear(*m, c, rb);
    }
    GearRec& A() { return m->Gears[a]; }
    GearRec& B() { return m->Gears[b]; }
    BarRec& Carrier() { return m->Bars[carrier]; }
    void MakeRelative(GearRec& g) {
        g.IsRelative = true;
        g.RefBar = static_cast<Ref>(carrier);
    }
};

TEST(SolveGearPairCarrier, CarrierSpeedWorkedByHand) {
    struct Case {
        int caseNo;
        bool external;
        double ra, rb, wa, wb;  // effective: relative to the carrier where the case says
        double carrier, absolute;  // carrier speed; absolute speed of the relative gear
    };
    // Each worked from rolling without slip at the pitch point, the carrier
    // carrying B's centre at RA + RB (external) or RA - RB (internal) from A's:
    // - external 20/20 both at w: the pair turns as one, the carrier at w;
    // - external, A (20) held, B (10) at 3: B's point on A is at rest, so its
    //   centre, 10 further out, moves at 10*3 = 30 = 30*wc, wc = 1;
    // - case 2, A (20) held, B (10) at -2 on the carrier: the same rolling,
    //   absolute wB = wc*30/10 = wc - 2 gives wc = -1, B absolutely -3;
    // - case 3 mirrors it with A the rolling gear;
    // - internal, ring A (40) held, planet B (10) at -3: its point on the ring
    //   is at rest, its centre (at 30) moves at 30 = 30*wc, wc = 1; with B
    //   given as -4 on the carrier it is the same motion (case 2);
    // - case 3 internal, planet B (10) held, ring A (40) at +1 on the carrier:
    //   the pitch points move alike, 10*(0 - wc) = 40*(1) relative to the
    //   carrier, wc = -4 and the ring absolutely -3.
    const Case cases[] = {
        {1, true, 20, 20, 1.5, 1.5, 1.5, 0},
        {1, true, 20, 10, 0, 3, 1, 0},
        {2, true, 20, 10, 0, -2, -1, -3},
        {3, true, 10, 20, -2, 0, -1, -3},
        {1, false, 40, 10, 0, -3, 1, 0},
        {2, false, 40, 10, 0, -4, 1, -3},
        {3, false, 40, 10, 1, 0, -4, -3},
    };
    for (const Case& k : cases) {
        Pair p(k.ra, k.rb);
        if (k.caseNo == 2) p.MakeRelative(p.B());
        if (k.caseNo == 3) p.MakeRelative(p.A());
        (p.A().IsRelative ? p.A().RelOmega : p.A().Omega) = k.wa;
        (p.A().IsRelative ? p.A().RelAlpha : p.A().Alpha) = 3 * k.wa;
        (p.B().IsRelative ? p.B().RelOmega : p.B().Omega) = k.wb;
        (p.B().IsRelative ? p.B().RelAlpha : p.B().Alpha) = 3 * k.wb;
        SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, k.caseNo, k.external, 0);
        SCOPED_TRACE(::testing::Message() << "case " << k.caseNo << " external " << k.external);
        const BarRec& c = p.Carrier();
        EXPECT_NEAR(c.Omega, k.carrier, 1e-12);
        EXPECT_NEAR(c.Alpha, 3 * k.carrier, 1e-12);
        EXPECT_TRUE(c.AngleKnown && c.OmegaKnown && c.AlphaKnown);
        EXPECT_FALSE(c.Solved);
        if (k.caseNo != 1) {
            const GearRec& g = k.caseNo == 2 ? p.B() : p.A();
            EXPECT_NEAR(g.Omega, k.absolute, 1e-12);
            EXPECT_NEAR(g.Alpha, 3 * k.absolute, 1e-12);
            EXPECT_TRUE(g.OmegaKnown && g.AlphaKnown);
        }
    }
}

TEST(SolveGearPairCarrier, OffsetFromThePlannedFrameKeepsTheDrawnCarrierAngle) {
    for (bool external : {true, false}) {
        Pair p(40, 15, 0.9);
        p.A().Angle = 0.35;
        p.B().Angle = -1.2;
        const double offset = p.Carrier().Angle - GearPairCarrierAngle(*p.m, p.a, p.b, external);
        SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, 1, external, offset);
        EXPECT_NEAR(p.Carrier().Angle, 0.9, 1e-12) << external;
    }
}

TEST(SolveGearPairCarrier, OtherCaseValuesChangeNothing) {
    for (int caseNo : {0, 4, -1}) {
        Pair p(20, 10, 0.5);
        p.A().Omega = 1;
        p.B().Omega = 2;
        SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, caseNo, true, 0.25);
        const BarRec& c = p.Carrier();
        EXPECT_EQ(c.Angle, 0.5);
        EXPECT_EQ(c.Omega, 0);
        EXPECT_FALSE(c.AngleKnown || c.OmegaKnown || c.AlphaKnown);
        EXPECT_FALSE(p.A().OmegaKnown || p.B().OmegaKnown);
    }
}

// A gear of radius 0 and an internal mesh of two equal radii transmit nothing:
// the driven member stands still in the frame it is carried in (the ground, or
// the carrier), and a carrier found from such a pair keeps its drawn angle
// without turning. Every value stays finite.
TEST(GearDegenerateRadii, FiniteAndTransmitNothing) {
    auto finite = [](const Mechanism& m) {
        for (const GearRec& g : m.Gears)
            if (!std::isfinite(g.Angle) || !std::isfinite(g.Omega) ||
                !std::isfinite(g.Alpha) || !std::isfinite(g.Phase))
                return false;
        for (const BarRec& b : m.Bars)
            if (!std::isfinite(b.Angle) || !std::isfinite(b.Omega) || !std::isfinite(b.Alpha))
                return false;
        return true;
    };
    struct MeshCase {
        double r1, r2;
        bool onCarrier;
        double omega2;  // with g1 at 2 and the carrier at 0.5
    };
    const MeshCase meshes[] = {
        {20, 0, false, 0}, {0, 20, false, 0}, {0, 0, false, 0},
        {20, 0, true, 0.5}, {0, 0, true, 0.5}, {20, 1e-300, false, 0},
    };
    for (const MeshCase& k : meshes) {
        for (bool external : {true, false}) {
            Pair p(k.r1, k.r2);
            p.A().Omega = 2;
            p.A().Alpha = 2;
            p.A().Angle = 3;
            p.B().Angle = 0.6;
            p.Carrier().Omega = 0.5;
            p.Carrier().Alpha = 0.5;
            for (int frame = 0; frame < 2; ++frame) {
                if (k.onCarrier)
                    SolveGearMeshOnCarrier(*p.m, p.a, p.b, p.carrier, external);
                else
                    SolveGearMesh(*p.m, p.a, p.b, external);
            }
            SCOPED_TRACE(::testing::Message() << k.r1 << "/" << k.r2 << " carrier " << k.onCarrier
                                            << " external " << external);
            EXPECT_TRUE(finite(*p.m));
            EXPECT_EQ(p.B().Omega, k.omega2);
            EXPECT_EQ(p.B().Alpha, k.omega2);
            EXPECT_NEAR(p.B().Angle, 0.6, 1e-12);
        }
    }

    struct PairCase {
        int caseNo;
        bool external;
        double ra, rb;
    };
    const PairCase pairs[] = {
        {1, false, 30, 30}, {1, false, 30, 30 + 1e-13}, {1, true, 0, 0},
        {2, false, 30, 30}, {3, false, 30, 30},  // these divide by a radius: defined
        {2, true, 0, 10}, {2, false, 0, 10}, {3, true, 10, 0}, {3, false, 10, 0},
    };
    for (const PairCase& k : pairs) {
        Pair p(k.ra, k.rb, 0.8);
        if (k.caseNo == 2) p.MakeRelative(p.B());
        if (k.caseNo == 3) p.MakeRelative(p.A());
        p.A().Angle = 1.1;
        p.B().Angle = -0.4;
        p.A().Omega = p.A().RelOmega = 2;
        p.B().Omega = p.B().RelOmega = 3;
        p.A().Alpha = p.A().RelAlpha = 2;
        p.B().Alpha = p.B().RelAlpha = 3;
        const double e = GearPairCarrierAngle(*p.m, p.a, p.b, k.external);
        SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, k.caseNo, k.external, 0.8 - e);
        SCOPED_TRACE(::testing::Message() << "case " << k.caseNo << " external " << k.external
                                        << " " << k.ra << "/" << k.rb);
        EXPECT_TRUE(finite(*p.m));
        EXPECT_NEAR(p.Carrier().Angle, 0.8, 1e-12);
        const bool degenerate = !(k.caseNo > 1 && k.ra == k.rb && k.ra != 0);
        if (degenerate) {
            EXPECT_EQ(p.Carrier().Omega, 0);
            EXPECT_EQ(p.Carrier().Alpha, 0);
        }
    }
}

// --------------------------------------------- derivatives along the motion

// One value of the mechanism and the value the solvers give as its rate.
struct Channel {
    std::string name;
    std::function<double(const Mechanism&)> value, rate;
};

std::vector<Channel> GearChannels(const std::string& name, int g) {
    return {
        {name + " angle", [g](const Mechanism& m) { return m.Gears[g].Angle; },
         [g](const Mechanism& m) { return m.Gears[g].Omega; }},
        {name + " omega", [g](const Mechanism& m) { return m.Gears[g].Omega; },
         [g](const Mechanism& m) { return m.Gears[g].Alpha; }},
    };
}

std::vector<Channel> BarChannels(const std::string& name, int b) {
    return {
        {name + " angle", [b](const Mechanism& m) { return m.Bars[b].Angle; },
         [b](const Mechanism& m) { return m.Bars[b].Omega; }},
        {name + " omega", [b](const Mechanism& m) { return m.Bars[b].Omega; },
         [b](const Mechanism& m) { return m.Bars[b].Alpha; }},
    };
}

std::vector<Channel> PointChannels(const std::string& name, int p) {
    return {
        {name + " x", [p](const Mechanism& m) { return m.Points[p].X; },
         [p](const Mechanism& m) { return m.Points[p].Vx; }},
        {name + " y", [p](const Mechanism& m) { return m.Points[p].Y; },
         [p](const Mechanism& m) { return m.Points[p].Vy; }},
        {name + " vx", [p](const Mechanism& m) { return m.Points[p].Vx; },
         [p](const Mechanism& m) { return m.Points[p].Ax; }},
        {name + " vy", [p](const Mechanism& m) { return m.Points[p].Vy; },
         [p](const Mechanism& m) { return m.Points[p].Ay; }},
    };
}

// Runs `frame(t)` (drive the inputs, then solve, as one replayed tick) over
// t = 0..12 in steps h and compares each channel's rate with the central difference
// of its value (truncation error about h^2/6 of the third derivative, well
// below the tolerance; a wrong term gives errors of order 1). A jump of a
// whole turn in an angle fails the comparison too.
void CheckAlongMotion(Mechanism& m, const std::function<void(double)>& frame,
                      const std::vector<Channel>& channels) {
    const double h = 5e-4;
    const int steps = 24000;  // t = 0..12
    std::vector<std::vector<double>> values(channels.size()), rates(channels.size());
    for (int i = 0; i <= steps; ++i) {
        frame(i * h);
        for (std::size_t k = 0; k < channels.size(); ++k) {
            values[k].push_back(channels[k].value(m));
            rates[k].push_back(channels[k].rate(m));
        }
    }
    for (std::size_t k = 0; k < channels.size(); ++k) {
        double scale = 1;  // errors are measured against the largest rate of the run
        for (double r : rates[k]) scale = std::max(scale, std::fabs(r));
        double worst = 0;
        int at = 0;
        for (int i = 1; i < steps; ++i) {
            const double diff = (values[k][i + 1] - values[k][i - 1]) / (2 * h);
            const double err = std::fabs(diff - rates[k][i]) / scale;
            if (err > worst) worst = err, at = i;
        }
        EXPECT_LT(worst, 1e-5) << channels[k].name << " at step " << at;
        EXPECT_GT(std::fabs(values[k][steps] - values[k][0]) + std::fabs(rates[k][steps]), 0)
            << channels[k].name << " never moved";
    }
}

const Motion kCarrierMotion{0.4, 1.1, 0.5, 1.3};  // about two turns in 12
const Motion kGearMotion{-0.2, 2.3, 0.7, 0.9};    // about four turns
const Motion kRelMotion{0.1, -1.7, 0.4, 2.1};

TEST(GearSolvers, MeshesMatchDifferencesOverSeveralTurns) {
    for (bool external : {true, false}) {
        for (bool onCarrier : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "external " << external << " carrier " << onCarrier);
            Pair p(15, 35, 0.3);
            p.B().Angle = 2.0;
            auto channels = GearChannels("driven", p.b);
            CheckAlongMotion(*p.m, [&](double t) {
                Drive(p.A(), kGearMotion, t);
                if (onCarrier) {
                    Drive(p.Carrier(), kCarrierMotion, t);
                    SolveGearMeshOnCarrier(*p.m, p.a, p.b, p.carrier, external);
                } else {
                    SolveGearMesh(*p.m, p.a, p.b, external);
                }
            }, channels);
        }
    }
}

TEST(GearSolvers, PlanetaryTrainMatchesDifferencesOverSeveralTurns) {
    Planetary p;
    auto channels = GearChannels("planet", p.planet);
    for (auto& ch : GearChannels("ring", p.ring)) channels.push_back(ch);
    for (auto& ch : PointChannels("planet centre", p.c)) channels.push_back(ch);
    CheckAlongMotion(*p.m, [&](double t) {
        Drive(p.m->Bars[p.carrier], kCarrierMotion, t);
        Drive(p.m->Gears[p.sun], kGearMotion, t);
        p.Solve();
    }, channels);
}

TEST(GearSolvers, GearBarFixMatchesDifferencesBothWays) {
    for (bool barFromGear : {false, true}) {
        for (bool pointIsEndA : {true, false}) {
            SCOPED_TRACE(::testing::Message() << barFromGear << " " << pointIsEndA);
            auto m = NewMechanism();
            const int o = AddPoint(*m, 0, 0, true);
            const int far = AddPoint(*m, 50 * std::cos(0.6), 50 * std::sin(0.6), false);
            const int bar = pointIsEndA ? AddBar(*m, o, far, 0.6) : AddBar(*m, far, o, 0.6 + kPi);
            const int gear = AppendGear(*m, o, 20, 0.1);
            const int f = AppendGearFix(*m, gear, bar, o, 0.5);
            std::vector<Channel> channels;
            if (barFromGear) {
                channels = BarChannels("bar", bar);
                for (auto& ch : PointChannels("bar end", far)) channels.push_back(ch);
            } else {
                channels = GearChannels("gear", gear);
            }
            CheckAlongMotion(*m, [&](double t) {
                if (barFromGear) {
                    Drive(m->Gears[gear], kGearMotion, t);
                    SolveGearBarFix(*m, f, true);
                    SolveBarEnd(*m, bar, bar, o, far, 0);
                } else {
                    Drive(m->Bars[bar], kCarrierMotion, t);
                    SolveGearBarFix(*m, f, false);
                }
            }, channels);
        }
    }
}

TEST(GearSolvers, RelativeGearMatchesDifferences) {
    Pair p(20, 10);
    p.MakeRelative(p.A());
    auto channels = GearChannels("gear", p.a);
    CheckAlongMotion(*p.m, [&](double t) {
        Drive(p.Carrier(), kCarrierMotion, t);
        // Absolute angle of a gear turning on the bar: the bar's plus its own.
        p.A().Angle = kCarrierMotion.angle(t) + kRelMotion.angle(t);
        p.A().RelOmega = kRelMotion.omega(t);
        p.A().RelAlpha = kRelMotion.alpha(t);
        SolveGearOnCarrier(*p.m, p.a);
    }, channels);
}

// The carrier of a meshing pair. The absolute angle of a gear driven relative
// to the carrier is what the stepper integrates from its absolute speed; here
// it is built from the carrier angle that the mesh implies (worked out from
// RB(thB - thc) = -/+ RA(thA - thc) with the relative gear's own turn psi), so
// that the inputs are one consistent motion.
TEST(GearSolvers, PairCarrierMatchesDifferencesInEveryCase) {
    const double ra = 30, rb = 12;
    for (bool external : {true, false}) {
        for (int caseNo : {1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << "case " << caseNo << " external " << external);
            Pair p(ra, rb, 0.7);
            if (caseNo == 2) p.MakeRelative(p.B());
            if (caseNo == 3) p.MakeRelative(p.A());
            GearRec* rel = caseNo == 2 ? &p.B() : caseNo == 3 ? &p.A() : nullptr;
            auto drive = [&](double t) {
                const double psi = kRelMotion.angle(t);
                const double s = external ? 1.0 : -1.0;
                if (caseNo == 1) {
                    Drive(p.A(), kGearMotion, t);
                    Drive(p.B(), kRelMotion, t);
                } else if (caseNo == 2) {
                    Drive(p.A(), kGearMotion, t);
                    p.B().Angle = kGearMotion.angle(t) + s * rb / ra * psi + psi;
                } else {
                    Drive(p.B(), kGearMotion, t);
                    p.A().Angle = kGearMotion.angle(t) + s * ra / rb * psi + psi;
                }
                if (rel) {
                    rel->RelOmega = kRelMotion.omega(t);
                    rel->RelAlpha = kRelMotion.alpha(t);
                }
            };
            drive(0);
            const double offset =
                p.Carrier().Angle - GearPairCarrierAngle(*p.m, p.a, p.b, external);
            auto channels = BarChannels("carrier", p.carrier);
            for (auto& ch : PointChannels("carried centre", p.c)) channels.push_back(ch);
            if (rel) {
                const int g = rel == &p.A() ? p.a : p.b;
                // The relative gear's absolute motion against its absolute angle.
                for (auto& ch : GearChannels("relative gear", g)) channels.push_back(ch);
            }
            CheckAlongMotion(*p.m, [&](double t) {
                drive(t);
                SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, caseNo, external, offset);
                SolveBarEnd(*p.m, p.carrier, p.carrier, p.o, p.c, 0);
            }, channels);
        }
    }
}

// Gear A is driven relative to a turning bar other than the carrier, so its
// absolute speed (bar's plus its own) is what meshes with B; the carrier's
// speed must still be the rate of the carrier angle that the absolute gear
// angles give.
TEST(GearSolvers, PairCarrierWithAGearRelativeToAnotherTurningBar) {
    for (bool external : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "external " << external);
        Pair p(30, 12, 0.7);
        const int other = AddBar(*p.m, p.o, AddPoint(*p.m, 0, 50, false), kHalfPi);
        p.A().IsRelative = true;
        p.A().RefBar = static_cast<Ref>(other);
        auto drive = [&](double t) {
            Drive(p.m->Bars[other], kCarrierMotion, t);
            p.A().Angle = kCarrierMotion.angle(t) + kRelMotion.angle(t);
            p.A().RelOmega = kRelMotion.omega(t);
            p.A().RelAlpha = kRelMotion.alpha(t);
            Drive(p.B(), kGearMotion, t);
        };
        drive(0);
        const double offset = p.Carrier().Angle - GearPairCarrierAngle(*p.m, p.a, p.b, external);
        CheckAlongMotion(*p.m, [&](double t) {
            drive(t);
            SolveGearOnCarrier(*p.m, p.a);  // the step that made A known
            SolveGearPairCarrier(*p.m, p.a, p.b, p.carrier, 1, external, offset);
        }, BarChannels("carrier", p.carrier));
    }
}

}  // namespace
}  // namespace tavolin
