// Reading the core's texts back into their parts and translating each. The
// messages whose parts are read back are listed here, marked for lupdate
// exactly as the core writes them; the rest are looked up whole.
#include "core/text/translation.h"

#include <cstddef>
#include <string_view>

#include "core/model/engine_messages.h"
#include "core/model/format.h"
#include "core/model/text.h"

// lupdate reads the marks; the compiler sees the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace tavolin {

namespace {

constexpr const char* kCoreTexts = "CoreTexts";
constexpr const char* kMessages = "EngineMessages";
constexpr const char* kNames = "ElementNames";
constexpr const char* kFiles = "FileMessages";
constexpr const char* kLines = "FileLineMessages";
constexpr const char* kRecords = "FileRecordNames";

// The message about a slider on no guide, with the slider's name as %1.
const char* const kSliderWithoutGuide = QT_TRANSLATE_NOOP("EngineMessages", "滑块%1在哪个滑道上？");

// The engine's messages with a number in them: the step of the analysis.
const char* const kNumberedMessages[] = {
    QT_TRANSLATE_NOOP("EngineMessages", "第%1步的杆组不是静定的，不能用本方法进行力分析！"),
};

// The mechanism file's messages about the file as a whole: %1 the path or
// the line, %2 the reason.
const char* const kFileMessages[] = {
    QT_TRANSLATE_NOOP("FileMessages", "找不到文件“%1”。"),
    QT_TRANSLATE_NOOP("FileMessages", "无法打开文件“%1”：%2。"),
    QT_TRANSLATE_NOOP("FileMessages", "“%1”是一个文件夹，不是文件。"),
    QT_TRANSLATE_NOOP("FileMessages", "文件“%1”太大，不是机械运动分析文件。"),
    QT_TRANSLATE_NOOP("FileMessages", "读取文件“%1”时出错：%2。"),
    QT_TRANSLATE_NOOP("FileMessages", "无法保存文件“%1”：%2。"),
    QT_TRANSLATE_NOOP("FileMessages",
                      "第 %1 行：不是机械运动分析文件：第一行应为以“@”开头的备注，或点的个数。"),
    QT_TRANSLATE_NOOP("FileMessages", "第 %1 行：文件是空的，不是机械运动分析文件。"),
    QT_TRANSLATE_NOOP("FileMessages", "第 %1 行：文件在主动齿轮之后还有多余的内容。"),
};
// The reasons a file message gives.
[[maybe_unused]] const char* const kFileReasons[] = {
    QT_TRANSLATE_NOOP("FileMessages", "文件或文件夹不存在"),
    QT_TRANSLATE_NOOP("FileMessages", "没有权限"),
    QT_TRANSLATE_NOOP("FileMessages", "磁盘空间不足"),
    QT_TRANSLATE_NOOP("FileMessages", "超出磁盘配额"),
    QT_TRANSLATE_NOOP("FileMessages", "磁盘是只读的"),
    QT_TRANSLATE_NOOP("FileMessages", "这是一个文件夹"),
    QT_TRANSLATE_NOOP("FileMessages", "路径中有一级不是文件夹"),
    QT_TRANSLATE_NOOP("FileMessages", "文件名太长"),
    QT_TRANSLATE_NOOP("FileMessages", "文件太大"),
    QT_TRANSLATE_NOOP("FileMessages", "读写错误"),
    QT_TRANSLATE_NOOP("FileMessages", "打开的文件太多"),
    QT_TRANSLATE_NOOP("FileMessages", "不是普通文件"),
};
// Any other error number, with the system's own words.
const char* const kSystemError = QT_TRANSLATE_NOOP("FileMessages", "系统错误 %1（%2）");

// The messages about one line: the line and, for a line holding a record,
// the record's name.
const char* const kWithRecord = QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 行（%2）：%3");
const char* const kLineOnly = QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 行：%2");

// What is wrong with the line. The specific forms come before the general
// ones that would also take them ("第 2 项应为整数" before "%1应为整数").
const char* const kLineMessages[] = {
    // The extension sections after the driver tables.
    QT_TRANSLATE_NOOP("FileLineMessages", "扩展部分的标记行应为“#EXTENSION,名称,版本”，读到的是“%1”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "扩展部分“%1”的版本应为正整数，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "扩展部分“%1”没有结束行“#END”，文件不完整。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "力学数据（dynamics）出现了两次。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "文件在扩展部分之后还有多余的内容。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "力学数据中不认识的记录“%1”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "记录“%1”应有 %2 项，读到 %3 项。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项：%2 %3 不存在。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项：%2不能为负数。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项的长度单位应为 mm、cm 或 m，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项：时间单位必须大于零。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项：压力角应在 0 到 π/2 之间。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项应为 bar 或 gear，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项的引号没有结束，文件不完整。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项的引号之后有多余的字符。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项应为整数，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项应为数值，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项应为 #TRUE# 或 #FALSE#，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项不是有效的 GBK 文字。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项指向%2，但文件中没有%3。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 项的%2编号 %3 不在 %4 到 %5 之间。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "应有 %1 项，只有 %2 项。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "应有 %1 项，却有 %2 项。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "这一行应只有%1一项，却有 %2 项。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "备注不是有效的 GBK 文字。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "文件不完整，缺少%1。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "空行，这里应为%1。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "%1应为整数，读到的是“%2”。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "%1不能为负数（%2）。"),
    QT_TRANSLATE_NOOP("FileLineMessages", "%1 %2 超过上限 %3。"),
};

// The names of what a line holds: the count lines, the remark, a record's
// data; and the kind words a reference names.
[[maybe_unused]] const char* const kParts[] = {
    QT_TRANSLATE_NOOP("FileLineMessages", "点的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "任意点的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "杆的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "滑块的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "杆杆固联的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "齿轮的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "齿轮固联的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "齿轮啮合的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "主动杆的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "主动滑块的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "主动齿轮的个数"),
    QT_TRANSLATE_NOOP("FileLineMessages", "备注"),
    QT_TRANSLATE_NOOP("FileLineMessages", "点"),
    QT_TRANSLATE_NOOP("FileLineMessages", "杆"),
    QT_TRANSLATE_NOOP("FileLineMessages", "滑块"),
    QT_TRANSLATE_NOOP("FileLineMessages", "齿轮"),
    QT_TRANSLATE_NOOP("FileLineMessages", "啮合"),
    QT_TRANSLATE_NOOP("FileLineMessages", "质量"),
    QT_TRANSLATE_NOOP("FileLineMessages", "转动惯量"),
    QT_TRANSLATE_NOOP("FileLineMessages", "工作阻力"),
};
// The records of the tables beyond points, bars, sliders and gears, named as
// elements are: the word, then the number.
[[maybe_unused]] const char* const kRecordWords[] = {
    QT_TRANSLATE_NOOP("FileRecordNames", "任意点"),
    QT_TRANSLATE_NOOP("FileRecordNames", "固联"),
    QT_TRANSLATE_NOOP("FileRecordNames", "齿轮固联"),
    QT_TRANSLATE_NOOP("FileRecordNames", "啮合"),
    QT_TRANSLATE_NOOP("FileRecordNames", "主动杆"),
    QT_TRANSLATE_NOOP("FileRecordNames", "主动滑块"),
    QT_TRANSLATE_NOOP("FileRecordNames", "主动齿轮"),
};
// The kind words of element names.
[[maybe_unused]] const char* const kKindWords[] = {
    QT_TRANSLATE_NOOP("ElementNames", "点"),
    QT_TRANSLATE_NOOP("ElementNames", "杆"),
    QT_TRANSLATE_NOOP("ElementNames", "道"),
    QT_TRANSLATE_NOOP("ElementNames", "滑块"),
    QT_TRANSLATE_NOOP("ElementNames", "齿轮"),
};
// A record's line: its element's name as %1.
const char* const kRecordData = QT_TRANSLATE_NOOP("FileLineMessages", "%1 的数据");

// `text` read against `message` with %1..%9 in it: the parts in their order,
// or false. Greedy parts take as much as they can (a path holding the
// message's own words), lazy ones as little; `anyChar` lets a part hold a
// line break.
struct Pattern {
    std::vector<std::string> literals;  // one more than the parts
};

Pattern Split(std::string_view message) {
    Pattern p;
    std::string piece;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '%' && i + 1 < message.size() && message[i + 1] >= '1' && message[i + 1] <= '9') {
            p.literals.push_back(piece);
            piece.clear();
            ++i;
            continue;
        }
        piece += message[i];
    }
    p.literals.push_back(piece);
    return p;
}

bool MatchFrom(const Pattern& p, std::size_t k, std::string_view text, std::size_t at, bool greedy,
               bool anyChar, std::vector<std::string>& parts) {
    const std::string& lit = p.literals[k];
    if (at > text.size() || text.size() - at < lit.size() || text.compare(at, lit.size(), lit) != 0)
        return false;
    at += lit.size();
    if (k + 1 == p.literals.size()) return at == text.size();
    // The longest part a line break does not end.
    std::size_t most = text.size() - at;
    if (!anyChar) {
        const std::size_t nl = text.find('\n', at);
        if (nl != std::string_view::npos) most = nl - at;
    }
    for (std::size_t n = 0; n <= most; ++n) {
        const std::size_t len = greedy ? most - n : n;
        parts.emplace_back(text.substr(at, len));
        if (MatchFrom(p, k + 1, text, at + len, greedy, anyChar, parts)) return true;
        parts.pop_back();
    }
    return false;
}

bool Matches(const char* message, std::string_view text, bool greedy, bool anyChar,
             std::vector<std::string>& parts) {
    parts.clear();
    return MatchFrom(Split(message), 0, text, 0, greedy, anyChar, parts);
}

// The whole-file messages' parts: greedy, on one line.
bool FileMatch(const char* message, std::string_view text, std::vector<std::string>& parts) {
    return Matches(message, text, true, false, parts);
}
// A line's messages' parts: as little as fits, across line breaks.
bool LineMatch(const char* message, std::string_view text, std::vector<std::string>& parts) {
    return Matches(message, text, false, true, parts);
}

// The slider's name when `text` is the core's message about a slider on no
// guide: the parts of that message around the name come from the core itself.
bool SliderNameIn(const std::string& text, std::string& name) {
    static const std::string marker = "\x01";
    static const std::string whole = SliderWithoutGuideMessage(marker).Text;
    static const std::string before = whole.substr(0, whole.find(marker));
    static const std::string after = whole.substr(whole.find(marker) + marker.size());
    if (text.size() < before.size() + after.size()) return false;
    if (text.compare(0, before.size(), before) != 0) return false;
    if (text.compare(text.size() - after.size(), after.size(), after) != 0) return false;
    name = text.substr(before.size(), text.size() - before.size() - after.size());
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The kind word at `at` of an editor's name, then a blank and the number or
// the number's minus sign: the length of the whole name, 0 when none starts
// there. The number runs as far as its digits go.
std::size_t EditorNameAt(std::string_view text, std::size_t at, std::string_view& word) {
    for (std::string_view w : {kPointWord, kBarWord, kTrackWord, kSliderWord, kGearWord}) {
        if (text.compare(at, w.size(), w) != 0) continue;
        std::size_t i = at + w.size();
        if (i >= text.size() || (text[i] != ' ' && text[i] != '-')) continue;
        std::size_t digits = i + 1;
        while (digits < text.size() && IsDigit(text[digits])) ++digits;
        if (digits == i + 1) continue;
        word = w;
        return digits - at;
    }
    return 0;
}

// The code point that ends just before `at` in UTF-8 `text`.
char32_t CodePointBefore(std::string_view text, std::size_t at) {
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    char32_t c = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = start + 1; i < at; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

// A letter or a digit: a name glued to one is part of a longer word. Beyond
// ASCII, the scripts a mechanism's texts are written in: Latin, Greek,
// Cyrillic, the CJK ideographs, kana and Hangul, and the full-width letters.
bool IsWordChar(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F && c != 0x37E && c != 0x387) ||
           (c >= 0x3040 && c <= 0x30FF && c != 0x30FB) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x20000 && c <= 0x2FFFF);
}

std::string KindWord(std::string_view word, const Translator& tr) {
    return tr.translate(kNames, std::string(word));
}

// A record's name: an element's with its kind word, another table's record
// ("固联 2") with its table's word.
std::string RecordName(const std::string& name, const Translator& tr) {
    std::string_view word;
    if (EditorNameAt(name, 0, word) == name.size() && !name.empty())
        return KindWord(word, tr) + name.substr(word.size());
    std::size_t digits = name.size();
    while (digits > 0 && IsDigit(name[digits - 1])) --digits;
    if (digits == name.size() || digits < 2) return name;
    const char sep = name[digits - 1];
    if (sep != ' ' && sep != '-') return name;
    const std::string head = name.substr(0, digits - 1);
    if (head.find_first_of(" \t\n\r\f\v") != std::string::npos) return name;
    return tr.translate(kRecords, head) + name.substr(digits - 1);
}

// A part of a line's message: a number or a text read from the file as it
// is, a table's name or kind word translated, a record's name.
std::string Part(const std::string& part, const Translator& tr) {
    std::vector<std::string> inner;
    if (LineMatch(kRecordData, part, inner))
        return FillArguments(tr.translate(kLines, kRecordData), {RecordName(inner[0], tr)});
    const std::string translated = tr.translate(kLines, part);
    if (translated != part) return translated;
    return RecordName(part, tr);
}

std::string LineMessage(const std::string& text, const Translator& tr) {
    std::vector<std::string> parts;
    for (const char* message : kLineMessages) {
        if (!LineMatch(message, text, parts)) continue;
        for (std::string& p : parts) p = Part(p, tr);
        return FillArguments(tr.translate(kLines, message), parts);
    }
    return text;
}

}  // namespace

std::string FillArguments(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) out += args[n];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string TranslateEngineText(const std::string& text, const Translator& tr) {
    std::string slider;
    if (SliderNameIn(text, slider))
        return FillArguments(tr.translate(kMessages, kSliderWithoutGuide), {TranslateElementName(slider, tr)});
    std::vector<std::string> parts;
    for (const char* message : kNumberedMessages)
        if (LineMatch(message, text, parts)) return FillArguments(tr.translate(kMessages, message), parts);
    return tr.translate(kMessages, text);
}

std::string TranslateFileReason(const std::string& reason, const Translator& tr) {
    std::vector<std::string> parts;
    if (FileMatch(kSystemError, reason, parts))
        return FillArguments(tr.translate(kFiles, kSystemError), parts);
    return tr.translate(kFiles, reason);
}

std::string TranslateFileError(const std::string& error, const Translator& tr) {
    std::vector<std::string> parts;
    for (const char* message : kFileMessages) {
        if (!FileMatch(message, error, parts)) continue;
        if (parts.size() > 1) parts[1] = TranslateFileReason(parts[1], tr);
        return FillArguments(tr.translate(kFiles, message), parts);
    }
    std::string line;
    if (TranslateFileLine(error, tr, line)) return line;
    return error;
}

bool TranslateFileLine(const std::string& text, const Translator& tr, std::string& shown) {
    std::vector<std::string> parts;
    if (LineMatch(kWithRecord, text, parts) && parts.size() == 3) {
        shown = FillArguments(tr.translate(kLines, kWithRecord),
                              {parts[0], RecordName(parts[1], tr), LineMessage(parts[2], tr)});
        return true;
    }
    if (LineMatch(kLineOnly, text, parts) && parts.size() == 2) {
        shown = FillArguments(tr.translate(kLines, kLineOnly), {parts[0], LineMessage(parts[1], tr)});
        return true;
    }
    return false;
}

std::string TranslateElementName(const std::string& name, const Translator& tr) {
    std::string_view word;
    if (name.empty() || EditorNameAt(name, 0, word) != name.size()) return name;
    return KindWord(word, tr) + name.substr(word.size());
}

std::string TranslateElementNamesIn(const std::string& text, const Translator& tr) {
    // A name stands alone: not part of a longer word or number ("杆 12" whole).
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view word;
        const std::size_t len = EditorNameAt(text, at, word);
        if (len > 0 && (at == 0 || !IsWordChar(CodePointBefore(text, at)))) {
            out.append(text, copied, at - copied);
            out += KindWord(word, tr);
            out.append(text, at + word.size(), len - word.size());
            at += len;
            copied = at;
            continue;
        }
        ++at;
    }
    return out + text.substr(copied);
}

std::string TranslateCoreText(const Text& text, const Translator& tr) {
    switch (text.Kind) {
        case Text::kName: return TranslateElementName(text.Source, tr);
        case Text::kTemplate: {
            std::string shown = tr.translate(kCoreTexts, text.Source);
            // An engine message passed on as a whole has its translation there.
            if (text.Args.empty() && shown == text.Source) shown = TranslateEngineText(text.Source, tr);
            std::vector<std::string> args;
            args.reserve(text.Args.size());
            for (const Text& a : text.Args) args.push_back(TranslateCoreText(a, tr));
            return FillArguments(shown, args);
        }
        default: return text.Source;
    }
}

}  // namespace tavolin
