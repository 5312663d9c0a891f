// The mechanism file: byte-exact round trips of fixtures, all-or-nothing
// loading with errors that name the line, GBK text, and saves that never
// damage the file already on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "core/model/gbk.h"
#include "core/model/mechanism_file.h"
#include "saved_bytes.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;

using testing::ReadFileBytes;
using testing::Saved;

// Binary mode keeps CR LF and GBK bytes as given. The stream closes on return, so the bytes can be
// read back at once.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Fixture(const char* name) { return ReadFileBytes(fs::path(TAVOLIN_TEST_DATA) / name); }

// Literals in these tests are UTF-8 while the file holds GBK, so expected file text goes through
// here first. A text GBK cannot hold fails the calling test but does not stop it.
std::string Gbk(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(Utf8ToGbk(utf8, out)) << utf8;
    return out;
}

// The physical lines of a file (split at CR LF), and back.
std::vector<std::string> Lines(const std::string& bytes) {
    // The split ignores quotes, so a remark with line breaks counts as several lines, just as the
    // expected line numbers do.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t k; (k = bytes.find("\r\n", start)) != std::string::npos; start = k + 2)
        lines.push_back(bytes.substr(start, k - start));
    // Keeps a last line that has no line end. Bytes that end in CR LF add no empty line here.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Takes the first n lines, or all of them when n is larger, and ends each with CR LF. With a
// smaller n it cuts a file cleanly between two lines.
std::string Join(const std::vector<std::string>& lines, std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n && k < lines.size(); ++k) out += lines[k] + "\r\n";
    return out;
}

// `bytes` with physical line `line` (1-based) replaced.
std::string WithLine(const std::string& bytes, int line, const std::string& text) {
    auto lines = Lines(bytes);
    // The text may itself hold CR LF, which inserts lines and moves the later ones down. at()
    // throws on a line the fixture does not have, so a wrong line number cannot pass unnoticed.
    lines.at(static_cast<std::size_t>(line - 1)) = text;
    return Join(lines, lines.size());
}

// `bytes` with item `item` (1-based) of physical line `line` replaced; the
// line must hold no quoted commas.
std::string WithItem(const std::string& bytes, int line, int item, const std::string& text) {
    // Items are split at each comma whether quoted or not. The new text may hold a comma of its
    // own: "1,1" as item 4 of a four-item line makes five items.
    std::string src = Lines(bytes).at(static_cast<std::size_t>(line - 1));
    std::vector<std::string> items;
    std::stringstream ss(src);
    for (std::string it; std::getline(ss, it, ',');) items.push_back(it);
    items.at(static_cast<std::size_t>(item - 1)) = text;
    std::string joined;
    // The comma goes before every item but the first, so the line gets no trailing comma that
    // would read as an extra item.
    for (std::size_t k = 0; k < items.size(); ++k) joined += (k ? "," : "") + items[k];
    return WithLine(bytes, line, joined);
}

// A private folder for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, not a
        // literal. Each test then has a folder of its own, even when tests run in parallel.
        std::string pattern = (fs::temp_directory_path() / "tavolin-file-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // Owner rights come back first, because a test may have taken write permission from the folder
    // and its entries could then not be deleted. The error_code overloads report failures without
    // throwing from the destructor.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const char* name) const { return path_ / name; }
    const fs::path& path() const { return path_; }
    // Lists files and folders directly inside, by name only. Directory order is not defined, so
    // callers that expect more than one entry sort the result.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

// ---------------------------------------------------------------------------
// Round trips

TEST(MechanismFile, FixtureWithEveryTableRoundTripsByteForByte) {
    TempDir dir;
    const std::string original = Fixture("every_table.KMA");
    // Loaded from the path, not from the bytes above, so this test covers reading from disk too.
    auto m = std::make_unique<Mechanism>();
    const FileResult loaded = LoadMechanism(*m, (fs::path(TAVOLIN_TEST_DATA) / "every_table.KMA").string());
    ASSERT_TRUE(loaded.Ok) << loaded.Error;

    // Every table is in use, and the text came back whole from GBK.
    EXPECT_EQ(m->Points.count(), 8);
    EXPECT_EQ(m->ArbPoints.count(), 1);
    EXPECT_EQ(m->Bars.count(), 4);
    EXPECT_EQ(m->Sliders.count(), 2);
    EXPECT_EQ(m->BarFixes.count(), 1);
    EXPECT_EQ(m->Gears.count(), 2);
    EXPECT_EQ(m->GearFixes.count(), 1);
    EXPECT_EQ(m->GearMeshes.count(), 1);
    EXPECT_EQ(m->DriverBars.count(), 1);
    EXPECT_EQ(m->DriverSliders.count(), 1);
    EXPECT_EQ(m->DriverGears.count(), 1);
    // Line breaks and half-width commas inside the quoted remark must not end the line or split
    // the item.
    EXPECT_EQ(m->RemarkText, "曲柄滑块与齿轮，测试用\r\n第二行,含半角逗号, 和空格\r\n最后一行");
    // A name that does not follow the "点 4" form, so it can only come from the file and not from
    // the number.
    EXPECT_EQ(m->Points[4].Name, "导轨端");
    EXPECT_EQ(m->Sliders[1].GuideName, "道 3");
    // These two values lie where the file form uses an exponent: 1.5E-07 below 0.0001, and 1E+15
    // from that size up.
    EXPECT_EQ(m->Points[2].Ax, 1.5e-7);
    EXPECT_EQ(m->Points[3].Ax, 1e15);
    // Compared exactly: a literal with these 15 digits must give the same double as the reader
    // gets from the file.
    EXPECT_EQ(m->Bars[2].Angle, -0.244978663126864);
    EXPECT_TRUE(m->Gears[2].IsRelative);
    EXPECT_EQ(m->Gears[2].RefBar, 1);
    EXPECT_EQ(m->BarFixes[1].FixAngle, 0.785398163397448);

    // The copy goes to the temporary folder, so the fixture itself is never written.
    const fs::path out = dir / "copy.KMA";
    const FileResult saved = SaveMechanism(*m, out.string());
    ASSERT_TRUE(saved.Ok) << saved.Error;
    EXPECT_EQ(ReadFileBytes(out), original);
}

// In the old format the first line is already the point count. It serves twice: as the count of 5
// and as the remark text "5".
TEST(MechanismFile, OldFormatLoadsWithItsCountAsRemarkAndSavesWithARemarkLine) {
    const std::string old = Fixture("old_format.KMA");
    auto m = std::make_unique<Mechanism>();
    const FileResult r = MechanismFromBytes(*m, old);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(m->Points.count(), 5);
    EXPECT_EQ(m->RemarkText, "5");
    EXPECT_EQ(m->ArbPoints.count(), 2);
    EXPECT_EQ(m->Bars.count(), 3);
    EXPECT_EQ(m->Bars[2].Length, 111.803398874989);
    EXPECT_EQ(m->DriverBars.count(), 1);
    EXPECT_EQ(m->DriverBars[1], 1);
    // The new file is the old one under a remark line holding "@" and "5".
    EXPECT_EQ(Saved(*m), "\"@5\"\r\n" + old);
}

TEST(MechanismFile, EmptyModelWritesRemarkAndElevenZeroCounts) {
    auto m = std::make_unique<Mechanism>();
    std::string zeros;
    // One count for each table, in file order, with no records between them.
    for (int k = 0; k < 11; ++k) zeros += "0\r\n";
    EXPECT_EQ(Saved(*m), "\"@\"\r\n" + zeros);
    m->RemarkText = "备注";
    // The @ marks the line as a remark and is not part of the text, so an empty remark still
    // writes it.
    EXPECT_EQ(Saved(*m), "\"@" + Gbk("备注") + "\"\r\n" + zeros);

    auto back = std::make_unique<Mechanism>();
    // A remark is set beforehand to show that loading an empty one clears the old text.
    back->RemarkText = "旧的";
    ASSERT_TRUE(MechanismFromBytes(*back, "\"@\"\r\n" + zeros).Ok);
    EXPECT_EQ(back->RemarkText, "");
}

TEST(MechanismFile, ChineseTextRemarkLineBreaksAndQuotesComeBack) {
    auto m = std::make_unique<Mechanism>();
    // Mixes CR LF with a lone LF, and puts an @ inside the text, where it must not be taken for
    // the marker.
    m->RemarkText = "第一行,有逗号\r\n第二行\n\"引号\"和@";
    PointRec p;
    p.Id = 1;
    p.Name = "点 1";
    // In binary this sum is slightly above 0.3. The writer's 15 digits round it to "0.3", which is
    // looked for below.
    p.X = 0.1 + 0.2;
    p.Y = -1.5e-7;
    p.IsJoint = true;
    m->Points.append(p);
    // The same record is reused, so the second point keeps Y and IsJoint from the first.
    p.Id = 2;
    p.Name = "名\"字\"";
    p.X = 2.0 / 3;
    m->Points.append(p);

    const std::string once = Saved(*m);
    // A double quote inside an item is stored as the full-width quote.
    EXPECT_NE(once.find(Gbk("名＂字＂")), std::string::npos);
    // The commas on both sides make this match whole neighbouring items, X followed by Y, and not
    // a part of a longer number.
    EXPECT_NE(once.find(",0.3,-1.5E-07,"), std::string::npos);
    EXPECT_NE(once.find(",0.666666666666667,"), std::string::npos);

    auto back = std::make_unique<Mechanism>();
    const FileResult r = MechanismFromBytes(*back, once);
    ASSERT_TRUE(r.Ok) << r.Error;
    // Both kinds of line break return unchanged, but the quotes stay full-width: loading does not
    // turn them back.
    EXPECT_EQ(back->RemarkText, "第一行,有逗号\r\n第二行\n＂引号＂和@");
    EXPECT_EQ(back->Points[1].Name, "点 1");
    EXPECT_EQ(back->Points[2].Name, "名＂字＂");
    // The quotes are replaced on the first save only, so from then on the file is stable.
    EXPECT_EQ(Saved(*back), once);
}

TEST(MechanismFile, ReaderAcceptsEveryNumberFormAndLineEnd) {
    // LF line ends, numbers without leading zero or with a bare point, 'e' and
    // 'D' exponents, numeric and lower-case Booleans, blanks around items.
    const std::string text =
        "\"@\"\n2\n"
        "1,\"a\",.5,5.,1.5e-7,1D+02,-0,+3,-1,0,#true#\n"
        "2, \"b\" ,-.25,1E5,0,0,0,0,7,#False#,0\n"
        "0\n1\n"
        "1,\"c\",1,2,1,0,0,0,#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#,#FALSE#,#FALSE#\n"
        "0\n0\n0\n0\n0\n0\n0\n0\n";
    auto m = std::make_unique<Mechanism>();
    const FileResult r = MechanismFromBytes(*m, text);
    ASSERT_TRUE(r.Ok) << r.Error;
    const PointRec& a = m->Points[1];
    EXPECT_EQ(a.X, 0.5);
    EXPECT_EQ(a.Y, 5);
    EXPECT_EQ(a.Vx, 1.5e-7);
    // D is read as an exponent mark like E, so 1D+02 is 100.
    EXPECT_EQ(a.Vy, 100);
    EXPECT_EQ(a.Ax, 0);
    EXPECT_EQ(a.Ay, 3);
    // The three flags of this line are written -1, 0 and #true#, one form each.
    EXPECT_TRUE(a.Known);
    EXPECT_FALSE(a.IsJoint);
    EXPECT_TRUE(a.IsFixed);
    // The blanks stand outside the quotes and are dropped, so the name is just "b".
    EXPECT_EQ(m->Points[2].Name, "b");
    EXPECT_EQ(m->Points[2].X, -0.25);
    EXPECT_EQ(m->Points[2].Y, 1e5);
    EXPECT_TRUE(m->Points[2].Known);  // any non-zero value is true
    EXPECT_FALSE(m->Points[2].IsJoint);
    EXPECT_EQ(m->Bars[1].EndB, 2);
}

// Loading treats three groups differently: stored fields take the file's values, record fields the
// file does not hold go back to zero or false, and settings outside the tables stay as the user
// left them.
TEST(MechanismFile, LoadingReplacesStoredFieldsClearsUnstoredOnesAndKeepsScalars) {
    const std::string every = Fixture("every_table.KMA");
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, every).Ok);
    // Set on records the fixture fills again, so the second load has to clear them even though it
    // rewrites the same rows.
    m->Gears[2].RelAlpha = 0.75;
    m->Gears[2].Confirmed = true;
    m->ArbPoints[1].Confirmed = true;
    m->TimeStep = 0.125;
    m->ReciprocatingMode = true;
    m->MaxDriverSpeed = 6;

    ASSERT_TRUE(MechanismFromBytes(*m, every).Ok);
    EXPECT_EQ(m->Gears[2].RelAlpha, 0);
    EXPECT_FALSE(m->Gears[2].Confirmed);
    EXPECT_FALSE(m->ArbPoints[1].Confirmed);
    EXPECT_EQ(m->TimeStep, 0.125);
    EXPECT_TRUE(m->ReciprocatingMode);
    EXPECT_EQ(m->MaxDriverSpeed, 6);

    // A smaller mechanism leaves no record of the larger one behind its counts.
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
    // The count alone would hide leftovers, so the next two checks read beyond the new counts:
    // gear 2 with no gears, point 8 with five points. Old values there could reappear when a table
    // grows again.
    EXPECT_EQ(m->Gears.count(), 0);
    EXPECT_EQ(m->Gears[2].Radius, 0);
    EXPECT_EQ(m->Points[8].Name, "");
}

// ---------------------------------------------------------------------------
// Malformed files

struct BadFile {
    const char* what;
    // A std::string and not a char pointer, because some cases hold a NUL in the middle.
    std::string bytes;
    int line;             // expected error line
    // Only a part of the message, chosen to show that the intended check refused the file and not
    // another one on the same line.
    const char* mention;  // expected part of the message
};

// Line map of every_table.KMA: 1-3 remark, 4 point count, 5-12 points, 13-14
// arbitrary points, 15-19 bars, 20-22 sliders, 23-24 bar fixes, 25-27 gears,
// 28-29 gear fixes, 30-31 meshes, 32-33 driving bars, 34-35 driving sliders,
// 36-37 driving gears.
std::vector<BadFile> BadFiles() {
    // The cases start from a file that loads and change one place, so the change alone can cause
    // the refusal.
    const std::string f = Fixture("every_table.KMA");
    // 0xFF cannot begin a GBK character. The rest of the line has its full eleven items, so only
    // the name is at fault.
    const std::string badGbk = "1,\"\xFF\xFE\",0,0,0,0,0,0,#TRUE#,#TRUE#,#TRUE#";
    return {
        {"empty file", "", 1, "空"},
        {"first line neither remark nor count", "\"abc\"\r\n0\r\n", 1, "不是机械运动分析文件"},
        {"count above capacity", WithLine(f, 4, "301"), 4, "超过上限 300"},
        {"old-format count above capacity", "301\r\n", 1, "超过上限 300"},
        {"driver count above capacity", WithLine(f, 32, "101"), 32, "超过上限 100"},
        {"negative count", WithLine(f, 4, "-1"), 4, "负数"},
        {"count not a number", WithLine(f, 4, Gbk("八")), 4, "读到的是“八”"},
        {"count larger than the records", WithLine(f, 4, "9"), 13, "只有 1 项"},
        {"unreadable number", WithItem(f, 6, 3, "1O0.5"), 6, "第 3 项应为数值"},
        {"unreadable Boolean", WithItem(f, 6, 9, "#MAYBE#"), 6, "第 9 项"},
        {"unreadable integer", WithItem(f, 16, 3, "1.5"), 16, "第 3 项应为整数"},
        {"too few items", WithLine(f, 6, "2,\"x\",1,2"), 6, "只有 4 项"},
        {"too many items", WithItem(f, 14, 4, "1,1"), 14, "却有 5 项"},
        {"invalid GBK in a name", WithLine(f, 5, badGbk), 5, "GBK"},
        {"bar end beyond the points", WithItem(f, 16, 3, "9"), 16, "1 到 8"},
        {"bar end 0", WithItem(f, 16, 4, "0"), 16, "1 到 8"},
        {"point Id beyond the points", WithItem(f, 7, 1, "9"), 7, "点 3"},
        {"arbitrary point without bar", WithItem(f, 14, 2, "0"), 14, "1 到 4"},
        {"arbitrary point on a missing bar", WithItem(f, 14, 2, "5"), 14, "1 到 4"},
        {"slider guide beyond the bars", WithItem(f, 21, 9, "5"), 21, "0 到 4"},
        {"slider point 0", WithItem(f, 22, 4, "0"), 22, "滑块 2"},
        {"bar fix far point beyond the points", WithItem(f, 24, 6, "9"), 24, "固联 1"},
        {"gear centre beyond the points", WithItem(f, 26, 2, "9"), 26, "齿轮 1"},
        {"relative gear's bar beyond the bars", WithItem(f, 27, 9, "5"), 27, "0 到 4"},
        {"gear fix on a missing gear", WithItem(f, 29, 2, "3"), 29, "1 到 2"},
        {"mesh with a missing gear", WithItem(f, 31, 2, "3"), 31, "1 到 2"},
        {"driving bar beyond the bars", WithLine(f, 33, "5"), 33, "1 到 4"},
        {"driving slider 0", WithLine(f, 35, "0"), 35, "1 到 2"},
        {"driving gear beyond the gears", WithLine(f, 37, "3"), 37, "1 到 2"},
        {"reference into an empty table", WithLine(Fixture("old_format.KMA"), 22, "1\r\n1"), 23, "没有齿轮"},
        {"blank line", WithLine(f, 30, ""), 30, "空行"},
        {"file cut inside a name", Join(Lines(f), 4) + "1,\"" + Gbk("点"), 5, "引号没有结束"},
        {"content after the last table", f + "1\r\n", 38, "多余"},
        {"text after a closing quote", WithItem(f, 5, 2, "\"x\"y"), 5, "多余的字符"},
        // Places, sizes and angles beyond what can be drawn and analysed.
        {"coordinate beyond the bound", WithItem(f, 6, 3, "1.5E+09"), 6, "第 3 项（X）超出范围：绝对值不能超过 1000000000"},
        {"bar angle beyond the bound", WithItem(f, 17, 6, "8.9E+39"), 17, "第 6 项（Angle）超出范围"},
        {"negative length beyond the bound", WithItem(f, 16, 5, "-2E+09"), 16, "（Length）超出范围"},
        {"slider position beyond the bound", WithItem(f, 21, 5, "1E+10"), 21, "（Position）超出范围"},
        {"arbitrary point distance beyond the bound", WithItem(f, 14, 3, "-1E+300"), 14, "（Distance）"},
        {"bar fix angle beyond the bound", WithItem(f, 24, 1, "4E+09"), 24, "（FixAngle）"},
        {"gear radius beyond the bound", WithItem(f, 26, 5, "1E+12"), 26, "（Radius）"},
        // A NUL: refused in any quoted item, shown as an escape elsewhere.
        {"NUL in a name", WithItem(f, 5, 2, std::string("\"a\0b\"", 5)), 5, "第 2 项（名称）含有空字符（\\0）"},
        {"NUL in a guide name", WithItem(f, 22, 10, std::string("\"x\0\"", 4)), 22, "（导路名称）含有空字符"},
        {"NUL in the remark", WithLine(f, 2, std::string("ab\0cd", 5)), 1, "备注含有空字符（\\0）"},
        {"NUL in a number", WithItem(f, 6, 3, std::string("1\0x", 3)), 6, "读到的是“1\\0x”。"},
    };
}

TEST(MechanismFile, MalformedFilesAreRefusedWithTheLineAndLeaveTheMechanismUntouched) {
    // The mechanism comes from a different fixture than the bad files, so even one record taken
    // over from them would change the saved bytes.
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
    m->RemarkText = "原来的备注";
    // This flag is not stored in the file, so comparing saved bytes cannot show its loss. It is
    // checked separately in the loop.
    m->ArbPoints[1].Confirmed = true;
    const std::string before = Saved(*m);

    for (const BadFile& c : BadFiles()) {
        SCOPED_TRACE(c.what);
        const FileResult r = MechanismFromBytes(*m, c.bytes);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Line, c.line) << r.Error;
        // The line must stand in the text the user reads as well as in the Line field.
        EXPECT_NE(r.Error.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(c.mention), std::string::npos) << r.Error;
        // Whatever bytes the file holds, the message is printable text.
        EXPECT_EQ(r.Error.find('\0'), std::string::npos) << r.Error;
        // All cases share this mechanism, so a load that damages it also fails the cases after it.
        EXPECT_EQ(Saved(*m), before);
        EXPECT_TRUE(m->ArbPoints[1].Confirmed);
    }
}

TEST(MechanismFile, TruncationAtEveryLineIsRefusedWithTheMechanismUntouched) {
    const std::vector<std::string> lines = Lines(Fixture("every_table.KMA"));
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
    const std::string before = Saved(*m);
    // The remark of every_table.KMA covers this many physical lines.
    constexpr std::size_t kRemarkLines = 3;
    for (std::size_t kept = 0; kept < lines.size(); ++kept) {
        SCOPED_TRACE("lines kept: " + std::to_string(kept));
        const FileResult r = MechanismFromBytes(*m, Join(lines, kept));
        EXPECT_FALSE(r.Ok);
        // Inside the remark the quote is left open on line 1; later the first
        // missing line is named.
        EXPECT_EQ(r.Line, kept < kRemarkLines ? 1 : static_cast<int>(kept) + 1) << r.Error;
        EXPECT_EQ(Saved(*m), before);
    }
}

// Every byte of a valid file replaced by each character that matters to the
// reader: the load either succeeds in full or fails naming a line of the file,
// and a failure leaves the mechanism as it was.
TEST(MechanismFile, EverySingleByteCorruptionLoadsWholeOrNotAtAll) {
    const std::string f = Fixture("every_table.KMA");
    // Taken from the undamaged file and used below as the limit for reported lines.
    const int lines = static_cast<int>(Lines(f).size());
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
    const std::string before = Saved(*m);
    for (std::size_t k = 0; k < f.size(); ++k) {
        // The separators and quotes shift items and lines, 9 and - alter counts and references, x
        // spoils numbers, and 0xB5 is a GBK lead byte that can swallow the byte after it.
        for (char c : {',', '"', '\r', '\n', '@', '9', '-', 'x', '\xB5'}) {
            if (f[k] == c) continue;
            std::string bad = f;
            bad[k] = c;
            const FileResult r = MechanismFromBytes(*m, bad);
            // Some changes still give a valid file, such as another digit in a coordinate. The
            // load has then replaced the mechanism, so the old fixture is loaded again to make
            // `before` valid for the next round.
            if (r.Ok) {
                ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
                continue;
            }
            ASSERT_GE(r.Line, 1) << "byte " << k << ": " << r.Error;
            // One more than the line count is allowed, because a file that ends too early is
            // reported on the line after its last.
            ASSERT_LE(r.Line, lines + 1) << "byte " << k << ": " << r.Error;
            // Fatal, because this runs several times for each byte of the file and one broken load
            // would repeat its failure through all later rounds.
            ASSERT_EQ(Saved(*m), before) << "byte " << k;
        }
    }
}

TEST(MechanismFile, ReferencesThatMeanNoneOrAreNotFollowedAreAccepted) {
    const std::string f = Fixture("every_table.KMA");
    // 0 stands for no reference in the guide and reference bar items. An Id may differ from the
    // record's position for sliders and gears, and an absolute gear's reference bar is not
    // checked, so 99 passes there but not for a relative gear.
    const std::pair<const char*, std::string> good[] = {
        {"slider not on a guide", WithItem(f, 22, 9, "0")},
        {"slider Id not renumbered", WithItem(f, 21, 2, "99")},
        {"gear Id not renumbered", WithItem(f, 26, 1, "99")},
        {"absolute gear's stale reference bar", WithItem(f, 26, 9, "99")},
        {"relative gear without reference bar", WithItem(f, 27, 9, "0")},
        {"remark marked by an @ further in", WithLine(f, 1, "\"x@" + Lines(f)[0].substr(2))},
    };
    // A new mechanism for each case, so no case depends on what an earlier one loaded.
    for (const auto& [what, bytes] : good) {
        auto m = std::make_unique<Mechanism>();
        const FileResult r = MechanismFromBytes(*m, bytes);
        EXPECT_TRUE(r.Ok) << what << ": " << r.Error;
    }
}

TEST(MechanismFile, MissingOrUnreadableFileIsAnErrorAndChangesNothing) {
    TempDir dir;
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("old_format.KMA")).Ok);
    const std::string before = Saved(*m);

    FileResult r = LoadMechanism(*m, (dir / "none.KMA").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Line, 0);
    EXPECT_NE(r.Error.find("找不到文件"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("none.KMA"), std::string::npos) << r.Error;

    // A folder can exist and even be opened, so it needs its own message instead of being reported
    // as missing.
    r = LoadMechanism(*m, dir.path().string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("文件夹"), std::string::npos) << r.Error;
    EXPECT_EQ(Saved(*m), before);
}

// ---------------------------------------------------------------------------
// Saving

TEST(MechanismFile, TextGbkCannotHoldIsAnErrorNamingTheFieldAndWritesNothing) {
    TempDir dir;
    const fs::path path = dir / "m.KMA";
    const std::string existing = Fixture("old_format.KMA");
    // A valid file is already at the target, so a save that opens it before checking the texts
    // would be seen to damage it.
    WriteBytes(path, existing);

    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, existing).Ok);
    // GBK has no code for this character. The message must give both the field and the character,
    // so the user can find it.
    m->Points[2].Name = "点😀";
    FileResult r = SaveMechanism(*m, path.string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("点 2 的名称"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("😀"), std::string::npos) << r.Error;

    // The name is repaired first, so that the remark is the only thing left to refuse.
    m->Points[2].Name = "点 2";
    m->RemarkText = "한국어";
    r = SaveMechanism(*m, path.string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("备注"), std::string::npos) << r.Error;

    m->RemarkText.clear();
    // NaN cannot be stored as a number the reader accepts, so the save is refused with the bar and
    // field named.
    m->Bars[1].Length = std::numeric_limits<double>::quiet_NaN();
    r = SaveMechanism(*m, path.string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("杆 1 的 Length"), std::string::npos) << r.Error;

    // Checked once after three refused saves: the old bytes are still there and no temporary file
    // lies beside them.
    EXPECT_EQ(ReadFileBytes(path), existing);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.KMA"});
}

// What the loader would refuse is never written: a NUL in a text, a place,
// size or angle beyond 1E+09.
TEST(MechanismFile, ValuesTheLoaderRefusesAreNotSaved) {
    TempDir dir;
    const fs::path path = dir / "m.KMA";
    const std::string existing = Fixture("every_table.KMA");
    WriteBytes(path, existing);
    struct Case {
        const char* mention;
        // Makes one field unsaveable in a mechanism that is otherwise valid.
        std::function<void(Mechanism&)> change;
    };
    // The bound applies to the absolute value: 2e9 is twice the limit, and -8.9e39 is refused
    // although it is far below +1E+09.
    const Case cases[] = {
        {"点 2 的名称含有空字符（\\0）", [](Mechanism& m) { m.Points[2].Name = std::string("a\0b", 3); }},
        {"备注含有空字符", [](Mechanism& m) { m.RemarkText = std::string("\0", 1); }},
        {"点 3 的 X 超出范围：绝对值不能超过 1000000000（2000000000）",
         [](Mechanism& m) { m.Points[3].X = 2e9; }},
        {"杆 2 的 Angle 超出范围", [](Mechanism& m) { m.Bars[2].Angle = -8.9e39; }},
        {"齿轮 1 的 Radius 超出范围", [](Mechanism& m) { m.Gears[1].Radius = 1e10; }},
    };
    for (const Case& c : cases) {
        auto m = std::make_unique<Mechanism>();
        // Loaded anew for each case; otherwise the first bad value would remain and hide the later
        // ones.
        ASSERT_TRUE(MechanismFromBytes(*m, existing).Ok);
        c.change(*m);
        const FileResult r = SaveMechanism(*m, path.string());
        EXPECT_FALSE(r.Ok) << c.mention;
        EXPECT_NE(r.Error.find(c.mention), std::string::npos) << r.Error;
        // The NUL has to appear as the two characters \0, since a real one would cut the message
        // short wherever it is shown as a C string.
        EXPECT_EQ(r.Error.find('\0'), std::string::npos) << r.Error;
    }
    EXPECT_EQ(ReadFileBytes(path), existing);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.KMA"});
}

TEST(MechanismFile, FailedSaveLeavesTheExistingFileIntact) {
    TempDir dir;
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("every_table.KMA")).Ok);

    // The target is a folder.
    const fs::path folder = dir / "folder.KMA";
    // The folder has the name of a mechanism file, so only its type can stop the save.
    fs::create_directory(folder);
    FileResult r = SaveMechanism(*m, folder.string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("folder.KMA"), std::string::npos) << r.Error;
    // The save must not remove or replace the folder to make room for the file.
    EXPECT_TRUE(fs::is_directory(folder));

    // The folder of the target does not exist.
    r = SaveMechanism(*m, (dir / "missing" / "m.KMA").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("不存在"), std::string::npos) << r.Error;

    // The disk fills up half way: the file-size limit makes the write fail
    // after the first bytes (as root too, unlike permissions).
    const fs::path path = dir / "m.KMA";
    // Different from the mechanism being saved, so even a partial overwrite would change the
    // bytes.
    const std::string existing = Fixture("old_format.KMA");
    WriteBytes(path, existing);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing beyond the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write returns an error, as a full disk would.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Copied to keep the hard limit. Only the soft one is lowered, so it can be raised again
    // without special rights.
    rlimit small = old;
    // Fewer bytes than the file needs, so the write starts and then fails part way.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. Limit and handler apply to the whole process, so both are
    // restored before any check, whose output might itself go to a file.
    r = SaveMechanism(*m, path.string());
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("无法保存文件"), std::string::npos) << r.Error;
    EXPECT_EQ(ReadFileBytes(path), existing);

    // A folder that cannot be written (permissions do not bind root).
    if (::geteuid() != 0) {
        // Write permission on the folder is what creating, renaming or deleting an entry needs.
        // The file's own mode stays as it was.
        fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        r = SaveMechanism(*m, path.string());
        // Restored before the checks, so a failure cannot leave the folder locked for the steps
        // below.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Error.find("没有权限"), std::string::npos) << r.Error;
        EXPECT_EQ(ReadFileBytes(path), existing);
    }

    // No temporary file is left behind.
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    // Covers all the failed saves above together: just the folder and the untouched file remain.
    EXPECT_EQ(entries, (std::vector<std::string>{"folder.KMA", "m.KMA"}));
}

TEST(MechanismFile, SaveReplacesTheFileKeepingItsModeAndSymbolicLink) {
    TempDir dir;
    auto m = std::make_unique<Mechanism>();
    ASSERT_TRUE(MechanismFromBytes(*m, Fixture("every_table.KMA")).Ok);
    const fs::path real = dir / "real.KMA";
    const fs::path link = dir / "link.KMA";
    WriteBytes(real, "old");
    // Mode 0640 differs from the usual 0644 of a new file and from the 0600 of a typical temporary
    // file, so a mode that was not carried over shows.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative and is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real.KMA", link);

    const FileResult r = SaveMechanism(*m, link.string());
    ASSERT_TRUE(r.Ok) << r.Error;
    // Renaming a new file over the given path would replace the link itself and leave real.KMA
    // with its old content, so the save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), Fixture("every_table.KMA"));
    // The mask keeps the nine permission bits and drops special ones such as set-group-ID.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    // The save leaves no temporary or backup file behind.
    EXPECT_EQ(entries, (std::vector<std::string>{"link.KMA", "real.KMA"}));
}

}  // namespace
}  // namespace tavolin
