// Choosing and installing the windows' language.
#include "gui/common/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include "gui/common/settings_file.h"
#include "gui/common/text_fit.h"

namespace tavolin {

namespace {

const QString kLanguageOption = QStringLiteral("--lang");
const QString kLanguageKey = QStringLiteral("language");

bool Known(const QString& language) { return language == kChinese || language == kEnglish; }

// The translators in use; replaced when another language is installed.
struct Installed {
    std::unique_ptr<QTranslator> own, qt;
    QString language = kChinese;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

// The application keeps only a pointer to an installed translator, so the caller must hold the
// result for as long as its texts are wanted. Null means that nothing was loaded or installed.
std::unique_ptr<QTranslator> Load(const QString& name, const QString& dir) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(name, dir)) return nullptr;
    QCoreApplication::installTranslator(t.get());
    return t;
}

}  // namespace

// The last option wins: "--lang en --lang=zh" gives "zh". No option and a bad value both return an
// empty string, so only `error`, which may be null, tells them apart.
QString LanguageArgument(const QStringList& args, QString* error) {
    QString value;
    bool given = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == kLanguageOption) {
            given = true;
            value = i + 1 < args.size() ? args[i + 1] : QString();
            // Steps over the value, so that it is not read as an option itself.
            ++i;
        } else if (args[i].startsWith(kLanguageOption + QLatin1Char('='))) {
            given = true;
            value = args[i].mid(kLanguageOption.size() + 1);
        }
    }
    if (given && !Known(value)) {
        if (error) *error = QStringLiteral("tavolin: --lang takes zh or en");
        return QString();
    }
    return value;
}

bool IsLanguageValue(const QStringList& args, int i) {
    return i > 1 && args[i - 1] == kLanguageOption;
}

QString SystemLanguage(const QLocale& locale) {
    // The C locale names no language: the program's own, Chinese.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale::Language l = QLocale(name).language();
        // QLocale turns a name it does not know into the C locale, so such names are passed over
        // too. With "de-DE" before "en-US" the loop goes on to English.
        if (name == QLatin1String("C") || l == QLocale::C) continue;
        if (l == QLocale::English) return kEnglish;
        if (l == QLocale::Chinese) return kChinese;
    }
    return kChinese;
}

QString ChooseLanguage(const QString& requested, QSettings& settings, const QLocale& system) {
    if (Known(requested)) {
        // The choice holds for this start even when it cannot be kept.
        if (!StoreSetting(settings, kLanguageKey, requested))
            std::fprintf(stderr, "tavolin: the language could not be saved in %s\n",
                         qPrintable(settings.fileName()));
        return requested;
    }
    // A saved value other than "zh" or "en" is ignored. The system's choice below is not stored,
    // so it follows the locale until a language is requested.
    const QString saved = settings.value(kLanguageKey).toString();
    if (Known(saved)) return saved;
    return SystemLanguage(system);
}

bool InstallLanguage(const QString& language) {
    Installed& in = Current();
    // The old translators leave the application before they are destroyed and before new ones come
    // in; otherwise a text missing from the new translation could still be found in the old one.
    // The state is then Chinese and unfitted, which is what the failure return below relies on.
    for (auto* t : {in.own.get(), in.qt.get()})
        if (t) QCoreApplication::removeTranslator(t);
    in.own.reset();
    in.qt.reset();
    in.language = kChinese;
    KeepWindowsFitted(false);

    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == kEnglish) {
        in.own = Load(QStringLiteral("tavolin_en"), QStringLiteral(":/i18n"));
        if (!in.own) {
            // Qt's own texts go back to Chinese as well, so that the standard buttons match the
            // windows.
            in.qt = Load(QStringLiteral("qtbase_zh_CN"), qtDir);
            return false;
        }
        // Only the program's own translation decides the result; without Qt's file `qt` stays null
        // and English still counts as installed.
        in.qt = Load(QStringLiteral("qtbase_en"), qtDir);
        in.language = kEnglish;
        KeepWindowsFitted(true);  // the English texts are longer than the design's places
        return true;
    }
    // The buttons of message boxes and the file and colour dialogs in Chinese.
    in.qt = Load(QStringLiteral("qtbase_zh_CN"), qtDir);
    return true;
}

QString CurrentLanguage() { return Current().language; }

}  // namespace tavolin
