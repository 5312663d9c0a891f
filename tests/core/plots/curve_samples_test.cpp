// What the curve windows sample, checked against the engine and against the
// motion itself: a window's history, filled tick by tick as the window fills
// it (sample before the step), holds the engine's velocities, which agree with
// central differences of the positions along the motion, and accelerations
// that agree with central differences of the velocities.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mechanism_builder.h"
#include "core/plots/curve_history.h"
#include "core/plots/curve_samples.h"
#include "plots_fixture.h"

namespace tavolin {
namespace {

using testing::FourBar;

constexpr int kTicks = 200;

// The window's tick without the drawing: sample, step, move the slot on.
template <class Sample, class Also>
void RunWindow(Mechanism& m, CurveHistory& h, Sample sample, Also also) {
    for (int t = 0; t < kTicks; ++t) {
        also(t);
        h.store(sample());
        ASSERT_NE(StepMotion(m), StepOutcome::Failed) << "tick " << t;
        h.advance();
    }
}

double Largest(const std::array<double, CurveHistory::kSamples>& v) {
    double mx = 0;
    for (double x : v) mx = std::max(mx, std::fabs(x));
    return mx;
}

TEST(CurveSamples, PointVelocityIsTheEnginesAndTheDerivativeOfThePath) {
    FourBar f;
    ASSERT_TRUE(f.m.AnalysisOk);
    CurveHistory h;
    std::vector<double> xs, ys;
    RunWindow(
        f.m, h, [&] { return PointVelocitySample(f.m, f.c); },
        [&](int) {
            xs.push_back(f.m.Points[f.c].X);
            ys.push_back(f.m.Points[f.c].Y);
            // The sample is the record as it stands before the step.
            const auto v = PointVelocitySample(f.m, f.c);
            EXPECT_EQ(v[0], f.m.Points[f.c].Vx);
            EXPECT_EQ(v[1], f.m.Points[f.c].Vy);
            EXPECT_DOUBLE_EQ(v[2], std::hypot(v[0], v[1]));
        });
    const double dt = f.m.TimeStep;
    const double scale = std::max(Largest(h.Samples[0]), Largest(h.Samples[1]));
    ASSERT_GT(scale, 1);
    for (int k = 1; k + 1 < kTicks; ++k) {
        EXPECT_NEAR(h.Samples[0][k], (xs[k + 1] - xs[k - 1]) / (2 * dt), 1e-3 * scale) << k;
        EXPECT_NEAR(h.Samples[1][k], (ys[k + 1] - ys[k - 1]) / (2 * dt), 1e-3 * scale) << k;
    }
}

TEST(CurveSamples, PointAccelerationIsTheDerivativeOfTheVelocity) {
    FourBar f;
    CurveHistory h;
    std::vector<double> vx, vy;
    RunWindow(
        f.m, h, [&] { return PointAccelerationSample(f.m, f.c); },
        [&](int) {
            vx.push_back(f.m.Points[f.c].Vx);
            vy.push_back(f.m.Points[f.c].Vy);
        });
    const double dt = f.m.TimeStep;
    const double scale = std::max(Largest(h.Samples[0]), Largest(h.Samples[1]));
    ASSERT_GT(scale, 1);
    for (int k = 1; k + 1 < kTicks; ++k) {
        EXPECT_NEAR(h.Samples[0][k], (vx[k + 1] - vx[k - 1]) / (2 * dt), 1e-3 * scale) << k;
        EXPECT_NEAR(h.Samples[1][k], (vy[k + 1] - vy[k - 1]) / (2 * dt), 1e-3 * scale) << k;
        EXPECT_DOUBLE_EQ(h.Samples[2][k], std::hypot(h.Samples[0][k], h.Samples[1][k]));
    }
}

TEST(CurveSamples, CouplerAngleInDegreesDifferentiatesToItsOmega) {
    FourBar f;
    CurveHistory h;
    RunWindow(f.m, h, [&] { return BarAngularSample(f.m, f.coupler); }, [](int) {});
    const double dt = f.m.TimeStep;
    const double degPerRad = 180 / kPi;
    const double omegaScale = Largest(h.Samples[1]), alphaScale = Largest(h.Samples[2]);
    ASSERT_GT(omegaScale, 0.1);
    for (int k = 1; k + 1 < kTicks; ++k) {
        const double dDeg = (h.Samples[0][k + 1] - h.Samples[0][k - 1]) / (2 * dt);
        EXPECT_NEAR(h.Samples[1][k], dDeg / degPerRad, 1e-3 * omegaScale) << k;
        const double dOmega = (h.Samples[1][k + 1] - h.Samples[1][k - 1]) / (2 * dt);
        EXPECT_NEAR(h.Samples[2][k], dOmega, 1e-3 * alphaScale) << k;
    }
}

TEST(CurveSamples, DrivingCrankAngleRisesOneDegreePerTickPastFullTurns) {
    FourBar f;
    CurveHistory h;
    std::vector<double> deg;
    for (int t = 0; t < 400; ++t) {
        const auto s = BarAngularSample(f.m, f.crank);
        deg.push_back(s[0]);
        EXPECT_EQ(s[1], 2.0);
        EXPECT_EQ(s[2], 0.0);
        ASSERT_NE(StepMotion(f.m), StepOutcome::Failed);
    }
    // The crank is the only driver: one degree per tick, the angle
    // accumulating through 360 without a jump.
    for (std::size_t k = 1; k < deg.size(); ++k) EXPECT_NEAR(deg[k] - deg[k - 1], 1.0, 1e-9) << k;
    EXPECT_NEAR(deg.front(), 90, 1e-9);
}

TEST(CurveSamples, MeshedGearTurnsTwiceAsFastTheOtherWay) {
    // Gear 1 (radius 10) drives gear 2 (radius 5) in an external mesh:
    // omega2 = -omega1 * 10 / 5, so gear 2 turns -2 degrees per tick.
    Mechanism m;
    testing::MechanismBuilder mb(m);
    const int o1 = mb.AddFixedPoint(50, 50);
    const int o2 = mb.AddFixedPoint(65, 50);
    const int g1 = mb.AddGear(o1, 10);
    const int g2 = mb.AddGear(o2, 5);
    ASSERT_GE(mb.MeshOf(g2), 1);
    ASSERT_TRUE(mb.MakeDriverGear(g1, 1.5, 0));
    ASSERT_TRUE(mb.ConfirmGear(g2));
    PlanMotion(m);
    ASSERT_TRUE(m.AnalysisOk);
    SetTimeStep(m, 1.0);
    std::vector<std::array<double, 3>> s1, s2;
    for (int t = 0; t < 50; ++t) {
        s1.push_back(GearAngularSample(m, g1));
        s2.push_back(GearAngularSample(m, g2));
        ASSERT_NE(StepMotion(m), StepOutcome::Failed);
    }
    for (std::size_t k = 1; k < s1.size(); ++k) {
        EXPECT_NEAR(s1[k][0] - s1[k - 1][0], 1.0, 1e-9);
        EXPECT_NEAR(s2[k][0] - s2[k - 1][0], -2.0, 1e-9);
        EXPECT_NEAR(s2[k][1], -3.0, 1e-12);
        EXPECT_NEAR(s2[k][2], 0.0, 1e-12);
    }
}

TEST(CurveSamples, GearOnARockerDrivesAMeshedGearThatDifferentiatesToItsOmega) {
    // A gear welded to the four-bar's rocker at its pivot D (80, 20) meshes
    // with a gear of half its radius on a fixed centre: the second gear
    // swings with a varying speed, omega2 = -2 omega(rocker), and its
    // sampled angle in degrees, omega and alpha must follow one another.
    FourBar f;
    testing::MechanismBuilder mb(f.m);
    const int g1 = mb.AddGear(f.d, 10);
    const int g2 = mb.AddGear(mb.AddFixedPoint(95, 20), 5);
    ASSERT_GE(mb.MeshOf(g2), 1);
    ASSERT_GE(mb.FixGearToBar(g1, f.rocker), 1);
    ASSERT_TRUE(mb.ConfirmGear(g1));
    ASSERT_TRUE(mb.ConfirmGear(g2));
    ResetAnalysis(f.m);
    PlanMotion(f.m);
    ASSERT_TRUE(f.m.AnalysisOk);
    SetTimeStep(f.m, 1.0);
    CurveHistory h;
    std::vector<double> rockerOmega;
    RunWindow(f.m, h, [&] { return GearAngularSample(f.m, g2); },
              [&](int) { rockerOmega.push_back(f.m.Bars[f.rocker].Omega); });
    const double dt = f.m.TimeStep, degPerRad = 180 / kPi;
    const double omegaScale = Largest(h.Samples[1]), alphaScale = Largest(h.Samples[2]);
    ASSERT_GT(omegaScale, 0.1);
    for (int k = 1; k + 1 < kTicks; ++k) {
        EXPECT_NEAR(h.Samples[1][k], -2 * rockerOmega[k], 1e-9 * omegaScale) << k;
        const double dDeg = (h.Samples[0][k + 1] - h.Samples[0][k - 1]) / (2 * dt);
        EXPECT_NEAR(h.Samples[1][k], dDeg / degPerRad, 1e-3 * omegaScale) << k;
        const double dOmega = (h.Samples[1][k + 1] - h.Samples[1][k - 1]) / (2 * dt);
        EXPECT_NEAR(h.Samples[2][k], dOmega, 1e-3 * alphaScale) << k;
    }
}

TEST(CurveSamples, AnglesInDegreesAreTheAngleTimes180OverPi) {
    // Degrees as the angle times 180, divided by pi: the same double for every
    // angle, not one rounding off in the last place from a factor 180 / pi.
    FourBar f;
    for (int i = -400; i <= 400; ++i) {
        const double angle = i * 0.0137;
        f.m.Bars[f.coupler].Angle = angle;
        EXPECT_EQ(BarAngularSample(f.m, f.coupler)[0], angle * 180 / kPi) << angle;
    }
    Mechanism m;
    testing::MechanismBuilder mb(m);
    const int g = mb.AddGear(mb.AddFixedPoint(0, 0), 10);
    for (int i = -400; i <= 400; ++i) {
        const double angle = i * 0.0137;
        m.Gears[g].Angle = angle;
        EXPECT_EQ(GearAngularSample(m, g)[0], angle * 180 / kPi) << angle;
    }
}

TEST(CurveSamples, ElementsThatAreNotThereSampleAsZero) {
    FourBar f;
    const std::array<double, 3> zero{0, 0, 0};
    for (int bad : {0, -1, 5, 301}) {
        EXPECT_EQ(PointVelocitySample(f.m, bad), zero);
        EXPECT_EQ(PointAccelerationSample(f.m, bad), zero);
        EXPECT_EQ(GearAngularSample(f.m, bad), zero);
    }
    EXPECT_EQ(BarAngularSample(f.m, 4), zero);
    double x = 1, y = 1;
    PointPosition(f.m, 9, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(TableLine, FiveDecimalsJoinedByTheFullWidthComma) {
    EXPECT_EQ(TableLine(1.5, -0.25), "\r\n1.50000，-0.25000");
    EXPECT_EQ(TableLine(2.0 / 3), "\r\n0.66667");
    EXPECT_EQ(TableLine(-0.000001), "\r\n0.00000");
    EXPECT_EQ(TableLine(-123.456789), "\r\n-123.45679");
}

}  // namespace
}  // namespace tavolin
