// Undo and redo on the main window: a student's run of edits with every
// canvas tool, deletion, fixing, the parameter windows, the remark,
// "取屏幕参数", "新建任务" and opening a file is undone step by step back to
// the empty canvas and redone to the end, the tables equal at every step to
// what they were; undo is refused while the animation runs and in watch
// state; the menu "编辑" and its keys.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

#include <string>
#include <vector>

#include "gui/dialogs/remarks_window.h"
#include "core/model/mechanism_file.h"
#include "student_flow.h"

using namespace tavolin;
using tavolin::testing::StudentFlow;

namespace {

// The tables by value: the file's bytes (every table, count and remark) and
// the fields the file does not keep.
std::string Tables(const Mechanism& m) {
    std::string bytes;
    if (!MechanismToBytes(m, bytes).Ok) return "unwritable";
    for (const BarRec& b : m.Bars) bytes += b.Confirmed ? 'b' : '-';
    for (const ArbPointRec& a : m.ArbPoints) bytes += a.Confirmed ? 'a' : '-';
    for (const GearRec& g : m.Gears) bytes += g.Confirmed ? 'g' : '-';
    return bytes;
}

}  // namespace

class TestEditHistory : public QObject, public StudentFlow {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyEditUndoesAndRedoesToTheSameTables();
    void undoIsRefusedWhileTheAnimationRunsAndInWatchState();
    void editMenuFollowsTheStateMenu();

private:
    QAction* action(const char* name) const { return child<QAction>(name); }
    // Runs one edit and keeps the tables it left, when it changed them.
    template <class Edit>
    void edit(const char* what, Edit e) {
        const int before = w->history().undoSteps();
        e();
        QVERIFY2(w->history().undoSteps() == before + 1, what);
        states.push_back(Tables(*m));
        names.push_back(what);
    }
    void tick(const char* box) { QTest::mouseClick(child<QCheckBox>(box), Qt::LeftButton); }

    std::vector<std::string> states;
    std::vector<const char*> names;
};

void TestEditHistory::everyEditUndoesAndRedoesToTheSameTables() {
    states = {Tables(*m)};
    names = {"empty"};
    tool("Opt_GuDing");
    edit("fixed point A", [&] { click(20, 20); });
    edit("fixed point D", [&] { click(80, 20); });
    tool("Opt_LianGan");
    click(20, 20);  // picks A: nothing in the tables yet
    edit("crank", [&] { click(20, 40); });
    edit("coupler", [&] { click(70, 70); });
    edit("rocker", [&] { click(80, 20); });
    click(100, 80, Qt::RightButton);
    tool("Opt_HuaDao");
    edit("track start", [&] { click(5, 90); });
    edit("track", [&] { click(100, 90); });
    tool("Opt_HuaKuai");
    QTest::mouseClick(child<QRadioButton>("Opt_G"), Qt::LeftButton);
    edit("slider", [&] { click(50, 90); });
    tool("Opt_RenYi");
    edit("point on the coupler", [&] { click(45, 55); });
    tool("Opt_ChiLun");
    click(20, 40);  // the centre on joint B: pending only
    edit("gear", [&] { click(30, 40); });
    tool("Opt_LianGan");
    tick("Check_GuLian");
    click(20.3, 30);  // the crank is picked
    edit("crank welded to the coupler", [&] { click(60, 64.7); });
    QCOMPARE(m->BarFixes.count(), 1);
    tick("Check_GuLian");
    tick("Check_Del");
    edit("rocker deleted", [&] { click(75.2, 45); });
    tick("Check_Del");
    QCOMPARE(m->Bars.count(), 3);  // crank, coupler, track

    press("Cmd_MoHu");
    QVERIFY(w->FenXiStation);
    edit("crank as driver", [&] { confirmBar(20.3, 30, crank, true, "2"); });
    edit("remark", [&] {
        RemarksWindow* r = RemarksWindow::open(*w, *prompt);
        r->text()->setPlainText(QStringLiteral("撤销的试验"));
        QVERIFY(r->accept());
    });
    edit("coupler length typed", [&] {
        click(60, 64.7);
        QPointer<BarDialog> d = OpenWindow<BarDialog>(*w, "ShuRugan");
        QVERIFY(d);
        type(d, "Text1", QStringLiteral("30"));
        pressIn(d, "Command1");
        QTRY_VERIFY(!d);
    });
    QCOMPARE(m->Bars[2].Length, 30.0);
    edit("lengths taken from the drawing", [&] { w->takeSizeCommand(); });
    prompt->answers = {PromptAnswer::No, PromptAnswer::Yes};
    edit("new task", [&] { action("MS_New")->trigger(); });
    QCOMPARE(m->Points.count(), 0);
    const QString example = QStringLiteral(TAVOLIN_EXAMPLES_DIR "/crank_rocker.KMA");
    edit("opened file", [&] { QVERIFY(w->openFile(example)); });
    QCOMPARE(w->All_SaveFile, example);

    // Back to the empty canvas, one step at a time, through the menu.
    const int steps = static_cast<int>(states.size()) - 1;
    for (int k = steps; k >= 1; --k) {
        w->updateEditActions();
        QVERIFY2(action("MS_CheXiao")->isEnabled(), names[k]);
        action("MS_CheXiao")->trigger();
        QVERIFY2(Tables(*m) == states[static_cast<std::size_t>(k - 1)], names[k]);
        if (k == steps) QVERIFY(w->All_SaveFile.isEmpty());  // the file before the opening
    }
    w->updateEditActions();
    QVERIFY(!action("MS_CheXiao")->isEnabled());
    // And forward again.
    for (int k = 1; k <= steps; ++k) {
        QVERIFY2(action("MS_ChongZuo")->isEnabled(), names[k]);
        action("MS_ChongZuo")->trigger();
        QVERIFY2(Tables(*m) == states[static_cast<std::size_t>(k)], names[k]);
    }
    QVERIFY(!action("MS_ChongZuo")->isEnabled());
    QCOMPARE(w->All_SaveFile, example);
    QVERIFY(!w->hasUnsavedWork());

    // A new edit after an undo drops the steps that could be redone.
    action("MS_CheXiao")->trigger();
    QVERIFY(action("MS_ChongZuo")->isEnabled());
    QVERIFY(!w->FenXiStation);  // the opening left input state
    tool("Opt_GuDing");
    click(5, 5);
    QVERIFY(!action("MS_ChongZuo")->isEnabled());
}

void TestEditHistory::undoIsRefusedWhileTheAnimationRunsAndInWatchState() {
    drawFourBar();
    giveFourBarItsParameters();
    const int steps = w->history().undoSteps();
    QVERIFY(steps > 0);
    press("Cmd_Finish");
    QVERIFY(w->timer(1)->isActive());
    QMenu* menu = child<QMenu>("M_BianJi");
    emit menu->aboutToShow();
    QVERIFY(!action("MS_CheXiao")->isEnabled());
    // The key, if it comes before the menu looked again, is refused too.
    const std::string moving = Tables(*m);
    w->undoCommand();
    QCOMPARE(w->history().undoSteps(), steps);
    QCOMPARE(child<QLineEdit>("Text_Info")->text(), QStringLiteral("动画运行时和查看状态下不能撤销或重做。"));

    // Closed, the menu leaves the key to the command.
    emit menu->aboutToHide();
    QVERIFY(action("MS_CheXiao")->isEnabled());
    action("MS_CheXiao")->trigger();
    QCOMPARE(w->history().undoSteps(), steps);

    w->Cmd_Watch_Click();
    QVERIFY(w->All_Watch && !w->timer(1)->isActive());
    emit menu->aboutToShow();
    QVERIFY(!action("MS_CheXiao")->isEnabled());
    w->undoCommand();
    QCOMPARE(w->history().undoSteps(), steps);
    QVERIFY(Tables(*m) == moving);

    // Out of watch state, paused: allowed; the analysis is to be run again.
    w->Cmd_Watch_Click();
    emit menu->aboutToShow();
    QVERIFY(action("MS_CheXiao")->isEnabled());
    w->undoCommand();
    QCOMPARE(w->history().undoSteps(), steps - 1);
    QVERIFY(!m->AnalysisOk);
    QVERIFY(child<QPushButton>("Cmd_Finish")->isEnabled());
    QVERIFY(!child<QPushButton>("Cmd_Watch")->isVisible());
}

void TestEditHistory::editMenuFollowsTheStateMenu() {
    const QList<QAction*> bar = w->menuBar()->actions();
    QVERIFY(bar.size() >= 2);
    QCOMPARE(bar[0]->menu()->title(), QStringLiteral("系统参数"));
    QCOMPARE(bar[1]->menu()->title(), QStringLiteral("编辑"));
    QCOMPARE(action("MS_CheXiao")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    QCOMPARE(action("MS_ChongZuo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // The keys work on the window.
    tool("Opt_GuDing");
    click(30, 30);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(m->Points.count(), 0);
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m->Points.count(), 1);
}

QTEST_MAIN(TestEditHistory)
#include "test_edit_history.moc"
