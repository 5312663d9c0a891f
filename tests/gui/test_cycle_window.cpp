// The cycle diagram window "运动线图": opened from the menu (Ctrl+L) and from
// the result windows, refused for a mechanism the planner refuses, steps
// outside the range refused, the cursor drawing the mechanism at its position
// while the model stays put, and the exports (a path that cannot be written
// is reported and the window stays open).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "gui/canvas/canvas_widget.h"
#include "example_mechanisms.h"
#include "limit_mechanisms.h"
#include "core/analysis/forces.h"
#include "core/analysis/limits.h"
#include "core/model/engine_messages.h"
#include "result_window_rig.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/cycle_plot.h"
#include "gui/results/cycle_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestCycleWindow : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() {
        closeCycleWindow();
        tearDown();
    }

    void menuItemOpensTheDiagramOfTheLastBar();
    void aMechanismThatCannotBeAnalysedOpensNothing();
    void stepsOutsideTheRangeAreRefused();
    void aCycleFailingPartWayIsPlottedToTheFailure();
    void aCycleAfterAStopStartsFromTheSoundFrame();
    void anUnboundedRateAtALimitIsNoNumber();
    void aClockwiseCrankReadsInTheOrderOfItsMotion();
    void theCursorDrawsTheMechanismAndLeavesTheModel();
    void exportsWriteEveryFormatAndReportAnUnwritablePath();
    void resultWindowsOpenItForTheirElement();
    void aTurnStartsAtTheLimitPositionOrWhereTheMechanismStands();
    void aTurnWithoutALimitStartsAtTheDriversZero();
    void aDrivingSlidersStepIsALength();
    void forceCurvesAreChosenThereAndShowTheirCheck();
    void withoutMassesTheForcesAreSaidToBeZero();
    void aMechanismTheForceMethodRefusesSaysWhy();

private:
    void load(const char* file) {
        for (const auto& e : ClassicExamples())
            if (e.FileName == file) e.Build(*m);
        w->autoFit();
    }
    // "完 成", then the animation paused (show/pause).
    void planAndPause() {
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        w->timer(1)->stop();
    }
    QAction* menuItem() const { return w->findChild<QAction*>(QStringLiteral("MS_XianTu")); }
    CycleWindow* cycleWindow() const { return w->findChild<CycleWindow*>(); }
    void closeCycleWindow() {
        if (w && cycleWindow()) delete cycleWindow();
    }
    QImage canvasImage() const { return w->canvas()->grab().toImage(); }
    // The first driver's angle in degrees, or a driving slider's position.
    static double DriverDegreesOrPositionOf(const Mechanism& mech) {
        int kind = kDriverNone, index = 0;
        FirstDriver(mech, kind, index);
        const double v = DriverValue(mech, kind, index);
        return kind == kDriverSlider ? v : std::fmod(v * 180 / kPi + 720, 360);
    }
    static QString readoutOf(CycleWindow* c) { return c->findChild<QLabel*>(QStringLiteral("Readout"))->text(); }
};

void TestCycleWindow::menuItemOpensTheDiagramOfTheLastBar() {
    QAction* a = menuItem();
    QVERIFY(a);
    QCOMPARE(a->text(), QStringLiteral("运动线图"));
    QCOMPARE(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    auto* params = w->findChild<QMenu*>(QStringLiteral("M_ChanShuShuRu"));
    QVERIFY(params->actions().contains(a));

    load("crank_rocker.KMA");
    planAndPause();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    QCOMPARE(c->windowTitle(), QStringLiteral("运动线图"));
    // The rocker (the last bar the crank moves): its angle and angular velocity.
    QCOMPARE(c->channels().size(), std::size_t(2));
    QCOMPARE(c->channels()[0].Index, 3);
    QCOMPARE(c->cycle().count(), 361);
    QCOMPARE(c->plot()->curves().size(), std::size_t(2));
    QCOMPARE(c->plot()->curves()[0]->name(), QStringLiteral("杆 3 角位移（°）"));
    QCOMPARE(c->plot()->yAxis->label(), QStringLiteral("杆 3 角位移（°）"));
    QCOMPARE(c->plot()->yAxis2->label(), QStringLiteral("杆 3 角速度（rad/时间单位）"));
    QCOMPARE(c->plot()->xAxis->label(), QStringLiteral("杆 1 转角（°）"));
    auto* extremes = c->findChild<QTableWidget*>(QStringLiteral("Extremes"));
    QCOMPARE(extremes->rowCount(), 2);
    const QString loops = c->findChild<QPlainTextEdit*>(QStringLiteral("Loops"))->toPlainText();
    QVERIFY2(loops.contains(QStringLiteral("曲柄摇杆机构")), qPrintable(loops));
    QVERIFY2(loops.contains(QStringLiteral("行程速比系数 K")), qPrintable(loops));
    // Over time: the crank turns at 1 rad per time unit, a turn in 2 pi.
    c->setAxis(CycleAxis::Time);
    QCOMPARE(c->plot()->xAxis->label(), QStringLiteral("时间（时间单位）"));
    QCOMPARE(c->plot()->curves()[0]->data()->begin()->key, 0.0);
    QVERIFY(std::abs((c->plot()->curves()[0]->data()->end() - 1)->key - 2 * kPi) < 1e-9);
    // The self-check: dots over the one rate among the curves (omega).
    QVERIFY(c->plot()->checkDots().empty());
    c->setSelfCheck(true);
    QCOMPARE(c->plot()->checkDots().size(), std::size_t(1));
    // A curve added from the two lists, and removed again.
    auto* element = c->findChild<QComboBox*>(QStringLiteral("Element"));
    auto* quantity = c->findChild<QComboBox*>(QStringLiteral("Quantity"));
    element->setCurrentIndex(element->findText(QStringLiteral("点 2")));
    quantity->setCurrentIndex(quantity->findText(QStringLiteral("速度大小")));
    c->findChild<QPushButton*>(QStringLiteral("AddCurve"))->click();
    QCOMPARE(c->channels().size(), std::size_t(3));
    QCOMPARE(c->channels()[2].Quantity, CycleQuantity::V);
    QCOMPARE(element->currentText(), QStringLiteral("点 2"));
    // The crank pin turns at radius 20 and 1 rad per time unit: speed 20.
    QVERIFY(std::abs(c->cycle().Values[2][100] - 20) < 1e-9);
    c->findChild<QListWidget*>(QStringLiteral("Curves"))->setCurrentRow(2);
    c->findChild<QPushButton*>(QStringLiteral("RemoveCurve"))->click();
    QCOMPARE(c->channels().size(), std::size_t(2));
    // A second Ctrl+L reuses the window.
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(w->findChildren<CycleWindow*>().size(), 1);
    QCOMPARE(prompt->asked.size(), std::size_t(0));
}

void TestCycleWindow::aMechanismThatCannotBeAnalysedOpensNothing() {
    load("crank_rocker.KMA");
    m->DriverBars.clear();
    menuItem()->trigger();
    QVERIFY(!cycleWindow());
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text, QString::fromStdString(NoDriverMessage().Text));
}

void TestCycleWindow::stepsOutsideTheRangeAreRefused() {
    load("crank_rocker.KMA");
    planAndPause();
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    auto* step = c->findChild<QLineEdit*>(QStringLiteral("Step"));
    for (const char* bad : {"0.005", "10.5", "-1", ""}) {
        prompt->clear();
        step->setText(QString::fromLatin1(bad));
        QVERIFY(!c->recompute());
        QCOMPARE(prompt->asked.size(), std::size_t(1));
        QCOMPARE(prompt->asked[0].text, QStringLiteral("步长必须在0.01°与10°之间！"));
        QCOMPARE(c->cycle().count(), 361);  // the diagram kept
    }
    step->setText(QStringLiteral("0.1"));
    QVERIFY(c->recompute());
    QCOMPARE(c->cycle().count(), 3601);
}

void TestCycleWindow::aCycleFailingPartWayIsPlottedToTheFailure() {
    // The crank-rocker with a bar from the rocker's pin to a pivot far below:
    // its length check fails part way through the turn.
    load("crank_rocker.KMA");
    MechanismBuilder b(*m);
    b.ConfirmBar(b.AddBar(3, b.AddFixedPoint(110, -5000)));
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, CycleQuantity::Angle}});
    QVERIFY(c);
    QCOMPARE(c->cycle().End, CycleEnd::Failed);
    QVERIFY(c->cycle().count() > 10 && c->cycle().count() < 361);
    QCOMPARE(c->plot()->curves()[0]->dataCount(), c->cycle().count());
    const QString status = c->findChild<QLabel*>(QStringLiteral("Status"))->text();
    QVERIFY2(status.contains(QStringLiteral("装配失败")) && status.contains(QStringLiteral("杆长检查")),
             qPrintable(status));
    // The failure is marked on the plot with its words.
    bool marked = false;
    for (int i = 0; i < c->plot()->itemCount(); ++i)
        if (auto* t = qobject_cast<QCPItemText*>(c->plot()->item(i)))
            marked = marked || t->text() == QStringLiteral("装配失败");
    QVERIFY(marked);
    QCOMPARE(prompt->asked.size(), std::size_t(0));
}

// After a strict-mode stop the model holds the failed frame (its coupler
// bent, its bars stretched). The diagram starts from the exact limit the
// motion met instead and measures the bars as drawn. The four-bar: crank 30
// on A (20, 20), coupler 20, rocker 25 on D (60, 20) stop where coupler and
// rocker lie in line, 45^2 = 30^2 + 40^2 - 2 * 30 * 40 cos(theta), the swing
// from -theta to +theta. The slider-driven example: rod 50 and crank 20
// about (90, 60) in line at |O pin| = 70, the block's Position (from x = 10)
// 80 -+ sqrt(70^2 - 40^2). Closing the diagram puts the exact limit copy back
// on the canvas, its group blinking.
void TestCycleWindow::aCycleAfterAStopStartsFromTheSoundFrame() {
    const double theta = std::acos((900.0 + 1600 - 45 * 45) / 2400) * 180 / kPi;
    const double reach = std::sqrt(3300.0);
    struct Case {
        const char* name;
        double start, end;  // the first driver at the cycle's ends
        std::vector<std::pair<int, double>> bars;  // bars and their lengths as drawn
    };
    const Case cases[] = {
        {"four-bar", 360 - theta, 360 + theta, {{1, 30}, {2, 20}, {3, 25}}},
        {"slider_driven.KMA", 80 - reach, 80 + reach, {{2, 20}, {3, 50}}},
    };
    for (const Case& k : cases) {
        const std::string name = k.name;
        closeCycleWindow();
        *m = Mechanism{};
        w->ResetModel();
        if (name == "four-bar") {
            DrawStoppingFourBar(*m);
            w->autoFit();
        } else {
            load(k.name);
        }
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        for (int i = 0; i < 1000 && w->timer(1)->isActive(); ++i) w->Timer1_Timer();
        QVERIFY(!w->timer(1)->isActive());
        QVERIFY(m->AssemblyFailed);
        QVERIFY(w->showsDisplayCopy());
        const double stopAt = DriverDegreesOrPositionOf(w->displayed());
        const QString hint = w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text();
        // The hint line names the group at its limit, not a frame check.
        QVERIFY2(hint.startsWith(QStringLiteral("运动到极限位置：")) && !hint.contains(QStringLiteral("杆长检查")),
                 qPrintable(hint));

        CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, CycleQuantity::Angle}});
        QVERIFY2(c, k.name);
        const CycleResult& cy = c->cycle();
        QCOMPARE(cy.End, CycleEnd::Limit);
        QVERIFY(cy.StartsAtLimit);
        QVERIFY2(std::abs(cy.Driver1.front() - k.start) < 1e-9, qPrintable(QString::number(cy.Driver1.front(), 'g', 17)));
        QVERIFY2(std::abs(cy.Driver1.back() - k.end) < 1e-9, qPrintable(QString::number(cy.Driver1.back(), 'g', 17)));
        QVERIFY(cy.Analysed);
        for (const auto& [bar, length] : k.bars) {
            const BarRec& b = cy.Analysed->Bars[bar];
            const PointRec& p = cy.Analysed->Points[b.EndA];
            const PointRec& q = cy.Analysed->Points[b.EndB];
            QVERIFY2(std::abs(std::hypot(q.X - p.X, q.Y - p.Y) - length) < 1e-9, k.name);
        }
        const QString status = c->findChild<QLabel*>(QStringLiteral("Status"))->text();
        QVERIFY2(!status.contains(QStringLiteral("装配失败")) && !status.contains(QStringLiteral("杆长检查")),
                 qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("等于两端点距离")), qPrintable(status));

        // The cursor draws its own copy; closing gives the canvas back to
        // the exact limit copy, its group blinking, the hint line unchanged.
        c->moveCursor(cy.count() / 2);
        QVERIFY(std::abs(DriverDegreesOrPositionOf(w->displayed()) - stopAt) > 1);
        c->close();
        QVERIFY(w->showsDisplayCopy());
        QCOMPARE(DriverDegreesOrPositionOf(w->displayed()), stopAt);
        QCOMPARE(w->displayed().FailureRecord.Kind, std::int16_t(kFailDyadRRR));
        QVERIFY(w->timer(6)->isActive());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(), hint);
        // Moving on ("完 成" again) drops it.
        w->Cmd_Finish_Click();
        QVERIFY(!w->showsDisplayCopy());
        w->timer(1)->stop();
    }
}

// The slider-driven example swings between its dead points, where the
// crank's angular velocity is unbounded (the solvers give some 6.9e6 there):
// the extremes table gives the extremes between the limits and marks the
// curve, the readout at a limit gives no number, the plot's range is that of
// the bounded samples.
void TestCycleWindow::anUnboundedRateAtALimitIsNoNumber() {
    load("slider_driven.KMA");
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 2, CycleQuantity::Omega}});
    QVERIFY(c);
    const CycleResult& cy = c->cycle();
    QCOMPARE(cy.End, CycleEnd::Limit);
    const int n = cy.count();
    const std::vector<double>& v = cy.Values[0];
    const double hi = *std::max_element(v.begin() + 1, v.end() - 1);
    const double lo = *std::min_element(v.begin() + 1, v.end() - 1);
    QVERIFY(std::max(std::abs(v.front()), std::abs(v.back())) > 1000 * std::max(std::abs(hi), std::abs(lo)));
    auto* extremes = c->findChild<QTableWidget*>(QStringLiteral("Extremes"));
    QVERIFY2(extremes->item(0, 0)->text().endsWith(QStringLiteral("→ ∞ 在极限位置")),
             qPrintable(extremes->item(0, 0)->text()));
    const CurveExtremes e = ChannelExtremes(cy, 0, CycleAxis::Driver);
    QCOMPARE(extremes->item(0, 1)->text(), QString::fromStdString(FormatSignificant(e.Max.Value)));
    QCOMPARE(extremes->item(0, 3)->text(), QString::fromStdString(FormatSignificant(e.Min.Value)));
    QVERIFY(e.Max.Value < hi + (hi - lo) && e.Min.Value > lo - (hi - lo));
    c->moveCursor(0);
    QVERIFY2(readoutOf(c).contains(QStringLiteral("杆 2 角速度（rad/时间单位） → ∞ 在极限位置")), qPrintable(readoutOf(c)));
    c->moveCursor(n / 2);
    QVERIFY2(readoutOf(c).contains(QString::fromStdString(FormatSignificant(v[static_cast<std::size_t>(n / 2)]))),
             qPrintable(readoutOf(c)));
    // The curve holds the samples between the limits only.
    QCOMPARE(c->plot()->curves()[0]->dataCount(), n - 2);
    QVERIFY(c->plot()->yAxis->range().upper < 10 * std::max(std::abs(hi), std::abs(lo)));
}

void TestCycleWindow::aClockwiseCrankReadsInTheOrderOfItsMotion() {
    load("crank_rocker.KMA");
    m->Bars[1].Omega = -1;
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, CycleQuantity::Angle}});
    QVERIFY(c);
    const CycleResult& cy = c->cycle();
    QVERIFY(cy.Driver1.back() < cy.Driver1.front());
    QVERIFY(c->plot()->xAxis->rangeReversed());
    // The curve holds every sample, each at its own crank angle.
    QCPGraph* g = c->plot()->curves()[0];
    QCOMPARE(g->dataCount(), cy.count());
    for (int k : {0, 90, 360}) {
        const auto it = g->data()->findBegin(cy.Driver1[static_cast<std::size_t>(k)], false);
        QCOMPARE(it->key, cy.Driver1[static_cast<std::size_t>(k)]);
        QCOMPARE(it->value, cy.Values[0][static_cast<std::size_t>(k)]);
    }
    c->moveCursor(90);
    QVERIFY(readoutOf(c).contains(QString::fromStdString(FormatSignificant(cy.Values[0][90]))));
}

void TestCycleWindow::theCursorDrawsTheMechanismAndLeavesTheModel() {
    load("crank_rocker.KMA");
    planAndPause();
    const double crank = m->Bars[1].Angle, rocker = m->Bars[3].Angle;
    const QImage before = canvasImage();
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    c->moveCursor(120);
    QCOMPARE(c->plot()->cursorSample(), 120);
    QVERIFY(canvasImage() != before);
    // The canvas draws the copy at the cursor in place of the model.
    QVERIFY(w->showsDisplayCopy());
    Mechanism at;
    QVERIFY(PositionCopy(c->cycle(), 120, at));
    QCOMPARE(w->displayed().Points[3].X, at.Points[3].X);
    QCOMPARE(m->Bars[1].Angle, crank);
    QCOMPARE(m->Bars[3].Angle, rocker);
    QVERIFY2(readoutOf(c).contains(QStringLiteral("位置 120")), qPrintable(readoutOf(c)));
    // A click on the plot puts the cursor on the nearest sample: at 180
    // degrees on, sample 180 of the turn.
    CyclePlot* plot = c->plot();
    plot->replot();
    const double x = plot->xAxis->coordToPixel(c->cycle().Driver1[180]);
    const double y = plot->axisRect()->center().y();
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(std::lround(x)), static_cast<int>(y)));
    // The click lands within half a pixel of sample 180, and the samples
    // lie 1.7 pixels apart at the window's size: the nearest is 180 itself.
    QCOMPARE(plot->cursorSample(), 180);
    QVERIFY(readoutOf(c).contains(QStringLiteral("位置 %1").arg(plot->cursorSample())));
    // The animation's position is marked: where the crank stands, counted
    // in 1-degree samples from the cycle's start.
    const double along = std::fmod(crank * 180 / kPi - c->cycle().Driver1[0] + 720, 360);
    QTRY_VERIFY(std::abs(c->plot()->animationMark() - along) < 1e-6);
    // Closed, the canvas shows the model again.
    c->close();
    QVERIFY(!w->showsDisplayCopy());
    QCOMPARE(canvasImage(), before);
    menuItem()->trigger();
    c = cycleWindow();
    // Running, the cursor only reads the curves.
    w->timer(1)->start();
    w->RedrawCanvas();
    const QImage running = canvasImage();
    c->moveCursor(200);
    QCOMPARE(canvasImage(), running);
}

void TestCycleWindow::aTurnStartsAtTheLimitPositionOrWhereTheMechanismStands() {
    load("crank_rocker.KMA");
    planAndPause();
    const double drawn = m->Bars[1].Angle * 180 / kPi;
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    // Frame 60 along +x, crank 20, coupler 60, rocker 52, the rocker's pin
    // above the frame, the crank turning counter-clockwise. Stretched, the
    // crank points at B: acos((60^2 + 80^2 - 52^2) / (2 * 60 * 80)); folded,
    // away from it: 180 + acos((60^2 + 40^2 - 52^2) / (2 * 60 * 40)). From the
    // stretched position on, the crank turns 180 + θ to the folded one: the
    // working stroke starts there.
    const double toDeg = 180 / std::acos(-1.0);
    const double stretched = std::acos((3600.0 + 6400 - 2704) / (2 * 60 * 80)) * toDeg;
    const double folded = 180 + std::acos((3600.0 + 1600 - 2704) / (2 * 60 * 40)) * toDeg;
    QVERIFY(folded - stretched > 180);
    QVERIFY(std::abs(c->cycle().Driver1[0] - stretched) < 1e-9);
    QVERIFY(std::abs(c->cycle().Driver1.back() - stretched - 360) < 1e-9);
    auto* status = c->findChild<QLabel*>(QStringLiteral("Status"));
    QVERIFY2(status->text().contains(QStringLiteral("起点：杆 3 的极限位置，工作行程由此开始（杆 1 转角 ")),
             qPrintable(status->text()));
    // The user's choice: where the mechanism stands.
    c->setStart(CycleStartChoice::Drawn);
    QVERIFY(std::abs(c->cycle().Driver1[0] - drawn) < 1e-9);
    QVERIFY2(status->text().contains(QStringLiteral("起点：当前位置")), qPrintable(status->text()));
    QCOMPARE(c->findChild<QComboBox*>(QStringLiteral("Start"))->currentIndex(), 1);
    QCOMPARE(c->findChild<QLabel*>(QStringLiteral("StepLabel"))->text(), QStringLiteral("步长（°）"));
}

void TestCycleWindow::aTurnWithoutALimitStartsAtTheDriversZero() {
    // No loop with a limit position (the gear train): the driver's 0°.
    load("gear_train.KMA");
    planAndPause();
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    QVERIFY(std::abs(std::remainder(c->cycle().Driver1[0], 360.0)) < 1e-9);
    QVERIFY2(c->findChild<QLabel*>(QStringLiteral("Status"))->text().contains(QStringLiteral("转角 0°")),
             qPrintable(c->findChild<QLabel*>(QStringLiteral("Status"))->text()));
}

void TestCycleWindow::aDrivingSlidersStepIsALength() {
    load("slider_driven.KMA");
    planAndPause();
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    QCOMPARE(c->findChild<QLabel*>(QStringLiteral("StepLabel"))->text(), QStringLiteral("步长（长度）"));
    QVERIFY(std::abs(c->cycle().Driver1[1] - c->cycle().Driver1[0] - 1) < 1e-9);
    const QString loops = c->findChild<QPlainTextEdit*>(QStringLiteral("Loops"))->toPlainText();
    QVERIFY2(loops.contains(QStringLiteral("主动件为滑块 1")), qPrintable(loops));
    QVERIFY2(!loops.contains(QStringLiteral("没有识别出")), qPrintable(loops));
    // A step out of range is refused in the slider's unit.
    prompt->clear();
    c->findChild<QLineEdit*>(QStringLiteral("Step"))->setText(QStringLiteral("20"));
    QVERIFY(!c->recompute());
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text, QStringLiteral("步长必须在0.01与10（长度单位）之间！"));
}

void TestCycleWindow::exportsWriteEveryFormatAndReportAnUnwritablePath() {
    load("offset_slider_crank.KMA");
    planAndPause();
    menuItem()->trigger();
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    QTemporaryDir dir;
    for (const char* name : {"d.png", "d.svg", "d.pdf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(c->exportPicture(path));
        QVERIFY(QFileInfo(path).size() > 1000);
    }
    QFile svg(dir.filePath(QStringLiteral("d.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(svg.readAll());
    QVERIFY(written.contains(QStringLiteral("<svg")));
    // Every font named is a list ending in a generic family, so that a
    // viewer without "宋体" still draws the Chinese words.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    int families = 0;
    for (auto it = family.globalMatch(written); it.hasNext(); ++families)
        QVERIFY2(it.next().captured(1).endsWith(QStringLiteral(", sans-serif")), "a font list without sans-serif");
    QVERIFY(families > 0);
    // Through the dialog: a name without extension becomes a PNG.
    prompt->fileNames = {dir.filePath(QStringLiteral("chosen"))};
    c->findChild<QPushButton*>(QStringLiteral("ExportPicture"))->click();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("chosen.png"))));
    QCOMPARE(prompt->filters.last(),
             QStringLiteral("PNG 图片(*.png)|*.png|SVG 图形(*.svg)|*.svg|PDF 文档(*.pdf)|*.pdf"));

    const QString csv = dir.filePath(QStringLiteral("d.csv"));
    QVERIFY(c->exportData(csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\r\n"), 1 + 361);
    const QString table = dir.filePath(QStringLiteral("t.csv"));
    QVERIFY(c->exportPositionTable(table, 12));
    QFile t(table);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray positions = t.readAll();
    QCOMPARE(positions.count("\r\n"), 1 + 12);
    // The table starts where the diagram does (at the limit position).
    QCOMPARE(positions.split('\n').value(1), bytes.split('\n').value(1));

    prompt->clear();
    const QString nowhere = dir.filePath(QStringLiteral("missing/d.png"));
    QVERIFY(!c->exportPicture(nowhere));
    QVERIFY(!c->exportData(dir.filePath(QStringLiteral("missing/d.csv"))));
    QCOMPARE(prompt->asked.size(), std::size_t(2));
    QVERIFY(prompt->asked[0].text.contains(nowhere));
    QVERIFY(prompt->asked[0].text.startsWith(QStringLiteral("不能写入文件")));
    QVERIFY(c->isVisible());
}

void TestCycleWindow::resultWindowsOpenItForTheirElement() {
    load("crank_rocker.KMA");
    w->Cmd_Finish_Click();
    w->Cmd_Watch_Click();
    QPointer<AngularCurveWindow> bar = OpenBarCurveWindow(*w, 2);
    bar->timer()->stop();
    QPushButton* b = bar->findChild<QPushButton*>(QStringLiteral("Cmd_XianTu"));
    QVERIFY(b);
    QCOMPARE(b->text(), QStringLiteral("运动线图"));
    b->click();
    QTRY_VERIFY(!bar);
    CycleWindow* c = cycleWindow();
    QVERIFY(c);
    QCOMPARE(c->channels()[0].Element, CycleElement::Bar);
    QCOMPARE(c->channels()[0].Index, 2);
    closeCycleWindow();

    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, 3, PointQuantity::Acceleration);
    v->timer()->stop();
    v->findChild<QPushButton*>(QStringLiteral("Cmd_XianTu"))->click();
    QTRY_VERIFY(!v);
    QVERIFY(cycleWindow());
    QCOMPARE(cycleWindow()->channels().size(), std::size_t(3));
    QCOMPARE(cycleWindow()->channels()[2].Quantity, CycleQuantity::A);
    closeCycleWindow();

    QPointer<TrajectoryWindow> p = OpenTrajectoryWindow(*w, 3);
    p->findChild<QPushButton*>(QStringLiteral("Cmd_XianTu"))->click();
    QTRY_VERIFY(!p);
    QCOMPARE(cycleWindow()->channels()[1].Quantity, CycleQuantity::Y);
}

QTEST_MAIN(TestCycleWindow)
#include "test_cycle_window.moc"

// The press of the examples (masses, gravity, a working resistance): the
// crank offers its balancing torque, the whole mechanism and every pair
// their forces; a force curve shows the cycle's virtual-power check under
// the plot and its extremes as found on the exact solution.
void TestCycleWindow::forceCurvesAreChosenThereAndShowTheirCheck() {
    load("press_slider_crank.KMA");
    planAndPause();
    int crank = 0;
    for (int b : m->DriverBars) crank = crank ? crank : b;
    CycleWindow* c = CycleWindow::open(*w, CycleWindow::DefaultChannels(CycleElement::Bar, crank));
    QVERIFY(c);
    auto* note = c->findChild<QLabel*>(QStringLiteral("ForcesCheck"));
    QVERIFY(note->isHidden());
    auto* element = c->findChild<QComboBox*>(QStringLiteral("Element"));
    auto* quantity = c->findChild<QComboBox*>(QStringLiteral("Quantity"));
    QVERIFY(!element->currentText().isEmpty());
    QVERIFY(element->findText(QStringLiteral("整个机构")) >= 0);
    int pins = 0;
    for (int i = 0; i < element->count(); ++i) pins += element->itemText(i).startsWith(QStringLiteral("转动副 点 "));
    QVERIFY(pins >= 2);
    QVERIFY(element->findText(QStringLiteral("移动副 "), Qt::MatchStartsWith) >= 0);

    element->setCurrentIndex(element->findData(QList<QVariant>{static_cast<int>(CycleElement::Bar), crank,
                                                               static_cast<int>(CycleElement::Bar), 0,
                                                               static_cast<int>(CycleElement::Bar), 0}));
    QCOMPARE(quantity->itemText(quantity->count() - 1), QStringLiteral("平衡力矩"));
    quantity->setCurrentIndex(quantity->count() - 1);
    c->findChild<QPushButton*>(QStringLiteral("AddCurve"))->click();
    QCOMPARE(c->channels().size(), std::size_t(3));
    QCOMPARE(c->channels()[2].Quantity, CycleQuantity::BalanceTorque);
    QVERIFY(c->plot()->curves()[2]->name().endsWith(QStringLiteral("平衡力矩（N·m）")));
    QVERIFY(!note->isHidden());
    QVERIFY2(note->text().startsWith(QStringLiteral("虚功率校核：")), qPrintable(note->text()));
    QVERIFY(c->cycle().MaxPowerResidual < 1e-9);
    QVERIFY(!note->text().contains(QStringLiteral("所以各力都是零")));
    // The extremes table: the exact extremes, as the core found them.
    const CurveExtremes e = ChannelExtremes(c->cycle(), 2, CycleAxis::Driver);
    QVERIFY(c->cycle().Exact[2].Max.Found);
    auto* table = c->findChild<QTableWidget*>(QStringLiteral("Extremes"));
    QCOMPARE(table->item(2, 1)->text(), QString::fromStdString(FormatSignificant(e.Max.Value, 5)));

    // A pair's reaction from the element list.
    element->setCurrentIndex(element->findText(QStringLiteral("移动副 "), Qt::MatchStartsWith));
    quantity->setCurrentIndex(quantity->findText(QStringLiteral("反力大小")));
    c->findChild<QPushButton*>(QStringLiteral("AddCurve"))->click();
    QCOMPARE(c->channels().size(), std::size_t(4));
    QCOMPARE(c->channels()[3].Element, CycleElement::SlidePair);
    QVERIFY(c->plot()->curves()[3]->name().contains(QStringLiteral("作用于")));
    QCOMPARE(prompt->asked.size(), std::size_t(0));
    // Without the force curves the check goes.
    c->setChannels(CycleWindow::DefaultChannels(CycleElement::Bar, crank));
    QVERIFY(note->isHidden());
}

void TestCycleWindow::withoutMassesTheForcesAreSaidToBeZero() {
    load("crank_rocker.KMA");
    m->Dyn = Dynamics{};
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Whole, 0, CycleQuantity::Shaking}});
    QVERIFY(c);
    QCOMPARE(prompt->asked.size(), std::size_t(0));
    // Every number zero (a position without force numbers is a gap).
    for (double v : c->cycle().Values[0])
        if (std::isfinite(v)) QCOMPARE(v, 0.0);
    QVERIFY(c->cycle().Singular[0].empty());
    const QString note = c->findChild<QLabel*>(QStringLiteral("ForcesCheck"))->text();
    QVERIFY2(note.contains(QStringLiteral("这个机构还没有质量和载荷（在“力分析”中输入），所以各力都是零。")),
             qPrintable(note));
}

// Crank and rocker both driving: the motion is drawn, the force curves are
// refused with the force analysis' reason.
void TestCycleWindow::aMechanismTheForceMethodRefusesSaysWhy() {
    load("crank_rocker.KMA");
    int crank = 0, other = 0;
    for (int b : m->DriverBars) crank = crank ? crank : b;
    for (int i = 1; i <= m->Bars.count(); ++i)
        if (i != crank && !m->Bars[i].IsTrack && (m->Points[m->Bars[i].EndA].IsFixed || m->Points[m->Bars[i].EndB].IsFixed))
            other = i;
    QVERIFY(other > 0);
    m->DriverBars.append(static_cast<Ref>(other));
    m->Bars[other].Omega = 0.5;
    w->Cmd_Finish_Click();
    if (!m->AnalysisOk) QSKIP("the planner refuses two drivers already");
    w->timer(1)->stop();
    CycleWindow* c = CycleWindow::open(*w, CycleWindow::DefaultChannels(CycleElement::Bar, crank));
    QVERIFY(c);
    auto* element = c->findChild<QComboBox*>(QStringLiteral("Element"));
    auto* quantity = c->findChild<QComboBox*>(QStringLiteral("Quantity"));
    element->setCurrentIndex(element->findText(QStringLiteral("整个机构")));
    quantity->setCurrentIndex(quantity->findText(QStringLiteral("摇动力大小")));
    c->findChild<QPushButton*>(QStringLiteral("AddCurve"))->click();
    QCOMPARE(c->channels().size(), std::size_t(2));
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text, QStringLiteral("不能计算这个机构的力：") +
                                        QString::fromStdString(ForcesTooManyDriversMessage()));
    // Asked directly, the same reason.
    c->setChannels({{CycleElement::Bar, crank, CycleQuantity::BalanceTorque}});
    QCOMPARE(c->channels().size(), std::size_t(2));
    QCOMPARE(prompt->asked.size(), std::size_t(2));
    QCOMPARE(prompt->asked[1].text, prompt->asked[0].text);
}
