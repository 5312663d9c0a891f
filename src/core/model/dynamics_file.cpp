// Writing and reading the file's extension sections (see dynamics_file.h).
#include "core/model/dynamics_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/model/format.h"

namespace tavolin {

namespace {

// Turns a mechanism's dynamics data, locked bars and kept foreign sections into file text, and
// parses such text back. On writing, records become comma-joined CR LF lines closed by an end
// line. On reading, the text is cut into numbered lines, a marker line selects the section, and
// the non-blank lines of a section known here are split at commas and read item by item through
// Record. The readers share one ExtensionResult, whose Ok flag stops the loops at the first error;
// data read before it stays in the result. Writer and reader must agree on item order and count.
constexpr std::string_view kEnd = "#END";
constexpr std::string_view kDynamicsName = "dynamics";
constexpr int kDynamicsVersion = 1;
constexpr std::string_view kLocksName = "locks";
constexpr int kLocksVersion = 1;

// These words must match the ones ReadRecord compares in the units record.
const char* UnitWord(LengthUnit u) {
    switch (u) {
        case LengthUnit::Millimetre: return "mm";
        case LengthUnit::Centimetre: return "cm";
        case LengthUnit::Metre: return "m";
    }
    return "mm";
}

// Values pass through 15 significant digits, so a number read back can differ from the one in
// memory in its last bits.
std::string Num(double v) { return FormatFileDouble(v); }
std::string Flag(bool v) { return v ? "#TRUE#" : "#FALSE#"; }

// Items go out without quoting or escaping, so none may hold a comma or a line break.
void Line(std::string& out, std::initializer_list<std::string> items) {
    bool first = true;
    for (const std::string& i : items) {
        if (!first) out += ',';
        out += i;
        first = false;
    }
    out += "\r\n";
}

std::string Int(int v) { return std::to_string(v); }

}  // namespace

void AppendExtensions(const Mechanism& m, std::string& out) {
    const Dynamics& d = m.Dyn;
    if (!IsDefault(d)) {
        Line(out, {std::string(kExtensionMarker), std::string(kDynamicsName), Int(kDynamicsVersion)});
        Line(out, {"units", UnitWord(d.Length), Num(d.SecondsPerTimeUnit), Flag(d.Gravity)});
        // Records go out in vector order and ReadRecord appends them in file order, so a save and
        // a load keep their sequence.
        for (const BarMassRec& r : d.BarMasses)
            Line(out, {"bar", Int(r.Bar), Num(r.Mass), Flag(r.CentreGiven), Num(r.Along), Num(r.Normal),
                       Flag(r.InertiaGiven), Num(r.Inertia)});
        for (const SliderMassRec& r : d.SliderMasses) Line(out, {"slider", Int(r.Slider), Num(r.Mass)});
        for (const GearMassRec& r : d.GearMasses) Line(out, {"gear", Int(r.Gear), Num(r.Mass), Num(r.Inertia)});
        for (const LoadRec& l : d.Loads) {
            // The three load records end with the same three items, which ReadRecord also reads in
            // one place, after its own branches.
            const std::string range[3] = {Flag(l.Ranged), Num(l.From), Num(l.To)};
            switch (l.Kind) {
                case LoadKind::Force:
                    Line(out, {"force", Int(l.Point), Int(l.Bar), Num(l.Value), Num(l.Direction), range[0],
                               range[1], range[2]});
                    break;
                case LoadKind::Torque:
                    // A nonzero Gear wins over Bar, so the record names one element: Gear 2 with
                    // Bar 0 gives "torque,gear,2,...".
                    Line(out, {"torque", l.Gear != 0 ? "gear" : "bar", Int(l.Gear != 0 ? l.Gear : l.Bar),
                               Num(l.Value), range[0], range[1], range[2]});
                    break;
                case LoadKind::Resistance:
                    Line(out, {"resistance", Int(l.Slider), Num(l.Value), range[0], range[1], range[2]});
                    break;
            }
        }
        for (const MeshAngleRec& r : d.MeshAngles) Line(out, {"mesh", Int(r.Mesh), Num(r.PressureAngle)});
        Line(out, {std::string(kEnd)});
    }
    if (!m.LockedBars.empty()) {
        Line(out, {std::string(kExtensionMarker), std::string(kLocksName), Int(kLocksVersion)});
        for (Ref b : m.LockedBars) Line(out, {"bar", Int(b)});
        Line(out, {std::string(kEnd)});
    }
    // The kept text carries its own markers, end lines and line ends, so it is appended as it is
    // and not passed through Line.
    out += m.KeptExtensions;
}

namespace {

// What an item held, for a message: printable ASCII as it stands, any other
// byte as "?" (the section is ASCII; a damaged byte must not break the text).
std::string Shown(std::string_view s) {
    std::string r;
    for (char c : s) r += (c >= 0x20 && c < 0x7f) ? c : '?';
    return r;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct RawLine {
    // A view into the rest: the caller's buffer must outlive the lines and the items cut from
    // them.
    std::string_view text;  // without its line end
    // These offsets let ReadExtensions cut a foreign section out of the rest with its original
    // line ends.
    std::size_t begin = 0, end = 0;  // in the rest, end past the line end
    int number = 0;
};

// The lines of the rest; line ends CR LF, LF or CR.
std::vector<RawLine> SplitLines(std::string_view rest, int firstLine) {
    std::vector<RawLine> lines;
    std::size_t pos = 0;
    int number = firstLine;
    while (pos < rest.size()) {
        std::size_t e = pos;
        while (e < rest.size() && rest[e] != '\r' && rest[e] != '\n') ++e;
        RawLine l{rest.substr(pos, e - pos), pos, e, number++};
        // CR LF counts as one line end, so it does not add an empty line and shift the numbers.
        // "a\r\nb" gives a at 0 to 3 and b at 3 to 4; the last line has end equal to the text's
        // size when no line end follows.
        if (e < rest.size()) l.end = (rest[e] == '\r' && e + 1 < rest.size() && rest[e + 1] == '\n') ? e + 2 : e + 1;
        lines.push_back(l);
        pos = l.end;
    }
    return lines;
}

// Returns at least one item, even for empty text, so callers may read items[0] unchecked. A
// trailing comma adds an empty item: "bar,3," gives three.
std::vector<std::string_view> Items(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        items.push_back(Trim(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos)));
        if (comma == std::string_view::npos) return items;
        pos = comma + 1;
    }
}

// One record's items, read in order; the first failure is kept.
class Record {
public:
    // The item list is held by reference and must outlive the Record; errors go straight into the
    // shared result.
    Record(const std::vector<std::string_view>& items, ExtensionResult& r, int line)
        : items_(items), r_(r), line_(line) {}

    bool failed() const { return !r_.Ok; }

    // After a failure this returns 0 without a new message, so a caller can read a whole row of
    // items and test failed() once at the end.
    double number() {
        const std::string_view t = take();
        double v = 0;
        if (!failed() && !ParseNumber(t, v)) fail("第 " + Int(k_) + " 项应为数值，读到的是“" + Shown(t) + "”。");
        return v;
    }
    double nonNegative(const char* what) {
        const double v = number();
        if (!failed() && v < 0) fail("第 " + Int(k_) + " 项：" + what + "不能为负数。");
        return v;
    }
    // The spelling must match exactly, capitals included. After an earlier failure take() gives an
    // empty text, which falls through to false.
    bool flag() {
        const std::string_view t = take();
        if (t == "#TRUE#") return true;
        if (!failed() && t != "#FALSE#")
            fail("第 " + Int(k_) + " 项应为 #TRUE# 或 #FALSE#，读到的是“" + Shown(t) + "”。");
        return false;
    }
    // An element number from 1 to count (0 too when `zeroAllowed`).
    Ref element(int count, const char* word, bool zeroAllowed = false) {
        const std::string_view t = take();
        int v = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // Tested before the parse result, because the empty text that take() gives after an
        // earlier failure would not parse either.
        if (failed()) return 0;
        // The parse must also reach the item's end, so "3x" is refused, as is an empty item.
        if (ec != std::errc() || p != t.data() + t.size()) {
            fail("第 " + Int(k_) + " 项应为整数，读到的是“" + Shown(t) + "”。");
            return 0;
        }
        // With 5 bars, 1 to 5 pass, while 6 and -1 are reported as elements that do not exist.
        if ((v == 0 && zeroAllowed) || (v >= 1 && v <= count)) return static_cast<Ref>(v);
        fail("第 " + Int(k_) + " 项：" + word + " " + Int(v) + " 不存在。");
        return 0;
    }
    std::string_view word() { return take(); }
    void fail(const std::string& text) {
        if (failed()) return;
        r_.Ok = false;
        r_.Line = line_;
        r_.Error = text;
    }

private:
    std::string_view take() {
        // A missing item reads as empty text, which the number, flag and element readers report as
        // an error.
        if (failed() || k_ >= static_cast<int>(items_.size())) return {};
        return items_[static_cast<std::size_t>(k_++)];
    }

    const std::vector<std::string_view>& items_;
    ExtensionResult& r_;
    int line_;
    // take() moves this on, so in a message it is the 1-based position of the item just read, with
    // the name as item 1: in "bar,3" the 3 is items_[1] and is reported as item 2.
    int k_ = 1;  // items_[0] is the record's name
};

struct Counts {
    int points, bars, sliders, gears, meshes;
};

// Reads one record of the dynamics section into d.
void ReadRecord(const std::vector<std::string_view>& items, int line, const Counts& c, Dynamics& d,
                ExtensionResult& r) {
    Record rec(items, r, line);
    const std::string_view kind = items[0];
    struct Shape {
        std::string_view name;
        std::size_t items;
    };
    // The sizes include the record's name: "mesh,N,PRESSUREANGLE" counts 3. A new item needs a
    // change here, in the branch below and in AppendExtensions.
    static const Shape shapes[] = {{"units", 4}, {"bar", 8},        {"slider", 3},     {"gear", 4},
                                   {"force", 8}, {"torque", 7},     {"resistance", 6}, {"mesh", 3}};
    const Shape* shape = nullptr;
    for (const Shape& s : shapes)
        if (s.name == kind) shape = &s;
    if (!shape) return rec.fail("力学数据中不认识的记录“" + Shown(kind) + "”。");
    // Checked before any item is read, so the reads below cannot run past the end of the list.
    if (items.size() != shape->items)
        return rec.fail("记录“" + std::string(kind) + "”应有 " + Int(static_cast<int>(shape->items)) + " 项，读到 " +
                        Int(static_cast<int>(items.size())) + " 项。");
    if (kind == "units") {
        const std::string_view u = rec.word();
        if (u == "mm") d.Length = LengthUnit::Millimetre;
        else if (u == "cm") d.Length = LengthUnit::Centimetre;
        else if (u == "m") d.Length = LengthUnit::Metre;
        else return rec.fail("第 2 项的长度单位应为 mm、cm 或 m，读到的是“" + Shown(u) + "”。");
        d.SecondsPerTimeUnit = rec.number();
        if (!rec.failed() && !(d.SecondsPerTimeUnit > 0)) return rec.fail("第 3 项：时间单位必须大于零。");
        d.Gravity = rec.flag();
    } else if (kind == "bar") {
        BarMassRec b;
        b.Bar = rec.element(c.bars, "杆");
        b.Mass = rec.nonNegative("质量");
        b.CentreGiven = rec.flag();
        b.Along = rec.number();
        b.Normal = rec.number();
        b.InertiaGiven = rec.flag();
        b.Inertia = rec.nonNegative("转动惯量");
        // Appended even when an item failed; the record then holds zeros from the bad item on, and
        // r.Ok tells the caller that the data is incomplete.
        d.BarMasses.push_back(b);
    } else if (kind == "slider") {
        SliderMassRec s;
        s.Slider = rec.element(c.sliders, "滑块");
        s.Mass = rec.nonNegative("质量");
        d.SliderMasses.push_back(s);
    } else if (kind == "gear") {
        GearMassRec g;
        g.Gear = rec.element(c.gears, "齿轮");
        g.Mass = rec.nonNegative("质量");
        g.Inertia = rec.nonNegative("转动惯量");
        d.GearMasses.push_back(g);
    } else if (kind == "mesh") {
        MeshAngleRec a;
        a.Mesh = rec.element(c.meshes, "啮合");
        a.PressureAngle = rec.number();
        // Zero passes and the upper bound does not. The angle is in radians, so a 20 meant as
        // degrees is refused here.
        if (!rec.failed() && !(a.PressureAngle >= 0 && a.PressureAngle < 1.5707963267949))
            return rec.fail("第 3 项：压力角应在 0 到 π/2 之间。");
        d.MeshAngles.push_back(a);
    } else {
        LoadRec l;
        if (kind == "force") {
            l.Kind = LoadKind::Force;
            l.Point = rec.element(c.points, "点");
            // The one reference that may be 0, which stands for a direction fixed in the frame.
            l.Bar = rec.element(c.bars, "杆", true);
            l.Value = rec.number();
            l.Direction = rec.number();
        } else if (kind == "torque") {
            l.Kind = LoadKind::Torque;
            const std::string_view on = rec.word();
            if (on == "bar") l.Bar = rec.element(c.bars, "杆");
            else if (on == "gear") l.Gear = rec.element(c.gears, "齿轮");
            else return rec.fail("第 2 项应为 bar 或 gear，读到的是“" + Shown(on) + "”。");
            l.Value = rec.number();
        } else {
            l.Kind = LoadKind::Resistance;
            l.Slider = rec.element(c.sliders, "滑块");
            l.Value = rec.nonNegative("工作阻力");
        }
        // The order of From and To is not checked, since an angle range may pass 360, as in 350 to
        // 10.
        l.Ranged = rec.flag();
        l.From = rec.number();
        l.To = rec.number();
        d.Loads.push_back(l);
    }
}

// Reads one record of the locks section into locks.
void ReadLockRecord(const std::vector<std::string_view>& items, int line, const Counts& c, std::vector<Ref>& locks,
                    ExtensionResult& r) {
    Record rec(items, r, line);
    if (items[0] != "bar") return rec.fail("锁定长度中不认识的记录“" + Shown(items[0]) + "”。");
    if (items.size() != 2)
        return rec.fail("记录“bar”应有 2 项，读到 " + Int(static_cast<int>(items.size())) + " 项。");
    const Ref b = rec.element(c.bars, "杆");
    // A bad number is not stored. Repeated bars are accepted here and reduced to one at the end of
    // ReadExtensions.
    if (!rec.failed()) locks.push_back(b);
}

}  // namespace

ExtensionResult ReadExtensions(std::string_view rest, int firstLine, int points, int bars, int sliders,
                               int gears, int meshes) {
    ExtensionResult r;
    const Counts counts{points, bars, sliders, gears, meshes};
    const std::vector<RawLine> lines = SplitLines(rest, firstLine);
    bool haveDynamics = false, haveLocks = false;
    for (std::size_t i = 0; i < lines.size() && r.Ok; ++i) {
        const RawLine& marker = lines[i];
        // Blank lines between sections are skipped and do not go into the kept text.
        if (Trim(marker.text).empty()) continue;
        const std::vector<std::string_view> head = Items(marker.text);
        // Overwrites without testing Ok, unlike Record::fail; the loop condition ensures no error
        // is set yet, and each call is followed by a break.
        auto fail = [&](int line, const std::string& text) {
            r.Ok = false;
            r.Line = line;
            r.Error = text;
        };
        if (head[0] != kExtensionMarker || head.size() != 3 || head[1].empty()) {
            // The wording depends on whether a section came before: stray text then follows the
            // extensions, otherwise it follows the driver tables.
            if (head[0] != kExtensionMarker && !haveDynamics && !haveLocks && r.Kept.empty())
                fail(marker.number, "文件在主动齿轮之后还有多余的内容。");
            else if (head[0] != kExtensionMarker)
                fail(marker.number, "文件在扩展部分之后还有多余的内容。");
            else
                fail(marker.number, "扩展部分的标记行应为“#EXTENSION,名称,版本”，读到的是“" + Shown(marker.text) + "”。");
            break;
        }
        int version = 0;
        const std::string_view vt = head[2];
        const auto [p, ec] = std::from_chars(vt.data(), vt.data() + vt.size(), version);
        // This holds for foreign sections too: a version such as "1.0" is an error and the section
        // is not kept.
        if (ec != std::errc() || p != vt.data() + vt.size() || version < 1) {
            fail(marker.number, "扩展部分“" + Shown(head[1]) + "”的版本应为正整数，读到的是“" + Shown(vt) + "”。");
            break;
        }
        // Stops at the first end line without looking at the lines between, so a foreign section
        // may hold records of any form.
        std::size_t end = i + 1;
        while (end < lines.size() && Trim(lines[end].text) != kEnd) ++end;
        if (end >= lines.size()) {
            fail(marker.number, "扩展部分“" + Shown(head[1]) + "”没有结束行“#END”，文件不完整。");
            break;
        }
        // Name and version must both match. A "dynamics" section of version 2 therefore counts as
        // foreign and is kept.
        const bool ours = head[1] == kDynamicsName && version == kDynamicsVersion;
        const bool locks = head[1] == kLocksName && version == kLocksVersion;
        if (locks) {
            if (haveLocks) {
                fail(marker.number, "锁定长度（locks）出现了两次。");
                break;
            }
            haveLocks = true;
            for (std::size_t k = i + 1; k < end && r.Ok; ++k) {
                if (Trim(lines[k].text).empty()) continue;
                // The temporary item list lives until the call returns, which covers the reference
                // Record holds to it.
                ReadLockRecord(Items(lines[k].text), lines[k].number, counts, r.Locks, r);
            }
        } else if (!ours) {
            // A later version's, or one this program does not know: kept as it is.
            r.Kept.append(rest.substr(marker.begin, lines[end].end - marker.begin));
            // True only when the end line is the last of the rest and has no line end; adding one
            // makes the kept section end in a complete line when it is written back.
            if (lines[end].end == lines[end].begin + lines[end].text.size()) r.Kept += "\r\n";
        } else if (haveDynamics) {
            fail(marker.number, "力学数据（dynamics）出现了两次。");
            break;
        } else {
            haveDynamics = true;
            for (std::size_t k = i + 1; k < end && r.Ok; ++k) {
                if (Trim(lines[k].text).empty()) continue;
                ReadRecord(Items(lines[k].text), lines[k].number, counts, r.Dyn, r);
            }
        }
        // Moves to the end line; the loop's increment then goes on to the line after it.
        i = end;
    }
    // unique drops only neighbouring equals, so the sort must come first: 5, 2, 5 becomes 2, 5, 5
    // and then 2, 5.
    std::sort(r.Locks.begin(), r.Locks.end());
    r.Locks.erase(std::unique(r.Locks.begin(), r.Locks.end()), r.Locks.end());
    return r;
}

}  // namespace tavolin
