// The engine's planner, with its indexes, records the same plan as the literal
// transcription of the rules (tests/support/literal_planner), step for step,
// and leaves the same first frame in the tables, on hand-built mechanisms
// covering every rule, on every example mechanism and on randomly drawn dyad
// chains in two numberings.
// The literal planner's own plans are checked against plans worked out by hand
// from the rules, and every planned first frame against the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/engine.h"
#include "engine_test_util.h"
#include "literal_planner.h"
#include "mechanism_builder.h"
#include "core/model/format.h"
#include "core/model/mechanism_file.h"
#include "core/model/predicates.h"
#include "core/model/queries.h"

namespace tavolin::testing {
namespace {

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The first step where the two lists differ, or success.
::testing::AssertionResult SameSteps(const std::vector<LiteralStep>& literal,
                                     const std::vector<LiteralStep>& engine) {
    const std::size_t n = std::min(literal.size(), engine.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (literal[i] != engine[i])
            return ::testing::AssertionFailure()
                   << "step " << i + 1 << ": rules give " << Describe(literal[i]) << ", engine "
                   << Describe(engine[i]) << "\nrules:\n"
                   << Describe(literal) << "engine:\n"
                   << Describe(engine);
    }
    if (literal.size() != engine.size())
        return ::testing::AssertionFailure() << "rules give " << literal.size() << " steps, engine "
                                             << engine.size() << "\nrules:\n"
                                             << Describe(literal) << "engine:\n"
                                             << Describe(engine);
    return ::testing::AssertionSuccess();
}

// Every field planning reads or writes, compared exactly; the first
// difference is named.
::testing::AssertionResult SameState(const Mechanism& a, const Mechanism& b) {
    std::ostringstream d;
    auto num = [&](const char* what, int i, double x, double y) {
        if (!Same(x, y)) d << what << " of " << i << ": rules " << x << ", engine " << y << "\n";
    };
    auto flag = [&](const char* what, int i, long x, long y) {
        if (x != y) d << what << " of " << i << ": rules " << x << ", engine " << y << "\n";
    };
    flag("point count", 0, a.Points.count(), b.Points.count());
    flag("bar count", 0, a.Bars.count(), b.Bars.count());
    if (!d.str().empty()) return ::testing::AssertionFailure() << d.str();
    for (int i = 1; i <= a.Points.count(); ++i) {
        const PointRec &p = a.Points[i], &q = b.Points[i];
        num("point X", i, p.X, q.X);
        num("point Y", i, p.Y, q.Y);
        num("point Vx", i, p.Vx, q.Vx);
        num("point Vy", i, p.Vy, q.Vy);
        num("point Ax", i, p.Ax, q.Ax);
        num("point Ay", i, p.Ay, q.Ay);
        flag("point Known", i, p.Known, q.Known);
        flag("point IsFixed", i, p.IsFixed, q.IsFixed);
    }
    for (int i = 1; i <= a.Bars.count(); ++i) {
        const BarRec &p = a.Bars[i], &q = b.Bars[i];
        flag("bar ends", i, p.EndA * 1000 + p.EndB, q.EndA * 1000 + q.EndB);
        flag("bar Name", i, p.Name == q.Name, 1);
        num("bar Length", i, p.Length, q.Length);
        num("bar Angle", i, p.Angle, q.Angle);
        num("bar Omega", i, p.Omega, q.Omega);
        num("bar Alpha", i, p.Alpha, q.Alpha);
        flag("bar LengthKnown", i, p.LengthKnown, q.LengthKnown);
        flag("bar OmegaKnown", i, p.OmegaKnown, q.OmegaKnown);
        flag("bar AngleKnown", i, p.AngleKnown, q.AngleKnown);
        flag("bar AlphaKnown", i, p.AlphaKnown, q.AlphaKnown);
        flag("bar Solved", i, p.Solved, q.Solved);
        flag("bar GuideLocked", i, p.GuideLocked, q.GuideLocked);
        flag("bar Confirmed", i, p.Confirmed, q.Confirmed);
        flag("bar IsExtension", i, p.IsExtension, q.IsExtension);
    }
    for (int i = 1; i <= a.Sliders.count(); ++i) {
        const SliderRec &p = a.Sliders[i], &q = b.Sliders[i];
        num("slider Position", i, p.Position, q.Position);
        num("slider Velocity", i, p.Velocity, q.Velocity);
        num("slider Accel", i, p.Accel, q.Accel);
        num("slider ExtLength", i, p.ExtLength, q.ExtLength);
        flag("slider Known", i, p.Known, q.Known);
    }
    for (int i = 1; i <= a.Gears.count(); ++i) {
        const GearRec &p = a.Gears[i], &q = b.Gears[i];
        num("gear Angle", i, p.Angle, q.Angle);
        num("gear Omega", i, p.Omega, q.Omega);
        num("gear Alpha", i, p.Alpha, q.Alpha);
        num("gear Phase", i, p.Phase, q.Phase);
        flag("gear OmegaKnown", i, p.OmegaKnown, q.OmegaKnown);
        flag("gear AlphaKnown", i, p.AlphaKnown, q.AlphaKnown);
        flag("gear PhaseKnown", i, p.PhaseKnown, q.PhaseKnown);
        flag("gear IsRelative", i, p.IsRelative, q.IsRelative);
        flag("gear Solved", i, p.Solved, q.Solved);
    }
    for (int i = 1; i <= a.GearMeshes.count(); ++i)
        flag("mesh Solved", i, a.GearMeshes[i].Solved, b.GearMeshes[i].Solved);
    flag("AnalysisOk", 0, a.AnalysisOk, b.AnalysisOk);
    flag("AssemblyFailed", 0, a.AssemblyFailed, b.AssemblyFailed);
    const FailureRec &fa = a.FailureRecord, &fb = b.FailureRecord;
    flag("FailureRecord.Kind", 0, fa.Kind, fb.Kind);
    if (fa.Kind != 0 || fb.Kind != 0) {
        flag("FailureRecord.Ref1", 0, fa.Ref1, fb.Ref1);
        flag("FailureRecord.Ref2", 0, fa.Ref2, fb.Ref2);
        flag("FailureRecord.Ref3", 0, fa.Ref3, fb.Ref3);
        flag("FailureRecord.Ref4", 0, fa.Ref4, fb.Ref4);
        flag("FailureRecord.Ref5", 0, fa.Ref5, fb.Ref5);
    }
    flag("ProxyDrive.Active", 0, a.ProxyDrive.Active, b.ProxyDrive.Active);
    flag("ProxyDrive.ProxyBar", 0, a.ProxyDrive.ProxyBar, b.ProxyDrive.ProxyBar);
    flag("ProxyDrive.Gear", 0, a.ProxyDrive.Gear, b.ProxyDrive.Gear);
    num("MaxDriverSpeed", 0, a.MaxDriverSpeed, b.MaxDriverSpeed);
    if (d.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << d.str();
}

struct Planned {
    std::unique_ptr<Mechanism> literal, engine;
    LiteralOutcome outcome;  // the literal planner's
};

// Plans copies of the drawn mechanism with both planners and expects the same
// plan, the same outcome and the same tables afterwards.
Planned PlanBoth(const Mechanism& drawn) {
    Planned r{std::make_unique<Mechanism>(drawn), std::make_unique<Mechanism>(drawn), {}};
    LiteralResetAnalysis(*r.literal);
    r.outcome = LiteralPlanMotion(*r.literal);
    ResetAnalysis(*r.engine);
    const PlanOutcome engine = PlanMotion(*r.engine);

    EXPECT_TRUE(PlanRowsConsistent(r.engine->Plan));
    EXPECT_TRUE(SameSteps(r.outcome.Steps, StepsOfPlan(r.engine->Plan)));
    EXPECT_EQ(r.outcome.HasMessage, engine.HasMessage);
    EXPECT_EQ(r.outcome.MessageText, engine.Message.Text);
    EXPECT_EQ(r.outcome.StartFailureDisplay, engine.StartFailureDisplay);
    EXPECT_EQ(r.outcome.CapacityExceeded, r.engine->Plan.CapacityExceeded);
    EXPECT_TRUE(SameState(*r.literal, *r.engine));
    return r;
}

// The drivers advanced by `dt` the way the stepper advances them.
void AdvanceDrivers(Mechanism& m, double dt) {
    for (int i = 1; i <= m.DriverBars.count(); ++i) {
        BarRec& b = m.Bars[m.DriverBars[i]];
        b.Angle += dt * b.Omega;
    }
    for (int i = 1; i <= m.DriverSliders.count(); ++i) {
        SliderRec& s = m.Sliders[m.DriverSliders[i]];
        s.Position += dt * s.Velocity;
    }
    for (int i = 1; i <= m.DriverGears.count(); ++i) {
        GearRec& g = m.Gears[m.DriverGears[i]];
        g.Angle += dt * g.Omega;
    }
}

// A few frames replayed from both plans: the engine's replay, with what it
// resolved when recording, gives the frames of the solvers called with the
// plain columns.
void ExpectSameReplays(Planned& r, int ticks = 10) {
    for (int tick = 1; tick <= ticks; ++tick) {
        AdvanceDrivers(*r.literal, 0.01);
        AdvanceDrivers(*r.engine, 0.01);
        LiteralReplay(*r.literal, r.outcome.Steps);
        ReplayPlan(*r.engine);
        EXPECT_TRUE(SameState(*r.literal, *r.engine)) << "tick " << tick;
    }
}

std::vector<int> Kinds(const std::vector<LiteralStep>& steps) {
    std::vector<int> v;
    for (const LiteralStep& s : steps) v.push_back(s.Kind);
    return v;
}

// ---- Hand-built mechanisms, one or more for each rule ----

// Points as drawn: O2 (0, 0), A (1, 2), B (5, 3), O4 (6, 0); crank O2-A
// driving, coupler A-B, rocker B-O4. `mirror` flips y.
void FourBar(MechanismBuilder& b, bool mirror = false) {
    const double s = mirror ? -1 : 1;
    const int o2 = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2 * s);
    const int c = b.AddPoint(5, 3 * s);
    const int o4 = b.AddFixedPoint(6, 0);
    const int crank = b.AddBar(o2, a);
    b.AddBar(a, c);
    b.AddBar(c, o4);
    b.MakeDriverBar(crank, 1.5, 0.25);
}

void SliderCrank(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int crank = b.AddBar(o, a);
    const int track = b.AddTrack(-1, 0, 10, 0);
    const int s = b.AddSlider(track, 5, 0);
    b.AddBar(a, b.mechanism().Sliders[s].Point);
    b.MakeDriverBar(crank, 1, 0);
}

// The rod ends at the far end of the slider's extension bar, above the track.
void OffsetSliderCrank(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int crank = b.AddBar(o, a);
    const int track = b.AddTrack(-1, -1, 12, -1);
    const int s = b.AddSliderWithExtension(track, 6, -1, 6, 0.5);
    b.AddBar(a, b.mechanism().Sliders[s].ExtPoint);
    b.MakeDriverBar(crank, 1, 0);
}

// The crank's end A slides along a guide bar C-D pivoted at C.
void InvertedSliderCrank(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int crank = b.AddBar(o, a);
    const int c = b.AddFixedPoint(4, 0);
    b.AddSliderAtPoint(a);
    const int d = b.AddPoint(-0.5, 3);  // C + 1.5 (A - C)
    b.AddBar(c, d);
    b.MakeDriverBar(crank, 1, 0.5);
}

// An offset inverted slider-crank: the crank's end A is the far end of the
// extension bar of a block on the guide C-D pivoted at C, one unit beside the
// guide on the side `side` gives (the planned offset side follows it).
void OffsetInvertedSliderCrank(MechanismBuilder& b, double side) {
    const int o = b.AddFixedPoint(0, 0);
    // The guide from C(4, 0) along (-0.6, 0.8); the block at C + 3 (-0.6, 0.8),
    // A one unit from it along the normal (0.8, 0.6).
    const int a = b.AddPoint(2.2 + 0.8 * side, 2.4 + 0.6 * side);
    const int crank = b.AddBar(o, a);
    const int guide = b.AddBar(b.AddFixedPoint(4, 0), b.AddPoint(0.4, 4.8));
    b.AddSliderWithExtension(guide, 2.2, 2.4, a);
    b.MakeDriverBar(crank, 1, 0.5);
}

// The guide K-F turns through an arm O-K welded to it at K.
void SliderOnArmGuide(MechanismBuilder& b, bool armFirstInWeld) {
    const int o2 = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int crank = b.AddBar(o2, a);
    const int o = b.AddFixedPoint(4, 0);
    const int k = b.AddPoint(4, 1.5);
    b.AddSliderAtPoint(a);
    const int f = b.AddPoint(-0.5, 2.25);  // K + 1.5 (A - K)
    const int arm = b.AddBar(o, k);
    const int guide = b.AddBar(k, f);
    if (armFirstInWeld)
        b.FixBars(arm, guide);
    else
        b.FixBars(guide, arm);
    b.MakeDriverBar(crank, 1, 0.5);
}

// Two sliders, one on a track and one on the driving crank, whose extension
// bars end in the same pin J.
void TwoSlidersOnOnePin(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(3, 3);
    const int crank = b.AddBar(o, a);
    const int j = b.AddPoint(2, 1.5);
    const int track = b.AddTrack(-2, -1, 8, -1);
    b.AddSliderWithExtension(track, 2, -1, j);
    b.AddSliderWithExtension(crank, 1.75, 1.75, j);
    b.MakeDriverBar(crank, 1, 0);
}

// Scotch yoke: the crank's end slides along the extension bar of a slider on
// a track.
void ScotchYoke(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int crank = b.AddBar(o, a);
    b.AddSliderAtPoint(a);
    const int track = b.AddTrack(-6, -5, 8, -5);
    b.AddSliderWithExtension(track, 1, -5, 1, 4);
    b.MakeDriverBar(crank, 1, 0);
}

// Four-bar with a coupler point E driving a second dyad E-F-O6.
void SixBar(MechanismBuilder& b) {
    FourBar(b);
    const int e = b.AddArbPointAlong(2, 2.0);
    const int f = b.AddPoint(3, 7);
    const int o6 = b.AddFixedPoint(7, 6);
    b.AddBar(e, f);
    b.AddBar(f, o6);
}

// A bent crank: bar A-C welded to the driving crank O-A, then a dyad C-D-O4.
// `farEndFirst` numbers C before A, `weldFirst` makes the welded bar BarA of
// the connection, `weldFromC` draws it from C.
void BentCrank(MechanismBuilder& b, bool farEndFirst, bool weldFirst, bool weldFromC) {
    const int o = b.AddFixedPoint(0, 0);
    int a, c;
    if (farEndFirst) {
        c = b.AddPoint(4, 4);
        a = b.AddPoint(1, 2);
    } else {
        a = b.AddPoint(1, 2);
        c = b.AddPoint(4, 4);
    }
    const int crank = b.AddBar(o, a);
    const int weld = weldFromC ? b.AddBar(c, a) : b.AddBar(a, c);
    if (weldFirst)
        b.FixBars(weld, crank);
    else
        b.FixBars(crank, weld);
    const int d = b.AddPoint(8, 6);
    const int o4 = b.AddFixedPoint(9, 1);
    b.AddBar(c, d);
    b.AddBar(d, o4);
    b.MakeDriverBar(crank, 2, -1);
}

// The crank's end P is a carried point of bar X-Y welded to the crank; a dyad
// Y-Z-O4 follows.
void WeldAtCarriedPoint(MechanismBuilder& b, bool crankFirstInWeld) {
    const int o = b.AddFixedPoint(0, 0);
    const int x = b.AddPoint(-1, 4);
    const int y = b.AddPoint(5, 2);
    const int xy = b.AddBar(x, y);
    const int p = b.AddArbPointAlong(xy, 2.5);
    const int crank = b.AddBar(o, p);
    if (crankFirstInWeld)
        b.FixBars(crank, xy);
    else
        b.FixBars(xy, crank);
    const int z = b.AddPoint(8, 5);
    const int o4 = b.AddFixedPoint(9, 0);
    b.AddBar(y, z);
    b.AddBar(z, o4);
    b.MakeDriverBar(crank, 1, 0.5);
}

// A bar P-Z welded, as the connection's BarA, to the driving crank O-A at
// a point P the crank carries; a dyad Z-W-O4 follows.
void WeldOnACarriedPointOfTheCrank(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(4, 3);
    const int crank = b.AddBar(o, a);
    const int p = b.AddArbPointAlong(crank, 2.5);  // at (2, 1.5)
    const int z = b.AddPoint(1, 5);
    b.FixBars(b.AddBar(p, z), crank);
    const int w = b.AddPoint(5, 8);
    const int o4 = b.AddFixedPoint(8, 4);
    b.AddBar(z, w);
    b.AddBar(w, o4);
    b.MakeDriverBar(crank, 1, 0.5);
}

// Four-bar with a second rocker at the coupler's joint B: the extra bar
// B-O5 is placed through its two known ends.
void FourBarWithRedundantBar(MechanismBuilder& b) {
    FourBar(b);
    const int o5 = b.AddFixedPoint(8, 5);
    b.AddBar(3, o5);
}

// A bar through a fixed pivot X and a point P it carries, P being the end of
// the driving crank. `fromX` draws the bar from X (X is EndA, nearer P).
void BarThroughPivotAndCarriedPoint(MechanismBuilder& b, bool fromX) {
    const int o = b.AddFixedPoint(0, 0);
    const int x = b.AddFixedPoint(4, 0);
    const int y = b.AddPoint(-2, 6);
    const int bar = fromX ? b.AddBar(x, y) : b.AddBar(y, x);
    const int p = b.AddArbPointAlong(bar, fromX ? 3.0 : 5.0);
    const int crank = b.AddBar(o, p);
    b.MakeDriverBar(crank, 1, 0);
}

// A driving gear on a fixed centre meshing with a second one, which is fixed
// to the crank O2-B of a four-bar.
void GearsOnFixedCentres(MechanismBuilder& b) {
    const int o1 = b.AddFixedPoint(0, 0);
    const int o2 = b.AddFixedPoint(5, 0);
    const int g1 = b.AddGear(o1, 2);
    const int g2 = b.AddGear(o2, 3);
    const int p = b.AddPoint(6, 3);
    const int crank = b.AddBar(o2, p);
    const int q = b.AddPoint(10, 4);
    const int o4 = b.AddFixedPoint(11, 0);
    b.AddBar(p, q);
    b.AddBar(q, o4);
    b.FixGearToBar(g2, crank);
    b.MakeDriverGear(g1, 2, 0.5);
}

// A sun on a fixed centre (driving, at rest) and a planet on the driving
// carrier arm.
void PlanetOnCarrier(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(3, 4);
    const int arm = b.AddBar(o, p);
    const int sun = b.AddGear(o, 2);
    b.AddGear(p, 3);
    b.MakeDriverBar(arm, 1, 0.2);
    b.MakeDriverGear(sun, 0, 0);
}

// The carrier found from the pair: the sun driven absolutely, the planet
// relative to the carrier.
void CarrierFromGears(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(3, 4);
    const int arm = b.AddBar(o, p);
    const int sun = b.AddGear(o, 2);
    const int planet = b.AddGear(p, 3);
    b.MakeDriverGear(sun, 1, 0);
    b.MakeDriverGearRelative(planet, arm, -2, 0.5);
}

// The carrier found from the pair in its other cases: both gears driven
// absolutely (case 1), or the first gear relative to the carrier (case 3).
void CarrierFromAbsoluteGears(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(3, 4);
    b.AddBar(o, p);
    const int sun = b.AddGear(o, 2);
    const int planet = b.AddGear(p, 3);
    b.MakeDriverGear(sun, 1, 0);
    b.MakeDriverGear(planet, -0.5, 0.2);
}

void CarrierFromRelativeSun(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int p = b.AddPoint(3, 4);
    const int arm = b.AddBar(o, p);
    const int sun = b.AddGear(o, 2);
    const int planet = b.AddGear(p, 3);
    b.MakeDriverGearRelative(sun, arm, 1.5, 0);
    b.MakeDriverGear(planet, -0.5, 0.2);
}

// A sun on a fixed centre and a planet whose centre a driving crank from
// another pivot moves: no bar joins the two centres, so the structure check
// adds one, which is then placed through its two known ends.
void CarrierBarAddedByTheCheck(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int o2 = b.AddFixedPoint(6, 0);
    const int p = b.AddPoint(3, 4);
    const int crank = b.AddBar(o2, p);
    const int sun = b.AddGear(o, 2);
    b.AddGear(p, 3);
    b.MakeDriverBar(crank, 1, 0);
    b.MakeDriverGear(sun, 0.5, 0);
}

// A driving sun at the crank's pivot meshes with a planet at the crank's end
// that is fixed to the coupler of a four-bar: no gear rule reaches the
// linkage, so the crank becomes the sun's proxy bar.
void ProxyDrivenGear(MechanismBuilder& b) {
    const int o2 = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(3, 4);
    const int c = b.AddPoint(8, 6);
    const int o4 = b.AddFixedPoint(10, 1);
    b.AddBar(o2, a);
    const int coupler = b.AddBar(a, c);
    b.AddBar(c, o4);
    const int sun = b.AddGear(o2, 2);
    const int planet = b.AddGear(a, 3);
    b.FixGearToBar(planet, coupler);
    b.MakeDriverGear(sun, 1, 0.25);
}

// The same with the sun driven relative to the crank (its reference bar),
// which then becomes its proxy bar as well.
void ProxyDrivenRelativeGear(MechanismBuilder& b) {
    ProxyDrivenGear(b);
    Mechanism& m = b.mechanism();
    m.DriverGears.clear();
    b.MakeDriverGearRelative(1, 1, 0.8, -0.3);
}

// Four-bar whose coupler is given a length that cannot close.
void FourBarThatCannotClose(MechanismBuilder& b) {
    FourBar(b);
    b.ConfirmBar(2, 0.5);
}

void FourBarWithoutDriver(MechanismBuilder& b) {
    FourBar(b);
    b.mechanism().DriverBars.clear();
}

// A five-bar with one driving crank: a pass adds nothing and no gear can help.
void FiveBar(MechanismBuilder& b) {
    const int o1 = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(1, 2);
    const int c = b.AddPoint(4, 4);
    const int d = b.AddPoint(7, 2);
    const int o5 = b.AddFixedPoint(8, 0);
    const int crank = b.AddBar(o1, a);
    b.AddBar(a, c);
    b.AddBar(c, d);
    b.AddBar(d, o5);
    b.MakeDriverBar(crank, 1, 0);
}

// A driving slider whose extension bar's far end drives a dyad.
void DrivingSliderWithExtension(MechanismBuilder& b) {
    const int track = b.AddTrack(-5, 0, 10, 0);
    const int s = b.AddSliderWithExtension(track, 2, 0, 2, 2);
    const int e = b.mechanism().Sliders[s].ExtPoint;
    const int q = b.AddPoint(5, 5);
    const int o = b.AddFixedPoint(8, 1);
    b.AddBar(e, q);
    b.AddBar(q, o);
    b.MakeDriverSlider(s, 1, 0.5);
}

struct HandCase {
    const char* name;
    std::function<void(MechanismBuilder&)> build;
    std::vector<int> kinds;  // worked out by hand from the rules
    bool ok;                 // AnalysisOk expected
};

const HandCase kHandCases[] = {
    {"FourBar", [](MechanismBuilder& b) { FourBar(b); }, {1, 2}, true},
    {"SliderCrank", SliderCrank, {1, 3}, true},
    {"OffsetSliderCrank", OffsetSliderCrank, {1, 3}, true},
    {"InvertedSliderCrank", InvertedSliderCrank, {1, 4}, true},
    {"OffsetInvertedSliderCrankLeft", [](MechanismBuilder& b) { OffsetInvertedSliderCrank(b, 1); },
     {1, 4}, true},
    {"OffsetInvertedSliderCrankRight", [](MechanismBuilder& b) { OffsetInvertedSliderCrank(b, -1); },
     {1, 4}, true},
    {"SliderOnArmGuideArmFirst", [](MechanismBuilder& b) { SliderOnArmGuide(b, true); }, {1, 4},
     true},
    {"SliderOnArmGuideGuideFirst", [](MechanismBuilder& b) { SliderOnArmGuide(b, false); },
     {1, 4}, true},
    {"TwoSlidersOnOnePin", TwoSlidersOnOnePin, {1, 5}, true},
    // The yoke's far end is placed in the second pass from its solved bar.
    {"ScotchYoke", ScotchYoke, {1, 6, 1}, true},
    {"SixBar", SixBar, {1, 2, 8, 2}, true},
    // C numbered after A: Rule A places C through the weld in the first pass.
    {"BentCrankWeldSecond", [](MechanismBuilder& b) { BentCrank(b, false, false, false); },
     {1, 1, 2}, true},
    {"BentCrankWeldFirst", [](MechanismBuilder& b) { BentCrank(b, false, true, false); },
     {1, 1, 2}, true},
    {"BentCrankWeldFromC", [](MechanismBuilder& b) { BentCrank(b, false, true, true); },
     {1, 1, 2}, true},
    // C numbered before A: Rule A meets C while A is unknown; Rule M gives the
    // welded bar its rotation, the next pass places C, then D.
    {"BentCrankFarEndFirst", [](MechanismBuilder& b) { BentCrank(b, true, false, false); },
     {1, 14, 1, 2}, true},
    {"BentCrankFarEndFirstWeldFirst", [](MechanismBuilder& b) { BentCrank(b, true, true, true); },
     {1, 14, 1, 2}, true},
    {"WeldAtCarriedPointCrankFirst", [](MechanismBuilder& b) { WeldAtCarriedPoint(b, true); },
     {1, 14, 9, 2}, true},
    {"WeldAtCarriedPointBarFirst", [](MechanismBuilder& b) { WeldAtCarriedPoint(b, false); },
     {1, 14, 9, 2}, true},
    // P in the first pass, then Rule M gives P-Z the crank's rotation through
    // the weld; Z in the second pass, then W.
    {"WeldOnACarriedPointOfTheCrank", WeldOnACarriedPointOfTheCrank, {1, 8, 14, 1, 2}, true},
    {"FourBarWithRedundantBar", FourBarWithRedundantBar, {1, 2, 7}, true},
    {"BarFromPivotAndCarriedPoint", [](MechanismBuilder& b) { BarThroughPivotAndCarriedPoint(b, true); },
     {1, 7}, true},
    {"BarToPivotAndCarriedPoint",
     [](MechanismBuilder& b) { BarThroughPivotAndCarriedPoint(b, false); }, {1, 7}, true},
    {"GearsOnFixedCentres", GearsOnFixedCentres, {13, 10, 12, 1, 2}, true},
    {"PlanetOnCarrier", PlanetOnCarrier, {1, 13, 11}, true},
    {"CarrierFromGears", CarrierFromGears, {13, 15, 1, 13}, true},
    // The plan of the successful trial with the crank as proxy bar.
    {"ProxyDrivenGear", ProxyDrivenGear, {1, 2, 12, 11}, true},
    {"ProxyDrivenRelativeGear", ProxyDrivenRelativeGear, {1, 2, 12, 11}, true},
    {"CarrierFromAbsoluteGears", CarrierFromAbsoluteGears, {13, 15, 1, 13}, true},
    {"CarrierFromRelativeSun", CarrierFromRelativeSun, {15, 1, 13, 13}, true},
    {"CarrierBarAddedByTheCheck", CarrierBarAddedByTheCheck, {1, 7, 13, 11}, true},
    {"FourBarThatCannotClose", FourBarThatCannotClose, {1, 2}, false},
    {"FourBarWithoutDriver", FourBarWithoutDriver, {}, false},
    {"SliderWithoutGuide",
     [](MechanismBuilder& b) {
         FourBar(b);
         b.AddSliderAtPoint(b.AddPoint(20, 20));
     },
     {}, false},
    {"FiveBar", FiveBar, {1}, false},
    {"DrivingSliderWithExtension", DrivingSliderWithExtension, {2}, true},
};

// A failing case is named by its name, not its bytes.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandBuilt : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandBuilt, EnginePlansAsTheRulesRead) {
    const HandCase& c = GetParam();
    auto drawn = std::make_unique<Mechanism>();
    MechanismBuilder b(*drawn);
    c.build(b);
    const auto positions = Positions(*drawn);

    Planned r = PlanBoth(*drawn);
    EXPECT_EQ(Kinds(r.outcome.Steps), c.kinds) << Describe(r.outcome.Steps);
    EXPECT_EQ(r.literal->AnalysisOk, c.ok);
    if (c.ok) {
        EXPECT_FALSE(r.outcome.HasMessage);
        ExpectAtDrawnPositions(*r.literal, positions);
        if (r.literal->ProxyDrive.Active <= 0) ExpectSameReplays(r);
    }
}

INSTANTIATE_TEST_SUITE_P(LiteralPlanEquivalence, HandBuilt, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& i) { return std::string(i.param.name); });

// The four-bar's two steps in full, worked from the rules: the crank's end
// through its own rotation, then the dyad with B on the left of A -> O4 as
// drawn (branch +1); drawn mirrored, the branch is -1.
TEST(LiteralPlanEquivalence, FourBarStepsWorkedByHand) {
    for (const bool mirror : {false, true}) {
        auto m = std::make_unique<Mechanism>();
        MechanismBuilder b(*m);
        FourBar(b, mirror);
        const Planned r = PlanBoth(*m);
        const std::vector<LiteralStep> expected = {
            {1, {1, 1, 1, 2, 0}},
            {2, {2, 3, 2, 3, 4, mirror ? -1.0 : 1.0}},
        };
        EXPECT_TRUE(SameSteps(expected, r.outcome.Steps));
    }
}

// Slider-crank: the rod's far end is the slider's own point, no offset; the
// block lies between the track's ends and A sees it within a right angle from
// EndA, so EndA is the reference end; the pin is the block, so the extension
// side is true.
TEST(LiteralPlanEquivalence, SliderCrankStepWorkedByHand) {
    auto m = std::make_unique<Mechanism>();
    MechanismBuilder b(*m);
    SliderCrank(b);
    const Planned r = PlanBoth(*m);
    ASSERT_EQ(r.outcome.Steps.size(), 2u);
    EXPECT_EQ(r.outcome.Steps[1], (LiteralStep{3, {2, 5, 3, 1, 2, 3, 0, 1}}));
}

// The welded bar's offset: as BarB of the connection the fix angle itself,
// as BarA its negative; both place C where it was drawn.
TEST(LiteralPlanEquivalence, WeldOffsetFollowsTheConnectionsOrder) {
    for (const bool weldFirst : {false, true}) {
        auto m = std::make_unique<Mechanism>();
        MechanismBuilder b(*m);
        BentCrank(b, false, weldFirst, false);
        const double fix = m->BarFixes[1].FixAngle;
        const Planned r = PlanBoth(*m);
        ASSERT_GE(r.outcome.Steps.size(), 2u);
        const LiteralStep expected{1, {2, 1, 2, 3, weldFirst ? -fix : fix}};
        EXPECT_EQ(r.outcome.Steps[1], expected) << Describe(r.outcome.Steps[1]);
    }
}

// An internal pair of nearly equal radii carried by a bar: the pair's mean
// angle is taken as 0 by the solver's guard, so the planned offset must be the
// carrier's drawn angle itself and the first frame keeps the drawn carrier.
TEST(LiteralPlanEquivalence, CarrierOfNearlyEqualInternalPairKeepsItsDrawnAngle) {
    auto m = std::make_unique<Mechanism>();
    MechanismBuilder b(*m);
    CarrierFromAbsoluteGears(b);
    m->Gears[1].Radius = 2;
    m->Gears[2].Radius = 2 + 1e-10;
    m->Gears[1].Angle = 0.3;
    m->Gears[2].Angle = 0.1;
    m->GearMeshes[1].External = false;
    const double drawn = m->Bars[1].Angle;  // the arm from (0, 0) to (3, 4)
    const Planned r = PlanBoth(*m);
    ASSERT_EQ(Kinds(r.outcome.Steps), (std::vector<int>{13, 15, 1, 13}));
    EXPECT_NEAR(r.outcome.Steps[1].Args.back(), drawn, 1e-12);
    EXPECT_NEAR(r.engine->Bars[1].Angle, drawn, 1e-12);
}

// A relatively driven sun whose reference bar names no bar (a hand-edited
// file): the proxy bar is calibrated for the typed relative motion, measured
// against the frame.
TEST(LiteralPlanEquivalence, RelativeGearWithoutReferenceBarFollowsItsTypedMotion) {
    auto m = std::make_unique<Mechanism>();
    MechanismBuilder b(*m);
    ProxyDrivenGear(b);
    GearRec& sun = m->Gears[1];
    sun.IsRelative = true;
    sun.RefBar = 0;
    sun.RelOmega = 1.5;
    sun.RelAlpha = 0.2;
    const Planned r = PlanBoth(*m);
    ASSERT_TRUE(r.engine->AnalysisOk);
    EXPECT_NEAR(r.engine->Gears[1].Omega, 1.5, 1e-9);
    EXPECT_NEAR(r.engine->Gears[1].Alpha, 0.2, 1e-9);
}

// The crank becomes the sun's proxy bar; the planned first frame holds the
// calibrated motion (the sun turns at 1 with 0.25, as the user gave it) at the
// drawn positions, whatever time step an earlier run left: the step guard and
// the bar's advance wait for the first tick.
TEST(LiteralPlanEquivalence, ProxyBarCalibratedForTheGearsMotion) {
    for (const double timeStep : {0.0, 0.002, 10.0}) {
        SCOPED_TRACE(timeStep);
        auto m = std::make_unique<Mechanism>();
        MechanismBuilder b(*m);
        ProxyDrivenGear(b);
        m->TimeStep = timeStep;
        const double drawnAngle = m->Bars[1].Angle;
        Planned r = PlanBoth(*m);
        const Mechanism& p = *r.literal;
        EXPECT_EQ(p.ProxyDrive.Active, 1);
        EXPECT_EQ(p.ProxyDrive.ProxyBar, 1);
        EXPECT_EQ(p.ProxyDrive.Gear, 1);
        EXPECT_FALSE(p.AssemblyFailed);
        EXPECT_NEAR(p.Bars[1].Angle, drawnAngle, 1e-12);
        EXPECT_NEAR(p.Gears[1].Omega, 1.0, 1e-9);
        EXPECT_NEAR(p.Gears[1].Alpha, 0.25, 1e-9);
    }
}

// Driven relative to the crank, the sun keeps 0.8 and -0.3 relative to the
// calibrated crank, and its relative drive is given back.
TEST(LiteralPlanEquivalence, ProxyBarCalibratedForARelativeGear) {
    auto m = std::make_unique<Mechanism>();
    MechanismBuilder b(*m);
    ProxyDrivenRelativeGear(b);
    Planned r = PlanBoth(*m);
    Mechanism& p = *r.literal;
    EXPECT_EQ(p.ProxyDrive.Active, 1);
    EXPECT_TRUE(p.Gears[1].IsRelative);
    EXPECT_FALSE(p.AssemblyFailed);
    EXPECT_NEAR(p.Gears[1].Omega - p.Bars[1].Omega, 0.8, 1e-9);
    EXPECT_NEAR(p.Gears[1].Alpha - p.Bars[1].Alpha, -0.3, 1e-9);
}

// Records the editor does not make but a hand-edited file may hold: both
// planners still record the same plan and leave the same tables.
TEST(LiteralPlanEquivalence, OddRecordsFromAFile) {
    const std::vector<std::pair<const char*, std::function<void(MechanismBuilder&)>>> cases = {
        {"carried point without bar",
         [](MechanismBuilder& b) {
             FourBar(b);
             const int p = b.AddPoint(9, 9);
             ArbPointRec r;
             r.Point = static_cast<Ref>(p);
             b.mechanism().ArbPoints.append(r);
         }},
        {"slider guided by a name no slider has",
         [](MechanismBuilder& b) {
             FourBar(b);
             const int s = b.AddSliderAtPoint(b.AddPoint(20, 20));
             b.mechanism().Sliders[s].GuideName = "滑块 9";
         }},
        {"two welds at one point",
         [](MechanismBuilder& b) {
             BentCrank(b, true, false, false);
             BarFixRec f = b.mechanism().BarFixes[1];
             std::swap(f.BarA, f.BarB);
             std::swap(f.FarA, f.FarB);
             f.FixAngle = -f.FixAngle;
             b.mechanism().BarFixes.append(f);
         }},
        {"three sliders on one pin",
         [](MechanismBuilder& b) {
             TwoSlidersOnOnePin(b);
             const int track = b.AddTrack(-2, 6, 8, 2);
             b.AddSliderWithExtension(track, 3, 4, 4);
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        auto m = std::make_unique<Mechanism>();
        MechanismBuilder b(*m);
        build(b);
        PlanBoth(*m);
    }
}

// Every example mechanism shipped with the program, as loaded from its file.
TEST(LiteralPlanEquivalence, EveryExample) {
    const std::filesystem::path dir(TAVOLIN_EXAMPLES_DIR);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".KMA") continue;
        SCOPED_TRACE(entry.path().filename().string());
        auto m = std::make_unique<Mechanism>();
        ASSERT_TRUE(LoadMechanism(*m, entry.path().string()).Ok);
        const auto positions = Positions(*m);
        Planned r = PlanBoth(*m);
        ++seen;
        if (!r.literal->AnalysisOk) continue;
        // The examples' joints sit at their bars' lengths in the files, to 15
        // digits: the first frame is the drawing to rounding.
        ExpectAtDrawnPositions(*r.literal, positions, 1e-9);
        if (r.literal->ProxyDrive.Active <= 0) ExpectSameReplays(r, 30);
    }
    EXPECT_GT(seen, 0);
}

// ---- Randomly drawn dyad chains ----

// A chain drawn group by group from a driving crank, every new group attached
// to points drawn before it, so the drawing itself is an assembled position.
struct Chain {
    enum PointKind { Fixed, Joint, TrackEnd };
    enum BarKind { Plain, Track, Extension };
    struct Pt {
        double x, y;
        PointKind kind;
    };
    struct Bar {
        int a, b;
        BarKind kind;
        int slider;  // for an extension bar
    };
    struct Slider {
        int point, ext, guide;
        int extBar;  // -1 without extension bar
    };
    struct Arb {
        int point, bar;
    };
    struct Weld {
        int barA, barB, point;  // the point is an end of both bars
    };
    std::vector<Pt> points;
    std::vector<Bar> bars;
    std::vector<Slider> sliders;
    std::vector<Arb> arbs;
    std::vector<Weld> welds;
    std::vector<int> driverBars;
    std::vector<double> driverOmega, driverAlpha;
    std::vector<int> driverSliders;
    std::vector<double> driverVelocity;

    int AddPt(double x, double y, PointKind k) {
        points.push_back({x, y, k});
        return static_cast<int>(points.size()) - 1;
    }
    int AddBar(int a, int b, BarKind k = Plain, int slider = -1) {
        bars.push_back({a, b, k, slider});
        return static_cast<int>(bars.size()) - 1;
    }
};

class ChainDrawer {
public:
    explicit ChainDrawer(unsigned seed) : rng_(seed) {}

    Chain Draw(int groups) {
        const int o = c_.AddPt(0, 0, Chain::Fixed);
        const double r = U(2, 4), phi = U(0, 2 * kPi);
        const int a = c_.AddPt(r * std::cos(phi), r * std::sin(phi), Chain::Joint);
        const int crank = c_.AddBar(o, a);
        c_.driverBars.push_back(crank);
        c_.driverOmega.push_back(U(0.5, 3) * (U(0, 1) < 0.5 ? -1 : 1));
        c_.driverAlpha.push_back(U(-1, 1));
        moving_ = {a};
        if (U(0, 1) < 0.3) DrivingSlider();
        for (int g = 0; g < groups; ++g) {
            const double t = U(0, 1);
            if (t < 0.3)
                Rrr();
            else if (t < 0.4)
                CarriedPoint();
            else if (t < 0.5)
                Weld();
            else if (t < 0.65)
                Rrp(false);
            else if (t < 0.75)
                Rrp(true);
            else if (t < 0.8)
                RrpOnMovingGuide();
            else if (t < 0.88)
                Rpr();
            else if (t < 0.94)
                TwoSlidersOnAPin();
            else
                YokeOnTrack();
        }
        return c_;
    }

private:
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int Pick(const std::vector<int>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng_)];
    }
    double X(int p) const { return c_.points[static_cast<std::size_t>(p)].x; }
    double Y(int p) const { return c_.points[static_cast<std::size_t>(p)].y; }
    // A direction at least 40 degrees away from `from` on either side.
    double Apart(double from) { return from + (U(0, 1) < 0.5 ? 1 : -1) * U(0.7, 2.4); }

    // A track through (x, y) in direction phi, and its end points; with
    // `beyond`, (x, y) lies now and then beyond the track's EndA.
    int TrackThrough(double x, double y, double phi, bool beyond = true) {
        const double back = beyond ? U(-5, 10) : U(6, 10);
        const double ahead = U(1, 10) + std::max(0.0, -back);
        const int e1 = c_.AddPt(x - back * std::cos(phi), y - back * std::sin(phi), Chain::TrackEnd);
        const int e2 = c_.AddPt(x + ahead * std::cos(phi), y + ahead * std::sin(phi), Chain::TrackEnd);
        return c_.AddBar(e1, e2, Chain::Track);
    }

    // Two bars from a drawn point P to a new joint Q and on to a new fixed
    // pivot or another drawn point, the triangle well away from flat.
    void Rrr() {
        const int p = Pick(moving_);
        const double d1 = U(2, 6), th1 = U(0, 2 * kPi);
        const double qx = X(p) + d1 * std::cos(th1), qy = Y(p) + d1 * std::sin(th1);
        const int q = c_.AddPt(qx, qy, Chain::Joint);
        int r;
        if (U(0, 1) < 0.6 || moving_.size() < 2) {
            const double d2 = U(2, 6), th2 = Apart(th1 + kPi);
            r = c_.AddPt(qx + d2 * std::cos(th2), qy + d2 * std::sin(th2), Chain::Fixed);
        } else {
            r = Pick(moving_);
            const double ux = X(p) - qx, uy = Y(p) - qy, vx = X(r) - qx, vy = Y(r) - qy;
            const double cross = std::fabs(ux * vy - uy * vx) / std::hypot(ux, uy) / std::hypot(vx, vy);
            if (r == p || cross < 0.5) {  // nearly flat or the same point: a new pivot instead
                const double d2 = U(2, 6), th2 = Apart(th1 + kPi);
                r = c_.AddPt(qx + d2 * std::cos(th2), qy + d2 * std::sin(th2), Chain::Fixed);
            }
        }
        if (U(0, 1) < 0.5) c_.AddBar(p, q); else c_.AddBar(q, p);
        if (U(0, 1) < 0.5) c_.AddBar(q, r); else c_.AddBar(r, q);
        moving_.push_back(q);
    }

    // A point carried by a drawn bar, between its ends.
    void CarriedPoint() {
        std::vector<int> plain;
        for (std::size_t i = 0; i < c_.bars.size(); ++i)
            if (c_.bars[i].kind == Chain::Plain) plain.push_back(static_cast<int>(i));
        const int bar = Pick(plain);
        const Chain::Bar& b = c_.bars[static_cast<std::size_t>(bar)];
        const double t = U(0.2, 0.8);
        const int p = c_.AddPt(X(b.a) + t * (X(b.b) - X(b.a)), Y(b.a) + t * (Y(b.b) - Y(b.a)),
                               Chain::Joint);
        c_.arbs.push_back({p, bar});
        moving_.push_back(p);
    }

    // A new bar welded at one end of a drawn bar, its far end a new joint.
    void Weld() {
        std::vector<int> plain;
        for (std::size_t i = 0; i < c_.bars.size(); ++i)
            if (c_.bars[i].kind == Chain::Plain) plain.push_back(static_cast<int>(i));
        const int bar = Pick(plain);
        const Chain::Bar b = c_.bars[static_cast<std::size_t>(bar)];
        const int at = U(0, 1) < 0.5 ? b.a : b.b;
        const int other = at == b.a ? b.b : b.a;
        // Well away from both directions of the bar: the fixing tool takes an
        // angle within 0.0045 rad of 0 or pi as exactly 0 or pi.
        const double along = std::atan2(Y(other) - Y(at), X(other) - X(at));
        const double l = U(2, 5), th = along + (U(0, 1) < 0.5 ? 1 : -1) * U(0.3, 2.8);
        const int far = c_.AddPt(X(at) + l * std::cos(th), Y(at) + l * std::sin(th), Chain::Joint);
        const int weld = U(0, 1) < 0.5 ? c_.AddBar(at, far) : c_.AddBar(far, at);
        if (U(0, 1) < 0.5)
            c_.welds.push_back({bar, weld, at});
        else
            c_.welds.push_back({weld, bar, at});
        moving_.push_back(far);
    }

    // A bar from a drawn point to a slider on a new track, within 50 degrees
    // of the track's direction; with an extension bar the rod ends at its far
    // end, 1 to 2 units beside the track.
    void Rrp(bool extension) {
        const int p = Pick(moving_);
        const double l = U(3, 7), th = U(0, 2 * kPi);
        const double phi = th + U(-0.9, 0.9) + (U(0, 1) < 0.5 ? kPi : 0);
        double ex = X(p) + l * std::cos(th), ey = Y(p) + l * std::sin(th);
        if (!extension) {
            const int track = TrackThrough(ex, ey, phi);
            const int pin = c_.AddPt(ex, ey, Chain::Joint);
            c_.sliders.push_back({pin, pin, track, -1});
            c_.AddBar(p, pin);
            moving_.push_back(pin);
            return;
        }
        const double e = U(1, 2) * (U(0, 1) < 0.5 ? 1 : -1);
        const double bx = ex + e * std::sin(phi), by = ey - e * std::cos(phi);  // block beside the pin
        const int track = TrackThrough(bx, by, phi);
        const int block = c_.AddPt(bx, by, Chain::Joint);
        const int far = c_.AddPt(ex, ey, Chain::Joint);
        const int s = static_cast<int>(c_.sliders.size());
        const int ext = c_.AddBar(block, far, Chain::Extension, s);
        c_.sliders.push_back({block, far, track, ext});
        c_.AddBar(p, far);
        moving_.push_back(block);
        moving_.push_back(far);
    }

    // A bar from a new fixed pivot to a slider on the line of a drawn bar,
    // between its ends or beyond them, with or without an extension bar.
    void RrpOnMovingGuide() {
        std::vector<int> plain;
        for (std::size_t i = 0; i < c_.bars.size(); ++i)
            if (c_.bars[i].kind == Chain::Plain) plain.push_back(static_cast<int>(i));
        const int guide = Pick(plain);
        const Chain::Bar g = c_.bars[static_cast<std::size_t>(guide)];
        const double t = U(-0.5, 1.5);
        const double phi = std::atan2(Y(g.b) - Y(g.a), X(g.b) - X(g.a));
        double bx = X(g.a) + t * (X(g.b) - X(g.a)), by = Y(g.a) + t * (Y(g.b) - Y(g.a));
        const double e = U(0, 1) < 0.5 ? 0 : U(1, 2) * (U(0, 1) < 0.5 ? 1 : -1);
        const double ex = bx - e * std::sin(phi), ey = by + e * std::cos(phi);
        const double l = U(3, 7), th = phi + U(-0.9, 0.9) + (U(0, 1) < 0.5 ? kPi : 0);
        const int pivot = c_.AddPt(ex - l * std::cos(th), ey - l * std::sin(th), Chain::Fixed);
        const int block = c_.AddPt(bx, by, Chain::Joint);
        int pin = block, ext = -1;
        const int s = static_cast<int>(c_.sliders.size());
        if (e != 0) {
            pin = c_.AddPt(ex, ey, Chain::Joint);
            ext = c_.AddBar(block, pin, Chain::Extension, s);
            moving_.push_back(pin);
        }
        c_.sliders.push_back({block, pin, guide, ext});
        c_.AddBar(pivot, pin);
        moving_.push_back(block);
    }

    std::vector<int> FreeMovingPoints() const {
        std::vector<int> free;
        for (int p : moving_) {
            bool taken = false;
            for (const Chain::Slider& s : c_.sliders) taken = taken || s.point == p || s.ext == p;
            if (!taken) free.push_back(p);
        }
        return free;
    }

    // A new pin J beside a drawn bar, joined by extension bars to a slider on
    // that bar's line and to a slider on a new track at 30 to 150 degrees to it.
    void TwoSlidersOnAPin() {
        std::vector<int> plain;
        for (std::size_t i = 0; i < c_.bars.size(); ++i)
            if (c_.bars[i].kind == Chain::Plain) plain.push_back(static_cast<int>(i));
        const int guide = Pick(plain);
        const Chain::Bar g = c_.bars[static_cast<std::size_t>(guide)];
        const double phi = std::atan2(Y(g.b) - Y(g.a), X(g.b) - X(g.a));
        const double t = U(-0.3, 1.3);
        const double b2x = X(g.a) + t * (X(g.b) - X(g.a)), b2y = Y(g.a) + t * (Y(g.b) - Y(g.a));
        const double e2 = U(1, 2) * (U(0, 1) < 0.5 ? 1 : -1);
        const double jx = b2x - e2 * std::sin(phi), jy = b2y + e2 * std::cos(phi);
        const double psi = phi + U(0.52, 2.62);
        const double e1 = U(1, 2) * (U(0, 1) < 0.5 ? 1 : -1);
        const double b1x = jx + e1 * std::sin(psi), b1y = jy - e1 * std::cos(psi);
        const int j = c_.AddPt(jx, jy, Chain::Joint);
        const int track = TrackThrough(b1x, b1y, psi);
        const int block1 = c_.AddPt(b1x, b1y, Chain::Joint);
        const int block2 = c_.AddPt(b2x, b2y, Chain::Joint);
        const int s1 = static_cast<int>(c_.sliders.size());
        c_.sliders.push_back({block1, j, track, c_.AddBar(block1, j, Chain::Extension, s1)});
        c_.sliders.push_back({block2, j, guide, c_.AddBar(block2, j, Chain::Extension, s1 + 1)});
        moving_.push_back(j);
        moving_.push_back(block1);
        moving_.push_back(block2);
    }

    // A drawn point A slides along the extension bar of a slider on a new
    // track; the extension bar stands square to the track through A.
    void YokeOnTrack() {
        const std::vector<int> free = FreeMovingPoints();
        if (free.empty()) return Rrr();
        const int a = Pick(free);
        const double phi = U(0, 2 * kPi), d = U(2, 5);
        const double bx = X(a) + d * std::sin(phi), by = Y(a) - d * std::cos(phi);
        const int track = TrackThrough(bx, by, phi);
        const int block = c_.AddPt(bx, by, Chain::Joint);
        const double reach = d + U(1, 3);
        const int far = c_.AddPt(bx - reach * std::sin(phi), by + reach * std::cos(phi), Chain::Joint);
        const int s2 = static_cast<int>(c_.sliders.size());
        const int ext = c_.AddBar(block, far, Chain::Extension, s2);
        c_.sliders.push_back({block, far, track, ext});
        c_.sliders.push_back({a, a, ext, -1});
        moving_.push_back(block);
        moving_.push_back(far);
    }

    // A drawn point J slides along a new guide bar C-D pivoted at a new fixed
    // point C, D beyond J.
    void Rpr() {
        const std::vector<int> free = FreeMovingPoints();
        if (free.empty()) return Rrr();
        const int j = Pick(free);
        const double d = U(3, 7), th = U(0, 2 * kPi);
        const double cx = X(j) + d * std::cos(th), cy = Y(j) + d * std::sin(th);
        const int c = c_.AddPt(cx, cy, Chain::Fixed);
        const double k = U(1.3, 1.8);
        const int dd = c_.AddPt(cx + k * (X(j) - cx), cy + k * (Y(j) - cy), Chain::Joint);
        const int guide = U(0, 1) < 0.5 ? c_.AddBar(c, dd) : c_.AddBar(dd, c);
        c_.sliders.push_back({j, j, guide, -1});
        moving_.push_back(dd);
    }

    // A driving slider on its own track: a second input.
    void DrivingSlider() {
        const double x = U(-8, 8), y = U(-8, 8), phi = U(0, kPi);
        // The slider window takes the block's distance from EndA as its
        // position, so a driving block is drawn between the track's ends.
        const int track = TrackThrough(x, y, phi, false);
        const int pin = c_.AddPt(x, y, Chain::Joint);
        c_.driverSliders.push_back(static_cast<int>(c_.sliders.size()));
        c_.driverVelocity.push_back(U(-1, 1));
        c_.sliders.push_back({pin, pin, track, -1});
        moving_.push_back(pin);
    }

    std::mt19937 rng_;
    Chain c_;
    std::vector<int> moving_;
};

// Writes the chain into a mechanism as the editor would have made it, every
// table numbered in drawing order, in the reverse order, or shuffled (as a
// drawing edited by deletions and additions, or a hand-edited file, leaves it).
struct Numbering {
    std::vector<int> point, bar, slider;
};

enum class Order { Drawing, Reverse, Shuffled };

const char* OrderName(Order o) {
    return o == Order::Drawing ? "drawing order" : o == Order::Reverse ? "reverse numbering" : "shuffled numbering";
}

Numbering Number(const Chain& c, Order o, unsigned seed = 0) {
    std::mt19937 rng(seed);
    auto order = [&](std::size_t n) {
        std::vector<int> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<int>(o == Order::Reverse ? n - i : i + 1);
        if (o == Order::Shuffled) std::shuffle(v.begin(), v.end(), rng);
        return v;
    };
    return {order(c.points.size()), order(c.bars.size()), order(c.sliders.size())};
}

std::unique_ptr<Mechanism> Materialise(const Chain& c, const Numbering& n) {
    auto m = std::make_unique<Mechanism>();
    auto P = [&](int i) { return n.point[static_cast<std::size_t>(i)]; };
    auto B = [&](int i) { return n.bar[static_cast<std::size_t>(i)]; };
    auto S = [&](int i) { return n.slider[static_cast<std::size_t>(i)]; };
    m->Points.setCount(static_cast<int>(c.points.size()));
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const Chain::Pt& p = c.points[i];
        const int k = P(static_cast<int>(i));
        SetPoint(*m, k, ElementName("点", k), k, p.x, p.y, 0, 0, 0, 0,
                 p.kind != Chain::Joint, p.kind != Chain::TrackEnd, p.kind == Chain::Fixed);
    }
    m->Sliders.setCount(static_cast<int>(c.sliders.size()));
    for (std::size_t i = 0; i < c.sliders.size(); ++i) {
        const int k = S(static_cast<int>(i));
        m->Sliders[k].Name = ElementName("滑块", k);
        m->Sliders[k].Id = static_cast<Ref>(k);
    }
    m->Bars.setCount(static_cast<int>(c.bars.size()));
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
        const Chain::Bar& b = c.bars[i];
        const int k = B(static_cast<int>(i));
        const PointRec &pa = m->Points[P(b.a)], &pb = m->Points[P(b.b)];
        const bool track = b.kind == Chain::Track;
        const std::string name = b.kind == Chain::Extension ? m->Sliders[S(b.slider)].Name
                                 : track                     ? ElementName("道", k)
                                                             : ElementName("杆", k);
        SetBar(*m, k, name, k, P(b.a), P(b.b), std::hypot(pb.X - pa.X, pb.Y - pa.Y),
               NewBarAngle(pa.X, pa.Y, pb.X, pb.Y), 0, 0, true, track, track, track, track, true,
               false, track, b.kind == Chain::Extension);
    }
    for (std::size_t i = 0; i < c.sliders.size(); ++i) {
        const Chain::Slider& s = c.sliders[i];
        const int k = S(static_cast<int>(i));
        SliderRec& r = m->Sliders[k];
        r.Point = static_cast<Ref>(P(s.point));
        r.ExtPoint = static_cast<Ref>(P(s.ext));
        r.Guide = static_cast<Ref>(B(s.guide));
        r.GuideName = m->Bars[r.Guide].Name;
        r.HasExtension = r.ExtLengthKnown = s.extBar >= 0;
        r.ExtLength = s.extBar >= 0 ? m->Bars[B(s.extBar)].Length : 0;
    }
    // Carried points in the order their points are numbered.
    std::vector<Chain::Arb> arbs = c.arbs;
    std::sort(arbs.begin(), arbs.end(),
              [&](const Chain::Arb& x, const Chain::Arb& y) { return P(x.point) < P(y.point); });
    for (const Chain::Arb& a : arbs) AddArbPoint(*m, B(a.bar), P(a.point));
    // Welds as the fixing tool makes them: each bar's direction from its other
    // end, the angle between them as drawn.
    for (const Chain::Weld& w : c.welds) {
        BarFixRec f;
        f.BarA = static_cast<Ref>(B(w.barA));
        f.BarB = static_cast<Ref>(B(w.barB));
        f.Point = static_cast<Ref>(P(w.point));
        f.FarA = static_cast<Ref>(OtherEnd(*m, f.BarA, f.Point));
        f.FarB = static_cast<Ref>(OtherEnd(*m, f.BarB, f.Point));
        f.FixAngle = JointAngle(*m, f.FarA, f.Point, f.FarB);
        m->BarFixes.append(f);
    }
    // The driver lists in the order of the drivers' numbers.
    auto byNumber = [](std::size_t count, auto number) {
        std::vector<int> v(count);
        for (std::size_t i = 0; i < count; ++i) v[i] = static_cast<int>(i);
        std::sort(v.begin(), v.end(), [&](int x, int y) { return number(x) < number(y); });
        return v;
    };
    for (int j : byNumber(c.driverBars.size(), [&](int i) { return B(c.driverBars[static_cast<std::size_t>(i)]); })) {
        const std::size_t i = static_cast<std::size_t>(j);
        const int k = B(c.driverBars[i]);
        BarRec& bar = m->Bars[k];
        bar.Omega = c.driverOmega[i];
        bar.Alpha = c.driverAlpha[i];
        bar.OmegaKnown = bar.AngleKnown = bar.AlphaKnown = bar.Confirmed = true;
        m->DriverBars.append(static_cast<Ref>(k));
    }
    for (int i : byNumber(c.driverSliders.size(),
                          [&](int i) { return S(c.driverSliders[static_cast<std::size_t>(i)]); })) {
        const int k = S(c.driverSliders[static_cast<std::size_t>(i)]);
        SliderRec& s = m->Sliders[k];
        const PointRec& e = m->Points[m->Bars[s.Guide].EndA];
        s.Position = std::hypot(m->Points[s.Point].X - e.X, m->Points[s.Point].Y - e.Y);
        s.Velocity = c.driverVelocity[static_cast<std::size_t>(i)];
        s.Confirmed = true;
        m->DriverSliders.append(static_cast<Ref>(k));
    }
    return m;
}

// The drivers moved by time h along their own motion (angle, speed and
// acceleration consistent), for central differences.
void MoveDrivers(Mechanism& m, double h) {
    for (int i = 1; i <= m.DriverBars.count(); ++i) {
        BarRec& b = m.Bars[m.DriverBars[i]];
        b.Angle += h * b.Omega + 0.5 * h * h * b.Alpha;
        b.Omega += h * b.Alpha;
    }
    for (int i = 1; i <= m.DriverSliders.count(); ++i) {
        SliderRec& s = m.Sliders[m.DriverSliders[i]];
        s.Position += h * s.Velocity + 0.5 * h * h * s.Accel;
        s.Velocity += h * s.Accel;
    }
}

// The planned first frame's velocities and accelerations are the central
// differences of the replayed positions and velocities. With h = 1e-5 the
// difference is off by h^2/6 times the third derivative (about 2e-11 of it)
// and by rounding of about 1e-16 |x| / h (1e-10 for coordinates of tens of
// units); over these 100 chains the worst measured 2e-8 of the rates' size,
// where groups drawn near flat have the largest third derivatives. 1e-6
// leaves fifty times that and still catches a rate off by a term.
void ExpectRatesAreDerivatives(const Mechanism& planned, const std::vector<LiteralStep>& steps) {
    const double h = 1e-5;
    auto at = [&](double t) {
        auto m = std::make_unique<Mechanism>(planned);
        MoveDrivers(*m, t);
        LiteralReplay(*m, steps);
        return m;
    };
    const auto ahead = at(h), behind = at(-h);
    for (int i = 1; i <= planned.Points.count(); ++i) {
        const PointRec &p = planned.Points[i], &a = ahead->Points[i], &b = behind->Points[i];
        const double scale = 1 + std::fabs(p.Vx) + std::fabs(p.Vy) + std::fabs(p.Ax) + std::fabs(p.Ay);
        EXPECT_NEAR(p.Vx, (a.X - b.X) / (2 * h), 1e-6 * scale) << "point " << i;
        EXPECT_NEAR(p.Vy, (a.Y - b.Y) / (2 * h), 1e-6 * scale) << "point " << i;
        EXPECT_NEAR(p.Ax, (a.Vx - b.Vx) / (2 * h), 1e-6 * scale) << "point " << i;
        EXPECT_NEAR(p.Ay, (a.Vy - b.Vy) / (2 * h), 1e-6 * scale) << "point " << i;
    }
}

// Each chain in drawing order, renumbered in reverse and shuffled: the engine
// plans as the rules read, every point stays where it was drawn, and every
// numbering gives every point the same velocity and acceleration.
TEST(LiteralPlanEquivalence, RandomDyadChainsInAnyNumbering) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Chain chain = ChainDrawer(seed).Draw(4 + static_cast<int>(seed % 17));
        std::vector<std::unique_ptr<Mechanism>> planned;
        std::vector<Numbering> numberings;
        for (const Order order : {Order::Drawing, Order::Reverse, Order::Shuffled}) {
            SCOPED_TRACE(OrderName(order));
            const Numbering n = Number(chain, order, seed);
            const auto drawn = Materialise(chain, n);
            const auto positions = Positions(*drawn);
            Planned r = PlanBoth(*drawn);
            ASSERT_TRUE(r.literal->AnalysisOk) << Describe(r.outcome.Steps);
            // The chain's lengths are the drawn distances: the drawing to rounding.
            ExpectAtDrawnPositions(*r.literal, positions, 1e-9);
            auto first = std::make_unique<Mechanism>(*r.literal);
            if (order == Order::Drawing) ExpectRatesAreDerivatives(*first, r.outcome.Steps);
            ExpectSameReplays(r);
            planned.push_back(std::move(first));
            numberings.push_back(n);
        }
        // Finish pressed again after the mechanism moved: planning starts
        // from the moved positions and the angles the motion left.
        {
            SCOPED_TRACE("planned again after 30 ticks");
            auto moved = std::make_unique<Mechanism>(*planned[0]);
            ResetAnalysis(*moved);
            PlanMotion(*moved);
            SetTimeStep(*moved, 1);
            for (int tick = 0; tick < 30 && !moved->AssemblyFailed; ++tick) StepMotion(*moved);
            if (!moved->AssemblyFailed) PlanBoth(*moved);
        }
        // Another numbering solves the same groups from other reference
        // points and in another order, so the rates differ by rounding only,
        // grown by each group's conditioning along chains of up to 21 groups
        // drawn well away from flat (the drawer keeps every triangle's sine
        // above 0.5): measured at most 3e-13 of the rates over these 100
        // chains. 1e-10 leaves room for other compilers' rounding and is far
        // below any wrong branch or reference, which moves a rate by its own
        // size.
        for (std::size_t k = 1; k < planned.size(); ++k) {
            SCOPED_TRACE(k == 1 ? "reverse against drawing order" : "shuffled against drawing order");
            for (std::size_t i = 0; i < chain.points.size(); ++i) {
                const PointRec& p = planned[0]->Points[numberings[0].point[i]];
                const PointRec& q = planned[k]->Points[numberings[k].point[i]];
                const double tol = 1e-10 * (1 + std::fabs(p.Ax) + std::fabs(p.Ay) + std::fabs(p.Vx) +
                                           std::fabs(p.Vy));
                EXPECT_NEAR(p.Vx, q.Vx, tol) << "chain point " << i;
                EXPECT_NEAR(p.Vy, q.Vy, tol) << "chain point " << i;
                EXPECT_NEAR(p.Ax, q.Ax, tol) << "chain point " << i;
                EXPECT_NEAR(p.Ay, q.Ay, tol) << "chain point " << i;
            }
        }
    }
}

// A chain of 101 dyads needs 101 steps of kind 2: both planners stop at the
// limit of 100 steps of one kind with the same plan and the capacity message.
TEST(LiteralPlanEquivalence, ChainBeyondTheCapacityOfOneKind) {
    Chain c;
    const int o = c.AddPt(0, 0, Chain::Fixed);
    int p = c.AddPt(1, 2, Chain::Joint);
    c.driverBars.push_back(c.AddBar(o, p));
    c.driverOmega.push_back(1);
    c.driverAlpha.push_back(0);
    for (int i = 0; i < 101; ++i) {
        const double x = c.points[static_cast<std::size_t>(p)].x, y = c.points[static_cast<std::size_t>(p)].y;
        // Q-R stands at right angles to P-Q, so errors are not amplified
        // along the chain.
        const double s = i % 2 ? 1 : -1;
        const int q = c.AddPt(x + 2, y + s, Chain::Joint);
        const int r = c.AddPt(x + 3, y - s, Chain::Fixed);
        c.AddBar(p, q);
        c.AddBar(q, r);
        p = q;
    }
    const auto drawn = Materialise(c, Number(c, Order::Drawing));
    const Planned r = PlanBoth(*drawn);
    EXPECT_TRUE(r.outcome.CapacityExceeded);
    EXPECT_FALSE(r.literal->AnalysisOk);
    EXPECT_EQ(r.outcome.Steps.size(), 101u);  // the crank's end and 100 dyads
}

}  // namespace
}  // namespace tavolin::testing
