// The whole-cycle paths and loop figures of a drawing, against the closed
// form of a crank-rocker's motion: the joint and a coupler point where the
// coupler circle about the crank pin meets the rocker circle, and the limits
// of a crank that can no longer turn at the crank angle where coupler and
// rocker lie in line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/editing/point_drag.h"
#include "core/plots/live_paths.h"
#include "example_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin {
namespace {

using testing::ClassicExamples;
using testing::ExampleMechanism;
using testing::MechanismBuilder;

constexpr double kDeg = 3.14159265358979323846 / 180;

struct CrankRocker {
    Mechanism m;
    int a = 0, b = 0, e = 0, o4 = 0, crank = 0, coupler = 0;
    // Crank 2, coupler 7, rocker 9, frame 6; E on the coupler 3 from A.
    CrankRocker() {
        MechanismBuilder mb(m);
        const int o2 = mb.AddFixedPoint(0, 0);
        a = mb.AddPoint(2, 0);
        b = mb.AddPoint(0, std::sqrt(45.0));
        o4 = mb.AddFixedPoint(6, 0);
        crank = mb.AddBar(o2, a);
        coupler = mb.AddBar(a, b);
        mb.AddBar(b, o4);
        e = mb.AddArbPointAlong(coupler, 3);
        mb.MakeDriverBar(crank, 1, 0);
    }
};

const PointPath* PathOf(const LivePaths& l, int p) {
    for (const PointPath& path : l.Paths)
        if (path.Point == p) return &path;
    return nullptr;
}

// B for the crank pin (ax, ay): the meeting of the circles of radius `b`
// about A and `c` about O4 = (d, 0) on the side of the line A-O4 given by `side`.
void ClosedFormJoint(double ax, double ay, double b, double c, double d, double side, double& bx, double& by) {
    const double dx = d - ax, dy = -ay, l = std::hypot(dx, dy);
    const double along = (b * b - c * c + l * l) / (2 * l), h = std::sqrt(b * b - along * along);
    bx = ax + along * dx / l - side * h * dy / l;
    by = ay + along * dy / l + side * h * dx / l;
}

TEST(LivePaths, CrankRockerPathsFollowTheClosedForm) {
    CrankRocker f;
    const LivePaths live = ComputeLivePaths(f.m, 1);
    ASSERT_TRUE(live.Ok);
    EXPECT_EQ(live.End, CycleEnd::FullCycle);
    const PointPath *pa = PathOf(live, f.a), *pb = PathOf(live, f.b), *pe = PathOf(live, f.e);
    ASSERT_TRUE(pa && pb && pe);
    EXPECT_EQ(PathOf(live, f.o4), nullptr);  // fixed pivots have none
    ASSERT_GE(pa->X.size(), 360u);
    // B drawn to the left of A -> O4: the branch of the whole turn.
    for (std::size_t k = 0; k < pa->X.size(); ++k) {
        SCOPED_TRACE(k);
        const double theta = std::atan2(pa->Y[k], pa->X[k]);
        EXPECT_NEAR(std::hypot(pa->X[k], pa->Y[k]), 2, 1e-9);
        if (k > 0) EXPECT_NEAR(std::remainder(theta - std::atan2(pa->Y[k - 1], pa->X[k - 1]), 2 * kDeg * 180), 1 * kDeg, 1e-9);
        double bx, by;
        ClosedFormJoint(2 * std::cos(theta), 2 * std::sin(theta), 7, 9, 6, 1, bx, by);
        EXPECT_NEAR(pb->X[k], bx, 1e-9);
        EXPECT_NEAR(pb->Y[k], by, 1e-9);
        const double ax = 2 * std::cos(theta), ay = 2 * std::sin(theta);
        EXPECT_NEAR(pe->X[k], ax + 3 * (bx - ax) / 7, 1e-9);
        EXPECT_NEAR(pe->Y[k], ay + 3 * (by - ay) / 7, 1e-9);
    }
    ASSERT_EQ(live.Loops.size(), 1u);
    EXPECT_EQ(live.Loops[0].Figures.Class, LoopClass::CrankRocker);
    EXPECT_NE(LiveFiguresText(live.Loops).str().find("曲柄摇杆机构"), std::string::npos);
}

TEST(LivePaths, DragTurningTheCrankRockerIntoATripleRockerEndsThePathsAtTheLimits) {
    CrankRocker f;
    PointDrag d;
    ASSERT_EQ(d.begin(f.m, {}, 0, std::sqrt(45.0), 0.5), DragStart::Started);
    d.moveTo(f.m, 4, std::sqrt(5.0));  // coupler and rocker both 3: 2 + 6 > 3 + 3
    d.end();
    const LivePaths live = ComputeLivePaths(f.m, 1);
    ASSERT_TRUE(live.Ok);
    ASSERT_EQ(live.Loops.size(), 1u);
    EXPECT_EQ(live.Loops[0].Figures.Class, LoopClass::TripleRocker);
    EXPECT_NE(LiveFiguresText(live.Loops).str().find("不满足杆长条件，没有曲柄：双摇杆机构"), std::string::npos);
    EXPECT_EQ(live.End, CycleEnd::Limit);
    EXPECT_TRUE(live.StartsAtLimit);
    // Coupler and rocker in line: |A O4| = 6, so cos(theta) = (4 + 36 - 36) / 24.
    const double limit = std::acos(1.0 / 6);
    const PointPath* pa = PathOf(live, f.a);
    ASSERT_NE(pa, nullptr);
    const double first = std::atan2(pa->Y.front(), pa->X.front()), last = std::atan2(pa->Y.back(), pa->X.back());
    EXPECT_NEAR(std::abs(first), limit, 1e-9);
    EXPECT_NEAR(std::abs(last), limit, 1e-9);
    EXPECT_NEAR(first, -last, 1e-9);
    const LoopFigures& fig = live.Loops[0].Figures;
    EXPECT_FALSE(fig.InputTurnsFully);
    EXPECT_NEAR(std::remainder(fig.InputLow * kDeg + limit, 2 * 180 * kDeg), 0, 1e-9);
    EXPECT_NEAR(std::remainder(fig.InputHigh * kDeg - limit, 2 * 180 * kDeg), 0, 1e-9);
}

// The swing's paths are sampled on the walks of the two limit searches: a
// degree a sample counted from the drawn crank (at 0 degrees), the first and
// last samples at the exact limits, every joint on the closed form; the
// limits those of the cycle sampled from the limit behind.
TEST(LivePaths, ASwingIsSampledEveryStepFromTheDrawnPositionToItsExactLimits) {
    CrankRocker f;
    PointDrag d;
    ASSERT_EQ(d.begin(f.m, {}, 0, std::sqrt(45.0), 0.5), DragStart::Started);
    d.moveTo(f.m, 4, std::sqrt(5.0));  // coupler and rocker both 3
    d.end();
    const LivePaths live = ComputeLivePaths(f.m, 1);
    ASSERT_TRUE(live.Ok);
    ASSERT_EQ(live.End, CycleEnd::Limit);
    ASSERT_TRUE(live.StartsAtLimit);
    const PointPath *pa = PathOf(live, f.a), *pb = PathOf(live, f.b);
    ASSERT_TRUE(pa && pb);
    const double limit = std::acos(1.0 / 6) / kDeg;  // 80.4 degrees
    const std::size_t n = pa->X.size();
    ASSERT_EQ(n, 2 * static_cast<std::size_t>(std::floor(limit)) + 3);
    for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const double theta = std::atan2(pa->Y[k], pa->X[k]) / kDeg;
        const bool end = k == 0 || k + 1 == n;
        EXPECT_NEAR(theta, k == 0 ? -limit : k + 1 == n ? limit : static_cast<double>(k) - 1 - std::floor(limit), 1e-9);
        double bx, by;
        ClosedFormJoint(pa->X[k], pa->Y[k], 3, 3, 6, 1, bx, by);
        // At the limits coupler and rocker lie in line: the joint's height
        // over that line is the root of a difference that vanishes there.
        EXPECT_NEAR(pb->X[k], bx, end ? 1e-6 : 1e-9);
        EXPECT_NEAR(pb->Y[k], by, end ? 1e-6 : 1e-9);
    }
    CycleRequest r;
    r.Channels = {{CycleElement::Point, f.a, CycleQuantity::X}, {CycleElement::Point, f.a, CycleQuantity::Y}};
    const CycleResult fromBehind = ComputeCycle(f.m, r);
    ASSERT_EQ(fromBehind.End, CycleEnd::Limit);
    EXPECT_EQ(live.EndExplanation.str(), fromBehind.EndExplanation.str());
    for (int c : {0, 1}) {
        const std::vector<double>& path = c == 0 ? pa->X : pa->Y;
        EXPECT_NEAR(path.front(), fromBehind.Values[c].front(), 1e-9);
        EXPECT_NEAR(path.back(), fromBehind.Values[c].back(), 1e-9);
    }
}

TEST(LivePaths, ADragKeepsEveryGroupsBranchOrSaysWhichItChanged) {
    struct Case {
        const char* name;
        double x, y;
        bool changes;
    } cases[] = {
        {"moved on its side", -1, 6, false},
        // A to O4 runs along y = 0: B a hair above it, where both branches
        // nearly meet, is still the branch drawn.
        {"nearly in line, same side", 4, 1e-9, false},
        {"across the line", 4, -1e-9, true},
        {"far across", 3, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrankRocker f;
        const std::vector<DrawnBranch> before = DrawnBranches(f.m);
        ASSERT_EQ(before.size(), 1u);
        PointDrag d;
        ASSERT_EQ(d.begin(f.m, {}, 0, std::sqrt(45.0), 0.5), DragStart::Started);
        d.moveTo(f.m, c.x, c.y);
        const Text change = BranchChange(before, f.m);
        EXPECT_EQ(!change.empty(), c.changes);
        if (c.changes) EXPECT_NE(change.str().find("杆 2、杆 3"), std::string::npos) << change.str();
    }
}

// The slider groups keep their branch too. The slider-crank's RRP group
// (rod from the crank pin to the block on the track) and the quick return's
// RPR group (the pin in the block on the turning guide): the moving point
// reflected in the line square to the guide through the other joint is the
// other branch (the rod's length, the pin's distance from the pivot kept);
// taken only half way there it is the same branch.
TEST(LivePaths, SliderGroupsKeepTheirBranch) {
    struct Case {
        const char* file;
        BranchGroup group;
        const char* name;
    } cases[] = {{"offset_slider_crank.KMA", BranchGroup::RRP, "RRP"},
                 {"quick_return.KMA", BranchGroup::RPR, "RPR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mechanism m;
        for (const ExampleMechanism& e : ClassicExamples())
            if (e.FileName == c.file) e.Build(m);
        const std::vector<DrawnBranch> before = DrawnBranches(m);
        const DrawnBranch* g = nullptr;
        for (const DrawnBranch& d : before)
            if (d.Group == c.group) g = &d;
        ASSERT_TRUE(g);
        EXPECT_NE(g->Side, 0);
        // RRP moves the block's pin Q along the guide; RPR the pin P.
        const int moved = c.group == BranchGroup::RRP ? g->Q : g->P;
        const int other = c.group == BranchGroup::RRP ? g->P : g->Q;
        const PointRec &ga = m.Points[g->A], &gb = m.Points[g->B];
        const double l = std::hypot(gb.X - ga.X, gb.Y - ga.Y), ux = (gb.X - ga.X) / l, uy = (gb.Y - ga.Y) / l;
        const double along = (m.Points[moved].X - m.Points[other].X) * ux + (m.Points[moved].Y - m.Points[other].Y) * uy;
        ASSERT_GT(std::abs(along), 1e-6);
        for (const double k : {0.5, 2.0}) {
            Mechanism now = m;
            now.Points[moved].X -= k * along * ux;
            now.Points[moved].Y -= k * along * uy;
            const Text change = BranchChange(before, now);
            EXPECT_EQ(!change.empty(), k == 2.0) << k;
            if (k == 2.0) EXPECT_NE(change.str().find(c.name), std::string::npos) << change.str();
        }
    }
}

// The figures line of many loops (a large drawing has hundreds): every
// loop's title and shown figures in order, "；" between them, the lines the
// line does not show left out.
TEST(LivePaths, TheFiguresLineOfManyLoopsKeepsEveryPartInOrder) {
    for (int loops : {1, 2, 3, 7, 300}) {
        SCOPED_TRACE(loops);
        std::vector<LoopReport> reports(static_cast<std::size_t>(loops));
        std::string expected;
        for (int i = 0; i < loops; ++i) {
            const std::string n = std::to_string(i + 1);
            reports[static_cast<std::size_t>(i)].Lines = {Verbatim("环 " + n), Verbatim("起点 " + n),
                                                          Verbatim("最小传动角 " + n), Verbatim("极位夹角 " + n)};
            expected += (i ? "；环 " : "环 ") + n + "；最小传动角 " + n + "；极位夹角 " + n;
        }
        EXPECT_EQ(LiveFiguresText(reports).str(), expected);
    }
    EXPECT_TRUE(LiveFiguresText({}).empty());
}

TEST(LivePaths, NoDriverNoCycle) {
    Mechanism m;
    MechanismBuilder mb(m);
    mb.AddBar(mb.AddFixedPoint(0, 0), mb.AddPoint(2, 0));
    const LivePaths live = ComputeLivePaths(m, 1);
    EXPECT_FALSE(live.Ok);
    EXPECT_TRUE(live.Paths.empty());
}

}  // namespace
}  // namespace tavolin
