// The GUI monkey: a seeded stream of random clicks, drags, keys, wheel turns
// and dropped files over the start window, the main window and every window
// and panel they open, for a set number of events. Events are spread over the
// windows shown: a window that has had fewer events so far is picked more
// often, so the windows the main window opens get their share. The dropped
// files all lie in the working folder: mechanism files, damaged and empty
// ones, a text file, a folder, a FIFO, a link, a name with no file, and drops
// of two files or of a remote address that must be refused. The program must neither crash nor trip a
// sanitizer, and no standard file, colour or message dialog may ever open:
// every question goes to a random but scripted prompt whose file names all lie
// in the temporary working folder.
//
// It runs only inside scripts/unprivileged.sh (a temporary HOME and working
// folder, user nobody when started as root), so a random click can never
// reach the real file system.
//
//   TAVOLIN_MONKEY_EVENTS  number of events (default 1500)
//   TAVOLIN_MONKEY_SEED    the seed (default: from the clock); printed at the
//                          start and in every failure, to replay a run (the
//                          same seed gives the same events; the timer ticks
//                          that fall between them may differ)
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "gui/mainwindow/analysis_engine.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "core/model/mechanism_file.h"
#include "gui/shell/start_window.h"

using namespace tavolin;

namespace {

using Rng = std::mt19937_64;

int Below(Rng& rng, int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
bool Chance(Rng& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// Answers every question at random; file names only ever name files in the
// working folder (the sandbox).
class MonkeyPrompt : public Prompt {
public:
    MonkeyPrompt(Rng& rng, QDir folder) : rng_(rng), folder_(std::move(folder)) {}

    int questions = 0, opens = 0, saves = 0, colours = 0;

    PromptAnswer ask(QWidget*, const QString&, const QString&, PromptIcon, PromptButtons buttons) override {
        ++questions;
        switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return Chance(rng_, 0.5) ? PromptAnswer::Yes : PromptAnswer::No;
        case PromptButtons::YesNoCancel: {
            const PromptAnswer a[] = {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
            return a[Below(rng_, 3)];
        }
        }
        return PromptAnswer::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override {
        ++opens;
        if (Chance(rng_, 0.2)) return {};
        // The mechanism files, the FIFO among them.
        const QStringList files =
            folder_.entryList({QStringLiteral("*.KMA")}, QDir::Files | QDir::System, QDir::Name);
        if (files.isEmpty() || Chance(rng_, 0.1)) return folder_.filePath(QStringLiteral("none.KMA"));
        return folder_.filePath(files[Below(rng_, static_cast<int>(files.size()))]);
    }
    QString saveFileName(QWidget*, const QString&, const QString&) override {
        ++saves;
        if (Chance(rng_, 0.3)) return {};
        return folder_.filePath(QStringLiteral("monkey_%1.KMA").arg(Below(rng_, 5)));
    }
    void chooseColor(QWidget*, Color& value) override {
        ++colours;
        if (Chance(rng_, 0.7)) value = static_cast<Color>(rng_() & 0xFFFFFF);
    }

private:
    Rng& rng_;
    QDir folder_;
};

// Notices any standard dialog being shown, closes it at once and keeps its
// class for the failure message: the prompt alone may answer questions.
class StandardDialogGuard : public QObject {
public:
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show &&
            (qobject_cast<QFileDialog*>(watched) || qobject_cast<QColorDialog*>(watched) ||
             qobject_cast<QMessageBox*>(watched))) {
            seen << QString::fromLatin1(watched->metaObject()->className());
            QMetaObject::invokeMethod(static_cast<QWidget*>(watched), "reject", Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

const Qt::Key kKeys[] = {
    Qt::Key_A,      Qt::Key_B,      Qt::Key_C,     Qt::Key_D,         Qt::Key_E,     Qt::Key_F,
    Qt::Key_J,      Qt::Key_L,      Qt::Key_N,     Qt::Key_O,         Qt::Key_S,     Qt::Key_X,
    Qt::Key_Y,      Qt::Key_Z,      Qt::Key_0,     Qt::Key_1,         Qt::Key_2,     Qt::Key_3,
    Qt::Key_5,      Qt::Key_9,      Qt::Key_F1,    Qt::Key_F2,        Qt::Key_F3,    Qt::Key_F4,
    Qt::Key_F5,     Qt::Key_F6,     Qt::Key_F9,    Qt::Key_F10,       Qt::Key_Return, Qt::Key_Escape,
    Qt::Key_Tab,    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space, Qt::Key_Left,  Qt::Key_Right,
    Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Period, Qt::Key_Minus,    Qt::Key_Plus,  Qt::Key_Home,
};

}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standardDialogsAreCaught();
    void randomEvents();

private:
    // The window to act on: an open popup or modal window first, otherwise
    // any visible window.
    QWidget* pickWindow();
    // A visible, enabled widget of the window (the window itself included).
    QWidget* pickWidget(QWidget* window);
    QPoint pickPoint(QWidget* w);
    Qt::KeyboardModifiers pickModifiers();

    void click(QWidget* w);
    // A click on the canvas right on one of the model's points: in analysis
    // and watch state that is what opens the parameter and result windows.
    void clickOnAPoint(MainWindow& main);
    // One of the main window's menu commands, any depth of submenu, chosen
    // directly (clicks seldom reach the deeper ones): most open a window.
    void menuCommand(MainWindow& main);
    bool onlyMainShown() const;
    void drag(QWidget* w);
    void key(QWidget* w);
    void wheel(QWidget* w);
    // Files dropped on the widget (or its nearest ancestor taking drops), as
    // a drag from a file manager delivers them.
    void drop(QWidget* w);
    // The files the drops choose from, made in the working folder.
    void prepareDropFiles(const QDir& work);

    QString seedText() const { return QStringLiteral("monkey seed %1").arg(seed_); }

    StandardDialogGuard guard_;
    quint64 seed_ = 0;
    Rng rng_;
    QMap<QString, int> kinds_, windows_;
    QList<QList<QUrl>> drops_;
    QDir work_;
};

void TestMonkey::initTestCase() {
    // Never let loose on the real file system: the sandbox holds HOME and the
    // working folder, and root's rights are dropped.
    QVERIFY2(::geteuid() != 0, "the monkey never runs as root: run it through scripts/unprivileged.sh");
    const QString sandbox = qEnvironmentVariable("TAVOLIN_SANDBOX");
    QVERIFY2(!sandbox.isEmpty(), "run the monkey through scripts/unprivileged.sh");
    const QString root = QFileInfo(sandbox).canonicalFilePath() + QLatin1Char('/');
    QVERIFY(QFileInfo(QDir::homePath()).canonicalFilePath().startsWith(root));
    QVERIFY(QDir::current().canonicalPath().startsWith(root));
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(&guard_);
}

// The guard itself: a file dialog that opens is noticed and closed at once.
void TestMonkey::standardDialogsAreCaught() {
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!dialog.isVisible());
    }
    QCOMPARE(guard_.seen, QStringList{QStringLiteral("QFileDialog")});
    guard_.seen.clear();
}

void TestMonkey::randomEvents() {
    bool given = false;
    seed_ = qEnvironmentVariable("TAVOLIN_MONKEY_SEED").toULongLong(&given);
    if (!given) seed_ = static_cast<quint64>(std::chrono::steady_clock::now().time_since_epoch().count());
    int events = qEnvironmentVariableIntValue("TAVOLIN_MONKEY_EVENTS", &given);
    if (!given || events <= 0) events = 1500;
    rng_.seed(seed_);
    // Printed directly: Qt Test stops passing messages on after its limit.
    std::printf("%s, %d events\n", qPrintable(seedText()), events);
    std::fflush(stdout);

    // Real mechanisms to open, copied into the working folder. The sandbox
    // wrapper names a copy of its own when the user nobody cannot read them
    // where they lie.
    const QDir work = QDir::current();
    const QString examplesDir = qEnvironmentVariable("TAVOLIN_MONKEY_EXAMPLES", QStringLiteral(TAVOLIN_EXAMPLES_DIR));
    const QDir examples(examplesDir);
    const QStringList exampleFiles = examples.entryList({QStringLiteral("*.KMA")}, QDir::Files);
    QVERIFY2(!exampleFiles.isEmpty(), qPrintable(QStringLiteral("no examples readable in ") + examplesDir));
    for (const QString& f : exampleFiles)
        QVERIFY2(QFile::copy(examples.filePath(f), work.filePath(f)), qPrintable(examples.filePath(f)));
    work_ = work;
    prepareDropFiles(work);

    auto m = std::make_unique<Mechanism>();
    CoreAnalysisEngine engine;
    MonkeyPrompt prompt(rng_, work);
    auto main = std::make_unique<MainWindow>(*m, engine, prompt);
    main->resize(1000, 700);
    if (Chance(rng_, 0.6)) {
        const QStringList files = work.entryList({QStringLiteral("*.KMA")}, QDir::Files, QDir::Name);
        if (!files.isEmpty()) main->openFileWhenShown(work.filePath(files[Below(rng_, int(files.size()))]));
    }
    auto splash = std::make_unique<StartWindow>(main.get());
    splash->show();

    int revived = 0;
    for (int n = 0; n < events; ++n) {
        QWidget* window = pickWindow();
        if (!window) {  // everything closed: the main window comes back
            ++revived;
            main->show();
            QCoreApplication::processEvents();
            continue;
        }
        windows_[QString::fromLatin1(window->metaObject()->className())]++;
        QPointer<QWidget> target = pickWidget(window);
        const int kind = Below(rng_, 100);
        if (qobject_cast<MainWindow*>(window) && onlyMainShown() && Chance(rng_, 0.5)) menuCommand(*main);
        else if (kind < 8 && qobject_cast<MainWindow*>(window)) clickOnAPoint(*main);
        else if (kind < 11) drop(target);
        else if (kind < 45) click(target);
        else if (kind < 65) drag(target);
        else if (kind < 90) key(target);
        else wheel(target);
        QCoreApplication::processEvents();
        // Now and then the timers run: the animation and the curve windows move.
        if (n % 25 == 0) QTest::qWait(20);
        QVERIFY2(guard_.seen.isEmpty(),
                 qPrintable(seedText() + QStringLiteral(", event %1: a standard dialog opened: ").arg(n) +
                            guard_.seen.join(QStringLiteral(", "))));
    }

    QString summary;
    for (auto it = kinds_.cbegin(); it != kinds_.cend(); ++it) summary += QStringLiteral(" %1 %2").arg(it.key()).arg(*it);
    std::printf("%s: %d events (%s), main window shown again %d times; prompt: %d questions, "
                "%d open, %d save, %d colour dialogs\n",
                qPrintable(seedText()), events, qPrintable(summary.trimmed()), revived, prompt.questions,
                prompt.opens, prompt.saves, prompt.colours);
    QString seen;
    for (auto it = windows_.cbegin(); it != windows_.cend(); ++it) seen += QStringLiteral(" %1 %2").arg(it.key()).arg(*it);
    std::printf("windows acted on:%s\n", qPrintable(seen));
    std::fflush(stdout);

    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main.get() && w != splash.get()) w->close();
    splash.reset();
    main->hide();
    main.reset();
}

QWidget* TestMonkey::pickWindow() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup && Chance(rng_, 0.8)) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // The windows shown, and the panels docked in them.
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<QMenu*>(w)) continue;
        shown << w;
        for (QDockWidget* dock : w->findChildren<QDockWidget*>())
            if (dock->isVisible() && !dock->isFloating()) shown << dock;
    }
    if (shown.isEmpty()) return nullptr;
    // A window is picked the more often the fewer events its kind has had:
    // the main window, which is always there, does not take them all.
    std::vector<double> weights;
    for (QWidget* w : shown)
        weights.push_back(1.0 / (1 + windows_.value(QString::fromLatin1(w->metaObject()->className()))));
    QWidget* w = shown[std::discrete_distribution<int>(weights.begin(), weights.end())(rng_)];
    if (!w->window()->isActiveWindow()) w->window()->activateWindow();
    return w;
}

QWidget* TestMonkey::pickWidget(QWidget* window) {
    QList<QWidget*> candidates{window};
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && c->width() > 0 && c->height() > 0) candidates << c;
    // Buttons and the canvas are where the work is: they are picked more often.
    if (Chance(rng_, 0.5)) {
        QList<QWidget*> buttons;
        for (QWidget* c : candidates)
            if (qobject_cast<QAbstractButton*>(c)) buttons << c;
        if (!buttons.isEmpty()) return buttons[Below(rng_, static_cast<int>(buttons.size()))];
    }
    return candidates[Below(rng_, static_cast<int>(candidates.size()))];
}

QPoint TestMonkey::pickPoint(QWidget* w) { return {Below(rng_, std::max(1, w->width())), Below(rng_, std::max(1, w->height()))}; }

Qt::KeyboardModifiers TestMonkey::pickModifiers() {
    const int r = Below(rng_, 100);
    if (r < 70) return Qt::NoModifier;
    if (r < 85) return Qt::ControlModifier;
    if (r < 95) return Qt::AltModifier;
    return Qt::ShiftModifier;
}

void TestMonkey::click(QWidget* w) {
    if (!w) return;
    const int r = Below(rng_, 100);
    const Qt::MouseButton button = r < 70 ? Qt::LeftButton : r < 95 ? Qt::RightButton : Qt::MiddleButton;
    const QPoint p = pickPoint(w);
    if (Chance(rng_, 0.1)) {
        kinds_[QStringLiteral("double-clicks")]++;
        QTest::mouseDClick(w, button, Qt::NoModifier, p);
    } else {
        kinds_[QStringLiteral("clicks")]++;
        QTest::mouseClick(w, button, Chance(rng_, 0.9) ? Qt::NoModifier : pickModifiers(), p);
    }
}

void TestMonkey::clickOnAPoint(MainWindow& main) {
    const Mechanism& m = main.model();
    CanvasWidget* canvas = main.canvas();
    if (m.Points.count() == 0 || !canvas || !canvas->isVisible()) return;
    const PointRec& p = m.Points[1 + Below(rng_, m.Points.count())];
    const Surface& s = canvas->surface();
    if (s.scaleWidth() == 0 || s.scaleHeight() == 0) return;
    const QPoint at(static_cast<int>((p.X - s.scaleLeft()) / s.scaleWidth() * canvas->width()),
                    static_cast<int>((p.Y - s.scaleTop()) / s.scaleHeight() * canvas->height()));
    if (!canvas->rect().contains(at)) return;
    kinds_[QStringLiteral("clicks on a point")]++;
    QTest::mouseClick(canvas, Chance(rng_, 0.85) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, at);
}

bool TestMonkey::onlyMainShown() const {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<MainWindow*>(w)) return false;
    return true;
}

void TestMonkey::menuCommand(MainWindow& main) {
    QList<QAction*> commands;
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu()) collect(a->menu()->actions());
            else if (!a->isSeparator() && a->isEnabled() && a->isVisible()) commands << a;
        }
    };
    if (!main.menuBar()) return;
    collect(main.menuBar()->actions());
    if (commands.isEmpty()) return;
    kinds_[QStringLiteral("menu commands")]++;
    commands[Below(rng_, static_cast<int>(commands.size()))]->trigger();
}

void TestMonkey::drag(QWidget* target) {
    QPointer<QWidget> w = target;
    if (!w) return;
    kinds_[QStringLiteral("drags")]++;
    const Qt::MouseButton button = Chance(rng_, 0.8) ? Qt::LeftButton : Qt::RightButton;
    QTest::mousePress(w, button, Qt::NoModifier, pickPoint(w));
    const int steps = 2 + Below(rng_, 6);
    for (int s = 0; s < steps && w; ++s) QTest::mouseMove(w, pickPoint(w));
    if (w) QTest::mouseRelease(w, button, Qt::NoModifier, pickPoint(w));
}

void TestMonkey::key(QWidget* w) {
    if (!w) return;
    kinds_[QStringLiteral("keys")]++;
    QWidget* receiver = w->window()->focusWidget() && Chance(rng_, 0.5) ? w->window()->focusWidget() : w;
    QTest::keyClick(receiver, kKeys[Below(rng_, static_cast<int>(std::size(kKeys)))], pickModifiers());
}

void TestMonkey::wheel(QWidget* w) {
    if (!w) return;
    kinds_[QStringLiteral("wheel turns")]++;
    const QPointF p = pickPoint(w);
    const int delta = (Chance(rng_, 0.5) ? 120 : -120) * (1 + Below(rng_, 3));
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, pickModifiers(),
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void TestMonkey::prepareDropFiles(const QDir& work) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(work.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    };
    auto url = [&](const QString& name) { return QUrl::fromLocalFile(work.filePath(name)); };
    const QStringList mechanisms = work.entryList({QStringLiteral("*.KMA")}, QDir::Files, QDir::Name);
    for (const QString& f : mechanisms) drops_ << QList<QUrl>{url(f)};
    // One example damaged: bytes overwritten at random places.
    if (!mechanisms.isEmpty()) {
        QFile f(work.filePath(mechanisms[Below(rng_, int(mechanisms.size()))]));
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        for (int k = 0; k < 8 && !bytes.isEmpty(); ++k)
            bytes[Below(rng_, int(bytes.size()))] = static_cast<char>(Below(rng_, 256));
        write(QStringLiteral("damaged.KMA"), bytes);
        write(QStringLiteral("cut.KMA"), bytes.left(bytes.size() / 2));
    }
    write(QStringLiteral("empty.KMA"), {});
    write(QStringLiteral("notes.txt"), "not a mechanism\n");
    work.mkpath(QStringLiteral("folder.KMA"));
    // A FIFO nothing writes to (opening it must not wait for a writer) and
    // a link to one of the copies.
    ::mkfifo(QFile::encodeName(work.filePath(QStringLiteral("fifo.KMA"))).constData(), 0600);
    if (!mechanisms.isEmpty()) QFile::link(work.filePath(mechanisms[0]), work.filePath(QStringLiteral("link.KMA")));
    for (const char* name : {"damaged.KMA", "cut.KMA", "empty.KMA", "notes.txt", "folder.KMA", "missing.KMA",
                             "fifo.KMA", "link.KMA"})
        drops_ << QList<QUrl>{url(QString::fromLatin1(name))};
    if (mechanisms.size() >= 2) drops_ << QList<QUrl>{url(mechanisms[0]), url(mechanisms[1])};
    drops_ << QList<QUrl>{QUrl(QStringLiteral("http://example.invalid/remote.KMA"))};
}

void TestMonkey::drop(QWidget* target) {
    QPointer<QWidget> w = target;
    while (w && !w->acceptDrops() && !w->isWindow()) w = w->parentWidget();
    if (!w || !w->acceptDrops() || drops_.isEmpty()) return;
    kinds_[QStringLiteral("drops")]++;
    QMimeData data;
    data.setUrls(drops_[Below(rng_, static_cast<int>(drops_.size()))]);
    const QPointF at = pickPoint(w);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!w || !enter.isAccepted()) return;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    if (!w) return;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropped);
}

QTEST_MAIN(TestMonkey)
#include "monkey_test.moc"
