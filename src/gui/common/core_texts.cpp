// The windows' side of the core's texts in parts (Text): every template the
// core writes in a call of Tr is marked here for lupdate, exactly as written
// there (a test compares this table with the core's sources).
#include <QCoreApplication>

#include "gui/common/engine_texts.h"
#include "core/model/text.h"

namespace tavolin {

namespace {

// Turns a core Text, a tree of names, templates and literal pieces, into one string in the
// windows' language. CoreText works from the top: it translates a template, renders each argument
// by calling itself and lets FillArguments put the results in place of the markers; names go to
// ElementDisplayName, and templates without arguments or a translation here go to EngineText. The
// table kTemplates takes no part at run time: translations are found through QCoreApplication by
// context and source text, so this context string must equal the one in the table's entries.
constexpr const char* kCoreTexts = "CoreTexts";

// Only lupdate reads this array, hence the maybe_unused. It takes context and text from the source
// code, so both must be literals in each entry; kCoreTexts cannot stand in for the first. A
// template changed in the core but not here would no longer match its translation.
[[maybe_unused]] const char* const kTemplates[] = {
    // An enumeration.
    QT_TRANSLATE_NOOP("CoreTexts", "%1、%2"),
    // Figures joined on one line.
    QT_TRANSLATE_NOOP("CoreTexts", "%1；%2"),
    // A drag past the position where a group's two branches meet.
    QT_TRANSLATE_NOOP("CoreTexts", "RRR 二级杆组（%1、%2）被拖过两种装配形式相遇的位置，不再是按下时的装配形式：轨迹停在此前"),
    // Group kinds, limits and failures explained.
    QT_TRANSLATE_NOOP("CoreTexts", "杆端点（已知转动）"),
    QT_TRANSLATE_NOOP("CoreTexts", "RRR 二级杆组"),
    QT_TRANSLATE_NOOP("CoreTexts", "RRP 二级杆组"),
    QT_TRANSLATE_NOOP("CoreTexts", "RPR 二级杆组"),
    QT_TRANSLATE_NOOP("CoreTexts", "PRP 二级杆组"),
    QT_TRANSLATE_NOOP("CoreTexts", "RPP 二级杆组"),
    QT_TRANSLATE_NOOP("CoreTexts", "两已知点定杆"),
    QT_TRANSLATE_NOOP("CoreTexts", "杆上任意点"),
    QT_TRANSLATE_NOOP("CoreTexts", "由任意点定杆"),
    QT_TRANSLATE_NOOP("CoreTexts", "齿轮啮合"),
    QT_TRANSLATE_NOOP("CoreTexts", "行星轮啮合"),
    QT_TRANSLATE_NOOP("CoreTexts", "齿轮与杆固联"),
    QT_TRANSLATE_NOOP("CoreTexts", "中心已知的齿轮"),
    QT_TRANSLATE_NOOP("CoreTexts", "固联杆转角"),
    QT_TRANSLATE_NOOP("CoreTexts", "行星架"),
    QT_TRANSLATE_NOOP("CoreTexts", "未知步骤"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 长度之和 %3 等于两端点距离 %4（拉直共线）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 长度之和 %3 小于两端点距离 %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 长度之差 %3 等于两端点距离 %4（重叠共线）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 长度之差 %3 大于两端点距离 %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 长度 %2 等于%3 到%4 销轴所在导路线的距离 %5"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 长度 %2 小于%3 到%4 销轴所在导路线的距离 %5"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 等于偏距 %5"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 小于偏距 %5"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 的导路接近平行：夹角正弦 %3 等于 %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 与%2 的导路接近平行：夹角正弦 %3 小于 %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1（%2）"),
    QT_TRANSLATE_NOOP("CoreTexts", "齿轮啮合检查不通过"),
    QT_TRANSLATE_NOOP("CoreTexts", "啮合检查：%1 与%2 中心距 %3，应为 %4（相差 %5，超过 1%）"),
    QT_TRANSLATE_NOOP("CoreTexts", "啮合检查：%1 与%2 节圆速度不一致（%3 与 %4，或其加速度相差超过 1%）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 转角 %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 位置 %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1：%2"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1不能装配：%2"),
    QT_TRANSLATE_NOOP("CoreTexts", "二级杆组不能装配"),
    QT_TRANSLATE_NOOP("CoreTexts", "杆长检查不通过"),
    QT_TRANSLATE_NOOP("CoreTexts", "杆长检查：%1 长度 %2 与两端点距离 %3 相差 %4，超过 0.1%"),
    QT_TRANSLATE_NOOP("CoreTexts", "固联角检查不通过"),
    QT_TRANSLATE_NOOP("CoreTexts", "固联角检查：%1 与%2 的固联角应为 %3°，现为 %4°（相差超过 0.1%）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 不随代用主动杆%2 转动，无法由它带动"),
    QT_TRANSLATE_NOOP("CoreTexts", "代用主动杆%1 每步转角超过 5°"),
    QT_TRANSLATE_NOOP("CoreTexts", "机构在此位置不能装配"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1；此时%2"),
    QT_TRANSLATE_NOOP("CoreTexts", "原动件的速度都为零，机构不运动，没有极限位置"),
    QT_TRANSLATE_NOOP("CoreTexts", "在 %1 步之内没有极限位置"),
    QT_TRANSLATE_NOOP("CoreTexts", "运动到极限位置：%1；%2"),
    QT_TRANSLATE_NOOP("CoreTexts", "运动越过极限位置：%1；%2；超出 %3，仍在装配容差之内，继续运动"),
    // The structure and what a plan lacks.
    QT_TRANSLATE_NOOP("CoreTexts", "没有原动件：请给一根杆、一个滑块或一个齿轮输入运动参数"),
    QT_TRANSLATE_NOOP("CoreTexts", "原动件太少：自由度数为 %1，原动件只有 %2 个，还需要 %3 个原动件"),
    QT_TRANSLATE_NOOP("CoreTexts", "原动件太多：自由度数为 %1，原动件却有 %2 个，机构运动不确定或被卡死"),
    QT_TRANSLATE_NOOP("CoreTexts", "自由度数与原动件数相等，但余下部分不是由二级杆组组成（例如三级杆组或多杆回路），不能逐组求解"),
    QT_TRANSLATE_NOOP("CoreTexts", "自由度 %1，原动件 %2 个"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1；未能确定：%2"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1；可能的原因：%2"),
    // The cycle that cannot start.
    QT_TRANSLATE_NOOP("CoreTexts", "机构在当前位置不能装配：%1"),
    // Quantities, units and axis titles of the cycle diagrams.
    QT_TRANSLATE_NOOP("CoreTexts", "X坐标"),
    QT_TRANSLATE_NOOP("CoreTexts", "Y坐标"),
    QT_TRANSLATE_NOOP("CoreTexts", "X方向速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "Y方向速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "速度大小"),
    QT_TRANSLATE_NOOP("CoreTexts", "X方向加速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "Y方向加速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "加速度大小"),
    QT_TRANSLATE_NOOP("CoreTexts", "角位移"),
    QT_TRANSLATE_NOOP("CoreTexts", "角速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "角加速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "位置"),
    QT_TRANSLATE_NOOP("CoreTexts", "速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "加速度"),
    QT_TRANSLATE_NOOP("CoreTexts", "长度单位"),
    QT_TRANSLATE_NOOP("CoreTexts", "长度单位/时间单位"),
    QT_TRANSLATE_NOOP("CoreTexts", "长度单位/时间单位²"),
    QT_TRANSLATE_NOOP("CoreTexts", "rad/时间单位"),
    QT_TRANSLATE_NOOP("CoreTexts", "rad/时间单位²"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 %2（%3）"),
    QT_TRANSLATE_NOOP("CoreTexts", "→ ∞ 在极限位置"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1（极限位置处趋于无穷，该处留空）"),
    QT_TRANSLATE_NOOP("CoreTexts", "时间（时间单位）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 转角（°）"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 位置（长度单位）"),
    // The loop summaries of the cycle diagrams.
    QT_TRANSLATE_NOOP("CoreTexts", "满足杆长条件，最短杆为连架杆：曲柄摇杆机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "满足杆长条件，最短杆为机架：双曲柄机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "满足杆长条件，最短杆为连杆：双摇杆机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "最短杆与最长杆之和等于其余两杆之和：变点机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "不满足杆长条件，没有曲柄：双摇杆机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "曲柄"),
    QT_TRANSLATE_NOOP("CoreTexts", "摇杆"),
    QT_TRANSLATE_NOOP("CoreTexts", "铰链四杆机构：%1（%2），连杆（%3），%4（%5）；主动件为%6"),
    QT_TRANSLATE_NOOP("CoreTexts", "机架 %1，%2 %3，连杆 %4，%5 %6"),
    QT_TRANSLATE_NOOP("CoreTexts", "最短杆＋最长杆 = %1，其余两杆之和 = %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "对心曲柄滑块机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "偏置曲柄滑块机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "对心摇杆滑块机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "偏置摇杆滑块机构"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1：%2（%3），连杆（%4），滑块（%5）；主动件为%6"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 %2，连杆 %3，偏距 %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "曲柄＋偏距 < 连杆：曲柄能整周转动"),
    QT_TRANSLATE_NOOP("CoreTexts", "曲柄＋偏距 ≥ 连杆：曲柄不能整周转动"),
    QT_TRANSLATE_NOOP("CoreTexts", "摆动导杆机构：曲柄（%1），导杆（%2）"),
    QT_TRANSLATE_NOOP("CoreTexts", "转动导杆机构：曲柄（%1），导杆（%2）"),
    QT_TRANSLATE_NOOP("CoreTexts", "曲柄 %1，机架 %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 往复摆动：%2 至 %3"),
    QT_TRANSLATE_NOOP("CoreTexts", "最小传动角 γmin = %1（%2）"),
    QT_TRANSLATE_NOOP("CoreTexts", "传动角恒为 90°"),
    QT_TRANSLATE_NOOP("CoreTexts", "连杆与从动连架杆在铰链处的夹角 μ（0°～180°）：最小 %1（%2），最大 %3（%4）"),
    QT_TRANSLATE_NOOP("CoreTexts", "变点位置：%1，此时各杆共线，从动件的运动不确定"),
    QT_TRANSLATE_NOOP("CoreTexts", "滑块行程 H = %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "摇杆摆角 ψ = %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "导杆摆角 ψ = %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "极位夹角 θ = %1，行程速比系数 K = %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "两个行程的曲柄转角：%1（去程），%2（回程）"),
    QT_TRANSLATE_NOOP("CoreTexts", "起点：当前位置"),
    QT_TRANSLATE_NOOP("CoreTexts", "起点：%1 的极限位置，工作行程由此开始（%2）"),
    QT_TRANSLATE_NOOP("CoreTexts", "起点：%1 转角 0°"),
};

}  // namespace

// Replaces %1 to %9 in one pass over `shown`, never looking again at text it has inserted. An
// argument that itself holds a marker therefore stays as it is: "%1：%2" with "a%2" and "b" gives
// "a%2：b", where chained QString::arg calls would fill the inserted %2 too. A translation may
// change the order of the markers or repeat one. The mechanism file's line messages are filled
// here as well.
QString FillArguments(const QString& shown, const QStringList& args) {
    QString out;
    // A first guess only; the string grows when the arguments are longer than their markers.
    out.reserve(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        // A marker is a percent sign with one digit from 1 to 9 after it. The percent sign in "超过
        // 1%）" has none and is copied, "%0" is copied too, and "%12" reads as %1 followed by a 2.
        // The length test keeps a percent sign at the very end from reading past the string.
        if (c == QLatin1Char('%') && i + 1 < shown.size() && shown[i + 1] >= QLatin1Char('1') &&
            shown[i + 1] <= QLatin1Char('9')) {
            // The digit less '1' is the list index, so %3 takes args[2]. value() gives an empty
            // string for an index the list lacks, where operator[] would be out of range.
            out += args.value(shown[i + 1].unicode() - '1');
            // Steps onto the digit, and the loop's own step moves past it; otherwise the digit
            // would be printed after the argument.
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// The depth of the recursion follows the nesting of the Text. A template "%1（%2）" with the name "杆
// 2" and the literal "30" as arguments becomes "杆 2（30）" in Chinese windows; in others the
// template and the name are each translated first.
QString CoreText(const Text& text) {
    switch (text.Kind) {
        case Text::kName: return ElementDisplayName(text.Source);
        case Text::kTemplate: {
            // translate() hands back the source when no installed translator has it, which is what
            // the comparison below tests.
            QString shown = QCoreApplication::translate(kCoreTexts, text.Source.c_str());
            // An engine message passed on as a whole has its translation there.
            if (text.Args.empty() && shown == QString::fromStdString(text.Source)) shown = EngineText(text.Source);
            QStringList args;
            // Each argument is finished, its own markers filled, before it enters this template,
            // so the numbering starts at %1 again on each level.
            for (const Text& a : text.Args) args << CoreText(a);
            return FillArguments(shown, args);
        }
        // Any other kind, such as a number already written by the core, is shown without a lookup.
        default: return QString::fromStdString(text.Source);
    }
}

}  // namespace tavolin
