// Rigid-bar solvers: hand-worked placements, the angle conventions, and
// velocities and accelerations checked against central differences of the
// solvers' own positions and velocities along a smooth motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <functional>
#include <vector>

#include "core/analysis/rigid.h"
#include "derivative_check.h"
#include "table_records.h"

namespace tavolin {
namespace {

using testing::AppendArbPoint;

// A joint, or a fixed pivot (known from the start).
int AddPoint(Mechanism& m, double x, double y, bool fixed = false) {
    return testing::AppendPoint(m, x, y, true, fixed, fixed);
}

int AddBar(Mechanism& m, int a, int b, double length, double angle = 0) {
    BarRec r;
    r.EndA = static_cast<Ref>(a);
    r.EndB = static_cast<Ref>(b);
    r.Length = length;
    r.Angle = angle;
    const int i = m.Bars.append(r);
    m.Bars[i].Id = static_cast<Ref>(i);
    return i;
}

void SetMotion(Mechanism& m, int bar, double angle, double omega, double alpha) {
    m.Bars[bar].Angle = angle;
    m.Bars[bar].Omega = omega;
    m.Bars[bar].Alpha = alpha;
}

TEST(UnwrapAngle, TakesOutOnlyJumpsAboveNineteenTenthsOfATurn) {
    struct Case {
        double previous, angle, expected;
    };
    const Case cases[] = {
        {0, 6.0, 6.0 - kTwoPi},            // -6.0 is below -1.9 pi
        {0, 5.9, 5.9},                     // within the limit: untouched
        {0, -6.0, -6.0 + kTwoPi},
        {3.0, -3.0, -3.0 + kTwoPi},
        {100, 0.5, 0.5 + 15 * kTwoPi},     // fewest turns that bring it within
        {5.0, 5.0 - 1.89 * kPi, 5.0 - 1.89 * kPi},
        {-40, 40, 40 - 12 * kTwoPi},
    };
    for (const Case& c : cases) {
        double a = c.angle;
        const double r = UnwrapAngle(c.previous, a);
        EXPECT_NEAR(r, c.expected, 1e-9) << c.previous << " " << c.angle;
        EXPECT_EQ(r, a) << "the argument is changed in place";
    }
}

TEST(UnwrapAngle, ReturnsOnNonFiniteAndHugeDifferences) {
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(UnwrapAngle(0, inf), inf);  // returns instead of adding turns for ever
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(UnwrapAngle(0, nan)));
    double prev = inf, a = 1.0;
    EXPECT_EQ(UnwrapAngle(prev, a), 1.0);
    double far = 1e12;
    UnwrapAngle(0.25, far);
    EXPECT_LE(std::fabs(0.25 - far), 1.9 * kPi);
}

// The rule as it reads: whole turns added one at a time while the difference
// is above the limit, then taken away while it is below minus the limit.
double UnwrapTurnByTurn(double previous, double angle) {
    while (previous - angle > 1.9 * kPi) angle += kTwoPi;
    while (previous - angle < -1.9 * kPi) angle -= kTwoPi;
    return angle;
}

TEST(UnwrapAngle, GivesTheTurnByTurnResultOnOrdinaryAngles) {
    // The worked cases, then angles a long run reaches, to a thousand turns.
    struct Case {
        double previous, angle;
    };
    std::vector<Case> cases = {{0, 6.0}, {0, 5.9}, {3.0, -3.0}, {100, 0.5}, {-100, 0.5},
                               {0.5, 100}, {6000, -6000}, {1.9 * kPi, 0}, {0, 1.9 * kPi}};
    std::uint64_t seed = 12345;
    auto next = [&seed] {  // a small fixed linear congruential sequence
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (int i = 0; i < 2000; ++i) cases.push_back({(next() - 0.5) * 12000, (next() - 0.5) * 40});
    for (const Case& c : cases) {
        double a = c.angle;
        const double expected = UnwrapTurnByTurn(c.previous, c.angle);
        EXPECT_NEAR(UnwrapAngle(c.previous, a), expected, 1e-12 * std::max(1.0, std::fabs(expected)))
            << c.previous << " " << c.angle;
    }
    double a = 0.5;
    EXPECT_NEAR(UnwrapAngle(100, a), 0.5 + 15 * 6.2831853071796, 1e-12);  // fifteen turns
}

TEST(UnwrapAngle, EndsAtOnceOnEveryFiniteAngle) {
    // Above about 1.4e17 a turn no longer changes a double: adding turns one
    // by one never ends there. Every finite pair gives a finite angle at once,
    // within the limit of `previous` wherever a turn is still resolved.
    const double big = std::numeric_limits<double>::max();
    const double cases[][2] = {{8.9e39, 0.3}, {0.3, 8.9e39}, {-8.9e39, 2}, {1e17, -1},
                               {0.25, 1e200}, {big, -big}, {-big, big}, {big, 1},
                               {1, -big}, {5e-324, 7e15}, {2e15, -3e15}};
    for (const auto& c : cases) {
        double a = c[1];
        const double r = UnwrapAngle(c[0], a);
        ASSERT_TRUE(std::isfinite(r)) << c[0] << " " << c[1];
        if (std::fabs(c[0]) < 1e15) {
            EXPECT_LE(c[0] - r, 1.9 * kPi) << c[0] << " " << c[1];
            EXPECT_GE(c[0] - r, -1.9 * kPi) << c[0] << " " << c[1];
        } else {
            EXPECT_LE(std::fabs(c[0] - r), 1e-15 * std::fabs(c[0]) + 2 * kTwoPi) << c[0] << " " << c[1];
        }
    }
}

TEST(UnwrapAngle, FollowsARawArctangentOverSeveralTurns) {
    double stored = 0;
    for (int i = 0; i <= 2000; ++i) {
        const double turned = -1.0 + i * 0.013;  // about four turns
        double raw = std::atan2(std::sin(turned), std::cos(turned));
        UnwrapAngle(stored, raw);
        ASSERT_NEAR(raw, turned, 1e-9) << i;
        stored = raw;
    }
}

TEST(QuadrantAngle, DirectionOfAVector) {
    struct Case {
        double x, y, expected;
    };
    const Case cases[] = {
        {1, 1, kPi / 4},         {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
        {1, -1, -kPi / 4},       {0, 2, kHalfPi},      {0, -2, 3 * kHalfPi},
        {0, 0, kPi},             {5e-7, 3, kHalfPi},   {-5e-7, -3, 3 * kHalfPi},
        {-2, 0, kPi},            {2, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QuadrantAngle(c.x, c.y), c.expected, 1e-12) << c.x << "," << c.y;

    // Against the library's two-argument arctangent, mapped into (-pi/2, 3pi/2].
    for (int i = 0; i < 360; ++i) {
        const double t = 0.0174 * i + 0.003;
        const double x = 2.5 * std::cos(t), y = 2.5 * std::sin(t);
        double expected = std::atan2(y, x);
        if (expected <= -kHalfPi) expected += kTwoPi;
        EXPECT_NEAR(QuadrantAngle(x, y), expected, 1e-12) << t;
    }
}

TEST(FindBarByEnds, EitherOrderLowestIndexElseNone) {
    Mechanism m;
    const int p1 = AddPoint(m, 0, 0), p2 = AddPoint(m, 1, 0), p3 = AddPoint(m, 2, 0);
    AddBar(m, p2, p3, 1);
    const int first = AddBar(m, p1, p2, 1);
    AddBar(m, p2, p1, 1);
    EXPECT_EQ(FindBarByEnds(m, p1, p2), first);
    EXPECT_EQ(FindBarByEnds(m, p2, p1), first);
    EXPECT_EQ(FindBarByEnds(m, p1, p3), -1);
    EXPECT_EQ(FindBarByEnds(m, p2, p2), -1);
    const int loop = AddBar(m, p3, p3, 0);
    EXPECT_EQ(FindBarByEnds(m, p3, p3), loop);
}

TEST(SolveBarEnd, PlacesTheFarEndFromAMovingJoint) {
    // Crank at 30 degrees from a joint that itself moves: worked by hand.
    Mechanism m;
    const int o = AddPoint(m, 1, 2);
    const int a = AddPoint(m, 0, 0);
    m.Points[o].Vx = 0.5;
    m.Points[o].Vy = -0.25;
    m.Points[o].Ax = 0.1;
    m.Points[o].Ay = 0.2;
    m.Points[o].Known = true;
    const int crank = AddBar(m, o, a, 2);
    SetMotion(m, crank, kPi / 6, 2, 3);
    SolveBarEnd(m, crank, crank, o, a, 0);
    const double r3 = std::sqrt(3.0);
    const PointRec& A = m.Points[a];
    EXPECT_NEAR(A.X, 1 + r3, 1e-12);
    EXPECT_NEAR(A.Y, 3, 1e-12);
    EXPECT_NEAR(A.Vx, 0.5 - 2 * 2 * 0.5, 1e-12);
    EXPECT_NEAR(A.Vy, -0.25 + 2 * 2 * r3 / 2, 1e-12);
    EXPECT_NEAR(A.Ax, 0.1 - 4 * 2 * r3 / 2 - 3 * 2 * 0.5, 1e-12);
    EXPECT_NEAR(A.Ay, 0.2 - 4 * 2 * 0.5 + 3 * 2 * r3 / 2, 1e-12);
    EXPECT_TRUE(A.Known);
    const BarRec& b = m.Bars[crank];
    EXPECT_NEAR(b.Angle, kPi / 6, 1e-15);
    EXPECT_TRUE(b.AngleKnown && b.OmegaKnown && b.AlphaKnown && b.Solved);
}

TEST(SolveBarEnd, AngleRuleSeenFromEitherEnd) {
    // Reference bar r (P1 -> P2) at 0.3 rad; the solved bar hangs off a joint
    // with a fixed offset of 0.2. Seen from r's EndB its direction turns by pi,
    // and a joint that is the solved bar's EndB adds pi again.
    struct Case {
        bool jointIsRefEndB, jointIsBarEndB, jointOffRef;
        double barAngle;  // expected, after unwrapping against 0.5
        double farDir;    // direction from the joint to the placed point
    };
    const Case cases[] = {
        {false, false, false, 0.5, 0.5},
        {true, false, false, 0.5 + kPi, 0.5 + kPi},
        {false, true, false, 0.5 + kPi, 0.5},
        {true, true, false, 0.5, 0.5 + kPi},  // 0.5 + 2 pi, unwrapped
        {false, false, true, 0.5, 0.5},       // joint on neither end: seen from EndA
    };
    for (const Case& c : cases) {
        Mechanism m;
        const int p1 = AddPoint(m, 0, 0), p2 = AddPoint(m, 1, 0), p3 = AddPoint(m, 4, 4);
        const int far = AddPoint(m, 0, 0);
        int joint = c.jointIsRefEndB ? p2 : (c.jointOffRef ? p3 : p1);
        m.Points[joint].X = 3;
        m.Points[joint].Y = -1;
        const int ref = AddBar(m, p1, p2, 1);
        SetMotion(m, ref, 0.3, 0.7, -0.4);
        const int bar = c.jointIsBarEndB ? AddBar(m, far, joint, 2) : AddBar(m, joint, far, 2);
        m.Bars[bar].Angle = c.barAngle;  // the previous frame, near the answer
        SolveBarEnd(m, bar, ref, joint, far, 0.2);
        EXPECT_NEAR(m.Bars[bar].Angle, c.barAngle, 1e-12);
        EXPECT_NEAR(m.Points[far].X, 3 + 2 * std::cos(c.farDir), 1e-12);
        EXPECT_NEAR(m.Points[far].Y, -1 + 2 * std::sin(c.farDir), 1e-12);
        EXPECT_EQ(m.Bars[bar].Omega, 0.7);
        EXPECT_EQ(m.Bars[bar].Alpha, -0.4);
    }
}

TEST(SolveBarEnd, OnItselfFromEndBKeepsTheAngleAndPlacesEndA) {
    Mechanism m;
    const int a = AddPoint(m, 0, 0), b = AddPoint(m, 2, -1);
    const int bar = AddBar(m, a, b, 3, 2.2);
    SolveBarEnd(m, bar, bar, b, a, 0);
    EXPECT_NEAR(m.Bars[bar].Angle, 2.2, 1e-14);
    EXPECT_NEAR(m.Points[a].X, 2 + 3 * std::cos(2.2 + kPi), 1e-12);
    EXPECT_NEAR(m.Points[a].Y, -1 + 3 * std::sin(2.2 + kPi), 1e-12);
}

TEST(SolveBarFixedAngle, TakesTheReferenceMotionAndLeavesSolved) {
    Mechanism m;
    const int p1 = AddPoint(m, 0, 0), p2 = AddPoint(m, 1, 0), p3 = AddPoint(m, 0, 1);
    const int ref = AddBar(m, p1, p2, 1);
    SetMotion(m, ref, 1.0, -2.0, 0.5);
    const int bar = AddBar(m, p3, p2, 1, 1.25);  // joint p2 is its EndB
    SolveBarFixedAngle(m, p2, bar, ref, 0.25);
    // dir(ref, p2) = 1 + pi, plus the offset, plus pi because p2 is the bar's
    // EndB: 1.25 + 2 pi, brought back next to the previous 1.25.
    EXPECT_NEAR(m.Bars[bar].Angle, 1.25, 1e-12);
    EXPECT_EQ(m.Bars[bar].Omega, -2.0);
    EXPECT_EQ(m.Bars[bar].Alpha, 0.5);
    EXPECT_TRUE(m.Bars[bar].AngleKnown && m.Bars[bar].OmegaKnown && m.Bars[bar].AlphaKnown);
    EXPECT_FALSE(m.Bars[bar].Solved);
    EXPECT_FALSE(m.Points[p3].Known);
}

TEST(SolveArbPoint, ZeroDistanceCopiesTheReferencePoint) {
    Mechanism m;
    const int a = AddPoint(m, 1.5, -2), b = AddPoint(m, 3, 0), p = AddPoint(m, 9, 9);
    m.Points[a].Vx = 0.3;
    m.Points[a].Vy = -0.7;
    m.Points[a].Ax = 1.1;
    m.Points[a].Ay = 2.3;
    const int bar = AddBar(m, a, b, 2);
    SetMotion(m, bar, 0.8, 3, -4);
    const int k = AppendArbPoint(m, p, bar, 0, a);
    SolveArbPoint(m, k);
    const PointRec& P = m.Points[p];
    EXPECT_DOUBLE_EQ(P.X, 1.5);
    EXPECT_DOUBLE_EQ(P.Y, -2);
    EXPECT_DOUBLE_EQ(P.Vx, 0.3);
    EXPECT_DOUBLE_EQ(P.Vy, -0.7);
    EXPECT_DOUBLE_EQ(P.Ax, 1.1);
    EXPECT_DOUBLE_EQ(P.Ay, 2.3);
    EXPECT_TRUE(P.Known);
}

TEST(SolveArbPoint, MeasuredAlongOrAgainstTheBar) {
    for (bool fromEndA : {true, false}) {
        Mechanism m;
        const int a = AddPoint(m, 1, 1), b = AddPoint(m, 1 + 4 * std::cos(0.6), 1 + 4 * std::sin(0.6));
        const int p = AddPoint(m, 0, 0);
        const int bar = AddBar(m, a, b, 4);
        SetMotion(m, bar, 0.6, 0, 0);
        SolveArbPoint(m, AppendArbPoint(m, p, bar, 1, fromEndA ? a : b));
        // 1 from EndA is 3 from EndB: the same spot only when measured correctly.
        const double along = fromEndA ? 1 : 3;
        EXPECT_NEAR(m.Points[p].X, 1 + along * std::cos(0.6), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Points[p].Y, 1 + along * std::sin(0.6), 1e-12) << fromEndA;
    }
}

// ---- Motion along a smooth path, checked by central differences ----

// Central-difference check of a chain of solvers: `frame(t)` drives the known
// inputs to time t and runs the solvers. The chain's points and bars are
// compared at t with the differences of their positions (and velocities)
// between t - h and t + h, all within 2e-6.
void CheckDerivatives(Mechanism& m, const std::function<void(double)>& frame,
                      const std::vector<int>& points, const std::vector<int>& bars, double t0,
                      double t1, int steps) {
    std::vector<testing::Channel> ch;
    for (int p : points) testing::PointChannels(ch, m, p, "point " + std::to_string(p));
    for (int b : bars) testing::BarChannel(ch, m, b, "bar " + std::to_string(b));
    testing::CheckDerivatives(frame, ch, t0, t1, steps, {2e-6, 2e-6, false}, "");
}

// A crank O-A turns with constant angular acceleration; bar 2 is fixed to it
// at A (A is its EndB, so both pi turns of the angle rule are in play); C and D
// are carried by bar 2 from either end; bar 3 is fixed to the crank at A without
// a point of its own; bar 4 is fixed to bar 2 at the carried point C and has
// both its ends placed from C.
TEST(RigidChain, VelocitiesAndAccelerationsMatchDifferencesOverSeveralTurns) {
    struct Motion {
        double omega0, alpha;
    };
    for (const Motion mo : {Motion{1.3, 0.7}, Motion{-2.0, 0.45}, Motion{3.5, 0}}) {
        Mechanism m;
        const int o = AddPoint(m, 0.3, -0.2, true);
        const int a = AddPoint(m, 0, 0), b = AddPoint(m, 0, 0), c = AddPoint(m, 0, 0);
        const int d = AddPoint(m, 0, 0), e = AddPoint(m, 0, 0), f = AddPoint(m, 0, 0);
        const int g = AddPoint(m, 0, 0);
        const int crank = AddBar(m, o, a, 2);
        const int bar2 = AddBar(m, b, a, 3.5);
        const int bar3 = AddBar(m, a, e, 1);
        const int bar4 = AddBar(m, f, g, 5);
        const int kc = AppendArbPoint(m, c, bar2, 1.25, b);
        const int kd = AppendArbPoint(m, d, bar2, 0.75, a);
        const int kf = AppendArbPoint(m, c, bar4, 2.0, f);  // C seen on bar 4, 2 from its EndA
        const int kg = AppendArbPoint(m, c, bar4, 1.5, g);  // and, separately, 1.5 from its EndB
        int inverse = kf;
        auto frame = [&](double t) {
            SetMotion(m, crank, 0.4 + mo.omega0 * t + 0.5 * mo.alpha * t * t,
                      mo.omega0 + mo.alpha * t, mo.alpha);
            SolveBarEnd(m, crank, crank, o, a, 0);
            SolveBarEnd(m, bar2, crank, a, b, 0.9);
            SolveArbPoint(m, kc);
            SolveArbPoint(m, kd);
            SolveBarFixedAngle(m, a, bar3, crank, -0.4);
            SolveBarFixedAngle(m, c, bar4, bar2, 1.1);
            SolveArbPointBar(m, inverse);
        };
        const double turns = 3.5 * kTwoPi;
        const double tEnd = mo.alpha != 0
                                ? (-std::fabs(mo.omega0) + std::sqrt(mo.omega0 * mo.omega0 + 2 * mo.alpha * turns)) / mo.alpha
                                : turns / std::fabs(mo.omega0);
        for (int inv : {kf, kg}) {
            inverse = inv;
            CheckDerivatives(m, frame, {a, b, c, d, f, g}, {crank, bar2, bar3, bar4}, 0, tEnd, 400);
        }
        // The placed points sit where the geometry says.
        frame(0.37);
        const PointRec &A = m.Points[a], &B = m.Points[b], &O = m.Points[o];
        EXPECT_NEAR(std::hypot(A.X - O.X, A.Y - O.Y), 2, 1e-12);
        EXPECT_NEAR(std::hypot(B.X - A.X, B.Y - A.Y), 3.5, 1e-12);
        // Bar 2 keeps its fixed angle to the crank: the two directions seen from
        // A differ by 0.9 (mod 2 pi).
        const double rel = std::remainder(
            std::atan2(B.Y - A.Y, B.X - A.X) - std::atan2(O.Y - A.Y, O.X - A.X) - 0.9, kTwoPi);
        EXPECT_NEAR(rel, 0, 1e-9);
        EXPECT_NEAR(std::remainder(m.Bars[bar2].Angle - std::atan2(A.Y - B.Y, A.X - B.X), kTwoPi), 0, 1e-9);
    }
}

TEST(SolveArbPointBar, PlacesBothEndsFromTheCarriedPoint) {
    for (bool fromEndA : {true, false}) {
        Mechanism m;
        const int ea = AddPoint(m, 0, 0), eb = AddPoint(m, 0, 0), p = AddPoint(m, 2, 1);
        m.Points[p].Vx = 0.4;
        m.Points[p].Vy = 0.1;
        m.Points[p].Known = true;
        const int bar = AddBar(m, ea, eb, 5);
        SetMotion(m, bar, 0.3, 1.5, 0);
        // P is 1 from EndA, i.e. 4 from EndB.
        SolveArbPointBar(m, AppendArbPoint(m, p, bar, fromEndA ? 1 : 4, fromEndA ? ea : eb));
        EXPECT_NEAR(m.Points[ea].X, 2 - std::cos(0.3), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Points[ea].Y, 1 - std::sin(0.3), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Points[eb].X, 2 + 4 * std::cos(0.3), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Points[eb].Y, 1 + 4 * std::sin(0.3), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Points[eb].Vx, 0.4 - 1.5 * 4 * std::sin(0.3), 1e-12) << fromEndA;
        EXPECT_NEAR(m.Bars[bar].Angle, 0.3, 1e-12);
        EXPECT_TRUE(m.Points[ea].Known && m.Points[eb].Known && m.Bars[bar].Solved);
    }
}

// ---- Driving slider on a fixed track ----

struct SliderRig {
    Mechanism m;
    int track = 0, block = 0, ext = 0, slider = 0, extBar = 0;

    explicit SliderRig(bool blockIsExtEndA) {
        const int ta = AddPoint(m, 2, 1), tb = AddPoint(m, 2 + 10 * std::cos(0.6), 1 + 10 * std::sin(0.6));
        track = AddBar(m, ta, tb, 10, 0.6);
        m.Bars[track].IsTrack = true;
        m.Bars[track].Omega = 5;  // must not enter: the track is fixed
        m.Bars[track].Alpha = -3;
        block = AddPoint(m, 0, 0);
        ext = AddPoint(m, 0, 0);
        extBar = blockIsExtEndA ? AddBar(m, block, ext, 1.5, 1.9) : AddBar(m, ext, block, 1.5, 1.9 + kPi);
        SliderRec s;
        s.Point = static_cast<Ref>(block);
        s.ExtPoint = static_cast<Ref>(ext);
        s.Guide = static_cast<Ref>(track);
        s.HasExtension = true;
        s.ExtLength = 1.5;
        s.Known = true;
        slider = m.Sliders.append(s);
    }
    void Drive(double pos, double vel, double acc) {
        m.Sliders[slider].Position = pos;
        m.Sliders[slider].Velocity = vel;
        m.Sliders[slider].Accel = acc;
    }
};

TEST(SolveDriverSlider, PlacesTheBlockAndTranslatesTheExtension) {
    for (bool endA : {true, false}) {
        SliderRig r(endA);
        r.Drive(3, 1.5, -0.5);
        SolveDriverSlider(r.m, r.slider);
        const PointRec& P = r.m.Points[r.block];
        EXPECT_NEAR(P.X, 2 + 3 * std::cos(0.6), 1e-12);
        EXPECT_NEAR(P.Y, 1 + 3 * std::sin(0.6), 1e-12);
        EXPECT_NEAR(P.Vx, 1.5 * std::cos(0.6), 1e-12);
        EXPECT_NEAR(P.Vy, 1.5 * std::sin(0.6), 1e-12);
        EXPECT_NEAR(P.Ax, -0.5 * std::cos(0.6), 1e-12);
        EXPECT_NEAR(P.Ay, -0.5 * std::sin(0.6), 1e-12);
        const PointRec& E = r.m.Points[r.ext];
        EXPECT_NEAR(E.X, P.X + 1.5 * std::cos(1.9), 1e-12) << endA;
        EXPECT_NEAR(E.Y, P.Y + 1.5 * std::sin(1.9), 1e-12) << endA;
        EXPECT_DOUBLE_EQ(E.Vx, P.Vx);
        EXPECT_DOUBLE_EQ(E.Ay, P.Ay);
        const BarRec& e = r.m.Bars[r.extBar];
        EXPECT_NEAR(e.Angle, endA ? 1.9 : 1.9 + kPi, 1e-12);
        EXPECT_EQ(e.Omega, 0);
        EXPECT_TRUE(e.Solved && e.AngleKnown && e.OmegaKnown && e.AlphaKnown);
        EXPECT_TRUE(P.Known && E.Known);
    }
}

TEST(SolveDriverSlider, AtRestIgnoresTheGuidesMotion) {
    SliderRig r(true);
    r.Drive(4, 0, 0);
    SolveDriverSlider(r.m, r.slider);
    for (int p : {r.block, r.ext}) {
        const PointRec& P = r.m.Points[p];
        EXPECT_EQ(P.Vx, 0);
        EXPECT_EQ(P.Vy, 0);
        EXPECT_EQ(P.Ax, 0);
        EXPECT_EQ(P.Ay, 0);
    }
}

TEST(SolveDriverSlider, AlongAStrokeMatchesDifferencesAndTheLookupForm) {
    for (bool endA : {true, false}) {
        SliderRig r(endA);
        SliderRig same(endA);
        // An oscillating stroke: Position 4 + 2 sin(1.7 t).
        auto drive = [](SliderRig& s, double t) {
            s.Drive(4 + 2 * std::sin(1.7 * t), 3.4 * std::cos(1.7 * t), -5.78 * std::sin(1.7 * t));
        };
        auto frame = [&](double t) {
            drive(r, t);
            SolveDriverSlider(r.m, r.slider);
        };
        CheckDerivatives(r.m, frame, {r.block, r.ext}, {r.extBar}, 0, 4, 200);
        // The form with the extension bar resolved once gives identical results.
        for (int i = 0; i < 50; ++i) {
            const double t = 0.1 * i;
            drive(r, t);
            drive(same, t);
            SolveDriverSlider(r.m, r.slider);
            SolveDriverSlider(same.m, same.slider, FindBarByEnds(same.m, same.ext, same.block));
            for (int p : {r.block, r.ext}) {
                const PointRec &u = r.m.Points[p], &v = same.m.Points[p];
                ASSERT_EQ(u.X, v.X);
                ASSERT_EQ(u.Y, v.Y);
                ASSERT_EQ(u.Vx, v.Vx);
                ASSERT_EQ(u.Vy, v.Vy);
                ASSERT_EQ(u.Ax, v.Ax);
                ASSERT_EQ(u.Ay, v.Ay);
            }
            ASSERT_EQ(r.m.Bars[r.extBar].Angle, same.m.Bars[same.extBar].Angle);
        }
        EXPECT_NEAR(r.m.Bars[r.extBar].Angle, endA ? 1.9 : 1.9 + kPi, 1e-12) << "no drift";
    }
}

TEST(SolveDriverSlider, WithoutExtensionPlacesOnlyTheBlock) {
    Mechanism m;
    const int ta = AddPoint(m, 0, 0), tb = AddPoint(m, 0, 5);
    const int track = AddBar(m, ta, tb, 5, kHalfPi);
    const int block = AddPoint(m, 9, 9);
    SliderRec s;
    s.Point = s.ExtPoint = static_cast<Ref>(block);
    s.Guide = static_cast<Ref>(track);
    s.Position = 2;
    const int k = m.Sliders.append(s);
    const Mechanism before = m;
    SolveDriverSlider(m, k);
    EXPECT_NEAR(m.Points[block].X, 0, 1e-12);
    EXPECT_NEAR(m.Points[block].Y, 2, 1e-12);
    EXPECT_EQ(m.Bars[track].Angle, before.Bars[track].Angle);
    EXPECT_FALSE(m.Bars[track].Solved);
}

}  // namespace
}  // namespace tavolin
