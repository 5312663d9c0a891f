// A translation as a plain table, for the batch tool, which has no Qt: the
// build makes it from the translation file the windows use.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "core/text/translation.h"

namespace tavolin {

struct TranslationEntry {
    const char* Context;
    const char* Source;
    const char* Translation;
};

class TableTranslator : public Translator {
public:
    TableTranslator(const TranslationEntry* entries, std::size_t count);
    std::string translate(const char* context, const std::string& source) const override;

private:
    std::unordered_map<std::string, std::string> map_;
};

// The English table of the core's texts (made at build time).
extern const TranslationEntry kEnglishCoreTexts[];
extern const std::size_t kEnglishCoreTextsCount;

}  // namespace tavolin
