// Two-slider dyads: hand-worked placements, the closure limits, failure that
// changes nothing, drawings the planner's side rules must reproduce, and
// velocities and accelerations against central differences of the solvers'
// own positions and velocities while the guides turn and the sliders move.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis/dyad_two_slider.h"
#include "core/model/predicates.h"
#include "core/analysis/rigid.h"
#include "derivative_check.h"
#include "table_records.h"

namespace tavolin {
namespace {

// ---- Building blocks ----

int AddPoint(Mechanism& m, double x = 0, double y = 0) {
    const int i = testing::AppendPoint(m, x, y, true, false);
    m.Points[i].Name = "点 " + std::to_string(i);
    return i;
}

int AddBar(Mechanism& m, int a, int b, const std::string& name = "") {
    const int i = testing::AppendBar(m, a, b);
    m.Bars[i].Name = name.empty() ? "杆 " + std::to_string(i) : name;
    return i;
}

int AddSlider(Mechanism& m, int point, int ext, int guide, double extLength) {
    SliderRec s;
    s.Point = static_cast<Ref>(point);
    s.ExtPoint = static_cast<Ref>(ext);
    s.Guide = static_cast<Ref>(guide);
    s.GuideName = m.Bars[guide].Name;
    s.ExtLength = extLength;
    s.HasExtension = ext != point;
    const int i = m.Sliders.append(s);
    m.Sliders[i].Id = static_cast<Ref>(i);
    m.Sliders[i].Name = "滑块 " + std::to_string(i);
    return i;
}

// Sets a point's position, velocity and acceleration and marks it known.
void Move(Mechanism& m, int p, double x, double y, double vx = 0, double vy = 0, double ax = 0,
          double ay = 0) {
    PointRec& r = m.Points[p];
    r.X = x, r.Y = y, r.Vx = vx, r.Vy = vy, r.Ax = ax, r.Ay = ay;
    r.Known = true;
}

// A guide bar EndA -> EndB whose EndA moves on a given path and which turns
// with a given angle function: both ends get their exact rigid-body motion.
struct GuidePath {
    double ax0, ay0, rx, ry, wp;  // EndA: (ax0 + rx cos wp t, ay0 + ry sin wp t)
    double th0, w0, al;           // angle th0 + w0 t + al t^2 / 2 ...
    double wob, wobF;             // ... + wob sin(wobF t)
    double length;
};

void DriveGuide(Mechanism& m, int guide, const GuidePath& g, double t) {
    const double th = g.th0 + g.w0 * t + 0.5 * g.al * t * t + g.wob * std::sin(g.wobF * t);
    const double w = g.w0 + g.al * t + g.wob * g.wobF * std::cos(g.wobF * t);
    const double al = g.al - g.wob * g.wobF * g.wobF * std::sin(g.wobF * t);
    const double c = std::cos(g.wp * t), s = std::sin(g.wp * t);
    const double x = g.ax0 + g.rx * c, y = g.ay0 + g.ry * s;
    const double vx = -g.rx * g.wp * s, vy = g.ry * g.wp * c;
    const double ax = -g.rx * g.wp * g.wp * c, ay = -g.ry * g.wp * g.wp * s;
    BarRec& b = m.Bars[guide];
    b.Angle = th, b.Omega = w, b.Alpha = al;
    b.AngleKnown = b.OmegaKnown = b.AlphaKnown = b.Solved = true;
    const double L = g.length, ct = std::cos(th), st = std::sin(th);
    Move(m, b.EndA, x, y, vx, vy, ax, ay);
    Move(m, b.EndB, x + L * ct, y + L * st, vx - w * L * st, vy + w * L * ct,
         ax - w * w * L * ct - al * L * st, ay - w * w * L * st + al * L * ct);
}

// Every number and flag the solvers could touch, to compare whole states.
std::vector<double> Snapshot(const Mechanism& m) {
    std::vector<double> v;
    for (const PointRec& p : m.Points) v.insert(v.end(), {p.X, p.Y, p.Vx, p.Vy, p.Ax, p.Ay, double(p.Known)});
    for (const BarRec& b : m.Bars)
        v.insert(v.end(), {double(b.EndA), double(b.EndB), b.Length, b.Angle, b.Omega, b.Alpha,
                           double(b.LengthKnown), double(b.OmegaKnown), double(b.AngleKnown),
                           double(b.AlphaKnown), double(b.Solved), double(b.GuideLocked),
                           double(b.IsExtension)});
    for (const SliderRec& s : m.Sliders)
        v.insert(v.end(), {s.Position, s.Velocity, s.Accel, s.ExtLength, double(s.Known)});
    return v;
}

bool AllFinite(const Mechanism& m) {
    for (double x : Snapshot(m))
        if (!std::isfinite(x)) return false;
    return true;
}

double Wrap(double a) { return std::remainder(a, kTwoPi); }

// The direction of a bar's end points, which its Angle must agree with.
double EndsDirection(const Mechanism& m, int bar) {
    const PointRec& a = m.Points[m.Bars[bar].EndA];
    const PointRec& b = m.Points[m.Bars[bar].EndB];
    return std::atan2(b.Y - a.Y, b.X - a.X);
}

// Rates within 1e-6 (1 + |rate|), second rates within 1e-5 (1 + |rate|).
constexpr testing::DerivativeTolerance kTolerance{1e-6, 1e-5, true};

// ---- PRP ----

// Guide 1 (g1a -> g1b) and guide 2 (g2a -> g2b), slider 1 with block p1 and
// slider 2 with block p2, both with their extension bars ending at the common
// pin j. The extension bars run from the pin or from the block, as asked.
struct PrpRig {
    Mechanism m;
    int g1a, g1b, g2a, g2b, p1, p2, j;
    int guide1, guide2, sl1, sl2, ext1 = -1, ext2 = -1;

    PrpRig(double ext1Length, double ext2Length, bool extFromPin = false) {
        g1a = AddPoint(m, 0, 0), g1b = AddPoint(m, 10, 0);
        g2a = AddPoint(m, 5, 0), g2b = AddPoint(m, 5, 10);
        p1 = AddPoint(m), p2 = AddPoint(m), j = AddPoint(m);
        guide1 = AddBar(m, g1a, g1b);
        guide2 = AddBar(m, g2a, g2b);
        sl1 = AddSlider(m, p1, ext1Length > 0 ? j : p1, guide1, ext1Length);
        // Without an extension slider 2's block is the pin itself.
        sl2 = AddSlider(m, ext2Length > 0 ? p2 : j, j, guide2, ext2Length);
        if (ext1Length > 0) ext1 = extFromPin ? AddBar(m, j, p1, m.Sliders[sl1].Name) : AddBar(m, p1, j, m.Sliders[sl1].Name);
        if (ext2Length > 0) ext2 = extFromPin ? AddBar(m, j, p2, m.Sliders[sl2].Name) : AddBar(m, p2, j, m.Sliders[sl2].Name);
        for (int p : {g1a, g1b, g2a, g2b}) m.Points[p].Known = true;
    }
    void Place(int p, double x, double y) { Move(m, p, x, y); }
    void Guide(int guide, double ax, double ay, double angle, double length = 10) {
        const BarRec& b = m.Bars[guide];
        Place(b.EndA, ax, ay);
        Place(b.EndB, ax + length * std::cos(angle), ay + length * std::sin(angle));
        m.Bars[guide].Angle = angle;
        m.Bars[guide].Length = length;
    }
    void Solve(bool side1, bool side2, int r, int s) {
        SolveDyadPRP(m, sl1, sl2, guide1, guide2, side1, side2, r, s);
    }
    const PointRec& P(int p) const { return m.Points[p]; }
};

TEST(SolveDyadPRP, HandWorkedPlacements) {
    // Guide 1 along +x from (0, 0), guide 2 along +y from (5, 0). An offset
    // e of slider 1 lifts its pin to y = e; one of slider 2 moves its pin to
    // x = 5 - e (the left normal of +y is -x).
    struct Case {
        const char* what;
        double ext1, ext2;
        bool side1, side2;
        bool r1AtEndB;  // guide 1 reversed (EndA at (10, 0)), r its EndB (0, 0)
        double jx, jy, pos1, pos2;
    };
    const Case cases[] = {
        {"no offsets", 0, 0, false, false, false, 5, 0, 5, 0},
        {"positive offsets", 1, 2, false, false, false, 3, 1, 3, 1},
        {"slider 1 on the negative side", 1, 2, true, false, false, 3, -1, 3, -1},
        {"slider 2 on the negative side", 1, 2, false, true, false, 7, 1, 7, 1},
        {"guide 1 seen from its EndB", 0, 0, false, false, true, 5, 0, 5, 0},
        {"guide 1 from its EndB with an offset", 1.5, 0, false, false, true, 5, 1.5, 5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrpRig rig(c.ext1, c.ext2);
        int r = rig.g1a;
        if (c.r1AtEndB) {
            rig.Guide(rig.guide1, 10, 0, kPi);  // EndA (10, 0), EndB (0, 0)
            r = rig.g1b;
        }
        rig.Solve(c.side1, c.side2, r, rig.g2a);
        ASSERT_FALSE(rig.m.AssemblyFailed);
        EXPECT_NEAR(rig.P(rig.j).X, c.jx, 1e-9);
        EXPECT_NEAR(rig.P(rig.j).Y, c.jy, 1e-9);
        EXPECT_NEAR(rig.m.Sliders[rig.sl1].Position, c.pos1, 1e-9);
        EXPECT_NEAR(rig.m.Sliders[rig.sl2].Position, c.pos2, 1e-9);
        const int b1 = rig.m.Sliders[rig.sl1].Point, b2 = rig.m.Sliders[rig.sl2].Point;
        EXPECT_NEAR(rig.P(b1).X, c.jx, 1e-9);  // block 1 under the pin on y = 0
        EXPECT_NEAR(rig.P(b1).Y, 0, 1e-9);
        EXPECT_NEAR(rig.P(b2).X, 5, 1e-9);     // block 2 beside it on x = 5
        EXPECT_NEAR(rig.P(b2).Y, c.jy, 1e-9);
        EXPECT_TRUE(rig.P(rig.j).Known && rig.P(b1).Known && rig.P(b2).Known);
        EXPECT_TRUE(rig.m.Sliders[rig.sl1].Known && rig.m.Sliders[rig.sl2].Known);
        EXPECT_EQ(rig.m.Sliders[rig.sl1].ExtLength, c.ext1);  // offsets never stored
        EXPECT_EQ(rig.m.Sliders[rig.sl2].ExtLength, c.ext2);
        // At rest everything stays at rest.
        EXPECT_EQ(rig.m.Sliders[rig.sl1].Velocity, 0);
        EXPECT_EQ(rig.P(rig.j).Ax, 0);
    }
}

TEST(SolveDyadPRP, NearlyParallelGuidesFailAndChangeNothing) {
    struct Case {
        double degrees;
        bool closes;
    };
    // sin 0.5 deg = 0.0087 is below the limit 0.01, sin 0.6 deg = 0.0105 above;
    // 180 degrees is parallel too, and a NaN angle cannot close.
    const Case cases[] = {{0.5, false}, {-0.5, false}, {0.6, true}, {-0.6, true}, {0, false},
                          {180, false}, {179.4, true}, {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        PrpRig rig(1, 1);
        rig.Guide(rig.guide2, 5, 3, c.degrees * kPi / 180);
        rig.m.FailureRecord.Ref5 = 9;  // an earlier record's leftovers go
        const auto before = Snapshot(rig.m);
        rig.Solve(true, false, rig.g1a, rig.g2a);
        EXPECT_EQ(rig.m.AssemblyFailed, !c.closes);
        if (c.closes) {
            EXPECT_TRUE(AllFinite(rig.m));
            continue;
        }
        EXPECT_EQ(rig.m.FailureRecord.Kind, kFailDyadPRP);
        EXPECT_EQ(rig.m.FailureRecord.Ref1, rig.sl1);
        EXPECT_EQ(rig.m.FailureRecord.Ref2, rig.sl2);
        EXPECT_EQ(rig.m.FailureRecord.Ref3, rig.guide1);
        EXPECT_EQ(rig.m.FailureRecord.Ref4, rig.guide2);
        EXPECT_EQ(rig.m.FailureRecord.Ref5, 0);
        // NaN compares unequal to itself, so compare the snapshots bitwise.
        const auto after = Snapshot(rig.m);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k)
            EXPECT_TRUE(after[k] == before[k] || (std::isnan(after[k]) && std::isnan(before[k]))) << k;
    }
}

TEST(SolveDyadPRP, PinOfATurningGuideWithAStillSliderMovesWithTheGuide) {
    // Guide 1 turns about r = (0, 0) at w = 2 (alpha 0.5); guide 2 stands
    // fixed, vertical through (5, 0). The pin J = (5, 0) cannot slide along
    // guide 1 (v1 = 0): its velocity is w x (J - r) = (0, 10), all of it
    // sliding up guide 2 (v2 = 10).
    PrpRig rig(0, 0);
    rig.m.Bars[rig.guide1].Omega = 2;
    rig.m.Bars[rig.guide1].Alpha = 0.5;
    Move(rig.m, rig.g1b, 10, 0, 0, 20, -40, 5);  // EndB turns with the guide
    rig.Solve(false, false, rig.g1a, rig.g2a);
    ASSERT_FALSE(rig.m.AssemblyFailed);
    EXPECT_NEAR(rig.m.Sliders[rig.sl1].Velocity, 0, 1e-12);
    EXPECT_NEAR(rig.P(rig.j).Vx, 0, 1e-12);
    EXPECT_NEAR(rig.P(rig.j).Vy, 10, 1e-12);
    EXPECT_NEAR(rig.m.Sliders[rig.sl2].Velocity, 10, 1e-12);
    // J stays on the fixed line x = 5: seen from guide 1 its acceleration is
    // a1 u + alpha s1 n - w^2 s1 u = (a1 - 20, 2.5), so a1 = 20 and J's
    // acceleration (0, 2.5) is a2 = 2.5 along guide 2.
    EXPECT_NEAR(rig.P(rig.j).Ax, 0, 1e-12);
    EXPECT_NEAR(rig.P(rig.j).Ay, 2.5, 1e-12);
    EXPECT_NEAR(rig.m.Sliders[rig.sl1].Accel, 20, 1e-12);
    EXPECT_NEAR(rig.m.Sliders[rig.sl2].Accel, 2.5, 1e-12);
}

// ---- Drawings the planner's side rules must reproduce ----

// The planner's choice of reference end: EndA when the block lies between the
// ends, else the farther end; and of the side flag: true exactly when the
// reference end lies to the left of the line from the pin to the block.
int RefEnd(const Mechanism& m, int block, int guide) {
    return BetweenEnds(m, block, guide) ? m.Bars[guide].EndA : NearerEnd(m, false, block, guide);
}
bool SideFlag(const Mechanism& m, int pin, int block, int ref) {
    return AllDistinct(pin, block, ref) && !PointSide(m, pin, block, ref);
}

TEST(SolveDyadPRP, ReproducesTheDrawingWithThePlannersFlags) {
    // Guide 1 at 0.4 rad from (1, 1), guide 2 at 2.2 rad from (9, 2); the pin
    // is drawn at offsets of either sign and with the blocks between the
    // guide ends or beyond either end.
    struct Case {
        double s1, e1, s2, e2;  // positions along the guides from EndA, offsets
    };
    const Case cases[] = {{4, 1, 3, 1.5},  {4, -1, 3, 1.5}, {4, 1, 3, -1.5}, {4, -1, 3, -1.5},
                          {-3, 1, 3, 1.5}, {13, -1, -2, 1}, {12, 0.7, 14, -0.8}};
    for (bool extFromPin : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.s1 << " " << c.e1 << " " << c.s2 << " " << c.e2 << " " << extFromPin);
            // Solve the drawing's pin from the two offset lines first.
            const double b = 0.4, cc = 2.2;
            const double ox = 1 - c.e1 * std::sin(b), oy = 1 + c.e1 * std::cos(b);
            PrpRig rig(std::fabs(c.e1), std::fabs(c.e2), extFromPin);
            rig.Guide(rig.guide1, 1, 1, b);
            // Guide 2 placed so that its offset line passes through the pin.
            const double jx = ox + c.s1 * std::cos(b), jy = oy + c.s1 * std::sin(b);
            const double bx2 = jx + c.e2 * std::sin(cc) - c.s2 * std::cos(cc);
            const double by2 = jy - c.e2 * std::cos(cc) - c.s2 * std::sin(cc);
            rig.Guide(rig.guide2, bx2, by2, cc);
            rig.Place(rig.j, jx, jy);
            rig.Place(rig.p1, 1 + c.s1 * std::cos(b), 1 + c.s1 * std::sin(b));
            rig.Place(rig.p2, bx2 + c.s2 * std::cos(cc), by2 + c.s2 * std::sin(cc));
            const Mechanism drawn = rig.m;
            const int r = RefEnd(rig.m, rig.p1, rig.guide1), s = RefEnd(rig.m, rig.p2, rig.guide2);
            const bool f1 = SideFlag(rig.m, rig.j, rig.p1, r), f2 = SideFlag(rig.m, rig.j, rig.p2, s);
            // Extension bars drawn a little off, as the editor leaves them.
            rig.m.Bars[rig.ext1].Angle = EndsDirection(rig.m, rig.ext1) + 0.01;
            rig.m.Bars[rig.ext2].Angle = EndsDirection(rig.m, rig.ext2) - 0.01;
            rig.Solve(f1, f2, r, s);
            ASSERT_FALSE(rig.m.AssemblyFailed);
            for (int p : {rig.j, rig.p1, rig.p2}) {
                EXPECT_NEAR(rig.P(p).X, drawn.Points[p].X, 1e-9) << p;
                EXPECT_NEAR(rig.P(p).Y, drawn.Points[p].Y, 1e-9) << p;
            }
            // The extension bars point from their EndA to their EndB, whichever
            // end the pin is and whichever guide end the solve started from.
            for (int e : {rig.ext1, rig.ext2}) {
                EXPECT_NEAR(Wrap(rig.m.Bars[e].Angle - EndsDirection(rig.m, e)), 0, 1e-9) << e;
                EXPECT_NEAR(rig.m.Bars[e].Angle, EndsDirection(drawn, e), 0.02) << "unwrapped next to the drawing";
                EXPECT_TRUE(rig.m.Bars[e].Solved && rig.m.Bars[e].IsExtension && rig.m.Bars[e].GuideLocked);
            }
            EXPECT_NEAR(rig.m.Bars[rig.ext1].Length, std::fabs(c.e1), 1e-12);
        }
    }
}

TEST(SolveDyadPRP, MotionMatchesDifferencesInEveryBranchOverSeveralTurns) {
    // Both guides turn about ends that move on ellipses, guide 1 through three
    // full turns; guide 2 keeps between 0.8 and 1.6 rad from guide 1, so the
    // pin slides along both while they turn. Every side flag, either guide end
    // as reference and extension bars drawn either way.
    const GuidePath path1{0, 0, 0.5, 0.3, 1.1, 0.3, 0.7, 0.4, 0, 0, 10};
    const GuidePath path2{8, 3, 0.4, 0.6, 0.9, 1.5, 0.7, 0.4, 0.4, 1.1, 9};
    for (int combo = 0; combo < 16; ++combo) {
        const bool side1 = combo & 1, side2 = combo & 2, r1B = combo & 4, r2B = combo & 8;
        PrpRig rig(1.2, 0.8, combo % 3 == 0);
        Mechanism& m = rig.m;
        const int r = r1B ? rig.g1b : rig.g1a, s = r2B ? rig.g2b : rig.g2a;
        auto frame = [&](double t) {
            DriveGuide(m, rig.guide1, path1, t);
            DriveGuide(m, rig.guide2, path2, t);
            rig.Solve(side1, side2, r, s);
            ASSERT_FALSE(m.AssemblyFailed);
        };
        std::vector<testing::Channel> ch;
        testing::PointChannels(ch, m, rig.j, "pin");
        testing::PointChannels(ch, m, rig.p1, "block 1");
        testing::PointChannels(ch, m, rig.p2, "block 2");
        testing::SliderChannel(ch, m, rig.sl1, "slider 1");
        testing::SliderChannel(ch, m, rig.sl2, "slider 2");
        testing::BarChannel(ch, m, rig.ext1, "extension 1");
        testing::BarChannel(ch, m, rig.ext2, "extension 2");
        const std::string label = "combo " + std::to_string(combo);
        frame(0);
        const double start1 = m.Bars[rig.ext1].Angle, start2 = m.Bars[rig.ext2].Angle;
        testing::CheckDerivatives(frame, ch, 0, 8, 400, kTolerance, label);
        // The extension bars turned with guide 1 and guide 2, three turns and
        // more, accumulating their angles and still pointing along their ends.
        EXPECT_NEAR(m.Bars[rig.ext1].Angle - start1, 0.7 * 8 + 0.2 * 64, 1e-9) << label;
        EXPECT_NEAR(m.Bars[rig.ext2].Angle - start2, 0.7 * 8 + 0.2 * 64 + 0.4 * std::sin(8.8), 1e-9) << label;
        for (int e : {rig.ext1, rig.ext2})
            EXPECT_NEAR(Wrap(m.Bars[e].Angle - EndsDirection(m, e)), 0, 1e-9) << label;
        // The pin keeps its offsets from both guide lines.
        EXPECT_NEAR(std::hypot(rig.P(rig.j).X - rig.P(rig.p1).X, rig.P(rig.j).Y - rig.P(rig.p1).Y), 1.2, 1e-9);
        EXPECT_NEAR(std::hypot(rig.P(rig.j).X - rig.P(rig.p2).X, rig.P(rig.j).Y - rig.P(rig.p2).Y), 0.8, 1e-9);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(SolveDyadPRP, ResolvedExtensionBarsGiveIdenticalResults) {
    const GuidePath path1{0, 0, 0.5, 0.3, 1.1, 0.3, 0.7, 0.4, 0, 0, 10};
    const GuidePath path2{8, 3, 0.4, 0.6, 0.9, 1.5, 0.7, 0.4, 0.4, 1.1, 9};
    PrpRig a(1.2, 0.8), b(1.2, 0.8);
    // A bar that merely shares the slider's name comes later and is not taken.
    AddBar(a.m, a.g1a, a.g2a, a.m.Sliders[a.sl1].Name);
    AddBar(b.m, b.g1a, b.g2a, b.m.Sliders[b.sl1].Name);
    EXPECT_EQ(FindExtensionBar(a.m, a.sl1), a.ext1);
    EXPECT_EQ(FindExtensionBar(a.m, a.sl2), a.ext2);
    for (int i = 0; i <= 50; ++i) {
        const double t = 0.13 * i;
        for (PrpRig* rig : {&a, &b}) {
            DriveGuide(rig->m, rig->guide1, path1, t);
            DriveGuide(rig->m, rig->guide2, path2, t);
        }
        a.Solve(true, false, a.g1a, a.g2b);
        SolveDyadPRP(b.m, b.sl1, b.sl2, b.guide1, b.guide2, true, false, b.g1a, b.g2b, b.ext1, b.ext2);
        ASSERT_EQ(Snapshot(a.m), Snapshot(b.m)) << t;
    }
}

TEST(SolveDyadPRP, AMissingExtensionBarIsSkipped) {
    // A slider that says it has an extension bar but none carries its name (a
    // broken model): the dyad is still solved, only that bar update is skipped.
    PrpRig a(1.2, 0.8), b(1.2, 0.8);
    a.m.Bars[a.ext2].Name = b.m.Bars[b.ext2].Name = "杆 9";
    EXPECT_EQ(FindExtensionBar(a.m, a.sl2), -1);
    a.Solve(false, true, a.g1a, a.g2a);
    SolveDyadPRP(b.m, b.sl1, b.sl2, b.guide1, b.guide2, false, true, b.g1a, b.g2a, b.ext1, -1);
    EXPECT_FALSE(a.m.AssemblyFailed);
    EXPECT_EQ(Snapshot(a.m), Snapshot(b.m));
    EXPECT_FALSE(a.m.Bars[a.ext2].Solved);
    EXPECT_TRUE(a.m.Bars[a.ext1].Solved);
}

TEST(SolveDyadPRP, SliderWithoutExtensionIsPinnedAtItsBlock) {
    // Slider 2 has no extension: the pin is its block, on guide 2 itself.
    PrpRig rig(1, 0);
    rig.m.Sliders[rig.sl2].HasExtension = false;
    rig.Solve(false, true, rig.g1a, rig.g2a);
    ASSERT_FALSE(rig.m.AssemblyFailed);
    EXPECT_NEAR(rig.P(rig.j).X, 5, 1e-12);
    EXPECT_NEAR(rig.P(rig.j).Y, 1, 1e-12);
    EXPECT_NEAR(rig.m.Sliders[rig.sl2].Position, 1, 1e-12);
    // Slider 1's extension bar runs from its block (5, 0) up to the pin.
    EXPECT_NEAR(rig.m.Bars[rig.ext1].Angle, kHalfPi, 1e-12);
}

// ---- RPP ----

// Slider 2 (block p2) on the guide ga -> gb; its extension bar p2 -> x2 (or
// x2 -> p2) is the carried guide along which slider 1 (block f1) slides,
// pinned at j through its own extension bar.
struct RppRig {
    Mechanism m;
    int ga, gb, p2, x2, f1, j;
    int guide, carried, sl1, sl2, ext1;

    explicit RppRig(double ext1Length, bool carriedFromBlock = true, bool extFromPin = false) {
        ga = AddPoint(m, 0, 0), gb = AddPoint(m, 10, 0);
        p2 = AddPoint(m, 3, 0), x2 = AddPoint(m, 3, 5);
        f1 = AddPoint(m, 3, 2), j = AddPoint(m, 3, 2);
        guide = AddBar(m, ga, gb);
        for (int p : {ga, gb, j}) m.Points[p].Known = true;
        sl2 = AddSlider(m, p2, x2, guide, 5);
        carried = carriedFromBlock ? AddBar(m, p2, x2, m.Sliders[sl2].Name) : AddBar(m, x2, p2, m.Sliders[sl2].Name);
        sl1 = AddSlider(m, ext1Length > 0 ? f1 : j, j, carried, ext1Length);
        ext1 = ext1Length > 0 ? (extFromPin ? AddBar(m, j, f1, m.Sliders[sl1].Name) : AddBar(m, f1, j, m.Sliders[sl1].Name)) : -1;
    }
    void Solve(double q, bool side, int p) { SolveDyadRPP(m, sl1, sl2, guide, q, side, p); }
    const PointRec& P(int p) const { return m.Points[p]; }
    int Block1() const { return m.Sliders[sl1].Point; }
};

TEST(SolveDyadRPP, HandWorkedPlacements) {
    // The guide along +x from p = (0, 0), the pin J at (3, 2). With q = pi/2
    // the carried guide points up, its left normal is -x, and an offset e of
    // slider 1 puts its block at x = 3 + e.
    struct Case {
        const char* what;
        double ext1;
        bool side;
        double q;
        bool pAtEndB;  // the guide reversed, p its EndB
        double pos1, pos2, carriedAngle;
    };
    const Case cases[] = {
        {"no offset", 0, false, kHalfPi, false, 2, 3, kHalfPi},
        {"offset", 0.5, false, kHalfPi, false, 2, 3.5, kHalfPi},
        {"offset on the negative side", 0.5, true, kHalfPi, false, 2, 2.5, kHalfPi},
        {"carried guide pointing down", 0, false, -kHalfPi, false, -2, 3, -kHalfPi},
        {"guide seen from its EndB", 0, false, kHalfPi, true, 2, 3, kHalfPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RppRig rig(c.ext1);
        int p = rig.ga;
        if (c.pAtEndB) {
            Move(rig.m, rig.ga, 10, 0);
            Move(rig.m, rig.gb, 0, 0);
            rig.m.Bars[rig.guide].Angle = kPi;
            p = rig.gb;
        }
        rig.Solve(c.q, c.side, p);
        ASSERT_FALSE(rig.m.AssemblyFailed);
        EXPECT_NEAR(rig.m.Sliders[rig.sl1].Position, c.pos1, 1e-12);
        EXPECT_NEAR(rig.m.Sliders[rig.sl2].Position, c.pos2, 1e-12);
        EXPECT_NEAR(rig.P(rig.p2).X, c.pos2, 1e-12);  // slider 2's block on the guide
        EXPECT_NEAR(rig.P(rig.p2).Y, 0, 1e-12);
        EXPECT_NEAR(rig.P(rig.Block1()).X, c.pos2, 1e-12);  // slider 1's block above it
        EXPECT_NEAR(rig.P(rig.Block1()).Y, 2, 1e-12);
        const BarRec& k = rig.m.Bars[rig.carried];
        EXPECT_NEAR(Wrap(k.Angle - c.carriedAngle), 0, 1e-12);
        EXPECT_TRUE(k.AngleKnown && k.OmegaKnown && k.AlphaKnown && k.Solved && k.IsExtension && k.GuideLocked && k.LengthKnown);
        EXPECT_EQ(k.Length, 5);
        EXPECT_TRUE(rig.m.Sliders[rig.sl1].Known && rig.m.Sliders[rig.sl2].Known);
        EXPECT_TRUE(rig.P(rig.p2).Known && rig.P(rig.Block1()).Known);
        EXPECT_EQ(rig.m.Sliders[rig.sl1].ExtLength, c.ext1);
    }
    // A carried guide drawn from its far end points the other way.
    RppRig rev(0, false);
    rev.Solve(kHalfPi, false, rev.ga);
    EXPECT_NEAR(Wrap(rev.m.Bars[rev.carried].Angle + kHalfPi), 0, 1e-12);
}

TEST(SolveDyadRPP, ShallowCarriedGuideFailsAndChangesNothing) {
    struct Case {
        double q;
        bool closes;
    };
    // sin 0.01 = 0.0099998 is not above 0.01; sin 0.0101 is.
    const Case cases[] = {{0, false}, {0.005, false}, {0.01, false}, {-0.01, false}, {kPi, false},
                          {0.0101, true}, {-0.0101, true}, {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        RppRig rig(0.5);
        rig.m.FailureRecord.Ref4 = 7;
        const auto before = Snapshot(rig.m);
        rig.Solve(c.q, true, rig.ga);
        EXPECT_EQ(rig.m.AssemblyFailed, !c.closes);
        if (c.closes) {
            EXPECT_TRUE(AllFinite(rig.m));
            continue;
        }
        EXPECT_EQ(rig.m.FailureRecord.Kind, kFailDyadRPP);
        EXPECT_EQ(rig.m.FailureRecord.Ref1, rig.sl1);
        EXPECT_EQ(rig.m.FailureRecord.Ref2, rig.sl2);
        EXPECT_EQ(rig.m.FailureRecord.Ref3, rig.guide);
        EXPECT_EQ(rig.m.FailureRecord.Ref4, 0);
        EXPECT_EQ(Snapshot(rig.m), before);
    }
}

TEST(SolveDyadRPP, ReproducesTheDrawingWithThePlannersFlags) {
    // The guide at 0.7 rad from (1, 1); slider 2's block between its ends or
    // beyond either; the carried guide standing on either side; slider 1's
    // block along it with its pin at an offset of either sign.
    struct Case {
        double s2, up, s1, e1;  // up: +1 carried guide at +pi/2 from the guide
    };
    const Case cases[] = {{4, 1, 2, 0.6},  {4, 1, 2, -0.6}, {4, -1, 2.5, 0.6}, {4, -1, 1.5, -0.6},
                          {-2, 1, 2, 0.6}, {13, -1, 3, -0.4}, {12, 1, 1, 0.3}};
    for (bool extFromPin : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.s2 << " " << c.up << " " << c.s1 << " " << c.e1 << " " << extFromPin);
            RppRig rig(std::fabs(c.e1), true, extFromPin);
            Mechanism& m = rig.m;
            const double b = 0.7, cdir = b + c.up * kHalfPi;
            Move(m, rig.ga, 1, 1);
            Move(m, rig.gb, 1 + 10 * std::cos(b), 1 + 10 * std::sin(b));
            m.Bars[rig.guide].Angle = b;
            const double px = 1 + c.s2 * std::cos(b), py = 1 + c.s2 * std::sin(b);
            Move(m, rig.p2, px, py);
            Move(m, rig.x2, px + 5 * std::cos(cdir), py + 5 * std::sin(cdir));
            const double fx = px + c.s1 * std::cos(cdir), fy = py + c.s1 * std::sin(cdir);
            Move(m, rig.f1, fx, fy);
            Move(m, rig.j, fx - c.e1 * std::sin(cdir), fy + c.e1 * std::cos(cdir));
            m.Points[rig.p2].Known = m.Points[rig.x2].Known = m.Points[rig.f1].Known = false;
            m.Bars[rig.carried].Angle = cdir + 0.01;
            m.Bars[rig.ext1].Angle = EndsDirection(m, rig.ext1) - 0.01;
            const Mechanism drawn = m;
            // The planner's choices (reference end, side flag, carried-guide angle).
            const int p = RefEnd(m, rig.p2, rig.guide);
            const bool side = SideFlag(m, rig.j, rig.f1, rig.p2);
            const double q = PointSide(m, rig.f1, rig.p2, p) ? kHalfPi : -kHalfPi;
            rig.Solve(q, side, p);
            ASSERT_FALSE(m.AssemblyFailed);
            for (int pt : {rig.f1, rig.p2}) {
                EXPECT_NEAR(rig.P(pt).X, drawn.Points[pt].X, 1e-9) << pt;
                EXPECT_NEAR(rig.P(pt).Y, drawn.Points[pt].Y, 1e-9) << pt;
            }
            EXPECT_NEAR(m.Sliders[rig.sl1].Position, c.s1, 1e-9);
            EXPECT_NEAR(m.Bars[rig.carried].Angle, EndsDirection(drawn, rig.carried), 0.02);
            EXPECT_NEAR(Wrap(m.Bars[rig.ext1].Angle - EndsDirection(m, rig.ext1)), 0, 1e-9);
            EXPECT_NEAR(m.Bars[rig.ext1].Angle, EndsDirection(drawn, rig.ext1), 0.02);
        }
    }
}

TEST(SolveDyadRPP, MotionMatchesDifferencesInEveryBranchOverSeveralTurns) {
    // The guide turns about an end moving on an ellipse, through three full
    // turns; the pin J runs on a Lissajous path of its own, so both sliders
    // slide while the guide and the carried guide turn.
    const GuidePath path{0.5, -0.5, 0.6, 0.4, 1.2, 0.2, 0.8, 0.35, 0.3, 1.7, 10};
    for (int combo = 0; combo < 8; ++combo) {
        const bool side = combo & 1, pB = combo & 2, down = combo & 4;
        const double q = down ? -kHalfPi : kHalfPi;
        RppRig rig(0.7, combo % 3 != 1, combo % 2 == 0);
        Mechanism& m = rig.m;
        const int p = pB ? rig.gb : rig.ga;
        auto frame = [&](double t) {
            DriveGuide(m, rig.guide, path, t);
            const double wx = 0.8, wy = 1.3;
            Move(m, rig.j, 4 + 2 * std::cos(wx * t), 3 + 1.5 * std::sin(wy * t), -2 * wx * std::sin(wx * t),
                 1.5 * wy * std::cos(wy * t), -2 * wx * wx * std::cos(wx * t), -1.5 * wy * wy * std::sin(wy * t));
            rig.Solve(q, side, p);
            ASSERT_FALSE(m.AssemblyFailed);
        };
        std::vector<testing::Channel> ch;
        testing::PointChannels(ch, m, rig.f1, "block 1");
        testing::PointChannels(ch, m, rig.p2, "block 2");
        testing::SliderChannel(ch, m, rig.sl1, "slider 1");
        testing::SliderChannel(ch, m, rig.sl2, "slider 2");
        testing::BarChannel(ch, m, rig.carried, "carried guide");
        testing::BarChannel(ch, m, rig.ext1, "extension 1");
        const std::string label = "combo " + std::to_string(combo);
        frame(0);
        const double start = m.Bars[rig.carried].Angle;
        testing::CheckDerivatives(frame, ch, 0, 7, 350, kTolerance, label);
        EXPECT_NEAR(m.Bars[rig.carried].Angle - start, 0.8 * 7 + 0.175 * 49 + 0.3 * std::sin(1.7 * 7), 1e-9) << label;
        // The carried guide stands at q to the guide seen from p, and slider
        // 1's block keeps its offset from the pin.
        const double b = m.Bars[rig.guide].Angle + (pB ? kPi : 0);
        const double kDir = m.Bars[rig.carried].Angle + (m.Bars[rig.carried].EndA == rig.p2 ? 0 : kPi);
        EXPECT_NEAR(Wrap(kDir - b - q), 0, 1e-9) << label;
        EXPECT_NEAR(std::hypot(rig.P(rig.j).X - rig.P(rig.f1).X, rig.P(rig.j).Y - rig.P(rig.f1).Y), 0.7, 1e-9);
        EXPECT_NEAR(Wrap(m.Bars[rig.ext1].Angle - EndsDirection(m, rig.ext1)), 0, 1e-9) << label;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(SolveDyadRPP, ResolvedBarsGiveIdenticalResults) {
    const GuidePath path{0.5, -0.5, 0.6, 0.4, 1.2, 0.2, 0.8, 0.35, 0.3, 1.7, 10};
    RppRig a(0.7), b(0.7);
    EXPECT_EQ(FindExtensionBar(a.m, a.sl2), a.carried);
    EXPECT_EQ(FindExtensionBar(a.m, a.sl1), a.ext1);
    for (int i = 0; i <= 50; ++i) {
        const double t = 0.11 * i;
        for (RppRig* rig : {&a, &b}) {
            DriveGuide(rig->m, rig->guide, path, t);
            Move(rig->m, rig->j, 4 + std::cos(t), 3 + std::sin(2 * t), -std::sin(t), 2 * std::cos(2 * t));
        }
        a.Solve(-kHalfPi, true, a.gb);
        SolveDyadRPP(b.m, b.sl1, b.sl2, b.guide, -kHalfPi, true, b.gb, b.carried, b.ext1);
        ASSERT_EQ(Snapshot(a.m), Snapshot(b.m)) << t;
    }
}

}  // namespace
}  // namespace tavolin
