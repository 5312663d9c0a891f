// Tavolin: starts on the splash, from which the main window is entered, with
// the windows in the chosen language (Chinese, or English) and the Chinese font
// names mapped to installed faces.
#include <QApplication>
#include <QGuiApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui/common/command_line.h"
#include "gui/common/fonts.h"
#include "gui/common/install_paths.h"
#include "gui/common/language.h"
#include "gui/common/overlay_texts.h"
#include "gui/common/prompt.h"
#include "gui/common/settings_file.h"
#include "gui/mainwindow/analysis_engine.h"
#include "gui/mainwindow/main_window.h"
#include "gui/export/export_commands.h"
#include "gui/export/picture_export.h"
#include "gui/export/report_export.h"
#include "core/model/mechanism.h"
#include "gui/shell/artwork.h"
#include "gui/shell/start_window.h"

namespace {

bool AsksForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h") ||
            !std::strcmp(argv[i], "--help-all") ||
            !std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v"))
            return true;
    return false;
}

// --help and --version answer without a display.
int ShowInformation(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavolin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVOLIN_VERSION));
    QCommandLineParser parser;
    QString description = QStringLiteral(
        "Kinematic analysis of planar mechanisms.\n\n"
        "  tavolin [FILE.KMA]\n"
        "      starts the program, opening FILE.KMA when given.\n"
        "  tavolin --export FILE.KMA OUT.png|OUT.svg [--size WxH] [--lang zh|en]\n"
        "          [--overlays velocity,acceleration,centres,paths] [--loop BAR] [--print]\n"
        "      draws the mechanism at its drawn position, framed as \"自动调整\"\n"
        "      frames it, on the canvas colours, 1920x1080 unless --size says\n"
        "      otherwise, and writes a PNG or SVG picture without opening a window\n"
        "      (no display needed). --overlays draws the velocity and acceleration\n"
        "      vectors and every bar's instant centre at the first position of the\n"
        "      motion, paths the whole-cycle paths under the mechanism; --loop BAR the centres and Kennedy lines of BAR's loop and\n"
        "      the velocity polygon of its group; --print the handout style (white\n"
        "      background, dark lines). The words are in the language --lang (or the\n"
        "      saved choice, or the locale) gives. Exit status 0, or 1 with a message\n"
        "      on stderr.\n"
        "  tavolin --export-animation FILE.KMA OUT.gif|OUT.mp4 [--size WxH] [--fps N]\n"
        "          [--cycles N] [--overlays LIST] [--loop BAR] [--print]\n"
        "      writes one whole cycle (or N cycles, 1 to 20) of the motion as an\n"
        "      animated GIF (looping) or an MP4 (H.264), 800x600 (even sizes for MP4)\n"
        "      at 25 frames a second (10 to 60) unless told otherwise, without a\n"
        "      window; --overlays, --loop and --print as for --export. Exit status 0,\n"
        "      or 1 with a message on stderr.\n"
        "  tavolin --report FILE.KMA OUT.pdf [--overlays LIST] [--loop BAR] [--print]\n"
        "      writes the printed report of the analysis as an A4 PDF without a\n"
        "      window: the drawing, the remark, the elements and their drivers, the\n"
        "      structure, the figures of the loops, the diagrams of the output's\n"
        "      quantities over a cycle and the table of 12 positions, in the language\n"
        "      --lang gives; --overlays, --loop and --print as for --export. Exit\n"
        "      status 0, or 1 with a message on stderr.\n\n"
        "The language, the recent files and the canvas overlays are kept with QSettings\n"
        "(~/.config/tavolin/tavolin.conf).\n\n"
        "Environment: TAVOLIN_FRAME_STATS=1 prints once a second on stderr the\n"
        "animation's ticks achieved, their mean and worst time and the share of the\n"
        "canvas redrawn.");
    const QString examples = tavolin::ExamplesFolder();
    if (!examples.isEmpty()) description += QStringLiteral("\n\nExample mechanisms: ") + examples;
    parser.setApplicationDescription(description);
    parser.addOption({QStringLiteral("export"), QStringLiteral("Writes a picture of FILE.KMA to OUT."),
                      QStringLiteral("FILE.KMA")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("The exported picture's size (default 1920x1080)."),
                      QStringLiteral("WxH")});
    parser.addOption({QStringLiteral("overlays"),
                      QStringLiteral("Overlays drawn on the exported picture: velocity, acceleration, centres."),
                      QStringLiteral("LIST")});
    parser.addOption({QStringLiteral("loop"),
                      QStringLiteral("The exported picture shows the centres, Kennedy lines and velocity "
                                     "polygon of this bar's loop."),
                      QStringLiteral("BAR")});
    parser.addOption({QStringLiteral("print"),
                      QStringLiteral("The exported picture in the print style: white background, dark lines.")});
    parser.addOption({QStringLiteral("export-animation"),
                      QStringLiteral("Writes an animation of FILE.KMA's cycle to OUT."), QStringLiteral("FILE.KMA")});
    parser.addOption({QStringLiteral("fps"), QStringLiteral("The animation's frames a second (default 25)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("cycles"), QStringLiteral("The animation's number of cycles (default 1)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("report"),
                      QStringLiteral("Writes the printed report of FILE.KMA's analysis to OUT (a PDF)."),
                      QStringLiteral("FILE.KMA")});
    parser.addHelpOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QStringLiteral("Language of the windows: zh (Chinese) or en (English); the choice is "
                       "kept for later starts. Without it the saved choice, else the system "
                       "locale, decides."),
        QStringLiteral("zh|en")));
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(QCoreApplication::arguments());
    // Printed here rather than by the parser (which exits at once), so that an
    // output that cannot take the text is reported as every output is.
    QString shown = parser.helpText();
    if (parser.isSet(version)) shown = QStringLiteral("tavolin %1\n").arg(QStringLiteral(TAVOLIN_VERSION));
    else if (parser.isSet(QStringLiteral("help-all"))) shown += QLatin1Char('\n') + tavolin::QtOptionsText();
    const QByteArray text = shown.toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tavolin: the output could not be written\n");
        return 1;
    }
    return 0;
}

// The settings file is checked before QSettings reads it: one that would block
// or is far too large is left alone, and the program runs on its defaults.
void PrepareSettings() {
    QString why;
    if (!tavolin::PrepareSettingsFile(&why))
        std::fprintf(stderr, "tavolin: the settings are not read: %s\n", qPrintable(why));
}

bool AsksForExport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--export") || !std::strcmp(argv[i], "--export-animation") ||
            !std::strcmp(argv[i], "--report"))
            return true;
    return false;
}

int Fail(const QString& message) {
    std::fprintf(stderr, "tavolin: %s\n", message.toUtf8().constData());
    return 1;
}

// tavolin --export FILE.KMA OUT.png|OUT.svg [--size WxH] [--overlays LIST]
// [--loop BAR] [--print]: a picture without a window, its words in the
// program's language. Without a display it runs on the offscreen platform.
int ExportPicture(int argc, char** argv, const QString& language) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The settings only for the language of the messages and the picture's
    // words (--lang, else the saved choice, else the system's).
    QCoreApplication::setApplicationName(QStringLiteral("tavolin"));
    QCoreApplication::setOrganizationName(QStringLiteral("tavolin"));
    PrepareSettings();
    {
        QSettings settings;
        tavolin::InstallLanguage(tavolin::ChooseLanguage(language, settings, QLocale::system()));
    }
    tavolin::InstallFontSubstitutions(tavolin::CurrentLanguage() == tavolin::kEnglish);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--export-animation"))) {
        QString error;
        return tavolin::RunAnimationCommand(args, error) == 0 ? 0 : Fail(error);
    }
    if (args.contains(QStringLiteral("--report"))) {
        QString error;
        return tavolin::RunReportCommand(args, error) == 0 ? 0 : Fail(error);
    }
    QStringList files;
    QString sizeText = QStringLiteral("1920x1080");
    tavolin::PictureLook look;
    look.Background = tavolin::kCanvasBackground;
    look.Overlays.Texts = tavolin::OverlayTextsShown();
    // An option's value, after a blank or after "=".
    auto value = [&args](int& i, const QString& option, QString& out) {
        if (args[i].startsWith(option + QLatin1Char('='))) {
            out = args[i].mid(option.size() + 1);
            return true;
        }
        if (args[i] != option || i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    };
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--export") || args[i].startsWith(QLatin1String("--lang="))) continue;
        if (args[i] == QLatin1String("--lang")) {
            ++i;  // its value was checked before
            continue;
        }
        QString refused;
        const tavolin::LookOption taken = tavolin::TakeLookOption(args, i, look, refused);
        if (taken == tavolin::LookOption::Refused) return Fail(refused);
        if (taken == tavolin::LookOption::Taken) continue;
        if (args[i] == QLatin1String("--size") || args[i].startsWith(QLatin1String("--size="))) {
            if (!value(i, QStringLiteral("--size"), sizeText)) return Fail(QStringLiteral("--size needs WxH"));
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            return Fail(QStringLiteral("unknown option ") + args[i]);
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Fail(QStringLiteral("Usage: tavolin --export FILE.KMA OUT.png|OUT.svg [--size WxH] [--lang zh|en] "
                                   "[--overlays velocity,acceleration,centres,paths] [--loop BAR] [--print]"));
    QSize size;
    if (!tavolin::ParsePictureSize(sizeText, size))
        return Fail(QStringLiteral("--size must be WxH, each from 1 to 20000: ") + sizeText);
    const tavolin::PictureResult r = tavolin::ExportMechanismFile(files[0], files[1], size, look);
    return r.Ok ? 0 : Fail(r.Error);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList given;
    for (int i = 0; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
    // An option the program does not know is refused before anything starts
    // (without a display the program would otherwise never end).
    if (const QString unknown = tavolin::UnknownOption(given); !unknown.isEmpty()) {
        std::fprintf(stderr, "tavolin: unknown option %s\n%s", qPrintable(unknown),
                     qPrintable(tavolin::CommandLineUsage()));
        return 1;
    }
    if (AsksForInformation(argc, argv)) return ShowInformation(argc, argv);
    QString languageError;
    const QString requestedLanguage = tavolin::LanguageArgument(given, &languageError);
    if (!languageError.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(languageError));
        return 1;
    }
    if (AsksForExport(argc, argv)) return ExportPicture(argc, argv, requestedLanguage);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavolin"));
    // Every setting (language, recent files, overlays) lives in one file,
    // ~/.config/tavolin/tavolin.conf, which a plain QSettings() names.
    QCoreApplication::setOrganizationName(QStringLiteral("tavolin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVOLIN_VERSION));
    PrepareSettings();
    // The desktop entry's id: the desktop matches the windows to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVOLIN_APP_ID));

    // The windows' language, with Qt's own texts (the buttons of message boxes,
    // the file and colour dialogs) in the same language.
    QSettings settings;
    tavolin::InstallLanguage(tavolin::ChooseLanguage(requestedLanguage, settings, QLocale::system()));
    tavolin::InstallFontSubstitutions(tavolin::CurrentLanguage() == tavolin::kEnglish);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(tavolin::ProgramIcon(64))));
    QApplication::setFont(QFont(QStringLiteral("宋体"), QApplication::font().pointSize()));

    auto mechanism = std::make_unique<tavolin::Mechanism>();
    tavolin::CoreAnalysisEngine engine;
    tavolin::QtPrompt prompt;
    tavolin::MainWindow window(*mechanism, engine, prompt);
    // A mechanism file named on the command line (a double-clicked *.KMA)
    // opens when the main window is entered.
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(QLatin1Char('-')) && !tavolin::IsLanguageValue(args, i)) {
            window.openFileWhenShown(args[i]);
            break;
        }
    QObject::connect(&window, &tavolin::MainWindow::exitRequested, &app, &QCoreApplication::quit);
    // The window fills the screen even where no window manager maximises it
    // (a bare X server, a kiosk session); a window manager then maximises it
    // as usual.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);  // a geometry set clears it
    // The program starts on the splash, which shows the main window (it
    // maximises itself) when the user enters.
    tavolin::StartWindow splash(&window);
    QObject::connect(&splash, &tavolin::StartWindow::closedWithoutEntering, &app,
                     &QCoreApplication::quit);
    splash.show();
    return app.exec();
}
