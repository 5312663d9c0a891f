// The slider window "输入滑块信息": the length of a slider's extension bar and,
// for a driving slider, its velocity and acceleration along its track; and
// the track window "输入滑道信息": a track's end A, inclination and length.
// While one is open the main window blinks its slider or its track.
#pragma once

#include "gui/dialogs/parameter_window.h"

namespace tavolin {

class SliderDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit SliderDialog(MainWindow& owner);

    int EditSlider = 0;    // from ShanHuaKuai
    int ExtensionBar = 0;  // from ShanGan: the extension bar it was opened from, else 0
    bool DrivingMode = false;

    void load();
    void toggleMode();  // Command2
    bool confirm();     // Command1 "确 定"

protected:
    void unload() override;

private:
    void showMotion(bool shown);

    QLabel* label_[3] = {};
    QLineEdit* text_[3] = {};
    QPushButton* mode_ = nullptr;
};

class TrackDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit TrackDialog(MainWindow& owner);

    int EditBar = 0;  // the track, from ShanGan

    void load();
    bool confirm();  // Command1 "确 定"

protected:
    void unload() override;

private:
    QLineEdit* text_[4] = {};
};

// Opens the slider window: from the slider's pin (extensionBar 0) or from its
// extension bar. The main window's ShanHuaKuai and ShanGan take the two.
SliderDialog* OpenSliderDialog(MainWindow& owner, int slider, int extensionBar);
// Opens the track window on a track: ShanGan becomes the track.
TrackDialog* OpenTrackDialog(MainWindow& owner, int track);

}  // namespace tavolin
