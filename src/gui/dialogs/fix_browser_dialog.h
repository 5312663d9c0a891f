// The fixed-connection window "输入固联信息": it steps through the bar-bar
// fixed connections at one point ("前一个", "后一个") and stores the angle
// typed for the connection on display. While it is open the main window
// blinks that connection, whose record it names in NowGuLian.
#pragma once

#include "gui/dialogs/parameter_window.h"
#include "core/editing/fix_browser.h"

namespace tavolin {

class FixBrowserDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit FixBrowserDialog(MainWindow& owner);

    // FixOrdinal, EditAngle and AngleNegative of the connection on display.
    FixBrowserState State;

    void load();
    void next();      // Command2 "后一个"
    void previous();  // Command3 "前一个"
    bool confirm();   // Command1 "确  定": true when the angle was stored (the window unloads)

protected:
    void unload() override;

private:
    void showConnection();
    void step(FixStep result);

    QLineEdit* text_ = nullptr;
};

// Opens the window on the `count` connections at the point: the main
// window's ShanDian and ShanGuLian take the two. Null, nothing opened, when
// the point has no connection.
FixBrowserDialog* OpenFixBrowser(MainWindow& owner, int point, int count);

}  // namespace tavolin
