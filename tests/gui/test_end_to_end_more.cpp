// More mechanisms drawn, given their parameters and run the way a student
// does it, each checked against something worked out independently: a
// quick-return mechanism against the closed form of its guide bar's angle, a
// six-bar hung on a coupler point against the lengths it must keep and the
// central differences of its positions, a planetary train against Willis'
// formula, a driving slider swinging within its stroke in reciprocating mode,
// a gear driven through a proxy bar at the speed typed in its window, and a
// mechanism run again after a dyad, or its driving crank, was deleted with
// "删 除".
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/dialogs/slider_dialog.h"
#include "student_flow.h"

using namespace tavolin;
using namespace tavolin::testing;

namespace {

// The difference of two angles brought into (-pi, pi].
double AngleGap(double a, double b) { return std::remainder(a - b, 2 * kPi); }

}  // namespace

class TestEndToEndMore : public QObject, private StudentFlow {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void quickReturnGuideFollowsTheCrank_data();
    void quickReturnGuideFollowsTheCrank();
    void sixBarDyadHungOnACouplerPoint();
    void planetFollowsWillisFormula();
    void drivingSliderSwingsWithinItsStroke();
    void reciprocatingModeChosenBeforeTheRunTurnsTheSlider();
    void gearOutOfReachIsDrivenThroughAProxyBar();
    void deletedDyadLeavesAFourBarThatRunsAgain();
    void deletedDriverIsReplacedByANewCrank();

private:
    // The four-bar with a point P(45, 55) put on its coupler with "任意点"
    // and a dyad P-E(10, 40)-F(45, 25) hung on it, F fixed: points 5 P,
    // 6 F, 7 E; bars 4 P-E and 5 E-F.
    void drawSixBar();
    // The crank driving at 1, the other bars at their drawn lengths (the
    // coupler clicked clear of P, which would open P's own window).
    void giveSixBarItsParameters();
    // The point of a bar, between a fifth and four fifths of its length,
    // farthest from every other bar: where a click hits that bar alone.
    QPointF clearOf(int bar) const {
        QPointF best;
        double room = -1;
        for (double t = 0.2; t <= 0.8; t += 0.02) {
            const QPointF q = along(bar, t);
            double d = 1e9;
            for (int i = 1; i <= m->Bars.count(); ++i) {
                if (i == bar) continue;
                const QPointF a = along(i, 0), v = along(i, 1) - a;
                const double u = std::clamp(QPointF::dotProduct(q - a, v) / QPointF::dotProduct(v, v), 0.0, 1.0);
                const QPointF f = a + u * v;
                d = std::min(d, std::hypot(q.x() - f.x(), q.y() - f.y()));
            }
            if (d > room) {
                room = d;
                best = q;
            }
        }
        return best;
    }
    // The point at fraction t of the way from a bar's end A to its end B.
    QPointF along(int bar, double t) const {
        const PointRec &a = m->Points[m->Bars[bar].EndA], &b = m->Points[m->Bars[bar].EndB];
        return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
    }

    // The block on the track y = 35 driving at the velocity typed, the crank
    // A(20, 40)-B(20, 55) and the coupler B-pin following: points 3 the pin,
    // 4 A; bars 2 crank, 3 coupler.
    void drawDrivenSliderCrank(const char* velocity);

    int P = 5, F = 6, E = 7, pe = 4, ef = 5;
    int pin = 3, a = 4, crankBar = 2, coupler = 3;
};

void TestEndToEndMore::quickReturnGuideFollowsTheCrank_data() {
    QTest::addColumn<bool>("blockFirst");
    QTest::newRow("block on the crank's end, guide drawn through it") << true;
    QTest::newRow("block put on the guide, crank drawn to it") << false;
}

// Guide bar O(50, 10)-E(80, 70) turning about O, crank A(50, 40)-B(65, 40)
// with the block on the guide at B. With the crank at θ, B is
// A + r (cos θ, sin θ) and the guide points from O to B.
void TestEndToEndMore::quickReturnGuideFollowsTheCrank() {
    QFETCH(bool, blockFirst);
    tool("Opt_GuDing");
    click(50, 10);
    click(50, 40);
    const int o = 1, a = 2, b = blockFirst ? 3 : 4;
    const int crankBar = blockFirst ? 1 : 2, guide = blockFirst ? 2 : 1;
    const auto drawCrank = [&] {
        tool("Opt_LianGan");
        click(50, 40);
        click(65, 40);
        click(95, 90, Qt::RightButton);
    };
    const auto drawGuide = [&] {
        tool("Opt_LianGan");
        click(50, 10);
        click(80, 70);
        click(95, 90, Qt::RightButton);
    };
    const auto placeBlock = [&] {
        tool("Opt_HuaKuai");
        QTest::mouseClick(child<QRadioButton>("Opt_G"), Qt::LeftButton);  // "无外伸杆"
        click(65, 40);
        QCOMPARE(m->Sliders.count(), 1);
    };
    if (blockFirst) {
        drawCrank();
        placeBlock();
        QCOMPARE(int(m->Sliders[1].Guide), 0);  // a block on a joint waits for its guide
        drawGuide();
    } else {
        drawGuide();
        placeBlock();  // its pin a new joint on the guide
        drawCrank();
    }
    QCOMPARE(m->Bars.count(), 2);
    QCOMPARE(m->Points.count(), 4);
    QCOMPARE(int(m->Sliders[1].Point), b);
    QCOMPARE(int(m->Sliders[1].Guide), guide);
    QCOMPARE(int(m->Bars[guide].EndA), o);
    QCOMPARE(int(m->Bars[crankBar].EndA), a);
    QCOMPARE(int(m->Bars[crankBar].EndB), b);

    press("Cmd_MoHu");
    // Clockwise, so that the guide meets both of its limits (the crank
    // square to the guide at -30 and -150 degrees) within 160 ticks.
    confirmBar(57, 40, crankBar, true, "-1");
    confirmBar(58, 26, guide, false);
    QCOMPARE(m->Bars[crankBar].Omega, -1.0);
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);

    struct Tick {
        double crank, guide, omega;
    };
    const int n = 160;
    const std::vector<Tick> f = record(w->timer(1), n, [&] {
        return Tick{m->Bars[crankBar].Angle, m->Bars[guide].Angle, m->Bars[guide].Omega};
    });
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const PointRec &po = m->Points[o], &pa = m->Points[a];
    const double r = m->Bars[crankBar].Length, dt = m->TimeStep;
    QVERIFY(std::abs(r - 15) < 0.5);  // drawn to the pixel
    double lo = 10, hi = -10;
    for (int k = 0; k <= n; ++k) {
        const double th = f[k].crank;
        const double phi = std::atan2(pa.Y + r * std::sin(th) - po.Y, pa.X + r * std::cos(th) - po.X);
        QVERIFY2(std::abs(AngleGap(f[k].guide, phi)) < 1e-9,
                 qPrintable(QStringLiteral("tick %1: %2 vs %3").arg(k).arg(f[k].guide).arg(phi)));
        if (k > 0 && k < n) {
            // The guide's speed against the central difference of its angle,
            // to the tolerance ExpectRatesAreCentralDifferences gives its reason for.
            const double d = AngleGap(f[k + 1].guide, f[k - 1].guide) / (2 * dt);
            QVERIFY2(std::abs(d - f[k].omega) < 0.01 * std::max(1.0, std::abs(f[k].omega)),
                     qPrintable(QStringLiteral("tick %1: %2 vs %3").arg(k).arg(d).arg(f[k].omega)));
        }
        lo = std::min(lo, phi);
        hi = std::max(hi, phi);
    }
    // The crank turned a step a tick; the guide swung through its whole
    // range, twice asin(r / OA). The swing's ends are read off the ticks, one
    // degree of crank apart: an end falls between two ticks and is missed by
    // at most the guide's turn over half a step near its stop, under 1e-3.
    for (int k = 1; k <= n; ++k) QVERIFY(std::abs(f[k - 1].crank - f[k].crank - dt) < 1e-12);
    QVERIFY(std::abs(hi - lo - 2 * std::asin(r / std::hypot(pa.X - po.X, pa.Y - po.Y))) < 1e-3);
}

void TestEndToEndMore::drawSixBar() {
    drawFourBar();
    tool("Opt_RenYi");
    click(45, 55);  // on the coupler
    QCOMPARE(m->Points.count(), 5);
    QCOMPARE(m->ArbPoints.count(), 1);
    QCOMPARE(int(m->ArbPoints[1].Point), P);
    QCOMPARE(int(m->ArbPoints[1].Bar), couplerBar);
    tool("Opt_GuDing");
    click(45, 25);
    tool("Opt_LianGan");
    click(45, 55);  // from P
    click(10, 40);  // a new joint E
    click(45, 25);  // on to F
    click(95, 90, Qt::RightButton);
    QCOMPARE(m->Points.count(), 7);
    QCOMPARE(m->Bars.count(), 5);
    QVERIFY(m->Points[F].IsFixed && !m->Points[E].IsFixed);
    QCOMPARE(int(m->Bars[pe].EndA), P);
    QCOMPARE(int(m->Bars[pe].EndB), E);
    QCOMPARE(int(m->Bars[ef].EndA), E);
    QCOMPARE(int(m->Bars[ef].EndB), F);
}

void TestEndToEndMore::giveSixBarItsParameters() {
    press("Cmd_MoHu");
    confirmBar(20.3, 30, crank, true);
    confirmBar(along(couplerBar, 0.75).x(), along(couplerBar, 0.75).y(), couplerBar, false);
    confirmBar(75.2, 45, rocker, false);
    confirmBar(along(pe, 0.75).x(), along(pe, 0.75).y(), pe, false);
    confirmBar(along(ef, 0.5).x(), along(ef, 0.5).y(), ef, false);
    QCOMPARE(m->DriverBars.count(), 1);
}

// E keeps its distances from P and F, P rides on the coupler at its
// distance from B, and E's velocities and accelerations match the central
// differences of its positions.
void TestEndToEndMore::sixBarDyadHungOnACouplerPoint() {
    drawSixBar();
    giveSixBarItsParameters();
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);

    struct Tick {
        Frame e;
        double px, py, bx, by, cx, cy;
    };
    const int n = 120;
    const std::vector<Tick> f = record(w->timer(1), n, [&] {
        const PointRec &p = m->Points[P], &b = m->Points[B], &c = m->Points[C];
        return Tick{frameOf(E, crank), p.X, p.Y, b.X, b.Y, c.X, c.Y};
    });
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const double l1 = m->Bars[pe].Length, l2 = m->Bars[ef].Length, dt = m->TimeStep;
    const double bp = std::hypot(m->Points[P].X - m->Points[B].X, m->Points[P].Y - m->Points[B].Y);
    const PointRec& pf = m->Points[F];
    double vmax = 0;
    for (int k = 0; k <= n; ++k) {
        const Tick& t = f[k];
        QVERIFY(std::abs(std::hypot(t.e.x - t.px, t.e.y - t.py) - l1) < 1e-9);
        QVERIFY(std::abs(std::hypot(t.e.x - pf.X, t.e.y - pf.Y) - l2) < 1e-9);
        QVERIFY(std::abs(std::hypot(t.px - t.bx, t.py - t.by) - bp) < 1e-9);
        QVERIFY(std::abs((t.cx - t.bx) * (t.py - t.by) - (t.cy - t.by) * (t.px - t.bx)) < 1e-9);
        vmax = std::max(vmax, std::hypot(t.e.vx, t.e.vy));
    }
    QVERIFY(vmax > 1);  // E really moves
    std::vector<Frame> e;
    for (const Tick& t : f) e.push_back(t.e);
    ExpectRatesAreCentralDifferences(e, dt, 1, n);
}

// Sun of radius 20 about the fixed O(50, 50), held still as a driver at 0;
// carrier O-P(80, 50) driving at 1; planet of radius 10 about P. In the
// carrier's frame (ωp − ωc) / (ωs − ωc) = −rs / rp, so ωp = ωc (1 + rs / rp)
// = 3.
void TestEndToEndMore::planetFollowsWillisFormula() {
    tool("Opt_GuDing");
    click(50, 50);
    tool("Opt_LianGan");
    click(50, 50);
    click(80, 50);
    click(95, 90, Qt::RightButton);
    tool("Opt_ChiLun");
    click(50, 50);
    click(70, 50);
    click(80, 50);
    click(90, 50);
    QCOMPARE(m->Gears.count(), 2);
    QCOMPARE(m->GearMeshes.count(), 1);
    QVERIFY(m->GearMeshes[1].External);
    const int carrier = 1, sun = 1, planet = 2;

    press("Cmd_MoHu");
    confirmBar(65, 50, carrier, true);
    confirmGear(50, 70, sun, "0");
    confirmGear(80, 60, planet);
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    const double rs = m->Gears[sun].Radius, rp = m->Gears[planet].Radius;
    QVERIFY(std::abs(rs - 20) < 0.5 && std::abs(rp - 10) < 0.5);
    const double willis = 1 * (1 + rs / rp);

    struct Tick {
        double carrier, planet, omega;
    };
    const int n = 60;
    const std::vector<Tick> f = record(w->timer(1), n, [&] {
        return Tick{m->Bars[carrier].Angle, m->Gears[planet].Angle, m->Gears[planet].Omega};
    });
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const double dt = m->TimeStep;
    for (int k = 1; k <= n; ++k) {
        QVERIFY(std::abs(f[k].omega - willis) < 1e-9);
        QVERIFY(std::abs(f[k].carrier - f[k - 1].carrier - dt) < 1e-12);
        QVERIFY2(std::abs(f[k].planet - f[k - 1].planet - willis * dt) < 1e-9,
                 qPrintable(QStringLiteral("tick %1: %2").arg(k).arg(f[k].planet - f[k - 1].planet)));
    }
    // The planet's centre goes round with the carrier at the mesh distance.
    const PointRec &c = m->Points[m->Gears[planet].Center], &o = m->Points[1];
    QVERIFY(std::abs(std::hypot(c.X - o.X, c.Y - o.Y) - (rs + rp)) < 1e-9);
    QCOMPARE(m->Gears[sun].Omega, 0.0);
}

void TestEndToEndMore::drawDrivenSliderCrank(const char* velocity) {
    drawSliderCrank();

    press("Cmd_MoHu");
    confirmBar(20.3, 47, crankBar, false);
    confirmBar(45, 45.4, coupler, false);
    clickPoint(pin);
    QPointer<SliderDialog> s = OpenWindow<SliderDialog>(*w, "ShuRuHuakuai");
    QVERIFY(s);
    QVERIFY(Button(s, "Command2")->isEnabled());
    pressIn(s, "Command2");
    QCOMPARE(Button(s, "Command2")->text(), QStringLiteral("主动件"));
    type(s, "Text2", QString::fromLatin1(velocity));
    type(s, "Text3", QStringLiteral("0"));
    pressIn(s, "Command1");
    QTRY_VERIFY(!s);
    QVERIFY(prompt->asked.empty());
    QCOMPARE(m->DriverSliders.count(), 1);
    QVERIFY(std::abs(m->Sliders[1].Position - 65) < 0.5);
    QCOMPARE(m->Sliders[1].Velocity, QByteArray(velocity).toDouble());
}

// A slider-crank turned round: the block on the track
// y = 35 drives, the crank A(20, 40)-B(20, 55) follows. The block can go
// no further than where crank and coupler line up, so the motion stops there;
// in reciprocating mode it runs back to the other limit and on between the
// two. Measured along the track from the foot of A, the limits are
// sqrt((l ± r)² − e²).
void TestEndToEndMore::drivingSliderSwingsWithinItsStroke() {
    drawDrivenSliderCrank("20");
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    const PointRec& pa = m->Points[a];
    const double r = m->Bars[crankBar].Length, l = m->Bars[coupler].Length, e = 35 - pa.Y;
    const double near = std::sqrt((l - r) * (l - r) - e * e), far = std::sqrt((l + r) * (l + r) - e * e);

    std::vector<double> x{m->Points[pin].X};
    QMetaObject::Connection c = connect(w->timer(1), &QTimer::timeout, this,
                                        [&] { x.push_back(m->Points[pin].X); });
    QTRY_VERIFY_WITH_TIMEOUT(!w->timer(1)->isActive(), 60000);
    QVERIFY(m->AssemblyFailed);
    QVERIFY(x.size() > 20);
    // Forwards to the far limit, the last good frame within a step of it.
    for (std::size_t k = 1; k + 1 < x.size(); ++k) QVERIFY(x[k] > x[k - 1]);
    const double step = 20 * m->TimeStep;
    QVERIFY(x[x.size() - 2] - pa.X <= far + 1e-9);
    QVERIFY(x[x.size() - 2] - pa.X > far - step - 1e-9);

    x.clear();
    child<QAction>("MS_Turn")->trigger();
    QVERIFY(m->ReciprocatingMode);
    QVERIFY(w->timer(1)->isActive());
    static_cast<void>(QTest::qWaitFor([&] { return x.size() > 300; }, 60000));
    disconnect(c);
    QVERIFY(x.size() > 300);
    // Each turn shows the frame that failed, a step beyond the limit; every
    // other frame lies within the stroke.
    double lo = 1e9;
    int turns = 0;
    for (std::size_t k = 1; k + 1 < x.size(); ++k) {
        const double s = x[k] - pa.X;
        const bool turn = (x[k + 1] - x[k]) * (x[k] - x[k - 1]) < 0;
        const double slack = turn ? step + 1e-9 : 1e-9;
        QVERIFY2(s >= near - slack && s <= far + slack,
                 qPrintable(QStringLiteral("tick %1: %2 outside [%3, %4]").arg(k).arg(s).arg(near).arg(far)));
        if (turn) {
            ++turns;
            continue;
        }
        lo = std::min(lo, s);
    }
    // The restart's first tick met the far limit again and turned the block
    // round; it ran back to the near limit, turned there and came forwards.
    QVERIFY(x[0] - pa.X > far && x[0] - pa.X <= far + step + 1e-9);
    QVERIFY(x[1] < x[0]);
    QVERIFY(lo < near + step + 1e-9);
    QCOMPARE(turns, 1);
    QVERIFY(x.back() - pa.X > near + 20 * step);
    QVERIFY(prompt->asked.empty());
}

// "往返模式" chosen before "完 成": the block, driven towards A, turns at
// the near limit without the motion stopping and runs forwards again, every
// frame but the turning one within the stroke.
void TestEndToEndMore::reciprocatingModeChosenBeforeTheRunTurnsTheSlider() {
    drawDrivenSliderCrank("-20");
    child<QAction>("MS_Turn")->trigger();
    QVERIFY(m->ReciprocatingMode);
    QVERIFY(!w->timer(1)->isActive());
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    const PointRec& pa = m->Points[a];
    const double r = m->Bars[crankBar].Length, l = m->Bars[coupler].Length, e = 35 - pa.Y;
    const double near = std::sqrt((l - r) * (l - r) - e * e), far = std::sqrt((l + r) * (l + r) - e * e);
    const double step = 20 * m->TimeStep;

    const std::vector<double> x = record(w->timer(1), 150, [&] { return m->Points[pin].X; });
    QCOMPARE(int(x.size()), 151);
    QVERIFY(w->timer(1)->isActive());
    std::size_t turn = 0;
    for (std::size_t k = 1; k + 1 < x.size(); ++k) {
        const double s = x[k] - pa.X;
        const bool turning = (x[k + 1] - x[k]) * (x[k] - x[k - 1]) < 0;
        if (turning) {
            QCOMPARE(turn, std::size_t(0));
            turn = k;
            QVERIFY(s < near && s >= near - step - 1e-9);
        } else {
            QVERIFY2(s >= near - 1e-9 && s <= far + 1e-9, qPrintable(QStringLiteral("tick %1: %2").arg(k).arg(s)));
        }
    }
    QVERIFY(turn > 50 && turn < 130);
    for (std::size_t k = 1; k < turn; ++k) QVERIFY(std::abs(x[k - 1] - x[k] - step) < 1e-9);
    QVERIFY(x[turn - 1] - pa.X < near + step + 1e-9);  // the last good frame, within a step of the limit
    QVERIFY(x.back() > x[turn + 1]);
    QVERIFY(prompt->asked.empty());
}

// A gear of radius 10 about the four-bar's joint B, fixed to the coupler:
// nothing the gear rules know carries a driven gear's motion back to the
// bars, so the crank serves as the proxy driver and is turned at whatever
// speed gives the gear, and with it the coupler, the speed typed in the
// gear's window.
void TestEndToEndMore::gearOutOfReachIsDrivenThroughAProxyBar() {
    drawFourBar();
    tool("Opt_ChiLun");
    click(20, 40);
    click(30, 40);
    QCOMPARE(m->Gears.count(), 1);
    QCOMPARE(int(m->Gears[1].Center), B);
    QTest::mouseClick(child<QCheckBox>("Check_GuLian"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>("Check_GuLian")->isChecked());
    click(45, 55);  // the coupler
    click(10, 40);  // the gear
    QCOMPARE(m->GearFixes.count(), 1);
    QCOMPARE(int(m->GearFixes[1].Bar), couplerBar);
    QTest::mouseClick(child<QCheckBox>("Check_GuLian"), Qt::LeftButton);

    press("Cmd_MoHu");
    confirmBar(20.3, 30, crank, false);
    confirmBar(45, 55, couplerBar, false);
    confirmBar(75.2, 45, rocker, false);
    confirmGear(10, 40, 1, "0.5");
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    QCOMPARE(int(m->ProxyDrive.Active), 1);
    QCOMPARE(int(m->ProxyDrive.ProxyBar), crank);

    // Each tick finds the crank's speed at the positions the previous tick
    // left, then turns the crank on and solves the rest there. With θ2, θ3,
    // θ4 the angles of crank, coupler and rocker, the four-bar's loop gives
    // ω3 = ω2 r2 sin(θ4 − θ2) / (r3 sin(θ3 − θ4)): the crank speed of tick
    // k + 1 and the angles of tick k must give the typed 0.5.
    struct Tick {
        double th2, th3, th4, w2, gear;
    };
    const int n = 80;
    const std::vector<Tick> f = record(w->timer(1), n, [&] {
        return Tick{m->Bars[crank].Angle, m->Bars[couplerBar].Angle, m->Bars[rocker].Angle,
                    m->Bars[crank].Omega, m->Gears[1].Omega};
    });
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const double r2 = m->Bars[crank].Length, r3 = m->Bars[couplerBar].Length, dt = m->TimeStep;
    double wmin = 1e9, wmax = -1e9;
    for (int k = 0; k < n; ++k) {
        const Tick &t = f[k], &next = f[k + 1];
        const double w3 = next.w2 * r2 * std::sin(t.th4 - t.th2) / (r3 * std::sin(t.th3 - t.th4));
        QVERIFY2(std::abs(w3 - 0.5) < 1e-9, qPrintable(QStringLiteral("tick %1: %2").arg(k).arg(w3)));
        // The crank turned by its calibrated speed; the gear, fixed to the
        // coupler, turns with it. The crank keeps for a whole tick the speed
        // found at the tick's start, so the coupler's mean speed over the
        // tick and the gear's speed at its end drift from 0.5 by the change
        // of the speed ratio over one tick: measured up to 0.021 and 0.042
        // over these 80 ticks; 0.05 bounds that drift and fails a gear that
        // does not follow the coupler.
        QVERIFY(std::abs(next.th2 - t.th2 - dt * next.w2) < 1e-12);
        QVERIFY(std::abs(AngleGap(next.th3, t.th3) / dt - 0.5) < 0.05);
        QVERIFY(std::abs(next.gear - 0.5) < 0.05);
        wmin = std::min(wmin, next.w2);
        wmax = std::max(wmax, next.w2);
    }
    // The crank's speed is worked out afresh each tick.
    QVERIFY(wmax - wmin > 1e-3);
    // The time step is a tenth of the one for a gear driven directly: a
    // tenth of a degree per tick for the gear.
    QVERIFY(std::abs(dt - kPi / 1800 / 0.5) < 1e-12);
    // Reciprocating mode is refused while a proxy bar drives.
    child<QAction>("MS_Turn")->trigger();
    QCOMPARE(prompt->transcript(), QStringList{QStringLiteral("提醒|在本情况下，不能使用往返模式！")});
    QVERIFY(!m->ReciprocatingMode);
}

// The six-bar runs; back in input state the dyad's two bars are deleted with
// "删 除", E goes with them, and "完 成" runs the four-bar with its
// coupler point again.
void TestEndToEndMore::deletedDyadLeavesAFourBarThatRunsAgain() {
    drawSixBar();
    const double bp = std::hypot(m->Points[P].X - m->Points[B].X, m->Points[P].Y - m->Points[B].Y);
    giveSixBarItsParameters();
    press("Cmd_Finish");
    QVERIFY(m->AnalysisOk);
    QCOMPARE(int(run(w->timer(1), 20, E, crank).size()), 21);

    press("Cmd_MoHu");
    QVERIFY(!w->FenXiStation);
    QVERIFY(!w->timer(1)->isActive());
    QTest::mouseClick(child<QCheckBox>("Check_Del"), Qt::LeftButton);
    QPointF spot = clearOf(ef);
    click(spot.x(), spot.y());
    QCOMPARE(m->Bars.count(), 4);
    QCOMPARE(int(m->Bars[pe].EndB), E);  // the other bars kept their numbers
    spot = clearOf(pe);
    click(spot.x(), spot.y());
    QTest::mouseClick(child<QCheckBox>("Check_Del"), Qt::LeftButton);
    QCOMPARE(m->Bars.count(), 3);
    // E, used by nothing else, went; F stays, as fixed points do.
    QCOMPARE(m->Points.count(), 6);
    QVERIFY(m->Points[F].IsFixed);
    QCOMPARE(m->ArbPoints.count(), 1);
    QVERIFY(prompt->asked.empty());

    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    const int p = m->ArbPoints[1].Point;
    const int n = 60;
    const std::vector<Frame> f = run(w->timer(1), n, p, crank);
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const double dt = m->TimeStep;
    for (int k = 1; k <= n; ++k) QVERIFY(std::abs(f[k].crank - f[k - 1].crank - dt) < 1e-12);
    ExpectRatesAreCentralDifferences(f, dt, 1, n, false);
    // P stays on the line of the coupler at its distance from B.
    const PointRec &b = m->Points[B], &c = m->Points[C], &pp = m->Points[p];
    QVERIFY(std::abs(std::hypot(pp.X - b.X, pp.Y - b.Y) - bp) < 1e-9);
    QVERIFY(std::abs((c.X - b.X) * (pp.Y - b.Y) - (c.Y - b.Y) * (pp.X - b.X)) < 1e-9);
}

// The four-bar runs; back in input state its driving crank is deleted, which
// leaves no driver and renumbers the coupler and the rocker. A new crank
// drawn between the same points and made the driver runs the four-bar again,
// the only driver, one degree a tick.
void TestEndToEndMore::deletedDriverIsReplacedByANewCrank() {
    drawFourBar();
    giveFourBarItsParameters();
    press("Cmd_Finish");
    QVERIFY(m->AnalysisOk);
    QCOMPARE(int(run(w->timer(1), 20, C, crank).size()), 21);

    press("Cmd_MoHu");
    QTest::mouseClick(child<QCheckBox>("Check_Del"), Qt::LeftButton);
    const QPointF spot = clearOf(crank);
    click(spot.x(), spot.y());
    QTest::mouseClick(child<QCheckBox>("Check_Del"), Qt::LeftButton);
    QCOMPARE(m->Bars.count(), 2);
    QCOMPARE(m->Points.count(), 4);  // B still carries the coupler
    QCOMPARE(m->DriverBars.count(), 0);
    QCOMPARE(int(m->Bars[1].EndA), B);
    QCOMPARE(int(m->Bars[2].EndB), D);

    tool("Opt_LianGan");
    clickPoint(A);
    clickPoint(B);
    click(95, 90, Qt::RightButton);
    QCOMPARE(m->Bars.count(), 3);
    const int newCrank = 3;
    QCOMPARE(int(m->Bars[newCrank].EndA), A);
    QCOMPARE(int(m->Bars[newCrank].EndB), B);
    press("Cmd_MoHu");
    const QPointF mid = along(newCrank, 0.5);
    confirmBar(mid.x(), mid.y(), newCrank, true);
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    QCOMPARE(m->DriverBars.count(), 1);
    QCOMPARE(int(m->DriverBars[1]), newCrank);
    QCOMPARE(m->TimeStep, kPi / 180);

    const int n = 40;
    const std::vector<Frame> f = run(w->timer(1), n, C, newCrank);
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const PointRec& d = m->Points[D];
    for (int k = 1; k <= n; ++k) {
        QVERIFY(std::abs(f[k].crank - f[k - 1].crank - m->TimeStep) < 1e-12);
        QVERIFY(std::abs(std::hypot(f[k].x - d.X, f[k].y - d.Y) - m->Bars[2].Length) < 1e-9);
    }
    QVERIFY(std::hypot(f[n].x - f[0].x, f[n].y - f[0].y) > 1);  // C really moves
}

QTEST_MAIN(TestEndToEndMore)
#include "test_end_to_end_more.moc"
