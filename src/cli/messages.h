// The batch tool's language and its messages. The tool speaks the language
// the windows would: `--lang zh|en` when given, else the choice the windows
// saved, else the locale's; every message on stderr is in that one language,
// the core's texts translated by the same table as the windows' (the CSV on
// stdout never changes).
#pragma once

#include <string>
#include <vector>

namespace tavolin {

struct Text;

enum class Language { Chinese, English };

// The language the environment asks for without a `--lang`: the saved
// choice in `configFile` (the windows' settings, an INI file) when it names
// one, else LC_ALL, LC_MESSAGES, LANG (the first set): English for an English
// locale, Chinese for a Chinese one and for any other, the C locale too.
// `config` is the settings file's text, empty when there is none.
Language LanguageFromEnvironment(const std::string& config, const char* lcAll, const char* lcMessages,
                                 const char* lang);

// The windows' settings file: $XDG_CONFIG_HOME/tavolin/tavolin.conf, else
// ~/.config/tavolin/tavolin.conf; empty when neither can be named.
std::string SettingsFilePath();

// Takes every `--lang X` and `--lang=X` out of the command line and sets the
// language: the last one given, else the environment's. False when a --lang
// has no value or one other than zh and en (the message is then printed, in
// the environment's language).
bool TakeLanguage(int& argc, char** argv);

Language CurrentLanguage();
void SetLanguage(Language language);

// One of the tool's own messages in the current language: the Chinese or the
// English template with its %1..%9 filled by `args`.
std::string Say(const char* chinese, const char* english, const std::vector<std::string>& args = {});

// Prints "tavolin-analyze: " (or its Chinese form) and `message` as a line on stderr.
void Complain(const std::string& message);

// The core's texts in the current language.
std::string ShownText(const Text& text);
std::string ShownMessage(const std::string& engineMessage);
std::string ShownFileError(const std::string& error);

// After a wrong command line: where the usage is told.
void PrintUsageHint(const char* englishUsage);

}  // namespace tavolin
