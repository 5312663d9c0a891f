// Closing a modeless window when another window of the program is activated.
#include "gui/common/close_on_deactivation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace tavolin {

namespace {

// The widget window showing `handle`, or null when it is none of ours.
QWidget* WidgetOf(const QWindow* handle) {
    if (!handle) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle) return w;
    return nullptr;
}

// True when `w` is `window` or a window opened over it (its child windows,
// to any depth).
bool BelongsTo(const QWidget* w, const QWidget* window) {
    for (; w; w = w->parentWidget())
        if (w == window) return true;
    return false;
}

}  // namespace

CloseOnDeactivation::CloseOnDeactivation(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { check(); });
}

bool CloseOnDeactivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ActivationChange) check();
    return QObject::eventFilter(watched, event);
}

void CloseOnDeactivation::check() {
    if (!window_->isVisible()) return;
    QWidget* active = WidgetOf(QGuiApplication::focusWindow());
    if (!active && window_->isActiveWindow()) active = window_;
    if (!active) return;  // the focus is outside the program, or on its way
    if (BelongsTo(active, window_)) {
        seenActive_ = true;
        return;
    }
    if (seenActive_) window_->close();
}

}  // namespace tavolin
