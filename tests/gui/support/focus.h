// Waiting for the focus, and a scripted prompt whose message boxes take it.
//
// A dialog's QWindow counts as active whenever its parent window is, so
// QTest::qWaitForWindowActive returns at once for a child window; these wait
// until the window really is the application's focus window.
#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "scripted_prompt.h"

namespace tavolin::testing {

inline bool WaitForFocus(QWidget* w, int timeoutMs = 2000) {
    if (!w) return false;
    return QTest::qWaitFor(
        [w] { return w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle(); },
        timeoutMs);
}

// Activates `w` and waits until it has the focus.
inline bool Focus(QWidget* w) {
    if (!w) return false;
    w->activateWindow();
    return WaitForFocus(w);
}

// While it is asked, a small window opened over the asking window holds the
// focus, as a message box does. Windows that close when they lose the focus
// must stay open through their own messages.
class FocusTakingPrompt : public ScriptedPrompt {
public:
    bool tookFocus = false;  // the stand-in box had the focus

    PromptAnswer ask(QWidget* parent, const QString& text, const QString& title, PromptIcon icon,
                     PromptButtons buttons) override {
        QWidget box(parent, Qt::Dialog);
        box.resize(120, 60);
        box.show();
        tookFocus = Focus(&box);
        return ScriptedPrompt::ask(parent, text, title, icon, buttons);
    }
};

}  // namespace tavolin::testing
