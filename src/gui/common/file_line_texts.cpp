// The mechanism file's messages about one line, read back into their parts
// and shown in the windows' language. The loader builds them from a line
// prefix, a message and the names of the file's tables; each is marked here
// for lupdate exactly as the loader writes it (a test loads damaged files and
// finds no Chinese left in any of them).
#include "gui/common/file_line_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "gui/common/engine_texts.h"

namespace tavolin {

namespace {

constexpr const char* kLines = "FileLineMessages";

// The line and, for a line holding a record, the record's name.
const char* const kWithRecord = QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 行（%2）：%3");
const char* const kLineOnly = QT_TRANSLATE_NOOP("FileLineMessages", "第 %1 行：%2");

// What is wrong with the line. The specific forms come before the general
// ones that would also take them ("第 2 项应为整数" before "%1应为整数").
const char* const kMessages[] = {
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

// A record's line: its element's name as %1.
const char* const kRecordData = QT_TRANSLATE_NOOP("FileLineMessages", "%1 的数据");

// `text` read against `message` (with %1..%5 in it): the parts in their
// order, or false.
bool Read(const char* message, const QString& text, QStringList& parts) {
    QString pattern = QRegularExpression::escape(QString::fromUtf8(message));
    // escape() writes % as \%.
    for (int n = 1; n <= 5; ++n)
        pattern.replace(QStringLiteral("\\%%1").arg(n), QStringLiteral("(.*?)"));
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(text);
    if (!m.hasMatch()) return false;
    parts = m.capturedTexts().mid(1);
    return true;
}

// A record's name: an element's with its kind word, another table's record
// with its table's word.
QString RecordName(const QString& name) {
    const QString element = ElementDisplayName(name.toStdString());
    if (element != name) return element;
    static const QRegularExpression record(QStringLiteral("^(\\S+)( \\d+|-\\d+)$"));
    const QRegularExpressionMatch m = record.match(name);
    if (!m.hasMatch()) return name;
    const QByteArray word = m.captured(1).toUtf8();
    return QCoreApplication::translate("FileRecordNames", word.constData()) + m.captured(2);
}

// A part of a message: a number or a text read from the file as it is, a
// table's name or kind word translated, an element's name with its kind word.
QString Part(const QString& part) {
    QStringList inner;
    if (Read(kRecordData, part, inner))
        return FillArguments(QCoreApplication::translate(kLines, kRecordData), {RecordName(inner[0])});
    const QByteArray source = part.toUtf8();
    const QString translated = QCoreApplication::translate(kLines, source.constData());
    if (translated != part) return translated;
    return RecordName(part);
}

QString Message(const QString& text) {
    QStringList parts;
    for (const char* message : kMessages) {
        if (!Read(message, text, parts)) continue;
        for (QString& p : parts) p = Part(p);
        return FillArguments(QCoreApplication::translate(kLines, message), parts);
    }
    return text;
}

}  // namespace

bool FileLineMessage(const QString& text, QString& shown) {
    QStringList parts;
    if (Read(kWithRecord, text, parts) && parts.size() == 3) {
        shown = FillArguments(QCoreApplication::translate(kLines, kWithRecord),
                     {parts[0], RecordName(parts[1]), Message(parts[2])});
        return true;
    }
    if (Read(kLineOnly, text, parts) && parts.size() == 2) {
        shown = FillArguments(QCoreApplication::translate(kLines, kLineOnly), {parts[0], Message(parts[1])});
        return true;
    }
    return false;
}

}  // namespace tavolin
