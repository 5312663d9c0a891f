// Windows that close when they lose the focus, and the dialogs they run: a
// dialog's event loop is on the stack of the window that opened it, so the
// window must stay while it runs, whatever takes the focus meanwhile (the file
// dialog's completion list, a popup, another window). Real Qt dialogs here,
// driven from timers while their event loops run.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "focus.h"
#include "gui/common/close_on_deactivation.h"
#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/dialogs/remarks_window.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

namespace {

// The real dialogs for files, colours and messages; the scripted transcript
// is kept for what the test does not drive.
class RealDialogsPrompt : public ScriptedPrompt {
public:
    QtPrompt real;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter) override {
        dialogs << QStringLiteral("save:") + title;
        return real.saveFileName(parent, title, filter);
    }
    PromptAnswer ask(QWidget* parent, const QString& text, const QString& title, PromptIcon icon,
                     PromptButtons buttons) override {
        asked.push_back({title, text, icon, buttons});
        return real.ask(parent, text, title, icon, buttons);
    }
};

// Runs `drive` from the event loop of the next modal dialog to open, once it
// is shown; a dialog still open after it is rejected, so no test can hang.
void WhenADialogRuns(std::function<void(QDialog*)> drive) {
    QTimer::singleShot(0, [drive] {
        QDialog* dialog = nullptr;
        (void)QTest::qWaitFor([&] {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        });
        if (!dialog) {
            QWARN("no dialog opened");
            return;
        }
        QPointer<QDialog> guard = dialog;
        drive(dialog);
        if (guard && guard->isVisible()) guard->reject();
    });
}

}  // namespace

class TestWindowLifetime : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        m = std::make_unique<Mechanism>();
        prompt = std::make_unique<RealDialogsPrompt>();
        w = std::make_unique<MainWindow>(*m, engine, *prompt);
        w->setWindowState(Qt::WindowNoState);
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        buildFourBar();
    }
    void cleanup() { tearDown(); }

    void csvDialogCompletionListKeepsTheResultWindow();
    void everyClosingWindowStaysWhileItsDialogRuns();

private:
    RealDialogsPrompt& real() { return static_cast<RealDialogsPrompt&>(*prompt); }
};

// "保存为CSV文件..." in a result window's table, the start of an existing
// file's name typed: the completion list pops up and takes the focus. The
// result window stays (it owns the file dialog running on its stack), and
// closes once it really has lost the focus to the main window.
void TestWindowLifetime::csvDialogCompletionListKeepsTheResultWindow() {
    watch();
    QPointer<QWidget> win = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    QVERIFY(win);
    QVERIFY(WaitForFocus(win));
    QTest::mouseClick(Button(win, "Command12"), Qt::LeftButton);
    auto* table = win->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    QVERIFY(table);
    QTRY_VERIFY(table->toPlainText().count(QLatin1Char('\n')) >= 3);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("velocity_old.csv"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }

    bool popupShown = false, windowStayed = false, dialogStayed = false;
    WhenADialogRuns([&](QDialog* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        if (!fileDialog) return;
        fileDialog->setDirectory(dir.path());
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) return;
        QPointer<QDialog> guard = dialog;
        // The folder is read in the background: type again until the list
        // knows the file and pops up.
        (void)QTest::qWaitFor([&] {
            if (!guard || !win) return true;
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("velo"));
            QTest::qWait(20);
            QCompleter* c = edit->completer();
            return c && c->popup() && c->popup()->isVisible();
        }, 5000);
        if (!guard || !win) return;
        popupShown = edit->completer()->popup()->isVisible();
        // The list has the focus: the window's activation changes arrive.
        (void)QTest::qWaitFor([&] {
            return !win || QGuiApplication::focusWindow() == edit->completer()->popup()->windowHandle();
        }, 500);
        QTest::qWait(50);
        windowStayed = !win.isNull() && win->isVisible();
        dialogStayed = !guard.isNull() && guard->isVisible();
        if (guard) edit->completer()->popup()->hide();
    });
    emit table->customContextMenuRequested(QPoint(5, 5));
    QAction* save = nullptr;
    for (QMenu* menu : table->findChildren<QMenu*>())
        if (!save) save = menu->findChild<QAction*>(QStringLiteral("SaveCsv"));
    QVERIFY(save);
    save->trigger();

    QVERIFY(popupShown);
    QVERIFY(windowStayed);
    QVERIFY(dialogStayed);
    QVERIFY(win);
    QCOMPARE(real().dialogs, QStringList({"save:保存为CSV文件"}));
    QVERIFY(real().asked.empty());  // cancelled: no question, nothing written
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));

    // Its dialog gone, the window still closes when it loses the focus.
    QVERIFY(Focus(win));
    QVERIFY(Focus(w.get()));
    QTRY_VERIFY(!win);
}

// Every window that closes on deactivation, running a message box: a popup
// with no parent takes the focus over the box (as the completion list does),
// then the main window is activated. The window stays while the box runs;
// once it ends the window follows the focus and closes.
void TestWindowLifetime::everyClosingWindowStaysWhileItsDialogRuns() {
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        bool watch;
    };
    const Case cases[] = {
        {"point curve", [&] { return OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration); }, true},
        {"bar curve", [&] { return OpenBarCurveWindow(*w, coupler); }, true},
        {"trajectory", [&] { return OpenTrajectoryWindow(*w, pointC); }, true},
        {"point parameters", [&] { return OpenPointDialog(*w, 1); }, false},
        {"bar parameters", [&] { return OpenBarDialog(*w, coupler); }, false},
        {"remarks", [&] { return RemarksWindow::open(*w, *prompt); }, false},
        {"help", [&] { return HelpWindow::open(w.get()); }, false},
        {"about", [&] { return AboutWindow::open(w.get(), *prompt); }, false},
    };
    bool watching = false;
    for (const Case& c : cases) {
        if (c.watch && !watching) {
            watch();
            watching = true;
        }
        if (!c.watch && watching) {
            w->Cmd_Watch_Click();
            w->Cmd_MoHu_Click();
            watching = false;
        }
        QVERIFY(Focus(w.get()));
        QPointer<QWidget> win = c.open();
        QVERIFY2(win, c.name);
        QVERIFY2(WaitForFocus(win), c.name);

        bool stayed = false;
        WhenADialogRuns([&](QDialog* box) {
            QPointer<QDialog> guard = box;
            QWidget popup(nullptr, Qt::Popup);
            popup.resize(80, 40);
            popup.show();
            QTest::qWait(30);
            w->activateWindow();
            QTest::qWait(30);
            stayed = !win.isNull() && win->isVisible() && guard;
            popup.hide();
            if (guard) guard->accept();
        });
        real().real.ask(win, QStringLiteral("?"), QStringLiteral("!"), PromptIcon::None,
                        PromptButtons::Ok);
        QVERIFY2(stayed, c.name);
        // The box gone, the window looks at the focus again.
        QVERIFY(Focus(w.get()));
        QVERIFY2(QTest::qWaitFor([&] { return win.isNull() || !win->isVisible(); }), c.name);
    }
}

QTEST_MAIN(TestWindowLifetime)
#include "test_window_lifetime.moc"
