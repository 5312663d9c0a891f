// Instant centres, Kennedy's theorem and velocity polygons against the
// velocities the engine computes over a whole turn of every example, and
// against hand constructions.
#include "core/analysis/instant_centres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "core/analysis/velocity_polygon.h"
#include "example_mechanisms.h"
#include "core/model/mechanism_file.h"
#include "core/model/queries.h"

namespace tavolin::testing {
namespace {

Mechanism PlannedExample(const std::string& name) {
    Mechanism m;
    const FileResult r = LoadMechanism(m, std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name);
    EXPECT_TRUE(r.Ok) << name << ": " << r.Error;
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1);
    EXPECT_TRUE(m.AnalysisOk && !m.AssemblyFailed) << name;
    return m;
}

// Calls `check` on the first frame and after each of 360 ticks that
// assembled, the examples meant for it in the reciprocating mode.
void OverATurn(const std::function<void(const Mechanism&, const std::string&, int)>& check) {
    for (const ExampleMechanism& e : ClassicExamples()) {
        Mechanism m = PlannedExample(e.FileName);
        m.ReciprocatingMode = e.Reciprocating;
        check(m, e.FileName, 0);
        for (int tick = 1; tick <= 360; ++tick)
            if (StepMotion(m) == StepOutcome::Good) check(m, e.FileName, tick);
    }
}

// The points carried by a bar: its ends and its arbitrary points.
std::vector<int> PointsOfBar(const Mechanism& m, int bar) {
    std::vector<int> out{m.Bars[bar].EndA, m.Bars[bar].EndB};
    for (const ArbPointRec& a : m.ArbPoints)
        if (a.Bar == bar) out.push_back(a.Point);
    return out;
}

TEST(InstantCentres, EveryPointOfEveryBarTurnsAboutItsBarsCentre) {
    int finite = 0, infinite = 0;
    OverATurn([&](const Mechanism& m, const std::string& name, int tick) {
        const double S = MechanismSpeedScale(m), L = MechanismLengthScale(m);
        for (int b = 1; b <= m.Bars.count(); ++b) {
            SCOPED_TRACE(name + " bar " + std::to_string(b) + " tick " + std::to_string(tick));
            const InstantCentre c = BarCentre(m, b);
            // The bar's own angular velocity as the engine computed it, not the
            // one the centre was found from.
            const double w = m.Bars[b].Omega;
            const PointRec& a = m.Points[m.Bars[b].EndA];
            for (int p : PointsOfBar(m, b)) {
                const PointRec& pt = m.Points[p];
                if (c.kind == InstantCentre::Finite) {
                    EXPECT_NEAR(pt.Vx, -w * (pt.Y - c.Y), 1e-9 * S);
                    EXPECT_NEAR(pt.Vy, w * (pt.X - c.X), 1e-9 * S);
                } else {
                    // A translation (or rest): every point moves alike, across
                    // the direction of the centre.
                    EXPECT_NEAR(pt.Vx, a.Vx, 1e-9 * S);
                    EXPECT_NEAR(pt.Vy, a.Vy, 1e-9 * S);
                    EXPECT_NEAR(w * L, 0, 1e-9 * S);
                    if (c.kind == InstantCentre::AtInfinity)
                        EXPECT_NEAR(pt.Vx * c.DirX + pt.Vy * c.DirY, 0, 1e-9 * S);
                }
            }
            finite += c.kind == InstantCentre::Finite;
            infinite += c.kind == InstantCentre::AtInfinity;
        }
    });
    // The gallery has turning bars and the Scotch yoke's translating one.
    EXPECT_GT(finite, 1000);
    EXPECT_GT(infinite, 300);
}

// Distance of the third centre from the line of the other two (or of the
// finite one from the line along the direction of one at infinity), in
// lengths of the mechanism; 0 for fewer than two usable centres.
double Noncollinearity(const InstantCentre& a, const InstantCentre& b, const InstantCentre& c,
                       double L) {
    std::vector<const InstantCentre*> fin, inf;
    for (const InstantCentre* x : {&a, &b, &c})
        (x->kind == InstantCentre::Finite ? fin : inf).push_back(x);
    if (fin.size() == 3) {
        // From the line through the two farthest apart.
        double worst = 0;
        for (int i = 0; i < 3; ++i) {
            const InstantCentre& p = *fin[i];
            const InstantCentre& q = *fin[(i + 1) % 3];
            const InstantCentre& r = *fin[(i + 2) % 3];
            const double d = std::hypot(q.X - p.X, q.Y - p.Y);
            if (d < 1e-6 * L) continue;
            const double cross = (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
            worst = std::max(worst, std::fabs(cross) / d);
        }
        const double size = std::max({L, std::hypot(a.X, a.Y), std::hypot(b.X, b.Y), std::hypot(c.X, c.Y)});
        return worst / size;
    }
    if (fin.size() == 2 && inf.size() == 1) {
        const double dx = fin[1]->X - fin[0]->X, dy = fin[1]->Y - fin[0]->Y;
        return std::fabs(dx * inf[0]->DirY - dy * inf[0]->DirX) / std::max(L, std::hypot(dx, dy));
    }
    return 0;
}

TEST(InstantCentres, TheThreeCentresOfEveryKennedyLineAreCollinear) {
    int loopsSeen = 0;
    OverATurn([&](const Mechanism& m, const std::string& name, int tick) {
        for (int b = 1; b <= m.Bars.count(); ++b) {
            const FourBarLoop loop = FindLoopOfBar(m, b);
            if (!loop.found) continue;
            ++loopsSeen;
            const auto centres = LoopCentres(m, loop);
            for (const auto& t : KennedyTriples()) {
                const InstantCentre& x = centres[KennedyIndex(t[0], t[1])];
                const InstantCentre& y = centres[KennedyIndex(t[0], t[2])];
                const InstantCentre& z = centres[KennedyIndex(t[1], t[2])];
                EXPECT_LE(Noncollinearity(x, y, z, MechanismLengthScale(m)), 1e-9)
                    << name << " bar " << b << " tick " << tick << " links " << t[0] << t[1] << t[2];
            }
        }
    });
    EXPECT_GT(loopsSeen, 0);
}

TEST(InstantCentres, LoopsAreFoundAroundTheirGroupsAndNumberedFromTheDriver) {
    struct Case {
        const char* file;
        int bar;
        std::array<LoopBody, 5> links;  // [2..4] expected
        bool found;
    };
    const LoopBody none{};
    const Case cases[] = {
        // crank 1, coupler 2, rocker 3
        {"crank_rocker.KMA", 3, {none, none, {LoopBody::Bar, 1}, {LoopBody::Bar, 2}, {LoopBody::Bar, 3}}, true},
        {"crank_rocker.KMA", 1, {none, none, {LoopBody::Bar, 1}, {LoopBody::Bar, 2}, {LoopBody::Bar, 3}}, true},
        // crank 2, rod 3, slider 1
        {"offset_slider_crank.KMA", 3,
         {none, none, {LoopBody::Bar, 2}, {LoopBody::Bar, 3}, {LoopBody::Slider, 1}}, true},
        // the driving slider is link 2, the rod 3, the crank 4
        {"slider_driven.KMA", 2,
         {none, none, {LoopBody::Slider, 1}, {LoopBody::Bar, 3}, {LoopBody::Bar, 2}}, true},
        // crank 2, block 1, swinging guide 1
        {"quick_return.KMA", 1,
         {none, none, {LoopBody::Bar, 2}, {LoopBody::Slider, 1}, {LoopBody::Bar, 1}}, true},
        // the second group of the six-bar hangs on a coupler: no four-bar loop
        {"six_bar.KMA", 4, {}, false},
        {"six_bar.KMA", 2, {none, none, {LoopBody::Bar, 1}, {LoopBody::Bar, 2}, {LoopBody::Bar, 3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " bar " + std::to_string(c.bar));
        const Mechanism m = PlannedExample(c.file);
        const FourBarLoop loop = FindLoopOfBar(m, c.bar);
        ASSERT_EQ(loop.found, c.found);
        for (int n = 2; n <= 4 && c.found; ++n) {
            EXPECT_EQ(loop.links[n].kind, c.links[n].kind) << n;
            EXPECT_EQ(loop.links[n].index, c.links[n].index) << n;
        }
    }
}

// The coupler's centre by the textbook construction: where the crank's line
// (pivot O through the crank pin A) meets the normal to the guide through the
// slider's pin B.
TEST(InstantCentres, SliderCrankCouplerCentreMatchesTheTextbookConstruction) {
    Mechanism m = PlannedExample("offset_slider_crank.KMA");
    const BarRec& guide = m.Bars[1];
    int compared = 0;
    for (int tick = 0; tick < 360; ++tick) {
        if (tick > 0) ASSERT_EQ(StepMotion(m), StepOutcome::Good);
        const PointRec& O = m.Points[4];
        const PointRec& A = m.Points[5];
        const PointRec& B = m.Points[3];
        const double ux = A.X - O.X, uy = A.Y - O.Y;                                // crank line
        const double nx = -std::sin(guide.Angle), ny = std::cos(guide.Angle);  // normal to guide
        // O + s u = B + t n
        const double det = ux * (-ny) - uy * (-nx);
        const InstantCentre c = BarCentre(m, 3);
        const FourBarLoop loop = FindLoopOfBar(m, 3);
        ASSERT_TRUE(loop.found);
        const InstantCentre i13 = LoopCentres(m, loop)[KennedyIndex(1, 3)];
        if (std::fabs(det) < 1e-3 * std::hypot(ux, uy)) {
            // Crank across the guide: the coupler translates for the instant.
            EXPECT_NE(c.kind, InstantCentre::None);
            continue;
        }
        const double s = ((B.X - O.X) * (-ny) - (B.Y - O.Y) * (-nx)) / det;
        const double x = O.X + s * ux, y = O.Y + s * uy;
        ASSERT_EQ(c.kind, InstantCentre::Finite) << tick;
        const double tol = 1e-9 * std::max(100.0, std::hypot(x, y));
        EXPECT_NEAR(c.X, x, tol) << tick;
        EXPECT_NEAR(c.Y, y, tol) << tick;
        ASSERT_EQ(i13.kind, InstantCentre::Finite);
        EXPECT_NEAR(i13.X, x, tol) << tick;
        EXPECT_NEAR(i13.Y, y, tol) << tick;
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

// ---- the textbook construction, built here from the joints ----

// A centre for the construction: a point, or a direction at infinity.
struct Built {
    bool finite = true;
    double x = 0, y = 0;
};

double GuideAngle(const Mechanism& m, int bar) {
    const PointRec& a = m.Points[m.Bars[bar].EndA];
    const PointRec& b = m.Points[m.Bars[bar].EndB];
    return std::atan2(b.Y - a.Y, b.X - a.X);
}

Built PointCentre(const Mechanism& m, int p) { return {true, m.Points[p].X, m.Points[p].Y}; }
Built NormalTo(const Mechanism& m, int bar) {
    const double a = GuideAngle(m, bar);
    return {false, -std::sin(a), std::cos(a)};
}

// The joint of two neighbours of a loop as a student reads it off the
// drawing: a bar's fixed end, the end two bars share, the pin of a block,
// or for a block on its guide the direction normal to the guide.
Built JointOf(const Mechanism& m, const LoopBody& a, const LoopBody& b) {
    if (a.kind == LoopBody::Frame || (b.kind == LoopBody::Bar && a.kind != LoopBody::Bar))
        return JointOf(m, b, a);
    if (a.kind == LoopBody::Slider && b.kind == LoopBody::Frame)
        return NormalTo(m, m.Sliders[a.index].Guide);
    const BarRec& bar = m.Bars[a.index];
    if (b.kind == LoopBody::Frame)
        return PointCentre(m, m.Points[bar.EndA].IsFixed ? bar.EndA : bar.EndB);
    if (b.kind == LoopBody::Slider) {
        const SliderRec& sl = m.Sliders[b.index];
        return sl.Guide == a.index ? NormalTo(m, a.index) : PointCentre(m, sl.Point);
    }
    const BarRec& other = m.Bars[b.index];
    const int shared = (bar.EndA == other.EndA || bar.EndA == other.EndB) ? bar.EndA : bar.EndB;
    return PointCentre(m, shared);
}

// Kennedy's theorem: the centre where the line p1-p2 meets the line q1-q2,
// solved as p + s d = q + t e. `parallel` is set when the lines do not cross.
Built Meet(const Built& p1, const Built& p2, const Built& q1, const Built& q2, bool& parallel) {
    auto line = [](const Built& u, const Built& v, double& x, double& y, double& dx, double& dy) {
        const Built& at = u.finite ? u : v;
        x = at.x, y = at.y;
        if (u.finite && v.finite) dx = v.x - u.x, dy = v.y - u.y;
        else dx = (u.finite ? v : u).x, dy = (u.finite ? v : u).y;
    };
    double px, py, dx, dy, qx, qy, ex, ey;
    line(p1, p2, px, py, dx, dy);
    line(q1, q2, qx, qy, ex, ey);
    const double det = dx * -ey - dy * -ex;
    parallel = std::fabs(det) < 1e-6 * std::hypot(dx, dy) * std::hypot(ex, ey);
    if (parallel) {
        const double n = std::hypot(dx, dy);
        return {false, dx / n, dy / n};
    }
    const double s = ((qx - px) * -ey - (qy - py) * -ex) / det;
    return {true, px + s * dx, py + s * dy};
}

void ExpectCentre(const InstantCentre& c, const Built& b, double tol, const std::string& what) {
    SCOPED_TRACE(what);
    if (b.finite) {
        ASSERT_EQ(c.kind, InstantCentre::Finite);
        EXPECT_NEAR(c.X, b.x, tol);
        EXPECT_NEAR(c.Y, b.y, tol);
    } else {
        ASSERT_EQ(c.kind, InstantCentre::AtInfinity);
        EXPECT_NEAR(std::fabs(c.DirX * b.x + c.DirY * b.y), 1, 1e-9);
    }
}

// Every loop of every example over a turn: the four centres of neighbours
// are their joints (also where two links turn at the same rate), the two
// across the loop where the Kennedy lines of the joints meet.
TEST(InstantCentres, EveryLoopMatchesKennedysConstructionFromItsJoints) {
    int compared = 0;
    OverATurn([&](const Mechanism& m, const std::string& name, int tick) {
        const double L = MechanismLengthScale(m);
        for (int bar = 1; bar <= m.Bars.count(); ++bar) {
            const FourBarLoop loop = FindLoopOfBar(m, bar);
            if (!loop.found) continue;
            const auto centres = LoopCentres(m, loop);
            const auto& k = loop.links;
            const Built i12 = JointOf(m, k[1], k[2]), i23 = JointOf(m, k[2], k[3]);
            const Built i34 = JointOf(m, k[3], k[4]), i14 = JointOf(m, k[1], k[4]);
            bool flat13 = false, flat24 = false;
            const Built i13 = Meet(i12, i23, i14, i34, flat13);
            const Built i24 = Meet(i12, i14, i23, i34, flat24);
            const std::string at = name + " bar " + std::to_string(bar) + " tick " + std::to_string(tick);
            ExpectCentre(centres[KennedyIndex(1, 2)], i12, 1e-12 * L, at + " I12");
            ExpectCentre(centres[KennedyIndex(2, 3)], i23, 1e-12 * L, at + " I23");
            ExpectCentre(centres[KennedyIndex(3, 4)], i34, 1e-12 * L, at + " I34");
            ExpectCentre(centres[KennedyIndex(1, 4)], i14, 1e-12 * L, at + " I14");
            // Near parallel lines put the meeting point far away: compare in
            // lengths of the distance.
            if (!flat13)
                ExpectCentre(centres[KennedyIndex(1, 3)], i13, 1e-9 * std::max(L, std::hypot(i13.x, i13.y)),
                             at + " I13");
            if (!flat24)
                ExpectCentre(centres[KennedyIndex(2, 4)], i24, 1e-9 * std::max(L, std::hypot(i24.x, i24.y)),
                             at + " I24");
            ++compared;
        }
    });
    EXPECT_GT(compared, 1000);
}

// A four-bar whose crank lies along the frame: the coupler turns about the
// rocker's pivot, so coupler and rocker turn at the same rate and their
// relative motion is none, yet their centre is the pin between them.
Mechanism CrankAlongTheFrame(double crankDegrees) {
    Mechanism m;
    EXPECT_TRUE(LoadMechanism(m, std::string(TAVOLIN_EXAMPLES_DIR) + "/crank_rocker.KMA").Ok);
    // Crank 1 from point 1 (50, 30), 20 long; the frame runs along y = 30.
    const double a = crankDegrees * kPi / 180;
    m.Points[2].X = 50 + 20 * std::cos(a);
    m.Points[2].Y = 30 + 20 * std::sin(a);
    m.Bars[1].Angle = a;
    ResetAnalysis(m);
    PlanMotion(m);
    EXPECT_TRUE(m.AnalysisOk && !m.AssemblyFailed);
    return m;
}

TEST(InstantCentres, TheCentreOfTwoPinnedBarsIsThePinWhateverTheirRates) {
    struct Case {
        const char* name;
        Mechanism m;
        int bar;   // a bar of the loop
        int pin;   // the point joining links 3 and 4
    };
    const Case cases[] = {
        // crank 2 across the guide at the drawn position: the rod translates
        // for the instant, as does the block
        {"offset slider-crank as drawn", PlannedExample("offset_slider_crank.KMA"), 3, 3},
        {"crank along the frame, outward", CrankAlongTheFrame(0), 2, 3},
        {"crank along the frame, inward", CrankAlongTheFrame(180), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FourBarLoop loop = FindLoopOfBar(c.m, c.bar);
        ASSERT_TRUE(loop.found);
        BodyMotion three = LoopLinkMotion(c.m, loop, 3), four = LoopLinkMotion(c.m, loop, 4);
        // The case is the one named: the two links turn at one rate.
        EXPECT_NEAR(three.Omega, four.Omega, 1e-9 * std::fabs(LoopLinkMotion(c.m, loop, 2).Omega));
        const auto centres = LoopCentres(c.m, loop);
        ExpectCentre(centres[KennedyIndex(3, 4)], PointCentre(c.m, c.pin), 1e-12, "I34");
        // And the Kennedy lines through I34 keep their three points.
        for (const auto& t : KennedyTriples())
            for (int a : {0, 1})
                for (int b = a + 1; b < 3; ++b)
                    EXPECT_NE(centres[KennedyIndex(t[a], t[b])].kind, InstantCentre::None)
                        << "I" << t[a] << t[b];
    }
}

TEST(InstantCentres, APivotedBarTurnsAboutItsPivotEvenAtRest) {
    Mechanism m = PlannedExample("crank_rocker.KMA");
    for (PointRec& p : m.Points) p.Vx = p.Vy = 0;  // the instant the drive is stopped
    const InstantCentre crank = BarCentre(m, 1), rocker = BarCentre(m, 3);
    ExpectCentre(crank, PointCentre(m, 1), 1e-12, "crank");
    ExpectCentre(rocker, PointCentre(m, 4), 1e-12, "rocker");
}

TEST(InstantCentres, HandWorkedFields) {
    struct Case {
        const char* name;
        BodyMotion a;
        InstantCentre::Kind kind;
        double x, y;  // finite: the centre; at infinity: the direction (either sense)
    };
    const Case cases[] = {
        // turning at 2 about (2, 3), seen from (5, 3): v = 2 k x (3, 0) = (0, 6)
        {"turning", {5, 3, 0, 6, 2}, InstantCentre::Finite, 2, 3},
        // turning at -0.5 about (0, 0), seen from (0, 4): v = (2, 0)
        {"clockwise", {0, 4, 2, 0, -0.5}, InstantCentre::Finite, 0, 0},
        // a translation at (3, 4): the centre lies at infinity along (-4, 3)
        {"translation", {1, 1, 3, 4, 0}, InstantCentre::AtInfinity, -0.8, 0.6},
        // a turning too slow to place the centre within 1e9 lengths
        {"almost a translation", {1, 1, 3, 4, 1e-12}, InstantCentre::AtInfinity, -0.8, 0.6},
        {"at rest", {7, 7, 0, 0, 0}, InstantCentre::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InstantCentre r = RelativeCentre(c.a, FrameMotion(), 10, 10);
        ASSERT_EQ(r.kind, c.kind);
        if (c.kind == InstantCentre::Finite) {
            EXPECT_NEAR(r.X, c.x, 1e-12);
            EXPECT_NEAR(r.Y, c.y, 1e-12);
        }
        if (c.kind == InstantCentre::AtInfinity) {
            EXPECT_NEAR(std::fabs(r.DirX * c.x + r.DirY * c.y), 1, 1e-12);
            EXPECT_TRUE(std::isfinite(r.DirX) && std::isfinite(r.DirY));
        }
    }
}

// A bar whose two ends move alike has its centre at infinity; a bar at rest
// has none; the slider on its still guide translates.
TEST(InstantCentres, TranslationGivesTheCentreAtInfinity) {
    Mechanism yoke = PlannedExample("scotch_yoke.KMA");
    for (int tick = 0; tick < 90; ++tick) {
        StepMotion(yoke);
        const InstantCentre c = BarCentre(yoke, 2);  // the yoke, a slider's extension bar
        ASSERT_EQ(c.kind, InstantCentre::AtInfinity) << tick;
        // It slides along x: the centre lies up or down.
        EXPECT_NEAR(std::fabs(c.DirY), 1, 1e-9);
        EXPECT_EQ(BarCentre(yoke, 1).kind, InstantCentre::None);  // the fixed track
    }
    Mechanism sc = PlannedExample("offset_slider_crank.KMA");
    const FourBarLoop loop = FindLoopOfBar(sc, 2);
    ASSERT_TRUE(loop.found);
    EXPECT_EQ(LoopCentres(sc, loop)[KennedyIndex(1, 4)].kind, InstantCentre::AtInfinity);
}

TEST(VelocityPolygon, EveryGroupsPolygonClosesOverATurn) {
    int polygons = 0;
    OverATurn([&](const Mechanism& m, const std::string& name, int tick) {
        for (int b = 1; b <= m.Bars.count(); ++b) {
            const VelocityPolygon p = GroupVelocityPolygon(m, b, "p");
            if (!p.Found) continue;
            ++polygons;
            ASSERT_GE(p.Circuits.size(), 1u);
            EXPECT_LE(PolygonClosureError(p), 1e-9 * MechanismSpeedScale(m))
                << name << " bar " << b << " tick " << tick;
            // Every vector ends where the polygon's vertex is.
            for (const PolygonEdge& e : p.Edges) {
                const PolygonVertex& from = p.Vertices[e.From];
                const PolygonVertex& to = p.Vertices[e.To];
                EXPECT_NEAR(from.Vx + e.Vx, to.Vx, 1e-9 * MechanismSpeedScale(m));
                EXPECT_NEAR(from.Vy + e.Vy, to.Vy, 1e-9 * MechanismSpeedScale(m));
            }
        }
    });
    EXPECT_GT(polygons, 1000);
}

TEST(VelocityPolygon, NoneForABarOutsideEveryGroup) {
    const Mechanism m = PlannedExample("crank_rocker.KMA");
    EXPECT_FALSE(GroupVelocityPolygon(m, 1, "p").Found);  // the crank
    EXPECT_FALSE(GroupVelocityPolygon(m, 0, "p").Found);
    const VelocityPolygon p = GroupVelocityPolygon(m, 2, "p");
    ASSERT_TRUE(p.Found);
    EXPECT_EQ(p.Vertices.size(), 4u);
    EXPECT_EQ(p.Vertices[0].Name, "p");
}

}  // namespace
}  // namespace tavolin::testing
