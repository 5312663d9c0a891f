// Every window of the program opened once on one mechanism that gives each
// of them something to show: the main window in analysis state, the splash,
// help, About, remarks and scale windows, every parameter window, every result
// window in watch state, the structure window, the force panel and the cycle
// diagram. The English translation's test reads their texts; the screenshots
// tool takes their pictures.
#pragma once

#include <QtTest>

#include <functional>

#include "gui/common/fonts.h"
#include "gui/common/language.h"
#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "gui/dialogs/gear_dialog.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/dialogs/remarks_window.h"
#include "gui/dialogs/scale_dialog.h"
#include "gui/dialogs/slider_dialog.h"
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
#include "result_window_rig.h"

namespace tavolin::testing {

// Calls `visit` with each window, shown and drawn, and its object name; the
// rig must be set up and hold no mechanism yet.
inline void VisitEveryWindow(ResultWindowRig& rig, const std::function<void(QWidget*, const QString&)>& visit) {
    auto& m = rig.m;
    auto& w = rig.w;
    auto& prompt = rig.prompt;
    ResultWindowRig::useProgramFonts();
    InstallFontSubstitutions(CurrentLanguage() == kEnglish);  // as the program does
    // A four-bar with a slider on an extension bar, a slide track, an
    // arbitrary point, two welded bars and a driving gear pair.
    rig.buildFourBar();
    MechanismBuilder b(*m);
    const int track = b.AddTrack(10, 80, 60, 80);
    const int slider = b.AddSliderWithExtension(track, 30, 80, 30, 95);
    QVERIFY(slider > 0);
    QVERIFY(b.MakeDriverSlider(slider, 1, 0));
    const int arb = b.AddArbPointAlong(rig.coupler, 20);
    QVERIFY(arb > 0);
    const int e = b.AddPoint(90, 60);
    QVERIFY(b.FixBars(3, b.AddBar(m->Bars[3].EndA, e)) > 0);
    const int g1 = b.AddGear(b.AddFixedPoint(120, 50), 10);
    const int g2 = b.AddGear(b.AddFixedPoint(135, 50), 5);
    QVERIFY(b.MakeDriverGear(g1, 1.5, 0));
    QVERIFY(b.ConfirmGear(g2));
    w->resize(1100, 700);
    w->Cmd_MoHu_Click();  // analysis state
    w->RedrawCanvas();
    QCoreApplication::processEvents();
    visit(w.get(), QStringLiteral("main_window"));

    auto show = [&](QWidget* win, const char* name) {
        QVERIFY2(win, name);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QCoreApplication::processEvents();
        visit(win, QString::fromLatin1(name));
        win->close();
        QCoreApplication::processEvents();
    };
    {
        StartWindow splash(w.get());
        show(&splash, "start");
    }
    show(HelpWindow::open(w.get()), "frmhelp");
    show(AboutWindow::open(w.get(), *prompt), "frmAbout");
    show(RemarksWindow::open(*w, *prompt), "BeiZhu");
    w->showScaleDialog();
    show(w->scaleDialog(), "BiLiSuoFang");

    show(OpenPointDialog(*w, 1), "ShuRuPoint");
    show(OpenArbPointDialog(*w, 1), "ShuRuRenYi");
    show(OpenBarDialog(*w, 1), "ShuRugan");  // the driving crank: all three boxes
    show(OpenSliderDialog(*w, slider, b.ExtensionBar(slider)), "ShuRuHuakuai");
    show(OpenTrackDialog(*w, track), "ShuRuHuadao");
    show(OpenGearDialog(*w, g1), "ShuRuChiLun");
    show(OpenFixBrowser(*w, m->Bars[3].EndA, 1), "ShuRuGuLian");

    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->Cmd_Watch_Click();
    auto run = [&](CurveWindow* c, int ticks) -> QWidget* {
        c->timer()->stop();
        for (int i = 0; i < ticks; ++i) c->tick();
        return c;
    };
    show(OpenTrajectoryWindow(*w, rig.pointC), "yundongguiji");
    show(run(OpenPointCurveWindow(*w, rig.pointC, PointQuantity::Velocity), 300), "suduquxian");
    show(run(OpenPointCurveWindow(*w, rig.pointC, PointQuantity::Acceleration), 300), "jiasuduquxian");
    show(run(OpenBarCurveWindow(*w, rig.coupler), 300), "JiaoWeiYiQuXian");
    show(run(OpenGearCurveWindow(*w, g2), 300), "ChiLunXinXi");
    show(StructureWindow::open(*w), "JiGouZuCheng");
    show(ForcePanel::open(*w), "LiFenXi");
    w->timer(1)->stop();
    show(CycleWindow::open(*w, CycleWindow::DefaultChannels(*w)), "XianTu");
}

}  // namespace tavolin::testing
