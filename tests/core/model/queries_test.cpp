// Element queries, record writers, and deletion with renumbering.
//
// Deletion is checked on a mechanism that uses every table: each record is
// described by the names and positions of what it refers to, never by index,
// so a reference that after a deletion points at another element shows up as
// a changed description.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/queries.h"

namespace tavolin {
namespace {

// ---- A mechanism with every table in use ----

struct Linkage {
    Mechanism m;
    // Point, bar, slider and gear numbers as built.
    int p1, spare, p2, p3, p4, p5, p6, p7, t1, t2, b1pin, ext, s2pin, p14, p15;
    // These numbers are not updated by a deletion. Once a record is removed, a higher number
    // stored here may name a different element, so descriptions are normally taken first.
    int bar1, bar2, bar3, bar4, track, extBar, bar7;
    int sl1, sl2, sl3;
    int g1, g2, g3, g4;

    // The new number is count + 1, the one position at which the writers append. A point counts as
    // known when it is a fixed pivot or not a joint, so the track ends are known without being
    // fixed.
    int Point(double x, double y, bool fixed = false, bool joint = true) {
        const int i = m.Points.count() + 1;
        EXPECT_TRUE(SetPoint(m, i, "点 " + std::to_string(i), i, x, y, 0, 0, 0, 0,
                             fixed || !joint, joint, fixed));
        return i;
    }
    // Length and angle are worked out from the ends, which keeps the bar record in step with the
    // coordinates; both points must therefore exist already. An empty name becomes the default one
    // with the bar's number.
    int Bar(int a, int b, const std::string& name = "", bool isTrack = false, bool isExt = false) {
        const int i = m.Bars.count() + 1;
        const double dx = m.Points[b].X - m.Points[a].X, dy = m.Points[b].Y - m.Points[a].Y;
        EXPECT_TRUE(SetBar(m, i, name.empty() ? "杆 " + std::to_string(i) : name, i, a, b,
                           std::hypot(dx, dy), std::atan2(dy, dx), 0, 0, true, false, false,
                           false, false, true, false, isTrack, isExt));
        return i;
    }
    // The guide's name is copied into the slider beside its number, so losing the guide means
    // clearing two fields. A slider without an extension is given the same point twice.
    int Slider(int point, int extPoint, int guide, bool hasExt) {
        const int i = m.Sliders.count() + 1;
        EXPECT_TRUE(SetSlider(m, i, "滑块 " + std::to_string(i), i, extPoint, point, 1, 0, 0,
                              hasExt ? 1.5 : 0, hasExt, guide, m.Bars[guide].Name, hasExt, false,
                              false));
        return i;
    }
    // Gears start neither driving nor relative; the constructor sets those afterwards on the ones
    // that need it.
    int Gear(int center, double radius) {
        const int i = m.Gears.count() + 1;
        EXPECT_TRUE(SetGear(m, i, center, 0, 0, radius, 0, 0, false, false, false));
        return i;
    }
    void Mesh(int a, int b, bool external) {
        EXPECT_TRUE(SetGearMesh(m, m.GearMeshes.count() + 1, a, b, external));
    }
    // Point is where the two bars are joined, and farA and farB are the points that mark the
    // direction of each bar away from it. Nothing is checked here, so the caller must pass numbers
    // in use.
    void BarFix(int a, int b, int point, int farA, int farB, double angle) {
        BarFixRec f;
        f.BarA = static_cast<Ref>(a);
        f.BarB = static_cast<Ref>(b);
        f.Point = static_cast<Ref>(point);
        f.FarA = static_cast<Ref>(farA);
        f.FarB = static_cast<Ref>(farB);
        f.FixAngle = angle;
        m.BarFixes.append(f);
    }
    // The fix is recorded at the bar's EndA, not at the gear's centre. For bar 4 that is p3
    // although gear 1 is centred on p5, and the expected texts below rely on it.
    void GearFix(int bar, int gear, double angle) {
        GearFixRec f;
        f.Bar = static_cast<Ref>(bar);
        f.Gear = static_cast<Ref>(gear);
        f.Point = m.Bars[bar].EndA;
        f.FixAngle = angle;
        m.GearFixes.append(f);
    }

    // The build order fixes the numbers: points come out as 1 to 15, bars as 1 to 7. Later steps
    // read earlier records, such as a guide's name or a bar's EndA, so they cannot be moved ahead
    // of them.
    Linkage() {
        p1 = Point(0, 0, true);
        spare = Point(9, 9);  // used by nothing: purged, and its removal renumbers all
        p2 = Point(2, 0);
        p3 = Point(4, 1);
        p4 = Point(6, 0, true);
        p5 = Point(3, 3);
        // p6 at (3,0.5) and p7 at (5,0.5) are the midpoints of bars 2 and 3. Each lies hypot(1,
        // 0.5) = 1.118034 from its bar's EndA, the distance quoted in the expected texts.
        p6 = Point(3, 0.5);    // carried by bar 2, centre of gear 4
        p7 = Point(5, 0.5);    // carried by bar 3
        t1 = Point(0, -3, false, false);
        t2 = Point(8, -3, false, false);
        b1pin = Point(2, -3);  // slider 1 on the track
        ext = Point(2, -1.5);  // far end of slider 1's extension bar
        s2pin = Point(2, -2);  // slider 2 on that extension bar
        p14 = Point(-1, -2);
        p15 = Point(-3, -1, true);
        bar1 = Bar(p1, p2);
        bar2 = Bar(p2, p3);
        bar3 = Bar(p3, p4);
        bar4 = Bar(p3, p5);
        track = Bar(t1, t2, "道 5", true);
        sl1 = Slider(b1pin, ext, track, true);
        // The extension bar takes its name from slider 1, which must exist by now. Slider 2 then
        // copies that name as its guide name, so removing slider 1 reaches slider 2 through this
        // bar.
        extBar = Bar(b1pin, ext, m.Sliders[sl1].Name, false, true);
        sl2 = Slider(s2pin, s2pin, extBar, false);
        bar7 = Bar(s2pin, p14);
        sl3 = Slider(p5, p5, bar4, false);  // a slider at the end of bar 4
        AddArbPoint(m, bar2, p6);
        AddArbPoint(m, bar3, p7);
        g1 = Gear(p5, 1.0);
        g2 = Gear(p14, 2.0);
        g3 = Gear(p15, 3.0);
        g4 = Gear(p6, 0.5);
        Mesh(g1, g2, true);
        Mesh(g2, g3, false);
        Mesh(g4, g3, true);
        GearFix(bar4, g1, 0.1);
        GearFix(bar7, g2, 0.2);
        // The relative flag and the reference bar are set together, since a reference bar without
        // the flag is reported as stray. Gear 2 refers to the very bar it is fixed to, so deleting
        // bar 7 touches it in two ways.
        m.Gears[g3].IsRelative = true;
        m.Gears[g3].RefBar = static_cast<Ref>(bar3);
        m.Gears[g2].IsRelative = true;
        m.Gears[g2].RefBar = static_cast<Ref>(bar7);
        // These become fixes 1 to 4, and the lookup test depends on that order. Bar 2 takes part
        // in three of them, bar 4 in two.
        BarFix(bar1, bar2, p2, p1, p3, 0.3);
        BarFix(bar2, bar3, p3, p2, p4, -0.4);
        BarFix(bar3, bar4, p3, p4, p5, 0.5);
        BarFix(bar2, bar4, p6, p3, p5, 0.6);  // at a carried point
        for (int b : {bar1, bar3, bar7}) m.DriverBars.append(static_cast<Ref>(b));
        for (int s : {sl1, sl3}) m.DriverSliders.append(static_cast<Ref>(s));
        // The list holds 3, 4, 1, out of numeric order, so renumbering cannot rely on driver lists
        // being sorted.
        for (int g : {g3, g4, g1}) m.DriverGears.append(static_cast<Ref>(g));
    }
};

// ---- Descriptions by name and position ----

std::string PointName(const Mechanism& m, int p) {
    // 0 reads as "none" and any other number outside the table as "BAD" with the number, so a
    // dangling reference appears as text instead of passing for a cleared record.
    if (p == 0) return "none";
    if (!m.Points.inUse(p)) return "BAD" + std::to_string(p);
    std::ostringstream s;
    s << m.Points[p].Name << "(" << m.Points[p].X << "," << m.Points[p].Y << ")";
    return s.str();
}
// The text includes both ends, so a bar whose end reference has slipped to another point reads
// differently even though its own name is right.
std::string BarName(const Mechanism& m, int b) {
    if (b == 0) return "none";
    if (!m.Bars.inUse(b)) return "BAD" + std::to_string(b);
    return m.Bars[b].Name + "[" + PointName(m, m.Bars[b].EndA) + "-" + PointName(m, m.Bars[b].EndB) + "]";
}
// Gears are told apart by centre and radius. A gear number of 0 also reads as BAD, because a fix,
// mesh or driver entry has no use for an absent gear.
std::string GearName(const Mechanism& m, int g) {
    if (!m.Gears.inUse(g)) return "BAD" + std::to_string(g);
    std::ostringstream s;
    s << "gear@" << PointName(m, m.Gears[g].Center) << "r" << m.Gears[g].Radius;
    return s.str();
}
std::string SliderName(const Mechanism& m, int s) {
    if (!m.Sliders.inUse(s)) return "BAD" + std::to_string(s);
    return m.Sliders[s].Name;
}

// Lists one text per record over every table. Sorting at the end makes the result independent of
// record order, so entries may move within a table without counting as a change.
std::vector<std::string> Describe(const Mechanism& m) {
    std::vector<std::string> d;
    for (int i = 1; i <= m.Points.count(); ++i) {
        const PointRec& p = m.Points[i];
        // An Id that no longer equals the record's index is flagged here, which catches a record
        // moved down without its Id being updated.
        d.push_back("point " + PointName(m, i) + (p.IsFixed ? " fixed" : "") +
                    (p.Known ? " known" : "") + (p.IsJoint ? " joint" : "") +
                    (p.Id == i ? "" : " WRONG ID"));
    }
    for (int i = 1; i <= m.Bars.count(); ++i)
        d.push_back("bar " + BarName(m, i) + (m.Bars[i].Id == i ? "" : " WRONG ID"));
    // std::to_string prints six decimals, hence "d1.118034" and "a0.300000", whereas coordinates
    // go through a stream and print as "2" or "0.5".
    for (const ArbPointRec& r : m.ArbPoints)
        d.push_back("carried " + PointName(m, r.Point) + " on " + BarName(m, r.Bar) + " from " +
                    PointName(m, r.RefPoint) + " d" + std::to_string(r.Distance));
    for (int i = 1; i <= m.Sliders.count(); ++i) {
        const SliderRec& s = m.Sliders[i];
        d.push_back("slider " + s.Name + " at " + PointName(m, s.Point) + " ext " +
                    PointName(m, s.ExtPoint) + " on " + BarName(m, s.Guide) + " '" +
                    s.GuideName + "'");
    }
    for (const BarFixRec& f : m.BarFixes)
        d.push_back("barfix " + BarName(m, f.BarA) + "+" + BarName(m, f.BarB) + " at " +
                    PointName(m, f.Point) + " far " + PointName(m, f.FarA) + "," +
                    PointName(m, f.FarB) + " a" + std::to_string(f.FixAngle));
    for (int i = 1; i <= m.Gears.count(); ++i) {
        const GearRec& g = m.Gears[i];
        // A gear that is not relative must have RefBar at 0; a leftover number changes its text.
        d.push_back(GearName(m, i) + (g.IsRelative ? " relative to " + BarName(m, g.RefBar)
                                                   : (g.RefBar ? " STRAY REFBAR" : "")));
    }
    for (const GearFixRec& f : m.GearFixes)
        d.push_back("gearfix " + BarName(m, f.Bar) + "+" + GearName(m, f.Gear) + " at " +
                    PointName(m, f.Point));
    for (const GearMeshRec& r : m.GearMeshes)
        d.push_back("mesh " + GearName(m, r.GearA) + "+" + GearName(m, r.GearB) +
                    (r.External ? " external" : " internal"));
    for (Ref b : m.DriverBars) d.push_back("driving " + BarName(m, b));
    for (Ref s : m.DriverSliders) d.push_back("driving " + SliderName(m, s));
    for (Ref g : m.DriverGears) d.push_back("driving " + GearName(m, g));
    std::sort(d.begin(), d.end());
    return d;
}

// std::set_difference needs both inputs sorted the same way. Repeats are counted: a text found
// twice in a and once in b stays once in the result.
std::vector<std::string> Minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> r;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
    return r;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The lists mirror the two differences taken by the test. A record that survives in altered form
// appears in both: its old text in gone, its new text in changed. The members are plain function
// pointers, so the lambdas below cannot capture anything.
struct DeletionCase {
    const char* what;
    void (*act)(Linkage&);
    // Descriptions (taken before the deletion) of the records that go or change.
    std::vector<std::string> (*gone)(const Linkage&);
    // Descriptions of the records that change, as they must read afterwards
    // (taken before the deletion too: names and positions do not change).
    std::vector<std::string> (*changed)(const Linkage&);
};

// For deletions after which every surviving record reads as it did before.
std::vector<std::string> None(const Linkage&) { return {}; }

// The element to delete is chosen first, last or in the middle of its table, so references below,
// at and above the removed number are all tried.
const DeletionCase kDeletions[] = {
    {"a point nothing uses, below all others",
     [](Linkage& l) { EXPECT_TRUE(DeletePoint(l.m, l.spare)); },
     [](const Linkage& l) { return std::vector<std::string>{"point " + PointName(l.m, l.spare) + " joint"}; },
     None},
    {"a fixed pivot a bar still uses: kept, made a moving joint",
     [](Linkage& l) { EXPECT_FALSE(DeletePoint(l.m, l.p1)); },
     [](const Linkage& l) { return std::vector<std::string>{"point " + PointName(l.m, l.p1) + " fixed known joint"}; },
     [](const Linkage& l) { return std::vector<std::string>{"point " + PointName(l.m, l.p1) + " joint"}; }},
    {"a carried point: its record goes with it",
     [](Linkage& l) { EXPECT_TRUE(DeletePoint(l.m, l.p7)); },
     [](const Linkage& l) {
         // Bar 3 is not listed, so it has to stay: removing a point it merely carries takes the
         // point and the carrying record, nothing more.
         return std::vector<std::string>{"point " + PointName(l.m, l.p7) + " joint",
                                         "carried " + PointName(l.m, l.p7) + " on " + BarName(l.m, l.bar3) +
                                             " from " + PointName(l.m, l.p3) + " d1.118034"};
     },
     None},
    {"the first bar, a driver with a fix",
     [](Linkage& l) { DeleteBar(l.m, l.bar1); },
     [](const Linkage& l) {
         // Removing bar 1 shifts the number of every other bar, yet only these three texts may go.
         // Its end points are not among them, since deleting a bar leaves points in place.
         return std::vector<std::string>{
             "bar " + BarName(l.m, l.bar1), "driving " + BarName(l.m, l.bar1),
             "barfix " + BarName(l.m, l.bar1) + "+" + BarName(l.m, l.bar2) + " at " + PointName(l.m, l.p2) +
                 " far " + PointName(l.m, l.p1) + "," + PointName(l.m, l.p3) + " a0.300000"};
     },
     None},
    {"a bar carrying a point, in three fixes",
     [](Linkage& l) { DeleteBar(l.m, l.bar2); },
     [](const Linkage& l) {
         // All three fixes naming bar 2 go, at whichever side it stands. The carried record is
         // listed as gone only because its text changes; it comes back below without a bar.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             "bar " + BarName(m, l.bar2),
             "carried " + PointName(m, l.p6) + " on " + BarName(m, l.bar2) + " from " + PointName(m, l.p2) + " d1.118034",
             "barfix " + BarName(m, l.bar1) + "+" + BarName(m, l.bar2) + " at " + PointName(m, l.p2) + " far " +
                 PointName(m, l.p1) + "," + PointName(m, l.p3) + " a0.300000",
             "barfix " + BarName(m, l.bar2) + "+" + BarName(m, l.bar3) + " at " + PointName(m, l.p3) + " far " +
                 PointName(m, l.p2) + "," + PointName(m, l.p4) + " a-0.400000",
             "barfix " + BarName(m, l.bar2) + "+" + BarName(m, l.bar4) + " at " + PointName(m, l.p6) + " far " +
                 PointName(m, l.p3) + "," + PointName(m, l.p5) + " a0.600000"};
     },
     [](const Linkage& l) {
         // The record keeps its point, reference point and distance, and only its bar becomes 0.
         // The purge is what removes such a record later.
         return std::vector<std::string>{"carried " + PointName(l.m, l.p6) + " on none from " +
                                         PointName(l.m, l.p2) + " d1.118034"};
     }},
    {"a bar a gear is driven relative to",
     [](Linkage& l) { DeleteBar(l.m, l.bar3); },
     [](const Linkage& l) {
         // Gear 3 loses its relative drive here but remains a driver: the "driving" text names a
         // gear by centre and radius alone, so that text does not change.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             "bar " + BarName(m, l.bar3), "driving " + BarName(m, l.bar3),
             GearName(m, l.g3) + " relative to " + BarName(m, l.bar3),
             "carried " + PointName(m, l.p7) + " on " + BarName(m, l.bar3) + " from " + PointName(m, l.p3) + " d1.118034",
             "barfix " + BarName(m, l.bar2) + "+" + BarName(m, l.bar3) + " at " + PointName(m, l.p3) + " far " +
                 PointName(m, l.p2) + "," + PointName(m, l.p4) + " a-0.400000",
             "barfix " + BarName(m, l.bar3) + "+" + BarName(m, l.bar4) + " at " + PointName(m, l.p3) + " far " +
                 PointName(m, l.p4) + "," + PointName(m, l.p5) + " a0.500000"};
     },
     [](const Linkage& l) {
         // The plain gear text requires both the relative flag and RefBar to be cleared. With
         // RefBar left behind, the text would end in "STRAY REFBAR".
         return std::vector<std::string>{GearName(l.m, l.g3),
                                         "carried " + PointName(l.m, l.p7) + " on none from " + PointName(l.m, l.p3) + " d1.118034"};
     }},
    {"a slider's guide bar with a gear fixed to it",
     [](Linkage& l) { DeleteBar(l.m, l.bar4); },
     [](const Linkage& l) {
         // Slider 3 runs on this bar and survives without a guide. Both fixes that have bar 4 as
         // BarB go, and so does the gear fix, recorded at p3 because that is the bar's EndA.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             "bar " + BarName(m, l.bar4),
             "slider " + m.Sliders[l.sl3].Name + " at " + PointName(m, l.p5) + " ext " + PointName(m, l.p5) +
                 " on " + BarName(m, l.bar4) + " '杆 4'",
             "gearfix " + BarName(m, l.bar4) + "+" + GearName(m, l.g1) + " at " + PointName(m, l.p3),
             "barfix " + BarName(m, l.bar3) + "+" + BarName(m, l.bar4) + " at " + PointName(m, l.p3) + " far " +
                 PointName(m, l.p4) + "," + PointName(m, l.p5) + " a0.500000",
             "barfix " + BarName(m, l.bar2) + "+" + BarName(m, l.bar4) + " at " + PointName(m, l.p6) + " far " +
                 PointName(m, l.p3) + "," + PointName(m, l.p5) + " a0.600000"};
     },
     [](const Linkage& l) {
         // The guide number and the copied guide name must both be cleared; the empty quotes show
         // the second.
         return std::vector<std::string>{"slider " + l.m.Sliders[l.sl3].Name + " at " + PointName(l.m, l.p5) +
                                         " ext " + PointName(l.m, l.p5) + " on none ''"};
     }},
    {"the last bar, driving, fixed to a gear that refers to it",
     [](Linkage& l) { DeleteBar(l.m, l.bar7); },
     [](const Linkage& l) {
         // Bar 7 is last, so no other bar changes number and the case isolates the removal of its
         // references: the driver entry, the gear fix and the reference from gear 2.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             "bar " + BarName(m, l.bar7), "driving " + BarName(m, l.bar7),
             GearName(m, l.g2) + " relative to " + BarName(m, l.bar7),
             "gearfix " + BarName(m, l.bar7) + "+" + GearName(m, l.g2) + " at " + PointName(m, l.s2pin)};
     },
     [](const Linkage& l) { return std::vector<std::string>{GearName(l.m, l.g2)}; }},
    {"a driving slider with an extension bar another slider runs on",
     [](Linkage& l) { DeleteSlider(l.m, l.sl1); },
     [](const Linkage& l) {
         // The slider takes its driver entry, its extension bar and its pin with it. The far point
         // of the extension is not listed, so it stays behind until a purge.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             "slider " + m.Sliders[l.sl1].Name + " at " + PointName(m, l.b1pin) + " ext " + PointName(m, l.ext) +
                 " on " + BarName(m, l.track) + " '道 5'",
             "driving " + SliderName(m, l.sl1), "bar " + BarName(m, l.extBar),
             "point " + PointName(m, l.b1pin) + " joint",
             "slider " + m.Sliders[l.sl2].Name + " at " + PointName(m, l.s2pin) + " ext " + PointName(m, l.s2pin) +
                 " on " + BarName(m, l.extBar) + " '滑块 1'"};
     },
     [](const Linkage& l) {
         // Slider 2 survives the loss of the extension bar it ran on, with neither a guide number
         // nor a guide name. Its pin has moved down one number, which the text by position does
         // not show.
         return std::vector<std::string>{"slider " + l.m.Sliders[l.sl2].Name + " at " + PointName(l.m, l.s2pin) +
                                         " ext " + PointName(l.m, l.s2pin) + " on none ''"};
     }},
    {"a slider whose pin carries a bar: the pin stays",
     [](Linkage& l) { DeleteSlider(l.m, l.sl2); },
     [](const Linkage& l) {
         // The pin is missing from this list because bar 7 ends there. The extension bar stays
         // too: it belongs to slider 1 and was only the guide here.
         return std::vector<std::string>{"slider " + l.m.Sliders[l.sl2].Name + " at " + PointName(l.m, l.s2pin) +
                                         " ext " + PointName(l.m, l.s2pin) + " on " + BarName(l.m, l.extBar) +
                                         " '滑块 1'"};
     },
     None},
    {"a gear with two meshes and a fix",
     [](Linkage& l) { DeleteGear(l.m, l.g2); },
     [](const Linkage& l) {
         // Both meshes of gear 2 go, one naming it second and one first, while the mesh between
         // gears 4 and 3 stays. Bar 7 and the centre point are unaffected.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             GearName(m, l.g2) + " relative to " + BarName(m, l.bar7),
             "gearfix " + BarName(m, l.bar7) + "+" + GearName(m, l.g2) + " at " + PointName(m, l.s2pin),
             "mesh " + GearName(m, l.g1) + "+" + GearName(m, l.g2) + " external",
             "mesh " + GearName(m, l.g2) + "+" + GearName(m, l.g3) + " internal"};
     },
     None},
    {"the first gear, driving",
     [](Linkage& l) { DeleteGear(l.m, l.g1); },
     [](const Linkage& l) {
         // Gear 1 is the lowest number, so gears 2 to 4 all shift down. The driver list 3, 4, 1
         // has to lose its last entry and still name the former gears 3 and 4.
         const Mechanism& m = l.m;
         return std::vector<std::string>{
             GearName(m, l.g1), "driving " + GearName(m, l.g1),
             "gearfix " + BarName(m, l.bar4) + "+" + GearName(m, l.g1) + " at " + PointName(m, l.p3),
             "mesh " + GearName(m, l.g1) + "+" + GearName(m, l.g2) + " external"};
     },
     None},
};

// Every stored reference names a record in use (0 only where 0 means none).
void ExpectReferencesInRange(const Mechanism& m) {
    // These take int, so stored references are checked in the same way as plain numbers.
    auto pt = [&](int p) { return m.Points.inUse(p); };
    auto bar = [&](int b) { return m.Bars.inUse(b); };
    auto gear = [&](int g) { return m.Gears.inUse(g); };
    for (const BarRec& b : m.Bars) EXPECT_TRUE(pt(b.EndA) && pt(b.EndB));
    for (const ArbPointRec& r : m.ArbPoints) EXPECT_TRUE(pt(r.Point) && pt(r.RefPoint) && (r.Bar == 0 || bar(r.Bar)));
    for (const SliderRec& s : m.Sliders) EXPECT_TRUE(pt(s.Point) && pt(s.ExtPoint) && (s.Guide == 0 || bar(s.Guide)));
    // No 0 is accepted for fixes, meshes and drivers: when an element they name is deleted, the
    // record has to go and cannot stay with an empty side. Carried points, sliders and gears may
    // lose their bar and remain.
    for (const BarFixRec& f : m.BarFixes) EXPECT_TRUE(bar(f.BarA) && bar(f.BarB) && pt(f.Point) && pt(f.FarA) && pt(f.FarB));
    for (const GearRec& g : m.Gears) EXPECT_TRUE(pt(g.Center) && (g.RefBar == 0 || bar(g.RefBar)));
    for (const GearFixRec& f : m.GearFixes) EXPECT_TRUE(bar(f.Bar) && gear(f.Gear) && pt(f.Point));
    for (const GearMeshRec& r : m.GearMeshes) EXPECT_TRUE(gear(r.GearA) && gear(r.GearB));
    for (Ref b : m.DriverBars) EXPECT_TRUE(bar(b));
    for (Ref s : m.DriverSliders) EXPECT_TRUE(m.Sliders.inUse(s));
    for (Ref g : m.DriverGears) EXPECT_TRUE(gear(g));
}

// Each case starts from its own new mechanism, so no deletion affects the next. Comparing both
// differences with the expected lists also catches changes to records that a case does not
// mention.
TEST(Deletion, EveryReferenceKeepsPointingAtTheSameElement) {
    for (const DeletionCase& c : kDeletions) {
        SCOPED_TRACE(c.what);
        Linkage l;
        // Checking the fixture first keeps a mistake in building it from looking like a fault of
        // the deletion.
        ExpectReferencesInRange(l.m);
        const auto before = Describe(l.m);
        // Both expected lists must be made before act runs, because they look elements up by the
        // stored numbers, and those may mean something else afterwards.
        const auto gone = Sorted(c.gone(l));
        const auto changed = Sorted(c.changed(l));
        c.act(l);
        const auto after = Describe(l.m);
        EXPECT_EQ(Minus(before, after), gone);
        EXPECT_EQ(Minus(after, before), changed);
        ExpectReferencesInRange(l.m);
        // Freed slots are left clear for the next record.
        EXPECT_EQ(l.m.Points[l.m.Points.count() + 1].Name, "");
        // The slot just past the count is where the next record goes. Closing a gap by moving
        // records down would leave a copy of the last one there unless it is wiped.
        EXPECT_EQ(l.m.Bars[l.m.Bars.count() + 1].EndA, 0);
        EXPECT_EQ(l.m.Sliders[l.m.Sliders.count() + 1].Point, 0);
        EXPECT_EQ(l.m.Gears[l.m.Gears.count() + 1].Center, 0);
    }
}

// Three deletions prepare different leftovers: a carried record without a bar, unused moving
// points and an unused fixed pivot. The purge must take the first two kinds and keep the third.
TEST(Deletion, PurgeRemovesOrphansAndKeepsFixedPivots) {
    Linkage l;
    DeleteBar(l.m, l.bar2);    // leaves p6's record without a bar (p6 stays: gear 4's centre)
    DeleteSlider(l.m, l.sl1);  // leaves the extension's far point unused
    DeleteGear(l.m, l.g3);     // leaves the fixed pivot p15 unused
    const auto before = Describe(l.m);
    const std::string p6 = PointName(l.m, l.p6), p2 = PointName(l.m, l.p2);
    // Deleting slider 1 removed its pin, point 11, so the far point moved from 12 to 11 and is
    // read at ext - 1. The points p2, p6 and spare have lower numbers and keep them.
    const std::string spare = PointName(l.m, l.spare), ext = PointName(l.m, l.ext - 1);
    PurgeOrphans(l.m);
    const auto after = Describe(l.m);
    // No new text may appear, so the purge leaves every surviving record as it was apart from its
    // number.
    EXPECT_EQ(Minus(after, before), std::vector<std::string>{});
    // The carried record of p6 goes while p6 itself stays, so a record without a bar is dropped
    // even if its point is still needed.
    EXPECT_EQ(Minus(before, after),
              Sorted({"carried " + p6 + " on none from " + p2 + " d1.118034", "point " + spare + " joint",
                      "point " + ext + " joint"}));
    ExpectReferencesInRange(l.m);
    EXPECT_EQ(l.m.Points.count(), 12);  // 15, less the slider pin, the spare and the far point
    // Everything left is in use, so a second pass finds nothing.
    PurgeOrphans(l.m);
    // Whole descriptions are compared and not just the count, so a second pass that altered a
    // record would fail too.
    EXPECT_EQ(Describe(l.m), after);
}

// Points 1 to 3 are unused and adjacent. After a deletion the next point slides into the freed
// number, so a forward loop that moved on at once would skip it: remove 1, old 2 becomes 1, and
// stepping to 2 reaches old 3.
TEST(Deletion, ConsecutiveOrphansAreAllPurged) {
    Mechanism m;
    for (int i = 1; i <= 5; ++i) SetPoint(m, i, "点 " + std::to_string(i), i, i, 0, 0, 0, 0, 0, false, true, i == 5);
    SetBar(m, 1, "杆 1", 1, 4, 5, 1, 0, 0, 0, true, false, false, false, false, true, false, false, false);
    PurgeOrphans(m);
    // This is an assertion because the lines after it read points 1 and 2 as the survivors.
    ASSERT_EQ(m.Points.count(), 2);
    EXPECT_EQ(m.Points[1].Name, "点 4");
    EXPECT_EQ(m.Points[2].Name, "点 5");
    // The bar ran from point 4 to point 5. With three lower points gone its ends must read 4 - 3 =
    // 1 and 5 - 3 = 2.
    EXPECT_EQ(m.Bars[1].EndA, 1);
    EXPECT_EQ(m.Bars[1].EndB, 2);
}

// Driver lists do not keep their order: taking 7 out of 4, 7, 9, 2 gives 4, 2, 9. Code that walks
// such a list while removing must look at the same position again.
TEST(RemoveDriver, LastEntryMovesIntoThePlace) {
    Mechanism m;
    for (Ref b : {4, 7, 9, 2}) m.DriverBars.append(b);
    RemoveDriver(m, 7, kDriverBar);
    ASSERT_EQ(m.DriverBars.count(), 3);
    EXPECT_EQ(m.DriverBars[1], 4);
    EXPECT_EQ(m.DriverBars[2], 2);
    EXPECT_EQ(m.DriverBars[3], 9);
    // Bar 8 is not a driver, and 4 is one only as a bar, not as a gear. Both calls must leave the
    // list at three entries.
    RemoveDriver(m, 8, kDriverBar);
    RemoveDriver(m, 4, kDriverGear);
    EXPECT_EQ(m.DriverBars.count(), 3);
    EXPECT_TRUE(IsDriverBar(m, 9));
    EXPECT_FALSE(IsDriverBar(m, 7));
}

// ---- Queries ----

TEST(Queries, MembershipAndLookups) {
    // The queries are called through a const reference, so this test also fails to compile if one
    // of them starts to need a mutable mechanism.
    Linkage l;
    const Mechanism& m = l.m;
    EXPECT_TRUE(PointOnBar(m, l.p2, l.bar2));
    EXPECT_TRUE(PointOnBar(m, l.p3, l.bar2));
    EXPECT_TRUE(PointOnBar(m, l.p6, l.bar2));   // registered as carried
    EXPECT_FALSE(PointOnBar(m, l.p6, l.bar3));
    EXPECT_FALSE(PointOnBar(m, l.b1pin, l.track));  // lies on the track's line only

    // One point may be an end and the other a carried point, in either order; p2 ends bar 2 and p6
    // is carried by it.
    EXPECT_EQ(FindBarThroughPoints(m, l.p2, l.p6), l.bar2);
    EXPECT_EQ(FindBarThroughPoints(m, l.p6, l.p3), l.bar2);
    EXPECT_EQ(FindBarThroughPoints(m, l.p2, l.p2), -1);  // though bars carry it
    EXPECT_EQ(FindBarThroughPoints(m, l.p1, l.p4), -1);

    EXPECT_EQ(FindSliderAtPoint(m, l.s2pin), l.sl2);
    // This point is where the extension of slider 1 ends. The search matches a slider's own pin,
    // so the far point finds none.
    EXPECT_EQ(FindSliderAtPoint(m, l.ext), -1);
    // The result is the position in the table of carried points, not a point number: p7 was
    // registered second.
    EXPECT_EQ(FindArbPoint(m, l.p7), 2);
    EXPECT_EQ(FindArbPoint(m, l.p5), -1);
    EXPECT_EQ(FindGearAtPoint(m, l.p6), l.g4);
    EXPECT_EQ(FindGearAtPoint(m, l.p2), -1);

    // The known end here is EndB, so both ends are examined. On the track both are known and EndA
    // is returned.
    EXPECT_EQ(FindKnownPointOnBar(m, l.bar3), l.p4);  // the fixed pivot
    EXPECT_EQ(FindKnownPointOnBar(m, l.track), l.t1); // track ends are known
    EXPECT_EQ(FindKnownPointOnBar(m, l.bar2), -1);

    EXPECT_EQ(FindBarThroughGears(m, l.g1, l.g4), -1);
    // The same gear given twice yields the bar at its centre, bar 7, whereas two equal points
    // given to FindBarThroughPoints yield -1.
    EXPECT_EQ(FindBarThroughGears(m, l.g2, l.g2), l.bar7);
    // The centres are (3,3) and (3,0.5), so the distance is 2.5. It comes from the positions;
    // these two gears do not mesh.
    EXPECT_NEAR(GearCentreDistance(m, l.g1, l.g4), 2.5, 1e-12);

    EXPECT_EQ(CommonPointOfBars(m, l.bar2, l.bar3), l.p3);
    EXPECT_EQ(CommonPointOfBars(m, l.bar3, l.bar2), l.p3);
    EXPECT_EQ(CommonPointOfBars(m, l.bar1, l.bar3), -1);

    EXPECT_TRUE(BarInFix(m, l.bar4));
    // Bar 7 is fixed to a gear, which does not count here: only fixes between two bars do.
    EXPECT_FALSE(BarInFix(m, l.bar7));
    EXPECT_TRUE(GearBarFixed(m, l.g1, l.bar4));
    EXPECT_FALSE(GearBarFixed(m, l.g1, l.bar7));
    // The last argument tells what the number means: 1 for a bar, 0 for a gear. Number 1 shows the
    // difference, since gear 1 is in a gear fix but bar 1 is not.
    EXPECT_TRUE(InGearBarFix(m, l.bar7, 1));
    EXPECT_FALSE(InGearBarFix(m, l.bar1, 1));
    EXPECT_TRUE(InGearBarFix(m, l.g2, 0));
    EXPECT_FALSE(InGearBarFix(m, l.g3, 0));

    EXPECT_TRUE(IsDriverSlider(m, l.sl3));
    EXPECT_FALSE(IsDriverSlider(m, l.sl2));
    EXPECT_TRUE(IsDriverGear(m, l.g4));
    EXPECT_FALSE(IsDriverGear(m, l.g2));

    // Suffix 1 reads EndA and suffix 2 reads EndB, in stored order and not sorted by position.
    EXPECT_EQ(BarX1(m, l.bar2), 2);
    EXPECT_EQ(BarY1(m, l.bar2), 0);
    EXPECT_EQ(BarX2(m, l.bar2), 4);
    EXPECT_EQ(BarY2(m, l.bar2), 1);
    EXPECT_NEAR(BarLength(m, l.bar2), std::sqrt(5.0), 1e-12);
}

// With n = 0 the result is the number of fixes at the point; with n of 1 or more it is the record
// number of the nth match. The two meanings share one return value, so a caller has to know which
// it asked for.
TEST(Queries, FixesAtAPointCountedOrPicked) {
    Linkage l;
    // Fixes 2 and 3 are at p3, fix 1 at p2.
    struct Case {
        int point, n, expected;
    };
    // At p3 the matches are records 2 and 3: n = 0 gives the count 2, n = 1 record 2 and n = 2
    // record 3. Beyond the last match, n = 3 and n = 7 give the first match again. A point without
    // fixes gives 0 in both uses.
    const Case cases[] = {{l.p3, 0, 2}, {l.p3, 1, 2}, {l.p3, 2, 3}, {l.p3, 3, 2},
                          {l.p3, 7, 2}, {l.p2, 1, 1}, {l.p5, 0, 0}, {l.p5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FindFixAtPoint(l.m, c.point, c.n), c.expected) << c.point << " " << c.n;
}

TEST(JointAngle, SignedAngleAtTheMiddlePoint) {
    Mechanism m;
    // Appends a point and returns its number, so points can be added inside the loop without
    // disturbing those made earlier.
    auto point = [&](double x, double y) {
        const int i = m.Points.count() + 1;
        SetPoint(m, i, "", i, x, y, 0, 0, 0, 0, false, true, false);
        return i;
    };
    const int c = point(0, 0), east = point(2, 0), north = point(0, 3), west = point(-1, 0);
    // The point named same shares the position of c under another number. That tests an arm of
    // zero length separately from the case of two equal indices.
    const int farEast = point(5, 0), same = point(0, 0);
    // The angle turns from the first point to the third about the middle one, so swapping the
    // outer points flips the sign.
    EXPECT_NEAR(JointAngle(m, east, c, north), kHalfPi, 1e-9);   // counter-clockwise
    EXPECT_NEAR(JointAngle(m, north, c, east), -kHalfPi, 1e-9);
    EXPECT_NEAR(JointAngle(m, east, c, west), kPi, 1e-12);       // c between them
    EXPECT_EQ(JointAngle(m, east, c, farEast), 0);               // same side
    EXPECT_EQ(JointAngle(m, east, c, east), 0);                  // two indices equal
    EXPECT_EQ(JointAngle(m, same, c, north), 0);                 // two points on one spot
    // Against the two-argument arctangent of the directions.
    for (int i = 0; i < 72; ++i) {
        // 72 steps of about 5 degrees take p round the origin, while q turns 1.7 times as fast
        // round the middle point, so the angle between the arms takes many values of both signs.
        const double t = 0.0873 * i + 0.01;
        const int p = point(1.5 * std::cos(t), 1.5 * std::sin(t));
        const int q = point(-0.7 + 2 * std::cos(t * 1.7), 1.1 + 2 * std::sin(t * 1.7));
        const int mid = point(-0.7, 1.1);
        const double a1 = std::atan2(m.Points[p].Y - 1.1, m.Points[p].X + 0.7);
        const double a3 = std::atan2(m.Points[q].Y - 1.1, m.Points[q].X + 0.7);
        // std::remainder brings the difference of directions back to within pi of 0. For example 3
        // - (-3) = 6 becomes 6 - 6.283 = -0.283.
        const double expected = std::remainder(a3 - a1, 2 * M_PI);
        EXPECT_NEAR(JointAngle(m, p, mid, q), expected, 1e-4) << t;  // arccos is clamped near 0 and pi
        EXPECT_FALSE(std::isnan(JointAngle(m, p, mid, q)));
    }
}

// The last argument selects the mode: 0 reads the distance from EndA, 1 places the point at the
// given distance. The result is the distance, or -1 when the request does not apply.
TEST(ArbPointDistance, ReadsAndPlacesAlongTheBar) {
    Linkage l;
    Mechanism& m = l.m;
    const int k = FindArbPoint(m, l.p6);
    EXPECT_FALSE(m.ArbPoints[k].Confirmed);
    EXPECT_EQ(ArbPointDistance(m, l.p2, l.bar2, 0, 0), 0);
    EXPECT_EQ(ArbPointDistance(m, l.p3, l.bar2, 0, 0), m.Bars[l.bar2].Length);
    EXPECT_NEAR(ArbPointDistance(m, l.p6, l.bar2, 0, 0), std::hypot(1, 0.5), 1e-12);
    // Reading is not free of side effects: looking up a carried point marks its record as
    // confirmed. The two end points read just before need no such record.
    EXPECT_TRUE(m.ArbPoints[k].Confirmed);
    EXPECT_EQ(ArbPointDistance(m, l.p7, l.bar2, 0, 0), -1);  // not on this bar

    const double len = m.Bars[l.bar2].Length;
    // A quarter of the way from (2,0) to (4,1) is (2.5, 0.25). Placing must update the coordinates
    // and the recorded distance together, or a later read would disagree with the position.
    EXPECT_EQ(ArbPointDistance(m, l.p6, l.bar2, 0.25 * len, 1), 0.25 * len);
    EXPECT_NEAR(m.Points[l.p6].X, 2.5, 1e-12);
    EXPECT_NEAR(m.Points[l.p6].Y, 0.25, 1e-12);
    EXPECT_EQ(m.ArbPoints[k].Distance, 0.25 * len);
    // The distance may not exceed the bar's length, and a bar's own end cannot be placed in this
    // way, because moving it would change the bar.
    EXPECT_EQ(ArbPointDistance(m, l.p6, l.bar2, len + 0.01, 1), -1);  // beyond the bar
    EXPECT_EQ(ArbPointDistance(m, l.p3, l.bar2, 1, 1), -1);           // an end
    EXPECT_NEAR(m.Points[l.p6].X, 2.5, 1e-12);                        // refusals move nothing
}

TEST(ArbPointDistance, ReadsTheRecordOfThatBar) {
    Linkage l;
    Mechanism& m = l.m;
    AddArbPoint(m, l.bar4, l.p6);  // p6 carried by a second bar
    // The record just added is the last one, so count() is its index. Point p6 now has two
    // records, one for each bar.
    const double onBar4 = m.ArbPoints[m.ArbPoints.count()].Distance;
    EXPECT_NEAR(ArbPointDistance(m, l.p6, l.bar4, 0, 0), onBar4, 1e-12);
    EXPECT_NEAR(ArbPointDistance(m, l.p6, l.bar2, 0, 0), std::hypot(1, 0.5), 1e-12);
}

// Both ends are at (1,1), so the bar has no direction, and dividing by its length would give NaN.
// Placing at distance 0 must still work and bring point 3 from (5,5) onto the ends.
TEST(ArbPointDistance, ZeroLengthBarGivesFiniteValues) {
    Mechanism m;
    SetPoint(m, 1, "", 1, 1, 1, 0, 0, 0, 0, false, true, false);
    SetPoint(m, 2, "", 2, 1, 1, 0, 0, 0, 0, false, true, false);
    SetPoint(m, 3, "", 3, 5, 5, 0, 0, 0, 0, false, true, false);
    SetBar(m, 1, "", 1, 1, 2, 0, 0, 0, 0, true, false, false, false, false, true, false, false, false);
    AddArbPoint(m, 1, 3);
    EXPECT_EQ(ArbPointDistance(m, 3, 1, 0, 1), 0);
    EXPECT_EQ(m.Points[3].X, 1);
    EXPECT_EQ(m.Points[3].Y, 1);
}

// ---- Record writers ----

TEST(Writers, AppendIntoAClearedSlotOrOverwriteInPlace) {
    Mechanism m;
    // A slot that held an earlier mechanism's gear (as a load leaves it).
    m.Gears[1].Angle = 7;
    // These values are written past the count on purpose, so that the slot is dirty although no
    // gear is in use.
    m.Gears[1].Phase = 3;
    m.Gears[1].IsRelative = true;
    // Slot 1 is count + 1, so this call appends. The slot is cleared first, which is why Angle,
    // Phase and IsRelative, none of them set by the writer, read as defaults afterwards.
    ASSERT_TRUE(SetGear(m, 1, 5, 0, 0, 2.5, 1, 0, true, true, false));
    EXPECT_EQ(m.Gears.count(), 1);
    EXPECT_EQ(m.Gears[1].Id, 1);
    EXPECT_EQ(m.Gears[1].Angle, 0);
    EXPECT_EQ(m.Gears[1].Phase, 0);
    EXPECT_FALSE(m.Gears[1].IsRelative);
    // Overwriting a record in use keeps the fields the writer does not name.
    m.Gears[1].Angle = 1.25;
    // Number 1 is now within the count, so the same call overwrites: the centre changes from 5 to
    // 6 and Angle keeps 1.25.
    ASSERT_TRUE(SetGear(m, 1, 6, 0, 0, 3, 2, 0, false, false, false));
    EXPECT_EQ(m.Gears[1].Center, 6);
    EXPECT_EQ(m.Gears[1].Angle, 1.25);
    // Beyond count + 1 is refused.
    EXPECT_FALSE(SetGear(m, 3, 6, 0, 0, 3, 2, 0, false, false, false));
    // The mesh table is empty, so only number 1 could be appended; number 2 would leave a gap.
    EXPECT_FALSE(SetGearMesh(m, 2, 1, 1, true));
    EXPECT_EQ(m.Gears.count(), 1);
    EXPECT_EQ(m.GearMeshes.count(), 0);
    // A refused call must not have written into the slot before giving up.
    EXPECT_EQ(m.Gears[3].Center, 0);

    SetPoint(m, 1, "点 1", 1, 0, 0, 0, 0, 0, 0, false, true, false);
    SetPoint(m, 2, "点 2", 2, 3, 4, 0, 0, 0, 0, false, true, false);
    SetPoint(m, 3, "点 3", 3, 1.5, 2, 0, 0, 0, 0, false, true, false);
    // The bar runs from point 2 at (3,4) to point 1 at (0,0), so its EndA has the higher number. A
    // reference point chosen by number instead of by end would show up below.
    SetBar(m, 1, "杆 1", 1, 2, 1, 5, 0, 0, 0, true, false, false, false, false, true, false, false, false);
    EXPECT_EQ(AddArbPoint(m, 1, 3), 1);
    EXPECT_EQ(m.ArbPoints[1].RefPoint, 2);  // measured from EndA
    // Point 3 at (1.5,2) is the middle of a bar of length 5, so the distance is 2.5 from either
    // end; the reference point above is what tells the ends apart.
    EXPECT_NEAR(m.ArbPoints[1].Distance, 2.5, 1e-12);
}

TEST(Writers, AFullTableRefuses) {
    Mechanism m;
    for (int i = 1; i <= kMaxGearMeshes; ++i) ASSERT_TRUE(SetGearMesh(m, i, 1, 2, true));
    // This number is count + 1 and so would be a valid append; it is the table's capacity that
    // refuses it.
    EXPECT_FALSE(SetGearMesh(m, kMaxGearMeshes + 1, 1, 2, true));
    EXPECT_EQ(m.GearMeshes.count(), kMaxGearMeshes);
    SetPoint(m, 1, "", 1, 0, 0, 0, 0, 0, 0, false, true, false);
    SetBar(m, 1, "", 1, 1, 1, 0, 0, 0, 0, true, false, false, false, false, true, false, false, false);
    // Setting the count directly makes the table look full without building each record.
    // AddArbPoint returns a record number, so it reports failure as -1 where the other writers
    // return false.
    m.ArbPoints.setCount(kMaxArbPoints);
    EXPECT_EQ(AddArbPoint(m, 1, 1), -1);
}

}  // namespace
}  // namespace tavolin
