// The core's texts as the windows show them. The core is Qt-free and speaks
// Chinese; its messages, hint-line texts and element names are translated
// at the window that shows them, through the installed translations, by the
// core's rules (core/text), which the batch tool shares.
#pragma once

#include <QString>

#include <string>

namespace tavolin {

struct Text;

// A message text, a title or a hint-line text of the core, in the windows'
// language; a text this table does not know is shown as it is.
QString EngineText(const std::string& text);

// A message of the mechanism file about the file as a whole (not found, a
// folder, too large, not readable or writable and why, empty, not a
// mechanism file, more after its end) or about one line of a damaged file,
// in the windows' language; any other text is shown as it is.
QString FileErrorText(const std::string& error);

// The reason part of such a message alone ("磁盘空间不足"), translated.
QString FileReasonText(const std::string& reason);

// A text of the core in parts in the windows' language: each template
// translated, its arguments in their places, element names with their kind
// word, numbers as the core wrote them.
QString CoreText(const Text& text);

// An element name made by the editor ("点 3", "杆 2", "滑块 1", "道 4",
// "杆-1", "齿轮 2") with its kind word in the windows' language; any other name (one
// typed into a file by hand) as it is.
QString ElementDisplayName(const std::string& name);

// A text holding element names made by the editor anywhere in it ("杆 1 杆 2",
// "C, 点 3") with each one's kind word in the windows' language, the rest as
// it is.
QString ElementNamesIn(const std::string& text);

}  // namespace tavolin
