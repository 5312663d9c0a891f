// The free-body diagram on the canvas ("选定杆组的受力图", menu "显示",
// Ctrl+7): the switch, its key and its setting, the group picked with
// Shift+click in watch state, the arrows of the press's RRP group labelled by
// its pairs and drawn to one scale from the core's own numbers, the frame
// followed and nothing solved while the diagram and the panel are off, and
// the reasons said where there are no numbers.
//
// The settings live in a temporary folder for the run.
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <set>

#include "core/analysis/cycle.h"
#include "core/analysis/forces.h"
#include "gui/export/animation_export.h"
#include "gui/export/picture_export.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/force_frames.h"
#include "gui/mainwindow/overlay_menu.h"
#include "core/model/queries.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/results/force_panel.h"
#include "gui/results/trajectory_window.h"
#include "gui/shell/help_window.h"
#include "limit_mechanisms.h"
#include "recording_surface.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestFreeBody : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() {
        tearDown();
        QSettings().clear();
    }

    void switchKeyAndSettingWithTheOtherOverlays();
    void shiftClickPicksTheGroupInWatchState();
    void theRodAndRamGroupShowsItsPairsToTheCoresNumbers();
    void theDiagramFollowsTheFrameAndNothingIsSolvedWhileOff();
    void withoutNumbersTheCornerSaysWhy();
    void anAnimationsFramesEachHaveTheirOwnDiagram();
    void aFrameWithoutNumbersGivesTheAnalysisReason();
    void aMotionStoppedOnAFailureHasNoForces();
    void anEditedOrDraggedDrawingHasNoForcesUntilFinish();

private:
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    QPoint pixel(double x, double y) { return w->canvas()->surface().toPixels(x, y).toPoint(); }
    void openPress() {
        QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/press_slider_crank.KMA")));
    }
    // The press: bar 1 the ram's guide (frame), bar 2 the crank 4-5, bar 3
    // the connecting rod 5-3, slider 1 the ram at point 3.
    void shiftClickRod() {
        const PointRec& b = m->Points[5];
        const PointRec& c = m->Points[3];
        QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::ShiftModifier,
                          pixel((b.X + c.X) / 2, (b.Y + c.Y) / 2));
    }
    QString hint() { return w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(); }
    // What the canvas's extra drawing draws now, recorded in the canvas's view.
    RecordingSurface drawn() {
        RecordingSurface s;
        const Surface& c = w->canvas()->surface();
        s.setScale(c.scaleLeft(), c.scaleTop(), c.scaleLeft() + c.scaleWidth(), c.scaleTop() + c.scaleHeight());
        w->overlays()->draw(w->displayed(), s);
        return s;
    }
    static std::set<std::string> texts(const RecordingSurface& s) {
        std::set<std::string> out;
        for (const Primitive& p : s.of(Primitive::Text)) out.insert(p.text);
        return out;
    }
};

void TestFreeBody::switchKeyAndSettingWithTheOtherOverlays() {
    QAction* a = action("MS_ShouLiTu");
    QVERIFY(a);
    QCOMPARE(a->text(), QStringLiteral("选定杆组的受力图"));
    QCOMPARE(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+7")));
    QVERIFY(a->isCheckable() && !a->isChecked());
    // In the menu "显示", right after the group's velocity polygon.
    auto* menu = w->menuBar()->findChild<QMenu*>(QStringLiteral("M_XianShi"));
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(a);
    QVERIFY(at > 0);
    QCOMPARE(items.at(at - 1)->objectName(), QStringLiteral("MS_DuoBianXing"));
    QVERIFY(HelpWindow::shortcutList().contains(QStringLiteral("按 Ctrl+7键是显示/隐藏选定杆组的受力图")));

    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_7, Qt::ControlModifier);
    QVERIFY(a->isChecked());
    QVERIFY(w->overlays()->settings().FreeBody);
    // No group picked yet: the hint line says how to pick one.
    QCOMPARE(hint(), QStringLiteral("在查看状态下按住 Shift 键点击一根杆，选定它所在的回路和杆组"));
    QVERIFY(QSettings().value(QStringLiteral("overlays/freeBody")).toBool());
    // A window made later starts with it on.
    tearDown();
    setUp();
    QVERIFY(action("MS_ShouLiTu")->isChecked());
    QTest::keyClick(w.get(), Qt::Key_7, Qt::ControlModifier);
    QVERIFY(!w->overlays()->settings().FreeBody);
    QVERIFY(!QSettings().value(QStringLiteral("overlays/freeBody")).toBool());
}

void TestFreeBody::shiftClickPicksTheGroupInWatchState() {
    openPress();
    watch();
    // The diagram off and no other overlay on: Shift+click opens the result
    // window as before.
    const PointRec& pin = m->Points[5];
    QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::ShiftModifier, pixel(pin.X, pin.Y));
    QVERIFY(w->findChild<TrajectoryWindow*>());
    delete w->findChild<TrajectoryWindow*>();

    action("MS_ShouLiTu")->trigger();
    shiftClickRod();
    QCOMPARE(w->overlays()->settings().SelectedBar, 3);
    QVERIFY(!w->findChild<TrajectoryWindow*>());
    const std::set<std::string> shown = texts(drawn());
    QVERIFY(shown.count("受力图：RRP 二级杆组（杆 3、滑块 1）"));
}

// The press a third of a turn into its working stroke: the rod and the ram
// carry the reactions of the crank on the rod (R23), of the pin between rod
// and ram (each on the other) and of the guide on the ram (R0,S1), their
// inertia forces and weights and the working resistance. Each arrow runs
// from its point of application, its vector the core's force over the one
// scale shown in the corner.
void TestFreeBody::theRodAndRamGroupShowsItsPairsToTheCoresNumbers() {
    openPress();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    for (int i = 0; i < 150; ++i) w->Timer1_Timer();  // the crank at 240°, on the working stroke
    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(3);
    const RecordingSurface s = drawn();
    const std::set<std::string> labels = texts(s);
    for (const char* want : {"R23", "RS1,3", "R3,S1", "R0,S1", "FI3", "G3", "FIS1", "GS1", "Fr1"})
        QVERIFY2(labels.count(want), want);
    QVERIFY(!labels.count("R12"));  // the crank's own pivot is not the group's

    // The core's numbers, found here on their own.
    ForceAnalysis fa(*m, m->Dyn);
    QVERIFY(fa.ok());
    const ForceResult r = fa.solve(*m);
    QVERIFY(r.Ok);
    const FreeBodyGroup g = fa.freeBody(*m, fa.groupOf({ForceElementKind::Bar, 3}), r);
    QVERIFY(g.Ok);
    const auto shown = w->overlays()->freeBodyShown();
    QVERIFY(shown);
    const double perCell = shown->NewtonsPerCell;
    QVERIFY(labels.count("力 1 格 = " + ForceScaleText(perCell) + " N"));
    const double cell = OverlayCellLength(w->canvas()->surface().scaleWidth());
    double largest = 0;
    int arrows = 0;
    for (const FreeBodyAction& a : g.Actions) {
        if (a.Couple) continue;
        largest = std::max(largest, std::hypot(a.Fx, a.Fy));
        // An arrow shorter than a point symbol's radius is a dot (the slow
        // press's inertia forces beside its 1000 N resistance).
        if (std::hypot(a.Fx, a.Fy) * cell / perCell < w->canvas()->surface().scaleWidth() / 400) {
            const auto dots = s.of(Primitive::Circle);
            QVERIFY2(std::any_of(dots.begin(), dots.end(),
                                 [&](const Primitive& p) { return std::hypot(p.x1 - a.X, p.y1 - a.Y) < 1e-9 * cell; }),
                     a.Label.c_str());
            ++arrows;
            continue;
        }
        // A line drawn from the point of application, in the force's colour,
        // that is the force over the scale (several forces share a point).
        const Color colour = a.Item == FreeBodyItem::InertiaForce ? colors::kInertiaForce
                             : a.Item == FreeBodyItem::PinReaction || a.Item == FreeBodyItem::SlideReaction
                                 ? colors::kReactionForce
                                 : colors::kAppliedForce;
        const auto lines = s.of(Primitive::Line, colour);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const Primitive& p) {
            return std::hypot(p.x1 - a.X, p.y1 - a.Y) < 1e-9 * cell &&
                   std::fabs(p.x2 - p.x1 - a.Fx * cell / perCell) < 1e-9 * cell &&
                   std::fabs(p.y2 - p.y1 - a.Fy * cell / perCell) < 1e-9 * cell;
        });
        QVERIFY2(found, a.Label.c_str());
        ++arrows;
    }
    QVERIFY(arrows >= 9);
    // The scale suits the frame: the largest arrow between one and five cells.
    QVERIFY(largest / perCell >= 1 && largest / perCell <= 5);
    // The crank's force on the rod at pin 5 is the opposite of the rod's on
    // the crank, the pin's carrier, in the reactions table.
    const auto pin5 = std::find_if(r.Pins.begin(), r.Pins.end(), [](const PinReaction& p) {
        return p.Point == 5 && p.On == ElementRef{ForceElementKind::Bar, 2} && p.By == ElementRef{ForceElementKind::Bar, 3};
    });
    QVERIFY(pin5 != r.Pins.end());
    const auto r23 = std::find_if(g.Actions.begin(), g.Actions.end(), [](const FreeBodyAction& a) { return a.Label == "R23"; });
    QVERIFY(r23 != g.Actions.end());
    QCOMPARE(r23->Fx, -pin5->Fx);
    QCOMPARE(r23->Fy, -pin5->Fy);
}

void TestFreeBody::theDiagramFollowsTheFrameAndNothingIsSolvedWhileOff() {
    openPress();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    ForceFrames& forces = *w->forces();
    const long before = forces.solves();
    for (int i = 0; i < 20; ++i) w->Timer1_Timer();
    QCOMPARE(forces.solves(), before);  // off, and no panel: nothing

    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(3);
    const long on = forces.solves();
    for (int i = 0; i < 10; ++i) w->Timer1_Timer();
    QCOMPARE(forces.solves(), on + 10);  // one per frame drawn
    // The frame drawn is the model's: its ram's force is the core's now.
    ForceAnalysis fa(*m, m->Dyn);
    const FreeBodyGroup g = fa.freeBody(*m, fa.groupOf({ForceElementKind::Bar, 3}), fa.solve(*m));
    const FreeBodyDiagram d = w->overlays()->freeBodyShown()->Diagram;
    QCOMPARE(d.Forces.size() + d.Couples.size(), g.Actions.size());
    for (std::size_t k = 0; k < d.Forces.size(); ++k) {
        const auto same = std::find_if(g.Actions.begin(), g.Actions.end(),
                                       [&](const FreeBodyAction& a) { return a.Label == d.Forces[k].Label; });
        QVERIFY(same != g.Actions.end());
        QCOMPARE(d.Forces[k].Fx, same->Fx);
        QCOMPARE(d.Forces[k].Fy, same->Fy);
    }

    action("MS_ShouLiTu")->trigger();
    const long off = forces.solves();
    for (int i = 0; i < 10; ++i) w->Timer1_Timer();
    QCOMPARE(forces.solves(), off);
}

void TestFreeBody::withoutNumbersTheCornerSaysWhy() {
    openPress();
    action("MS_ShouLiTu")->trigger();
    // Not analysed yet.
    QVERIFY(texts(drawn()).count("受力图：按“完 成”分析机构之后才有当前位置的受力"));
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    // No group picked.
    QVERIFY(texts(drawn()).count("受力图：在查看状态下按住 Shift 键点击一根杆，选定要画受力图的杆组"));
    // The ram's guide, a track, is the frame's.
    w->overlays()->setSelectedBar(1);
    QVERIFY(texts(drawn()).count("受力图：道 1 属于机架，不在任何杆组中"));
    // Without numbers no arrow is drawn: nothing but the corner's text.
    const RecordingSurface s = drawn();
    QVERIFY(s.of(Primitive::Line).empty());
    // The crank's group, solved last, is named by its body.
    w->overlays()->setSelectedBar(2);
    QVERIFY(texts(drawn()).count("受力图：原动件（杆 2）"));
}

// The animation export draws each frame's own diagram: the forces of that
// position of the cycle, as the core finds them there.
void TestFreeBody::anAnimationsFramesEachHaveTheirOwnDiagram() {
    openPress();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(3);
    w->RedrawCanvas();
    const auto diagramAt = w->overlays()->freeBodyOfFrames();
    QVERIFY(diagramAt);
    AnimationFrames frames;
    QString error;
    QVERIFY(AnimationCycle(w->displayed(), 1, frames, error));
    QVERIFY(frames.count() > 200);
    std::vector<double> ramForces;
    for (int k : {0, frames.count() / 3, 2 * frames.count() / 3}) {
        Mechanism at;
        QVERIFY(PositionCopy(frames.Cycle, frames.Order[static_cast<std::size_t>(k)], at));
        const FreeBodyShown shown = diagramAt(at);
        QVERIFY(shown.Diagram.Why.empty());
        ForceAnalysis fa(at, at.Dyn);
        const FreeBodyGroup g = fa.freeBody(at, fa.groupOf({ForceElementKind::Bar, 3}), fa.solve(at));
        for (const DiagramForce& f : shown.Diagram.Forces) {
            const auto same = std::find_if(g.Actions.begin(), g.Actions.end(),
                                           [&](const FreeBodyAction& a) { return a.Label == f.Label; });
            QVERIFY(same != g.Actions.end());
            QCOMPARE(f.Fx, same->Fx);
            QCOMPARE(f.Fy, same->Fy);
            QCOMPARE(f.X, same->X);
            if (f.Label == "R0,S1") ramForces.push_back(f.Fy);
        }
    }
    QCOMPARE(ramForces.size(), std::size_t(3));
    QVERIFY(ramForces[0] != ramForces[1] && ramForces[1] != ramForces[2]);
    // And it is drawn on the frame's picture.
    Mechanism at;
    QVERIFY(PositionCopy(frames.Cycle, frames.Order[0], at));
    ViewRect view;
    QVERIFY(PictureView(at, QSize(400, 300), view));
    PictureLook look;
    look.Background = kCanvasBackground;
    const QImage bare = RenderPicture(at, view, QSize(400, 300), look);
    look.FreeBodyAt = diagramAt;
    QVERIFY(RenderPicture(at, view, QSize(400, 300), look) != bare);
}

// Where the force analysis has no numbers for the frame shown (here a copy
// whose velocities are not finite, as the kinematics leave them nowhere but
// at a singular position), the diagram gives its reason instead of arrows;
// the frames around it keep theirs.
void TestFreeBody::aFrameWithoutNumbersGivesTheAnalysisReason() {
    openPress();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(3);
    for (int i = 0; i < 30; ++i) w->Timer1_Timer();
    QVERIFY(!drawn().of(Primitive::Line).empty());
    Mechanism singular = *m;
    singular.Bars[3].Omega = std::numeric_limits<double>::infinity();
    w->showDisplayCopy(singular);
    const RecordingSurface s = drawn();
    QVERIFY(texts(s).count("受力图：" + ForcesLimitPositionMessage()));
    QVERIFY(s.of(Primitive::Line).empty());
    w->Timer1_Timer();  // the next tick: the model's frame again
    QVERIFY(!w->showsDisplayCopy());
    QVERIFY(w->overlays()->freeBody().Why.empty());
}

// Strict mode stops a non-Grashof four-bar where coupler and rocker lie in
// line and shows that exact limit: there are no forces to draw, and the
// corner says so.
void TestFreeBody::aMotionStoppedOnAFailureHasNoForces() {
    tearDown();
    setUp();
    DrawStoppingFourBar(*m);
    m->Dyn.BarMasses.push_back({2, 1});
    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(2);
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    QVERIFY(w->overlays()->freeBody().Why.empty());
    for (int i = 0; i < 1000 && w->timer(1)->isActive(); ++i) w->Timer1_Timer();
    QVERIFY(!w->timer(1)->isActive());
    QVERIFY(w->showsDisplayCopy());
    const RecordingSurface s = drawn();
    QVERIFY(texts(s).count("受力图：运动停在了极限位置或不能装配的位置，此位置没有力分析结果"));
    QVERIFY(s.of(Primitive::Line).empty());
}

// The paused frame stays shown in input state, until the drawing changes
// under its plan: a tool's edit there (here the ram deleted) or a point
// dragged has no forces, and the diagram and the panel say "完 成" first.
void TestFreeBody::anEditedOrDraggedDrawingHasNoForcesUntilFinish() {
    openPress();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    for (int i = 0; i < 30; ++i) w->Timer1_Timer();
    action("MS_ShouLiTu")->trigger();
    w->overlays()->setSelectedBar(3);
    const QString finishFirst = QStringLiteral("受力图：机构已经修改，按“完 成”重新分析之后才有当前位置的受力");
    w->Cmd_MoHu_Click();  // back to input state: the paused frame is still the program's
    QVERIFY(!w->FenXiStation);
    QVERIFY(w->overlays()->freeBody().Why.empty());
    {
        const MechanismEdit edit(*w);
        DeleteSlider(*m, 1);
    }
    QVERIFY(m->AnalysisOk);  // the plan is stale, not gone
    QCOMPARE(QString::fromStdString(w->overlays()->freeBody().Why), finishFirst);
    ForcePanel* p = ForcePanel::open(*w);
    QCoreApplication::processEvents();
    QVERIFY(!p->shown().Ok);
    QCOMPARE(p->results()->rowCount(), 0);
    w->undoCommand();
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    QVERIFY(w->overlays()->freeBody().Why.empty());

    // A point dragged in analysis state, while it moves and after.
    const PointRec& pin = m->Points[5];
    const QPoint from = pixel(pin.X, pin.Y), to = from + QPoint(6, 4);
    QTest::mousePress(w->canvas(), Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseMove(w->canvas(), to);
    QCoreApplication::processEvents();
    QVERIFY(w->dragging());
    QCOMPARE(QString::fromStdString(w->overlays()->freeBody().Why), finishFirst);
    QTest::mouseRelease(w->canvas(), Qt::LeftButton, Qt::ControlModifier, to);
    QVERIFY(!w->dragging());
    QCOMPARE(QString::fromStdString(w->overlays()->freeBody().Why), finishFirst);
    w->Cmd_Finish_Click();
    QVERIFY(w->overlays()->freeBody().Why.empty());
}

int main(int argc, char** argv) {
    // The switch is written to settings in a folder of the run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestFreeBody t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_free_body.moc"
