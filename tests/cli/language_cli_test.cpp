// The batch tool's language: every message on stderr in the one language the
// command line, the windows' saved choice or the locale asks for, the CSV on
// stdout the same in both.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "core/model/mechanism_file.h"
#include "mechanism_builder.h"

namespace tavolin::testing {
namespace {

std::string Example(const char* name) { return std::string(TAVOLIN_EXAMPLES_DIR) + "/" + name; }

// The code points of `text`, read as UTF-8.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// A CJK ideograph or CJK punctuation (the full-width forms included).
bool IsChinese(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool HasChinese(const std::string& line) {
    for (char32_t c : CodePoints(line))
        if (IsChinese(c)) return true;
    return false;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class LanguageTool : public AnalyzeTool {
protected:
    // The windows' settings file with `line` in it, under `base`/tavolin.
    void SaveChoice(const std::string& base, const std::string& text) {
        std::filesystem::create_directories(dir_ / base / "tavolin");
        std::ofstream(dir_ / base / "tavolin" / "tavolin.conf") << text;
    }
};

// Where the language comes from, lowest first: the locale (LC_ALL, then
// LC_MESSAGES, then LANG; an English one English, every other Chinese), the
// windows' saved choice, --lang.
TEST_F(LanguageTool, TheLanguageIsTheProgramsChoice) {
    struct Case {
        const char* what;
        std::string env, lang, config;  // config: "xdg:..." or "home:..." settings text
        bool english;
    };
    const Case cases[] = {
        {"no locale at all", "", "", "", false},
        {"the C locale", "LC_ALL=C LANG=C", "", "", false},
        {"an English LANG", "LANG=en_US.UTF-8", "", "", true},
        {"a British LC_MESSAGES", "LC_MESSAGES=en_GB.UTF-8 LANG=zh_CN.UTF-8", "", "", true},
        {"LC_ALL before LANG", "LC_ALL=zh_CN.UTF-8 LANG=en_US.UTF-8", "", "", false},
        {"LC_ALL=C before LANG", "LC_ALL=C LANG=en_US.UTF-8", "", "", false},
        {"a locale without a translation", "LANG=fr_FR.UTF-8", "", "", false},
        {"a Taiwanese locale", "LANG=zh_TW.UTF-8", "", "", false},
        {"an empty LC_ALL is unset", "LC_ALL= LANG=en_US.UTF-8", "", "", true},
        {"the saved choice before the locale", "LANG=zh_CN.UTF-8", "", "xdg:[General]\nlanguage=en\n", true},
        {"the saved Chinese before an English locale", "LANG=en_US.UTF-8", "", "xdg:[General]\nlanguage=zh\n", false},
        {"the saved choice in the home's folder", "LANG=zh_CN.UTF-8", "", "home:[General]\nlanguage=en\n", true},
        {"a key of another section is no choice", "LANG=zh_CN.UTF-8", "",
         "xdg:[General]\nwidth=3\n[Docks]\nlanguage=en\n", false},
        {"an unknown saved value falls to the locale", "LANG=en_US.UTF-8", "", "xdg:[General]\nlanguage=fr\n", true},
        {"--lang before the locale", "LC_ALL=zh_CN.UTF-8", "--lang en", "", true},
        {"--lang= before the saved choice", "LANG=en_US.UTF-8", "--lang=zh", "xdg:[General]\nlanguage=en\n", false},
        {"the last --lang", "", "--lang zh --lang=en", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_ / "xdg");
        std::filesystem::remove_all(dir_ / ".config");
        std::string env = c.env;
        if (c.config.rfind("xdg:", 0) == 0) SaveChoice("xdg", c.config.substr(4));
        if (c.config.rfind("home:", 0) == 0) SaveChoice(".config", c.config.substr(5));
        env += " XDG_CONFIG_HOME='" + (dir_ / "xdg").string() + "'";
        if (c.config.rfind("home:", 0) == 0) env = c.env;  // XDG_CONFIG_HOME unset
        const ToolRun r = Analyze(c.lang + " '" + (dir_ / "none.KMA").string() + "'", env);
        EXPECT_EQ(r.Status, 1);
        const std::string want = c.english ? "tavolin-analyze: " : "tavolin-analyze：";
        EXPECT_EQ(r.Err.rfind(want, 0), 0u) << r.Err;
        EXPECT_EQ(HasChinese(r.Err.substr(want.size())), !c.english) << r.Err;
    }
}

// Each kind of message in each language: the English stderr has no Chinese
// in it, every line of the Chinese one does (no sentence of the tool's own
// left in English), and each holds the expected words of that language.
TEST_F(LanguageTool, EveryMessageIsInTheOneLanguage) {
    Mechanism noGuide;
    {
        MechanismBuilder b(noGuide);
        const int crank = b.AddBar(b.AddFixedPoint(0, 0), b.AddPoint(10, 0));
        b.MakeDriverBar(crank, 1, 0);
        b.AddSliderAtPoint(b.AddPoint(50, 50));
    }
    Mechanism fourBar;
    {
        MechanismBuilder b(fourBar);
        const int crank = b.AddBar(b.AddFixedPoint(50, 30), b.AddPoint(62, 46));
        const int coupler = b.AddBar(fourBar.Bars[crank].EndB, b.AddPoint(110, 82));
        b.AddBar(fourBar.Bars[coupler].EndB, b.AddFixedPoint(110, 30));
        b.MakeDriverBar(crank, 1, 0);
    }
    std::string good;
    ASSERT_TRUE(MechanismToBytes(fourBar, good).Ok);
    // Line 10 is bar 2; its second end points beyond the four points.
    std::vector<std::string> lines = LinesOf(good);
    ASSERT_GT(lines.size(), 10u);
    lines[9] = "2,\"b\",2,99,60,0.64,0,0,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,#FALSE#\r";
    std::string damaged;
    for (const std::string& l : lines) damaged += l + "\n";
    // The crank rocker's bar 4 between the fixed pivots drawn 4 long, given 5.
    Mechanism badLength;
    {
        MechanismBuilder b(badLength);
        const int o = b.AddFixedPoint(0, 0), d = b.AddFixedPoint(4, 0);
        const int crank = b.AddBar(o, b.AddPoint(1, 0));
        const int coupler = b.AddBar(badLength.Bars[crank].EndB, b.AddPoint(4, 3));
        b.AddBar(badLength.Bars[coupler].EndB, d);
        b.MakeDriverBar(crank, 1, 0);
        b.ConfirmBar(b.AddBar(o, d), 5);
    }

    const std::string file = "'" + Example("crank_rocker.KMA") + "'";
    struct Case {
        const char* what;
        std::string args;
        int status;
        std::string chinese, english;  // words each language's stderr holds
    };
    const Case cases[] = {
        {"an unknown option", file + " --fast", 1, "tavolin-analyze：没有 --fast 这个选项\n用法见 tavolin-analyze --help。\n",
         "tavolin-analyze: unknown option --fast\nUsage: "},
        {"a count out of range", file + " --ticks abc", 1, "--ticks 取 0 到 1000000000 之间的整数，而不是“abc”",
         "--ticks takes a whole number from 0 to 1000000000, not \"abc\""},
        {"a missing file", "'" + (dir_ / "none.KMA").string() + "'", 1, "找不到文件“", "was not found"},
        {"a damaged file", "'" + WriteBytes(damaged, "bad.KMA") + "'", 1, "第 10 行（杆 2）：", "Line 10 (Bar 2): "},
        {"a slider on no guide", "'" + Save(noGuide, "no_guide.KMA") + "'", 2, "滑块滑块 1在哪个滑道上？", "Slider 1"},
        {"an exit-3 explanation", "'" + Example("slider_driven.KMA") + "'", 3,
         "tavolin-analyze：第 116 步：运动到极限位置：滑块 1 位置 137.4456；RRR 二级杆组（杆 2、杆 3）",
         "tavolin-analyze: tick 116: "},
        {"a frame check before any limit", "'" + Save(badLength, "bad_length.KMA") + "' --limits", 0,
         "向前：在到达极限位置之前，杆长检查在第 1 步不通过：杆长检查：杆 4 长度 5.000 与两端点距离 4.000",
         "forward: the bar length check fails at tick 1 before any limit: "},
        {"a design refusal", "--design quick-return --time-ratio 1 --frame 40 -o '" + (dir_ / "x.KMA").string() + "'", 2,
         "tavolin-analyze：导杆机构的行程速比系数 K 为 1 时曲柄长度为零：K 必须大于 1。\n", "tavolin-analyze: "},
        {"the force mode refusing an option", file + " --forces --limits", 1, "--forces 不能与 --limits 同用\n",
         "--forces cannot be combined with --limits\nUsage: "},
        {"the force mode at a failed frame", "'" + Example("slider_driven.KMA") + "' --forces --ticks 400", 3,
         "tavolin-analyze：第 116 步：运动到极限位置：", "tavolin-analyze: tick 116: Limit position reached: "},
        {"a wrong design command line", "--design quick-return --time-ratio 1.5 -o x.KMA", 1,
         "quick-return 需要 --frame", "quick-return needs --frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun zh = Analyze("--lang zh " + c.args, "LANG=en_US.UTF-8");
        const ToolRun en = Analyze("--lang en " + c.args, "LANG=zh_CN.UTF-8");
        EXPECT_EQ(zh.Status, c.status) << zh.Err;
        EXPECT_EQ(en.Status, c.status) << en.Err;
        ASSERT_FALSE(zh.Err.empty());
        ASSERT_FALSE(en.Err.empty());
        for (const std::string& line : LinesOf(zh.Err)) EXPECT_TRUE(HasChinese(line)) << line;
        EXPECT_FALSE(HasChinese(en.Err)) << en.Err;
        EXPECT_NE(zh.Err.find(c.chinese), std::string::npos) << zh.Err;
        EXPECT_NE(en.Err.find(c.english), std::string::npos) << en.Err;
        // Only the messages change.
        EXPECT_EQ(zh.Out, en.Out);
    }

    // A wrong --lang is told in the language the environment asks for.
    const ToolRun zh = Analyze(file + " --lang=fr", "LANG=zh_CN.UTF-8");
    const ToolRun en = Analyze(file + " --lang", "LANG=en_US.UTF-8");
    EXPECT_EQ(zh.Status, 1);
    EXPECT_EQ(en.Status, 1);
    EXPECT_EQ(zh.Err, "tavolin-analyze：--lang 取 zh 或 en，而不是“fr”\n用法见 tavolin-analyze --help。\n");
    EXPECT_EQ(en.Err.rfind("tavolin-analyze: --lang needs zh or en\nUsage: ", 0), 0u) << en.Err;
    EXPECT_FALSE(HasChinese(en.Err)) << en.Err;
}

}  // namespace
}  // namespace tavolin::testing
