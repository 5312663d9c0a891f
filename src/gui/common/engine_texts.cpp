// Translation of the core's texts through the installed Qt translators; the
// rules that read a text back into its parts are the core's. The engine's
// messages, looked up whole, are marked here for lupdate: each must be
// exactly the core's text (a test checks every one).
#include "gui/common/engine_texts.h"

#include <QCoreApplication>

#include "core/text/translation.h"

namespace tavolin {

namespace {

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

// The installed translators of the application.
class QtTranslator : public Translator {
public:
    // Called back by the core's translation functions, which choose the context and the source
    // text; this side only asks Qt. For a pair no installed translator has, Qt returns the source
    // text, so a missing translation comes back to the core as the unchanged source rather than as
    // an empty string or an error. Strings cross in UTF-8 both ways, and c_str() ends the lookup
    // at a first null byte.
    std::string translate(const char* context, const std::string& source) const override {
        return QCoreApplication::translate(context, source.c_str()).toStdString();
    }
};

// One object serves the calls below. Its class adds no data and caches nothing: each lookup asks
// the application anew, so translators installed or removed later take effect at the next call,
// while strings returned earlier keep their language and must be fetched again.
const QtTranslator kQt;

// Brings the core's UTF-8 result into Qt's string type; it does no translation itself.
QString Shown(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The core decides how the text is looked up; the table above is not searched at run time.
// CoreText in core_texts.cpp passes on a template without arguments that has no translation of its
// own, so engine messages need no second entry there.
QString EngineText(const std::string& text) { return Shown(TranslateEngineText(text, kQt)); }

// Takes the whole message; a bare reason goes to FileReasonText, as the two use different
// functions of the core.
QString FileErrorText(const std::string& error) { return Shown(TranslateFileError(error, kQt)); }

QString FileReasonText(const std::string& reason) { return Shown(TranslateFileReason(reason, kQt)); }

QString CoreText(const Text& text) { return Shown(TranslateCoreText(text, kQt)); }

// The input must be one name and nothing else; names inside a longer text need ElementNamesIn.
// RecordName in file_line_texts.cpp compares the result with its input to learn whether the name
// was translated, so a name not recognised has to come back unchanged, without trimming or other
// tidying.
QString ElementDisplayName(const std::string& name) { return Shown(TranslateElementName(name, kQt)); }

QString ElementNamesIn(const std::string& text) { return Shown(TranslateElementNamesIn(text, kQt)); }

}  // namespace tavolin
