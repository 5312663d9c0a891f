// The locked lengths in the file's extension section: the round trip, the
// layout unchanged before the section (what a build without it sees), bar
// numbers checked, the locks following their bars through deletion, and the
// undo snapshots carrying them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/editing/edit_history.h"
#include "core/editing/point_drag.h"
#include "core/model/dynamics_file.h"
#include "core/model/mechanism_file.h"
#include "core/model/model_reset.h"
#include "core/model/queries.h"
#include "example_mechanisms.h"

namespace tavolin::testing {
namespace {

// The offset slider-crank of the gallery: track bar 1, crank bar 2, rod bar 3.
Mechanism SliderCrank() {
    Mechanism m;
    for (const ExampleMechanism& e : ClassicExamples())
        if (e.FileName == "offset_slider_crank.KMA") e.Build(m);
    return m;
}

std::string Bytes(const Mechanism& m) {
    std::string b;
    EXPECT_TRUE(MechanismToBytes(m, b).Ok);
    return b;
}

TEST(LocksFile, RoundTripAfterTheLayoutAndTheDynamics) {
    const Mechanism plain = SliderCrank();
    ASSERT_EQ(plain.Bars.count(), 3);
    const std::string layout = Bytes(plain);
    Mechanism m = plain;
    SetBarLocked(m, 3, true);
    SetBarLocked(m, 2, true);
    SetBarLocked(m, 3, true);  // twice: still once
    EXPECT_EQ(m.LockedBars, (std::vector<Ref>{2, 3}));
    // Only locks: the layout byte for byte, then the section as written by hand.
    EXPECT_EQ(Bytes(m), layout + "#EXTENSION,locks,1\r\nbar,2\r\nbar,3\r\n#END\r\n");
    // With the dynamics too: the dynamics first, the locks next, kept sections last.
    m.Dyn.Gravity = true;
    m.KeptExtensions = "#EXTENSION,cams,1\r\nprofile,a\r\n#END\r\n";
    const std::string saved = Bytes(m);
    EXPECT_EQ(saved.substr(layout.size()),
              "#EXTENSION,dynamics,1\r\nunits,mm,1,#TRUE#\r\n#END\r\n"
              "#EXTENSION,locks,1\r\nbar,2\r\nbar,3\r\n#END\r\n"
              "#EXTENSION,cams,1\r\nprofile,a\r\n#END\r\n");
    Mechanism back;
    ASSERT_TRUE(MechanismFromBytes(back, saved).Ok);
    EXPECT_EQ(back.LockedBars, m.LockedBars);
    EXPECT_TRUE(back.Dyn.Gravity);
    EXPECT_EQ(Bytes(back), saved);
    // Unlocking every bar gives the file back its old bytes; a new task has no locks.
    back.Dyn = Dynamics{};
    back.KeptExtensions.clear();
    SetBarLocked(back, 2, false);
    SetBarLocked(back, 3, false);
    EXPECT_EQ(Bytes(back), layout);
    SetBarLocked(back, 1, true);
    ClearMechanism(back);
    EXPECT_TRUE(back.LockedBars.empty());
}

TEST(LocksFile, ABuildWithoutTheSectionSeesTheSameDrawingAndKeepsIt) {
    Mechanism m = SliderCrank();
    const std::string layout = Bytes(m);
    // Written in any order and twice, read ascending and once; a later
    // version of the section is another build's and is kept as it is.
    const std::string later = "#EXTENSION,locks,2\r\nbar,1,pinned\r\n#END\r\n";
    ASSERT_TRUE(MechanismFromBytes(m, layout + "#EXTENSION,locks,1\r\nbar,3\r\nbar,1\r\nbar,3\r\n#END\r\n" + later).Ok);
    EXPECT_EQ(m.LockedBars, (std::vector<Ref>{1, 3}));
    EXPECT_EQ(m.KeptExtensions, later);
    // The tables read from the file with locks are those of the file without.
    Mechanism tables = m;
    tables.LockedBars.clear();
    tables.KeptExtensions.clear();
    EXPECT_EQ(Bytes(tables), layout);
    // A reader of the layout and the dynamics only (a locks section it does
    // not know is kept): the section after the layout is its kept text.
    const ExtensionResult old = ReadExtensions("#EXTENSION,locks,9\r\nbar,2\r\n#END\r\n", 1, 5, 3, 1, 0, 0);
    ASSERT_TRUE(old.Ok);
    EXPECT_TRUE(old.Locks.empty());
    EXPECT_EQ(old.Kept, "#EXTENSION,locks,9\r\nbar,2\r\n#END\r\n");
}

TEST(LocksFile, ADamagedLockLineIsNamedAndNothingIsLoaded) {
    const Mechanism plain = SliderCrank();
    const std::string layout = Bytes(plain);
    struct Case {
        std::string section;
        int line;  // from the marker's line
        std::string says;
    };
    const std::vector<Case> cases = {
        {"#EXTENSION,locks,1\r\nbar,4\r\n#END\r\n", 1, "杆 4 不存在"},
        {"#EXTENSION,locks,1\r\nbar,0\r\n#END\r\n", 1, "杆 0 不存在"},
        {"#EXTENSION,locks,1\r\nbar,2,3\r\n#END\r\n", 1, "应有 2 项"},
        {"#EXTENSION,locks,1\r\nbar,x\r\n#END\r\n", 1, "应为整数"},
        {"#EXTENSION,locks,1\r\n\r\npoint,2\r\n#END\r\n", 2, "不认识"},
        {"#EXTENSION,locks,1\r\nbar,2\r\n", 0, "#END"},
        {"#EXTENSION,locks,1\r\n#END\r\n#EXTENSION,locks,1\r\n#END\r\n", 2, "两次"},
    };
    const int first = static_cast<int>(std::count(layout.begin(), layout.end(), '\n')) + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Mechanism m = plain;
        SetBarLocked(m, 1, true);  // must survive a refused load
        const FileResult r = MechanismFromBytes(m, layout + c.section);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Line, first + c.line);
        EXPECT_NE(r.Error.find(c.says), std::string::npos) << r.Error;
        EXPECT_EQ(m.LockedBars, (std::vector<Ref>{1}));
    }
}

TEST(LocksFile, LocksFollowTheirBarsThroughDeletionAndUndo) {
    struct Case {
        int deleted;
        std::vector<Ref> after;  // locks on bars 1 and 3 to start with
    };
    const std::vector<Case> cases = {{1, {2}}, {2, {1, 2}}, {3, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        Mechanism m = SliderCrank();
        SetBarLocked(m, 1, true);
        SetBarLocked(m, 3, true);
        // The lock stays on the same bar, found by its ends.
        std::vector<std::pair<Ref, Ref>> ends;
        for (Ref b : m.LockedBars)
            if (b != c.deleted) ends.push_back({m.Bars[b].EndA, m.Bars[b].EndB});
        const Mechanism before = m;
        DeleteBar(m, c.deleted);
        EXPECT_EQ(m.LockedBars, c.after);
        for (std::size_t i = 0; i < ends.size() && i < m.LockedBars.size(); ++i) {
            EXPECT_EQ(m.Bars[m.LockedBars[i]].EndA, ends[i].first);
            EXPECT_EQ(m.Bars[m.LockedBars[i]].EndB, ends[i].second);
        }
        // The drag sees the locks by bar number.
        const BarLocks locks = LocksOf(m);
        for (int b = 1; b <= m.Bars.count(); ++b)
            EXPECT_EQ(BarLocked(locks, b), IsBarLocked(m, b)) << b;
        // The file still reads; undo brings the deleted bar's lock back.
        Mechanism back;
        EXPECT_TRUE(MechanismFromBytes(back, Bytes(m)).Ok);
        EditHistory h;
        h.record(before);
        std::string file;
        ASSERT_TRUE(h.undo(m, file));
        EXPECT_EQ(m.LockedBars, (std::vector<Ref>{1, 3}));
        ASSERT_TRUE(h.redo(m, file));
        EXPECT_EQ(m.LockedBars, c.after);
    }
    // A toggle alone is an edit of the tables.
    Mechanism a = SliderCrank(), b = a;
    SetBarLocked(b, 2, true);
    EXPECT_FALSE(SameTables(a, b));
}

}  // namespace
}  // namespace tavolin::testing
