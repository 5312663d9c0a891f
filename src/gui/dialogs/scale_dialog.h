// The scale dialog "比例缩放": the user types the lower-left and upper-right
// corners of the view; "确  定" widens the rectangle to the canvas's aspect
// ratio and applies it. The dialog is modeless and closes itself, without
// applying, as soon as it loses the focus.
#pragma once

#include <array>

#include <QDialog>

class QLineEdit;

namespace tavolin {

class MainWindow;
class Prompt;

class ScaleDialog : public QDialog {
    Q_OBJECT
public:
    ScaleDialog(MainWindow& owner, Prompt& prompt);

    // The four boxes show the current view.
    void load();
    // "确  定": true when the view was applied (the dialog then closes).
    bool apply();

    // Text1 (left), Text2 (right), Text3 (bottom), Text4 (top).
    QLineEdit* box(int n) const { return boxes_[static_cast<std::size_t>(n - 1)]; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refuse(QLineEdit* box);

    MainWindow& owner_;
    Prompt& prompt_;
    std::array<QLineEdit*, 4> boxes_{};
    bool asking_ = false;  // a message box of the dialog is up: not a loss of focus
};

}  // namespace tavolin
