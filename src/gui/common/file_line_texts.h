// The mechanism file's messages about one line of a damaged file
// ("第 7 行（点 3）：第 2 项应为数值，读到的是“x”。") in the windows' language.
#pragma once

#include <QString>

namespace tavolin {

// True when `text` is such a message; `shown` is then its translation, the
// line and item numbers, the element's name and the text read from the file
// in their places.
bool FileLineMessage(const QString& text, QString& shown);

}  // namespace tavolin
