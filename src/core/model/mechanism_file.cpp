// Reading and writing the mechanism file. The layout of every record is
// written down once (the *Fields functions below) and walked by three
// visitors: the writer, the reader and the reference check that runs once all
// counts are known.
#include "core/model/mechanism_file.h"


#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/io/file_io.h"
#include "core/model/dynamics_file.h"
#include "core/model/format.h"
#include "core/model/gbk.h"

namespace tavolin {
namespace {

// ---------------------------------------------------------------------------
// Record layout

// The table an element reference points into, and how it is checked on load.
enum class Target { Points, Bars, Sliders, Gears, None };
enum class RefRule {
    Required,   // 1..count
    Optional,   // 0..count, 0 meaning none
    Unchecked,  // an own number nothing follows (slider and gear Id)
};

template <class V, class R>
void PointFields(V& v, R& p) {
    v.Ref(p.Id, Target::Points, RefRule::Required);
    v.Str(p.Name, "名称");
    v.Dbl(p.X, "X");
    v.Dbl(p.Y, "Y");
    v.Dbl(p.Vx, "Vx");
    v.Dbl(p.Vy, "Vy");
    v.Dbl(p.Ax, "Ax");
    v.Dbl(p.Ay, "Ay");
    v.Bool(p.Known);
    v.Bool(p.IsJoint);
    v.Bool(p.IsFixed);
}

template <class V, class R>
void ArbPointFields(V& v, R& a) {
    v.Ref(a.Point, Target::Points, RefRule::Required);
    v.Ref(a.Bar, Target::Bars, RefRule::Required);
    v.Dbl(a.Distance, "Distance");
    v.Ref(a.RefPoint, Target::Points, RefRule::Required);
}

template <class V, class R>
void BarFields(V& v, R& b) {
    v.Ref(b.Id, Target::Bars, RefRule::Required);
    v.Str(b.Name, "名称");
    v.Ref(b.EndA, Target::Points, RefRule::Required);
    v.Ref(b.EndB, Target::Points, RefRule::Required);
    v.Dbl(b.Length, "Length");
    v.Dbl(b.Angle, "Angle");
    v.Dbl(b.Omega, "Omega");
    v.Dbl(b.Alpha, "Alpha");
    v.Bool(b.LengthKnown);
    v.Bool(b.OmegaKnown);
    v.Bool(b.AngleKnown);
    v.Bool(b.AlphaKnown);
    v.Bool(b.Solved);
    v.Bool(b.GuideLocked);
    v.Bool(b.Confirmed);
    v.Bool(b.IsTrack);
    v.Bool(b.IsExtension);
}

template <class V, class R>
void SliderFields(V& v, R& s) {
    v.Str(s.Name, "名称");
    v.Ref(s.Id, Target::None, RefRule::Unchecked);
    v.Ref(s.ExtPoint, Target::Points, RefRule::Required);
    v.Ref(s.Point, Target::Points, RefRule::Required);
    v.Dbl(s.Position, "Position");
    v.Dbl(s.Velocity, "Velocity");
    v.Dbl(s.Accel, "Accel");
    v.Dbl(s.ExtLength, "ExtLength");
    v.Ref(s.Guide, Target::Bars, RefRule::Optional);
    v.Str(s.GuideName, "导路名称");
    v.Bool(s.ExtLengthKnown);
    v.Bool(s.HasExtension);
    v.Bool(s.Known);
    v.Bool(s.Confirmed);
}

template <class V, class R>
void BarFixFields(V& v, R& f) {
    v.Dbl(f.FixAngle, "FixAngle");
    v.Ref(f.BarA, Target::Bars, RefRule::Required);
    v.Ref(f.Point, Target::Points, RefRule::Required);
    v.Ref(f.BarB, Target::Bars, RefRule::Required);
    v.Ref(f.FarA, Target::Points, RefRule::Required);
    v.Ref(f.FarB, Target::Points, RefRule::Required);
}

template <class V, class R>
void GearFields(V& v, R& g) {
    v.Ref(g.Id, Target::None, RefRule::Unchecked);
    v.Ref(g.Center, Target::Points, RefRule::Required);
    v.Dbl(g.Spare1, "Spare1");
    v.Dbl(g.Spare2, "Spare2");
    v.Dbl(g.Radius, "Radius");
    v.Dbl(g.Angle, "Angle");
    v.Dbl(g.Omega, "Omega");
    v.Dbl(g.RelOmega, "RelOmega");
    // The reference bar only matters for a gear driven relative to a bar; the
    // check runs after the whole line is read, when IsRelative is known.
    v.Ref(g.RefBar, Target::Bars, g.IsRelative ? RefRule::Optional : RefRule::Unchecked);
    v.Dbl(g.Alpha, "Alpha");
    v.Dbl(g.Phase, "Phase");
    v.Bool(g.OmegaKnown);
    v.Bool(g.AlphaKnown);
    v.Bool(g.PhaseKnown);
    v.Bool(g.IsRelative);
    v.Bool(g.Solved);
}

template <class V, class R>
void GearFixFields(V& v, R& f) {
    v.Ref(f.Bar, Target::Bars, RefRule::Required);
    v.Ref(f.Gear, Target::Gears, RefRule::Required);
    v.Dbl(f.FixAngle, "FixAngle");
    v.Ref(f.Point, Target::Points, RefRule::Required);
    v.Bool(f.Spare);
}

template <class V, class R>
void GearMeshFields(V& v, R& g) {
    v.Ref(g.GearA, Target::Gears, RefRule::Required);
    v.Ref(g.GearB, Target::Gears, RefRule::Required);
    v.Bool(g.External);
    v.Bool(g.Solved);
}

// Coordinates, lengths and angles beyond this magnitude are refused on load
// (and never saved, so that every file written loads again):
// the drawing and the solvers work in doubles, and far beyond it a turn or a
// pixel is lost in the rounding of the numbers.
constexpr double kLargestMagnitude = 1e9;

// The fields that place an element or give its size or angle.
bool IsBoundedField(const char* name) {
    static const char* const kBounded[] = {"X",        "Y",         "Distance", "Length", "Angle",
                                           "Position", "ExtLength", "FixAngle", "Radius", "Phase"};
    for (const char* b : kBounded)
        if (std::strcmp(b, name) == 0) return true;
    return false;
}

// How a table is named in messages: its records ("点 3") and its count line.
struct TableInfo {
    const char* word;
    const char* countLabel;
};

// The stored tables in file order. M is Mechanism or the reader's fresh
// tables (same member names), const or not.
template <class V, class M>
void VisitTables(V& v, M& m) {
    v.Table(m.Points, TableInfo{"点", "点的个数"}, [](auto& f, auto& r) { PointFields(f, r); });
    v.Table(m.ArbPoints, TableInfo{"任意点", "任意点的个数"}, [](auto& f, auto& r) { ArbPointFields(f, r); });
    v.Table(m.Bars, TableInfo{"杆", "杆的个数"}, [](auto& f, auto& r) { BarFields(f, r); });
    v.Table(m.Sliders, TableInfo{"滑块", "滑块的个数"}, [](auto& f, auto& r) { SliderFields(f, r); });
    v.Table(m.BarFixes, TableInfo{"固联", "杆杆固联的个数"}, [](auto& f, auto& r) { BarFixFields(f, r); });
    v.Table(m.Gears, TableInfo{"齿轮", "齿轮的个数"}, [](auto& f, auto& r) { GearFields(f, r); });
    v.Table(m.GearFixes, TableInfo{"齿轮固联", "齿轮固联的个数"}, [](auto& f, auto& r) { GearFixFields(f, r); });
    v.Table(m.GearMeshes, TableInfo{"啮合", "齿轮啮合的个数"}, [](auto& f, auto& r) { GearMeshFields(f, r); });
    v.Table(m.DriverBars, TableInfo{"主动杆", "主动杆的个数"},
            [](auto& f, auto& r) { f.Ref(r, Target::Bars, RefRule::Required); });
    v.Table(m.DriverSliders, TableInfo{"主动滑块", "主动滑块的个数"},
            [](auto& f, auto& r) { f.Ref(r, Target::Sliders, RefRule::Required); });
    v.Table(m.DriverGears, TableInfo{"主动齿轮", "主动齿轮的个数"},
            [](auto& f, auto& r) { f.Ref(r, Target::Gears, RefRule::Required); });
}

// What a file stores, read into fresh tables before it replaces anything.
struct StoredTables {
    decltype(Mechanism::Points) Points;
    decltype(Mechanism::ArbPoints) ArbPoints;
    decltype(Mechanism::Bars) Bars;
    decltype(Mechanism::Sliders) Sliders;
    decltype(Mechanism::BarFixes) BarFixes;
    decltype(Mechanism::Gears) Gears;
    decltype(Mechanism::GearFixes) GearFixes;
    decltype(Mechanism::GearMeshes) GearMeshes;
    decltype(Mechanism::DriverBars) DriverBars;
    decltype(Mechanism::DriverSliders) DriverSliders;
    decltype(Mechanism::DriverGears) DriverGears;
    std::string RemarkText;
};

// Counts the items of a record line.
struct ItemCounter {
    int n = 0;
    void Ref(const tavolin::Ref&, Target, RefRule) { ++n; }
    void Dbl(const double&, const char*) { ++n; }
    void Bool(const bool&) { ++n; }
    void Str(const std::string&, const char*) { ++n; }
};

template <class Rec, class Fields>
int ItemsOf(Fields fields) {
    const Rec dummy{};
    ItemCounter c;
    fields(c, dummy);
    return c.n;
}

// "第 7 行：text", or "第 7 行（点 3）：text" when the line holds a record.
FileResult Failure(int line, const std::string& text, const std::string& where = {}) {
    FileResult r;
    r.Ok = false;
    r.Line = line;
    if (line > 0) {
        r.Error = "第 " + std::to_string(line) + " 行";
        if (!where.empty()) r.Error += "（" + where + "）";
        r.Error += "：";
    }
    r.Error += text;
    return r;
}

// ---------------------------------------------------------------------------
// Writing

constexpr std::string_view kFullWidthQuote = "\xEF\xBC\x82";  // U+FF02 "＂"

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    const FileResult& result() const { return result_; }

    void Remark(const std::string& remark) {
        owner_.clear();
        Str("@" + remark, "备注");
        EndLine();
    }

    template <class Tbl, class Fields>
    void Table(const Tbl& t, const TableInfo& info, Fields fields) {
        if (!result_.Ok) return;
        out_ += std::to_string(t.count());
        EndLine();
        for (int i = 1; i <= t.count() && result_.Ok; ++i) {
            owner_ = ElementName(info.word, i);
            fields(*this, t[i]);
            EndLine();
        }
    }

    void Ref(tavolin::Ref v, Target, RefRule) {
        Separate();
        out_ += std::to_string(v);
    }
    void Dbl(double v, const char* name) {
        if (!std::isfinite(v)) Fail(owner_ + " 的 " + name + " 不是有效的数值（" + FormatFileDouble(v) + "）。");
        else if (IsBoundedField(name) && std::fabs(v) > kLargestMagnitude)
            Fail(owner_ + " 的 " + name + " 超出范围：绝对值不能超过 " + FormatFileDouble(kLargestMagnitude) + "（" +
                 FormatFileDouble(v) + "）。");
        Separate();
        out_ += FormatFileDouble(v);
    }
    void Bool(bool v) {
        Separate();
        out_ += v ? "#TRUE#" : "#FALSE#";
    }
    void Str(const std::string& s, const char* label) {
        Separate();
        // No escape exists inside a quoted item: a double quote becomes the
        // full-width quote so that the file stays readable.
        std::string text;
        text.reserve(s.size());
        for (char c : s) {
            if (c == '"') text += kFullWidthQuote;
            else text.push_back(c);
        }
        const std::string where = owner_.empty() ? std::string(label) : owner_ + " 的" + label;
        if (s.find('\0') != std::string::npos) Fail(where + "含有空字符（\\0）。");
        std::size_t bad = 0;
        out_.push_back('"');
        if (!Utf8ToGbk(text, out_, &bad)) {
            const std::string ch = Utf8CharAt(text, bad);
            if (ch.empty()) Fail(where + "含有无效的文字编码。");
            else Fail(where + "含有 GBK 编码无法表示的字符“" + ch + "”。");
        }
        out_.push_back('"');
    }

private:
    void Separate() {
        if (!lineStart_) out_.push_back(',');
        lineStart_ = false;
    }
    void EndLine() {
        out_ += "\r\n";
        lineStart_ = true;
    }
    void Fail(const std::string& text) {
        if (!result_.Ok) return;
        result_ = Failure(0, "无法保存：" + text);
    }

    std::string& out_;
    FileResult result_;
    std::string owner_;
    bool lineStart_ = true;
};

// ---------------------------------------------------------------------------
// Reading: splitting the bytes into lines of items

struct Item {
    std::string_view text;  // raw GBK bytes; without the quotes when quoted
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Item> items;
    bool blank() const { return items.size() == 1 && !items[0].quoted && items[0].text.empty(); }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Control bytes written as escapes ("\0" for NUL, "\x1F" and so on), so a
// message holds only printable text and is never cut short where it is shown.
std::string EscapeControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            out += "\\0";
        } else if (u < 0x20 || u == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// An item's text for a message: decoded, control bytes escaped, and
// shortened when long.
std::string Shown(std::string_view raw) {
    std::string text;
    if (!GbkToUtf8(raw, text)) return "（无法显示的文字）";
    text = EscapeControls(text);
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax) return text;
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

// Splits the file into lines of comma-separated items. Line ends are CR LF, LF
// or CR; a quoted item may span lines (a remark with line breaks) and the line
// numbers count the lines of the file, as an editor shows them.
class Scanner {
public:
    explicit Scanner(std::string_view data) : d_(data) {}

    bool atEnd() const { return pos_ >= d_.size(); }
    int line() const { return line_; }

    // True when nothing but blanks and line ends is left.
    bool RestIsBlank() const {
        for (std::size_t k = pos_; k < d_.size(); ++k)
            if (!IsBlank(d_[k]) && d_[k] != '\r' && d_[k] != '\n') return false;
        return true;
    }

    // Reads the next line. False with `err` set on an unclosed quote or text
    // after a closing quote.
    bool Next(Line& out, FileResult& err) {
        out.number = line_;
        out.items.clear();
        for (;;) {
            while (pos_ < d_.size() && IsBlank(d_[pos_])) ++pos_;
            Item item;
            if (pos_ < d_.size() && d_[pos_] == '"') {
                const int startLine = line_;
                const std::size_t close = d_.find('"', pos_ + 1);
                if (close == std::string_view::npos) {
                    err = Failure(startLine, "第 " + std::to_string(out.items.size() + 1) +
                                                 " 项的引号没有结束，文件不完整。");
                    return false;
                }
                for (std::size_t k = pos_ + 1; k < close; ++k) CountLineEnd(k);
                item.text = d_.substr(pos_ + 1, close - pos_ - 1);
                item.quoted = true;
                pos_ = close + 1;
                while (pos_ < d_.size() && IsBlank(d_[pos_])) ++pos_;
                if (pos_ < d_.size() && !IsItemEnd(d_[pos_])) {
                    err = Failure(line_, "第 " + std::to_string(out.items.size() + 1) +
                                             " 项的引号之后有多余的字符。");
                    return false;
                }
            } else {
                const std::size_t start = pos_;
                while (pos_ < d_.size() && !IsItemEnd(d_[pos_])) ++pos_;
                item.text = Trim(d_.substr(start, pos_ - start));
            }
            out.items.push_back(item);
            if (pos_ < d_.size() && d_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // End of the line (or of the file, which ends the last line too).
            if (pos_ < d_.size()) {
                if (d_[pos_] == '\r' && pos_ + 1 < d_.size() && d_[pos_ + 1] == '\n') ++pos_;
                ++pos_;
            }
            ++line_;
            return true;
        }
    }

    // What is left from the read position on.
    std::string_view Rest() const { return d_.substr(pos_); }

    // True when only blanks and line ends are left; otherwise `lineOut` is the
    // line of the first other character.
    bool OnlyBlankLeft(int& lineOut) {
        for (; pos_ < d_.size(); ++pos_) {
            const char c = d_[pos_];
            if (IsBlank(c)) continue;
            if (c == '\r' || c == '\n') {
                CountLineEnd(pos_);
                continue;
            }
            lineOut = line_;
            return false;
        }
        return true;
    }

private:
    static bool IsItemEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }

    // Counts a line end at k: LF, or a CR not followed by LF.
    void CountLineEnd(std::size_t k) {
        if (d_[k] == '\n' || (d_[k] == '\r' && (k + 1 >= d_.size() || d_[k + 1] != '\n'))) ++line_;
    }

    std::string_view d_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// ---------------------------------------------------------------------------
// Reading: items into fields

bool ParseInt16(std::string_view text, int& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) {
        // Other number forms of a whole number ("3.0", "3E+00") are taken too.
        double d = 0;
        if (!ParseNumber(text, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
        v = static_cast<long long>(d);
    }
    if (v < INT16_MIN || v > INT16_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            const char c = text[k] >= 'a' && text[k] <= 'z' ? static_cast<char>(text[k] - 'a' + 'A') : text[k];
            if (c != word[k]) return false;
        }
        return true;
    };
    if (same("#TRUE#") || same("#FALSE#")) {
        out = same("#TRUE#");
        return true;
    }
    double d = 0;  // a number: any non-zero value is true
    if (!ParseNumber(text, d)) return false;
    out = d != 0;
    return true;
}

// Reads the fields of one record from its line.
class FieldReader {
public:
    FieldReader(const Line& line, std::string where, FileResult& err)
        : line_(line), where_(std::move(where)), err_(err) {}

    void Ref(tavolin::Ref& v, Target, RefRule) {
        const Item* it = Take();
        if (!it) return;
        int n = 0;
        if (!ParseInt16(it->text, n)) return Fail("应为整数，读到的是“" + Shown(it->text) + "”。");
        v = static_cast<tavolin::Ref>(n);
    }
    void Dbl(double& v, const char* name) {
        const Item* it = Take();
        if (!it) return;
        if (!ParseNumber(it->text, v)) return Fail("应为数值，读到的是“" + Shown(it->text) + "”。");
        if (IsBoundedField(name) && !(std::fabs(v) <= kLargestMagnitude))
            Fail("（" + std::string(name) + "）超出范围：绝对值不能超过 " + FormatFileDouble(kLargestMagnitude) +
                 "，读到的是“" + Shown(it->text) + "”。");
    }
    void Bool(bool& v) {
        const Item* it = Take();
        if (!it) return;
        if (!ParseBool(it->text, v)) Fail("应为 #TRUE# 或 #FALSE#，读到的是“" + Shown(it->text) + "”。");
    }
    void Str(std::string& v, const char* label) {
        const Item* it = Take();
        if (!it) return;
        std::string text;
        if (!GbkToUtf8(it->text, text)) return Fail("不是有效的 GBK 文字。");
        // The editor cannot type a NUL, and text cut at one would not save back
        // as it was read.
        if (text.find('\0') != std::string::npos)
            return Fail("（" + std::string(label) + "）含有空字符（\\0），不是有效的文字。");
        v = std::move(text);
    }

private:
    const Item* Take() {
        if (!err_.Ok) return nullptr;
        return &line_.items[k_++];
    }
    void Fail(const std::string& text) {
        err_ = Failure(line_.number, "第 " + std::to_string(k_) + " 项" + text, where_);
    }

    const Line& line_;
    std::string where_;
    FileResult& err_;
    std::size_t k_ = 0;
};

// Reads every table after the remark into fresh tables, keeping the line of
// each record for the reference check.
class Reader {
public:
    Reader(Scanner& s, FileResult& err) : s_(s), err_(err) {}

    std::vector<std::vector<int>> lines;  // per table, per record (1-based)

    // The count of the first table may already have been read from the first
    // line of an old-format file.
    void PresetFirstCount(int n) { presetCount_ = n; }

    template <class Tbl, class Fields>
    void Table(Tbl& t, const TableInfo& info, Fields fields) {
        lines.emplace_back(1, 0);
        if (!err_.Ok) return;
        int n = presetCount_;
        presetCount_ = -1;
        if (n < 0 && !ReadCount(info.countLabel, n)) return;
        if (n > Tbl::kCapacity) {
            err_ = Failure(countLine_, std::string(info.countLabel) + " " + std::to_string(n) + " 超过上限 " +
                                           std::to_string(Tbl::kCapacity) + "。");
            return;
        }
        t.setCount(n);
        using Rec = std::remove_reference_t<decltype(t[1])>;
        const int items = ItemsOf<Rec>(fields);
        for (int i = 1; i <= n; ++i) {
            const std::string where = ElementName(info.word, i);
            Line line;
            if (!NextLine(line, where + " 的数据")) return;
            const int have = static_cast<int>(line.items.size());
            if (have != items) {
                err_ = Failure(line.number,
                               "应有 " + std::to_string(items) + " 项，" + (have < items ? "只有 " : "却有 ") +
                                   std::to_string(have) + " 项。",
                               where);
                return;
            }
            FieldReader r(line, where, err_);
            fields(r, t[i]);
            if (!err_.Ok) return;
            lines.back().push_back(line.number);
        }
    }

    // Reads a count line into n (0 or more). `countLine_` keeps its line.
    bool ReadCount(const char* label, int& n) {
        Line line;
        if (!NextLine(line, label)) return false;
        countLine_ = line.number;
        if (line.items.size() != 1) {
            err_ = Failure(line.number, std::string("这一行应只有") + label + "一项，却有 " +
                                            std::to_string(line.items.size()) + " 项。");
            return false;
        }
        const std::string_view text = line.items[0].text;
        if (!ParseInt16(text, n)) {
            err_ = Failure(line.number, std::string(label) + "应为整数，读到的是“" + Shown(text) + "”。");
            return false;
        }
        if (n < 0) {
            err_ = Failure(line.number, std::string(label) + "不能为负数（" + std::to_string(n) + "）。");
            return false;
        }
        return true;
    }

    void SetCountLine(int line) { countLine_ = line; }

private:
    // The next line, which must exist and not be blank; `what` names what it
    // should hold.
    bool NextLine(Line& line, const std::string& what) {
        if (s_.RestIsBlank()) {
            err_ = Failure(s_.line(), "文件不完整，缺少" + what + "。");
            return false;
        }
        if (!s_.Next(line, err_)) return false;
        if (line.blank()) {
            err_ = Failure(line.number, "空行，这里应为" + what + "。");
            return false;
        }
        return true;
    }

    Scanner& s_;
    FileResult& err_;
    int presetCount_ = -1;
    int countLine_ = 0;
};

// Checks every element reference against the loaded counts.
class RefChecker {
public:
    RefChecker(const StoredTables& t, const std::vector<std::vector<int>>& lines, FileResult& err)
        : t_(t), lines_(lines), err_(err) {}

    template <class Tbl, class Fields>
    void Table(const Tbl& tbl, const TableInfo& info, Fields fields) {
        const std::size_t table = table_++;
        for (int i = 1; i <= tbl.count() && err_.Ok; ++i) {
            line_ = lines_[table][static_cast<std::size_t>(i)];
            where_ = ElementName(info.word, i);
            k_ = 0;
            fields(*this, tbl[i]);
        }
    }

    void Ref(const tavolin::Ref& v, Target target, RefRule rule) {
        ++k_;
        if (!err_.Ok || rule == RefRule::Unchecked) return;
        const int count = CountOf(target);
        const int low = rule == RefRule::Optional ? 0 : 1;
        if (v >= low && v <= count) return;
        const char* word = WordOf(target);
        std::string text = "第 " + std::to_string(k_) + " 项";
        if (count < low) {
            text += "指向" + ElementName(word, v) + "，但文件中没有" + word + "。";
        } else {
            text += "的" + std::string(word) + "编号 " + std::to_string(v) + " 不在 " + std::to_string(low) +
                    " 到 " + std::to_string(count) + " 之间。";
        }
        err_ = Failure(line_, text, where_);
    }
    void Dbl(const double&, const char*) { ++k_; }
    void Bool(const bool&) { ++k_; }
    void Str(const std::string&, const char*) { ++k_; }

private:
    int CountOf(Target target) const {
        switch (target) {
        case Target::Points: return t_.Points.count();
        case Target::Bars: return t_.Bars.count();
        case Target::Sliders: return t_.Sliders.count();
        case Target::Gears: return t_.Gears.count();
        case Target::None: break;
        }
        return 0;
    }
    static const char* WordOf(Target target) {
        switch (target) {
        case Target::Points: return "点";
        case Target::Bars: return "杆";
        case Target::Sliders: return "滑块";
        case Target::Gears: return "齿轮";
        case Target::None: break;
        }
        return "";
    }

    const StoredTables& t_;
    const std::vector<std::vector<int>>& lines_;
    FileResult& err_;
    std::size_t table_ = 0;
    int line_ = 0;
    std::string where_;
    int k_ = 0;
};

// The first line: "@" and the remark, or, in an old file, the point count.
// Sets `remark`; sets `oldCount` to the point count of an old file, else -1.
bool ReadFirstLine(Scanner& s, std::string& remark, int& oldCount, FileResult& err) {
    if (s.atEnd()) {
        err = Failure(1, "文件是空的，不是机械运动分析文件。");
        return false;
    }
    Line line;
    if (!s.Next(line, err)) return false;
    if (line.items.size() != 1) {
        err = Failure(1, "这一行应只有备注一项，却有 " + std::to_string(line.items.size()) + " 项。");
        return false;
    }
    const Item& item = line.items[0];
    std::string text;
    if (!GbkToUtf8(item.text, text)) {
        err = Failure(1, "备注不是有效的 GBK 文字。");
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        err = Failure(1, "备注含有空字符（\\0），不是有效的文字。");
        return false;
    }
    // The remark line is recognised by an "@" anywhere in it; its first
    // character (the "@" in every file this program writes) is not remark text.
    if (text.find('@') != std::string::npos) {
        remark = text.substr(std::max<std::size_t>(1, Utf8CharAt(text, 0).size()));
        oldCount = -1;
        return true;
    }
    // An older file begins with the point count; its text also stands as the
    // remark, as it always has.
    if (!item.quoted && ParseInt16(item.text, oldCount) && oldCount >= 0) {
        remark = text;
        return true;
    }
    err = Failure(1, "不是机械运动分析文件：第一行应为以“@”开头的备注，或点的个数。");
    return false;
}

// ---------------------------------------------------------------------------
// Disk

std::string Quoted(const std::string& path) { return "“" + path + "”"; }

constexpr std::size_t kMaxFileSize = 64u << 20;  // far above any mechanism

}  // namespace

FileResult MechanismToBytes(const Mechanism& m, std::string& bytes) {
    std::string out;
    Writer w(out);
    w.Remark(m.RemarkText);
    VisitTables(w, m);
    if (!w.result().Ok) return w.result();
    AppendExtensions(m, out);
    bytes = std::move(out);
    return {};
}

FileResult MechanismFromBytes(Mechanism& m, std::string_view bytes) {
    FileResult err;
    auto t = std::make_unique<StoredTables>();
    Scanner s(bytes);
    Reader reader(s, err);

    int oldCount = -1;
    if (!ReadFirstLine(s, t->RemarkText, oldCount, err)) return err;
    if (oldCount >= 0) {
        reader.PresetFirstCount(oldCount);
        reader.SetCountLine(1);
    }
    VisitTables(reader, *t);
    if (!err.Ok) return err;

    // After the driver tables: nothing, or the extension sections.
    int extraLine = 0;
    ExtensionResult ext;
    if (!s.OnlyBlankLeft(extraLine)) {
        ext = ReadExtensions(s.Rest(), extraLine, t->Points.count(), t->Bars.count(), t->Sliders.count(),
                             t->Gears.count(), t->GearMeshes.count());
        if (!ext.Ok) return Failure(ext.Line, ext.Error);
    }

    RefChecker check(*t, reader.lines, err);
    VisitTables(check, static_cast<const StoredTables&>(*t));
    if (!err.Ok) return err;

    m.Points = std::move(t->Points);
    m.ArbPoints = std::move(t->ArbPoints);
    m.Bars = std::move(t->Bars);
    m.Sliders = std::move(t->Sliders);
    m.BarFixes = std::move(t->BarFixes);
    m.Gears = std::move(t->Gears);
    m.GearFixes = std::move(t->GearFixes);
    m.GearMeshes = std::move(t->GearMeshes);
    m.DriverBars = std::move(t->DriverBars);
    m.DriverSliders = std::move(t->DriverSliders);
    m.DriverGears = std::move(t->DriverGears);
    m.RemarkText = std::move(t->RemarkText);
    m.Dyn = std::move(ext.Dyn);
    m.LockedBars = std::move(ext.Locks);
    m.KeptExtensions = std::move(ext.Kept);
    return {};
}

FileResult LoadMechanism(Mechanism& m, const std::string& path) {
    std::string bytes;
    const IoStatus read = ReadRegularFile(path, kMaxFileSize, bytes);
    switch (read.Failure) {
    case IoFailure::None: return MechanismFromBytes(m, bytes);
    case IoFailure::IsFolder: return Failure(0, Quoted(path) + "是一个文件夹，不是文件。");
    case IoFailure::TooLarge: return Failure(0, "文件" + Quoted(path) + "太大，不是机械运动分析文件。");
    default: return Failure(0, OpenFailureText(path, read));
    }
}

FileResult SaveMechanism(const Mechanism& m, const std::string& path) {
    std::string bytes;
    FileResult built = MechanismToBytes(m, bytes);
    if (!built.Ok) return built;
    const IoStatus written = WriteFileAtomically(path, bytes);
    if (!written.ok()) return Failure(0, SaveFailureText(path, written));
    return {};
}

}  // namespace tavolin
