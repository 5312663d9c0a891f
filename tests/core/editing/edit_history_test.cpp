// The change history: the tables compared field by field, undo and redo
// round trips over a run of editor-built edits, the depth, and the saved mark
// that says whether there is unsaved work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editing/edit_history.h"
#include "mechanism_builder.h"
#include "core/model/mechanism_file.h"

namespace tavolin {
namespace {

using testing::MechanismBuilder;

// The tables by value, independently of SameTables: the file's bytes.
std::string Bytes(const Mechanism& m) {
    // Starts empty, so the string returned holds just this mechanism's bytes. A failed write is
    // reported here but does not stop the caller, which then compares whatever was written.
    std::string b;
    EXPECT_TRUE(MechanismToBytes(m, b).Ok);
    return b;
}

// A mechanism with a record in every table.
Mechanism EveryTable() {
    // The builder works on m itself, so rows added through b and rows appended to the tables
    // directly land in the same mechanism. Rows are numbered from 1, and the edits in the next
    // test rely on the positions that this order of calls produces.
    Mechanism m;
    MechanismBuilder b(m);
    const int a = b.AddFixedPoint(0, 0), p = b.AddPoint(10, 0), q = b.AddPoint(10, 10);
    const int crank = b.AddBar(a, p), coupler = b.AddBar(p, q);
    b.AddArbPoint(coupler, 10, 5);
    b.FixBars(crank, coupler);
    const int track = b.AddTrack(-20, -10, 40, -10);
    b.AddSlider(track, 5, -10);
    const int g1 = b.AddGear(a, 5);
    b.AddGear(b.AddFixedPoint(30, 30), 4);
    // The angle is non-zero on purpose: the "gear fix" edit sets it to 0 and has to make a
    // difference.
    m.GearFixes.append(GearFixRec{static_cast<Ref>(crank), static_cast<Ref>(g1), 0.5, static_cast<Ref>(a), false});
    // Gears 1 and 2 have radii 5 and 4 but stand about 42 apart, so they do not touch and their
    // mesh is entered by hand. It starts as external, which the "mesh" edit then turns off.
    m.GearMeshes.append(GearMeshRec{1, 2, true, false});
    b.MakeDriverBar(crank, 1, 0);
    m.DriverSliders.append(1);
    // Gear 2 is the driver, so the edit that writes 1 into this slot is a real change.
    m.DriverGears.append(2);
    m.RemarkText = "备注";
    return m;
}

TEST(SameTables, SeesAChangeOfAnyEditedField) {
    Mechanism base = EveryTable();
    base.Dyn.BarMasses.push_back({1, 2.0});
    base.Dyn.SliderMasses.push_back({1, 1.0});
    base.Dyn.GearMasses.push_back({1, 1.0, 0.1});
    base.Dyn.Loads.push_back(LoadRec{});
    base.Dyn.MeshAngles.push_back({1, 0.3});
    const std::vector<std::pair<const char*, std::function<void(Mechanism&)>>> edits = {
        {"point name", [](Mechanism& m) { m.Points[2].Name = "B"; }},
        {"point place", [](Mechanism& m) { m.Points[2].Y = 1; }},
        {"point fixed", [](Mechanism& m) { m.Points[2].IsFixed = true; }},
        {"point added", [](Mechanism& m) { m.Points.append(PointRec{}); }},
        {"arb point distance", [](Mechanism& m) { m.ArbPoints[1].Distance += 1; }},
        {"arb point confirmed", [](Mechanism& m) { m.ArbPoints[1].Confirmed = true; }},
        {"bar length", [](Mechanism& m) { m.Bars[2].Length = 3; }},
        {"bar confirmed", [](Mechanism& m) { m.Bars[2].Confirmed = !m.Bars[2].Confirmed; }},
        {"bar removed", [](Mechanism& m) { m.Bars.removeAt(m.Bars.count()); }},
        {"slider extension", [](Mechanism& m) { m.Sliders[1].ExtLength = 7; }},
        {"slider guide name", [](Mechanism& m) { m.Sliders[1].GuideName = "x"; }},
        {"bar fix angle", [](Mechanism& m) { m.BarFixes[1].FixAngle += 0.1; }},
        {"gear radius", [](Mechanism& m) { m.Gears[1].Radius = 6; }},
        {"gear relative", [](Mechanism& m) { m.Gears[1].IsRelative = true; }},
        {"gear fix", [](Mechanism& m) { m.GearFixes[1].FixAngle = 0; }},
        {"mesh", [](Mechanism& m) { m.GearMeshes[1].External = false; }},
        {"driver bar", [](Mechanism& m) { m.DriverBars.append(2); }},
        {"driver slider", [](Mechanism& m) { m.DriverSliders.clear(); }},
        {"driver gear", [](Mechanism& m) { m.DriverGears[1] = 1; }},
        {"remark", [](Mechanism& m) { m.RemarkText.clear(); }},
        {"length unit", [](Mechanism& m) { m.Dyn.Length = LengthUnit::Metre; }},
        {"time unit", [](Mechanism& m) { m.Dyn.SecondsPerTimeUnit = 0.5; }},
        {"gravity", [](Mechanism& m) { m.Dyn.Gravity = true; }},
        {"bar mass", [](Mechanism& m) { m.Dyn.BarMasses[0].Mass = 3; }},
        {"bar centre", [](Mechanism& m) { m.Dyn.BarMasses[0].CentreGiven = true; }},
        {"bar inertia", [](Mechanism& m) { m.Dyn.BarMasses[0].Inertia = 1; }},
        {"slider mass", [](Mechanism& m) { m.Dyn.SliderMasses.clear(); }},
        {"gear inertia", [](Mechanism& m) { m.Dyn.GearMasses[0].Inertia = 0.2; }},
        {"load value", [](Mechanism& m) { m.Dyn.Loads[0].Value = 5; }},
        {"load range", [](Mechanism& m) { m.Dyn.Loads[0].To = 90; }},
        {"pressure angle", [](Mechanism& m) { m.Dyn.MeshAngles[0].PressureAngle = 0.35; }},
    };
    for (const auto& [what, edit] : edits) {
        Mechanism m = base;
        ASSERT_TRUE(SameTables(m, base));
        edit(m);
        EXPECT_FALSE(SameTables(m, base)) << what;
    }
    // What the analysis derives is not an edit.
    Mechanism analysed = base;
    analysed.AnalysisOk = true;
    analysed.TimeStep = 0.01;
    analysed.Plan.PlanLength = 3;
    analysed.ProxyDrive.Active = 1;
    EXPECT_TRUE(SameTables(analysed, base));
}

// states[k] holds the bytes after k edits, with states[0] the empty mechanism. Undo has to pass
// through the list backwards and redo forwards, byte for byte.
TEST(EditHistory, UndoAndRedoWalkBackAndForthThroughEveryState) {
    // A run of edits as the editor makes them, each state kept.
    Mechanism m;
    MechanismBuilder b(m);
    EditHistory h;
    std::vector<std::string> states{Bytes(m)};
    std::string file = "current.KMA";
    // The copy is taken before the edit runs because record wants the state to return to. The
    // bytes are taken afterwards and become the next entry of states.
    auto edit = [&](const std::function<void()>& e) {
        const Mechanism before = m;
        e();
        h.record(before);
        states.push_back(Bytes(m));
    };
    // Declared outside the edits and captured by reference, since row numbers obtained in one edit
    // are used by later ones, such as crank and coupler in FixBars.
    int a = 0, p = 0, q = 0, d = 0, crank = 0, coupler = 0;
    edit([&] { a = b.AddFixedPoint(20, 20); });
    edit([&] { d = b.AddFixedPoint(80, 20); });
    edit([&] { p = b.AddPoint(20, 40); crank = b.AddBar(a, p); });
    edit([&] { q = b.AddPoint(70, 70); coupler = b.AddBar(p, q); });
    edit([&] { b.AddBar(q, d); });
    edit([&] { b.AddArbPoint(coupler, 45, 55); });
    edit([&] { b.AddGear(p, 10); });
    edit([&] { b.FixBars(crank, coupler); });
    edit([&] { b.MakeDriverBar(crank, 2, 0); });
    edit([&] { m.RemarkText = "四杆"; });
    edit([&] { m.Bars.removeAt(m.Bars.count()); });
    // The list also holds the starting state: 12 entries after 11 edits, so n is 11.
    const int n = static_cast<int>(states.size()) - 1;
    ASSERT_EQ(h.undoSteps(), n);

    // The first undo leads from state n to state n - 1, hence the start at n - 1 and the last
    // comparison at state 0.
    for (int k = n - 1; k >= 0; --k) {
        ASSERT_TRUE(h.undo(m, file));
        EXPECT_EQ(Bytes(m), states[static_cast<std::size_t>(k)]) << "undo to state " << k;
    }
    // With nothing left to undo the call returns false and must leave the mechanism alone, which
    // the next line checks.
    EXPECT_FALSE(h.undo(m, file));
    EXPECT_EQ(Bytes(m), states[0]);
    for (int k = 1; k <= n; ++k) {
        ASSERT_TRUE(h.redo(m, file));
        EXPECT_EQ(Bytes(m), states[static_cast<std::size_t>(k)]) << "redo to state " << k;
    }
    EXPECT_FALSE(h.redo(m, file));
    EXPECT_EQ(file, "current.KMA");  // no step changed the file

    // An edit after undoing drops what could be redone.
    h.undo(m, file);
    h.undo(m, file);
    EXPECT_EQ(h.redoSteps(), 2);
    // Builder b still refers to m after the undos, so the new edit is made on the restored state.
    edit([&] { b.AddFixedPoint(5, 5); });
    EXPECT_FALSE(h.canRedo());
}

// One point is added per edit, so the number of points tells which state the mechanism is in. With
// a depth of 100 there are 120 edits, 100 undos succeed, and 20 points remain that can no longer
// be taken back.
TEST(EditHistory, KeepsAHundredStepsAndForgetsTheOldest) {
    Mechanism m;
    EditHistory h;
    ASSERT_GE(h.depth(), 100);
    const int edits = h.depth() + 20;
    for (int i = 0; i < edits; ++i) {
        const Mechanism before = m;
        MechanismBuilder(m).AddFixedPoint(i, 0);
        h.record(before);
    }
    std::string file;
    int undone = 0;
    while (h.undo(m, file)) ++undone;
    EXPECT_EQ(undone, h.depth());
    EXPECT_EQ(m.Points.count(), edits - h.depth());
    // The loop body is empty because the condition does the work: redo runs until it returns
    // false.
    while (h.redo(m, file)) {
    }
    EXPECT_EQ(m.Points.count(), edits);
}

TEST(EditHistory, UnsavedWorkIsADifferentStateFromTheSavedOne) {
    Mechanism m;
    EditHistory h;
    std::string file;
    EXPECT_FALSE(h.modified(file));
    Mechanism before = m;
    MechanismBuilder(m).AddFixedPoint(1, 1);
    h.record(before);
    EXPECT_TRUE(h.modified(file));
    h.markSaved(file);
    EXPECT_FALSE(h.modified(file));
    // Motion is no state: nothing recorded, nothing changed.
    m.Points[1].X = 9;
    EXPECT_FALSE(h.modified(file));
    h.undo(m, file);
    EXPECT_TRUE(h.modified(file));
    h.redo(m, file);
    EXPECT_FALSE(h.modified(file));

    // A step that changed the file gives its names back.
    before = m;
    m = Mechanism{};
    h.record(before, {true, "old.KMA", "new.KMA"});
    file = "new.KMA";
    h.markSaved(file);
    h.undo(m, file);
    EXPECT_EQ(file, "old.KMA");
    EXPECT_EQ(m.Points.count(), 1);
    // Never saved to or opened from that file.
    EXPECT_TRUE(h.modified(file));
    h.redo(m, file);
    EXPECT_EQ(file, "new.KMA");
    EXPECT_FALSE(h.modified(file));
    // An example opened without a file of its own: redo gives no file.
    h.setLastFileAfter("");
    h.undo(m, file);
    h.redo(m, file);
    EXPECT_EQ(file, "");

    // The saved state forgotten beyond the depth cannot come back.
    EditHistory shallow(2);
    shallow.markSaved(file);
    for (int i = 0; i < 3; ++i) {
        before = m;
        MechanismBuilder(m).AddFixedPoint(i, 2);
        shallow.record(before);
    }
    while (shallow.undo(m, file)) EXPECT_TRUE(shallow.modified(file));
}

// Each file keeps the mark of the state last saved to or opened from it: a
// new task (the empty mechanism without a file) takes no mark from the file
// opened before it, so undoing the new task finds the file's state clean,
// while the same state under another file's name is not.
TEST(EditHistory, EachFileKeepsTheMarkOfItsOwnState) {
    Mechanism m;
    EditHistory h;
    std::string file;
    auto edit = [&](double x) {
        const Mechanism before = m;
        MechanismBuilder(m).AddFixedPoint(x, x);
        h.record(before);
    };
    auto replace = [&](const std::string& to, bool empty) {
        const Mechanism before = m;
        if (empty) m = Mechanism{};
        else MechanismBuilder(m).AddFixedPoint(7, 7);
        h.record(before, {true, file, to});
        file = to;
        h.markSaved(file);  // opened, or the new task
    };
    replace("a.KMA", false);  // opened
    replace("", true);        // new task
    EXPECT_FALSE(h.modified(file));
    h.undo(m, file);
    EXPECT_EQ(file, "a.KMA");
    EXPECT_FALSE(h.modified(file));
    EXPECT_TRUE(h.modified("b.KMA"));
    h.redo(m, file);
    EXPECT_EQ(file, "");
    EXPECT_FALSE(h.modified(file));

    // Work drawn into the new task, saved as b: back at the new task's state
    // under b's name the file holds more than the mechanism.
    edit(2);
    EXPECT_TRUE(h.modified(file));
    file = "b.KMA";
    h.markSaved(file);
    EXPECT_FALSE(h.modified(file));
    h.undo(m, file);
    EXPECT_EQ(file, "b.KMA");
    EXPECT_TRUE(h.modified(file));
    // One more step back: the opened file again, as it was opened.
    h.undo(m, file);
    EXPECT_EQ(file, "a.KMA");
    EXPECT_FALSE(h.modified(file));
    // Saving a's state elsewhere leaves a's mark; an edit of it is work.
    edit(3);
    EXPECT_TRUE(h.modified(file));
    h.undo(m, file);
    EXPECT_FALSE(h.modified(file));
    // Forgotten: only the current state under the given name is saved.
    h.clear(file);
    EXPECT_FALSE(h.modified(file));
    EXPECT_TRUE(h.modified(""));
}

}  // namespace
}  // namespace tavolin
