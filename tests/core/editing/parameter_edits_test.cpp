// What the parameter windows write: refusals that leave every table as it was,
// the driver lists, the track placed from its end A, arbitrary points along
// their bar, and the gear re-mesh worked by hand on small gear pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "core/editing/parameter_edits.h"
#include "mechanism_builder.h"
#include "core/model/mechanism_file.h"

namespace tavolin {
namespace {

using testing::MechanismBuilder;

// The whole mechanism flattened to one string, so that a single comparison covers what the file
// format stores. The refusal test counts the drivers and looks at the Confirmed flags besides.
std::string Bytes(const Mechanism& m) {
    std::string bytes;
    MechanismToBytes(m, bytes);
    return bytes;
}

// A fixed pivot, a bar to a moving joint, a track with a slider carrying an
// extension bar, and an arbitrary point on the bar.
struct Editable {
    // Members are initialised in the order they are declared, and each step uses indices from the
    // ones above it: m must exist before b wraps it, both joints before the bar, the track before
    // the slider. Reordering the declarations would hand the builder uninitialised numbers.
    Mechanism m;
    MechanismBuilder b{m};
    int pivot = b.AddFixedPoint(10, 10);
    int joint = b.AddPoint(40, 50);
    // From (10, 10) to (40, 50) is 30 across and 40 up, hence the 50 that the arbitrary point
    // cases take as their upper limit.
    int bar = b.AddBar(pivot, joint);  // length 50
    int track = b.AddTrack(0, 0, 100, 0);
    int slider = b.AddSliderWithExtension(track, 30, 0, 30.0, 20.0);
    int extension = b.ExtensionBar(slider);
    // Index of the record in ArbPoints, read before the next line appends it; tables count from 1,
    // so it is the old count plus one. arbPoint is a different number, the index in Points.
    // Declared the other way round, arb would point one past the record.
    int arb = m.ArbPoints.count() + 1;
    int arbPoint = b.AddArbPointAlong(bar, 20);
};

// ---- Refusals: nothing is written ----

struct Refusal {
    // Also the test's name suffix, so each must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // Takes the fixture as an argument because the indices exist only once the test has built its
    // own Editable.
    std::function<EditResult(Editable&)> confirm;
    EditResult expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

// Every case runs on a newly built Editable, so none sees what another one did. The snapshot has
// to be taken before confirm runs, and the flags are checked on all the records a window could
// have marked, not only on the one the case edits.
TEST_P(Refusals, LeaveEveryTableAsItWas) {
    Editable e;
    const std::string before = Bytes(e.m);
    const auto drivers = e.m.DriverBars.count() + e.m.DriverSliders.count();
    EXPECT_EQ(GetParam().confirm(e), GetParam().expected);
    EXPECT_EQ(Bytes(e.m), before);
    EXPECT_EQ(e.m.DriverBars.count() + e.m.DriverSliders.count(), drivers);
    EXPECT_FALSE(e.m.Bars[e.bar].Confirmed);
    EXPECT_FALSE(e.m.Bars[e.track].Confirmed);
    EXPECT_FALSE(e.m.Sliders[e.slider].Confirmed);
    EXPECT_FALSE(e.m.ArbPoints[e.arb].Confirmed);
}

// Empty text is MissingInput in every window, but text that is no number differs: "1.2.3" gives
// MissingInput for a bar's Alpha and Unreasonable for an arbitrary point's distance. The driving
// cases pass a good length of 50 with a bad motion field, so a length written before the motion is
// checked would show up as a changed table.
const Refusal kRefusals[] = {
    {"BarLengthEmpty", [](Editable& e) { return ConfirmBarFields(e.m, e.bar, false, "", "", ""); },
     EditResult::MissingInput},
    {"BarLengthLoneMinus",
     [](Editable& e) { return ConfirmBarFields(e.m, e.bar, false, "-", "", ""); },
     EditResult::MissingInput},
    {"DrivingBarAngularEmpty",
     [](Editable& e) { return ConfirmBarFields(e.m, e.bar, true, "50", "", ""); },
     EditResult::MissingInput},
    {"DrivingBarAlphaTwoPoints",
     [](Editable& e) { return ConfirmBarFields(e.m, e.bar, true, "50", "1", "1.2.3"); },
     EditResult::MissingInput},
    {"DrivingBarMinusInside",
     [](Editable& e) { return ConfirmBarFields(e.m, e.bar, true, "50", "3-", "0"); },
     EditResult::MissingInput},
    {"TrackOneBoxEmpty",
     [](Editable& e) { return ConfirmTrackFields(e.m, e.track, "1", "2", "", "5"); },
     EditResult::MissingInput},
    {"TrackPastedText",
     [](Editable& e) { return ConfirmTrackFields(e.m, e.track, "1", "2", "0", "five"); },
     EditResult::MissingInput},
    {"SliderExtensionEmpty",
     [](Editable& e) {
         // The two flags say that the extension box is shown and that the slider does not drive.
         // The empty motion fields are therefore no reason to refuse; the empty extension length
         // is.
         return ConfirmSliderFields(e.m, e.slider, e.extension, true, false, "", "", "");
     },
     EditResult::MissingInput},
    {"FixedPointYEmpty",
     [](Editable& e) { return ConfirmFixedPointFields(e.m, e.pivot, "3", ""); },
     EditResult::MissingInput},
    {"ArbPointEmpty", [](Editable& e) { return ConfirmArbPointFields(e.m, e.arb, ""); },
     EditResult::MissingInput},
    {"ArbPointZero", [](Editable& e) { return ConfirmArbPointFields(e.m, e.arb, "0"); },
     EditResult::Unreasonable},
    {"ArbPointNegative", [](Editable& e) { return ConfirmArbPointFields(e.m, e.arb, "-5"); },
     EditResult::Unreasonable},
    {"ArbPointPastTheBar", [](Editable& e) { return ConfirmArbPointFields(e.m, e.arb, "50.001"); },
     EditResult::Unreasonable},
    {"ArbPointNoNumber", [](Editable& e) { return ConfirmArbPointFields(e.m, e.arb, "1.2.3"); },
     EditResult::Unreasonable},
};

INSTANTIATE_TEST_SUITE_P(ParameterWindows, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bar window ----

TEST(BarWindow, DrivingBarIsListedOnceWithEveryFlagKnown) {
    Editable e;
    ASSERT_EQ(ConfirmBarFields(e.m, e.bar, true, "45.5", "2", "-0.5"), EditResult::Done);
    // Confirming a second time has to overwrite the motion and leave the list alone: Omega goes
    // from 2 to 3, and DriverBars still holds one entry.
    ASSERT_EQ(ConfirmBarFields(e.m, e.bar, true, "45.5", "3", "0"), EditResult::Done);
    const BarRec& b = e.m.Bars[e.bar];
    EXPECT_EQ(b.Length, 45.5);
    EXPECT_EQ(b.Omega, 3);
    EXPECT_EQ(b.Alpha, 0);
    EXPECT_TRUE(b.LengthKnown && b.OmegaKnown && b.AngleKnown && b.AlphaKnown && b.Confirmed);
    ASSERT_EQ(e.m.DriverBars.count(), 1);
    EXPECT_EQ(e.m.DriverBars[1], e.bar);
}

// Removal from the driver list does not keep its order. With bars 0, 1, 2 listed, taking out bar 0
// moves the last entry into slot 1, which leaves 2, 1.
TEST(BarWindow, OrdinaryBarLeavesTheDriversTheLastTakingItsSlot) {
    Mechanism m;
    MechanismBuilder b(m);
    const int p = b.AddFixedPoint(0, 0);
    int bars[3];
    // The pointer difference is the loop index, so the far joints lie at y 10, 20 and 30 and the
    // three bars do not coincide.
    for (int& bar : bars) bar = b.AddBar(p, b.AddPoint(10, 10 * (&bar - bars + 1)));
    for (int bar : bars) b.MakeDriverBar(bar, 1, 0);

    // Not driving, so the typed "1" and "0" do not count: the three motion flags end up false
    // although both fields hold numbers.
    ASSERT_EQ(ConfirmBarFields(m, bars[0], false, "7", "1", "0"), EditResult::Done);

    const BarRec& r = m.Bars[bars[0]];
    EXPECT_EQ(r.Length, 7);
    EXPECT_TRUE(r.LengthKnown && r.Confirmed);
    EXPECT_FALSE(r.OmegaKnown || r.AngleKnown || r.AlphaKnown);
    ASSERT_EQ(m.DriverBars.count(), 2);
    EXPECT_EQ(m.DriverBars[1], bars[2]);
    EXPECT_EQ(m.DriverBars[2], bars[1]);
}

TEST(BarWindow, ARefusedHundredAndFirstDriverWritesNothing) {
    Editable e;
    // The same track index repeated is enough, since only the length of the list matters here. It
    // also makes the track a listed driver for the last check.
    for (int i = 0; i < kMaxDrivers; ++i) e.m.DriverBars.append(static_cast<Ref>(e.track));
    const std::string before = Bytes(e.m);
    // All three fields are valid, so the full list is the sole reason to refuse. It must be
    // noticed before the length 5 is written, or the bytes would differ.
    EXPECT_EQ(ConfirmBarFields(e.m, e.bar, true, "5", "1", "0"), EditResult::DriverListFull);
    EXPECT_EQ(Bytes(e.m), before);
    EXPECT_FALSE(e.m.Bars[e.bar].Confirmed);
    // Already a driver: the full list is no obstacle.
    EXPECT_EQ(ConfirmBarFields(e.m, e.track, true, "5", "1", "0"), EditResult::Done);
}

// ---- Slider and track windows ----

TEST(SliderWindow, DrivingSliderTakesTheUnsignedDistanceOfItsPinFromTheGuideEndA) {
    Editable e;
    // The guide runs from x 100 back to x 0: the pin at x 30 is 70 from end A.
    std::swap(e.m.Bars[e.track].EndA, e.m.Bars[e.track].EndB);
    ASSERT_EQ(ConfirmSliderFields(e.m, e.slider, e.extension, true, true, "25", "1.5", "-2"),
              EditResult::Done);
    const SliderRec& s = e.m.Sliders[e.slider];
    // Measured from the other end it would be 30, so 70 shows that EndA is the origin, whichever
    // way the guide runs.
    EXPECT_DOUBLE_EQ(s.Position, 70);
    EXPECT_EQ(s.Velocity, 1.5);
    EXPECT_EQ(s.Accel, -2);
    EXPECT_EQ(s.ExtLength, 25);
    EXPECT_TRUE(s.ExtLengthKnown && s.Confirmed);
    // The extension length is held twice, in the slider and in its extension bar. Both are written
    // when the bar's index is passed; an index of 0 below leaves the bar alone.
    EXPECT_EQ(e.m.Bars[e.extension].Length, 25);
    EXPECT_TRUE(e.m.Bars[e.extension].Confirmed);
    ASSERT_EQ(e.m.DriverSliders.count(), 1);

    // Not driving any more: off the list, Position as it was.
    e.m.Sliders[e.slider].Position = 3;
    // Position was set to 3 just before as a marker: recomputing it from the pin would give 70
    // again.
    ASSERT_EQ(ConfirmSliderFields(e.m, e.slider, 0, true, false, "26", "", ""), EditResult::Done);
    EXPECT_EQ(e.m.Sliders[e.slider].Position, 3);
    EXPECT_EQ(e.m.DriverSliders.count(), 0);
    // Opened from the pin: only the slider's ExtLength changes.
    EXPECT_EQ(e.m.Sliders[e.slider].ExtLength, 26);
    EXPECT_EQ(e.m.Bars[e.extension].Length, 25);
}

// Here MissingInput does leave a write behind, unlike the cases in kRefusals: the extension length
// is stored before the motion fields are read. Confirmed and the driver list stay untouched
// because they come after the missing acceleration.
TEST(SliderWindow, MissingMotionIsReportedAfterTheExtensionLengthIsStored) {
    Editable e;
    EXPECT_EQ(ConfirmSliderFields(e.m, e.slider, e.extension, true, true, "25", "1", ""),
              EditResult::MissingInput);
    EXPECT_EQ(e.m.Sliders[e.slider].ExtLength, 25);
    EXPECT_FALSE(e.m.Sliders[e.slider].Confirmed);
    EXPECT_EQ(e.m.DriverSliders.count(), 0);
}

TEST(SliderWindow, ADriverThatLostItsTrackKeepsItsPosition) {
    Editable e;
    ASSERT_EQ(ConfirmSliderFields(e.m, e.slider, 0, true, true, "20", "1", "0"), EditResult::Done);
    // Guide 0 means no track, so there is no end A to measure from. The 12 is a marker that must
    // survive, while the new velocity is still taken and the slider is not listed a second time.
    e.m.Sliders[e.slider].Guide = 0;
    e.m.Sliders[e.slider].Position = 12;
    EXPECT_EQ(ConfirmSliderFields(e.m, e.slider, 0, true, true, "20", "2", "0"), EditResult::Done);
    EXPECT_EQ(e.m.Sliders[e.slider].Position, 12);
    EXPECT_EQ(e.m.Sliders[e.slider].Velocity, 2);
    EXPECT_EQ(e.m.DriverSliders.count(), 1);
}

TEST(SliderWindow, WithoutExtensionBoxOnlyTheMotionCounts) {
    Editable e;
    const double ext = e.m.Sliders[e.slider].ExtLength;
    // With the extension box flag false the empty length is not read as missing, and without
    // driving neither is the motion. Nothing typed is needed, yet the slider becomes Confirmed.
    EXPECT_EQ(ConfirmSliderFields(e.m, e.slider, 0, false, false, "", "", ""), EditResult::Done);
    EXPECT_EQ(e.m.Sliders[e.slider].ExtLength, ext);
    EXPECT_TRUE(e.m.Sliders[e.slider].Confirmed);
}

struct TrackCase {
    // Inputs first: end A, inclination and length; bx and by are where end B must land.
    double x, y, degrees, length, bx, by;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ") at " << c.degrees << " degrees, length " << c.length;
}

class TrackWindow : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackWindow, PlacesEndBFromEndAAndMakesEverythingKnown) {
    const TrackCase c = GetParam();
    Editable e;
    // A reference, so the checks after ConfirmTrack read the record as it was left, not the values
    // from before.
    BarRec& t = e.m.Bars[e.track];
    // Motion is planted in the bar and in end B so that the zeros expected below prove a reset and
    // not merely an untouched default.
    t.Omega = t.Alpha = 4;
    e.m.Points[t.EndB].Vx = 9;
    ConfirmTrack(e.m, e.track, c.x, c.y, c.degrees, c.length);
    const PointRec& a = e.m.Points[t.EndA];
    const PointRec& b = e.m.Points[t.EndB];
    EXPECT_EQ(a.X, c.x);
    EXPECT_EQ(a.Y, c.y);
    EXPECT_NEAR(b.X, c.bx, 1e-12);
    EXPECT_NEAR(b.Y, c.by, 1e-12);
    EXPECT_DOUBLE_EQ(t.Angle, c.degrees * kPi / 180);
    EXPECT_EQ(t.Length, c.length);
    EXPECT_EQ(t.Omega, 0);
    EXPECT_EQ(t.Alpha, 0);
    EXPECT_TRUE(t.Confirmed && t.AlphaKnown && t.OmegaKnown && t.Solved && t.GuideLocked &&
                t.LengthKnown && t.AngleKnown);
    for (const PointRec* p : {&a, &b}) {
        EXPECT_TRUE(p->Known);
        EXPECT_EQ(p->Vx, 0);
        EXPECT_EQ(p->Vy, 0);
        EXPECT_EQ(p->Ax, 0);
        EXPECT_EQ(p->Ay, 0);
    }
}

// End B is A plus length times cosine and sine. At 135 degrees with length √2 both parts have size
// 1, giving (-1, 1); at -30 degrees with length 2 from (3, 3) it is 3 + √3 across and 3 - 1 = 2
// up.
INSTANTIATE_TEST_SUITE_P(Inclinations, TrackWindow,
                         ::testing::Values(TrackCase{1, 2, 0, 5, 6, 2},
                                           TrackCase{1, 2, 90, 5, 1, 7},
                                           TrackCase{0, 0, 135, std::sqrt(2.0), -1, 1},
                                           TrackCase{3, 3, -30, 2, 3 + std::sqrt(3.0), 2}));

TEST(TrackWindow, FieldsAreDegreesAndNumbersAsTyped) {
    Editable e;
    // A trailing point is accepted as a number. With 180 read as degrees, B lies at 1 - 5 = -4;
    // read as radians it would come out near -2.
    ASSERT_EQ(ConfirmTrackFields(e.m, e.track, "1.", "2", "180", "5"), EditResult::Done);
    EXPECT_NEAR(e.m.Points[e.m.Bars[e.track].EndB].X, -4, 1e-12);
}

// ---- Point windows ----

TEST(PointWindow, MovesOnlyThePoint) {
    Editable e;
    // The bar is not refitted to its moved pivot: it keeps Length 50 although its ends are then
    // about 60.5 apart.
    const double length = e.m.Bars[e.bar].Length, angle = e.m.Bars[e.bar].Angle;
    ASSERT_EQ(ConfirmFixedPointFields(e.m, e.pivot, "-3.5", "8"), EditResult::Done);
    EXPECT_EQ(e.m.Points[e.pivot].X, -3.5);
    EXPECT_EQ(e.m.Points[e.pivot].Y, 8);
    EXPECT_TRUE(e.m.Points[e.pivot].Known);
    EXPECT_EQ(e.m.Bars[e.bar].Length, length);
    EXPECT_EQ(e.m.Bars[e.bar].Angle, angle);
}

struct ArbCase {
    const char* text;
    double x, y;  // bar from (10, 10) to (40, 50), Length 50
};

void PrintTo(const ArbCase& c, std::ostream* os) { *os << "distance " << c.text; }

class ArbPointWindow : public ::testing::TestWithParam<ArbCase> {};

TEST_P(ArbPointWindow, PutsThePointAtItsShareOfTheBar) {
    Editable e;
    ASSERT_EQ(ConfirmArbPointFields(e.m, e.arb, GetParam().text), EditResult::Done);
    EXPECT_NEAR(e.m.Points[e.arbPoint].X, GetParam().x, 1e-12);
    EXPECT_NEAR(e.m.Points[e.arbPoint].Y, GetParam().y, 1e-12);
    EXPECT_TRUE(e.m.ArbPoints[e.arb].Confirmed);
}

// The share is distance over Length: 25 / 50 puts the point halfway, at (25, 30), and 0.5 / 50
// gives (10.3, 10.4). The full 50 is still allowed and lands on the far joint, whereas the refusal
// table has 50.001 turned down.
INSTANTIATE_TEST_SUITE_P(Distances, ArbPointWindow,
                         ::testing::Values(ArbCase{"50", 40, 50}, ArbCase{"25", 25, 30},
                                           ArbCase{"0.5", 10.3, 10.4}));

TEST(ArbPointWindow, InterpolatesByTheStoredLengthNotTheDrawnOne) {
    Editable e;
    e.m.Bars[e.bar].Length = 100;  // the ends are 50 apart
    // 100 / 100 is a share of 1, the far joint at (40, 50). Divided by the drawn 50 the share
    // would be 2 and the point would land at (70, 90).
    ASSERT_EQ(ConfirmArbPoint(e.m, e.arb, 100), EditResult::Done);
    EXPECT_DOUBLE_EQ(e.m.Points[e.arbPoint].X, 40);
    EXPECT_DOUBLE_EQ(e.m.Points[e.arbPoint].Y, 50);
    EXPECT_EQ(e.m.ArbPoints[e.arb].Distance, 100);
    e.m.Bars[e.bar].Length = 0;
    // A bar of length 0 leaves no acceptable distance: 0 itself is refused and anything more lies
    // past the end. This also keeps the zero length from becoming a divisor.
    EXPECT_EQ(ConfirmArbPoint(e.m, e.arb, 0), EditResult::Unreasonable);
}

// ---- Gear window ----

// Two gears meshing externally: g1 at (0, 0) radius 10, g2 at (30, 0) radius 20.
struct GearPair {
    Mechanism m;
    MechanismBuilder b{m};
    // The radii 10 and 20 add up to the centre distance of 30. The mesh record comes from AddGear;
    // no test adds one by hand, so changing a radius or a centre here can lose it.
    int c1 = b.AddFixedPoint(0, 0);
    int c2 = b.AddFixedPoint(30, 0);
    int g1 = b.AddGear(c1, 10);
    int g2 = b.AddGear(c2, 20);
};

// Sets the diameter only and leaves every other field at GearEdit's own default.
GearEdit Ordinary(double diameter) {
    GearEdit e;
    e.Diameter = diameter;
    return e;
}

TEST(GearWindow, AGearWithoutMeshesAlwaysConfirms) {
    Mechanism m;
    MechanismBuilder b(m);
    const int g = b.AddGear(b.AddFixedPoint(5, 5), 3);
    // The field is a diameter and the table holds a radius, so "-4" is stored as -2; the sign is
    // not tested. The 0 stands for no reference bar, which makes the motion absolute and leaves
    // IsRelative false.
    ASSERT_EQ(ConfirmGearFields(m, g, true, 0, "-4", "2", "0.5"), EditResult::Done);
    EXPECT_EQ(m.Gears[g].Radius, -2);
    EXPECT_EQ(m.Gears[g].Omega, 2);
    EXPECT_EQ(m.Gears[g].Alpha, 0.5);
    EXPECT_TRUE(m.Gears[g].OmegaKnown && m.Gears[g].AlphaKnown && m.Gears[g].PhaseKnown);
    EXPECT_TRUE(m.Gears[g].Confirmed);
    EXPECT_FALSE(m.Gears[g].IsRelative);
    ASSERT_EQ(m.DriverGears.count(), 1);

    ASSERT_EQ(ConfirmGearFields(m, g, false, 0, "6", "", ""), EditResult::Done);
    EXPECT_EQ(m.Gears[g].Radius, 3);
    EXPECT_FALSE(m.Gears[g].OmegaKnown || m.Gears[g].AlphaKnown || m.Gears[g].PhaseKnown);
    EXPECT_EQ(m.DriverGears.count(), 0);
    // A driving gear needs both motion fields, while the diameter is needed whether it drives or
    // not, as the next line shows.
    EXPECT_EQ(ConfirmGearFields(m, g, true, 0, "6", "1", ""), EditResult::MissingInput);
    EXPECT_EQ(ConfirmGearFields(m, g, false, 0, "", "1", "1"), EditResult::MissingInput);
}

TEST(GearWindow, AnUnconfirmedExternalPartnerTakesTheRadiusThatFits) {
    GearPair p;
    // Without a mesh the partner would just keep its radius of 20, so the test stops here if the
    // builder made none.
    ASSERT_GT(p.m.GearMeshes.count(), 0);
    ASSERT_EQ(ConfirmGear(p.m, p.g1, Ordinary(30)), EditResult::Done);
    EXPECT_EQ(p.m.Gears[p.g1].Radius, 15);
    EXPECT_EQ(p.m.Gears[p.g2].Radius, 15);  // 30 - 15
    EXPECT_EQ(p.m.Points[p.c1].X, 0);
}

struct InternalCase {
    // Chooses which gear is confirmed; the other one is the unconfirmed partner that adapts. ring
    // and planet are the radii expected afterwards.
    bool editRing;
    double diameter, ring, planet;
};

void PrintTo(const InternalCase& c, std::ostream* os) {
    *os << (c.editRing ? "ring" : "planet") << " diameter " << c.diameter;
}

class InternalMesh : public ::testing::TestWithParam<InternalCase> {};

// Ring of radius 30 at (0, 0), planet of radius 20 at (10, 0): d = 10.
TEST_P(InternalMesh, UnconfirmedPartnerKeepsTheCentreDistance) {
    const InternalCase c = GetParam();
    Mechanism m;
    MechanismBuilder b(m);
    // The radii differ by 30 - 20 = 10, exactly the centre distance, which is what makes the mesh
    // an internal one.
    const int ring = b.AddGear(b.AddFixedPoint(0, 0), 30);
    const int planet = b.AddGear(b.AddPoint(10, 0), 20);
    ASSERT_EQ(m.GearMeshes.count(), 1);
    ASSERT_FALSE(m.GearMeshes[1].External);
    ASSERT_EQ(ConfirmGear(m, c.editRing ? ring : planet, Ordinary(c.diameter)), EditResult::Done);
    EXPECT_DOUBLE_EQ(m.Gears[ring].Radius, c.ring);
    EXPECT_DOUBLE_EQ(m.Gears[planet].Radius, c.planet);
}

// Which gear is the larger is settled with the new radius. A planet of 15 stays inside the ring,
// which becomes 10 + 15 = 25; a planet of 35 outgrows the ring's 30, so the ring becomes the inner
// gear with 35 - 10 = 25.
INSTANTIATE_TEST_SUITE_P(
    Sides, InternalMesh,
    ::testing::Values(InternalCase{true, 70, 35, 25},    // planet smaller: |35 - 10|
                      InternalCase{false, 30, 25, 15},   // ring larger: 10 + 15
                      InternalCase{false, 70, 25, 35})); // planet now larger: |35 - 10|

TEST(GearWindow, AConfirmedPartnerWithoutACommonBarMovesTheEditedCentre) {
    GearPair p;
    // Confirms g2 at the size it already has, which changes no radius but fixes it. The order
    // matters: were g1 edited first, g2 would still be free and would take a new radius instead.
    ASSERT_EQ(ConfirmGear(p.m, p.g2, Ordinary(40)), EditResult::Done);
    ASSERT_EQ(ConfirmGear(p.m, p.g1, Ordinary(30)), EditResult::Done);
    // Centre distance 15 + 20 = 35 from (30, 0), on the side g1 was: (-5, 0).
    EXPECT_DOUBLE_EQ(p.m.Points[p.c1].X, -5);
    EXPECT_DOUBLE_EQ(p.m.Points[p.c1].Y, 0);
    EXPECT_EQ(p.m.Gears[p.g2].Radius, 20);
}

TEST(GearWindow, CoincidentCentresPutTheEditedOneToTheLeft) {
    GearPair p;
    ASSERT_EQ(ConfirmGear(p.m, p.g2, Ordinary(40)), EditResult::Done);
    // Both centres are now at (30, 0), so there is no direction to move along. The left is taken:
    // 30 - (10 + 20) = 0.
    p.m.Points[p.c1].X = 30;
    ASSERT_EQ(ConfirmGear(p.m, p.g1, Ordinary(20)), EditResult::Done);
    EXPECT_DOUBLE_EQ(p.m.Points[p.c1].X, 0);
}

TEST(GearWindow, ABarJoiningBothCentresTakesTheDistance) {
    GearPair p;
    const int bar = p.b.AddBar(p.c1, p.c2);
    ASSERT_EQ(ConfirmGear(p.m, p.g2, Ordinary(40)), EditResult::Done);
    ASSERT_EQ(ConfirmGear(p.m, p.g1, Ordinary(30)), EditResult::Done);
    // The new distance 15 + 20 goes into the bar's Length only; the centres stay where they are
    // drawn, 30 apart.
    EXPECT_EQ(p.m.Bars[bar].Length, 35);
    EXPECT_TRUE(p.m.Bars[bar].Confirmed);
    EXPECT_EQ(p.m.Points[p.c1].X, 0);
}

// Gears on a bar from (0, 0) to (100, 0), centres carried at 20 and 50.
struct GearsOnBar {
    Mechanism m;
    MechanismBuilder b{m};
    int bar = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(100, 0));
    // The centres are 50 - 20 = 30 apart, the sum of the radii, so the two gears mesh as built.
    int c1 = b.AddArbPointAlong(bar, 20);
    int c2 = b.AddArbPointAlong(bar, 50);
    int g1 = b.AddGear(c1, 10);
    int g2 = b.AddGear(c2, 20);
};

TEST(GearWindow, CentresOnOneBarSlideApartKeepingTheirOrder) {
    GearsOnBar s;
    ASSERT_EQ(s.m.GearMeshes.count(), 1);
    ASSERT_EQ(ConfirmGear(s.m, s.g2, Ordinary(40)), EditResult::Done);
    // This also confirms g1, so in the next edit g1 can neither change its radius nor give way,
    // and the centre of g2 has to slide.
    ASSERT_EQ(ConfirmGear(s.m, s.g1, Ordinary(40)), EditResult::Done);
    EXPECT_DOUBLE_EQ(s.m.Points[s.c1].X, 10);  // 50 - (20 + 20)
    EXPECT_DOUBLE_EQ(s.m.Points[s.c2].X, 50);
    // Edited from the far side, the partner nearer end A stays.
    ASSERT_EQ(ConfirmGear(s.m, s.g2, Ordinary(60)), EditResult::Done);
    EXPECT_DOUBLE_EQ(s.m.Points[s.c2].X, 60);  // 10 + (20 + 30)
    EXPECT_DOUBLE_EQ(s.m.Points[s.c1].X, 10);
}

TEST(GearWindow, ARefusedRemeshChangesNothingAnywhere) {
    GearsOnBar s;
    // A third gear meshing with g1, listed first so that its radius is adapted
    // before the refusal.
    const int g3 = s.b.AddGear(s.b.AddPoint(20, 30), 20);
    ASSERT_EQ(s.m.GearMeshes.count(), 2);
    std::swap(s.m.GearMeshes[1], s.m.GearMeshes[2]);
    ASSERT_EQ(ConfirmGear(s.m, s.g2, Ordinary(40)), EditResult::Done);
    const std::string before = Bytes(s.m);
    // A copy, not a reference: it must still hold the old radius after the attempt.
    const GearRec g1 = s.m.Gears[s.g1];

    GearEdit drive;
    drive.Driving = true;
    drive.Diameter = 120;  // 60 + 20 > 50: g1 cannot stay between end A and g2
    drive.Omega = 1;
    // The centre of g1 would have to go to 50 - 80 = -30, before end A at 0. By then the mesh with
    // g3 has been worked through, so the refusal must also undo what was already changed there.
    EXPECT_EQ(ConfirmGear(s.m, s.g1, drive), EditResult::Unreasonable);

    EXPECT_EQ(Bytes(s.m), before);
    EXPECT_EQ(s.m.Gears[g3].Radius, 20);
    EXPECT_EQ(s.m.Gears[s.g1].Radius, g1.Radius);
    EXPECT_FALSE(s.m.Gears[s.g1].Confirmed);
    // The edit asked for driving too; a refused gear must not be left on the list.
    EXPECT_EQ(s.m.DriverGears.count(), 0);
}

TEST(GearWindow, ARelativeDriverKeepsItsAbsoluteMotion) {
    GearsOnBar s;
    // Marker for the absolute speed: the typed -1 belongs in RelOmega, and Omega must still read 7
    // afterwards.
    s.m.Gears[s.g1].Omega = 7;
    // Makes the proxy copy stand for g1, so confirming g1 has to refresh the copy's relative
    // motion as well as the table's.
    s.m.ProxyGearCopy.Id = static_cast<Ref>(s.g1);
    // A bar index in place of 0 makes the motion relative to that bar. The diameter 20 is the
    // radius 10 that g1 already has, so the mesh still fits and only the motion changes.
    ASSERT_EQ(ConfirmGearFields(s.m, s.g1, true, s.bar, "20", "-1", "0.25"), EditResult::Done);
    const GearRec& g = s.m.Gears[s.g1];
    EXPECT_TRUE(g.IsRelative);
    EXPECT_EQ(g.RefBar, s.bar);
    EXPECT_EQ(g.RelOmega, -1);
    EXPECT_EQ(g.RelAlpha, 0.25);
    EXPECT_EQ(g.Omega, 7);
    EXPECT_TRUE(g.PhaseKnown);
    EXPECT_EQ(s.m.ProxyGearCopy.RelOmega, -1);
    EXPECT_EQ(s.m.DriverGears.count(), 1);
}

}  // namespace
}  // namespace tavolin
