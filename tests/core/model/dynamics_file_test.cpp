// The file's extension section of the dynamics inputs: the round trip, the
// layout unchanged before it (what a reader of the layout sees), damaged
// lines named by their number, later sections kept, and the records following
// their elements through deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/dynamics_file.h"
#include "core/model/mechanism_file.h"
#include "core/model/model_reset.h"
#include "core/model/queries.h"
#include "example_mechanisms.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

// The offset slider-crank of the gallery: track bar 1, block 1 on point 3,
// crank bar 2 about point 4 to the pin 5, rod bar 3.
Mechanism SliderCrank() {
    Mechanism m;
    for (const ExampleMechanism& e : ClassicExamples())
        if (e.FileName == "offset_slider_crank.KMA") e.Build(m);
    return m;
}

// Every kind of record, with values a 15-digit file keeps exactly.
Dynamics EveryRecord() {
    Dynamics d;
    d.Length = LengthUnit::Centimetre;
    d.SecondsPerTimeUnit = 0.5;
    d.Gravity = true;
    d.BarMasses.push_back({2, 1.5, false, 0, 0, false, 0});
    d.BarMasses.push_back({3, 3, true, 20, -4.25, true, 0.004});
    d.SliderMasses.push_back({1, 4});
    LoadRec f;
    f.Kind = LoadKind::Force;
    f.Point = 5;
    f.Bar = 3;
    f.Value = 80;
    f.Direction = 1.25;
    d.Loads.push_back(f);
    LoadRec t;
    t.Kind = LoadKind::Torque;
    t.Bar = 2;
    t.Value = -2.5;
    t.Ranged = true;
    t.From = 300;
    t.To = 30;
    d.Loads.push_back(t);
    LoadRec r;
    r.Kind = LoadKind::Resistance;
    r.Slider = 1;
    r.Value = 800;
    r.Ranged = true;
    r.From = 120;
    r.To = 160;
    d.Loads.push_back(r);
    return d;
}

void ExpectSame(const Dynamics& a, const Dynamics& b) {
    EXPECT_EQ(a.Length, b.Length);
    EXPECT_EQ(a.SecondsPerTimeUnit, b.SecondsPerTimeUnit);
    EXPECT_EQ(a.Gravity, b.Gravity);
    ASSERT_EQ(a.BarMasses.size(), b.BarMasses.size());
    for (std::size_t i = 0; i < a.BarMasses.size(); ++i) {
        const BarMassRec &x = a.BarMasses[i], &y = b.BarMasses[i];
        EXPECT_EQ(x.Bar, y.Bar);
        EXPECT_EQ(x.Mass, y.Mass);
        EXPECT_EQ(x.CentreGiven, y.CentreGiven);
        EXPECT_EQ(x.Along, y.Along);
        EXPECT_EQ(x.Normal, y.Normal);
        EXPECT_EQ(x.InertiaGiven, y.InertiaGiven);
        EXPECT_EQ(x.Inertia, y.Inertia);
    }
    ASSERT_EQ(a.SliderMasses.size(), b.SliderMasses.size());
    ASSERT_EQ(a.Loads.size(), b.Loads.size());
    for (std::size_t i = 0; i < a.Loads.size(); ++i) {
        const LoadRec &x = a.Loads[i], &y = b.Loads[i];
        EXPECT_EQ(x.Kind, y.Kind);
        EXPECT_EQ(x.Point, y.Point);
        EXPECT_EQ(x.Bar, y.Bar);
        EXPECT_EQ(x.Gear, y.Gear);
        EXPECT_EQ(x.Slider, y.Slider);
        EXPECT_EQ(x.Value, y.Value);
        EXPECT_EQ(x.Direction, y.Direction);
        EXPECT_EQ(x.Ranged, y.Ranged);
        EXPECT_EQ(x.From, y.From);
        EXPECT_EQ(x.To, y.To);
    }
}

std::string Bytes(const Mechanism& m) {
    std::string b;
    EXPECT_TRUE(MechanismToBytes(m, b).Ok);
    return b;
}

TEST(DynamicsFile, RoundTripKeepsEveryRecordAndTheBytes) {
    Mechanism m = SliderCrank();
    m.Dyn = EveryRecord();
    const std::string saved = Bytes(m);
    Mechanism back;
    ASSERT_TRUE(MechanismFromBytes(back, saved).Ok);
    ExpectSame(back.Dyn, m.Dyn);
    EXPECT_EQ(Bytes(back), saved);
}

TEST(DynamicsFile, TheLayoutComesFirstUnchangedAndAReaderOfItStopsBeforeTheSection) {
    Mechanism plain = SliderCrank();
    Mechanism loaded = plain;
    loaded.Dyn = EveryRecord();
    const std::string without = Bytes(plain), with = Bytes(loaded);
    // Without dynamics data the file is the layout alone; with it, the same
    // layout byte for byte and then the section.
    ASSERT_GT(with.size(), without.size());
    EXPECT_EQ(with.substr(0, without.size()), without);
    EXPECT_EQ(with.substr(without.size(), 22), "#EXTENSION,dynamics,1\r");
    // The layout read from the file with the section: the same tables.
    Mechanism m;
    ASSERT_TRUE(MechanismFromBytes(m, with).Ok);
    m.Dyn = Dynamics{};
    EXPECT_EQ(Bytes(m), without);
    // A build from before the sections refuses the file at the marker's line,
    // as it refuses any text after the driver tables.
    const int markerLine = static_cast<int>(std::count(without.begin(), without.end(), '\n')) + 1;
    Mechanism old;
    const FileResult trailing = MechanismFromBytes(old, without + "anything\r\n");
    EXPECT_FALSE(trailing.Ok);
    EXPECT_EQ(trailing.Line, markerLine);
    EXPECT_NE(trailing.Error.find("文件在主动齿轮之后还有多余的内容"), std::string::npos) << trailing.Error;
}

TEST(DynamicsFile, ADamagedLineIsNamedByItsNumberAndNothingIsLoaded) {
    const Mechanism plain = SliderCrank();
    const std::string layout = Bytes(plain);
    const int first = static_cast<int>(std::count(layout.begin(), layout.end(), '\n')) + 1;  // the marker
    struct Case {
        std::string section;
        int line;  // counted from the marker's line
        std::string says;
    };
    const std::vector<Case> cases = {
        {"#EXTENSION,dynamics\r\n#END\r\n", 0, "标记行"},
        {"#EXTENSION,dynamics,x\r\n#END\r\n", 0, "版本"},
        {"#EXTENSION,dynamics,1\r\nunits,mm,1,#TRUE#\r\n", 0, "#END"},
        {"#EXTENSION,dynamics,1\r\nunits,km,1,#TRUE#\r\n#END\r\n", 1, "长度单位"},
        {"#EXTENSION,dynamics,1\r\nunits,mm,0,#TRUE#\r\n#END\r\n", 1, "时间单位"},
        {"#EXTENSION,dynamics,1\r\nunits,mm,1,#TRUE#\r\nbar,9,1,#FALSE#,0,0,#FALSE#,0\r\n#END\r\n", 2, "杆 9 不存在"},
        {"#EXTENSION,dynamics,1\r\n\r\nbar,2,-1,#FALSE#,0,0,#FALSE#,0\r\n#END\r\n", 2, "质量不能为负数"},
        {"#EXTENSION,dynamics,1\r\nslider,1,x\r\n#END\r\n", 1, "应为数值"},
        {"#EXTENSION,dynamics,1\r\nslider,1\r\n#END\r\n", 1, "应有 3 项"},
        {"#EXTENSION,dynamics,1\r\nforce,5,0,1,0,yes,0,0\r\n#END\r\n", 1, "#TRUE#"},
        {"#EXTENSION,dynamics,1\r\nflywheel,1\r\n#END\r\n", 1, "不认识"},
        {"#EXTENSION,dynamics,1\r\ngear,1,1,0\r\n#END\r\n", 1, "齿轮 1 不存在"},
        {"#EXTENSION,dynamics,1\r\n#END\r\n#EXTENSION,dynamics,1\r\n#END\r\n", 2, "两次"},
        {"#EXTENSION,dynamics,1\r\n#END\r\nleft over\r\n", 2, "扩展部分之后"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Mechanism m = plain;
        m.Dyn.Gravity = true;  // must survive a refused load
        const FileResult r = MechanismFromBytes(m, layout + c.section);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Line, first + c.line);
        EXPECT_NE(r.Error.find("第 " + std::to_string(first + c.line) + " 行"), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(c.says), std::string::npos) << r.Error;
        EXPECT_TRUE(m.Dyn.Gravity);
    }
}

TEST(DynamicsFile, SectionsOfALaterVersionAreKeptAndWrittenBack) {
    Mechanism m = SliderCrank();
    const std::string later = "#EXTENSION,dynamics,2\r\nflywheel,1,2,3\r\n#END\r\n"
                              "#EXTENSION,cams,1\nprofile,a,b\n#END";
    ASSERT_TRUE(MechanismFromBytes(m, Bytes(m) + later).Ok);
    EXPECT_TRUE(IsDefault(m.Dyn));
    // Written back as read (the last line given its line end), after the
    // program's own section.
    m.Dyn.Gravity = true;
    const std::string saved = Bytes(m);
    const std::string kept = "#EXTENSION,dynamics,2\r\nflywheel,1,2,3\r\n#END\r\n#EXTENSION,cams,1\nprofile,a,b\n#END\r\n";
    ASSERT_GE(saved.size(), kept.size());
    EXPECT_EQ(saved.substr(saved.size() - kept.size()), kept);
    EXPECT_NE(saved.find("#EXTENSION,dynamics,1\r\nunits,mm,1,#TRUE#\r\n#END\r\n#EXTENSION,dynamics,2"),
              std::string::npos);
    Mechanism back;
    ASSERT_TRUE(MechanismFromBytes(back, saved).Ok);
    EXPECT_TRUE(back.Dyn.Gravity);
    EXPECT_EQ(Bytes(back), saved);
    // A new task forgets them.
    ClearMechanism(back);
    EXPECT_TRUE(back.KeptExtensions.empty());
    EXPECT_TRUE(IsDefault(back.Dyn));
}

TEST(DynamicsFile, RecordsFollowTheirElementsThroughDeletion) {
    // A gear train of three gears (meshes 1: 1–2, 2: 2–3) and the slider-crank.
    Mechanism m;
    MechanismBuilder b(m);
    const int g1 = b.AddGear(b.AddFixedPoint(40, 50), 20);
    const int g2 = b.AddGear(b.AddFixedPoint(90, 50), 30);
    const int g3 = b.AddGear(b.AddFixedPoint(126, 23), 15);
    ASSERT_EQ(m.GearMeshes.count(), 2);
    m.Dyn.GearMasses = {{static_cast<Ref>(g1), 1, 0.1}, {static_cast<Ref>(g2), 2, 0.2}, {static_cast<Ref>(g3), 3, 0.3}};
    m.Dyn.MeshAngles = {{1, 0.3}, {2, 0.4}};
    DeleteGear(m, g1);
    ASSERT_EQ(m.Dyn.GearMasses.size(), 2u);
    EXPECT_EQ(m.Dyn.GearMasses[0].Gear, 1);  // the old gear 2
    EXPECT_EQ(m.Dyn.GearMasses[0].Mass, 2);
    EXPECT_EQ(m.Dyn.GearMasses[1].Gear, 2);
    ASSERT_EQ(m.Dyn.MeshAngles.size(), 1u);
    EXPECT_EQ(m.Dyn.MeshAngles[0].Mesh, 1);  // the old mesh 2, now the first
    EXPECT_EQ(m.Dyn.MeshAngles[0].PressureAngle, 0.4);

    Mechanism sc = SliderCrank();
    sc.Dyn = EveryRecord();
    DeleteBar(sc, 2);  // the crank: its mass and torque go; the rod becomes bar 2
    ASSERT_EQ(sc.Dyn.BarMasses.size(), 1u);
    EXPECT_EQ(sc.Dyn.BarMasses[0].Bar, 2);
    EXPECT_EQ(sc.Dyn.BarMasses[0].Mass, 3);
    ASSERT_EQ(sc.Dyn.Loads.size(), 2u);
    EXPECT_EQ(sc.Dyn.Loads[0].Kind, LoadKind::Force);
    EXPECT_EQ(sc.Dyn.Loads[0].Bar, 2);  // still turning with the rod
    EXPECT_EQ(sc.Dyn.Loads[1].Kind, LoadKind::Resistance);
    // The file still reads: every number names an element that exists.
    Mechanism back;
    EXPECT_TRUE(MechanismFromBytes(back, Bytes(sc)).Ok);
    DeleteSlider(sc, 1);
    EXPECT_TRUE(sc.Dyn.SliderMasses.empty());
    ASSERT_EQ(sc.Dyn.Loads.size(), 1u);
    EXPECT_EQ(sc.Dyn.Loads[0].Kind, LoadKind::Force);
    EXPECT_TRUE(MechanismFromBytes(back, Bytes(sc)).Ok);
}

TEST(DynamicsFile, MangledSectionsLoadWholeOrNameALine) {
    // Every line of a full section cut short, doubled, emptied of a comma or
    // given stray bytes, in memory: a load either takes the file whole or
    // refuses it naming a line of the section, and never leaves half of it.
    Mechanism m = SliderCrank();
    m.Dyn = EveryRecord();
    m.Dyn.GearMasses.clear();
    const std::string layout = Bytes(SliderCrank());
    const std::string section = Bytes(m).substr(layout.size());
    const int first = static_cast<int>(std::count(layout.begin(), layout.end(), '\n')) + 1;
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < section.size();) {
        const std::size_t end = section.find("\r\n", pos);
        lines.push_back(section.substr(pos, end - pos));
        pos = end + 2;
    }
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int refused = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (int variant = 0; variant < 6; ++variant) {
            std::vector<std::string> mangled = lines;
            std::string& l = mangled[k];
            switch (variant) {
                case 0: l = l.substr(0, l.size() / 2); break;
                case 1: l += "," + l; break;
                case 2: if (l.find(',') != std::string::npos) l.erase(l.find(','), 1); break;
                case 3: l.insert(next() % (l.size() + 1), 1, static_cast<char>(next() % 256)); break;
                case 4: l.clear(); break;
                default: l[next() % l.size()] = static_cast<char>(next() % 256); break;
            }
            std::string bytes = layout;
            for (const std::string& line : mangled) bytes += line + "\r\n";
            Mechanism into = SliderCrank();
            into.Dyn.SecondsPerTimeUnit = 7;  // what the mechanism held before
            const FileResult r = MechanismFromBytes(into, bytes);
            if (r.Ok) continue;
            ++refused;
            EXPECT_GE(r.Line, first) << bytes.substr(layout.size());
            EXPECT_LT(r.Line, first + static_cast<int>(lines.size()) + 1) << bytes.substr(layout.size());
            EXPECT_EQ(into.Dyn.SecondsPerTimeUnit, 7);  // nothing taken from a refused file
        }
    }
    EXPECT_GT(refused, static_cast<int>(lines.size()));
}

}  // namespace
}  // namespace tavolin::testing
