// Modeless windows that unload themselves when they lose the focus.
//
// The window closes as soon as another window of the program becomes the
// active one, unless that window is one of its own (a message box it opened
// is no loss of focus). Focus leaving the program for another application
// closes nothing, as a window's deactivation concerns the program's windows
// only. Both Qt's activation change of the window and the change of the
// application's focus window are watched, because the platform may deliver
// either one late or not at all (a message box gone, the focus passing
// through no window on its way to the next one).
#pragma once

#include <QObject>

class QWidget;

namespace tavolin {

class CloseOnDeactivation : public QObject {
public:
    // Watches `window` (and is owned by it).
    explicit CloseOnDeactivation(QWidget* window);

    // Closes the window now if another window of the program is active.
    // Called from the window's activation changes; tests call it directly.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool seenActive_ = false;  // a window that never had the focus has not lost it
};

}  // namespace tavolin
