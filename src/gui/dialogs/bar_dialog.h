// The bar window "输入杆长": a bar's length and, for a driving bar, its
// angular velocity and acceleration; it makes the bar a driver or an ordinary
// bar. While it is open the main window blinks the bar.
#pragma once

#include "gui/dialogs/parameter_window.h"

namespace tavolin {

class BarDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit BarDialog(MainWindow& owner);

    bool Zhudong = false;       // driving-bar mode
    int EditBar = 0;            // the bar, from ShanGan at load
    double PreviousLength = 0;  // the bar's Length at load

    void load();
    void toggleMode();  // Command2
    // Command1 "确 定": true when the edit was written (the window unloads).
    bool confirm();

protected:
    void unload() override;

private:
    void ordinaryLayout();
    void drivingLayout();

    QLabel* label_[3] = {};
    QLineEdit* text_[3] = {};
    QPushButton* mode_ = nullptr;
};

// Opens the bar window on a bar (neither a track nor an extension bar): the
// main window's ShanGan becomes the bar.
BarDialog* OpenBarDialog(MainWindow& owner, int bar);

}  // namespace tavolin
