// Opening the result windows of watch state. Each function takes the element
// (a point, bar or gear number), creates its window as a modeless child of
// the main window, shows it at the top of the screen and gives it the focus.
// The window then drives the motion until it closes, which it does when it
// loses the focus.
#pragma once

#include "gui/results/point_curve_window.h"

namespace tavolin {

class AngularCurveWindow;
class MainWindow;
class TrajectoryWindow;

// "运动轨迹图" for a point.
TrajectoryWindow* OpenTrajectoryWindow(MainWindow& main, int point);
// "速度曲线图" or "加速度曲线图" for a point.
PointCurveWindow* OpenPointCurveWindow(MainWindow& main, int point, PointQuantity quantity);
// The bar angular curves (a bar that is not a slide track).
AngularCurveWindow* OpenBarCurveWindow(MainWindow& main, int bar);
// The gear angular curves.
AngularCurveWindow* OpenGearCurveWindow(MainWindow& main, int gear);

}  // namespace tavolin
