// The batch tool's language and the translation of its messages.
#include "cli/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/model/text.h"
#include "core/text/translation.h"
#include "core/text/translation_table.h"

namespace tavolin {

namespace {

// Say, Current and PrintUsageHint read this at each call, so a change affects the next message but
// not strings already built.
Language g_language = Language::Chinese;

// The translator of the current language: English by the table made from
// the windows' translation file, Chinese as the core writes it.
class Untranslated : public Translator {
public:
    std::string translate(const char*, const std::string& source) const override { return source; }
};

// Both translators are built on the first call and live until the program ends, so the returned
// reference stays valid. The language is tested on every call, which lets SetLanguage switch
// between them.
const Translator& Current() {
    static const Untranslated chinese;
    static const TableTranslator english(kEnglishCoreTexts, kEnglishCoreTextsCount);
    if (g_language == Language::English) return english;
    return chinese;
}

// Strips the carriage return too, because TakeLanguage opens the settings in binary mode and CRLF
// line ends would otherwise stay in the values. A blank string gives "".
std::string Trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    const std::size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The windows' saved language: `language=zh|en` in the [General] section of
// their INI file (or before any section); empty when there is none.
std::string SavedLanguage(const std::string& config) {
    std::istringstream in(config);
    std::string section = "General";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        const std::string l = Trim(line);
        if (l.empty() || l[0] == ';' || l[0] == '#') continue;
        // The skip above guarantees a non-empty line, so front and back are valid. "[General]" has
        // 9 characters, and substr(1, 7) leaves "General".
        if (l.front() == '[' && l.back() == ']') {
            section = l.substr(1, l.size() - 2);
            continue;
        }
        const std::size_t eq = l.find('=');
        if (eq == std::string::npos || section != "General") continue;
        // A later entry replaces an earlier one, even with an empty value. Trimming both sides
        // makes "language = en" read as "en".
        if (Trim(std::string_view(l).substr(0, eq)) == "language") found = Trim(std::string_view(l).substr(eq + 1));
    }
    return found;
}

// The language a locale name asks for ("en_GB.UTF-8" English, "zh_TW" and
// every other Chinese).
Language LocaleLanguage(std::string_view name) {
    // Without a separator, find_first_of gives npos and the whole name is compared, so "C" ends up
    // Chinese while "en_GB.UTF-8" is cut to "en".
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    return language == "en" ? Language::English : Language::Chinese;
}

bool Set(const char* value) { return value && *value; }

}  // namespace

Language LanguageFromEnvironment(const std::string& config, const char* lcAll, const char* lcMessages,
                                 const char* lang) {
    const std::string saved = SavedLanguage(config);
    if (saved == "en") return Language::English;
    if (saved == "zh") return Language::Chinese;
    // The first non-empty variable decides alone: with LC_ALL "C" and LANG "en_US" the result is
    // Chinese, and LANG is not consulted.
    for (const char* name : {lcAll, lcMessages, lang})
        if (Set(name)) return LocaleLanguage(name);
    return Language::Chinese;
}

std::string SettingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is not to be used.
    if (Set(xdg) && xdg[0] == '/') return std::string(xdg) + "/tavolin/tavolin.conf";
    const char* home = std::getenv("HOME");
    if (Set(home)) return std::string(home) + "/.config/tavolin/tavolin.conf";
    return "";
}

bool TakeLanguage(int& argc, char** argv) {
    std::string config;
    const std::string path = SettingsFilePath();
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        // A file that can't be opened leaves the text empty, so the locale decides.
        if (in) text << in.rdbuf();
        config = text.str();
    }
    // Must come before the options are parsed, so that a complaint about a bad --lang has a
    // language to be written in.
    g_language = LanguageFromEnvironment(config, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                         std::getenv("LANG"));

    std::string value;
    bool given = false, missing = false;
    // Starts at 1 to keep the program name. It never passes i, so compacting in place overwrites
    // no argument still to be read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lang") {
            given = true;
            missing = i + 1 >= argc;
            // The next argument is consumed whatever it looks like, so "--lang --lang=en" has the
            // value "--lang=en" and is refused.
            value = missing ? "" : argv[++i];
        } else if (arg.rfind("--lang=", 0) == 0) {
            given = true;
            missing = false;
            value = std::string(arg.substr(7));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Keeps the terminating null that argv has by convention: "tool --lang en a" becomes "tool a"
    // with argc 2.
    argv[argc] = nullptr;
    if (!given) return true;
    // Only the last value is checked, so "--lang fr --lang en" is accepted.
    if (value != "zh" && value != "en") {
        Complain(missing ? Say("--lang 后面应有 zh 或 en", "--lang needs zh or en")
                         : Say("--lang 取 zh 或 en，而不是“%1”", "--lang takes zh or en, not \"%1\"", {value}));
        return false;
    }
    g_language = value == "en" ? Language::English : Language::Chinese;
    return true;
}

Language CurrentLanguage() { return g_language; }
void SetLanguage(Language language) { g_language = language; }

// One argument list serves both templates, so a given %n must mean the same thing in each.
std::string Say(const char* chinese, const char* english, const std::vector<std::string>& args) {
    return FillArguments(g_language == Language::English ? english : chinese, args);
}

void Complain(const std::string& message) {
    // The message is appended after Say has filled its template, so a "%1" inside it is printed as
    // it stands.
    const std::string line = Say("tavolin-analyze：", "tavolin-analyze: ") + message + "\n";
    std::fputs(line.c_str(), stderr);
}

std::string ShownText(const Text& text) { return TranslateCoreText(text, Current()); }
std::string ShownMessage(const std::string& engineMessage) { return TranslateEngineText(engineMessage, Current()); }
std::string ShownFileError(const std::string& error) { return TranslateFileError(error, Current()); }

void PrintUsageHint(const char* englishUsage) {
    // The usage is written in English; a Chinese run points to the help
    // instead, so that its messages stay in one language.
    if (g_language == Language::English)
        std::fputs(englishUsage, stderr);
    else
        std::fputs("用法见 tavolin-analyze --help。\n", stderr);
}

}  // namespace tavolin
