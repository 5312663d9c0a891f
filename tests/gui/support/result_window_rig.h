// What the result-window tests share: a main window on the core's engine with
// scripted answers, the mechanisms they analyse (a crank-rocker four-bar and a
// pair of meshing gears), watch state, and small readers of the windows.
// The main-window tests on the core's engine set up through it too.
#pragma once

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "gui/common/fonts.h"
#include "gui/mainwindow/main_window.h"
#include "mechanism_builder.h"
#include "core/model/format.h"
#include "scripted_prompt.h"
#include "gui/results/curve_window.h"

namespace tavolin::testing {

inline QString Fmt(double v, std::string_view pattern) {
    return QString::fromStdString(FormatNumber(v, pattern));
}

// A value label's caption: "0.00", padded on the left to 10 characters.
inline QString Padded(double v) {
    QString s = Fmt(v, kLabelPattern);
    return s.size() < 10 ? QString(10 - s.size(), QLatin1Char(' ')) + s : s;
}

inline QPushButton* Button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline QLabel* Label(QWidget* w, const QString& name) { return w->findChild<QLabel*>(name); }

inline int VisibleValueLabels(CurveWindow* w) {
    int n = 0;
    for (int k = 0; k < kValueLabelCount; ++k) n += w->valueLabel(k)->isHidden() ? 0 : 1;
    return n;
}

// Pixels of an image near a colour (antialiased lines blend at their edges).
inline int CountColour(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += std::abs(qRed(p) - qRed(c)) < 40 && std::abs(qGreen(p) - qGreen(c)) < 40 &&
                 std::abs(qBlue(p) - qBlue(c)) < 40;
        }
    return n;
}

struct ResultWindowRig {
    CoreAnalysisEngine engine;
    std::unique_ptr<Mechanism> m;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<MainWindow> w;
    int pointC = 0, coupler = 0;

    // How setUp leaves the new main window: shown out of any maximised state
    // at 900 x 600, shown as it comes, or not shown at all.
    enum class Shown { Sized, AsIs, No };

    // A new model, scripted answers and a main window on them.
    void setUp(Shown shown = Shown::Sized) {
        m = std::make_unique<Mechanism>();
        prompt = std::make_unique<ScriptedPrompt>();
        w = std::make_unique<MainWindow>(*m, engine, *prompt);
        if (shown == Shown::No) return;
        if (shown == Shown::Sized) {
            w->setWindowState(Qt::WindowNoState);
            w->resize(900, 600);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void tearDown() {
        w.reset();
        prompt.reset();
        m.reset();
    }

    // Crank A(20, 20)-B(20, 40) at 2 rad per time unit, coupler B-C(70, 70),
    // rocker C-D(80, 20): crank 20, coupler 58.3, rocker 51, frame 60, so the
    // crank turns round. Points 1 A, 2 B, 3 C, 4 D; bars 1 crank, 2 coupler,
    // 3 rocker.
    void buildFourBar() {
        MechanismBuilder b(*m);
        const int a = b.AddFixedPoint(20, 20);
        const int pb = b.AddPoint(20, 40);
        pointC = b.AddPoint(70, 70);
        const int d = b.AddFixedPoint(80, 20);
        const int crank = b.AddBar(a, pb);
        coupler = b.AddBar(pb, pointC);
        b.ConfirmBar(coupler);
        b.ConfirmBar(b.AddBar(pointC, d));
        b.MakeDriverBar(crank, 2, 0);
    }

    // Gear 1 (radius 10, driving at 1.5) meshing with gear 2 (radius 5).
    void buildGearPair() {
        MechanismBuilder b(*m);
        const int g1 = b.AddGear(b.AddFixedPoint(50, 50), 10);
        const int g2 = b.AddGear(b.AddFixedPoint(65, 50), 5);
        QVERIFY(b.MakeDriverGear(g1, 1.5, 0));
        QVERIFY(b.ConfirmGear(g2));
    }

    // "完 成", then watch state: the main window's animation is off.
    void watch() {
        w->Cmd_Finish_Click();
        QVERIFY(m->AnalysisOk);
        w->Cmd_Watch_Click();
        QVERIFY(w->All_Watch);
        QVERIFY(!w->timer(1)->isActive());
    }

    // The faces the program draws with: the mapped font names and its
    // default face.
    static void useProgramFonts() {
        InstallFontSubstitutions();
        QApplication::setFont(QFont(QStringLiteral("宋体"), QApplication::font().pointSize()));
    }

    // Runs `ticks` ticks of a window, then writes its picture as dir/name.png.
    template <class Tick>
    static void shoot(QWidget* win, const QString& dir, const QString& name, int ticks, Tick tick) {
        for (int i = 0; i < ticks; ++i) tick();
        QCoreApplication::processEvents();
        QVERIFY(win->grab().save(dir + "/" + name + ".png"));
    }
};

}  // namespace tavolin::testing
