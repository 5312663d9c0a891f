// The field layout of the mechanism file, checked against a fixture typed by
// hand line by line from the file layout (hand_typed.KMA), not written by our
// own writer. Every record holds values that differ from field to field and
// flags whose pattern differs from column to column, so a field read into the
// wrong place, a swapped pair or a skipped item shows up as a wrong value.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/model/mechanism_file.h"
#include "file_bytes.h"
#include "saved_bytes.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;

using testing::Saved;

std::string HandTyped() {
    return testing::ReadFileBytes(fs::path(TAVOLIN_TEST_DATA) / "hand_typed.KMA");
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t k = 0; (k = s.find(from, k)) != std::string::npos; k += to.size()) s.replace(k, from.size(), to);
    return s;
}

#define SAME(field) EXPECT_EQ(got.field, want.field) << where << " ." #field

void ExpectRecord(const PointRec& got, const PointRec& want, const std::string& where) {
    SAME(Id); SAME(Name); SAME(X); SAME(Y); SAME(Vx); SAME(Vy); SAME(Ax); SAME(Ay);
    SAME(Known); SAME(IsJoint); SAME(IsFixed);
}
void ExpectRecord(const ArbPointRec& got, const ArbPointRec& want, const std::string& where) {
    SAME(Point); SAME(Bar); SAME(Distance); SAME(RefPoint); SAME(Confirmed);
}
void ExpectRecord(const BarRec& got, const BarRec& want, const std::string& where) {
    SAME(Id); SAME(Name); SAME(EndA); SAME(EndB); SAME(Length); SAME(Angle); SAME(Omega); SAME(Alpha);
    SAME(LengthKnown); SAME(OmegaKnown); SAME(AngleKnown); SAME(AlphaKnown); SAME(Solved);
    SAME(GuideLocked); SAME(Confirmed); SAME(IsTrack); SAME(IsExtension);
}
void ExpectRecord(const SliderRec& got, const SliderRec& want, const std::string& where) {
    SAME(Name); SAME(Id); SAME(ExtPoint); SAME(Point); SAME(Position); SAME(Velocity); SAME(Accel);
    SAME(ExtLength); SAME(Guide); SAME(GuideName); SAME(ExtLengthKnown); SAME(HasExtension);
    SAME(Known); SAME(Confirmed);
}
void ExpectRecord(const BarFixRec& got, const BarFixRec& want, const std::string& where) {
    SAME(FixAngle); SAME(BarA); SAME(Point); SAME(BarB); SAME(FarA); SAME(FarB);
}
void ExpectRecord(const GearRec& got, const GearRec& want, const std::string& where) {
    SAME(Id); SAME(Center); SAME(Spare1); SAME(Spare2); SAME(Radius); SAME(Angle); SAME(Omega);
    SAME(RelOmega); SAME(RelAlpha); SAME(RefBar); SAME(Alpha); SAME(Phase); SAME(OmegaKnown);
    SAME(AlphaKnown); SAME(PhaseKnown); SAME(IsRelative); SAME(Solved); SAME(Confirmed);
}
void ExpectRecord(const GearFixRec& got, const GearFixRec& want, const std::string& where) {
    SAME(Bar); SAME(Gear); SAME(FixAngle); SAME(Point); SAME(Spare);
}
void ExpectRecord(const GearMeshRec& got, const GearMeshRec& want, const std::string& where) {
    SAME(GearA); SAME(GearB); SAME(External); SAME(Solved);
}
void ExpectRecord(Ref got, Ref want, const std::string& where) { EXPECT_EQ(got, want) << where; }

#undef SAME

template <class Tbl, class Rec, std::size_t N>
void ExpectTable(const Tbl& got, const Rec (&want)[N], const char* table) {
    ASSERT_EQ(got.count(), static_cast<int>(N)) << table;
    for (std::size_t k = 0; k < N; ++k)
        ExpectRecord(got[static_cast<int>(k) + 1], want[k], std::string(table) + " " + std::to_string(k + 1));
}

constexpr bool T = true, F = false;

// The fixture's records as typed, in the order of each record's fields in
// memory (for the bar fixes and gears that is not the order of the file line).
void ExpectHandTypedTables(const Mechanism& m) {
    const PointRec points[] = {
        {1, "点 1", 0, 0, 0, 0, 0, 0, T, T, T},
        {2, "点 2", 30.5, 40.25, -12.5, 9.375, 0.5, -0.0625, F, T, F},
        {3, "点 3", -150, 1.5e-7, 123456.789, -2.5e20, 1e15, 0.0001, T, T, F},
        {4, "点 4", -300, -80, 0, 0, 0, 0, T, F, F},
        {5, "点 5", 400, -80, 0, 0, 0, 0, T, F, F},
        {6, "滑块销", 200, -80, 3.1415926535898, -1.2345e-5, -7, 0, F, T, F},
        {7, "点 7", 15.25, 20.125, -0.75, 1.125, 2.5, -3.5, F, T, F},
        {8, "点 8", 200, 0.5, 0, 0, 0, 0, F, T, F},
        {9, "点 9", 200, -40, 0, 0, 0, 0, F, T, F},
        {10, "点 10", 500, 0, 0, 0, 0, 0, T, T, T},
        {11, "点 11", 560, 0, 0, 0, 0, 0, F, T, F},
        {12, "点 12", 90, -35.5, 0, 0, 0, 0, F, T, F},
    };
    const ArbPointRec arbPoints[] = {{7, 2, 40.5, 6, F}};
    const BarRec bars[] = {
        {1, "杆 1", 1, 2, 50.25, 0.922, 6.2831853071796, -0.5, T, T, T, T, T, T, T, F, F},
        {2, "杆 2", 6, 3, 350.125, 2.9, -1.75, 0.125, T, F, F, F, F, T, T, F, F},
        {3, "道 3", 4, 5, 700, 0, 0, 0, T, T, T, T, T, T, T, T, F},
        {4, "滑块 1", 6, 8, 80.5, 1.5707963267949, 0, 0, T, F, F, F, F, T, F, F, T},
        {5, "杆 5", 7, 12, 88.75, -1.0471975511966, 0.333333333333333, -0.0001, T, T, F, T, F, F, T, F, F},
        {6, "杆 6", 10, 11, 60, 0.001, -0.002, 0.003, T, F, T, T, F, T, F, F, F},
    };
    const SliderRec sliders[] = {
        {"滑块 1", 1, 8, 6, 350.5, -2.5, 0.125, 80.5, 3, "道 3", T, T, F, F},
        {"滑块 2", 2, 9, 9, 30.25, 4.5, -0.75, 0, 4, "滑块 1", T, F, T, F},
    };
    // BarA, BarB, FixAngle, Point, FarA, FarB
    const BarFixRec barFixes[] = {{2, 5, -2.35619449019234, 7, 3, 12}};
    // Id, Center, Spare1, Spare2, Radius, Angle, Omega, RelOmega, RelAlpha (not
    // stored, cleared), RefBar, Alpha, Phase, five stored flags, Confirmed (not
    // stored, cleared). The third gear keeps the Id 4 of an earlier numbering.
    const GearRec gears[] = {
        {1, 10, 0, 0, 40, 0.5, 3, 0, 0, 0, -1.25, 0.75, T, T, T, F, F, F},
        {2, 11, 7.5, -8.25, 20, -0.333333333333333, -6, 1.5, 0, 6, 2.25e-6, -0.1, F, T, F, T, T, F},
        {4, 12, 0, 0, 12.5, 1e9, 0, -4, 0, 0, 0, 0, F, F, T, F, T, F},
    };
    const GearFixRec gearFixes[] = {{6, 1, 0.25, 10, F}, {5, 3, -1.5e-8, 7, T}};
    const GearMeshRec meshes[] = {{1, 2, T, F}, {2, 3, F, T}};
    const Ref driverBars[] = {5, 1};
    const Ref driverSliders[] = {2};
    const Ref driverGears[] = {1};

    ExpectTable(m.Points, points, "点");
    ExpectTable(m.ArbPoints, arbPoints, "任意点");
    ExpectTable(m.Bars, bars, "杆");
    ExpectTable(m.Sliders, sliders, "滑块");
    ExpectTable(m.BarFixes, barFixes, "固联");
    ExpectTable(m.Gears, gears, "齿轮");
    ExpectTable(m.GearFixes, gearFixes, "齿轮固联");
    ExpectTable(m.GearMeshes, meshes, "啮合");
    ExpectTable(m.DriverBars, driverBars, "主动杆");
    ExpectTable(m.DriverSliders, driverSliders, "主动滑块");
    ExpectTable(m.DriverGears, driverGears, "主动齿轮");
}

TEST(MechanismFileLayout, HandTypedFileLoadsIntoEveryFieldAndSavesBackByteForByte) {
    const std::string typed = HandTyped();
    auto m = std::make_unique<Mechanism>();
    // Fields the file does not carry are cleared by loading.
    m->Gears[2].RelAlpha = 9;
    m->Gears[1].Confirmed = true;
    m->ArbPoints[1].Confirmed = true;
    const FileResult r = MechanismFromBytes(*m, typed);
    ASSERT_TRUE(r.Ok) << r.Error;

    EXPECT_EQ(m->RemarkText, "手工录入：曲柄,滑块与齿轮\r\n第二行“引号”@结束");
    ExpectHandTypedTables(*m);
    EXPECT_EQ(Saved(*m), typed);
}

TEST(MechanismFileLayout, HandTypedFileInOtherWrittenFormsLoadsTheSameValues) {
    const std::string typed = HandTyped();
    const std::size_t remarkEnd = typed.find("\"\r\n") + 3;
    const std::string body = typed.substr(remarkEnd);

    // Without its remark line (the older layout) the point count stands first
    // and is kept as the remark text.
    auto old = std::make_unique<Mechanism>();
    FileResult r = MechanismFromBytes(*old, body);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(old->RemarkText, "12");
    ExpectHandTypedTables(*old);
    EXPECT_EQ(Saved(*old), "\"@12\"\r\n" + body);

    // Numbers below 1 without the zero before the point (".5", "-.75") and
    // exponents in lower case read as the same values.
    std::string bare = ReplaceAll(ReplaceAll(typed, ",0.", ",."), ",-0.", ",-.");
    bare = ReplaceAll(ReplaceAll(bare, "E-0", "e-"), "E+", "e+");
    ASSERT_NE(bare, typed);
    auto other = std::make_unique<Mechanism>();
    r = MechanismFromBytes(*other, bare);
    ASSERT_TRUE(r.Ok) << r.Error;
    ExpectHandTypedTables(*other);
    EXPECT_EQ(Saved(*other), typed);
}

}  // namespace
}  // namespace tavolin
