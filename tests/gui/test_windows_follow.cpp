// The windows that show what was computed from the mechanism stay current:
// the hint line starts afresh with another mechanism, the structure window
// follows edits, opens and analyses, the cycle diagram says when it shows an
// older mechanism; and the diagram's axes and numbers: one unit to an axis,
// rounding noise read as 0.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/plots/cycle_table.h"
#include "example_mechanisms.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/results/cycle_plot.h"
#include "gui/results/cycle_window.h"
#include "gui/results/structure_window.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestWindowsFollow : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void theHintLineStartsAfreshWithAnotherMechanism();
    void theStructureWindowFollowsTheMechanism();
    void theCycleDiagramSaysWhenItShowsAnOlderMechanism();
    void everyUnitHasAnAxisOfItsOwn();
    void roundingNoiseReadsAsZero();

private:
    static QString example(const char* file) {
        return QStringLiteral(TAVOLIN_EXAMPLES_DIR "/") + QString::fromLatin1(file);
    }
    QString hint() const { return w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(); }
    // "打开" with the file chosen in its dialog.
    void openThroughTheMenu(const char* file) {
        prompt->fileNames.push_back(example(file));
        w->openCommand();
    }
    void planAndPause() {
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        w->timer(1)->stop();
    }
    // The commands' follow-ups run once the command has returned.
    static void settle() { QCoreApplication::processEvents(); }
    CycleWindow* cycleWindow() const { return w->findChild<CycleWindow*>(); }
    QLabel* outOfDateNote() const { return cycleWindow()->findChild<QLabel*>(QStringLiteral("OutOfDate")); }
};

void TestWindowsFollow::theHintLineStartsAfreshWithAnotherMechanism() {
    const QString first = hint();
    QCOMPARE(first, QStringLiteral("目前没有信息"));
    openThroughTheMenu("crank_rocker.KMA");
    // A stop's message, then an undone edit's: neither survives an open.
    w->BZT(QStringLiteral("运动到极限位置：杆 1 转角 142.8327°"));
    openThroughTheMenu("six_bar.KMA");
    QCOMPARE(hint(), first);
    {
        MechanismEdit edit(*w);
        m->Bars[2].Length += 1;
    }
    w->undoCommand();
    QCOMPARE(hint(), QStringLiteral("已撤销上一步修改。"));
    openThroughTheMenu("crank_rocker.KMA");
    QCOMPARE(hint(), first);
    openThroughTheMenu("six_bar.KMA");
    QCOMPARE(hint(), first);
    // "新任务" the same, and the stop's explanation in the tooltip goes too.
    w->BZT(QStringLiteral("已重做上一步修改。"));
    prompt->answers.push_back(PromptAnswer::Yes);
    w->newTaskCommand();
    QCOMPARE(hint(), first);
    QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->toolTip().isEmpty());
    QCOMPARE(prompt->unscripted, 0);
}

void TestWindowsFollow::theStructureWindowFollowsTheMechanism() {
    QVERIFY(w->openFile(example("crank_rocker.KMA")));
    StructureWindow* s = StructureWindow::open(*w);
    QCOMPARE(s->table()->rowCount(), 2);  // the crank, then the RRR group of bars 2 and 3
    auto groupsNow = [&] { return static_cast<int>(AnalyseStructure(*m).Groups.size()); };

    // Another file: the six-bar's plan, and its rows blink its own elements.
    QVERIFY(w->openFile(example("six_bar.KMA")));
    settle();
    QCOMPARE(s->table()->rowCount(), groupsNow());
    QVERIFY(s->table()->rowCount() > 2);
    s->table()->selectRow(s->table()->rowCount() - 1);
    QVERIFY(!s->blinking().empty());
    QVERIFY(s->blinkTimer()->isActive());
    bool newBar = false;
    for (const ElementId& e : s->blinking()) {
        if (e.Kind == kElementBar) QVERIFY(m->Bars.inUse(e.Index));
        if (e.Kind == kElementPoint) QVERIFY(m->Points.inUse(e.Index));
        newBar = newBar || (e.Kind == kElementBar && e.Index > 3);  // the crank-rocker had three
    }
    QVERIFY(newBar);

    // An edit that takes the driver away: the window says so at once.
    {
        MechanismEdit edit(*w);
        m->DriverBars.clear();
    }
    settle();
    QCOMPARE(s->findChild<QLabel*>(QStringLiteral("Label_Drivers"))->text(), QStringLiteral("原动件 0 个"));
    // Undo gives it back; a new analysis ("完 成") is shown as analysed.
    w->undoCommand();
    settle();
    QVERIFY(s->findChild<QLabel*>(QStringLiteral("Label_Drivers"))->text().startsWith(QStringLiteral("原动件 1 个")));
    const int rows = s->table()->rowCount();
    s->table()->setRowCount(0);  // as if it showed something else
    w->Cmd_Finish_Click();
    settle();
    QCOMPARE(s->table()->rowCount(), rows);
}

void TestWindowsFollow::theCycleDiagramSaysWhenItShowsAnOlderMechanism() {
    QVERIFY(w->openFile(example("crank_rocker.KMA")));
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, CycleWindow::DefaultChannels(CycleElement::Bar, 3));
    QVERIFY(c);
    QVERIFY(!c->outOfDate());
    QVERIFY(!outOfDateNote()->isVisibleTo(c));

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* says;
    };
    const Step steps[] = {
        {"an edit", [&] { MechanismEdit e(*w); m->Bars[2].Length = 62; }, "机构已经修改"},
        {"an undo", [&] { w->undoCommand(); }, "机构已经修改"},
        {"an open", [&] { QVERIFY(w->openFile(example("six_bar.KMA"))); }, "现在是另一个机构"},
    };
    for (const Step& s : steps) {
        qInfo("after %s", s.name);
        if (!w->model().AnalysisOk) planAndPause();
        s.change();
        settle();
        QVERIFY(c->outOfDate());
        QVERIFY(outOfDateNote()->isVisibleTo(c));
        QVERIFY2(outOfDateNote()->text().contains(QString::fromUtf8(s.says)), qPrintable(outOfDateNote()->text()));
        // Its cursor does not draw the older mechanism over the model.
        c->moveCursor(40);
        QVERIFY(!w->showsDisplayCopy());
        QCOMPARE(c->plot()->animationMark(), -1.0);
        // "重新计算" computes the mechanism as it is now.
        c->findChild<QPushButton*>(QStringLiteral("Recompute"))->click();
        QVERIFY(!c->outOfDate());
        QVERIFY(!outOfDateNote()->isVisibleTo(c));
    }
    QCOMPARE(prompt->asked.size(), std::size_t(0));
    // Another mechanism without the diagram's elements: the curves it starts with.
    c->setChannels({{CycleElement::Bar, 6, CycleQuantity::Angle}});
    QCOMPARE(c->channels()[0].Index, 6);
    QVERIFY(w->openFile(example("crank_rocker.KMA")));
    settle();
    QVERIFY(c->outOfDate());
    c->findChild<QPushButton*>(QStringLiteral("Recompute"))->click();
    QVERIFY(!c->outOfDate());
    QCOMPARE(c->channels().size(), CycleWindow::DefaultChannels(*w).size());
    QVERIFY(c->channels()[0].Index <= 3);
    // "新建任务" leaves nothing to compute: the diagram says it is the old one.
    prompt->answers.push_back(PromptAnswer::Yes);
    w->newTaskCommand();
    QVERIFY(c->outOfDate());
    QVERIFY(outOfDateNote()->text().contains(QStringLiteral("现在是另一个机构")));
    delete c;
}

void TestWindowsFollow::everyUnitHasAnAxisOfItsOwn() {
    QVERIFY(w->openFile(example("offset_slider_crank.KMA")));
    planAndPause();
    using Qy = CycleQuantity;
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Bar, 3, Qy::Omega}});
    QVERIFY(c);
    CyclePlot* p = c->plot();
    // The slider's position is a length: neither the degrees' axis nor the
    // angular velocity's, an axis of its own with its own title and range.
    c->setChannels({{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Bar, 3, Qy::Omega}, {CycleElement::Slider, 1, Qy::Position}});
    QCOMPARE(p->curves().size(), std::size_t(3));
    QCPAxis* third = p->curves()[2]->valueAxis();
    QVERIFY(third != p->yAxis && third != p->yAxis2);
    QCOMPARE(p->yAxis->label(), QStringLiteral("杆 3 角位移（°）"));
    QCOMPARE(p->yAxis2->label(), QStringLiteral("杆 3 角速度（rad/时间单位）"));
    QCOMPARE(third->label(), QStringLiteral("滑块 1 位置（长度单位）"));
    QVERIFY(third->visible());
    const std::vector<double>& s = c->cycle().Values[2];
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    QVERIFY(third->range().lower <= *lo && third->range().upper >= *hi);
    QVERIFY(third->range().size() < 2 * (*hi - *lo));
    // A fourth unit gets a fourth axis; a fifth is refused, the diagram kept.
    c->setChannels({{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Bar, 3, Qy::Omega},
                    {CycleElement::Slider, 1, Qy::Position}, {CycleElement::Slider, 1, Qy::Velocity}});
    QCOMPARE(p->curves().size(), std::size_t(4));
    QVERIFY(p->curves()[3]->valueAxis() != third && p->curves()[3]->valueAxis() != p->yAxis2 &&
            p->curves()[3]->valueAxis() != p->yAxis);
    QCOMPARE(p->axisRect()->axisCount(QCPAxis::atRight), 3);
    prompt->clear();
    c->setChannels({{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Bar, 3, Qy::Omega},
                    {CycleElement::Slider, 1, Qy::Position}, {CycleElement::Slider, 1, Qy::Velocity},
                    {CycleElement::Slider, 1, Qy::Accel}});
    QCOMPARE(prompt->asked.size(), std::size_t(1));
    QCOMPARE(prompt->asked[0].text,
             QStringLiteral("每条纵轴只表示一种单位，最多 4 条纵轴：不能再添加单位为“长度单位/时间单位²”的曲线。"));
    QCOMPARE(c->channels().size(), std::size_t(4));
    // Back to two units: the further axes go.
    c->setChannels({{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Slider, 1, Qy::Position}});
    QCOMPARE(p->axisRect()->axisCount(QCPAxis::atRight), 1);
    QCOMPARE(p->curves()[1]->valueAxis(), p->yAxis2);
    delete c;
}

void TestWindowsFollow::roundingNoiseReadsAsZero() {
    // The rod of the offset slider-crank translates for the instant where the
    // crank stands across the guide: its angular velocity there is zero but
    // for rounding.
    QVERIFY(w->openFile(example("offset_slider_crank.KMA")));
    planAndPause();
    CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, CycleQuantity::Omega}});
    QVERIFY(c);
    // From the drawn position, the crank at 90 degrees: the first sample.
    c->setStart(CycleStartChoice::Drawn);
    const std::vector<double>& v = c->cycle().Values[0];
    const double range = *std::max_element(v.begin(), v.end()) - std::min(0.0, *std::min_element(v.begin(), v.end()));
    int noisy = 0;
    for (int k = 0; k < c->cycle().count(); ++k) {
        const double x = v[static_cast<std::size_t>(k)];
        if (x == 0 || std::abs(x) >= 1e-12 * range) continue;
        ++noisy;
        c->moveCursor(k);
        const QString readout = c->findChild<QLabel*>(QStringLiteral("Readout"))->text();
        QCOMPARE(readout.split(QStringLiteral("；")).last(), QStringLiteral("杆 3 角速度（rad/时间单位） = 0"));
    }
    QVERIFY(noisy > 0);
    // An ordinary value keeps its figures.
    int k = 0;
    while (std::abs(v[static_cast<std::size_t>(k)]) < 0.1) ++k;
    c->moveCursor(k);
    QVERIFY(!c->findChild<QLabel*>(QStringLiteral("Readout"))->text().endsWith(QStringLiteral(" = 0")));
    delete c;
}

QTEST_MAIN(TestWindowsFollow)
#include "test_windows_follow.moc"
