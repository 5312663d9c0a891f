// The bar through two known points and the RRR dyad: hand-worked closures,
// the tolerance band, failure leaving the tables alone, the drawn assembly
// reproduced, and velocities and accelerations against central differences of
// the solvers' own positions along a driven motion.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/analysis/dyad_revolute.h"
#include "core/model/predicates.h"
#include "dyad_test_util.h"
#include "core/model/queries.h"

namespace tavolin {
namespace {

using namespace dyadtest;

// ---- RRR dyad ----

struct TriangleCase {
    double rx;       // R = (rx, 0), P = (0, 0)
    double l1, l2;   // bar lengths P-Q and Q-R
    int branch;
    bool closes;
    double theta1;   // expected direction P -> Q when it closes
};

TEST(SolveDyadRRR, ClosesWithinOnePartInAThousand) {
    const double crank = std::atan(std::sqrt(5.0) / 2);
    const TriangleCase cases[] = {
        {4, 3, 3, +1, true, crank},     // Q = (2, sqrt 5), on the left of P -> R
        {4, 3, 3, -1, true, -crank},    // Q = (2, -sqrt 5)
        {10, 5, 5, +1, true, 0},        // stretched exactly: Q on the segment
        // 0.9995 D: the circles miss each other, the root's |.| keeps the
        // position defined: tan(t1/2) = sqrt(|Ax^2 - C^2|) / (C + Ax) with
        // Ax = 100, C = 100.049975.
        {10, 5, 4.995, +1, true, 0.0316082889},
        {10, 5, 4.98, +1, false, 0},    // 0.998 D
        // |l1 - l2| = 1.0005 D, folded: Ax = 6, C = 6.00199975.
        {1, 3, 3 - 1.0005, +1, true, 0.0258146905},
        {1, 3, 3 - 1.002, +1, false, 0},
    };
    for (const TriangleCase& c : cases) {
        auto m = NewMechanism();
        const int p = AddPoint(*m, 0, 0, true), q = AddPoint(*m, 7, 7), r = AddPoint(*m, c.rx, 0, true);
        const int b1 = AddBar(*m, p, q, c.l1), b2 = AddBar(*m, r, q, c.l2);
        SolveDyadRRR(*m, b1, b2, p, q, r, c.branch);
        const auto label = ::testing::Message() << c.rx << " " << c.l1 << " " << c.l2 << " " << c.branch;
        EXPECT_EQ(m->AssemblyFailed, !c.closes) << label;
        if (!c.closes) {
            EXPECT_EQ(m->FailureRecord.Kind, kFailDyadRRR) << label;
            continue;
        }
        const double th = std::remainder(m->Bars[b1].Angle, kTwoPi);
        EXPECT_NEAR(th, c.theta1, 1e-9) << label;
        const PointRec& Q = m->Points[q];
        EXPECT_NEAR(Q.X, c.l1 * std::cos(th), 1e-9) << label;
        EXPECT_NEAR(Q.Y, c.l1 * std::sin(th), 1e-9) << label;
        // Bar 2 points from R towards Q.
        EXPECT_NEAR(std::remainder(m->Bars[b2].Angle - std::atan2(Q.Y, Q.X - c.rx), kTwoPi), 0, 1e-9) << label;
        EXPECT_TRUE(Q.Known && m->Bars[b1].Solved && m->Bars[b2].Solved) << label;
    }
}

// When one assembly has bar 1 pointing along -x from P, the half-angle
// substitution of the other assembly meets 0/0. Both assemblies must still
// close: one is Q' = P - (l1, 0), the other its mirror image in the line P R.
TEST(SolveDyadRRR, BothAssembliesCloseWhenOneHasBarOnePointingAlongMinusX) {
    struct Case { double px, py, rx, ry, l1; };
    const Case cases[] = {
        {23, -20, 3, 0, 20},   // Q' = (3, -20), its mirror (23, 0)
        {10, 0, 4, 8, 10},     // Q' = (0, 0)
        {-2, 5, -9, -1, 4.5},
    };
    for (const Case& c : cases) {
        const double qx1 = c.px - c.l1, qy1 = c.py;
        const double l2 = std::hypot(qx1 - c.rx, qy1 - c.ry);
        // Mirror Q' in the line through P and R.
        const double ux = c.rx - c.px, uy = c.ry - c.py, uu = ux * ux + uy * uy;
        const double t = ((qx1 - c.px) * ux + (qy1 - c.py) * uy) / uu;
        const double fx = c.px + t * ux, fy = c.py + t * uy;
        const double qx2 = 2 * fx - qx1, qy2 = 2 * fy - qy1;
        double got[2][2];
        for (int k = 0; k < 2; ++k) {
            auto m = NewMechanism();
            const int p = AddPoint(*m, c.px, c.py, true), q = AddPoint(*m, c.px, c.py + 1);
            const int r = AddPoint(*m, c.rx, c.ry, true);
            const int b1 = AddBar(*m, p, q, c.l1), b2 = AddBar(*m, r, q, l2);
            SolveDyadRRR(*m, b1, b2, p, q, r, k == 0 ? 1 : -1);
            ASSERT_FALSE(m->AssemblyFailed);
            got[k][0] = m->Points[q].X;
            got[k][1] = m->Points[q].Y;
            EXPECT_NEAR(std::hypot(got[k][0] - c.px, got[k][1] - c.py), c.l1, 1e-9);
            EXPECT_NEAR(std::hypot(got[k][0] - c.rx, got[k][1] - c.ry), l2, 1e-9);
        }
        const bool firstIsQ1 = std::hypot(got[0][0] - qx1, got[0][1] - qy1) < 1e-9;
        const double* a = firstIsQ1 ? got[0] : got[1];
        const double* b = firstIsQ1 ? got[1] : got[0];
        EXPECT_NEAR(a[0], qx1, 1e-9);
        EXPECT_NEAR(a[1], qy1, 1e-9);
        EXPECT_NEAR(b[0], qx2, 1e-9);
        EXPECT_NEAR(b[1], qy2, 1e-9);
    }
}

TEST(SolveDyadRRR, FailureRecordsTheGroupAndChangesNothingElse) {
    auto m = NewMechanism();
    const int p = AddPoint(*m, 0, 0, true), q = AddPoint(*m, 1, 1), r = AddPoint(*m, 10, 0, true);
    m->Points[p].Vx = 0.5;
    const int b1 = AddBar(*m, p, q, 3), b2 = AddBar(*m, q, r, 4);
    m->Bars[b1].Omega = 0.25;
    m->FailureRecord.Ref6 = 9;  // left by an earlier failure
    const auto before = std::make_unique<Mechanism>(*m);
    SolveDyadRRR(*m, b1, b2, p, q, r, -1);
    EXPECT_TRUE(m->AssemblyFailed);
    const FailureRec& f = m->FailureRecord;
    EXPECT_EQ(f.Kind, kFailDyadRRR);
    EXPECT_EQ(f.Ref1, b1);
    EXPECT_EQ(f.Ref2, b2);
    EXPECT_EQ(f.Ref3, p);
    EXPECT_EQ(f.Ref4, q);
    EXPECT_EQ(f.Ref5, r);
    EXPECT_EQ(f.Ref6, 0);
    ExpectSameTables(*before, *m);
}

TEST(SolveDyadRRR, BarsInLineTurnNotAndQMovesWithP) {
    // Stretched (Q between P and R) and folded (Q beyond R): den = 0.
    struct Case {
        double rx, l1, l2;
    };
    for (const Case c : {Case{10, 5, 5}, Case{2, 3, 1}}) {
        auto m = NewMechanism();
        const int p = AddPoint(*m, 0, 0), q = AddPoint(*m, 1, 1), r = AddPoint(*m, c.rx, 0);
        SetPointMotion(*m, p, {0, 0, 0.3, -0.2, 1.5, 0.7});
        SetPointMotion(*m, r, {c.rx, 0, -0.4, 0.9, -2, 3});
        const int b1 = AddBar(*m, p, q, c.l1), b2 = AddBar(*m, r, q, c.l2);
        SolveDyadRRR(*m, b1, b2, p, q, r, 1);
        ASSERT_FALSE(m->AssemblyFailed);
        const PointRec& Q = m->Points[q];
        EXPECT_NEAR(Q.X, c.l1, 1e-9);
        EXPECT_NEAR(Q.Y, 0, 1e-9);
        for (int b : {b1, b2}) {
            EXPECT_EQ(m->Bars[b].Omega, 0);
            EXPECT_EQ(m->Bars[b].Alpha, 0);
        }
        EXPECT_EQ(Q.Vx, 0.3);
        EXPECT_EQ(Q.Vy, -0.2);
        EXPECT_EQ(Q.Ax, 1.5);
        EXPECT_EQ(Q.Ay, 0.7);
    }
}

// A point of a body turning about the origin at omega, alpha: its position,
// velocity and acceleration.
std::array<double, 6> Turning(double x, double y, double w, double a) {
    return {x, y, -w * y, w * x, -a * y - w * w * x, a * x - w * w * y};
}

// P and R on one body turning about the origin, Q the third corner of a rigid
// triangle with them: Q moves with the body and both bars turn with it. Bar
// 2 (R -> Q) is within 1e-6 of vertical, where its angle is taken as exactly
// vertical: the rates must still be those of the true direction.
TEST(SolveDyadRRR, RatesOfANearlyVerticalBarAreThoseOfItsTrueDirection) {
    const double w = 1.7, al = -0.6;
    for (const double dx : {0.0, 4e-7, -9e-7, 1e-6, 3e-6}) {
        const double px = 3, py = 0.5, rx = 0.2, ry = -0.1, qx = rx + dx, qy = 4;
        auto m = NewMechanism();
        const int p = AddPoint(*m, px, py), q = AddPoint(*m, 1, 1), r = AddPoint(*m, rx, ry);
        SetPointMotion(*m, p, Turning(px, py, w, al));
        SetPointMotion(*m, r, Turning(rx, ry, w, al));
        const int b1 = AddBar(*m, p, q, std::hypot(qx - px, qy - py));
        const int b2 = AddBar(*m, r, q, std::hypot(qx - rx, qy - ry));
        SolveDyadRRR(*m, b1, b2, p, q, r, -1);  // Q on the right of P -> R
        ASSERT_FALSE(m->AssemblyFailed);
        const PointRec& Q = m->Points[q];
        const auto e = Turning(Q.X, Q.Y, w, al);
        const auto label = ::testing::Message() << "dx " << dx;
        EXPECT_NEAR(Q.X, qx, 1e-12) << label;
        EXPECT_NEAR(Q.Y, qy, 1e-12) << label;
        EXPECT_NEAR(Q.Vx, e[2], 1e-12) << label;
        EXPECT_NEAR(Q.Vy, e[3], 1e-12) << label;
        EXPECT_NEAR(Q.Ax, e[4], 1e-12) << label;
        EXPECT_NEAR(Q.Ay, e[5], 1e-12) << label;
        for (int b : {b1, b2}) {
            EXPECT_NEAR(m->Bars[b].Omega, w, 1e-12) << label;
            EXPECT_NEAR(m->Bars[b].Alpha, al, 1e-12) << label;
        }
    }
}

TEST(SolveDyadRRR, AngleFollowsEndAToEndBWhileQIsPlacedFromP) {
    // P is bar 1's EndB: Angle is theta1 + pi but Q still lies along theta1.
    auto m = NewMechanism();
    const int p = AddPoint(*m, 0, 0, true), q = AddPoint(*m, 2, 2), r = AddPoint(*m, 4, 0, true);
    const int b1 = AddBar(*m, q, p, 3), b2 = AddBar(*m, q, r, 3);
    const double crank = std::atan(std::sqrt(5.0) / 2);
    SolveDyadRRR(*m, b1, b2, p, q, r, 1);
    EXPECT_NEAR(m->Points[q].X, 2, 1e-12);
    EXPECT_NEAR(m->Points[q].Y, std::sqrt(5.0), 1e-12);
    // Against the drawn angles (from Q): unwrapping keeps them next to the drawing.
    EXPECT_NEAR(m->Bars[b1].Angle, crank + kPi, 1e-12);
    EXPECT_NEAR(m->Bars[b2].Angle, -crank, 1e-12);
}

// Rule of the planner: branch +1 exactly when R lies on the right of P -> Q.
int DrawnBranch(const Mechanism& m, int p, int q, int r) { return PointSide(m, p, q, r) ? 1 : -1; }

TEST(SolveDyadRRR, FirstFrameReproducesTheDrawing) {
    struct Drawing {
        double px, py, qx, qy, rx, ry;
        bool pIsEndB, rIsEndB, qOnBar1Arbitrary;
    };
    const Drawing drawings[] = {
        {0, 0, 2, 3, 5, 1, false, false, false},
        {0, 0, 2, -3, 5, 1, false, true, false},   // mirrored
        {1, 4, -2, 1, 3, -2, true, false, false},
        {-3, 1, 0.5, 0.2, 4, 6, true, true, true},
        {2, 2, 2.0000001, 7, -3, 2, false, false, true},  // P -> Q vertical
        {0, 0, -1, -4, -6, -2, true, false, true},
    };
    for (const Drawing& d : drawings) {
        auto m = NewMechanism();
        const int p = AddPoint(*m, d.px, d.py, true), q = AddPoint(*m, d.qx, d.qy);
        const int r = AddPoint(*m, d.rx, d.ry, true);
        int b1;
        if (d.qOnBar1Arbitrary) {
            // Bar 1 runs on past Q to a far end of its own; Q is carried by it.
            const int far = AddPoint(*m, d.px + 1.6 * (d.qx - d.px), d.py + 1.6 * (d.qy - d.py));
            b1 = d.pIsEndB ? AddBar(*m, far, p) : AddBar(*m, p, far);
            AddArbPoint(*m, b1, q);
        } else {
            b1 = d.pIsEndB ? AddBar(*m, q, p) : AddBar(*m, p, q);
        }
        const int b2 = d.rIsEndB ? AddBar(*m, q, r) : AddBar(*m, r, q);
        const double drawn1 = m->Bars[b1].Angle, drawn2 = m->Bars[b2].Angle;
        const int branch = DrawnBranch(*m, p, q, r);
        m->Points[q].X = m->Points[q].Y = 0;
        SolveDyadRRR(*m, b1, b2, p, q, r, branch);
        ASSERT_FALSE(m->AssemblyFailed);
        EXPECT_NEAR(m->Points[q].X, d.qx, 1e-9) << d.qx << "," << d.qy;
        EXPECT_NEAR(m->Points[q].Y, d.qy, 1e-9) << d.qx << "," << d.qy;
        // The drawing counts a bar within 1e-6 of vertical as vertical.
        EXPECT_NEAR(m->Bars[b1].Angle, drawn1, 1e-7) << d.qx << "," << d.qy;
        EXPECT_NEAR(m->Bars[b2].Angle, drawn2, 1e-7) << d.qx << "," << d.qy;
    }
}

// A four-bar group driven along a smooth motion: P on a crank about (0, 0)
// turning with varying speed, R wandering about (3.5, 0); bar 1 (P-Q, 4 long)
// and bar 2 (R-Q, 3 long) drawn either way round, Q possibly carried by bar 1
// away from its ends.
struct FourBar {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int p = 0, q = 0, r = 0, b1 = 0, b2 = 0;
    double crank = 1, ground = 3.5, wobble = 0.2;

    FourBar(bool pIsEndB, bool qArbitrary, bool rIsEndB, double l1 = 4, double l2 = 3) {
        p = AddPoint(*m, 1, 0);
        q = AddPoint(*m, 0, 0);
        r = AddPoint(*m, ground, 0);
        if (qArbitrary) {
            const int far = AddPoint(*m, 0, 0);
            b1 = pIsEndB ? AddBar(*m, far, p, l1 + 2) : AddBar(*m, p, far, l1 + 2);
            AppendArbPoint(*m, q, b1, pIsEndB ? 2 : l1, m->Bars[b1].EndA);
        } else {
            b1 = pIsEndB ? AddBar(*m, q, p, l1) : AddBar(*m, p, q, l1);
        }
        b2 = rIsEndB ? AddBar(*m, q, r, l2) : AddBar(*m, r, q, l2);
    }
    // Crank angle 0.3 + dir (t + 0.3 sin t): a full turn every 2 pi.
    void Drive(double t, double dir) {
        const double phi = 0.3 + dir * (t + 0.3 * std::sin(t));
        SetPointMotion(*m, p, OnCircle(0, 0, crank, phi, dir * (1 + 0.3 * std::cos(t)), -dir * 0.3 * std::sin(t)));
        const double s = std::sin(1.3 * t), c = std::cos(1.3 * t), s2 = std::sin(0.7 * t), c2 = std::cos(0.7 * t);
        SetPointMotion(*m, r, {ground + wobble * s, wobble * c2, wobble * 1.3 * c, -wobble * 0.7 * s2,
                               -wobble * 1.69 * s, -wobble * 0.49 * c2});
    }
};

TEST(SolveDyadRRR, RatesMatchDifferencesOverAFullTurn) {
    struct Case {
        bool pIsEndB, qArbitrary, rIsEndB;
        int branch;
        double dir;
    };
    const Case cases[] = {
        {false, false, false, 1, 1},  {false, false, false, -1, 1}, {true, false, false, 1, -1},
        {false, true, true, -1, -1},  {true, true, false, -1, 1},   {true, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pIsEndB << c.qArbitrary << c.rIsEndB << " branch "
                                          << c.branch << " dir " << c.dir);
        FourBar f(c.pIsEndB, c.qArbitrary, c.rIsEndB);
        auto frame = [&](double t) {
            f.Drive(t, c.dir);
            SolveDyadRRR(*f.m, f.b1, f.b2, f.p, f.q, f.r, c.branch);
        };
        std::vector<Channel> ch = PointChannels(*f.m, f.q);
        ch.push_back(BarChannel(*f.m, f.b1));
        ch.push_back(BarChannel(*f.m, f.b2));
        CheckAlongMotion(*f.m, frame, ch, 0, kTwoPi);
        // Q stays on both circles.
        const PointRec &P = f.m->Points[f.p], &Q = f.m->Points[f.q], &R = f.m->Points[f.r];
        EXPECT_NEAR(std::hypot(Q.X - P.X, Q.Y - P.Y), 4, 1e-9);
        EXPECT_NEAR(std::hypot(Q.X - R.X, Q.Y - R.Y), 3, 1e-9);
    }
}

TEST(SolveDyadRRR, DoubleCrankAnglesStayContinuousOverThreeTurns) {
    // Ground 1 is the shortest bar: coupler and follower turn fully with the
    // crank, so after three turns every angle has grown by exactly 3 x 2 pi.
    for (int branch : {1, -1}) {
        FourBar f(false, false, false, 3.5, 3.2);
        f.crank = 3;
        f.ground = 1;
        f.wobble = 0;
        auto frame = [&](double t) {
            f.Drive(t, 1);
            SolveDyadRRR(*f.m, f.b1, f.b2, f.p, f.q, f.r, branch);
        };
        frame(0);
        const double start1 = f.m->Bars[f.b1].Angle, start2 = f.m->Bars[f.b2].Angle;
        CheckAlongMotion(*f.m, frame, {BarChannel(*f.m, f.b1), BarChannel(*f.m, f.b2)}, 0, 3 * kTwoPi);
        frame(3 * kTwoPi);
        EXPECT_NEAR(f.m->Bars[f.b1].Angle - start1, 3 * kTwoPi, 1e-6) << branch;
        EXPECT_NEAR(f.m->Bars[f.b2].Angle - start2, 3 * kTwoPi, 1e-6) << branch;
    }
}

TEST(SolveDyadRRR, FormWithRecordsGivesIdenticalResults) {
    FourBar a(true, true, false), b(true, true, false);
    const int arbQ = FindArbPoint(*b.m, b.q);
    ASSERT_GE(arbQ, 1);
    for (int i = 0; i < 200; ++i) {
        const double t = 0.05 * i;
        a.Drive(t, 1);
        b.Drive(t, 1);
        SolveDyadRRR(*a.m, a.b1, a.b2, a.p, a.q, a.r, -1);
        SolveDyadRRR(*b.m, b.b1, b.b2, b.p, b.q, b.r, -1, -1, arbQ, -1);
        ExpectSameTables(*a.m, *b.m);
        if (HasFailure()) return;
    }
}

// ---- Bar through two known points ----

// A bar in rigid motion: EndA at (1, -2) + (0.3 t, 0.1 t^2), angle psi(t).
struct RigidBar {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int ea = 0, eb = 0, bar = 0;
    double length = 5;
    double psi = 0, w = 0, a = 0, t = 0;

    RigidBar() {
        ea = AddPoint(*m, 0, 0);
        eb = AddPoint(*m, 0, 0);
        bar = AddBar(*m, ea, eb, length);
    }
    void At(double time) {
        t = time;
        psi = 0.5 + 2 * t + 0.4 * std::sin(1.5 * t);
        w = 2 + 0.6 * std::cos(1.5 * t);
        a = -0.9 * std::sin(1.5 * t);
    }
    // The motion of the spot at distance d from EndA.
    std::array<double, 6> Spot(double d) const {
        std::array<double, 6> s = OnCircle(1 + 0.3 * t, -2 + 0.1 * t * t, d, psi, w, a);
        s[2] += 0.3;
        s[3] += 0.2 * t;
        s[5] += 0.2;
        return s;
    }
};

TEST(SolveBarFromPoints, AngleAndRotationFromTwoPointsThenTheMissingEnds) {
    // Which two points are known: ends or carried points (distance, measured
    // from EndA or from EndB).
    struct Known {
        bool isEnd;
        double d;      // from EndA
        bool fromEndB; // a carried point's record counts from EndB
    };
    struct Case {
        Known k1, k2;
    };
    const Case cases[] = {
        {{true, 0, false}, {true, 5, false}},
        {{true, 0, false}, {false, 3.5, false}},
        {{false, 1.5, false}, {true, 5, false}},
        {{false, 1, true}, {false, 4, false}},
        {{false, 0.5, false}, {false, 2, true}},
    };
    for (const Case& c : cases) {
        RigidBar rb;
        rb.At(0.8);
        auto place = [&](const Known& k, bool first) {
            if (k.isEnd) return first ? rb.ea : rb.eb;
            const int p = AddPoint(*rb.m, 0, 0);
            AppendArbPoint(*rb.m, p, rb.bar, k.fromEndB ? rb.length - k.d : k.d, k.fromEndB ? rb.eb : rb.ea);
            return p;
        };
        const int p1 = place(c.k1, true), p2 = place(c.k2, false);
        SetPointMotion(*rb.m, p1, rb.Spot(c.k1.d));
        SetPointMotion(*rb.m, p2, rb.Spot(c.k2.d));
        const auto before = std::make_unique<Mechanism>(*rb.m);
        SolveBarFromPoints(*rb.m, rb.bar, p1, p2);
        const BarRec& b = rb.m->Bars[rb.bar];
        EXPECT_NEAR(std::remainder(b.Angle - rb.psi, kTwoPi), 0, 1e-12);
        EXPECT_NEAR(b.Omega, rb.w, 1e-12);
        EXPECT_NEAR(b.Alpha, rb.a, 1e-12);
        EXPECT_TRUE(b.AngleKnown && b.OmegaKnown && b.AlphaKnown && b.Solved);
        if (c.k1.isEnd && c.k2.isEnd) {
            // Both ends were known: no point is written.
            for (int i = 1; i <= rb.m->Points.count(); ++i)
                EXPECT_EQ(rb.m->Points[i].X, before->Points[i].X) << i;
            continue;
        }
        for (auto [end, d] : {std::pair<int, double>{rb.ea, 0.0}, {rb.eb, rb.length}}) {
            const std::array<double, 6> s = rb.Spot(d);
            const PointRec& E = rb.m->Points[end];
            EXPECT_NEAR(E.X, s[0], 1e-12);
            EXPECT_NEAR(E.Y, s[1], 1e-12);
            EXPECT_NEAR(E.Vx, s[2], 1e-12);
            EXPECT_NEAR(E.Vy, s[3], 1e-12);
            EXPECT_NEAR(E.Ax, s[4], 1e-11);
            EXPECT_NEAR(E.Ay, s[5], 1e-11);
            EXPECT_TRUE(E.Known);
        }
    }
}

TEST(SolveBarFromPoints, VerticalBarByTheMicroRule) {
    struct Case {
        double dx, dy, expected;
    };
    const Case cases[] = {
        {5e-7, 3, kHalfPi}, {-5e-7, -3, -kHalfPi}, {0, 0, kHalfPi}, {2e-6, -3, std::atan(-3 / 2e-6)},
    };
    for (const Case& c : cases) {
        auto m = NewMechanism();
        const int a = AddPoint(*m, 1, 1, true), b = AddPoint(*m, 1 + c.dx, 1 + c.dy, true);
        const int bar = AddBar(*m, a, b, 3);
        m->Bars[bar].Angle = 0;
        SolveBarFromPoints(*m, bar, a, b);
        EXPECT_NEAR(m->Bars[bar].Angle, c.expected, 1e-12) << c.dx << "," << c.dy;
    }
}

// A bar within 1e-6 of vertical on a turning body: its angle is taken as
// exactly vertical, its rotation and angular acceleration are the body's.
TEST(SolveBarFromPoints, RatesOfANearlyVerticalBarAreThoseOfItsTrueDirection) {
    const double w = -2.3, al = 0.9;
    for (const double dx : {0.0, 5e-7, -8e-7, 3e-6}) {
        for (const double dy : {3.0, -3.0}) {
            auto m = NewMechanism();
            const int a = AddPoint(*m, 1, 2), b = AddPoint(*m, 1 + dx, 2 + dy);
            SetPointMotion(*m, a, Turning(1, 2, w, al));
            SetPointMotion(*m, b, Turning(1 + dx, 2 + dy, w, al));
            const int bar = AddBar(*m, a, b, std::hypot(dx, dy));
            SolveBarFromPoints(*m, bar, a, b);
            const auto label = ::testing::Message() << dx << "," << dy;
            EXPECT_NEAR(m->Bars[bar].Omega, w, 1e-12) << label;
            EXPECT_NEAR(m->Bars[bar].Alpha, al, 1e-12) << label;
        }
    }
}

TEST(SolveBarFromPoints, PointsAtTheSameDistanceGiveFiniteValuesAndKeepTheAngle) {
    auto m = NewMechanism();
    const int a = AddPoint(*m, 0, 0), b = AddPoint(*m, 0, 0);
    const int p1 = AddPoint(*m, 2, 1), p2 = AddPoint(*m, 2, 1);
    SetPointMotion(*m, p1, {2, 1, 0.5, 0.1, 0, 0});
    SetPointMotion(*m, p2, {2, 1, -0.5, 0.3, 1, 1});
    const int bar = AddBar(*m, a, b, 4);
    m->Bars[bar].Angle = 0.7;
    AppendArbPoint(*m, p1, bar, 1.5, a);
    AppendArbPoint(*m, p2, bar, 1.5, a);
    SolveBarFromPoints(*m, bar, p1, p2);
    const BarRec& r = m->Bars[bar];
    EXPECT_EQ(r.Angle, 0.7);
    EXPECT_EQ(r.Omega, 0);
    EXPECT_EQ(r.Alpha, 0);
    EXPECT_TRUE(r.Solved);
    for (int p : {a, b})
        for (double v : {m->Points[p].X, m->Points[p].Y, m->Points[p].Vx, m->Points[p].Ay})
            EXPECT_TRUE(std::isfinite(v));
}

TEST(SolveBarFromPoints, RatesMatchDifferencesOverThreeTurns) {
    // Two carried points known; both ends placed from the first one's record.
    for (bool viaRecords : {false, true}) {
        RigidBar rb;
        const int p1 = AddPoint(*rb.m, 0, 0), p2 = AddPoint(*rb.m, 0, 0);
        const int k1 = AppendArbPoint(*rb.m, p1, rb.bar, 1, rb.ea);
        const int k2 = AppendArbPoint(*rb.m, p2, rb.bar, 1, rb.eb);  // 4 from EndA
        auto frame = [&](double t) {
            rb.At(t);
            SetPointMotion(*rb.m, p1, rb.Spot(1));
            SetPointMotion(*rb.m, p2, rb.Spot(4));
            if (viaRecords)
                SolveBarFromPoints(*rb.m, rb.bar, p1, p2, k1, k2);
            else
                SolveBarFromPoints(*rb.m, rb.bar, p1, p2);
        };
        std::vector<Channel> ch = PointChannels(*rb.m, rb.ea);
        for (const Channel& c : PointChannels(*rb.m, rb.eb)) ch.push_back(c);
        ch.push_back(BarChannel(*rb.m, rb.bar));
        // psi grows by about 3 turns over 3 pi.
        CheckAlongMotion(*rb.m, frame, ch, 0, 3 * kPi);
        frame(3 * kPi);
        EXPECT_NEAR(rb.m->Bars[rb.bar].Angle, rb.psi, 1e-9) << "unwrapped onto the true angle";
    }
}

}  // namespace
}  // namespace tavolin
