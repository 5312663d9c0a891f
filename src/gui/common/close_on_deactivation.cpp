// Closing a modeless window when another window of the program is activated.
#include "gui/common/close_on_deactivation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace tavolin {

namespace {

int runningDialogs = 0;
std::vector<CloseOnDeactivation*> watchers;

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

RunningDialog::RunningDialog() { ++runningDialogs; }

RunningDialog::~RunningDialog() {
    if (--runningDialogs == 0) CloseOnDeactivation::checkHeldBack();
}

bool RunningDialog::any() { return runningDialogs > 0; }

CloseOnDeactivation::CloseOnDeactivation(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { check(); });
    watchers.push_back(this);
}

CloseOnDeactivation::~CloseOnDeactivation() {
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
}

void CloseOnDeactivation::checkHeldBack() {
    // Queued: the code that ran the dialog goes on first (it may open the
    // next one, which holds the closing back again); the check comes when
    // control is back in an event loop.
    for (CloseOnDeactivation* w : watchers) {
        if (!w->heldBack_) continue;
        w->heldBack_ = false;
        QTimer::singleShot(0, w, [w] { w->check(); });
    }
}

bool CloseOnDeactivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ActivationChange) check();
    return QObject::eventFilter(watched, event);
}

void CloseOnDeactivation::check() {
    if (!window_->isVisible()) return;
    if (RunningDialog::any()) {
        heldBack_ = true;
        return;
    }
    // An open popup has the focus only until it closes.
    if (QApplication::activePopupWidget()) return;
    QWidget* active = WidgetOf(QGuiApplication::focusWindow());
    if (!active && window_->isActiveWindow()) active = window_;
    if (!active) return;  // the focus is outside the program, or on its way
    if (active->windowType() == Qt::Popup) return;
    if (BelongsTo(active, window_)) {
        seenActive_ = true;
        return;
    }
    if (seenActive_) window_->close();
}

}  // namespace tavolin
