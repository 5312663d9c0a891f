// The font names the windows ask for ("楷体_GB2312", "宋体", "隶书", "黑体")
// mapped to faces that are installed: the Windows fonts first, for users who
// have them, then the Debian CJK faces the package depends on or recommends
// (with their alternatives, Noto CJK among them). For English windows
// Latin faces come first (a CJK face's Latin letters read poorly), and the CJK
// faces still draw any Chinese text (a remark, a file name).
#pragma once

#include <QByteArray>
#include <QString>

namespace tavolin {

// Call after the QApplication exists; again to change `latinFirst`.
void InstallFontSubstitutions(bool latinFirst = false);

// The font list an SVG names for `family`: the family itself, the installed
// faces it is mapped to, then the generic `sans-serif`, so that a viewer
// without the design's fonts still draws its Chinese texts; as a CSS list.
QString SvgFontList(const QString& family);

// An SVG with every font-family attribute (as Qt's generator writes them)
// replaced by its SvgFontList.
QByteArray WithFontFallbacks(const QByteArray& svg);

}  // namespace tavolin
