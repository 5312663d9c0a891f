// The gear window "输入齿轮": a gear's diameter and, for a driving gear, its
// angular velocity and acceleration, either absolute or relative to a bar that
// carries its centre. Every confirmation re-meshes the gear with its partners
// and is refused when that is impossible.
//
// Unlike the other parameter windows it stays open while the user works on
// the canvas. To choose the reference bar it hides itself ("相对于》》"); the
// canvas names the bar (or the ground) in the main window's ShanGan and calls
// ReturnToGearWindow, which shows it again refreshed.
#pragma once

#include "gui/dialogs/parameter_window.h"

namespace tavolin {

class GearDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit GearDialog(MainWindow& owner);

    int OI = 0;   // the gear, from ShanChiLun
    int ROI = 0;  // reference bar of a relative drive; 0 = the ground
    bool DrivingMode = false;
    QString PendingOmegaText, PendingAlphaText;  // typed before the reference pick

    void load();
    // Reads the gear (or the reference just picked) into the window; at load,
    // after the reference pick and when the canvas opens the window again.
    // False, the window unloading, when its gear is gone.
    bool refresh();
    void toggleMode();     // Command2
    void pickReference();  // Command3 "相对于》》"
    void viewReference();  // Command4 "查 看": the stored reference bar blinks
    bool confirm();        // Command1 "确  定"

protected:
    void unload() override;

private:
    void showMotion(bool shown);
    void setReferenceText(bool bar);

    bool lockedAtLoad_ = false;  // loaded while the mechanism moved
    QLabel* label_[3] = {};
    QLineEdit* text_[3] = {};
    QLabel* frame_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* mode_ = nullptr;
    QPushButton* relative_ = nullptr;
};

// Opens the gear window on a gear (ShanChiLun becomes the gear). When it is
// already open it turns to that gear and comes to the front. Null, nothing
// opened, when there is no such gear.
GearDialog* OpenGearDialog(MainWindow& owner, int gear);
// The reference pick is over: ShanGan holds the bar chosen, or 0 for the
// ground. Shows the window again; nothing when it is not open.
void ReturnToGearWindow(MainWindow& owner);
// The gear the open gear window edits (its Center is what a reference bar
// must carry); 0 when the window is not open.
int GearWindowGear(const MainWindow& owner);

}  // namespace tavolin
