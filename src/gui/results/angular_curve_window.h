// The bar curve window (JiaoWeiYiQuXian) and the gear curve window
// (ChiLunXinXi): one of three quantities of a bar or gear at a time, its
// angular displacement in degrees, its angular velocity or its angular
// acceleration, chosen by three buttons. The bar window has a numeric table
// of the quantity shown; the gear window has none.
#pragma once

#include "gui/results/curve_window.h"

namespace tavolin {

enum class AngularElement { Bar, Gear };

class AngularCurveWindow : public CurveWindow {
    Q_OBJECT
public:
    AngularCurveWindow(MainWindow& main, int element, AngularElement kind);

    AngularElement kind() const { return kind_; }
    // 0 displacement, 1 velocity, 2 acceleration.
    int shownChannel() const;

    // The channel buttons' action: caption, table header, the channel shown,
    // this button disabled and the other two enabled.
    void showChannel(int channel);

protected:
    std::array<double, 3> sample() const override;
    void afterStore() override;

private:
    void buildControls();

    AngularElement kind_;
    std::array<QPushButton*, 3> channelButtons_{};
};

}  // namespace tavolin
