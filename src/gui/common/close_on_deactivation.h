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
//
// A window never closes while a modal dialog runs: the dialog's event loop is
// on the stack of the code that opened it, and closing the window would
// delete the window (and with it the dialog it owns) under that loop. Whatever
// takes the focus meanwhile (the file dialog's completion list, a message box
// over the dialog) decides nothing; once the last dialog has ended, the
// windows that were asked to close look at the focus again. A popup (a menu,
// a completion list, a combo box's list) holding the focus decides nothing
// either: it gives the focus back when it closes.
#pragma once

#include <QObject>

class QWidget;

namespace tavolin {

// Marks a modal dialog as running for as long as it lives: every dialog the
// program runs (the prompt's message boxes, file, colour and text dialogs)
// runs inside one.
class RunningDialog {
public:
    RunningDialog();
    ~RunningDialog();
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

    // True while any dialog runs.
    static bool any();
};

class CloseOnDeactivation : public QObject {
public:
    // Watches `window` (and is owned by it).
    explicit CloseOnDeactivation(QWidget* window);
    ~CloseOnDeactivation() override;

    // Closes the window now if another window of the program is active and
    // no dialog runs. Called from the window's activation changes, and again
    // after the last dialog that held a closing back; tests call it directly.
    void check();

    // The watched windows look at the focus again (the last dialog ended).
    static void checkHeldBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool seenActive_ = false;  // a window that never had the focus has not lost it
    bool heldBack_ = false;    // a check came while a dialog ran
};

}  // namespace tavolin
