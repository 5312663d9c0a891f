// The design window "机构设计" (Ctrl+M): every page designs on opening, a
// field out of range is refused by its name, and "插入" puts the chosen
// solution into the main window as a new drawing in one undo step, after the
// unsaved-work question, ready for "完 成".
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "core/design/linkage_design.h"
#include "example_mechanisms.h"
#include "gui/design/construction_view.h"
#include "gui/design/design_window.h"
#include "gui/mainwindow/analysis_engine.h"
#include "gui/mainwindow/main_window.h"
#include "result_window_rig.h"

using namespace tavolin;

class TestDesignWindow : public QObject, private testing::ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(Shown::AsIs); }
    void cleanup() { tearDown(); }

    void ctrlMOpensEveryPageWithItsConstruction();
    void aFieldOutOfRangeIsRefusedByName();
    void insertReplacesTheDrawingInOneUndoStep();
    void insertAsksAboutUnsavedWorkFirst();
    void theTableShowsWhatTheAnalysisFinds();
    void aTabulatedFunctionIsDesignedAndABadTableRefused();
    void draggingAAlongItsCircleKeepsTheRequirement();
    void positionsArePickedFromTheCanvas();

private:
    static void SixBar(Mechanism& out) {
        for (const auto& e : testing::ClassicExamples())
            if (e.FileName == "six_bar.KMA") e.Build(out);
    }
    DesignWindow* openWithCtrlM() {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
        return w->findChild<DesignWindow*>(QStringLiteral("JiGouSheJi"));
    }
};

void TestDesignWindow::ctrlMOpensEveryPageWithItsConstruction() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("机构设计"));
    QCOMPARE(d->pages()->count(), 5);
    const QStringList labels[] = {{"D", "A", "C1", "C2"}, {"A", "C1", "C2"}, {"A", "C"},
                                  {"B1", "C1", "B2", "C2", "B3", "C3", "A", "D"}, {}};
    for (int i = 0; i < 5; ++i) {
        DesignPage* p = d->page(i);
        QVERIFY2(p->table()->rowCount() >= 1, qPrintable(p->status()->text()));
        QVERIFY(p->chosen());
        if (!labels[i].isEmpty()) QCOMPARE(p->preview()->labels(), labels[i]);
    }
    // The crank-rocker page's figures are the requirement's: K = 1.2 gives
    // θ = 180°/11 = 16.36°.
    QTableWidget* t = d->page(0)->table();
    QCOMPARE(t->item(0, 7)->text(), QStringLiteral("16.36°"));
    QCOMPARE(t->item(0, 8)->text(), QStringLiteral("1.2"));
    QCOMPARE(t->item(0, 9)->text(), QStringLiteral("40.00°"));
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("曲柄摇杆机构"));
    // The positions page's example is the crank-rocker 20 / 60 / 52 on a frame of 60.
    QTableWidget* pos = d->page(3)->table();
    QCOMPARE(pos->item(0, 1)->text().toDouble(), 20.0);
    QCOMPARE(pos->item(0, 4)->text().toDouble(), 60.0);
    QCOMPARE(pos->item(0, 6)->text(), QStringLiteral("依次到达各位置"));
}

void TestDesignWindow::aFieldOutOfRangeIsRefusedByName() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    DesignPage* p = d->page(0);
    p->findChild<QLineEdit*>(QStringLiteral("Text_K"))->setText(QStringLiteral("0.5"));
    QVERIFY(!p->compute());
    QCOMPARE(p->status()->text(), QStringLiteral("“行程速比系数 K”不能小于 1。"));
    QCOMPARE(p->table()->rowCount(), 0);
    QVERIFY(!p->chosen());
    p->findChild<QLineEdit*>(QStringLiteral("Text_K"))->setText(QStringLiteral("1.2"));
    p->findChild<QLineEdit*>(QStringLiteral("Text_Frame"))->setText(QStringLiteral("5"));
    QVERIFY(!p->compute());
    QCOMPARE(p->status()->text().toStdString(), DesignCrankRocker(50, 40 * 3.14159265358979323846 / 180, 1.2, 5).Refusal);
}

void TestDesignWindow::insertReplacesTheDrawingInOneUndoStep() {
    SixBar(*m);
    const int barsBefore = m->Bars.count();
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    d->pages()->setCurrentIndex(0);
    prompt->answers = {};
    QVERIFY(d->insertChosen());
    QCOMPARE(m->Bars.count(), 3);
    QCOMPARE(m->DriverBars.count(), 1);
    QCOMPARE(int(m->DriverBars[1]), 1);
    QVERIFY(w->All_SaveFile.isEmpty());
    // "完 成" analyses the inserted linkage.
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->Cmd_Finish_Click();
    w->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    w->undoCommand();
    QCOMPARE(m->Bars.count(), barsBefore);
}

void TestDesignWindow::insertAsksAboutUnsavedWorkFirst() {
    SixBar(*m);
    // An edit makes unsaved work; answering Cancel keeps the drawing.
    const auto before = std::make_unique<Mechanism>(*m);
    m->Points[1].X += 1;
    w->recordEdit(*before);
    QVERIFY(w->hasUnsavedWork());
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    const int bars = m->Bars.count();
    prompt->answers = {PromptAnswer::Cancel};
    QVERIFY(!d->insertChosen());
    QCOMPARE(m->Bars.count(), bars);
    QCOMPARE(prompt->asked.size(), 1u);
}

// The K pages' figures come from the analysis of the built mechanism: the
// least transmission angle of the crank-rocker 16.72 / 30.23 / 50 / 60 lies
// where the crank points away from the rocker pivot (180°), and its coupler
// is drawn above the frame line; the crank turns at the speed typed.
void TestDesignWindow::theTableShowsWhatTheAnalysisFinds() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    DesignPage* p = d->page(0);
    p->findChild<QLineEdit*>(QStringLiteral("Text_Omega"))->setText(QStringLiteral("2"));
    QVERIFY(p->compute());
    QTableWidget* t = p->table();
    QCOMPARE(t->item(0, 6)->text(), QStringLiteral("35.15°（曲柄转角 180.00°）"));
    QCOMPARE(t->item(0, 10)->text(), QStringLiteral("B 在 O2→O4 左侧"));
    QCOMPARE(p->chosen()->Bars[1].Omega, 2.0);
    p->findChild<QLineEdit*>(QStringLiteral("Text_Omega"))->setText(QStringLiteral("0"));
    QVERIFY(!p->compute());
    QCOMPARE(p->status()->text(), QStringLiteral("“曲柄角速度 ω”不能为零。"));
}

// A table of lg x at four places, joined by straight lines, is designed as
// the function is; a table whose x does not increase is refused by name.
void TestDesignWindow::aTabulatedFunctionIsDesignedAndABadTableRefused() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    DesignPage* p = d->page(4);
    p->findChild<QComboBox*>(QStringLiteral("Combo_Function"))->setCurrentIndex(5);
    QVERIFY2(p->compute(), qPrintable(p->status()->text()));
    QCOMPARE(p->table()->rowCount(), 1);
    p->findChild<QLineEdit*>(QStringLiteral("Text_Table"))->setText(QStringLiteral("1,0; 5,0.7; 2,0.3"));
    QVERIFY(!p->compute());
    QCOMPARE(p->status()->text(), QStringLiteral("“表格 x,y”的 x 必须递增。"));
}

// A pressed in the construction moves to its θ-circle: the frame length
// changes, the swing and K asked for stay (the new linkage is analysed).
void TestDesignWindow::draggingAAlongItsCircleKeepsTheRequirement() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    DesignPage* p = d->page(0);
    ConstructionView* view = p->preview();
    QTest::qWait(50);
    // The view's map is affine: read it off two pixels, and press a few
    // pixels beside A as drawn (the first solution's pivot).
    const QPointF o = view->toDrawing({0, 0}), ex = view->toDrawing({1, 0}), ey = view->toDrawing({0, 1});
    const LinkageDesign s = DesignCrankRocker(50, 40 * 3.14159265358979323846 / 180, 1.2, 60).Solutions[0];
    const QPoint at(qRound((s.PivotX - o.x()) / (ex.x() - o.x())) + 4, qRound((s.PivotY - o.y()) / (ey.y() - o.y())));
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    const QString frame = p->findChild<QLineEdit*>(QStringLiteral("Text_Frame"))->text();
    QVERIFY(frame != QStringLiteral("60"));
    QVERIFY2(p->table()->rowCount() >= 1, qPrintable(p->status()->text()));
    // The table shows six digits of the frame length the drag gave.
    QCOMPARE(p->table()->item(0, 4)->text(), QString::number(frame.toDouble(), 'g', 6));
    QCOMPARE(p->table()->item(0, 7)->text(), QStringLiteral("16.36°"));
    QCOMPARE(p->table()->item(0, 8)->text(), QStringLiteral("1.2"));
    QCOMPARE(p->table()->item(0, 9)->text(), QStringLiteral("40.00°"));
}

// The example's body positions and pivots put on the canvas as points 1..8
// in that order: "取画布上的点" reads them back and finds the same linkage
// (crank 20, frame 60); too few points are refused with the count needed.
void TestDesignWindow::positionsArePickedFromTheCanvas() {
    DesignWindow* d = openWithCtrlM();
    QVERIFY(d);
    DesignPage* p = d->page(3);
    auto* positions = p->findChild<QTableWidget*>(QStringLiteral("Table_Positions"));
    auto* pivots = p->findChild<QTableWidget*>(QStringLiteral("Table_MovingPivots"));
    std::vector<std::pair<double, double>> pts;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; k += 2)
            pts.emplace_back(positions->item(r, k)->text().toDouble(), positions->item(r, k + 1)->text().toDouble());
    for (int i = 0; i < 2; ++i) pts.emplace_back(pivots->item(i, 0)->text().toDouble(), pivots->item(i, 1)->text().toDouble());
    auto* pick = p->findChild<QPushButton*>(QStringLiteral("Cmd_PickFromCanvas"));
    QVERIFY(pick);
    for (size_t i = 0; i < pts.size(); ++i) {
        PointRec pr;
        pr.Id = static_cast<Ref>(i + 1);
        pr.Name = "点 " + std::to_string(i + 1);
        pr.X = pts[i].first;
        pr.Y = pts[i].second;
        pr.IsJoint = pr.IsFixed = pr.Known = true;
        m->Points.append(pr);
        if (i == 4) {  // five points: too few for three positions
            pick->click();
            QCOMPARE(p->status()->text(), QStringLiteral("画布上的点太少：3 个位置要 8 个点（P、Q 各位置一对，再加 B1、C1）。"));
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) positions->setItem(r, k, new QTableWidgetItem(QStringLiteral("0")));
    pick->click();
    QCOMPARE(positions->item(2, 3)->text().toDouble(), pts[5].second);
    QCOMPARE(p->table()->rowCount(), 1);
    QCOMPARE(p->table()->item(0, 1)->text().toDouble(), 20.0);
    QCOMPARE(p->table()->item(0, 4)->text().toDouble(), 60.0);
}

QTEST_MAIN(TestDesignWindow)
#include "test_design_window.moc"
