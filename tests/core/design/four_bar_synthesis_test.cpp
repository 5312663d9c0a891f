// Four-bars for given positions of a body and for a given function: the
// positions come from a linkage whose pivots are known (so the construction
// must find them again), and every result is checked on the mechanism the
// engine moves, not through the construction's own formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/analysis/engine.h"
#include "core/design/four_bar_synthesis.h"
#include "core/model/mechanism.h"

namespace tavolin {
namespace {

constexpr double kExactPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kExactPi / 180; }
double Wrap(double a) {
    a = std::remainder(a, 2 * kExactPi);
    return a <= -kExactPi ? a + 2 * kExactPi : a;
}

// A four-bar with known pivots, its coupler carrying the body: the body's
// points P and Q given in the coupler's own frame (along B→C, and to its left).
struct KnownLinkage {
    PlanePoint A, D;
    double a, b, c;
    int branch;  // +1: C to the left of B→D
};

// B and C at crank angle phi, worked by hand: B on the crank circle, C where
// the coupler and rocker circles meet on the chosen side of B→D.
bool Joints(const KnownLinkage& k, double phi, PlanePoint& b, PlanePoint& c) {
    b = {k.A.X + k.a * std::cos(phi), k.A.Y + k.a * std::sin(phi)};
    const double dx = k.D.X - b.X, dy = k.D.Y - b.Y, l = std::hypot(dx, dy);
    if (l > k.b + k.c || l < std::abs(k.b - k.c)) return false;
    const double along = (k.b * k.b - k.c * k.c + l * l) / (2 * l);
    const double h = std::sqrt(k.b * k.b - along * along);
    c = {b.X + (dx * along - k.branch * dy * h) / l, b.Y + (dy * along + k.branch * dx * h) / l};
    return true;
}

PlanePoint OnCoupler(PlanePoint b, PlanePoint c, double u, double v) {
    const double dx = c.X - b.X, dy = c.Y - b.Y, l = std::hypot(dx, dy);
    return {b.X + (dx * u - dy * v) / l, b.Y + (dy * u + dx * v) / l};
}

struct Positions {
    std::vector<BodyPosition> body;
    PlanePoint b1, c1;
};

Positions BodyAt(const KnownLinkage& k, std::initializer_list<double> phisDeg) {
    Positions p;
    bool first = true;
    for (double deg : phisDeg) {
        PlanePoint b, c;
        EXPECT_TRUE(Joints(k, Rad(deg), b, c));
        p.body.push_back({OnCoupler(b, c, 10, 15), OnCoupler(b, c, 40, -5)});
        if (first) p.b1 = b, p.c1 = c, first = false;
    }
    return p;
}


// The crank-rocker 20 / 60 / 52 on a frame of 60, turned and moved off the axes.
const KnownLinkage kCrankRocker{{5, 8}, {5 + 60 * std::cos(0.3), 8 + 60 * std::sin(0.3)}, 20, 60, 52, 1};

TEST(MotionGeneration, ThreePositionsFindTheLinkageThatMadeThemAndTheEngineReachesThem) {
    const Positions p = BodyAt(kCrankRocker, {40, 95, 160});
    const MotionDesign d = DesignForPositions(p.body, p.b1, p.c1);
    ASSERT_TRUE(d.Ok) << d.Refusal;
    EXPECT_NEAR(d.Layout.A.X, kCrankRocker.A.X, 1e-9);
    EXPECT_NEAR(d.Layout.A.Y, kCrankRocker.A.Y, 1e-9);
    EXPECT_NEAR(d.Layout.D.X, kCrankRocker.D.X, 1e-9);
    EXPECT_NEAR(d.Layout.D.Y, kCrankRocker.D.Y, 1e-9);
    EXPECT_TRUE(d.InOrder) << d.OrderNote;
    ASSERT_EQ(d.CrankAngles.size(), 3u);

    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(BuildMotionMechanism(*m, d, "三位置"));
    ResetAnalysis(*m);
    PlanMotion(*m);
    ASSERT_TRUE(m->AnalysisOk);
    // The engine at each crank angle holds the body where it was asked to be.
    const PlanePoint rel[2] = {{10, 15}, {40, -5}};
    for (size_t k = 0; k < 3; ++k) {
        m->Bars[1].Angle = d.CrankAngles[k];
        ReplayPlan(*m);
        const PointRec& b = m->Points[m->Bars[2].EndA];
        const PointRec& c = m->Points[m->Bars[2].EndB];
        const PlanePoint pp = OnCoupler({b.X, b.Y}, {c.X, c.Y}, rel[0].X, rel[0].Y);
        const PlanePoint qq = OnCoupler({b.X, b.Y}, {c.X, c.Y}, rel[1].X, rel[1].Y);
        EXPECT_NEAR(pp.X, p.body[k].P.X, 1e-9) << k;
        EXPECT_NEAR(pp.Y, p.body[k].P.Y, 1e-9) << k;
        EXPECT_NEAR(qq.X, p.body[k].Q.X, 1e-9) << k;
        EXPECT_NEAR(qq.Y, p.body[k].Q.Y, 1e-9) << k;
    }
    // The crank angles grow in the driver's sense: the motion meets them in order.
    EXPECT_LT(d.CrankAngles[0], d.CrankAngles[1]);
    EXPECT_LT(d.CrankAngles[1], d.CrankAngles[2]);
}

TEST(MotionGeneration, TwoPositionsPutThePivotsOnTheBisectors) {
    const Positions p = BodyAt(kCrankRocker, {40, 95});
    // The known pivots lie on the bisectors: at their signed distances the
    // construction gives them back.
    PlanePoint b2, c2;
    Joints(kCrankRocker, Rad(95), b2, c2);
    auto along = [](PlanePoint p1, PlanePoint p2, PlanePoint pivot) {
        const double ux = p2.X - p1.X, uy = p2.Y - p1.Y, l = std::hypot(ux, uy);
        return (-uy * (pivot.X - (p1.X + p2.X) / 2) + ux * (pivot.Y - (p1.Y + p2.Y) / 2)) / l;
    };
    const MotionDesign d = DesignForPositions(p.body, p.b1, p.c1, along(p.b1, b2, kCrankRocker.A),
                                              along(p.c1, c2, kCrankRocker.D));
    ASSERT_TRUE(d.Ok) << d.Refusal;
    EXPECT_NEAR(d.Layout.A.X, kCrankRocker.A.X, 1e-9);
    EXPECT_NEAR(d.Layout.D.Y, kCrankRocker.D.Y, 1e-9);
    EXPECT_NEAR(d.Crank, 20, 1e-9);
    EXPECT_NEAR(d.Rocker, 52, 1e-9);
    EXPECT_TRUE(d.InOrder);
}

// A non-Grashof linkage (25 + 80 > 40 + 60) swings its input between limits: positions asked in the wrong order
// need the input to pass a limit, and the check says so.
TEST(MotionGeneration, PositionsOutOfOrderAreFlagged) {
    const KnownLinkage rocker{{0, 0}, {80, 0}, 40, 60, 25, 1};
    const Positions ordered = BodyAt(rocker, {40, 60, 80});
    const MotionDesign good = DesignForPositions(ordered.body, ordered.b1, ordered.c1);
    ASSERT_TRUE(good.Ok);
    EXPECT_TRUE(good.InOrder) << good.OrderNote;
    std::vector<BodyPosition> swapped = {ordered.body[0], ordered.body[2], ordered.body[1]};
    const MotionDesign bad = DesignForPositions(swapped, ordered.b1, ordered.c1);
    ASSERT_TRUE(bad.Ok);
    EXPECT_FALSE(bad.InOrder);
    EXPECT_FALSE(bad.OrderNote.empty());
}

TEST(MotionGeneration, ImpossibleRequestsAreRefused) {
    const Positions p = BodyAt(kCrankRocker, {40, 95, 160});
    std::vector<BodyPosition> deformed = p.body;
    deformed[2].Q.X += 1;
    // A body that only slides along x: every point moves on a line.
    std::vector<BodyPosition> sliding = {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, {{9, 0}, {19, 0}}};
    const std::pair<const char*, MotionDesign> cases[] = {
        {"one position", DesignForPositions({p.body[0]}, p.b1, p.c1)},
        {"a body that changes shape", DesignForPositions(deformed, p.b1, p.c1)},
        {"pivot positions in a line", DesignForPositions(sliding, {2, 3}, {8, 3})},
        {"coincident moving pivots", DesignForPositions(p.body, p.b1, p.b1)},
    };
    for (const auto& [what, d] : cases) {
        EXPECT_FALSE(d.Ok) << what;
        EXPECT_FALSE(d.Refusal.empty()) << what;
    }
}

// y = log10(x) on [1, 10], input and output ranges as a textbook sets them
// (the second case with both links pointing against the angles asked, which
// the design draws turned by 180°). The linkage the engine moves meets the
// function at the three Chebyshev points, and the structural error curve is
// what the engine gives elsewhere.
struct FunctionCase {
    double phiStart, phiRange, psiStart, psiRange;
};

class FunctionGeneration : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(FunctionGeneration, PrecisionPointsAndStructuralErrorThroughTheEngine) {
    const FunctionCase c = GetParam();
    FunctionRequest q;
    q.F = [](double x) { return std::log10(x); };
    q.X0 = 1;
    q.X1 = 10;
    q.PhiStart = Rad(c.phiStart);
    q.PhiRange = Rad(c.phiRange);
    q.PsiStart = Rad(c.psiStart);
    q.PsiRange = Rad(c.psiRange);
    q.Frame = 50;
    const FunctionDesign d = DesignForFunction(q, 41);
    ASSERT_TRUE(d.Ok) << d.Refusal.c_str();
    // Chebyshev spacing worked by hand: 5.5 − 4.5·cos(30°), 5.5, 5.5 + 4.5·cos(30°).
    EXPECT_NEAR(d.PrecisionX[0], 5.5 - 4.5 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(d.PrecisionX[1], 5.5, 1e-12);

    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(BuildFunctionMechanism(*m, d, q, "函数"));
    ResetAnalysis(*m);
    PlanMotion(*m);
    ASSERT_TRUE(m->AnalysisOk);
    auto engineOutput = [&](double x) {
        const double phi = q.PhiStart + (x - q.X0) / (q.X1 - q.X0) * q.PhiRange +
                           (d.CrankReversed ? kExactPi : 0);
        m->Bars[1].Angle = phi;
        ReplayPlan(*m);
        // Bar 3 runs from C to D: the output link's angle at D is its angle + 180°.
        return m->Bars[3].Angle + kExactPi - (d.RockerReversed ? kExactPi : 0);
    };
    auto wanted = [&](double x) {
        return q.PsiStart + (q.F(x) - q.F(q.X0)) / (q.F(q.X1) - q.F(q.X0)) * q.PsiRange;
    };
    for (double x : d.PrecisionX) EXPECT_NEAR(Wrap(engineOutput(x) - wanted(x)), 0, 1e-9) << x;
    double largest = 0;
    for (size_t i = 0; i < d.SampleX.size(); ++i) {
        const double e = Wrap(engineOutput(d.SampleX[i]) - wanted(d.SampleX[i]));
        EXPECT_NEAR(d.Error[i], e, 1e-9) << d.SampleX[i];
        largest = std::max(largest, std::abs(e));
    }
    EXPECT_NEAR(std::abs(d.MaxError), largest, 1e-12);
    EXPECT_GT(largest, 1e-6);  // between the precision points the linkage only approximates
}

INSTANTIATE_TEST_SUITE_P(LogarithmOverADecade, FunctionGeneration,
                         ::testing::Values(FunctionCase{60, 60, 90, -60}, FunctionCase{30, 90, 90, 90},
                                           FunctionCase{60, 90, 45, 60}));

TEST(FunctionGenerationRefusals, ImpossibleRequestsAreRefused) {
    FunctionRequest base;
    base.F = [](double x) { return x * x; };
    base.X0 = 0;
    base.X1 = 1;
    base.PhiStart = Rad(30);
    base.PhiRange = Rad(90);
    base.PsiStart = Rad(60);
    base.PsiRange = Rad(90);
    FunctionRequest undefined = base;
    undefined.F = [](double x) { return std::sqrt(x); };
    undefined.X0 = -1;
    FunctionRequest outside = base;
    outside.PrecisionX = {0.2, 0.5, 1.5};
    FunctionRequest still = base;
    still.PsiRange = 0;
    FunctionRequest empty = base;
    empty.X1 = 0;
    for (const auto& [what, q] : {std::pair{"undefined on the range", undefined},
                                  std::pair{"precision point outside", outside},
                                  std::pair{"no output travel", still},
                                  std::pair{"empty range", empty}}) {
        const FunctionDesign d = DesignForFunction(q);
        EXPECT_FALSE(d.Ok) << what;
        EXPECT_FALSE(d.Refusal.empty()) << what;
    }
}

}  // namespace
}  // namespace tavolin
