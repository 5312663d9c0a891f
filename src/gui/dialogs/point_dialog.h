// The point window "参数输入" (the coordinates of a fixed point) and the
// arbitrary-point window "输入任意点" (the distance of a point carried by a bar
// from the bar's first end). While one is open the main window blinks the point.
#pragma once

#include "gui/dialogs/parameter_window.h"

namespace tavolin {

class PointDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit PointDialog(MainWindow& owner);

    int EditPoint = 0;  // from ShanDian

    void load();
    bool confirm();  // Command1 "确 定"

protected:
    void unload() override;

private:
    QLineEdit* text_[2] = {};
};

class ArbPointDialog : public ParameterWindow {
    Q_OBJECT
public:
    explicit ArbPointDialog(MainWindow& owner);

    int EditArbPoint = 0;  // the ArbPoints record, from ShanGDian

    void load();
    // Command1 "确 定": moves the point and redraws the mechanism.
    bool confirm();

protected:
    void unload() override;

private:
    QLineEdit* text_ = nullptr;
    QLabel* length_ = nullptr;
};

// Opens the point window on a fixed point: ShanDian becomes the point.
PointDialog* OpenPointDialog(MainWindow& owner, int point);
// Opens the arbitrary-point window on an ArbPoints record: ShanGDian becomes
// the record and ShanDian its point (the point that blinks).
ArbPointDialog* OpenArbPointDialog(MainWindow& owner, int arbRecord);

}  // namespace tavolin
