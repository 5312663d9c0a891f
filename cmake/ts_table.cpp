// Build helper: writes the messages of chosen contexts of a Qt translation
// file (.ts) as a C++ table of TranslationEntry, for the batch tool, which
// translates without Qt. The .ts stays the one source of the translations.
//   ts_table IN.ts OUT.cpp TABLE CONTEXT...
// Unfinished, vanished and empty translations are left out (the source is
// then shown as it is, as Qt does).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t end = s.find(';', i);
        if (end == std::string::npos) throw std::runtime_error("an unfinished entity");
        const std::string name = s.substr(i + 1, end - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (!name.empty() && name[0] == '#') {
            unsigned long c = name.size() > 1 && name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16)
                                                                : std::stoul(name.substr(1));
            if (c < 0x80) out += static_cast<char>(c);
            else if (c < 0x800) out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
            else if (c < 0x10000)
                out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    out += static_cast<char>(0x80 | (c & 0x3F));
            else
                out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            throw std::runtime_error("an unknown entity &" + name + ";");
        }
        i = end;
    }
    return out;
}

// A C++ string literal: every byte outside printable ASCII, and the quote,
// backslash and question mark, as a three-digit octal escape.
std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

// The text between `open...>` and `close` at or after `from`; npos when none.
bool Element(const std::string& doc, const std::string& tag, std::size_t from, std::size_t limit,
             std::string& text, std::string& attributes, std::size_t& after) {
    const std::size_t open = doc.find("<" + tag, from);
    if (open == std::string::npos || open >= limit) return false;
    const std::size_t gt = doc.find('>', open);
    attributes = doc.substr(open + 1 + tag.size(), gt - open - 1 - tag.size());
    if (!attributes.empty() && attributes.back() == '/') {  // <translation/>
        text.clear();
        after = gt + 1;
        return true;
    }
    const std::size_t close = doc.find("</" + tag + ">", gt);
    if (close == std::string::npos) throw std::runtime_error("no </" + tag + ">");
    text = doc.substr(gt + 1, close - gt - 1);
    after = close + tag.size() + 3;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: ts_table IN.ts OUT.cpp TABLE CONTEXT...\n";
        return 1;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string doc = buffer.str();
        const std::set<std::string> wanted(argv + 4, argv + argc);
        std::set<std::string> found;

        std::ostringstream table;
        std::size_t count = 0;
        for (std::size_t at = doc.find("<context>"); at != std::string::npos; at = doc.find("<context>", at)) {
            const std::size_t end = doc.find("</context>", at);
            if (end == std::string::npos) throw std::runtime_error("no </context>");
            std::string name, attributes;
            std::size_t next = 0;
            if (!Element(doc, "name", at, end, name, attributes, next)) throw std::runtime_error("a context without a name");
            if (wanted.count(name)) {
                found.insert(name);
                std::size_t m = next;
                std::string message;
                while (Element(doc, "message", m, end, message, attributes, m)) {
                    std::string source, translation, sourceAttr, type;
                    std::size_t ignored = 0;
                    if (!Element(message, "source", 0, message.size(), source, sourceAttr, ignored)) continue;
                    if (!Element(message, "translation", 0, message.size(), translation, type, ignored)) continue;
                    if (type.find("unfinished") != std::string::npos || type.find("vanished") != std::string::npos ||
                        type.find("obsolete") != std::string::npos || translation.empty())
                        continue;
                    table << "    {" << Literal(name) << ", " << Literal(Unescape(source)) << ", "
                          << Literal(Unescape(translation)) << "},\n";
                    ++count;
                }
            }
            at = end;
        }
        for (const std::string& c : wanted)
            if (!found.count(c)) throw std::runtime_error("no context " + c + " in " + argv[1]);

        std::ostringstream out;
        out << "// Made by the build from " << std::string(argv[1]).substr(std::string(argv[1]).find_last_of('/') + 1)
            << "; do not edit.\n#include \"core/text/translation_table.h\"\n\nnamespace tavolin {\n\n"
            << "const TranslationEntry " << argv[3] << "[] = {\n"
            << table.str() << "};\nconst std::size_t " << argv[3] << "Count = " << count << ";\n\n}  // namespace tavolin\n";
        // Written only when it changes, so that nothing rebuilds for nothing.
        std::ifstream old(argv[2], std::ios::binary);
        std::stringstream was;
        if (old) was << old.rdbuf();
        if (!old || was.str() != out.str()) {
            std::ofstream o(argv[2], std::ios::binary);
            o << out.str();
            if (!o) throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << "ts_table: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
