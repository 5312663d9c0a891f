// A student's hands on the main window: clicks on the canvas at user
// coordinates, tool choices, typing into parameter windows through their key
// filters, the bar window confirmed as a driver or at its drawn length, the
// four-bar most flows start from, and the tables recorded tick by tick as the
// window's own timer runs the motion.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/parameter_window.h"
#include "gui/canvas/canvas_widget.h"
#include "result_window_rig.h"

namespace tavolin::testing {

// What one tick leaves in the tables, for the elements a flow watches.
struct Frame {
    double crank = 0;
    double x = 0, y = 0, vx = 0, vy = 0, ax = 0, ay = 0;
};

struct StudentFlow : ResultWindowRig {
    QPoint pixel(double x, double y) const {
        return w->canvas()->surface().toPixels(x, y).toPoint();
    }
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(w->canvas(), b, Qt::NoModifier, pixel(x, y));
    }
    void clickPoint(int p, Qt::MouseButton b = Qt::LeftButton) {
        click(m->Points[p].X, m->Points[p].Y, b);
    }
    template <class T = QWidget>
    T* child(const char* name) const {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    void press(const char* name) {
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
    }
    void tool(const char* name) { QTest::mouseClick(child<QRadioButton>(name), Qt::LeftButton); }
    // Types into a box of a parameter window as the student does, through
    // its key filter.
    static void type(QWidget* window, const char* box, const QString& text) {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(box));
        QVERIFY(e);
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void pressIn(QWidget* window, const char* name) {
        QTest::mouseClick(Button(window, name), Qt::LeftButton);
    }

    // Clicks the bar at (x, y) in analysis state and confirms its window: as
    // a driver turning at omega with no angular acceleration, or with the
    // length it shows.
    void confirmBar(double x, double y, int expectedBar, bool driver, const char* omega = "1");
    // Draws the four-bar A(20, 20), B(20, 40), C(70, 70), D(80, 20): fixed
    // points 1 A and 2 D, joints 3 B and 4 C; bars 1 crank A-B, 2 coupler
    // B-C, 3 rocker C-D.
    void drawFourBar();
    // The four-bar's parameters: the crank driving at 1 rad per time unit,
    // the coupler and the rocker at their drawn lengths.
    void giveFourBarItsParameters();
    // Records the tables before the first tick of `t` and after each of the
    // next n ticks.
    std::vector<Frame> run(QTimer* t, int n, int point, int crank);
    // Records what `sample` returns before the first tick of `t` and after
    // each of the next n ticks.
    template <class Sample>
    auto record(QTimer* t, int n, Sample sample) -> std::vector<decltype(sample())>;
    Frame frameOf(int point, int crank) const;
    // Confirms the gear whose pitch circle passes through (x, y), as a
    // driver at omega when one is given.
    void confirmGear(double x, double y, int expectedGear, const char* omega = nullptr);
    // Draws the slider-crank: track 1 along y = 35 from x 5 to 100, a block
    // without extension bar on it at (70, 35) (its pin point 3), the fixed
    // point A(20, 40) (point 4), the crank A-B(20, 55) (bar 2, B point 5)
    // and the coupler B-pin (bar 3).
    void drawSliderCrank();

    int A = 1, D = 2, B = 3, C = 4, crank = 1, couplerBar = 2, rocker = 3;
};

inline void StudentFlow::confirmBar(double x, double y, int expectedBar, bool driver, const char* omega) {
    click(x, y);
    QPointer<BarDialog> d = OpenWindow<BarDialog>(*w, "ShuRugan");
    QVERIFY(d);
    QCOMPARE(d->EditBar, expectedBar);
    QCOMPARE(Button(d, "Command2")->text(), QStringLiteral("一般杆"));
    // The length box shows the drawn length, to six decimals.
    const double drawn = m->Bars[expectedBar].Length;
    QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
             Fmt(drawn, kEditablePattern));
    if (driver) {
        pressIn(d, "Command2");
        QCOMPARE(Button(d, "Command2")->text(), QStringLiteral("主动杆"));
        type(d, "Text2", QString::fromLatin1(omega));
        type(d, "Text3", QStringLiteral("0"));
    }
    pressIn(d, "Command1");
    QTRY_VERIFY(!d);
    QVERIFY(prompt->asked.empty());
    const BarRec& bar = m->Bars[expectedBar];
    QVERIFY(bar.Confirmed && bar.LengthKnown);
    QVERIFY(std::abs(bar.Length - drawn) < 1e-6);
    QCOMPARE(bar.OmegaKnown, driver);
}

inline void StudentFlow::drawFourBar() {
    tool("Opt_GuDing");
    click(20, 20);
    click(80, 20);
    tool("Opt_LianGan");
    click(20, 20);  // from A
    click(20, 40);  // a new joint B: the crank
    click(70, 70);  // a new joint C: the coupler
    click(80, 20);  // on to D: the rocker
    click(100, 80, Qt::RightButton);  // the chain ends
    QCOMPARE(m->Points.count(), 4);
    QCOMPARE(m->Bars.count(), 3);
    QVERIFY(m->Points[A].IsFixed && m->Points[D].IsFixed);
    QVERIFY(!m->Points[B].IsFixed && !m->Points[C].IsFixed);
    const std::pair<int, int> ends[] = {{A, B}, {B, C}, {C, D}};
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(int(m->Bars[k].EndA), ends[k - 1].first);
        QCOMPARE(int(m->Bars[k].EndB), ends[k - 1].second);
    }
    QVERIFY(std::abs(m->Points[C].X - 70) < 1 && std::abs(m->Points[C].Y - 70) < 1);
}

inline void StudentFlow::giveFourBarItsParameters() {
    press("Cmd_MoHu");
    QVERIFY(w->FenXiStation);
    QCOMPARE(child<QPushButton>("Cmd_MoHu")->text(), QStringLiteral("分析状态"));
    confirmBar(20.3, 30, crank, true);
    confirmBar(45, 55, couplerBar, false);
    confirmBar(75.2, 45, rocker, false);
    QCOMPARE(m->DriverBars.count(), 1);
    QCOMPARE(int(m->DriverBars[1]), crank);
    QCOMPARE(m->Bars[crank].Omega, 1.0);
    QCOMPARE(m->Bars[crank].Alpha, 0.0);
}

// Velocities against central differences of the positions over two ticks,
// and accelerations against those of the velocities, at frames from..to - 1
// (each needs its two neighbours). A central difference is off by dt^2 / 6
// times the third derivative: with the crank's step of 1 degree (0.0175 per
// tick) 5e-5 of it. On these linkages (lengths 15 to 60, the driver at 1 rad
// per time unit, 20 ticks or more clear of any limit) the worst frame
// measured 5e-4 of the rate (or of 1 for a rate under 1) on the mechanisms
// that turn round and 4.4e-3 on the four-bar swinging between its limits,
// whose third derivatives are the largest; 0.01 leaves twice that and still
// fails a rate missing a term, which is off by the term's own size.
inline void ExpectRatesAreCentralDifferences(const std::vector<Frame>& f, double dt, std::size_t from,
                                             std::size_t to, bool accelerations = true) {
    QVERIFY(from >= 1 && to + 1 <= f.size());
    for (std::size_t k = from; k < to; ++k) {
        const auto near = [&](double d, double v, const char* what) {
            QVERIFY2(std::abs(d - v) < 0.01 * std::max(1.0, std::abs(v)),
                     qPrintable(QStringLiteral("%1 tick %2: %3 vs %4").arg(what).arg(k).arg(d).arg(v)));
        };
        near((f[k + 1].x - f[k - 1].x) / (2 * dt), f[k].vx, "Vx");
        near((f[k + 1].y - f[k - 1].y) / (2 * dt), f[k].vy, "Vy");
        if (!accelerations) continue;
        near((f[k + 1].vx - f[k - 1].vx) / (2 * dt), f[k].ax, "Ax");
        near((f[k + 1].vy - f[k - 1].vy) / (2 * dt), f[k].ay, "Ay");
    }
}

inline void StudentFlow::confirmGear(double x, double y, int expectedGear, const char* omega) {
    click(x, y);
    QPointer<QWidget> d = OpenWindow<QWidget>(*w, "ShuRuChiLun");
    QVERIFY(d);
    QCOMPARE(w->ShanChiLun, expectedGear);
    if (omega) {
        pressIn(d, "Command2");
        type(d, "Text2", QString::fromLatin1(omega));
        type(d, "Text3", QStringLiteral("0"));
    }
    pressIn(d, "Command1");
    QTRY_VERIFY(!d);
    QVERIFY(prompt->asked.empty());
}

inline void StudentFlow::drawSliderCrank() {
    tool("Opt_HuaDao");
    click(5, 35);
    click(100, 35);
    tool("Opt_HuaKuai");
    QTest::mouseClick(child<QRadioButton>("Opt_G"), Qt::LeftButton);  // "无外伸杆"
    click(70, 35);
    tool("Opt_GuDing");
    click(20, 40);
    tool("Opt_LianGan");
    click(20, 40);
    click(20, 55);
    click(70, 35);  // on to the block's pin
    click(100, 80, Qt::RightButton);
    QCOMPARE(m->Bars.count(), 3);
    QCOMPARE(m->Sliders.count(), 1);
    const int track = 1, pin = 3, a = 4, b = 5, crankBar = 2, coupler = 3;
    QVERIFY(m->Bars[track].IsTrack);
    QCOMPARE(int(m->Sliders[1].Guide), track);
    QCOMPARE(int(m->Sliders[1].Point), pin);
    QVERIFY(m->Points[a].IsFixed);
    QCOMPARE(int(m->Bars[crankBar].EndA), a);
    QCOMPARE(int(m->Bars[crankBar].EndB), b);
    QCOMPARE(int(m->Bars[coupler].EndA), b);
    QCOMPARE(int(m->Bars[coupler].EndB), pin);
}

inline Frame StudentFlow::frameOf(int point, int bar) const {
    const PointRec& p = m->Points[point];
    return {m->Bars[bar].Angle, p.X, p.Y, p.Vx, p.Vy, p.Ax, p.Ay};
}

// The window's own connection to the timer runs first, so each record is
// what that tick left in the tables: `sample` before the first tick of `t`
// and after each of the next n ticks.
// The timeouts leave room for a loaded machine; the flows run in seconds.
template <class Sample>
auto StudentFlow::record(QTimer* t, int n, Sample sample) -> std::vector<decltype(sample())> {
    std::vector<decltype(sample())> frames{sample()};
    QMetaObject::Connection c = QObject::connect(t, &QTimer::timeout, w.get(), [&] {
        if (int(frames.size()) <= n) frames.push_back(sample());
    });
    static_cast<void>(QTest::qWaitFor([&] { return int(frames.size()) > n; }, 60000));
    QObject::disconnect(c);
    return frames;  // shorter when the timer stopped
}

inline std::vector<Frame> StudentFlow::run(QTimer* t, int n, int point, int bar) {
    return record(t, n, [&] { return frameOf(point, bar); });
}

}  // namespace tavolin::testing
