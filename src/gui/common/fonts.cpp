#include "common/fonts.h"

#include <QFont>
#include <QStringList>

namespace tavolin {

void InstallFontSubstitutions() {
    // Debian has no clerical-script face; a Kai face is the nearest stand-in for 隶书.
    const QStringList kai = {QStringLiteral("KaiTi"), QStringLiteral("KaiTi_GB2312"),
                             QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList song = {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                              QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                              QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList hei = {QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Zen Hei"),
                             QStringLiteral("Noto Sans CJK SC"), QStringLiteral("AR PL UMing CN")};
    QStringList li = {QStringLiteral("LiSu")};
    li << kai;
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("隶书"), li);
    QFont::insertSubstitutions(QStringLiteral("黑体"), hei);
}

}  // namespace tavolin
