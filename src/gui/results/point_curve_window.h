// The point velocity window "速度曲线图" (suduquxian) and the point
// acceleration window "加速度曲线图" (jiasuduquxian): the x component, the y
// component and the resultant of one point's velocity or acceleration as
// three curves that can be shown or hidden, with a numeric table of the two
// components. Each leads to the other and to the trajectory window.
#pragma once

#include "gui/results/curve_window.h"

namespace tavolin {

enum class PointQuantity { Velocity, Acceleration };

class PointCurveWindow : public CurveWindow {
    Q_OBJECT
public:
    PointCurveWindow(MainWindow& main, int point, PointQuantity quantity);

    PointQuantity quantity() const { return quantity_; }
    bool ShowX() const { return plot_.Shown[0]; }
    bool ShowY() const { return plot_.Shown[1]; }
    bool ShowResultant() const { return plot_.Shown[2]; }

    // The table's first line.
    QString header() const;

protected:
    std::array<double, 3> sample() const override;
    void afterAdvance() override;
    void tableToggled(bool shown) override;

private:
    void buildControls();
    void openOther(bool trajectory);

    PointQuantity quantity_;
};

}  // namespace tavolin
