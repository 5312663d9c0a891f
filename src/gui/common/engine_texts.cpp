// Translation of the core's texts. The sources are marked here for lupdate:
// each must be exactly the core's text (a test checks every one).
#include "gui/common/engine_texts.h"

#include "gui/common/file_line_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <string_view>

#include "core/editing/canvas_tools.h"
#include "core/model/engine_messages.h"
#include "core/model/format.h"

namespace tavolin {

namespace {

constexpr const char* kMessages = "EngineMessages";
constexpr const char* kNames = "ElementNames";
constexpr const char* kFiles = "FileMessages";

// The engine's messages and titles and the fixing tools' hint-line texts.
[[maybe_unused]] const char* const kEngineTexts[] = {
    // Why a design has no solution, and what its motion check found.
    QT_TRANSLATE_NOOP("EngineMessages", "构件的位置只能给两个或三个。"),
    QT_TRANSLATE_NOOP("EngineMessages", "构件上的两点重合：请给出两个不同的点。"),
    QT_TRANSLATE_NOOP("EngineMessages", "有一个位置中两点的距离与第一个位置不同：构件不能变形。"),
    QT_TRANSLATE_NOOP("EngineMessages", "两个活动铰链重合：请给出两个不同的点。"),
    QT_TRANSLATE_NOOP("EngineMessages", "有两个位置相同：活动铰链在这两个位置重合。"),
    QT_TRANSLATE_NOOP("EngineMessages", "活动铰链的三个位置在一条直线上：垂直平分线不相交，找不到固定铰链。"),
    QT_TRANSLATE_NOOP("EngineMessages", "固定铰链与另一铰链重合，得不到四杆机构。"),
    QT_TRANSLATE_NOOP("EngineMessages", "曲柄在相邻两个位置之间转动时机构经过极限位置，不能在一个连续的装配分支上依次到达各位置。"),
    QT_TRANSLATE_NOOP("EngineMessages", "有一个位置只能在另一个装配分支上达到。"),
    QT_TRANSLATE_NOOP("EngineMessages", "自变量的范围为空：终值必须大于初值。"),
    QT_TRANSLATE_NOOP("EngineMessages", "输入角与输出角的变化范围不能为零。"),
    QT_TRANSLATE_NOOP("EngineMessages", "机架长度必须大于零。"),
    QT_TRANSLATE_NOOP("EngineMessages", "函数在自变量范围的两端无定义或相等，不能换算成输出角。"),
    QT_TRANSLATE_NOOP("EngineMessages", "函数在自变量范围内有无定义的点。"),
    QT_TRANSLATE_NOOP("EngineMessages", "精确点必须是三个。"),
    QT_TRANSLATE_NOOP("EngineMessages", "精确点在自变量范围之外。"),
    QT_TRANSLATE_NOOP("EngineMessages", "三个精确点的方程组奇异：请另选精确点或角度范围。"),
    QT_TRANSLATE_NOOP("EngineMessages", "由精确点求得的连杆长度不是实数：得不到四杆机构。"),
    QT_TRANSLATE_NOOP("EngineMessages", "求得的机构在第一个精确点处不能装配。"),
    QT_TRANSLATE_NOOP("EngineMessages", "三个精确点不在同一个装配分支上：请另选精确点或角度范围。"),
    QT_TRANSLATE_NOOP("EngineMessages", "在自变量范围内机构经过极限位置，不能连续地实现这个函数。"),
    QT_TRANSLATE_NOOP("EngineMessages", "在给定的机架长度下得不到曲柄摇杆机构：以摇杆铰链为圆心、机架长为半径的圆与 θ 圆上可放曲柄铰链的圆弧不相交。"),
    QT_TRANSLATE_NOOP("EngineMessages", "摇杆摆角与行程速比系数 K 之下，θ 圆上没有能得到曲柄摇杆机构的曲柄铰链位置。"),
    QT_TRANSLATE_NOOP("EngineMessages", "对心曲柄滑块机构（偏距为零）的连杆长度不由行程和 K 确定，请给出偏距。"),
    QT_TRANSLATE_NOOP("EngineMessages", "对心曲柄滑块机构（偏距为零）没有急回特性：行程速比系数 K 只能为 1。"),
    QT_TRANSLATE_NOOP("EngineMessages", "偏置曲柄滑块机构总有急回特性：行程速比系数 K 为 1 时偏距必须为零。"),
    QT_TRANSLATE_NOOP("EngineMessages", "偏距太大：θ 圆上没有与行程线相距为偏距的点，得不到曲柄滑块机构。"),
    QT_TRANSLATE_NOOP("EngineMessages", "导杆机构的行程速比系数 K 为 1 时曲柄长度为零：K 必须大于 1。"),
    QT_TRANSLATE_NOOP("EngineMessages", "提醒"),
    QT_TRANSLATE_NOOP("EngineMessages", "警告"),
    QT_TRANSLATE_NOOP("EngineMessages", "缺少原动件"),
    QT_TRANSLATE_NOOP("EngineMessages",
                      "缺少条件不能分析出结果，很有可能你的系统不是都由二级杆组组成！"
                      "或者该系统的自由度数比原动件数少"),
    QT_TRANSLATE_NOOP("EngineMessages",
                      "机构太复杂，分析步骤超出了容量（最多500步，每类杆组最多100步），不能分析！"),
    QT_TRANSLATE_NOOP("EngineMessages", "在本情况下，不能使用往返模式！"),
    QT_TRANSLATE_NOOP("EngineMessages", "选中了一根杆！"),
    QT_TRANSLATE_NOOP("EngineMessages", "该两根杆已经固连,无需再固连！"),
    QT_TRANSLATE_NOOP("EngineMessages", "两根杆固连操作成功！"),
    QT_TRANSLATE_NOOP("EngineMessages", "选中了一个齿轮！"),
    QT_TRANSLATE_NOOP("EngineMessages", "你换了一个齿轮"),
    QT_TRANSLATE_NOOP("EngineMessages", "你换了一根杆！"),
    QT_TRANSLATE_NOOP("EngineMessages", "该杆和齿轮已经固连！"),
    QT_TRANSLATE_NOOP("EngineMessages", "该干和齿轮已经固连！"),
    QT_TRANSLATE_NOOP("EngineMessages", "该杆和齿轮无法固连,只有齿轮的中心在杆上的情况才能固连！"),
    QT_TRANSLATE_NOOP("EngineMessages", "操作成功！齿轮和杆已经固连！"),
    // The force analysis' refusals.
    QT_TRANSLATE_NOOP("EngineMessages", "原动件数多于机构的自由度数，不能进行力分析！"),
    QT_TRANSLATE_NOOP("EngineMessages", "有构件的运动不是由分析步骤确定的，不能进行力分析！"),
    QT_TRANSLATE_NOOP("EngineMessages", "机构处在极限位置，运动副反力无穷大，此位置没有力分析结果。"),
    // The cycle diagram's refused step.
    QT_TRANSLATE_NOOP("EngineMessages", "步长必须在0.01°与10°之间！"),
    QT_TRANSLATE_NOOP("EngineMessages", "步长必须在0.01与10（长度单位）之间！"),
};

// The message about a slider on no guide, with the slider's name as %1.
const char* const kSliderWithoutGuide = QT_TRANSLATE_NOOP("EngineMessages", "滑块%1在哪个滑道上？");

// The kind words of element names.
[[maybe_unused]] const char* const kKindWords[] = {
    QT_TRANSLATE_NOOP("ElementNames", "点"),
    QT_TRANSLATE_NOOP("ElementNames", "杆"),
    QT_TRANSLATE_NOOP("ElementNames", "道"),
    QT_TRANSLATE_NOOP("ElementNames", "滑块"),
    QT_TRANSLATE_NOOP("ElementNames", "齿轮"),
};

// The mechanism file's messages about the file as a whole: %1 the path or
// the line, %2 the reason, one of those below.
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

// `text` read against a message with %1 and %2 in it: the parts in their
// place, or false when the text is not that message.
bool Matches(const QString& message, const QString& text, QStringList& parts) {
    // escape() writes % as \%.
    QString pattern = QRegularExpression::escape(message);
    pattern.replace(QStringLiteral("\\%1"), QStringLiteral("(.*)"))
        .replace(QStringLiteral("\\%2"), QStringLiteral("(.*)"));
    const QRegularExpressionMatch m = QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(text);
    if (!m.hasMatch()) return false;
    parts = m.capturedTexts().mid(1);
    return true;
}

QString FileReason(const QString& reason) {
    QStringList parts;
    if (Matches(QString::fromUtf8(kSystemError), reason, parts))
        return QCoreApplication::translate(kFiles, kSystemError).arg(parts.value(0), parts.value(1));
    const QByteArray source = reason.toUtf8();
    return QCoreApplication::translate(kFiles, source.constData());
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

}  // namespace

QString EngineText(const std::string& text) {
    std::string slider;
    if (SliderNameIn(text, slider))
        return QCoreApplication::translate(kMessages, kSliderWithoutGuide).arg(ElementDisplayName(slider));
    return QCoreApplication::translate(kMessages, text.c_str());
}

QString FileErrorText(const std::string& error) {
    const QString text = QString::fromStdString(error);
    QStringList parts;
    for (const char* message : kFileMessages) {
        if (!Matches(QString::fromUtf8(message), text, parts)) continue;
        const QString shown = QCoreApplication::translate(kFiles, message);
        // Both at once: a path may hold a "%2" of its own.
        return parts.size() > 1 ? shown.arg(parts[0], FileReason(parts[1])) : shown.arg(parts[0]);
    }
    QString line;
    if (FileLineMessage(text, line)) return line;
    return text;
}

QString FileReasonText(const std::string& reason) { return FileReason(QString::fromStdString(reason)); }

namespace {

// The kind word, then a blank and the number, or the number's minus sign.
const QString& EditorNamePattern() {
    auto word = [](std::string_view w) { return QString::fromUtf8(w.data(), static_cast<int>(w.size())); };
    static const QString pattern = QStringLiteral("(%1|%2|%3|%4|%5)( \\d+|-\\d+)")
                                       .arg(word(kPointWord), word(kBarWord), word(kTrackWord),
                                            word(kSliderWord), word(kGearWord));
    return pattern;
}

QString KindWord(const QString& kind) {
    const QByteArray utf8 = kind.toUtf8();
    return QCoreApplication::translate(kNames, utf8.constData());
}

}  // namespace

QString ElementDisplayName(const std::string& name) {
    static const QRegularExpression editorName(QStringLiteral("^%1$").arg(EditorNamePattern()));
    const QString shown = QString::fromStdString(name);
    const QRegularExpressionMatch match = editorName.match(shown);
    if (!match.hasMatch()) return shown;
    return KindWord(match.captured(1)) + match.captured(2);
}

QString ElementNamesIn(const std::string& text) {
    // A name stands alone: not part of a longer word or number ("杆 12" whole).
    static const QRegularExpression editorName(
        QStringLiteral("(?<![\\p{L}\\d])%1(?!\\d)").arg(EditorNamePattern()));
    const QString in = QString::fromStdString(text);
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = editorName.globalMatch(in); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += in.mid(at, match.capturedStart() - at) + KindWord(match.captured(1)) + match.captured(2);
        at = match.capturedEnd();
    }
    return out + in.mid(at);
}

}  // namespace tavolin
