// The structure window "机构组成" (Ctrl+J): the degrees of freedom, the driving
// members and the plan table of a drawn mechanism; a selected row blinks its
// group on the canvas; a plan that cannot finish lists what is left. And the
// main window's hint line explaining a plan that failed.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>


#include "gui/canvas/canvas_widget.h"
#include "example_mechanisms.h"
#include "gui/mainwindow/main_window.h"
#include "limit_mechanisms.h"
#include "result_window_rig.h"
#include "gui/results/structure_window.h"

using namespace tavolin;

// Puts a ready-made mechanism into the model, then opens the structure window by its shortcut and
// compares its labels and table with the known structure. The mechanism has to be in place before
// the key is sent. A four-bar linkage stands for a plan that works out, and a five-bar with a
// single driver for one that cannot finish. The last test presses F9 on that five-bar and reads
// the same explanation from the main window's hint line.
class TestStructureWindow : public QObject, private testing::ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp(Shown::AsIs);
    }
    void cleanup() { tearDown(); }

    void ctrlJShowsTheFourBarsStructure();
    void aSelectedRowBlinksItsGroup();
    void aPlanThatCannotFinishListsWhatIsLeft();
    void theHintLineExplainsAFailedPlan();

private:
    // A shortcut works only in an active window, so the activation is awaited first. The result is
    // null if that fails or if no window has opened, so callers check it before use.
    StructureWindow* openWithCtrlJ() {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        QTest::keyClick(w.get(), Qt::Key_J, Qt::ControlModifier);
        return w->findChild<StructureWindow*>(QStringLiteral("JiGouZuCheng"));
    }
    // The label must exist, as the result of the search is used unchecked.
    QString text(StructureWindow* s, const char* label) {
        return s->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

};

void TestStructureWindow::ctrlJShowsTheFourBarsStructure() {
    *m = testing::FourBarFromCrank(1, 3.5, 3, 40);
    StructureWindow* s = openWithCtrlJ();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QStringLiteral("机构组成"));
    // The usual count for a plane linkage: three moving bars with three freedoms each, less two
    // for each of the four joints, 9 - 8 = 1.
    QVERIFY(text(s, "Label_Dof").contains(QStringLiteral("3×3 − 2×4 − 0 = <b>1</b>")));
    QCOMPARE(text(s, "Label_Drivers"), QStringLiteral("原动件 1 个：杆 1"));
    QTableWidget* t = s->table();
    QCOMPARE(t->rowCount(), 2);
    // Table rows count from 0 but the steps shown count from 1, so row 1 is step 2.
    QCOMPARE(t->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(t->item(1, 1)->text(), QStringLiteral("RRR 二级杆组"));
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("点 4、杆 2、杆 3"));
    QCOMPARE(t->item(1, 3)->text(), QStringLiteral("点 3、点 2"));
    // isVisibleTo() asks whether the label would show along with s, so the answer does not depend
    // on the window itself being on screen.
    QVERIFY(!s->findChild<QLabel*>(QStringLiteral("Label_Left"))->isVisibleTo(s));
    // The model is not planned by the window.
    QCOMPARE(m->Plan.PlanLength, std::int16_t(0));
}

void TestStructureWindow::aSelectedRowBlinksItsGroup() {
    *m = testing::FourBarFromCrank(1, 3.5, 3, 40);
    w->autoFit();
    StructureWindow* s = openWithCtrlJ();
    QVERIFY(s);
    // Taken after the window has opened and before the row is selected, so a difference later
    // comes from the blink.
    const QImage before = w->canvas()->grab().toImage();
    s->table()->selectRow(1);
    QVERIFY(s->blinkTimer()->isActive());
    // First the group's own parts, point 4 and bars 2 and 3, then points 3 and 2 that it hangs on:
    // the last two columns of this row, in their order.
    const std::vector<ElementId> expected = {{kElementPoint, 4}, {kElementBar, 2}, {kElementBar, 3},
                                             {kElementPoint, 3}, {kElementPoint, 2}};
    QVERIFY(s->blinking() == expected);
    // The blink drew over the canvas.
    QVERIFY(w->canvas()->grab().toImage() != before);
    s->close();
    // Closing may delete the window or only hide it. s is touched only if the search still finds a
    // window; then its timer must have stopped.
    QVERIFY(w->findChild<StructureWindow*>(QStringLiteral("JiGouZuCheng")) == nullptr ||
            !s->blinkTimer()->isActive());
}

void TestStructureWindow::aPlanThatCannotFinishListsWhatIsLeft() {
    *m = testing::FiveBarWithOneDriver();
    StructureWindow* s = openWithCtrlJ();
    QVERIFY(s);
    QVERIFY(text(s, "Label_Dof").contains(QStringLiteral("= <b>2</b>")));
    // Only one step could be planned. With two freedoms and one driver, 2 - 1 = 1 driver is
    // lacking, which the label must say along with the two points left open.
    QCOMPARE(s->table()->rowCount(), 1);
    const QString left = text(s, "Label_Left");
    QVERIFY2(left.contains(QStringLiteral("未能确定：点 4、点 5")), qPrintable(left));
    QVERIFY2(left.contains(QStringLiteral("还需要 1 个原动件")), qPrintable(left));
}

void TestStructureWindow::theHintLineExplainsAFailedPlan() {
    *m = testing::FiveBarWithOneDriver();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F9);
    // The message box keeps its text; the hint line says what is missing.
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QVERIFY(prompt->asked[0].text.startsWith(QStringLiteral("缺少条件不能分析出结果")));
    // The hint must begin with the same facts the structure window gives: two freedoms, one
    // driver, and points 4 and 5 not determined.
    const QString hint = w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text();
    QVERIFY2(hint.startsWith(QStringLiteral("自由度 2，原动件 1 个；未能确定：点 4、点 5")),
             qPrintable(hint));
}

QTEST_MAIN(TestStructureWindow)
#include "test_structure_window.moc"
