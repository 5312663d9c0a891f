/*
 * Checks the text that a key press or an input method is about to enter in a box, and swallows the
 * event when a character fails the test.
 */
#include "gui/common/numeric_key_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace tavolin {

void NumericKeyFilter::install(QWidget* box) { box->installEventFilter(new NumericKeyFilter(box)); }

bool NumericKeyFilter::passes(QChar c) {
    const char16_t u = c.unicode();
    return u <= 31 || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-';
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    QString typed;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts with Ctrl (copy, paste, undo) are not typed characters.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        typed = key->text();
    } else if (event->type() == QEvent::InputMethod) {
        typed = static_cast<QInputMethodEvent*>(event)->commitString();
    } else {
        return QObject::eventFilter(watched, event);
    }
    // One refused character drops the whole event: a committed "12a" enters nothing. Empty text,
    // as from an arrow key, skips the loop and goes through.
    for (QChar c : typed)
        if (!passes(c)) return true;  // discarded
    return false;
}

}  // namespace tavolin
