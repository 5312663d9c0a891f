// The batch tool's translator: a table looked up by context and source.
#include "core/text/translation_table.h"

namespace tavolin {

namespace {

std::string Key(const char* context, const std::string& source) {
    std::string key = context;
    key += '\x1f';
    key += source;
    return key;
}

}  // namespace

TableTranslator::TableTranslator(const TranslationEntry* entries, std::size_t count) {
    map_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        map_.emplace(Key(entries[i].Context, entries[i].Source), entries[i].Translation);
}

std::string TableTranslator::translate(const char* context, const std::string& source) const {
    const auto it = map_.find(Key(context, source));
    return it == map_.end() ? source : it->second;
}

}  // namespace tavolin
