// The command line of `tavolin`: which options are known (the program's and
// those Qt's application object takes), and the first unknown one refused.
#include <QtTest>

#include "gui/common/command_line.h"

using namespace tavolin;

// Feeds argument lists to `UnknownOption` and compares the single string it returns, a null
// `QString` standing for a list with nothing to refuse. Qt Test runs the `_data` slot first, then
// the slot of the same name once per row. The last slot searches the help texts for fixed phrases.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void theFirstUnknownOptionIsNamed_data();
    void theFirstUnknownOptionIsNamed();
    void theUsageNamesEveryForm();
};

void TestCommandLine::theFirstUnknownOptionIsNamed_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("unknown");
    // Puts the program name in front, as in a real argument list, so a row gives only what follows
    // it.
    auto row = [](const char* name, const QStringList& args, const QString& unknown) {
        QTest::newRow(name) << (QStringList{QStringLiteral("tavolin")} + args) << unknown;
    };
    row("nothing", {}, QString());
    row("a file", {"m.KMA"}, QString());
    row("language, both forms", {"--lang", "en", "--lang=zh", "m.KMA"}, QString());
    row("export with size and language",
        {"--lang", "en", "--export", "m.KMA", "o.png", "--size", "8x8", "--size=9x9"}, QString());
    row("export with overlays, a loop and the print style",
        {"--export", "m.KMA", "o.svg", "--overlays", "velocity,centres", "--loop=3", "--print"}, QString());
    // The whole argument is expected back, "=yes" included, not just the option's name.
    row("the print style given a value", {"--print=yes"}, QStringLiteral("--print=yes"));
    row("help and version", {"--help", "-h", "--help-all", "--version", "-v"}, QString());
    row("Qt's options with one or two dashes", {"-style", "fusion", "--platform=offscreen", "-reverse", "m.KMA"},
        QString());
    // `--lang` takes the next argument as its value whatever it looks like, so `--bogus` is not
    // examined as an option here.
    row("a value that looks like an option", {"--lang", "--bogus"}, QString());
    row("unknown", {"--bogus"}, QStringLiteral("--bogus"));
    row("unknown after a file", {"m.KMA", "-x"}, QStringLiteral("-x"));
    // "en" is passed over as the value of `--lang`; the scan then ends at `--nope`.
    row("the first of two", {"--lang", "en", "--nope", "--bogus"}, QStringLiteral("--nope"));
    row("a flag given a value", {"--export=yes"}, QStringLiteral("--export=yes"));
    row("a prefix is not the option", {"--lan", "en"}, QStringLiteral("--lan"));
    row("after -- every name is a file", {"--", "--bogus"}, QString());
    row("a lone dash is a name", {"-"}, QString());
}

void TestCommandLine::theFirstUnknownOptionIsNamed() {
    QFETCH(QStringList, args);
    QFETCH(QString, unknown);
    QCOMPARE(UnknownOption(args), unknown);
}

void TestCommandLine::theUsageNamesEveryForm() {
    const QString usage = CommandLineUsage();
    for (const char* form : {"tavolin [--lang zh|en] [FILE.KMA]", "--export FILE.KMA OUT.png|OUT.svg", "--help"})
        QVERIFY2(usage.contains(QLatin1String(form)), form);
    QVERIFY(QtOptionsText().contains(QStringLiteral("-platform VALUE")));
    // A substring search, so "-lang" would also be found inside "--lang": both spellings must be
    // absent.
    QVERIFY(!QtOptionsText().contains(QStringLiteral("-lang")));
    QVERIFY(!QtOptionsText().contains(QStringLiteral("-print")));
}

// Runs on a `QCoreApplication`, so these tests need no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
