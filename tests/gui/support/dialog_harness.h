// A shown main window for the parameter windows' tests, with helpers to find
// their controls and read what their message boxes said.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "gui/common/main_layout.h"
#include "mechanism_builder.h"
#include "window_harness.h"

namespace tavolin::testing {

struct DialogHarness : WindowHarness {
    MechanismBuilder b{m};

    DialogHarness() { showSized(); }

    template <class T = QWidget>
    static T* in(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    static QLineEdit* box(QWidget* window, const char* name) { return in<QLineEdit>(window, name); }
    static QPushButton* button(QWidget* window, const char* name) {
        return in<QPushButton>(window, name);
    }
    static QLabel* label(QWidget* window, const char* name) { return in<QLabel>(window, name); }
    static void click(QWidget* window, const char* name) {
        QTest::mouseClick(button(window, name), Qt::LeftButton);
    }
    // Where a control is, in logical pixels; compared with TwipsToPixels of
    // its place in twips.
    static QRect place(QWidget* window, const char* name) { return in(window, name)->geometry(); }
    bool blinking(int timer) const { return w.timer(timer)->isActive(); }

    // The one message box asked since the last clear, as "title|text".
    QString said() const {
        const QStringList t = prompt.transcript();
        return t.size() == 1 ? t.front() : QStringLiteral("<%1 messages>").arg(t.size());
    }
};

}  // namespace tavolin::testing
