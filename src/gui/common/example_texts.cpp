// The catalogue of the examples' remarks. Each source must be exactly the
// remark of an example file (a test reads every example against it).
#include "gui/common/example_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace tavolin {

namespace {

// Shows a remark translated only if it is, byte for byte, one of the catalogue's.
// ExampleRemarkShown asks IsCatalogueRemark first, then looks the text up under this context,
// which must equal the one written in the entries. Unlike a table that serves lupdate alone,
// kRemarks is also searched at run time.
constexpr const char* kContext = "ExampleTexts";

// QT_TRANSLATE_NOOP yields its second argument unchanged, so the array holds the Chinese sources
// whatever language the windows use.
const char* const kRemarks[] = {
    QT_TRANSLATE_NOOP("ExampleTexts", "弯杆机构：曲柄20与臂杆20在曲柄销处成直角固连，构成一根弯杆，臂端绕机架铰链作整周转动，通过连杆61带动摇杆59摆动。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52。最短杆为曲柄且满足杆长条件（20＋60＜60＋52），曲柄整周转动，摇杆往复摆动。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "双曲柄机构：机架20为最短杆，两连架杆40与64都能整周转动。主动曲柄匀速转动时，从动曲柄作变速转动。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "定轴轮系：三个外啮合齿轮，直径40、60、30，中心固定。主动轮转速为1时，中间轮转速为－2/3，末轮转速为4/3，中间轮只改变转向，不改变传动比。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "偏置曲柄滑块机构：曲柄20，连杆50，偏距10。滑块往返行程的时间不相等，机构有急回特性。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "行星轮系：太阳轮直径40固定不动（主动件，角速度0），系杆30为主动件，行星轮直径20与太阳轮外啮合、与直径80的内齿圈内啮合。系杆转速为1时，行星轮转速为3，内齿圈转速为1.5。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "摆动导杆机构：曲柄30，机架40，导杆80。曲柄上的滑块沿导杆滑动，带动导杆往复摆动，工作行程慢、回程快，这就是急回运动。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "正弦机构（苏格兰轭）：曲柄20匀速转动，曲柄销上的滑块在轭的外伸杆上滑动，轭沿水平滑道移动，其位移与曲柄转角的余弦成正比。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "六杆机构：在曲柄摇杆机构连杆的中点上接一个二级杆组（杆70、摇杆70），连杆点的轨迹带动第二个摇杆摆动。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "滑块驱动的曲柄滑块机构：滑块为主动件，经连杆50推动曲柄20转动。连杆与曲柄共线时机构不能再装配，请打开往返模式，滑块到达极限位置后自动返回。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "曲柄压力机：曲柄30，连杆50，滑块（冲头）沿水平滑道移动。曲柄2千克、连杆3千克、冲头10千克，计重力；曲柄转角从200°到340°为工作行程，冲头受1000牛的工作阻力。长度单位为毫米，时间单位为秒。"),
    QT_TRANSLATE_NOOP("ExampleTexts", "重力作用下的曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52，长度单位为厘米。曲柄1千克，连杆3千克（质心在距第一端25、偏上5处），摇杆2千克，计重力。"),
};

}  // namespace

bool IsCatalogueRemark(const std::string& remark) {
    // Compares contents, not pointers, since `remark` is a std::string; one added space or line
    // break is enough to make a remark the user's own.
    return std::any_of(std::begin(kRemarks), std::end(kRemarks),
                       [&remark](const char* r) { return remark == r; });
}

QString ExampleRemarkShown(const std::string& remark) {
    if (!IsCatalogueRemark(remark)) return QString::fromStdString(remark);
    // Without an installed translation this returns the Chinese remark itself.
    return QCoreApplication::translate(kContext, remark.c_str());
}

}  // namespace tavolin
