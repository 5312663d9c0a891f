// Texts in parts and their Chinese rendering.
#include "core/model/text.h"

#include <utility>

namespace tavolin {

// Scans the source once, left to right; inserted arguments are not scanned again, so a "%1" inside
// an argument's own text comes out literally.
std::string Substitute(const std::string& source, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        // Only one digit is read: "%12" gives the first argument followed by "2".
        if (c == '%' && i + 1 < source.size() && source[i + 1] >= '1' && source[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(source[i + 1] - '1');
            if (n < args.size()) out += args[n];
            ++i;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// Renders the arguments first, recursively, so a nested template fills its placeholders from its
// own Args.
std::string Text::str() const {
    if (Kind != kTemplate) return Source;
    std::vector<std::string> parts;
    parts.reserve(Args.size());
    for (const Text& a : Args) parts.push_back(a.str());
    return Substitute(Source, parts);
}

Text Tr(const char* source, std::vector<Text> args) {
    return Text{Text::kTemplate, source, std::move(args)};
}

Text Verbatim(std::string text) { return Text{Text::kVerbatim, std::move(text), {}}; }

Text NameText(std::string name) { return Text{Text::kName, std::move(name), {}}; }

Text Enumeration(const std::vector<Text>& parts) {
    // Verbatim, because empty() is never true for a template.
    if (parts.empty()) return Verbatim(std::string());
    Text out = parts.front();
    // Nests to the left, ((a、b)、c), so the list can outgrow the nine placeholders.
    for (std::size_t i = 1; i < parts.size(); ++i) out = Tr("%1、%2", {out, parts[i]});
    return out;
}

}  // namespace tavolin
