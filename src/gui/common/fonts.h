// The font names the windows ask for ("楷体_GB2312", "宋体", "隶书", "黑体")
// mapped to faces that are installed: the Windows fonts first, for users who
// have them, then the Debian CJK faces, then Noto CJK.
#pragma once

namespace tavolin {

// Call once after the QApplication exists.
void InstallFontSubstitutions();

}  // namespace tavolin
