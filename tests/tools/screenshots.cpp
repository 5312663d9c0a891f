// Takes the pictures of the program's windows that a change to them is
// looked at with: each shot opens its windows on a mechanism of its own,
// moves them to the state worth seeing and writes PNGs named after the
// windows into the chosen folder. scripts/screenshots.sh builds it and runs
// it under a virtual X server; run alone it needs a display.
//
//   tavolin_screenshots --out DIR [--lang zh|en] [shot ...]
//   tavolin_screenshots -functions        (the shots there are)
//
// Every shot is a Qt Test function, so a shot that cannot reach its state
// fails with the reason instead of writing a wrong picture.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QWheelEvent>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/model/queries.h"
#include "dialog_harness.h"
#include "every_window.h"
#include "example_mechanisms.h"
#include "focus.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/fonts.h"
#include "gui/common/language.h"
#include "gui/design/design_window.h"
#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "gui/dialogs/remarks_window.h"
#include "gui/export/picture_export.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/cycle_window.h"
#include "gui/results/force_panel.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/structure_window.h"
#include "gui/results/trajectory_window.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/shell/start_window.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "result_window_rig.h"
#include "student_flow.h"
#include "window_harness.h"

using namespace tavolin;
using namespace tavolin::testing;

namespace {

QString gOut;  // the folder the pictures go to

QString PathOf(const QString& name) { return gOut + QLatin1Char('/') + name + QStringLiteral(".png"); }

// The whole screen, for shots that show windows side by side.
bool SaveScreen(const QString& name) {
    return QGuiApplication::primaryScreen()->grabWindow(0).save(PathOf(name));
}

}  // namespace

class Screenshots : public QObject, private StudentFlow {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramFonts();
        // English windows put the Latin faces first, as the program does.
        InstallFontSubstitutions(CurrentLanguage() == kEnglish);
    }
    void cleanup() {
        if (w)
            if (auto* c = w->findChild<CycleWindow*>()) delete c;
        tearDown();
        dialogs.reset();
        harness.reset();
    }

    // The bar's angle and angular velocity curves, twelve value lines, and a
    // meshed gear's curve.
    void angular_curves() {
        setUp();
        buildFourBar();
        watch();
        auto* b = OpenBarCurveWindow(*w, coupler);
        b->timer()->stop();
        shoot(b, gOut, "JiaoWeiYiQuXian", 400, [&] { b->tick(); });
        Button(b, "Command1")->click();
        Button(b, "Command12")->click();
        shoot(b, gOut, "JiaoWeiYiQuXian_omega", 400, [&] { b->tick(); });
        // Twelve value lines each side: 25 labels beside the plot.
        Button(b, "Command12")->click();
        for (int i = 0; i < 7; ++i) Button(b, "Command8")->click();
        shoot(b, gOut, "JiaoWeiYiQuXian_12lines", 1, [&] { b->tick(); });
        b->close();
        tearDown();
        setUp();
        buildGearPair();
        watch();
        auto* g = OpenGearCurveWindow(*w, 2);
        g->timer()->stop();
        Button(g, "Command1")->click();
        shoot(g, gOut, "ChiLunXinXi", 300, [&] { g->tick(); });
    }

    // The canvas zoomed two notches about the coupler's joint C from the
    // fit, then dragged down and to the left with the middle button.
    void canvas_view() {
        setUp();
        buildFourBar();
        w->autoFit();
        CanvasWidget* canvas = w->canvas();
        const QPointF at = canvas->surface().toPixels(m->Points[pointC].X, m->Points[pointC].Y);
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        QTest::mousePress(canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(400, 150));
        QMouseEvent drag(QEvent::MouseMove, QPointF(300, 250), canvas->mapToGlobal(QPointF(300, 250)),
                         Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drag);
        QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 250));
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(PathOf(QStringLiteral("canvas_zoomed_panned"))));
    }

    // Dragging with the mouse: the six-bar's whole-cycle paths while its last
    // pivot is held; a crank-rocker whose joint was dragged until no link
    // turns (its paths ending at the marked limits, the figures on the hint
    // line); the rings of two locked bars and the refused drag; a coupler
    // point pulled round in watch state, the crank at 90 degrees.
    void drag() {
        harness = std::make_unique<WindowHarness>();
        MainWindow& mw = harness->w;
        mw.resize(1000, 720);
        mw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mw));
        CanvasWidget* canvas = mw.canvas();
        Mechanism& mm = harness->m;
        auto pixel = [&](double x, double y) { return canvas->surface().toPixels(x, y).toPoint(); };
        auto hold = [&](int p, QPoint to) {
            const QPoint from = pixel(mm.Points[p].X, mm.Points[p].Y);
            QTest::mousePress(canvas, Qt::LeftButton, Qt::ControlModifier, from);
            QTest::mouseMove(canvas, (from + to) / 2);
            QTest::mouseMove(canvas, to);
            QCoreApplication::processEvents();
        };
        auto release = [&](QPoint at) { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, at); };
        harness->trigger("MS_ZhengZhou");

        for (const ExampleMechanism& e : ClassicExamples())
            if (e.FileName == "six_bar.KMA") e.Build(mm);
        mw.autoFit();
        int pivot = 0;
        for (int p = 1; p <= mm.Points.count(); ++p)
            if (mm.Points[p].IsFixed) pivot = p;
        const QPoint to = pixel(mm.Points[pivot].X, mm.Points[pivot].Y) + QPoint(12, -8);
        hold(pivot, to);
        QVERIFY(mw.dragging() && mw.livePaths() && mw.livePaths()->Ok);
        QVERIFY(mw.grab().save(PathOf(QStringLiteral("drag_six_bar_paths"))));
        release(to);

        // Crank 20, coupler 70, rocker 90, frame 60; E on the coupler.
        auto crankRocker = [&]() {
            mm = Mechanism{};
            MechanismBuilder b(mm);
            const int o2 = b.AddFixedPoint(0, 0), a = b.AddPoint(20, 0), j = b.AddPoint(0, std::sqrt(4500.0));
            const int o4 = b.AddFixedPoint(60, 0);
            const int crank = b.AddBar(o2, a), coupler = b.AddBar(a, j);
            b.AddBar(j, o4);
            b.MakeDriverBar(crank, 1, 0);
            // The model was replaced behind the window's back: the paths
            // switched off and on are of the new drawing.
            harness->trigger("MS_ZhengZhou");
            harness->trigger("MS_ZhengZhou");
            mw.autoFit();
            QWheelEvent wheel(QPointF(canvas->width() / 2, canvas->height() / 2), canvas->mapToGlobal(QPointF(0, 0)),
                              QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas, &wheel);
            return std::pair<int, int>{j, coupler};
        };
        auto [joint, coupler] = crankRocker();
        const QPoint flat = pixel(40, std::sqrt(500.0));
        hold(joint, flat);
        QVERIFY(mw.livePaths() && mw.livePaths()->End == CycleEnd::Limit);
        QVERIFY(mw.grab().save(PathOf(QStringLiteral("drag_out_of_grashof"))));
        release(flat);

        std::tie(joint, coupler) = crankRocker();
        auto toggleLocks = [&] {
            for (int bar : {2, 3}) {
                const BarRec& r = mm.Bars[bar];
                const PointRec &p = mm.Points[r.EndA], &q = mm.Points[r.EndB];
                QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier, pixel((p.X + q.X) / 2, (p.Y + q.Y) / 2));
            }
        };
        toggleLocks();
        QVERIFY(mw.barLocked(2) && mw.barLocked(3));
        hold(joint, pixel(0, 0));
        QVERIFY(!mw.dragging());
        QVERIFY(mw.grab().save(PathOf(QStringLiteral("drag_locked_bars"))));
        release(pixel(0, 0));
        toggleLocks();
        QVERIFY(!mw.barLocked(2) && !mw.barLocked(3));

        std::tie(joint, coupler) = crankRocker();
        const int e = MechanismBuilder(mm).AddArbPointAlong(coupler, 30);
        mw.RedrawCanvas();
        mw.Cmd_Finish_Click();
        mw.Cmd_Watch_Click();
        // E with the crank at 90 degrees: A = (0, 20), the joint on the circles
        // of 70 about A and 90 about (60, 0).
        const double l = std::hypot(60.0, 20.0), along = (4900 - 8100 + l * l) / (2 * l);
        const double h = std::sqrt(4900 - along * along);
        const double bx = along * 60 / l + h * 20 / l, by = 20 - along * 20 / l + h * 60 / l;
        const QPoint pull = pixel(30 * bx / 70, 20 + 30 * (by - 20) / 70);
        hold(e, pull);
        QVERIFY(mw.pulling());
        QVERIFY(mw.grab().save(PathOf(QStringLiteral("grab_and_pull"))));
        release(pull);
    }

    // A mechanism drawn by clicks, as the student draws it: a slider-crank
    // with a gear pair, one gear on the crank's pivot, and a bar being drawn
    // with its rubber band.
    void canvas_drawn() {
        harness = std::make_unique<WindowHarness>();
        harness->w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness->w));
        CanvasWidget* canvas = harness->w.canvas();
        const double width = canvas->surface().scaleWidth();
        auto u = [&](double fraction) { return fraction * width; };
        auto pixel = [&](double x, double y) { return canvas->surface().toPixels(x, y).toPoint(); };
        auto click = [&](double x, double y, Qt::MouseButton b = Qt::LeftButton) {
            QTest::mouseClick(canvas, b, Qt::NoModifier, pixel(x, y));
        };
        harness->trigger("MS_HuaDao");
        click(u(0.15), 20);
        click(u(0.85), 20);
        harness->trigger("MS_GuDingDian");
        click(u(0.35), 50);
        harness->trigger("MS_Huakuai");
        harness->child<QRadioButton>("Opt_G")->click();
        click(u(0.7), 20);
        harness->trigger("MS_LianGan");
        click(u(0.35), 50);
        click(u(0.4), 75);
        click(u(0.7), 20);
        click(0, 0, Qt::RightButton);
        harness->trigger("MS_ChiLun");
        click(u(0.35), 50);
        click(u(0.29), 50);
        click(u(0.19), 50);
        click(u(0.09), 50);
        QCOMPARE(harness->m.GearMeshes.count(), 1);
        harness->trigger("MS_LianGan");
        click(u(0.4), 75);
        QTest::mouseMove(canvas, pixel(u(0.55), 88));
        QVERIFY(harness->w.grab().save(PathOf(QStringLiteral("canvas_drawn"))));
    }

    // The whole screen mid-animation: the student's four-bar (as the end-to-end
    // flow draws it and gives it its parameters) run, its coupler joint's
    // velocity curves open beside the main window. Built, not clicked, so
    // that it shows in every language.
    void student_flow() {
        setUp();
        {
            MechanismBuilder b(*m);
            QCOMPARE(b.AddFixedPoint(20, 20), A);
            QCOMPARE(b.AddFixedPoint(80, 20), D);
            QCOMPARE(b.AddPoint(20, 40), B);
            QCOMPARE(b.AddPoint(70, 70), C);
            b.MakeDriverBar(b.AddBar(A, B), 1, 0);
            b.ConfirmBar(b.AddBar(B, C));
            b.ConfirmBar(b.AddBar(C, D));
        }
        w->RedrawCanvas();
        press("Cmd_Finish");
        QVERIFY(m->AnalysisOk);
        press("Cmd_Watch");
        clickPoint(C);
        QPointer<TrajectoryWindow> path = OpenWindow<TrajectoryWindow>(*w, "yundongguiji");
        QVERIFY(path);
        pressIn(path, "Command4");
        QTRY_VERIFY(!path);
        QPointer<PointCurveWindow> v = OpenWindow<PointCurveWindow>(*w, "suduquxian");
        QVERIFY(v);
        w->move(0, 0);
        v->move(w->frameGeometry().right() + 10, 0);  // beside the canvas
        QTest::qWait(3500);  // the crank pointing down to the right, clear of the coupler
        QVERIFY(v && v->timer()->isActive());
        QVERIFY(SaveScreen(QStringLiteral("student-flow")));
    }

    // The gear pair exported as SVG and drawn back into a PNG.
    void exported_svg() {
        setUp(Shown::No);
        buildGearPair();
        m->RemarkText = "四杆和齿轮";
        const QSize size(800, 500);
        ViewRect view;
        QVERIFY(PictureView(*m, size, view));
        const QString file = gOut + QStringLiteral("/exported.svg");
        QVERIFY(WritePicture(*m, view, size, kCanvasBackground, file).Ok);
        QSvgRenderer renderer(file);
        QVERIFY(renderer.isValid());
        QImage back(size, QImage::Format_RGB32);
        QPainter painter(&back);
        renderer.render(&painter);
        painter.end();
        QVERIFY(back.save(PathOf(QStringLiteral("exported_svg"))));
    }

    // The coupler point's path and the crank pin's circle, as drawn and fitted.
    void trajectories() {
        setUp();
        buildFourBar();
        watch();
        auto* t = OpenTrajectoryWindow(*w, pointC);
        t->timer()->stop();
        shoot(t, gOut, "yundongguiji", 360, [&] { t->tick(); });
        Button(t, "Command8")->click();
        shoot(t, gOut, "yundongguiji_fitted", 360, [&] { t->tick(); });
        t->close();
        auto* pin = OpenTrajectoryWindow(*w, 2);
        pin->timer()->stop();
        shoot(pin, gOut, "yundongguiji_pin", 360, [&] { pin->tick(); });
        Button(pin, "Command8")->click();
        shoot(pin, gOut, "yundongguiji_pin_fitted", 360, [&] { pin->tick(); });
        QVERIFY(w->grab().save(PathOf(QStringLiteral("Drawing"))));
    }

    // A point's velocity curves, with the table, and its acceleration curves.
    void point_curves() {
        setUp();
        buildFourBar();
        watch();
        auto* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
        v->timer()->stop();
        shoot(v, gOut, "suduquxian", 540, [&] { v->tick(); });
        Button(v, "Command12")->click();
        shoot(v, gOut, "suduquxian_table", 20, [&] { v->tick(); });
        v->close();
        auto* a = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
        a->timer()->stop();
        shoot(a, gOut, "jiasuduquxian", 800, [&] { a->tick(); });
    }

    // The force panel docked beside the slider-crank press of the examples
    // (its masses, gravity and working resistance in the file), a quarter of
    // a turn into its cycle: the dynamics tables and the reactions.
    void forcePanel() {
        setUp();
        w->setWindowState(Qt::WindowNoState);
        w->resize(1400, 800);
        QCoreApplication::processEvents();
        example("press_slider_crank.KMA");
        w->Cmd_Finish_Click();
        w->timer(1)->stop();
        w->findChild<QAction*>(QStringLiteral("MS_LiFenXi"))->trigger();
        auto* p = w->findChild<ForcePanel*>(QStringLiteral("LiFenXi"));
        QVERIFY(p);
        for (int i = 0; i < 40; ++i) w->Timer1_Timer();
        p->updateResults();
        QVERIFY(p->results()->rowCount() > 0);
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(PathOf(QStringLiteral("force_panel"))));
        // The loads: the press's working resistance on its working stroke.
        auto* tabs = p->findChild<QTabWidget*>(QStringLiteral("Tabs_Data"));
        QVERIFY(tabs);
        tabs->setCurrentIndex(tabs->count() - 1);
        QCoreApplication::processEvents();
        QVERIFY(p->loads()->rowCount() > 0);
        QVERIFY(p->grab().save(PathOf(QStringLiteral("force_panel_loads"))));
    }

    // The cycle diagram of the press: the crank's balancing torque and the
    // force in its bearing over a turn, the working stroke's resistance in
    // both, the virtual-power check of the whole cycle under the plot.
    void cycleForces() {
        setUp();
        w->setWindowState(Qt::WindowNoState);
        w->resize(1900, 1000);
        QCoreApplication::processEvents();
        example("press_slider_crank.KMA");
        planAndPause();
        int crank = 0;
        for (int b : m->DriverBars) crank = crank ? crank : b;
        QVERIFY(crank > 0);
        // Beside it the crank's bearing: the force the crank puts on the frame.
        std::string refused;
        CycleChannel bearing;
        for (const CycleChannel& r : ReactionElements(*m, refused))
            if (r.Element == CycleElement::Pin && r.On.isFrame() && r.By.Index == crank) bearing = r;
        QVERIFY(bearing.Index > 0);
        CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, crank, CycleQuantity::BalanceTorque}, bearing});
        QVERIFY(c);
        QVERIFY(c->cycle().MaxPowerResidual < 1e-9);
        c->moveCursor(c->cycle().count() / 4);
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(PathOf(QStringLiteral("cycle_forces"))));
    }

    // The free-body diagram of the press's RRP group (the connecting rod,
    // bar 3, and the ram, slider 1) on its working stroke, the crank at 240°:
    // the reactions at its pairs, the inertia forces and weights, the working
    // resistance, to one scale; paused, as a student studies a frame.
    void freeBody() {
        setUp();
        w->resize(1200, 760);
        action("MS_GongJu")->trigger();  // the tool frame hidden: the whole canvas shows
        example("press_slider_crank.KMA");
        w->Cmd_Finish_Click();
        w->timer(1)->stop();
        action("MS_ShouLiTu")->trigger();
        w->overlays()->setSelectedBar(3);
        for (int i = 0; i < 150; ++i) w->Timer1_Timer();
        {
            // The view about the crank and the ram, 130 units wide.
            QtSurface& s = w->canvas()->surface();
            const double cx = (m->Points[3].X + m->Points[4].X) / 2, cy = (m->Points[3].Y + m->Points[5].Y) / 2;
            const double hw = 65, hh = hw * std::fabs(s.scaleHeight() / s.scaleWidth());
            ApplyView(s, ViewRect{cx - hw, cy + hh, cx + hw, cy - hh});
            w->RedrawCanvas();
        }
        QCoreApplication::processEvents();
        QVERIFY(w->canvas()->grab().save(PathOf(QStringLiteral("freeBody"))));
        action("MS_ShouLiTu")->trigger();
        action("MS_GongJu")->trigger();
    }

    // The workspace: the main window filling the screen with the cycle
    // diagram docked beside the moving crank-rocker, the motion fitted with
    // "适应整个运动".
    void workspace() {
        setUp();
        w->setWindowState(Qt::WindowMaximized);
        w->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
        QCoreApplication::processEvents();
        example("crank_rocker.KMA");
        w->Cmd_Finish_Click();
        w->timer(1)->stop();
        w->findChild<QAction*>(QStringLiteral("MS_XianTu"))->trigger();
        QVERIFY(cycleWindow());
        QCoreApplication::processEvents();
        w->findChild<QAction*>(QStringLiteral("MS_ShiYingYunDong"))->trigger();
        for (int i = 0; i < 60; ++i) w->Timer1_Timer();
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(PathOf(QStringLiteral("workspace_docked"))));
    }

    // The cycle diagrams: the crank-rocker with the self-check dots and its
    // SVG read back, the quick-return, a non-Grashof four-bar at the end of
    // its swing, and the result windows' button that opens them.
    void cycle_diagrams() {
        auto grab = [&](QWidget* win, const char* name) {
            // The panel's dock lays it out over a few passes of the event
            // loop after it is docked: grab it as the user sees it.
            QTest::qWait(100);
            QVERIFY(win->grab().save(PathOf(QString::fromLatin1(name))));
        };
        setUp();
        example("crank_rocker.KMA");
        planAndPause();
        w->findChild<QAction*>(QStringLiteral("MS_XianTu"))->trigger();
        CycleWindow* c = cycleWindow();
        QVERIFY(c);
        c->setSelfCheck(true);
        c->moveCursor(150);
        grab(c, "cycle_crank_rocker");
        grab(w.get(), "cycle_cursor_canvas");  // the cursor moves the mechanism
        const QString svg = gOut + QStringLiteral("/cycle_crank_rocker.svg");
        QVERIFY(c->exportPicture(svg));
        QSvgRenderer renderer(svg);
        QImage back(renderer.defaultSize(), QImage::Format_ARGB32);
        back.fill(Qt::white);
        QPainter painter(&back);
        renderer.render(&painter);
        painter.end();
        QVERIFY(back.save(PathOf(QStringLiteral("cycle_crank_rocker_svg"))));
        delete c;

        tearDown();
        setUp();
        example("quick_return.KMA");
        planAndPause();
        CycleWindow::open(*w, {{CycleElement::Bar, 1, CycleQuantity::Angle},
                               {CycleElement::Bar, 1, CycleQuantity::Omega}});
        grab(cycleWindow(), "cycle_quick_return");
        delete cycleWindow();

        // A non-Grashof four-bar: frame 60, crank 50, coupler 40, rocker 45.
        tearDown();
        setUp();
        {
            MechanismBuilder b(*m);
            const int o2 = b.AddFixedPoint(60, 40), o4 = b.AddFixedPoint(120, 40);
            const int a = b.AddPoint(85, 40 + 25 * std::sqrt(3.0));
            // B on the circles about A (40) and O4 (45), above the line A O4.
            const double ax = 85, ay = 40 + 25 * std::sqrt(3.0), dx = 120 - ax, dy = 40 - ay;
            const double d = std::hypot(dx, dy), along = (d * d + 1600 - 2025) / (2 * d);
            const double h = std::sqrt(1600 - along * along);
            const int q = b.AddPoint(ax + along * dx / d - h * dy / d, ay + along * dy / d + h * dx / d);
            const int crank = b.AddBar(o2, a);
            b.ConfirmBar(b.AddBar(a, q), 40);
            b.ConfirmBar(b.AddBar(q, o4), 45);
            b.MakeDriverBar(crank, 1, 0, 50);
        }
        w->autoFit();
        planAndPause();
        CycleWindow::open(*w, {{CycleElement::Bar, 3, CycleQuantity::Angle},
                               {CycleElement::Point, 4, CycleQuantity::V}});
        cycleWindow()->moveCursor(cycleWindow()->cycle().count() - 1);
        grab(cycleWindow(), "cycle_non_grashof");
        grab(w.get(), "cycle_non_grashof_canvas");
        delete cycleWindow();

        w->Cmd_Watch_Click();
        auto* v = OpenPointCurveWindow(*w, 4, PointQuantity::Velocity);
        v->timer()->stop();
        grab(v, "cycle_button_velocity");
        auto* t = OpenTrajectoryWindow(*w, 4);
        t->timer()->stop();
        grab(t, "cycle_button_trajectory");
        auto* bar = OpenBarCurveWindow(*w, 2);
        bar->timer()->stop();
        grab(bar, "cycle_button_bar");

        // The slider-driven crank between its dead points: the crank's angular
        // velocity goes to infinity at both, the cursor on the first.
        tearDown();
        setUp();
        example("slider_driven.KMA");
        planAndPause();
        CycleWindow::open(*w, {{CycleElement::Bar, 2, CycleQuantity::Angle},
                               {CycleElement::Bar, 2, CycleQuantity::Omega}});
        cycleWindow()->moveCursor(0);
        grab(cycleWindow(), "cycle_unbounded_at_limits");
        delete cycleWindow();
    }

    // The canvas overlays: velocities with instant centres, the velocity
    // polygon, the bars' instant centres, accelerations in components.
    void overlays() {
        setUp();
        w->resize(1100, 760);
        action("MS_GongJu")->trigger();  // the tool frame hidden: the whole canvas shows
        // The view widened `zoom` times about the fitted one's middle.
        auto widen = [&](double zoom) {
            QtSurface& s = w->canvas()->surface();
            const double cx = s.scaleLeft() + s.scaleWidth() / 2, cy = s.scaleTop() + s.scaleHeight() / 2;
            const double hw = zoom * s.scaleWidth() / 2, hh = zoom * s.scaleHeight() / 2;
            ApplyView(s, ViewRect{cx - hw, cy - hh, cx + hw, cy + hh});
        };
        auto shot = [&](const char* file, std::initializer_list<const char*> switches, int bar,
                        double zoom, int ticks, const char* name) {
            if (*file) QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/") + QString::fromLatin1(file)));
            widen(zoom);
            w->Cmd_Finish_Click();
            w->timer(1)->stop();
            for (const char* s : switches) action(s)->trigger();
            w->overlays()->setSelectedBar(bar);
            shoot(w->canvas(), gOut, QString::fromLatin1(name), ticks, [&] { w->Timer1_Timer(); });
            for (const char* s : switches) action(s)->trigger();
        };
        shot("crank_rocker.KMA", {"MS_SuDu", "MS_SanXin"}, 2, 2.6, 50, "overlay_crank_rocker");
        shot("crank_rocker.KMA", {"MS_SuDu", "MS_DuoBianXing"}, 2, 1.4, 80, "overlay_polygon");
        shot("six_bar.KMA", {"MS_ShunXin"}, 0, 2.2, 30, "overlay_bar_centres");
        // As drawn, rod and block translate alike: I34 stays at their pin.
        shot("offset_slider_crank.KMA", {"MS_SanXin"}, 3, 1.6, 0, "overlay_slider_crank_as_drawn");
        // The crank speeding up, so that its pin has a tangential part too.
        QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/offset_slider_crank.KMA")));
        m->Bars[2].Alpha = 1;
        m->Bars[2].AlphaKnown = true;
        shot("", {"MS_JiaSuDu", "MS_FenJie"}, 0, 0.9, 40, "overlay_slider_crank");
    }

    // The six-bar's structure with its second dyad selected and blinking on
    // the canvas, and a five-bar's plan that cannot finish.
    void structure() {
        setUp(Shown::AsIs);
        // The main window and, over its lower right, the structure window,
        // both kept on a small screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        w->setGeometry(0, 0, std::min(1280, screen.width()), std::min(780, screen.height()));
        // A window wider than it was asked to be (its texts need room) is
        // moved back onto the screen.
        auto place = [&](QWidget* win) {
            win->setGeometry(620, 440, 650, 320);
            const QSize frame = win->frameGeometry().size();
            win->move(std::max(0, std::min(620, screen.width() - frame.width())),
                      std::max(0, std::min(440, screen.height() - frame.height())));
        };
        QTest::qWait(100);
        example("six_bar.KMA");
        StructureWindow* s = openWithCtrlJ();
        QVERIFY(s);
        place(s);
        s->table()->selectRow(3);
        QTest::qWait(120);  // within the first blink, drawn in yellow
        QVERIFY(SaveScreen(QStringLiteral("structure_window")));
        s->close();

        *m = FiveBarWithOneDriver();
        w->autoFit();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F9);
        s = openWithCtrlJ();
        QVERIFY(s);
        place(s);
        QTest::qWait(200);
        QVERIFY(SaveScreen(QStringLiteral("failed_plan")));
    }

    // Every page of the design window, and a designed crank-rocker inserted,
    // analysed, with its cycle diagram showing the K it was designed for.
    void design() {
        setUp(Shown::AsIs);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        DesignWindow* d = DesignWindow::open(*w);
        QVERIFY(d);
        QTest::qWait(100);
        const char* names[] = {"design_crank_rocker", "design_slider_crank", "design_quick_return",
                               "design_positions", "design_function"};
        for (int i = 0; i < d->pages()->count(); ++i) {
            d->pages()->setCurrentIndex(i);
            QTest::qWait(60);
            QVERIFY(d->grab().save(PathOf(QString::fromLatin1(names[i]))));
        }
        d->pages()->setCurrentIndex(0);
        QVERIFY(d->insertChosen());
        d->close();
        w->Cmd_Finish_Click();
        w->cmd_Show_Click();  // paused, so the diagram's cursor may draw
        CycleWindow* c = CycleWindow::open(*w, CycleWindow::DefaultChannels(*w));
        QVERIFY(c);
        QTest::qWait(200);
        QVERIFY(SaveScreen(QStringLiteral("design_inserted")));
    }

    // The main window stopped at a limit position, the limit's copy drawn.
    void limit_stop() {
        setUp(Shown::AsIs);
        DrawStoppingFourBar(*m);
        w->setGeometry(0, 0, 1000, 640);
        QTest::qWait(100);
        action("MS_JiSuan")->trigger();
        QVERIFY(m->AnalysisOk);
        for (int i = 0; i < 1000 && w->timer(1)->isActive(); ++i) w->Timer1_Timer();
        QVERIFY(!w->timer(1)->isActive());
        w->autoFit();       // framed on the stop, the copy drawn
        QTest::qWait(170);  // a second blink of the group, in red
        QVERIFY(w->grab().save(PathOf(QStringLiteral("limit_stop"))));
        // A limit passed inside the assembly tolerance, named on the hint line.
        w->ResetModel();
        *m = FourBarFromCrank(20, 50, 30 - 1e-4, 0.5, 60);
        action("MS_JiSuan")->trigger();
        QVERIFY(m->AnalysisOk);
        w->autoFit();
        for (int i = 0; i < 185; ++i) w->Timer1_Timer();
        w->timer(1)->stop();
        QTest::qWait(50);
        QVERIFY(w->grab().save(PathOf(QStringLiteral("limit_passed"))));
    }

    // The remarks window empty, with its placeholder, and with a remark.
    void remarks() {
        harness = std::make_unique<WindowHarness>();
        harness->w.setGeometry(40, 30, 900, 600);
        harness->w.show();
        QVERIFY(WaitForFocus(&harness->w));
        RemarksWindow* r = RemarksWindow::open(harness->w, harness->prompt);
        QVERIFY(QTest::qWaitForWindowExposed(r));
        QVERIFY(r->grab().save(PathOf(QStringLiteral("BeiZhu"))));
        QPointer<RemarksWindow> gone = r;
        r->close();
        QTRY_VERIFY(!gone);
        harness->m.RemarkText = "曲柄摇杆机构：\r\n曲柄 20，连杆 58.3，摇杆 51，机架 60。";
        r = RemarksWindow::open(harness->w, harness->prompt);
        QVERIFY(QTest::qWaitForWindowExposed(r));
        QVERIFY(r->grab().save(PathOf(QStringLiteral("BeiZhu_remark"))));
    }

    // The splash, the help window and the About window.
    void shell() {
        harness = std::make_unique<WindowHarness>();
        {
            StartWindow s(&harness->w);
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
            QVERIFY(s.grab().save(PathOf(QStringLiteral("start"))));
        }
        harness->showSized();
        QVERIFY(WaitForFocus(&harness->w));
        HelpWindow* help = HelpWindow::open(&harness->w);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(help->grab().save(PathOf(QStringLiteral("frmhelp"))));
        help->close();
        AboutWindow* about = AboutWindow::open(&harness->w, harness->prompt);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(about->grab().save(PathOf(QStringLiteral("frmAbout"))));
    }

    // The menu "系统参数" with the examples and recent files, and "编辑".
    void menus() {
        harness = std::make_unique<WindowHarness>();
        harness->w.setExampleFolders({QStringLiteral(TAVOLIN_EXAMPLES_DIR)});
        harness->showSized(QSize(1000, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&harness->w));
        QVERIFY(harness->w.openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/six_bar.KMA")));
        auto menu = [&](const char* name) { return harness->child<QMenu>(name); };
        auto pop = [&](QMenu* m, const QPoint& at, const char* name) {
            QVERIFY2(m, name);
            m->popup(harness->w.mapToGlobal(at));
            QTest::qWait(200);
            QVERIFY(m->grab().save(PathOf(QString::fromLatin1(name))));
        };
        pop(menu("M_Start"), QPoint(0, 25), "menu_start");
        pop(menu("M_Examples"), QPoint(200, 25), "menu_examples");
        menu("M_Examples")->close();
        pop(menu("M_Recent"), QPoint(200, 25), "menu_recent");
        menu("M_Recent")->close();
        menu("M_Start")->close();
        pop(menu("M_BianJi"), QPoint(80, 25), "menu_edit");
        menu("M_BianJi")->close();
        QVERIFY(harness->w.grab().save(PathOf(QStringLiteral("main_window_menus"))));
    }

    // The screen with the bar window an analysis-state click opened, the
    // crank blinking, and the connections browser a click on a welded joint
    // opened.
    void canvas_clicks() {
        dialogs = std::make_unique<DialogHarness>();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs->w));
        MainWindow& main = dialogs->w;
        MechanismBuilder& b = dialogs->b;
        // A four-bar A-B-C-D with a point on the coupler, a block with an
        // extension bar on the crank, a block on a track, a gear about D, the
        // coupler welded to the rocker and to a third bar at C.
        const int a = b.AddFixedPoint(20, 20), pb = b.AddPoint(20, 50), c = b.AddPoint(60, 50);
        const int d = b.AddFixedPoint(60, 20);
        const int crank = b.AddBar(a, pb), coupler = b.AddBar(pb, c), rocker = b.AddBar(c, d);
        const int third = b.AddBar(c, b.AddPoint(90, 70));
        b.AddArbPointAlong(coupler, 20);
        b.AddSliderWithExtension(crank, 20, 35, 5, 35);
        b.AddSlider(b.AddTrack(80, 10, 130, 10), 105, 10);
        b.AddGear(d, 8);
        QVERIFY(b.FixBars(coupler, rocker) >= 1);
        QVERIFY(b.FixBars(rocker, third) >= 1);
        main.move(0, 0);
        main.RedrawCanvas();
        main.Cmd_MoHu_Click();
        QVERIFY(main.FenXiStation);
        b.MakeDriverBar(crank, 2, 0);
        auto click = [&](double x, double y) {
            QTest::mouseClick(main.canvas(), Qt::LeftButton, Qt::NoModifier,
                              main.canvas()->surface().toPixels(x, y).toPoint());
        };
        click(21, 40);  // the crank
        QPointer<BarDialog> bar = OpenWindow<BarDialog>(main, "ShuRugan");
        QVERIFY(bar);
        bar->move(main.geometry().center() - QPoint(bar->width() / 2, 0));
        QTest::qWait(700);  // two blinks of the crank
        QVERIFY(SaveScreen(QStringLiteral("analysis_click")));
        bar->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        main.findChild<QCheckBox*>(QStringLiteral("Check_GuLian"))->click();
        click(60.5, 50.5);  // C, with its two connections
        auto* f = OpenWindow<FixBrowserDialog>(main, "ShuRuGuLian");
        QVERIFY(f);
        f->move(main.geometry().center() - QPoint(f->width() / 2, 0));
        QTest::qWait(700);
        QVERIFY(SaveScreen(QStringLiteral("fix_browser_click")));
    }

    // Every window once, on one mechanism that gives each something to show;
    // then the crank-rocker's structure, without its driver too, and its
    // cycle diagram.
    void every_window() {
        setUp();
        VisitEveryWindow(*this, [&](QWidget* win, const QString& name) {
            QVERIFY(win->grab().save(PathOf(name)));
        });
        tearDown();
        setUp();
        w->resize(1000, 650);
        example("crank_rocker.KMA");
        auto* structure = StructureWindow::open(*w);
        QVERIFY(QTest::qWaitForWindowExposed(structure));
        QCoreApplication::processEvents();
        QVERIFY(structure->grab().save(PathOf(QStringLiteral("structure_crank_rocker"))));
        m->DriverBars.clear();
        structure->refresh();
        QCoreApplication::processEvents();
        QVERIFY(structure->grab().save(PathOf(QStringLiteral("structure_without_driver"))));
        structure->close();
        tearDown();
        setUp();
        w->resize(1000, 650);
        example("crank_rocker.KMA");
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        w->timer(1)->stop();
        auto* cycle = CycleWindow::open(*w, CycleWindow::DefaultChannels(*w));
        QVERIFY(cycle);
        QVERIFY(QTest::qWaitForWindowExposed(cycle));
        cycle->moveCursor(150);
        QCoreApplication::processEvents();
        QVERIFY(cycle->grab().save(PathOf(QStringLiteral("cycle_diagram"))));
    }

    // The cycle diagram with three units on its axes, then its note once the
    // mechanism was edited; the structure window and the main window after
    // another file was opened.
    void windows_follow() {
        setUp();
        QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/offset_slider_crank.KMA")));
        planAndPause();
        using Qy = CycleQuantity;
        CycleWindow* c = CycleWindow::open(*w, {{CycleElement::Bar, 3, Qy::Angle}, {CycleElement::Bar, 3, Qy::Omega},
                                                 {CycleElement::Slider, 1, Qy::Position}});
        c->moveCursor(0);
        QCoreApplication::processEvents();
        QVERIFY(c->grab().save(PathOf(QStringLiteral("cycle_three_units"))));
        {
            MechanismEdit e(*w);
            m->Bars[3].Length += 5;
        }
        QCoreApplication::processEvents();  // the edit's follow-ups
        QCoreApplication::processEvents();
        QVERIFY(c->grab().save(PathOf(QStringLiteral("cycle_out_of_date"))));
        StructureWindow* s = StructureWindow::open(*w);
        QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/six_bar.KMA")));
        QCoreApplication::processEvents();
        QVERIFY(s->grab().save(PathOf(QStringLiteral("structure_after_open"))));
        QVERIFY(w->grab().save(PathOf(QStringLiteral("main_after_open"))));
    }

private:
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    CycleWindow* cycleWindow() const { return w->findChild<CycleWindow*>(); }
    // One of the classic examples as the builder makes it, framed.
    void example(const char* file) {
        for (const ExampleMechanism& e : ClassicExamples())
            if (e.FileName == file) e.Build(*m);
        w->autoFit();
    }
    // "完 成", then the animation paused.
    void planAndPause() {
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        w->timer(1)->stop();
    }
    StructureWindow* openWithCtrlJ() {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        QTest::keyClick(w.get(), Qt::Key_J, Qt::ControlModifier);
        return w->findChild<StructureWindow*>(QStringLiteral("JiGouZuCheng"));
    }

    std::unique_ptr<WindowHarness> harness;
    std::unique_ptr<DialogHarness> dialogs;
};

int main(int argc, char** argv) {
    // Our options out of the way; the rest (shot names, -functions, ...) is Qt Test's.
    QString language = kChinese;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if ((a == QLatin1String("--out") || a == QLatin1String("--lang")) && i + 1 < argc) {
            (a == QLatin1String("--out") ? gOut : language) = QString::fromLocal8Bit(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    QApplication app(restCount, rest.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);  // as the window tests lay the windows out
    const bool listing = app.arguments().contains(QStringLiteral("-functions"));
    if (gOut.isEmpty() && !listing) {
        std::fprintf(stderr, "usage: tavolin_screenshots --out DIR [--lang zh|en] [shot ...]\n");
        return 2;
    }
    if (language != kChinese && language != kEnglish) {
        std::fprintf(stderr, "--lang takes zh or en\n");
        return 2;
    }
    if (!listing && !QDir().mkpath(gOut)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(gOut));
        return 2;
    }
    gOut = QDir(gOut).absolutePath();
    if (language == kEnglish && !InstallLanguage(kEnglish)) {
        std::fprintf(stderr, "the English translation could not be loaded\n");
        return 2;
    }
    Screenshots shots;
    return QTest::qExec(&shots, app.arguments());
}

#include "screenshots.moc"
