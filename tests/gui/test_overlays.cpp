// The menu "显示": its place and keys, switches kept in the settings, the
// picture unchanged while every overlay is off, Shift+click picks in watch
// state while a plain click still opens the result window, and the overlays
// redrawn on every tick.
//
// The settings live in a temporary folder for the run.
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/analysis/limits.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/overlay_menu.h"
#include "result_window_rig.h"
#include "gui/shell/help_window.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestOverlays : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() {
        tearDown();
        QSettings().clear();
    }

    void menuSitsBeforeHelpWithTheKeys();
    void switchesAreKeptInTheSettings();
    void pictureIsUnchangedWhileEveryOverlayIsOff();
    void shiftClickPicksAndAPlainClickOpensTheResultWindow();
    void overlaysFollowEveryTick();
    void overlaysFollowTheDisplayCopy();
    void scaleCommandsStepAndFit();

private:
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    QImage picture() { return w->canvas()->surface().image().copy(); }
    QPoint pixel(double x, double y) { return w->canvas()->surface().toPixels(x, y).toPoint(); }
    void open(const char* example) {
        if (!*example) return;  // the mechanism already open
        QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/") + QString::fromLatin1(example)));
    }
    void shiftClick(double x, double y) {
        QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::ShiftModifier, pixel(x, y));
    }
};

void TestOverlays::menuSitsBeforeHelpWithTheKeys() {
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text();
    const int shown = titles.indexOf(QStringLiteral("显示"));
    QVERIFY(shown > 0);
    QCOMPARE(titles.at(shown - 1), QStringLiteral("系统设置"));
    QCOMPARE(titles.at(shown + 1), QStringLiteral("帮助"));
    const std::pair<const char*, const char*> keys[] = {{"MS_SuDu", "Ctrl+1"},
                                                        {"MS_JiaSuDu", "Ctrl+2"},
                                                        {"MS_ShunXin", "Ctrl+3"},
                                                        {"MS_SanXin", "Ctrl+4"},
                                                        {"MS_DuoBianXing", "Ctrl+5"}};
    for (const auto& [name, key] : keys) {
        QAction* a = action(name);
        QVERIFY2(a, name);
        QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(key)));
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
        QVERIFY(HelpWindow::shortcutList().contains(QStringLiteral("按 %1键是").arg(key)));
    }
    // The key works from the window.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(action("MS_SuDu")->isChecked());
    QVERIFY(w->overlays()->settings().Velocities);
}

void TestOverlays::switchesAreKeptInTheSettings() {
    action("MS_ShunXin")->trigger();
    action("MS_FenJie")->trigger();
    QVERIFY(QSettings().value(QStringLiteral("overlays/barCentres")).toBool());
    // A window made later starts with them on.
    tearDown();
    setUp();
    QVERIFY(action("MS_ShunXin")->isChecked());
    QVERIFY(action("MS_FenJie")->isChecked());
    QVERIFY(w->overlays()->settings().BarCentres);
    QVERIFY(!w->overlays()->settings().Velocities);
    action("MS_ShunXin")->trigger();
    QVERIFY(!QSettings().value(QStringLiteral("overlays/barCentres")).toBool());
}

void TestOverlays::pictureIsUnchangedWhileEveryOverlayIsOff() {
    open("crank_rocker.KMA");
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    w->RedrawCanvas();
    const QImage plain = picture();
    for (const char* name : {"MS_SuDu", "MS_JiaSuDu", "MS_ShunXin"}) {
        action(name)->trigger();
        w->RedrawCanvas();
        QVERIFY2(picture() != plain, name);
        action(name)->trigger();
        w->RedrawCanvas();
        QVERIFY2(picture() == plain, name);
    }
}

void TestOverlays::shiftClickPicksAndAPlainClickOpensTheResultWindow() {
    open("crank_rocker.KMA");
    watch();
    const PointRec& b = m->Points[2];
    // No overlay uses picks: Shift+click opens the window as before.
    shiftClick(b.X, b.Y);
    QVERIFY(w->findChild<TrajectoryWindow*>());
    delete w->findChild<TrajectoryWindow*>();

    action("MS_SuDu")->trigger();
    shiftClick(b.X, b.Y);
    QCOMPARE(w->overlays()->settings().PickedPoints, std::vector<int>{2});
    QVERIFY(!w->findChild<TrajectoryWindow*>());
    shiftClick(b.X, b.Y);
    QVERIFY(w->overlays()->settings().PickedPoints.empty());

    action("MS_SanXin")->trigger();
    // No bar chosen yet: the hint line says how to choose one.
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(),
             QStringLiteral("在查看状态下按住 Shift 键点击一根杆，选定它所在的回路和杆组"));
    const PointRec& c = m->Points[3];
    shiftClick((b.X + c.X) / 2, (b.Y + c.Y) / 2);  // the coupler
    QCOMPARE(w->overlays()->settings().SelectedBar, 2);

    QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::NoModifier, pixel(b.X, b.Y));
    QVERIFY(w->findChild<TrajectoryWindow*>());
    // Another mechanism drops the picks.
    open("double_crank.KMA");
    QCOMPARE(w->overlays()->settings().SelectedBar, 0);
}

void TestOverlays::overlaysFollowEveryTick() {
    open("crank_rocker.KMA");
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    action("MS_SuDu")->trigger();
    w->Timer1_Timer();
    const QImage withVectors = picture();
    // The same frame drawn afresh with the vectors: the tick drew them too.
    w->RedrawCanvas();
    QCOMPARE(picture(), withVectors);
    action("MS_SuDu")->trigger();
    QVERIFY(picture() != withVectors);
}

// A copy shown in place of the model (an exact limit, a cycle diagram's
// cursor) carries its overlays: the picture is the one of a model standing
// where the copy stands.
void TestOverlays::overlaysFollowTheDisplayCopy() {
    open("crank_rocker.KMA");
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    action("MS_SuDu")->trigger();
    action("MS_ShunXin")->trigger();
    Mechanism copy = *m;
    QVERIFY(AdvanceCopy(copy, 40));
    const QImage before = picture();
    w->showDisplayCopy(copy);
    const QImage shown = picture();
    QVERIFY(shown != before);
    w->clearDisplayCopy();
    *m = copy;
    w->RedrawCanvas();
    QCOMPARE(picture(), shown);
}

void TestOverlays::scaleCommandsStepAndFit() {
    open("crank_rocker.KMA");
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    action("MS_SuDu")->trigger();
    const double fitted = w->overlays()->settings().VelocityPerCell;
    QCOMPARE(fitted, NiceAtLeast(20.0 / 2));  // the crank pin's speed is 20
    action("MS_SuDuDa")->trigger();
    QCOMPARE(w->overlays()->settings().VelocityPerCell, NiceStep(fitted, -1));
    action("MS_SuDuXiao")->trigger();
    action("MS_SuDuXiao")->trigger();
    QCOMPARE(w->overlays()->settings().VelocityPerCell, NiceStep(fitted, +1));
    action("MS_SuDuShiHe")->trigger();
    QCOMPARE(w->overlays()->settings().VelocityPerCell, fitted);
}

int main(int argc, char** argv) {
    // The switches are written to settings in a folder of the run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestOverlays t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_overlays.moc"
