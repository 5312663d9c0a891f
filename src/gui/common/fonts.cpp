#include "gui/common/fonts.h"

#include <QFont>
#include <QStringList>

namespace tavolin {

void InstallFontSubstitutions(bool latinFirst) {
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
    const QStringList sans = {QStringLiteral("DejaVu Sans")};
    const QStringList serif = {QStringLiteral("DejaVu Serif")};
    const struct {
        const char* name;
        const QStringList& latin;
        const QStringList& faces;
    } mapping[] = {{"楷体_GB2312", serif, kai}, {"楷体", serif, kai}, {"宋体", sans, song},
                   {"隶书", serif, li},         {"黑体", sans, hei}};
    for (const auto& m : mapping) {
        const QString name = QString::fromUtf8(m.name);
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, latinFirst ? m.latin + m.faces : m.faces);
    }
}

}  // namespace tavolin
