// Opening the result windows.
#include "gui/results/result_windows.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/mainwindow/main_window.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/trajectory_window.h"

namespace tavolin {

namespace {

// Shown modeless, horizontally centred at the top of the screen.
template <class W>
W* Present(MainWindow& main, W* w) {
    QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    w->move(area.left() + (area.width() - w->width()) / 2, 0);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// One result window drives the motion at a time: a window still open (one
// that has not yet lost the focus) unloads before the next one loads.
void CloseResultWindows(MainWindow& main) {
    for (QWidget* w : main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool result = qobject_cast<CurveWindow*>(w) || qobject_cast<TrajectoryWindow*>(w);
        if (result && w->isVisible()) w->close();
    }
}

}  // namespace

TrajectoryWindow* OpenTrajectoryWindow(MainWindow& main, int point) {
    CloseResultWindows(main);
    return Present(main, new TrajectoryWindow(main, point));
}

PointCurveWindow* OpenPointCurveWindow(MainWindow& main, int point, PointQuantity quantity) {
    CloseResultWindows(main);
    return Present(main, new PointCurveWindow(main, point, quantity));
}

AngularCurveWindow* OpenBarCurveWindow(MainWindow& main, int bar) {
    CloseResultWindows(main);
    return Present(main, new AngularCurveWindow(main, bar, AngularElement::Bar));
}

AngularCurveWindow* OpenGearCurveWindow(MainWindow& main, int gear) {
    CloseResultWindows(main);
    return Present(main, new AngularCurveWindow(main, gear, AngularElement::Gear));
}

}  // namespace tavolin
