// The language of the windows. Chinese is the language every text is written
// in; English comes from the translation embedded in the program. The choice:
// `--lang zh|en` on the command line (then saved in the settings), else the
// saved choice, else the system locale (English for an English locale,
// Chinese for a Chinese one and whenever no translation fits).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QSettings;

namespace tavolin {

inline const QString kChinese = QStringLiteral("zh");
inline const QString kEnglish = QStringLiteral("en");

// The value of `--lang X` or `--lang=X` among the program's arguments
// (argument 0 is the program), empty when there is none. A missing value or
// one other than "zh" and "en" sets `error` to the message to print.
QString LanguageArgument(const QStringList& args, QString* error);

// True when args[i] is the value of a `--lang` that precedes it.
bool IsLanguageValue(const QStringList& args, int i);

// The language the system locale asks for: the first of its UI languages
// that is English or Chinese, Chinese when none is.
QString SystemLanguage(const QLocale& locale);

// The language to show: the one requested (saved in `settings`), else the
// saved one, else the system's.
QString ChooseLanguage(const QString& requested, QSettings& settings, const QLocale& system);

// Installs the translations of `language` into the application: the
// program's own and Qt's for its standard dialogs and buttons. Chinese needs
// only Qt's. Returns false when the program's translation could not be
// loaded (the windows then stay Chinese).
bool InstallLanguage(const QString& language);

// The language installed by InstallLanguage (Chinese before any).
QString CurrentLanguage();

}  // namespace tavolin
