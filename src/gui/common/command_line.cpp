// The program's options and Qt's (see command_line.h).
#include "gui/common/command_line.h"

#include <algorithm>
#include <iterator>

namespace tavolin {

namespace {

// Checks the arguments against one table of known options and supplies the help texts that go with
// it. UnknownOption searches the whole table, while QtOptionsText prints its tail from
// kProgramOptions on, so the program's own entries must stay in front. CommandLineUsage is fixed
// text and does not follow the table.
struct KnownOption {
    const char* name;  // without its dashes
    bool takesValue;
};

// The program's own, then those QGuiApplication and QApplication take from
// the command line before the program sees it (either with one dash or two).
constexpr KnownOption kOptions[] = {
    {"lang", true}, {"export", false}, {"size", true}, {"overlays", true}, {"loop", true},
    {"print", false}, {"help", false}, {"help-all", false}, {"h", false}, {"version", false},
    {"v", false}, {"export-animation", false}, {"fps", true}, {"cycles", true},
    {"report", false},
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"geometry", true}, {"qwindowtitle", true},
    {"title", true}, {"qwindowicon", true}, {"icon", true}, {"display", true}, {"name", true},
    {"style", true}, {"stylesheet", true}, {"session", true}, {"reverse", false},
    {"widgetcount", false}, {"nograb", false}, {"dograb", false}, {"sync", false},
    {"testability", false},
};

// Must grow with each program option added to the table: were it too small, QtOptionsText would
// list the last of them as Qt's.
constexpr int kProgramOptions = 15;  // the first entries above

}  // namespace

QString QtOptionsText() {
    QStringList names;
    for (std::size_t k = kProgramOptions; k < std::size(kOptions); ++k)
        names << QLatin1Char('-') + QLatin1String(kOptions[k].name) +
                     (kOptions[k].takesValue ? QStringLiteral(" VALUE") : QString());
    // Wrapped to the width of the rest of the help.
    QString text = QStringLiteral("Options of every Qt program (see the Qt documentation):\n");
    QString line = QStringLiteral(" ");
    for (const QString& n : names) {
        // The 2 counts the joining space and one spare column: a line of 70 and a name of 7 give
        // 79 and fit, making 78 characters; a name of 8 starts a new line.
        if (line.size() + n.size() + 2 > 79) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + n;
    }
    return text + line + QLatin1Char('\n');
}

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: tavolin [--lang zh|en] [FILE.KMA]\n"
        "       tavolin --export FILE.KMA OUT.png|OUT.svg [--size WxH] [--lang zh|en]\n"
        "               [--overlays velocity,acceleration,centres,paths] [--loop BAR] [--print]\n"
        "       tavolin --export-animation FILE.KMA OUT.gif|OUT.mp4 [--size WxH] [--fps N]\n"
        "               [--cycles N] [--overlays LIST] [--loop BAR] [--print] [--lang zh|en]\n"
        "       tavolin --report FILE.KMA OUT.pdf [--overlays LIST] [--loop BAR] [--print]\n"
        "               [--lang zh|en]\n"
        "       tavolin --help | --version\n");
}

QString UnknownOption(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--")) return QString();
        // A lone "-" and anything without a leading dash are no options and are passed over.
        if (arg.size() < 2 || !arg.startsWith(QLatin1Char('-'))) continue;
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool hasValue = equals >= 0;
        if (hasValue) name.truncate(equals);
        const QByteArray latin = name.toLatin1();
        const auto known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                        [&](const KnownOption& o) { return latin == o.name; });
        // "--print=1" is refused because print takes no value, while "--size=800x600" passes; the
        // argument is returned whole, dashes and value included.
        if (known == std::end(kOptions) || (hasValue && !known->takesValue)) return arg;
        // The value is skipped unread, so "--title -x" passes; if the option is the last argument,
        // the index runs past the end and the loop stops.
        if (known->takesValue && !hasValue) ++i;
    }
    return QString();
}

}  // namespace tavolin
