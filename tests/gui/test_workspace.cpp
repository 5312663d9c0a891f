// The workspace around the canvas: the panels docked beside it (their places
// kept across sessions, the canvas's layout given back exactly when they
// close), the title naming the file with Qt's unsaved mark, and
// "适应整个运动" (Ctrl+F6) framing every place of the motion beside the
// tool frame.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/results/cycle_window.h"
#include "gui/results/structure_window.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestWorkspace : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(settings_.isValid());
        QVERIFY(files_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void init() {
        QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).clear();
        setUp();
    }
    void cleanup() { tearDown(); }

    void panelsDockBesideTheCanvasAndStayThere();
    void docksComeBackWhereTheyWereLeft();
    void everyControlOfADockedPanelIsReachableAt1024x768();
    void theTitleNamesTheFileAndMarksUnsavedWork();
    void fitWholeMotionKeepsEveryPlaceClearOfTheToolFrame();

private:
    QTemporaryDir settings_, files_;

    QDockWidget* dockOf(const char* panel) const {
        return w->findChild<QDockWidget*>(QString::fromLatin1(panel) + QStringLiteral("_Dock"));
    }
    void trigger(const char* action) { w->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    // A new session: the window closed (its docks' places kept) and made again.
    void restart() {
        w->close();
        tearDown();
        setUp();
    }
};

void TestWorkspace::panelsDockBesideTheCanvasAndStayThere() {
    buildFourBar();
    w->autoFit();
    const QRect canvasAlone = w->canvas()->geometry();
    trigger("MS_XianTu");
    QDockWidget* cycle = dockOf("YunDongXianTu");
    QVERIFY(cycle);
    CycleWindow* c = w->findChild<CycleWindow*>();
    QVERIFY(c && !c->isWindow());
    QCOMPARE(w->dockWidgetArea(cycle), Qt::RightDockWidgetArea);
    QVERIFY(!cycle->isFloating());
    QCOMPARE(cycle->windowTitle(), QStringLiteral("运动线图"));
    // At first use a third of the window's width.
    QTRY_VERIFY(std::abs(cycle->width() - w->width() / 3) <= 8);
    // The canvas keeps to the area left of it.
    QTRY_VERIFY(w->canvas()->geometry().right() < cycle->geometry().left());
    // A click on the canvas leaves the panel where it is.
    QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::NoModifier, w->canvas()->rect().center());
    QVERIFY(cycle->isVisible());
    QVERIFY(c->isVisible());
    // A second panel shares the side, tabbed.
    trigger("MS_JiGou");
    QDockWidget* structure = dockOf("JiGouZuCheng");
    QVERIFY(structure);
    QCOMPARE(w->dockWidgetArea(structure), Qt::RightDockWidgetArea);
    QVERIFY(w->tabifiedDockWidgets(cycle).contains(structure));
    // Closed by their own buttons, the panels take their docks with them and
    // the canvas has the window's layout back, exactly.
    Button(c, "Close")->click();
    Button(w->findChild<StructureWindow*>(), "Cmd_Close")->click();
    QVERIFY(cycle->isHidden());
    QVERIFY(structure->isHidden());
    QTRY_COMPARE(w->canvas()->geometry(), canvasAlone);
    // Opened again: the same dock, visible again.
    trigger("MS_XianTu");
    QCOMPARE(dockOf("YunDongXianTu"), cycle);
    QVERIFY(cycle->isVisible());
}

void TestWorkspace::docksComeBackWhereTheyWereLeft() {
    buildFourBar();
    trigger("MS_XianTu");
    trigger("MS_JiGou");
    trigger("MS_SheJi");
    w->addDockWidget(Qt::LeftDockWidgetArea, dockOf("YunDongXianTu"));
    dockOf("JiGouZuCheng")->setFloating(true);
    w->addDockWidget(Qt::BottomDockWidgetArea, dockOf("JiGouSheJi"));
    restart();
    buildFourBar();
    // Nothing is docked until a panel opens.
    QVERIFY(w->panelDocks().isEmpty());
    trigger("MS_SheJi");
    trigger("MS_XianTu");
    trigger("MS_JiGou");
    QCOMPARE(w->dockWidgetArea(dockOf("YunDongXianTu")), Qt::LeftDockWidgetArea);
    QVERIFY(!dockOf("YunDongXianTu")->isFloating());
    QVERIFY(dockOf("JiGouZuCheng")->isFloating());
    QCOMPARE(w->dockWidgetArea(dockOf("JiGouSheJi")), Qt::BottomDockWidgetArea);
    // Without settings each opens on the right again.
    restart();
    QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).clear();
    restart();
    buildFourBar();
    trigger("MS_XianTu");
    QCOMPARE(w->dockWidgetArea(dockOf("YunDongXianTu")), Qt::RightDockWidgetArea);
}

void TestWorkspace::everyControlOfADockedPanelIsReachableAt1024x768() {
    w->resize(1024, 768);
    buildFourBar();
    trigger("MS_XianTu");
    trigger("MS_SheJi");
    trigger("MS_JiGou");
    QCoreApplication::processEvents();
    for (const char* name : {"YunDongXianTu", "JiGouSheJi", "JiGouZuCheng"}) {
        QDockWidget* d = dockOf(name);
        QVERIFY2(d, name);
        d->raise();
        QCoreApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(d->widget());
        QVERIFY2(scroll, name);
        // Every button of the page shown can be scrolled into view: each
        // scroll area around it, innermost first, brings it in, and some of it
        // is then on the screen, inside the dock.
        QWidget* panel = scroll->widget();
        QVERIFY(w->rect().contains(d->geometry()));
        for (QPushButton* b : panel->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(panel)) continue;
            for (QWidget* p = b->parentWidget(); p && p != d; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(b);
            QCoreApplication::processEvents();
            QVERIFY2(!b->visibleRegion().isEmpty(),
                     qPrintable(QString::fromLatin1(name) + QLatin1Char(' ') + b->text()));
        }
        // Nothing is squeezed below the height it needs: the panel scrolls
        // instead (Qt's own parts of a control, like a spin box's line,
        // excepted).
        for (QWidget* c : panel->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(panel) || c->objectName().startsWith(QLatin1String("qt_")) ||
                !(qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c)))
                continue;
            QVERIFY2(c->height() >= c->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("%1 %2: %3 < %4")
                                    .arg(QString::fromLatin1(name), c->objectName())
                                    .arg(c->height())
                                    .arg(c->minimumSizeHint().height())));
        }
    }
}

void TestWorkspace::theTitleNamesTheFileAndMarksUnsavedWork() {
    auto title = [this] { return w->windowTitle(); };
    QCOMPARE(title(), QStringLiteral("图形输入 — 未命名[*]"));
    QVERIFY(!w->isWindowModified());
    buildFourBar();
    auto edit = [this] {
        const MechanismEdit e(*w);
        m->Points[3].X += 1;
    };
    edit();
    QVERIFY(w->isWindowModified());
    QCOMPARE(title(), QStringLiteral("图形输入 — 未命名[*]"));
    const QString file = files_.filePath(QStringLiteral("crank_rocker.KMA"));
    prompt->fileNames = {file};
    QVERIFY(w->saveCommand());
    QCOMPARE(title(), QStringLiteral("图形输入 — crank_rocker.KMA[*]"));
    QVERIFY(!w->isWindowModified());
    edit();
    QVERIFY(w->isWindowModified());
    w->undoCommand();
    QVERIFY(!w->isWindowModified());  // back to what was saved
    w->redoCommand();
    QVERIFY(w->isWindowModified());
    QVERIFY(w->saveCommand());  // to the same file, no dialog
    QVERIFY(!w->isWindowModified());
    // A new task: no file.
    prompt->answers = {PromptAnswer::Yes};
    w->newTaskCommand();
    QCOMPARE(title(), QStringLiteral("图形输入 — 未命名[*]"));
    QVERIFY(!w->isWindowModified());
    // Undoing the new task gives the file back, as it was saved.
    w->undoCommand();
    QCOMPARE(title(), QStringLiteral("图形输入 — crank_rocker.KMA[*]"));
    // Opened: its name, nothing unsaved.
    prompt->answers = {PromptAnswer::Yes};
    w->newTaskCommand();
    QVERIFY(w->openFile(file));
    QCOMPARE(title(), QStringLiteral("图形输入 — crank_rocker.KMA[*]"));
    QVERIFY(!w->isWindowModified());
    // A file that cannot be opened changes nothing.
    edit();
    QVERIFY(!w->openFile(files_.filePath(QStringLiteral("missing.KMA"))));
    QCOMPARE(title(), QStringLiteral("图形输入 — crank_rocker.KMA[*]"));
    QVERIFY(w->isWindowModified());
}

void TestWorkspace::fitWholeMotionKeepsEveryPlaceClearOfTheToolFrame() {
    QAction* a = w->findChild<QAction*>(QStringLiteral("MS_ShiYingYunDong"));
    QVERIFY(a);
    QCOMPARE(a->text(), QStringLiteral("适应整个运动"));
    QCOMPARE(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+F6")));
    QVERIFY(w->findChild<QMenu*>(QStringLiteral("M_Start"))->actions().contains(a));
    for (QSize size : {QSize(900, 600), QSize(600, 700)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        m->Points.clear();
        m->Bars.clear();
        m->DriverBars.clear();
        buildFourBar();
        a->trigger();
        const Surface& s = w->canvas()->surface();
        const double cw = w->canvas()->width(), ch = w->canvas()->height();
        auto pixel = [&](double x, double y) {
            return QPointF((x - s.scaleLeft()) / s.scaleWidth() * cw,
                           (y - s.scaleTop()) / s.scaleHeight() * ch);
        };
        const QRectF frame = w->findChild<QGroupBox*>(QStringLiteral("gongjulan"))->geometry();
        const QRectF canvas(0, 0, cw, ch);
        // Every place of B and C over a turn, from the triangle B-C-D (the
        // closed form of the four-bar above).
        const double bc = std::hypot(50, 30), cd = std::hypot(10, 50);
        for (int k = 0; k < 3600; ++k) {
            const double t = k * kPi / 1800;
            const double bx = 20 + 20 * std::cos(t), by = 20 + 20 * std::sin(t);
            const double ux = 80 - bx, uy = 20 - by, l = std::hypot(ux, uy);
            const double along = (bc * bc - cd * cd + l * l) / (2 * l);
            const double across = std::sqrt(bc * bc - along * along);
            for (QPointF p : {pixel(bx, by), pixel(bx + (along * ux - across * uy) / l,
                                                    by + (along * uy + across * ux) / l)}) {
                QVERIFY2(canvas.contains(p) && !frame.contains(p),
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(k).arg(p.x()).arg(p.y())));
            }
        }
        // Without the tool frame the motion has the whole canvas, larger.
        const double scaleWithFrame = s.scaleWidth();
        trigger("MS_GongJu");
        a->trigger();
        QVERIFY(w->canvas()->surface().scaleWidth() < scaleWithFrame);
        trigger("MS_GongJu");
    }
}

QTEST_MAIN(TestWorkspace)
#include "test_workspace.moc"
