// The force panel "力分析" (Ctrl+K): its tables edit the dynamics data, each
// accepted change one undo step, a bad value refused by the name of its field;
// its results are the forces at the frame shown, checked against a hand-worked
// static case.
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

#include "core/analysis/forces.h"
#include "gui/mainwindow/force_frames.h"
#include "gui/mainwindow/main_window.h"
#include "gui/results/force_panel.h"
#include "gui/shell/help_window.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "result_window_rig.h"

using namespace tavolin;

class TestForcePanel : public QObject, private testing::ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(Shown::Sized); }
    void cleanup() { tearDown(); }

    void ctrlKDocksThePanelAndHelpListsIt();
    void editingAMassIsOneUndoStep();
    void badInputIsRefusedByItsField_data();
    void badInputIsRefusedByItsField();
    void theBalancingTorqueFollowsTheLeverRule();
    void theResultsFollowTheAnimation();
    void framesAreSolvedOnlyWhileThePanelIsShown();
    void loadsEditedInTheTableActOnTheCrank();

private:
    ForcePanel* openWithCtrlK() {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier);
        return w->findChild<ForcePanel*>(QStringLiteral("LiFenXi"));
    }
    // A typed value, as the table's editor commits it.
    static void type(QTableWidget* t, int row, int col, const QString& text) { t->item(row, col)->setText(text); }
};

void TestForcePanel::ctrlKDocksThePanelAndHelpListsIt() {
    buildFourBar();
    ForcePanel* p = openWithCtrlK();
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("力分析"));
    auto* dock = w->findChild<QDockWidget*>(QStringLiteral("LiFenXi_Dock"));
    QVERIFY(dock && dock->isVisible() && !dock->isFloating());
    QCOMPARE(p->bars()->rowCount(), 3);
    // Not analysed yet: no numbers, the way to get them said.
    QCOMPARE(p->results()->rowCount(), 0);
    QVERIFY(p->findChild<QLabel*>(QStringLiteral("Label_Status"))->text().contains(QStringLiteral("完 成")));

    HelpWindow* h = HelpWindow::open(w.get());
    QVERIFY(h->findChild<QPlainTextEdit*>()->toPlainText().contains(QStringLiteral("按 Ctrl+K键是力分析")));
    h->close();
}

void TestForcePanel::editingAMassIsOneUndoStep() {
    buildFourBar();
    ForcePanel* p = ForcePanel::open(*w);
    const int steps = w->history().undoSteps();
    type(p->bars(), 0, ForcePanel::BarMass, QStringLiteral("2.5"));
    QCOMPARE(w->history().undoSteps(), steps + 1);
    QCOMPARE(m->Dyn.BarMasses.size(), std::size_t(1));
    QCOMPARE(int(m->Dyn.BarMasses[0].Bar), 1);
    QCOMPARE(m->Dyn.BarMasses[0].Mass, 2.5);
    QVERIFY(w->hasUnsavedWork());
    QCoreApplication::processEvents();  // the panel follows the edit
    // The default inertia shown: m·L²/12 of the crank, 20 mm long.
    const double shown = p->bars()->item(0, ForcePanel::BarDefaultInertia)->text().toDouble();
    QVERIFY(std::abs(shown - 2.5 * 0.02 * 0.02 / 12) < 1e-9);
    // The same value again is no step.
    type(p->bars(), 0, ForcePanel::BarMass, QStringLiteral("2.50"));
    QCOMPARE(w->history().undoSteps(), steps + 1);

    w->undoCommand();
    QVERIFY(m->Dyn.BarMasses.empty());
    QCoreApplication::processEvents();
    QCOMPARE(p->bars()->item(0, ForcePanel::BarMass)->text(), QStringLiteral("0"));
    w->redoCommand();
    QCOMPARE(m->Dyn.BarMasses.size(), std::size_t(1));

    // Back to every default: the record goes, so the file is written as one
    // without dynamics data.
    QCoreApplication::processEvents();
    type(p->bars(), 0, ForcePanel::BarMass, QStringLiteral("0"));
    QVERIFY(IsDefault(m->Dyn));
}

void TestForcePanel::badInputIsRefusedByItsField_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The crank, bar 1, is 20 long.
    QTest::newRow("negative mass") << "Table_Bars" << int(ForcePanel::BarMass) << "-1" << "杆 1 的质量不能为负数。";
    QTest::newRow("mass not a number") << "Table_Bars" << int(ForcePanel::BarMass) << "2kg"
                                       << "杆 1 的质量不是一个数：“2kg”。";
    QTest::newRow("negative inertia") << "Table_Bars" << int(ForcePanel::BarInertia) << "-0.1"
                                      << "杆 1 的转动惯量不能为负数。";
    QTest::newRow("centre far along") << "Table_Bars" << int(ForcePanel::BarAlong) << "31"
                                      << "杆 1 的质心离杆太远：质心到杆中点的距离不能大于杆长 20。";
    QTest::newRow("centre far off") << "Table_Bars" << int(ForcePanel::BarNormal) << "-20.5"
                                    << "杆 1 的质心离杆太远：质心到杆中点的距离不能大于杆长 20。";
    QTest::newRow("slider mass") << "Table_Sliders" << 1 << "-3" << "滑块 1 的质量不能为负数。";
    QTest::newRow("gear inertia") << "Table_Gears" << int(ForcePanel::GearInertia) << "x"
                                  << "齿轮 1 的转动惯量不是一个数：“x”。";
}

void TestForcePanel::badInputIsRefusedByItsField() {
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The four-bar, a slider on a track and a gear pair.
    buildFourBar();
    testing::MechanismBuilder b(*m);
    QVERIFY(b.AddSlider(b.AddTrack(10, 80, 60, 80), 30, 80) > 0);
    buildGearPair();
    // A value accepted first, which the refusals must leave in place.
    m->Dyn.BarMasses.push_back({1, 1.5});
    ForcePanel* p = ForcePanel::open(*w);
    auto* t = p->findChild<QTableWidget*>(table);
    QVERIFY(t);
    const QString before = t->item(0, column)->text();
    const int steps = w->history().undoSteps();
    prompt->clear();
    type(t, 0, column, typed);
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text, message);
    QCOMPARE(w->history().undoSteps(), steps);
    QCOMPARE(m->Dyn.BarMasses.size(), std::size_t(1));
    QCOMPARE(m->Dyn.BarMasses[0].Mass, 1.5);
    QVERIFY(!m->Dyn.BarMasses[0].CentreGiven && !m->Dyn.BarMasses[0].InertiaGiven);
    QVERIFY(m->Dyn.SliderMasses.empty() && m->Dyn.GearMasses.empty());
    QCOMPARE(t->item(0, column)->text(), before);  // the value kept is shown
}

// A four-bar whose crank alone has mass, under gravity: the massless, unloaded
// coupler and rocker carry nothing, the crank turns at a constant speed (its
// centre's acceleration points at the pivot), so the balancing torque is the
// lever rule's M = m·g·(L/2)·cos θ, and the frame's pin carries m·g less the
// centre's inertia force.
void TestForcePanel::theBalancingTorqueFollowsTheLeverRule() {
    const double crank = 1, mass = 2, deg = 40;
    *m = testing::FourBarFromCrank(crank, 3.5, 3, deg);
    m->Dyn.Length = LengthUnit::Metre;
    m->Dyn.Gravity = true;
    m->Dyn.BarMasses.push_back({1, mass});
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->timer(1)->stop();
    ForcePanel* p = ForcePanel::open(*w);
    const ForceResult& r = p->shown();
    QVERIFY2(r.Ok, r.Message.c_str());

    const double t = m->Bars[1].Angle, omega = m->Bars[1].Omega;
    QVERIFY(std::abs(t - deg * 3.141592653589793 / 180) < 1e-9);
    QCOMPARE(m->Bars[1].Alpha, 0.0);
    const double lever = mass * kGravity * crank / 2 * std::cos(t);
    QCOMPARE(r.Balances.size(), std::size_t(1));
    QVERIFY2(std::abs(r.Balances[0].Value - lever) < 1e-9,
             qPrintable(QStringLiteral("%1 vs %2").arg(r.Balances[0].Value).arg(lever)));
    // The frame's pin: the crank's force on the frame is the weight plus the
    // reversed inertia force, m·(g down) − m·a_S, a_S = −ω²·(L/2)·(cos θ, sin θ).
    const double ax = -omega * omega * crank / 2 * std::cos(t), ay = -omega * omega * crank / 2 * std::sin(t);
    bool found = false;
    for (const PinReaction& pin : r.Pins) {
        if (pin.Point != 1) continue;
        found = true;
        QVERIFY(pin.On.Kind == ForceElementKind::Frame && pin.By == (ElementRef{ForceElementKind::Bar, 1}));
        QVERIFY(std::abs(pin.Fx - (-mass * ax)) < 1e-9);
        QVERIFY(std::abs(pin.Fy - (-mass * kGravity - mass * ay)) < 1e-9);
    }
    QVERIFY(found);
    QVERIFY(r.PowerResidual < 1e-9);

    // The table shows the same numbers: the balancing row and its unit.
    QTableWidget* res = p->results();
    int row = res->rowCount() - 1;
    QCOMPARE(res->item(row, ForcePanel::ResPair)->text(), QStringLiteral("平衡力矩/N·m"));
    QCOMPARE(res->item(row, ForcePanel::ResOn)->text(), QStringLiteral("杆 1"));
    QVERIFY(std::abs(res->item(row, ForcePanel::ResSize)->text().toDouble() - lever) < 1e-5 * lever);
    QVERIFY(p->residual()->text().contains(QStringLiteral("虚功率")));
}

void TestForcePanel::theResultsFollowTheAnimation() {
    buildFourBar();
    m->Dyn.Gravity = true;
    m->Dyn.BarMasses.push_back({1, 1});
    m->Dyn.BarMasses.push_back({2, 1});
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->timer(1)->stop();
    ForcePanel* p = ForcePanel::open(*w);
    QVERIFY(p->shown().Ok);
    const double first = p->shown().Balances.at(0).Value;
    for (int i = 0; i < 15; ++i) w->Timer1_Timer();
    QCoreApplication::processEvents();  // the panel takes the frame shown
    QVERIFY(p->shown().Ok);
    // At the new frame the panel gives the core's answer for that frame.
    ForceAnalysis fa(*m, m->Dyn);
    const ForceResult now = fa.solve(*m);
    QVERIFY(now.Ok);
    QCOMPARE(p->shown().Balances.at(0).Value, now.Balances.at(0).Value);
    QVERIFY(std::abs(now.Balances.at(0).Value - first) > 1e-6);

    // An edit: the analysis is taken again with the new data.
    type(p->bars(), 1, ForcePanel::BarMass, QStringLiteral("3"));
    QCoreApplication::processEvents();
    p->updateResults();
    ForceAnalysis heavier(*m, m->Dyn);
    QCOMPARE(p->shown().Balances.at(0).Value, heavier.solve(*m).Balances.at(0).Value);
}

// The window's one analysis solves the frames shown for the panel while it is
// on the screen, once per frame however often it is asked, and nothing while
// it is closed.
void TestForcePanel::framesAreSolvedOnlyWhileThePanelIsShown() {
    buildFourBar();
    m->Dyn.BarMasses.push_back({2, 1});
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->timer(1)->stop();
    ForceFrames* forces = w->forces();
    const long before = forces->solves();
    for (int i = 0; i < 10; ++i) w->Timer1_Timer();
    QCoreApplication::processEvents();
    QCOMPARE(forces->solves(), before);

    ForcePanel* p = ForcePanel::open(*w);
    QCoreApplication::processEvents();
    const long opened = forces->solves();
    QVERIFY(opened > before);
    for (int i = 0; i < 5; ++i) {
        w->Timer1_Timer();
        QCoreApplication::processEvents();
        p->updateResults();  // asked again at the same frame: no second solve
    }
    QCOMPARE(forces->solves(), opened + 5);

    w->findChild<QDockWidget*>(QStringLiteral("LiFenXi_Dock"))->close();
    QCoreApplication::processEvents();
    const long closed = forces->solves();
    for (int i = 0; i < 10; ++i) w->Timer1_Timer();
    QCoreApplication::processEvents();
    QCOMPARE(forces->solves(), closed);
}

// The same massless four-bar loaded at the crank's end A (point 3) by a force
// straight down: the balancing torque is F·L·cos θ; a torque on the crank is
// balanced by its opposite; a load whose working range does not hold the
// crank's angle does nothing.
void TestForcePanel::loadsEditedInTheTableActOnTheCrank() {
    const double crank = 1, deg = 40, t = deg * 3.141592653589793 / 180;
    *m = testing::FourBarFromCrank(crank, 3.5, 3, deg);
    m->Dyn.Length = LengthUnit::Metre;
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->timer(1)->stop();
    ForcePanel* p = ForcePanel::open(*w);
    QTableWidget* loads = p->loads();
    auto balance = [&] {
        QCoreApplication::processEvents();
        p->updateResults();
        return p->shown().Ok ? p->shown().Balances.at(0).Value : std::nan("");
    };
    const int steps = w->history().undoSteps();
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("Cmd_AddForce")), Qt::LeftButton);
    QCOMPARE(w->history().undoSteps(), steps + 1);
    QCoreApplication::processEvents();
    QCOMPARE(loads->rowCount(), 1);
    type(loads, 0, ForcePanel::LoadPoint, QStringLiteral("3"));
    type(loads, 0, ForcePanel::LoadValue, QStringLiteral("10"));
    type(loads, 0, ForcePanel::LoadDirection, QStringLiteral("-90"));
    QCOMPARE(w->history().undoSteps(), steps + 4);
    QVERIFY(std::abs(balance() - 10 * crank * std::cos(t)) < 1e-9);

    // A number outside the drawing's points is refused by its field.
    prompt->clear();
    type(loads, 0, ForcePanel::LoadPoint, QStringLiteral("9"));
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text, QStringLiteral("载荷 1 的点应是 1 到 4 之间的编号。"));
    QCOMPARE(int(m->Dyn.Loads.at(0).Point), 3);

    // Acting only from 100° to 120° of the crank: not at 40°.
    type(loads, 0, ForcePanel::LoadFrom, QStringLiteral("100"));
    QCoreApplication::processEvents();
    type(loads, 0, ForcePanel::LoadTo, QStringLiteral("120"));
    QVERIFY(m->Dyn.Loads.at(0).Ranged);
    QCOMPARE(m->Dyn.Loads.at(0).From, 100.0);
    QCOMPARE(m->Dyn.Loads.at(0).To, 120.0);
    QVERIFY(std::abs(balance()) < 1e-9);

    // A torque on the crank instead; the force removed.
    loads->setCurrentCell(0, 0);
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("Cmd_RemoveLoad")), Qt::LeftButton);
    QVERIFY(m->Dyn.Loads.empty());
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("Cmd_AddTorque")), Qt::LeftButton);
    QCoreApplication::processEvents();
    type(loads, 0, ForcePanel::LoadValue, QStringLiteral("2.5"));
    QCOMPARE(int(m->Dyn.Loads.at(0).Bar), 1);
    QVERIFY(std::abs(balance() + 2.5) < 1e-9);
}

QTEST_MAIN(TestForcePanel)
#include "test_force_panel.moc"
