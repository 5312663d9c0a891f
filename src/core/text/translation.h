// The core's texts in another language: the program writes every text in
// Chinese, and a translator (the windows' Qt translations, or the batch
// tool's table made from the same translation file) gives each template,
// message and kind word its translation. The rules for reading a message
// back into its parts (a file message with its path and reason, a damaged
// line with its line, item and record, an element name with its kind word)
// live here, so that the windows and the batch tool show the same words.
#pragma once

#include <string>
#include <vector>

namespace tavolin {

struct Text;

// The translation of `source` in `context` (one of the translation file's
// contexts: "CoreTexts", "EngineMessages", ...), or `source` itself when
// there is none.
class Translator {
public:
    virtual ~Translator() = default;
    virtual std::string translate(const char* context, const std::string& source) const = 0;
};

// A message text, a title or a hint-line text of the engine; a text the
// translator does not know stays as it is.
std::string TranslateEngineText(const std::string& text, const Translator& tr);

// A message of the mechanism file about the file as a whole or about one
// line of a damaged file; any other text stays as it is.
std::string TranslateFileError(const std::string& error, const Translator& tr);

// The reason part of such a message alone ("磁盘空间不足").
std::string TranslateFileReason(const std::string& reason, const Translator& tr);

// A text of the core in parts: each template translated, its arguments in
// their places, element names with their kind word, numbers as written.
std::string TranslateCoreText(const Text& text, const Translator& tr);

// An element name made by the editor ("点 3", "杆-1") with its kind word
// translated; any other name as it is.
std::string TranslateElementName(const std::string& name, const Translator& tr);

// Every element name made by the editor standing alone in `text` with its
// kind word translated, the rest as it is.
std::string TranslateElementNamesIn(const std::string& text, const Translator& tr);

// True when `text` is a message about one line of a damaged file; `shown` is
// then its translation.
bool TranslateFileLine(const std::string& text, const Translator& tr, std::string& shown);

// `text` with %1..%9 replaced by `args` all at once (a missing one by
// nothing), so that an argument holding a % sign is not read again.
std::string FillArguments(const std::string& text, const std::vector<std::string>& args);

}  // namespace tavolin
