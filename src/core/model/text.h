// A text of the core kept in parts, so that a window can show it in its own
// language and the batch tool in its (core/text): a Chinese template with
// %1..%9 standing for its arguments, each argument a text itself; a piece
// shown as it is (a number as the core formats it, a name typed into a
// file); or an element's name ("杆 2"), which a window shows with its own
// kind word.
#pragma once

#include <string>
#include <vector>

namespace tavolin {

struct Text {
    enum Kind : int { kVerbatim, kTemplate, kName };
    int Kind = kVerbatim;
    // The template (kTemplate), or the text itself.
    std::string Source;
    std::vector<Text> Args;

    // The Chinese text: the template with every %n replaced by argument n.
    std::string str() const;
    bool empty() const { return Kind != kTemplate && Source.empty(); }
};

// A template of the core. Every template is written as one string literal
// in a call of Tr, so that the windows' table of translations can be checked
// against the sources.
Text Tr(const char* source, std::vector<Text> args = {});
// A piece shown as it is.
Text Verbatim(std::string text);
// An element's name.
Text NameText(std::string name);

// `parts` joined by "、" (an enumeration of elements).
Text Enumeration(const std::vector<Text>& parts);

// Replaces %1..%9 in `source` by `args` (a missing argument by nothing);
// a % before anything else stays.
std::string Substitute(const std::string& source, const std::vector<std::string>& args);

}  // namespace tavolin
