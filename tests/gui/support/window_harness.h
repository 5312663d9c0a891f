// A main window on its own model, with a scripted engine and scripted answers.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "gui/mainwindow/main_window.h"
#include "scripted_engine.h"
#include "scripted_prompt.h"

namespace tavolin::testing {

struct WindowHarness {
    Mechanism m;
    ScriptedEngine engine;
    ScriptedPrompt prompt;
    // Declared last because it is built from references to the three members above; it is also
    // destroyed first, while they still exist.
    MainWindow w{m, engine, prompt};

    template <class T = QWidget>
    T* child(const char* name) const {
        // Null when no child has both this name and type; the helpers below use the result
        // directly, so they need a name that exists.
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QString caption(const char* name) const { return button(name)->text(); }
    bool ownEnabled(const char* name) const {
        // Reads the widget's own disabled flag, since isEnabled() is also false when just a parent
        // is disabled.
        return !child<QWidget>(name)->testAttribute(Qt::WA_ForceDisabled);
    }
    void trigger(const char* name) const { action(name)->trigger(); }

    // Shown out of any maximised state at the size the window tests use.
    void showSized(QSize size = QSize(900, 600)) {
        w.setWindowState(Qt::WindowNoState);
        w.resize(size);
        w.show();
    }

    // Two fixed pivots and a bar between them, plus a moving point.
    void addSmallMechanism() {
        PointRec a;
        a.Id = 1;
        a.Name = "点 1";
        a.X = 10;
        a.Y = 10;
        a.IsJoint = a.IsFixed = a.Known = true;
        PointRec b = a;
        b.Id = 2;
        b.Name = "点 2";
        b.X = 40;
        b.Y = 30;
        // Only point 1 stays fixed and known: point 3 is copied from this one and inherits both
        // cleared flags.
        b.IsFixed = b.Known = false;
        PointRec c = b;
        c.Id = 3;
        c.Name = "点 3";
        c.X = 70;
        c.Y = 10;
        m.Points.append(a);
        m.Points.append(b);
        m.Points.append(c);
        BarRec bar;
        bar.Id = 1;
        bar.Name = "杆 1";
        bar.EndA = 1;
        bar.EndB = 2;
        // The points lie sqrt(30² + 20²), about 36.06, apart.
        bar.Length = 1;  // not the drawn distance on purpose
        bar.Omega = 2;
        m.Bars.append(bar);
        m.DriverBars.append(1);
    }
};

}  // namespace tavolin::testing
