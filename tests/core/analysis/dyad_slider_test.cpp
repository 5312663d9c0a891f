// The RRP and RPR dyads: hand-worked placements, the closure limits, failure
// leaving the tables alone, the guarded dead positions, the drawn assembly
// reproduced with the side flags chosen from the drawing, and rates against
// central differences along a driven motion with a turning guide.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/dyad_slider.h"
#include "core/model/predicates.h"
#include "dyad_test_util.h"
#include "core/model/queries.h"

namespace tavolin {
namespace {

using namespace dyadtest;

void SetBarMotion(Mechanism& m, int bar, double angle, double omega, double alpha) {
    m.Bars[bar].Angle = angle;
    m.Bars[bar].Omega = omega;
    m.Bars[bar].Alpha = alpha;
}

int AddTrack(Mechanism& m, double x1, double y1, double x2, double y2) {
    const int a = AddPoint(m, x1, y1, true), b = AddPoint(m, x2, y2, true);
    const int t = AddBar(m, a, b);
    BarRec& r = m.Bars[t];
    r.Name = "道 " + std::to_string(t);
    r.IsTrack = r.Solved = r.AngleKnown = r.OmegaKnown = r.AlphaKnown = true;
    return t;
}

// ---- Shared slider pieces ----

TEST(SliderDyads, SignedOffsetAndExtensionBarByName) {
    auto m = NewMechanism();
    const int t = AddTrack(*m, 0, 0, 10, 0);
    const int b = AddPoint(*m, 2, 0), e = AddPoint(*m, 2, 1);
    AddBar(*m, b, e);  // an ordinary bar on the same two points comes first
    const int s = AddSlider(*m, b, e, t);
    EXPECT_EQ(FindExtensionBar(*m, s), m->Bars.count());
    const int pin = AddPoint(*m, 5, 0);
    const int bare = AddSlider(*m, pin, pin, t);
    EXPECT_EQ(FindExtensionBar(*m, bare), -1);
    EXPECT_EQ(SignedOffset(*m, s, true), -1);
    EXPECT_EQ(SignedOffset(*m, s, false), 1);
}

// Deleting a slider leaves the names of the later ones as they were, so a new
// slider can take a name already in use: each still finds its own extension
// bar by its ends.
TEST(SliderDyads, ExtensionBarOfSlidersSharingAName) {
    auto m = NewMechanism();
    const int t = AddTrack(*m, 0, 0, 10, 0);
    const int s1 = AddSlider(*m, AddPoint(*m, 2, 0), AddPoint(*m, 2, 1), t);
    const int s2 = AddSlider(*m, AddPoint(*m, 6, 0), AddPoint(*m, 6, 2), t);
    const int ext1 = FindExtensionBar(*m, s1), ext2 = FindExtensionBar(*m, s2);
    m->Sliders[s2].Name = m->Sliders[s1].Name;
    m->Bars[ext2].Name = m->Sliders[s1].Name;
    EXPECT_EQ(FindExtensionBar(*m, s1), ext1);
    EXPECT_EQ(FindExtensionBar(*m, s2), ext2);
}

// ---- RRP dyad ----

// Slider-crank on a fixed horizontal track through r = (-10, 0), P the known
// end of a rod of length 5 whose other end is the block's own point.
struct SliderCrank {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int track = 0, p = 0, q = 0, rod = 0, slider = 0;
    SliderCrank() {
        track = AddTrack(*m, -10, 0, 10, 0);
        p = AddPoint(*m, 0, 0, true);
        q = AddPoint(*m, 5, 0);
        rod = AddBar(*m, p, q, 5);
        slider = AddSlider(*m, q, q, track);
    }
    void Solve() {
        SolveDyadRRP(*m, p, q, rod, slider, track, m->Bars[track].EndA, false, false);
    }
};

TEST(SolveDyadRRP, HandWorkedSliderCrank) {
    struct Case {
        double py, theta, qx, position;
    };
    // P on the guide: the rod lies along it. P raised by 3: sin theta = -3/5.
    const Case cases[] = {{0, 0, 5, 15}, {3, -std::atan(0.75), 4, 14}, {-3, std::atan(0.75), 4, 14}};
    SliderCrank sc;
    for (const Case& c : cases) {
        sc.m->Points[sc.p].Y = c.py;
        sc.Solve();
        ASSERT_FALSE(sc.m->AssemblyFailed);
        EXPECT_NEAR(sc.m->Bars[sc.rod].Angle, c.theta, 1e-12) << c.py;
        EXPECT_NEAR(sc.m->Points[sc.q].X, c.qx, 1e-12) << c.py;
        EXPECT_NEAR(sc.m->Points[sc.q].Y, 0, 1e-12) << c.py;
        EXPECT_NEAR(sc.m->Sliders[sc.slider].Position, c.position, 1e-12) << c.py;
        EXPECT_TRUE(sc.m->Points[sc.q].Known && sc.m->Sliders[sc.slider].Known && sc.m->Bars[sc.rod].Solved);
    }
}

TEST(SolveDyadRRP, RodThatCannotReachTheLineFailsAndOnlyMarksTheSlider) {
    for (double py : {5.0, -5.0, 7.5}) {  // |h + e| = l exactly fails too
        SliderCrank sc;
        sc.m->Points[sc.p].Y = py;
        const auto before = std::make_unique<Mechanism>(*sc.m);
        sc.Solve();
        EXPECT_TRUE(sc.m->AssemblyFailed) << py;
        const FailureRec& f = sc.m->FailureRecord;
        EXPECT_EQ(f.Kind, kFailDyadRRP);
        EXPECT_EQ(f.Ref1, sc.rod);
        EXPECT_EQ(f.Ref2, sc.slider);
        EXPECT_EQ(f.Ref3, sc.track);
        EXPECT_TRUE(sc.m->Sliders[sc.slider].Known);
        before->Sliders[sc.slider].Known = true;
        ExpectSameTables(*before, *sc.m);
    }
}

TEST(SolveDyadRRP, OffsetSideKeepsTheStoredExtensionLength) {
    // Pin 1 to the right of the guide (flag set): e = -1, both when the rod
    // reaches and when it does not.
    for (double py : {0.0, 6.5}) {
        auto m = NewMechanism();
        const int t = AddTrack(*m, -10, 0, 10, 0);
        const int p = AddPoint(*m, 0, py, true);
        const int b = AddPoint(*m, 4, 0), e = AddPoint(*m, 4, -1);
        const int rod = AddBar(*m, p, e, 5);
        const int s = AddSlider(*m, b, e, t);
        SolveDyadRRP(*m, p, e, rod, s, t, m->Bars[t].EndA, true, true);
        EXPECT_EQ(m->Sliders[s].ExtLength, 1) << py;
        EXPECT_EQ(m->AssemblyFailed, py != 0) << py;
        if (py == 0) {
            EXPECT_NEAR(m->Points[e].Y, -1, 1e-12);
            EXPECT_NEAR(m->Points[e].X, std::sqrt(24.0), 1e-12);
            EXPECT_NEAR(m->Points[b].Y, 0, 1e-12);
        }
    }
}

TEST(SolveDyadRRP, ExtensionBarTurnsWithTheGuide) {
    // The guide swings at 0.4 rad/s. guide Angle -+ pi/2 (extension flag set or
    // not) runs from the pin to the block; a bar drawn from the block (EndA
    // the slider's Point, as the editor draws it) gets pi more.
    struct Case {
        bool drawnFromBlock, extensionSide;
        double expected;
    };
    const double g = 0.1;
    const Case cases[] = {
        {true, false, g + kHalfPi + kPi},
        {true, true, g - kHalfPi + kPi},
        {false, false, g + kHalfPi},
        {false, true, g - kHalfPi},
    };
    for (const Case& c : cases) {
        auto m = NewMechanism();
        const int t = AddTrack(*m, 0, 0, 10 * std::cos(g), 10 * std::sin(g));
        SetBarMotion(*m, t, g, 0.4, -0.2);
        const int p = AddPoint(*m, -1, 1, true);
        const int b = AddPoint(*m, 3, 0), e = AddPoint(*m, 3, 1.5);
        const int rod = AddBar(*m, p, e, 4);
        const int s = AddSlider(*m, b, e, t);
        const int ext = FindExtensionBar(*m, s);
        if (!c.drawnFromBlock) std::swap(m->Bars[ext].EndA, m->Bars[ext].EndB);
        m->Bars[ext].Angle = c.expected + 0.1;  // the frame before
        m->Bars[ext].Length = 99;
        SolveDyadRRP(*m, p, e, rod, s, t, m->Bars[t].EndA, false, c.extensionSide);
        ASSERT_FALSE(m->AssemblyFailed);
        const BarRec& x = m->Bars[ext];
        EXPECT_NEAR(x.Angle, c.expected, 1e-12) << c.drawnFromBlock << c.extensionSide;
        EXPECT_EQ(x.Omega, 0.4);
        EXPECT_EQ(x.Alpha, -0.2);
        EXPECT_EQ(x.Length, 1.5);
        EXPECT_TRUE(x.Solved && x.AngleKnown && x.OmegaKnown && x.AlphaKnown && x.IsExtension &&
                    x.GuideLocked && x.LengthKnown);
    }
}

TEST(SolveDyadRRP, RodPerpendicularToTheGuideGivesFiniteRates) {
    // |h + e| just below l: A rounds to -1 + 2^-52 and den = l sqrt(1 - A^2)
    // falls below the guard, so the rod gets no rotation instead of a huge one.
    SliderCrank sc;
    BarRec& rod = sc.m->Bars[sc.rod];
    rod.Length = std::nextafter(1.0, 2.0);
    sc.m->Points[sc.p].Y = 1;
    sc.m->Points[sc.p].Vx = 2;
    sc.m->Points[sc.p].Ay = 1;
    sc.Solve();
    ASSERT_FALSE(sc.m->AssemblyFailed);
    EXPECT_NEAR(rod.Angle, -kHalfPi, 1e-7);
    EXPECT_EQ(rod.Omega, 0);
    EXPECT_EQ(rod.Alpha, 0);
    const SliderRec& s = sc.m->Sliders[sc.slider];
    EXPECT_EQ(s.Velocity, 0);
    EXPECT_EQ(s.Accel, 0);
    const PointRec& Q = sc.m->Points[sc.q];
    for (double v : {Q.X, Q.Y, Q.Vx, Q.Vy, Q.Ax, Q.Ay, s.Position}) EXPECT_TRUE(std::isfinite(v));
}

// The side flags and the reference end a planner chooses from the drawing of
// a bar with known point k driving slider s on guide g.
struct RRPChoice {
    int r;
    bool offsetSide, extensionSide;
};
RRPChoice ChooseRRP(const Mechanism& m, int k, int bar, int s) {
    const SliderRec& sl = m.Sliders[s];
    const BarRec& g = m.Bars[sl.Guide];
    RRPChoice c{};
    c.offsetSide = sl.ExtLength > 0 && AllDistinct(k, sl.ExtPoint, sl.Point) &&
                   !PointSide(m, k, sl.ExtPoint, sl.Point);
    if (BetweenEnds(m, sl.Point, sl.Guide))
        c.r = RightAngleOrLess(m, k, sl.Point, g.EndA) ? g.EndA : g.EndB;
    else if (!RightAngleOrLess(m, k, sl.Point, g.EndA) ||
             !RightAngleOrLess(m, m.Bars[bar].EndA, sl.Point, g.EndB))
        c.r = NearerEnd(m, true, sl.Point, sl.Guide);
    else
        c.r = NearerEnd(m, false, sl.Point, sl.Guide);
    c.extensionSide = PointSide(m, sl.ExtPoint, sl.Point, g.EndA);
    return c;
}

TEST(SolveDyadRRP, FirstFrameReproducesTheDrawing) {
    struct Drawing {
        double tx1, ty1, tx2, ty2;  // track
        double lambda;              // block at this fraction of the track
        double ext;                 // signed pin offset (left of EndA -> EndB), 0 = none
        double kx, ky;              // known end of the rod
        bool rodFromPin;            // the rod's EndA is the pin
    };
    const Drawing drawings[] = {
        {-6, 0, 6, 0, 0.7, 1.5, -4, 3, false},
        {-6, 0, 6, 0, 0.7, -1.5, -4, 3, false},
        {-6, 0, 6, 0, 0.3, 1.5, 5, -2, true},
        {-6, 0, 6, 0, 0.3, -1.5, 5, 4, false},
        {-6, 0, 6, 0, 0.5, 0, -3, -2, false},
        {6, 1, -6, -1, 0.4, 2, -6, 5, true},
        {1, -3, 2, 9, 0.6, 1, -2, 0, false},    // steep track
        {0, 0, 8, 4, 0.8, -1, 1, 3, false},
        {0, 0, 8, 0, 1.3, 1, 2, 2, false},       // block past the track's end
        // and before its start. (With an extension the drawn extension flag,
        // taken against the guide's EndA, would then turn the extension bar
        // by pi; its pin and block are still placed as drawn.)
        {0, 0, 8, 0, -0.3, 0, 3, 1, true},
    };
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(::testing::Message() << "track " << d.tx1 << "," << d.ty1 << " lambda "
                                          << d.lambda << " ext " << d.ext << " k " << d.kx << "," << d.ky);
        auto m = NewMechanism();
        const int t = AddTrack(*m, d.tx1, d.ty1, d.tx2, d.ty2);
        const double len = m->Bars[t].Length;
        const double ux = (d.tx2 - d.tx1) / len, uy = (d.ty2 - d.ty1) / len;
        const double bx = d.tx1 + d.lambda * (d.tx2 - d.tx1), by = d.ty1 + d.lambda * (d.ty2 - d.ty1);
        const int b = AddPoint(*m, bx, by);
        const int e = d.ext != 0 ? AddPoint(*m, bx - d.ext * uy, by + d.ext * ux) : b;
        const int k = AddPoint(*m, d.kx, d.ky, true);
        const int rod = d.rodFromPin ? AddBar(*m, e, k) : AddBar(*m, k, e);
        const int s = AddSlider(*m, b, e, t);
        const int ext = FindExtensionBar(*m, s);
        const double ex = m->Points[e].X, ey = m->Points[e].Y;
        const double drawnRod = m->Bars[rod].Angle, drawnExt = ext > 0 ? m->Bars[ext].Angle : 0;
        const RRPChoice c = ChooseRRP(*m, k, rod, s);
        m->Points[b].X = m->Points[b].Y = m->Points[e].X = m->Points[e].Y = 0;
        SolveDyadRRP(*m, k, e, rod, s, t, c.r, c.offsetSide, c.extensionSide);
        ASSERT_FALSE(m->AssemblyFailed);
        EXPECT_NEAR(m->Points[e].X, ex, 1e-9);
        EXPECT_NEAR(m->Points[e].Y, ey, 1e-9);
        EXPECT_NEAR(m->Points[b].X, bx, 1e-9);
        EXPECT_NEAR(m->Points[b].Y, by, 1e-9);
        EXPECT_NEAR(m->Bars[rod].Angle, drawnRod, 1e-9);
        if (ext > 0) EXPECT_NEAR(m->Bars[ext].Angle, drawnExt, 1e-9);
    }
}

// A rod driven by a crank about (0, 0) (radius 1, angle 0.3 + dir (t + 0.3 sin t)),
// its far end the pin of a slider on a guide bar that swings (angle
// 0.1 + 0.15 sin 0.6t) about an EndA that itself wanders near (-4, 0).
struct SwingingGuide {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int ga = 0, gb = 0, guide = 0, p = 0, q = 0, block = 0, rod = 0, slider = 0, ext = 0;
    double guideLength = 12;

    SwingingGuide(bool withExtension, bool pIsEndB, bool qArbitrary) {
        ga = AddPoint(*m, -4, 0);
        gb = AddPoint(*m, 8, 0);
        guide = AddBar(*m, ga, gb, guideLength);
        p = AddPoint(*m, 1, 0);
        block = AddPoint(*m, 5, 0);
        q = withExtension ? AddPoint(*m, 5, 0.5) : block;
        if (qArbitrary) {
            const int far = AddPoint(*m, 0, 0);
            rod = pIsEndB ? AddBar(*m, far, p, 6) : AddBar(*m, p, far, 6);
            AppendArbPoint(*m, q, rod, pIsEndB ? 2 : 4, m->Bars[rod].EndA);
        } else {
            rod = pIsEndB ? AddBar(*m, q, p, 4) : AddBar(*m, p, q, 4);
        }
        slider = AddSlider(*m, block, q, guide);
        if (withExtension) {
            ext = FindExtensionBar(*m, slider);
            m->Sliders[slider].ExtLength = 0.5;
        }
    }
    void Drive(double t, double dir) {
        const double phi = 0.3 + dir * (t + 0.3 * std::sin(t));
        SetPointMotion(*m, p, OnCircle(0, 0, 1, phi, dir * (1 + 0.3 * std::cos(t)), -dir * 0.3 * std::sin(t)));
        const double s7 = std::sin(0.7 * t), c7 = std::cos(0.7 * t), s5 = std::sin(0.5 * t), c5 = std::cos(0.5 * t);
        const std::array<double, 6> a = {-4 + 0.1 * s7, 0.1 * c5, 0.07 * c7, -0.05 * s5, -0.049 * s7, -0.025 * c5};
        SetPointMotion(*m, ga, a);
        const double th = 0.1 + 0.15 * std::sin(0.6 * t), w = 0.09 * std::cos(0.6 * t), al = -0.054 * std::sin(0.6 * t);
        SetBarMotion(*m, guide, th, w, al);
        std::array<double, 6> b = OnCircle(a[0], a[1], guideLength, th, w, al);
        for (int i = 2; i < 6; ++i) b[i] += a[i];
        SetPointMotion(*m, gb, b);
    }
};

TEST(SolveDyadRRP, RatesMatchDifferencesAlongAFullTurnOfTheCrank) {
    struct Case {
        bool withExtension, pIsEndB, qArbitrary, fromEndB, offsetSide, extensionSide;
        double dir;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, 1},
        {false, true, false, true, false, false, -1},
        {true, false, false, false, false, false, 1},
        {true, false, false, false, true, true, 1},
        {true, true, false, true, false, true, 1},
        {true, false, true, true, true, false, -1},
        {true, true, true, false, true, true, -1},
        {false, false, true, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.withExtension << c.pIsEndB << c.qArbitrary << " r "
                                          << (c.fromEndB ? "EndB" : "EndA") << " flags " << c.offsetSide
                                          << c.extensionSide << " dir " << c.dir);
        SwingingGuide sg(c.withExtension, c.pIsEndB, c.qArbitrary);
        const int r = c.fromEndB ? sg.gb : sg.ga;
        auto frame = [&](double t) {
            sg.Drive(t, c.dir);
            SolveDyadRRP(*sg.m, sg.p, sg.q, sg.rod, sg.slider, sg.guide, r, c.offsetSide, c.extensionSide);
        };
        std::vector<Channel> ch = PointChannels(*sg.m, sg.q);
        for (const Channel& x : PointChannels(*sg.m, sg.block)) ch.push_back(x);
        ch.push_back(BarChannel(*sg.m, sg.rod));
        ch.push_back(SliderChannel(*sg.m, sg.slider));
        if (sg.ext > 0) ch.push_back(BarChannel(*sg.m, sg.ext));
        CheckAlongMotion(*sg.m, frame, ch, 0, kTwoPi);
        // The geometry holds: rod length, pin at its offset from the guide line,
        // block on the line at Position from r.
        const Mechanism& m = *sg.m;
        const PointRec &P = m.Points[sg.p], &Q = m.Points[sg.q], &B = m.Points[sg.block], &R = m.Points[r];
        EXPECT_NEAR(std::hypot(Q.X - P.X, Q.Y - P.Y), 4, 1e-9);
        const double th = m.Bars[sg.guide].Angle + (c.fromEndB ? kPi : 0);
        const double e = c.withExtension ? (c.offsetSide ? -0.5 : 0.5) : 0;
        EXPECT_NEAR(-(Q.X - B.X) * std::sin(th) + (Q.Y - B.Y) * std::cos(th), e, 1e-9);
        EXPECT_NEAR(std::hypot(Q.X - B.X, Q.Y - B.Y), std::fabs(e), 1e-9);
        const double pos = m.Sliders[sg.slider].Position;
        EXPECT_NEAR(B.X, R.X + pos * std::cos(th), 1e-9);
        EXPECT_NEAR(B.Y, R.Y + pos * std::sin(th), 1e-9);
        EXPECT_EQ(m.Sliders[sg.slider].ExtLength, c.withExtension ? 0.5 : 0);
    }
}

TEST(SolveDyadRRP, AnglesStayContinuousWhileTheGuideTurnsThreeTimes) {
    // The guide turns fully about the fixed point (0, 0); P is fixed at (1, 1),
    // inside the reach of the 4 long rod: the rod turns with the guide.
    auto m = NewMechanism();
    const int ga = AddPoint(*m, 0, 0, true), gb = AddPoint(*m, 10, 0);
    const int guide = AddBar(*m, ga, gb, 10);
    const int p = AddPoint(*m, 1, 1, true), b = AddPoint(*m, 5, 0), e = AddPoint(*m, 5, 0.5);
    const int rod = AddBar(*m, e, p, 4);
    const int s = AddSlider(*m, b, e, guide);
    const int ext = FindExtensionBar(*m, s);
    auto frame = [&](double t) {
        const double th = t + 0.2 * std::sin(t), w = 1 + 0.2 * std::cos(t), al = -0.2 * std::sin(t);
        SetBarMotion(*m, guide, th, w, al);
        SetPointMotion(*m, gb, OnCircle(0, 0, 10, th, w, al));
        SolveDyadRRP(*m, p, e, rod, s, guide, ga, false, true);
    };
    frame(0);
    const double rod0 = m->Bars[rod].Angle, ext0 = m->Bars[ext].Angle;
    std::vector<Channel> ch = PointChannels(*m, e);
    ch.push_back(BarChannel(*m, rod));
    ch.push_back(BarChannel(*m, ext));
    ch.push_back(SliderChannel(*m, s));
    CheckAlongMotion(*m, frame, ch, 0, 3 * kTwoPi);
    frame(3 * kTwoPi);
    EXPECT_NEAR(m->Bars[rod].Angle - rod0, 3 * kTwoPi, 1e-6);
    EXPECT_NEAR(m->Bars[ext].Angle - ext0, 3 * kTwoPi, 1e-6);
}

TEST(SolveDyadRRP, FormWithFoundIndicesGivesIdenticalResults) {
    SwingingGuide a(true, true, true), b(true, true, true);
    const int arbQ = FindArbPoint(*b.m, b.q);
    ASSERT_GE(arbQ, 1);
    for (int i = 0; i < 150; ++i) {
        const double t = 0.05 * i;
        a.Drive(t, 1);
        b.Drive(t, 1);
        SolveDyadRRP(*a.m, a.p, a.q, a.rod, a.slider, a.guide, a.gb, true, false);
        SolveDyadRRP(*b.m, b.p, b.q, b.rod, b.slider, b.guide, b.gb, true, false, -1, arbQ, b.ext);
        ExpectSameTables(*a.m, *b.m);
        if (HasFailure()) return;
    }
}

// ---- RPR dyad ----

TEST(SolveDyadRPR, PinOnAGuideTurningAboutThePivot) {
    auto m = NewMechanism();
    const int o = AddPoint(*m, 0, 0, true), f = AddPoint(*m, 10, 0);
    const int j = AddPoint(*m, 3, 4, true);
    const int guide = AddBar(*m, o, f, 10);
    const int s = AddSlider(*m, j, j, guide);
    SolveDyadRPR(*m, s, guide, 0, j, j, o, f, o, kHalfPi, false, false);
    ASSERT_FALSE(m->AssemblyFailed);
    EXPECT_NEAR(m->Sliders[s].Position, 5, 1e-12);
    EXPECT_NEAR(m->Bars[guide].Angle, std::atan(4.0 / 3), 1e-12);
    EXPECT_NEAR(m->Points[j].X, 3, 1e-12);
    EXPECT_NEAR(m->Points[j].Y, 4, 1e-12);
    EXPECT_NEAR(m->Points[f].X, 6, 1e-12);
    EXPECT_NEAR(m->Points[f].Y, 8, 1e-12);
    EXPECT_NEAR(m->Points[o].X, 0, 1e-12);
    EXPECT_TRUE(m->Bars[guide].Solved && m->Points[f].Known && m->Sliders[s].Known);
}

// A guide through pivot O = (0, 0) and a slider whose pin J = (3, 4) stands off
// the guide by an extension of length `ext`.
struct RockingBlock {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int o = 0, f = 0, j = 0, b = 0, guide = 0, s = 0;
    explicit RockingBlock(double ext, double jy = 4) {
        o = AddPoint(*m, 0, 0, true);
        f = AddPoint(*m, 10, 0);
        b = AddPoint(*m, 5, 0);
        j = AddPoint(*m, 5, ext, true);
        guide = AddBar(*m, o, f, 10);
        s = AddSlider(*m, b, j, guide);
        m->Points[j].X = 3;
        m->Points[j].Y = jy;
        m->Points[j].Vx = 1;
        m->Points[j].Vy = -0.5;
        m->Points[j].Ax = 0.25;
    }
    void Solve() { SolveDyadRPR(*m, s, guide, 0, j, b, o, f, o, kHalfPi, false, false); }
};

TEST(SolveDyadRPR, PinAtExactlyTheOffsetDistanceClosesAtPositionZero) {
    // |J - O| = 5 = the offset: q = 0, den = 0; the guard gives a guide that
    // does not turn and a block that does not slide, all finite.
    RockingBlock rb(5);
    rb.Solve();
    ASSERT_FALSE(rb.m->AssemblyFailed);
    const SliderRec& s = rb.m->Sliders[rb.s];
    EXPECT_EQ(s.Position, 0);
    EXPECT_EQ(s.Velocity, 0);
    EXPECT_EQ(s.Accel, 0);
    EXPECT_EQ(rb.m->Bars[rb.guide].Omega, 0);
    EXPECT_EQ(rb.m->Bars[rb.guide].Alpha, 0);
    // The block is the foot of the perpendicular from O: |B| = 0 along the
    // guide, J 5 to its left.
    const PointRec& B = rb.m->Points[rb.b];
    EXPECT_NEAR(std::hypot(B.X, B.Y), 0, 1e-12);
    for (int p : {rb.b, rb.f, rb.o})
        for (double v : {rb.m->Points[p].Vx, rb.m->Points[p].Vy, rb.m->Points[p].Ax, rb.m->Points[p].Ay})
            EXPECT_TRUE(std::isfinite(v));
}

TEST(SolveDyadRPR, PinInsideTheOffsetFailsAndChangesNothing) {
    RockingBlock rb(5, 3.9);
    rb.m->FailureRecord.Ref5 = 4;  // left by an earlier failure
    const auto before = std::make_unique<Mechanism>(*rb.m);
    rb.Solve();
    EXPECT_TRUE(rb.m->AssemblyFailed);
    const FailureRec& f = rb.m->FailureRecord;
    EXPECT_EQ(f.Kind, kFailDyadRPR);
    EXPECT_EQ(f.Ref1, rb.s);
    EXPECT_EQ(f.Ref2, rb.guide);
    EXPECT_EQ(f.Ref3, 0);
    EXPECT_EQ(f.Ref5, 0);
    ExpectSameTables(*before, *rb.m);
}

TEST(SolveDyadRPR, OffsetSideKeepsTheStoredExtensionLength) {
    for (double jy : {4.0, 3.0}) {  // |J - O| = 5 reaches past the offset, 4.24 does not
        RockingBlock rb(4.5, jy);
        SolveDyadRPR(*rb.m, rb.s, rb.guide, 0, rb.j, rb.b, rb.o, rb.f, rb.o, kHalfPi, true, false);
        EXPECT_EQ(rb.m->AssemblyFailed, jy != 4.0) << jy;
        EXPECT_EQ(rb.m->Sliders[rb.s].ExtLength, 4.5) << jy;
    }
}

// What a planner takes from the drawing for a slider on a guide that turns
// about its end `pivotEnd` (no arm) or through the arm of BarFixes record fix.
struct RPRChoice {
    int arm = 0, pivot = 0, far = 0, joint = 0;
    double angle = kHalfPi;
    bool pinSide = false, armSide = false;
};
RPRChoice ChooseRPR(const Mechanism& m, int s, int pivotEnd, int fix) {
    const SliderRec& sl = m.Sliders[s];
    const int g = sl.Guide;
    RPRChoice c;
    if (fix < 1) {
        c.pivot = c.joint = pivotEnd;
        c.far = OtherEnd(m, g, pivotEnd);
    } else {
        const BarFixRec& f = m.BarFixes[fix];
        c.arm = OtherFixBar(m, fix, g);
        c.pivot = OtherEnd(m, c.arm, f.Point);
        c.far = OtherEnd(m, g, f.Point);
        c.joint = f.Point;
        c.angle = std::fabs(f.FixAngle);
        c.armSide = !FixOrientation(m, fix, g, c.arm);
    }
    c.pinSide = AllDistinct(sl.ExtPoint, sl.Point, c.pivot) && PointSide(m, sl.ExtPoint, sl.Point, c.pivot);
    return c;
}

int AddFix(Mechanism& m, int barA, int barB, int point) {
    BarFixRec f;
    f.BarA = static_cast<Ref>(barA);
    f.BarB = static_cast<Ref>(barB);
    f.Point = static_cast<Ref>(point);
    f.FarA = static_cast<Ref>(OtherEnd(m, barA, point));
    f.FarB = static_cast<Ref>(OtherEnd(m, barB, point));
    f.FixAngle = JointAngle(m, f.FarA, point, f.FarB);
    return m.BarFixes.append(f);
}

struct RPRDrawing {
    double ox, oy;        // pivot
    double armDir, armLen;  // joint K = O + armLen (cos, sin)(armDir); 0 = no arm
    double guideDir;      // guide direction from K towards its far end
    double lambda;        // block at this distance from K along the guide
    double ext;           // signed pin offset to the left of K -> F, 0 = none
    bool guideFromFar, armFromPivot, guideIsBarA;
};

TEST(SolveDyadRPR, FirstFrameReproducesTheDrawing) {
    const RPRDrawing drawings[] = {
        {0, 0, 0, 0, 0.6, 4, 1, false, false, false},
        {0, 0, 0, 0, 0.6, 4, -1, true, false, false},
        {1, 2, 0, 0, 2.5, 3, 0, false, false, false},
        {1, 2, 0, 0, -2, 3, 1.5, true, false, false},
        {0, 0, 1.0, 1.5, 0.2, 4, 1, false, false, false},
        {0, 0, 1.0, 1.5, 0.2, 4, -1, true, true, true},
        {0, 0, 2.0, 1.0, 0.5, 3, 0.5, false, true, false},
        {-1, 1, -0.5, 2, 1.8, 5, -0.7, true, false, true},
        {2, -1, 3.0, 1.2, 1.2, 2.5, 0, false, true, true},
    };
    for (const RPRDrawing& d : drawings) {
        SCOPED_TRACE(::testing::Message() << "arm " << d.armDir << "/" << d.armLen << " guide " << d.guideDir
                                          << " ext " << d.ext << " " << d.guideFromFar << d.armFromPivot
                                          << d.guideIsBarA);
        auto m = NewMechanism();
        const int o = AddPoint(*m, d.ox, d.oy, true);
        const double kx = d.ox + d.armLen * std::cos(d.armDir), ky = d.oy + d.armLen * std::sin(d.armDir);
        const int k = d.armLen > 0 ? AddPoint(*m, kx, ky) : o;
        const double ux = std::cos(d.guideDir), uy = std::sin(d.guideDir);
        const int f = AddPoint(*m, kx + 7 * ux, ky + 7 * uy);
        const double bx = kx + d.lambda * ux, by = ky + d.lambda * uy;
        const int b = AddPoint(*m, bx, by);
        const int j = d.ext != 0 ? AddPoint(*m, bx - d.ext * uy, by + d.ext * ux, true) : b;
        m->Points[j].Known = true;
        const int guide = d.guideFromFar ? AddBar(*m, f, k) : AddBar(*m, k, f);
        int fix = 0;
        if (d.armLen > 0) {
            const int arm = d.armFromPivot ? AddBar(*m, o, k) : AddBar(*m, k, o);
            fix = d.guideIsBarA ? AddFix(*m, guide, arm, k) : AddFix(*m, arm, guide, k);
        }
        const int s = AddSlider(*m, b, j, guide);
        const RPRChoice c = ChooseRPR(*m, s, o, fix);
        const int ext = FindExtensionBar(*m, s);
        const double drawnGuide = m->Bars[guide].Angle;
        const double drawnArm = c.arm > 0 ? m->Bars[c.arm].Angle : 0;
        const double drawnExt = ext > 0 ? m->Bars[ext].Angle : 0;
        const double fx = m->Points[f].X, fy = m->Points[f].Y;
        m->Points[f].X = m->Points[f].Y = 0;
        if (b != j) m->Points[b].X = m->Points[b].Y = 0;
        if (k != o) m->Points[k].X = m->Points[k].Y = 0;
        SolveDyadRPR(*m, s, guide, c.arm, j, b, c.pivot, c.far, c.joint, c.angle, c.pinSide, c.armSide);
        ASSERT_FALSE(m->AssemblyFailed);
        EXPECT_NEAR(m->Points[b].X, bx, 1e-9);
        EXPECT_NEAR(m->Points[b].Y, by, 1e-9);
        EXPECT_NEAR(m->Points[f].X, fx, 1e-9);
        EXPECT_NEAR(m->Points[f].Y, fy, 1e-9);
        EXPECT_NEAR(m->Points[k].X, kx, 1e-9);
        EXPECT_NEAR(m->Points[k].Y, ky, 1e-9);
        EXPECT_NEAR(m->Bars[guide].Angle, drawnGuide, 1e-9);
        if (c.arm > 0) EXPECT_NEAR(m->Bars[c.arm].Angle, drawnArm, 1e-9);
        if (ext > 0) EXPECT_NEAR(m->Bars[ext].Angle, drawnExt, 1e-9);
    }
}

// A crank (radius 2 about (0, 0.8), angle 0.4 + dir (t + 0.3 sin t)) carries
// the pin J of a slider on a guide that turns fully about a pivot wandering
// near (0, 0), directly or through an arm of length 0.5 fixed to the guide at
// 1.2 rad.
struct Whitworth {
    std::unique_ptr<Mechanism> m = NewMechanism();
    int o = 0, k = 0, f = 0, b = 0, j = 0, guide = 0, arm = 0, s = 0, ext = 0;
    double fixAngle = kHalfPi;

    Whitworth(bool withArm, bool withExtension, bool guideFromFar, bool armFromPivot) {
        o = AddPoint(*m, 0, 0);
        k = withArm ? AddPoint(*m, 0, 0) : o;
        f = AddPoint(*m, 6, 0);
        b = AddPoint(*m, 2, 0);
        j = withExtension ? AddPoint(*m, 2, 0.3) : b;
        guide = guideFromFar ? AddBar(*m, f, k, 6) : AddBar(*m, k, f, 6);
        if (withArm) {
            arm = armFromPivot ? AddBar(*m, o, k, 0.5) : AddBar(*m, k, o, 0.5);
            fixAngle = 1.2;
        }
        s = AddSlider(*m, b, j, guide);
        if (withExtension) {
            ext = FindExtensionBar(*m, s);
            m->Sliders[s].ExtLength = 0.3;
        }
    }
    void Drive(double t, double dir) {
        const double phi = 0.4 + dir * (t + 0.3 * std::sin(t));
        SetPointMotion(*m, j, OnCircle(0, 0.8, 2, phi, dir * (1 + 0.3 * std::cos(t)), -dir * 0.3 * std::sin(t)));
        // Periodic over 4 pi, so two crank turns bring everything back.
        const double s3 = std::sin(1.5 * t), c3 = std::cos(1.5 * t), s1 = std::sin(0.5 * t), c1 = std::cos(0.5 * t);
        SetPointMotion(*m, o, {0.1 * s3, 0.1 * c1, 0.15 * c3, -0.05 * s1, -0.225 * s3, -0.025 * c1});
    }
};

TEST(SolveDyadRPR, RatesMatchDifferencesAlongTwoTurns) {
    struct Case {
        bool withArm, withExtension, guideFromFar, armFromPivot, pinSide, armSide;
        double dir;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, 1},
        {false, true, true, false, true, false, -1},
        {false, true, false, false, false, false, 1},
        {true, false, false, false, false, false, 1},
        {true, false, true, true, false, true, -1},
        {true, true, false, true, true, false, 1},
        {true, true, true, false, false, true, 1},
        {true, true, false, false, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "arm " << c.withArm << " ext " << c.withExtension << " "
                                          << c.guideFromFar << c.armFromPivot << " flags " << c.pinSide
                                          << c.armSide << " dir " << c.dir);
        Whitworth w(c.withArm, c.withExtension, c.guideFromFar, c.armFromPivot);
        auto frame = [&](double t) {
            w.Drive(t, c.dir);
            SolveDyadRPR(*w.m, w.s, w.guide, w.arm, w.j, w.b, w.o, w.f, w.k, w.fixAngle, c.pinSide, c.armSide);
        };
        frame(0);
        const double guide0 = w.m->Bars[w.guide].Angle;
        std::vector<Channel> ch = PointChannels(*w.m, w.b);
        for (const Channel& x : PointChannels(*w.m, w.f)) ch.push_back(x);
        if (c.withArm)
            for (const Channel& x : PointChannels(*w.m, w.k)) ch.push_back(x);
        ch.push_back(BarChannel(*w.m, w.guide));
        if (c.withArm) ch.push_back(BarChannel(*w.m, w.arm));
        if (w.ext > 0) ch.push_back(BarChannel(*w.m, w.ext));
        ch.push_back(SliderChannel(*w.m, w.s));
        CheckAlongMotion(*w.m, frame, ch, 0, 2 * kTwoPi, 5e-4);
        frame(2 * kTwoPi);
        // The pivot lies inside the crank circle: the guide turns with the crank.
        EXPECT_NEAR(w.m->Bars[w.guide].Angle - guide0, c.dir * 2 * kTwoPi, 1e-6);
        // Geometry: the block on the guide line, the pin at its offset, the
        // guide and arm at their lengths, the arm at the fixed angle.
        const Mechanism& m = *w.m;
        const PointRec &B = m.Points[w.b], &F = m.Points[w.f], &K = m.Points[w.k], &O = m.Points[w.o];
        const PointRec& J = m.Points[w.j];
        const double th = std::atan2(F.Y - K.Y, F.X - K.X);
        EXPECT_NEAR(std::hypot(F.X - K.X, F.Y - K.Y), 6, 1e-9);
        EXPECT_NEAR(-(B.X - K.X) * std::sin(th) + (B.Y - K.Y) * std::cos(th), 0, 1e-9);
        // B = J + e n: the pin stands at -e to the left of K -> F.
        const double e = c.withExtension ? (c.pinSide ? -0.3 : 0.3) : 0;
        EXPECT_NEAR(-(J.X - B.X) * std::sin(th) + (J.Y - B.Y) * std::cos(th), -e, 1e-9);
        if (c.withArm) {
            EXPECT_NEAR(std::hypot(O.X - K.X, O.Y - K.Y), 0.5, 1e-9);
            const double rel = std::remainder(std::atan2(O.Y - K.Y, O.X - K.X) - th, kTwoPi);
            EXPECT_NEAR(rel, c.armSide ? -1.2 : 1.2, 1e-9);
        }
    }
}

TEST(SolveDyadRPR, FormWithTheExtensionBarFoundGivesIdenticalResults) {
    Whitworth a(true, true, true, false), b(true, true, true, false);
    for (int i = 0; i < 150; ++i) {
        const double t = 0.05 * i;
        a.Drive(t, 1);
        b.Drive(t, 1);
        SolveDyadRPR(*a.m, a.s, a.guide, a.arm, a.j, a.b, a.o, a.f, a.k, a.fixAngle, true, false);
        SolveDyadRPR(*b.m, b.s, b.guide, b.arm, b.j, b.b, b.o, b.f, b.k, b.fixAngle, true, false, b.ext);
        ExpectSameTables(*a.m, *b.m);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace tavolin
