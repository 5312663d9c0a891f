#include "gui/common/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace tavolin {

void InstallFontSubstitutions(bool latinFirst) {
    // The faces the package depends on, each with its alternatives: a Song
    // (Ming) face, AR PL UMing or Noto Serif CJK, and a sans face, WenQuanYi
    // Zen Hei, WenQuanYi Micro Hei or Noto Sans CJK; the Kai face, AR PL UKai,
    // is only recommended, so a Kai name falls back to the Song faces, the
    // nearest in style, and every name ends on the other kind. Debian has no
    // clerical-script face; a Kai face is the nearest stand-in for 隶书.
    const QStringList songFaces = {QStringLiteral("AR PL UMing CN"),
                                   QStringLiteral("Noto Serif CJK SC")};
    const QStringList sansFaces = {QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("Noto Sans CJK SC")};
    const QStringList kai = QStringList{QStringLiteral("KaiTi"), QStringLiteral("KaiTi_GB2312"),
                                        QStringLiteral("AR PL UKai CN")} +
                            songFaces + sansFaces;
    const QStringList song =
        QStringList{QStringLiteral("SimSun"), QStringLiteral("NSimSun")} + songFaces + sansFaces;
    const QStringList hei = QStringList{QStringLiteral("SimHei")} + sansFaces + songFaces;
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

QString SvgFontList(const QString& family) {
    QStringList names;
    auto add = [&names](const QString& name) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
    };
    add(family);
    const QStringList installed = QFontDatabase::families();
    // Substitutes come back lower-cased: the installed family's own spelling.
    for (const QString& face : QFont::substitutes(family))
        for (const QString& known : installed)
            if (known.compare(face, Qt::CaseInsensitive) == 0) add(known);
    QStringList quoted;
    for (const QString& name : names) {
        QString n = name;
        n.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('&'));
        quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    }
    return (quoted << QStringLiteral("sans-serif")).join(QStringLiteral(", "));
}

QByteArray WithFontFallbacks(const QByteArray& svg) {
    static const QRegularExpression attribute(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString in = QString::fromUtf8(svg);
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = attribute.globalMatch(in); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Qt writes one family, in quotes of either kind or none.
        QString family = match.captured(1).trimmed();
        family.remove(QLatin1String("&apos;")).remove(QLatin1String("&quot;")).remove(QLatin1Char('\''));
        out += in.mid(at, match.capturedStart() - at) + QStringLiteral("font-family=\"") +
               SvgFontList(family).toHtmlEscaped() + QLatin1Char('"');
        at = match.capturedEnd();
    }
    return (out + in.mid(at)).toUtf8();
}

}  // namespace tavolin
