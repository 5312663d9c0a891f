// Tavolin: starts on the splash, from which the main window is entered, with
// Chinese standard dialogs and the Chinese font names mapped to installed faces.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <cstring>
#include <memory>

#include "common/fonts.h"
#include "common/install_paths.h"
#include "common/prompt.h"
#include "editor/analysis_engine.h"
#include "editor/main_window.h"
#include "model/mechanism.h"
#include "shell/artwork.h"
#include "shell/start_window.h"

namespace {

bool AsksForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h") ||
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
    QString description = QStringLiteral("Kinematic analysis of planar mechanisms");
    const QString examples = tavolin::ExamplesFolder();
    if (!examples.isEmpty()) description += QStringLiteral("\n\nExample mechanisms: ") + examples;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForInformation(argc, argv)) return ShowInformation(argc, argv);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavolin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVOLIN_VERSION));
    // The desktop entry's id: the desktop matches the windows to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVOLIN_APP_ID));

    // The buttons of message boxes and the file and colour dialogs in Chinese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    tavolin::InstallFontSubstitutions();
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
        if (!args[i].startsWith(QLatin1Char('-'))) {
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
