// Drawing on the main window's canvas with the mouse: clicks on the canvas
// widget reach the canvas tools in input state, every edit is redrawn, the
// fixing tools report in the hint line, the right button switches the slider
// variant, mouse moves show the position as the tooltip, and clicks on the
// tool frame or in analysis state create nothing.
#include <QtTest>

#include <cmath>
#include <memory>

#include "core/editing/canvas_input.h"
#include "core/editing/canvas_tools.h"
#include "gui/canvas/canvas_widget.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::WindowHarness;

class TestCanvasInput : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<WindowHarness>();
        h->w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h->w));
        canvas = h->w.canvas();
    }
    void cleanup() { h.reset(); }

    void clicksDrawAFourBar();
    void fixingReportsInTheHintLine();
    void rightButtonSwitchesTheSliderVariant();
    void sliderWithExtensionBarFollowsTheMouse();
    void mouseMoveShowsThePositionAsTooltip();
    void clicksOnTheToolFrameOrInAnalysisStateCreateNothing();
    void drawnMechanismLooksRight();

private:
    // The pixel of a user position, and the user position that pixel stands for.
    QPoint pixel(double x, double y) const { return canvas->surface().toPixels(x, y).toPoint(); }
    QPointF user(double x, double y) const { return canvas->toUser(QPointF(pixel(x, y))); }
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(canvas, b, mods, pixel(x, y));
    }
    void move(double x, double y) { QTest::mouseMove(canvas, pixel(x, y)); }
    QString hint() const { return h->child<QLineEdit>("Text_Info")->text(); }
    double sw() const { return canvas->surface().scaleWidth(); }
    // A length of the drawing in user units, from a fraction of the view.
    double u(double fraction) const { return fraction * sw(); }

    void drawFourBar();

    std::unique_ptr<WindowHarness> h;
    CanvasWidget* canvas = nullptr;
};

// Pivots at 20 % and 50 % of the width, the chain over them.
void TestCanvasInput::drawFourBar() {
    h->trigger("MS_GuDingDian");
    click(u(0.2), 20);
    click(u(0.5), 20);
    h->trigger("MS_LianGan");
    click(u(0.2), 20);
    click(u(0.25), 60);
    click(u(0.45), 65);
    click(u(0.5), 20);
    click(0, 0, Qt::RightButton);
}

void TestCanvasInput::clicksDrawAFourBar() {
    h->trigger("MS_GuDingDian");
    QCOMPARE(hint(), QStringLiteral("当前选中的是固定点！请在屏幕上点击固定点的位置！"));
    drawFourBar();
    const Mechanism& m = h->m;
    QCOMPARE(m.Points.count(), 4);
    QCOMPARE(m.Bars.count(), 3);
    const int ends[3][2] = {{1, 3}, {3, 4}, {4, 2}};
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(QString::fromStdString(m.Bars[i].Name), QStringLiteral("杆 %1").arg(i));
        QCOMPARE(int(m.Bars[i].EndA), ends[i - 1][0]);
        QCOMPARE(int(m.Bars[i].EndB), ends[i - 1][1]);
        QVERIFY(m.Bars[i].LengthKnown && m.Bars[i].GuideLocked && !m.Bars[i].Confirmed);
    }
    QVERIFY(m.Points[1].IsFixed && m.Points[2].IsFixed && !m.Points[3].IsFixed);
    QCOMPARE(QString::fromStdString(m.Points[3].Name), QStringLiteral("点 3"));
    // The points sit where the mouse was, in user units. The editor takes
    // the mouse position in single precision, as the canvas events give it
    // (measured: 1.5e-6 off for a point at 60): 1e-4 holds that and is far
    // under what one pixel stands for.
    const QPointF b = user(u(0.25), 60);
    QVERIFY(std::abs(m.Points[3].X - b.x()) < 1e-4 && std::abs(m.Points[3].Y - b.y()) < 1e-4);
    QCOMPARE(h->w.Editor.PendingPoint, Ref(0));  // the right button ended the chain

    // Every edit is redrawn: the picture shows the green bars.
    QImage img = canvas->surface().image().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    const qreal dpr = canvas->surface().image().devicePixelRatio();
    const QPointF mid = canvas->surface().toPixels((m.Points[3].X + m.Points[4].X) / 2,
                                                   (m.Points[3].Y + m.Points[4].Y) / 2);
    QCOMPARE(img.pixel((mid * dpr).toPoint()) | 0xFF000000u, 0xFF00FF00u);
}

void TestCanvasInput::fixingReportsInTheHintLine() {
    drawFourBar();
    auto* fix = h->child<QCheckBox>("Check_GuLian");
    QVERIFY(fix->isEnabled());
    fix->click();
    QVERIFY(fix->isChecked());
    const Mechanism& m = h->m;
    const auto mid = [&](int bar) {
        const PointRec& a = m.Points[m.Bars[bar].EndA];
        const PointRec& b = m.Points[m.Bars[bar].EndB];
        return QPointF((a.X + b.X) / 2, (a.Y + b.Y) / 2);
    };
    const QPointF coupler = mid(2), rocker = mid(3);
    click(coupler.x(), coupler.y());
    QCOMPARE(hint(), QString::fromUtf8(hints::kBarPicked.data(), int(hints::kBarPicked.size())));
    click(rocker.x(), rocker.y());
    QCOMPARE(hint(), QStringLiteral("两根杆固连操作成功！"));
    QCOMPARE(m.BarFixes.count(), 1);
    click(coupler.x(), coupler.y());
    click(rocker.x(), rocker.y());
    QCOMPARE(hint(), QStringLiteral("该两根杆已经固连,无需再固连！"));
    QCOMPARE(m.BarFixes.count(), 1);
}

void TestCanvasInput::rightButtonSwitchesTheSliderVariant() {
    h->trigger("MS_Huakuai");
    auto* withBar = h->child<QRadioButton>("Opt_WG");
    auto* without = h->child<QRadioButton>("Opt_G");
    QVERIFY(withBar->isChecked());
    click(u(0.3), 50, Qt::RightButton);
    QVERIFY(without->isChecked());
    click(u(0.3), 50, Qt::RightButton);
    QVERIFY(withBar->isChecked());
}

void TestCanvasInput::sliderWithExtensionBarFollowsTheMouse() {
    h->trigger("MS_HuaDao");
    click(u(0.1), 20);
    click(u(0.6), 20);
    h->trigger("MS_Huakuai");
    click(u(0.3), 20);
    QVERIFY(h->w.Editor.AwaitingExtensionEnd);
    move(u(0.4), 60);
    const Mechanism& m = h->m;
    const double trackY = m.Points[1].Y;
    QVERIFY(std::abs(m.Points[3].X - user(u(0.4), 60).x()) < 1e-4);  // below the mouse
    QCOMPARE(m.Points[3].Y, trackY);
    // In analysis state the waiting block stays where it is.
    h->w.Cmd_MoHu_Click();
    move(u(0.5), 60);
    QVERIFY(std::abs(m.Points[3].X - user(u(0.4), 60).x()) < 1e-4);
    h->w.Cmd_MoHu_Click();
    click(u(0.4), 60);
    QCOMPARE(m.Sliders.count(), 1);
    QVERIFY(m.Sliders[1].HasExtension);
    QCOMPARE(m.Bars.count(), 2);
    QVERIFY(m.Bars[2].IsExtension);
    QCOMPARE(QString::fromStdString(m.Bars[2].Name), QStringLiteral("滑块 1"));
    QCOMPARE(QString::fromStdString(m.Sliders[1].GuideName), QStringLiteral("道 1"));
}

void TestCanvasInput::mouseMoveShowsThePositionAsTooltip() {
    move(u(0.3), 40);
    const QPointF p = user(u(0.3), 40);
    QCOMPARE(canvas->toolTip(), QString::fromStdString(MousePositionTip(p.x(), p.y())));
    QVERIFY(canvas->toolTip().startsWith(QStringLiteral("( ")));
}

void TestCanvasInput::clicksOnTheToolFrameOrInAnalysisStateCreateNothing() {
    h->trigger("MS_GuDingDian");
    auto* frame = h->child<QWidget>("gongjulan");
    // An empty place of the frame, below its last tool.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier,
                      QPoint(frame->width() / 2, frame->height() - 3));
    QCOMPARE(h->m.Points.count(), 0);

    h->w.Cmd_MoHu_Click();
    QVERIFY(h->w.FenXiStation);
    h->w.ShanGan = 5;
    click(u(0.3), 50);
    QCOMPARE(h->m.Points.count(), 0);
    QCOMPARE(h->w.ShanGan, 0);  // every mouse-down clears the hit variables first
}

// A slider-crank with a gear pair, one gear on the crank pivot, drawn by clicks.
void TestCanvasInput::drawnMechanismLooksRight() {
    h->trigger("MS_HuaDao");
    click(u(0.15), 20);
    click(u(0.85), 20);
    h->trigger("MS_GuDingDian");
    click(u(0.35), 50);
    h->trigger("MS_Huakuai");
    h->child<QRadioButton>("Opt_G")->click();
    click(u(0.7), 20);
    h->trigger("MS_LianGan");
    click(u(0.35), 50);
    click(u(0.4), 75);
    click(u(0.7), 20);
    click(0, 0, Qt::RightButton);
    // Gear 1 about the pivot; gear 2 drawn nearly touching it.
    h->trigger("MS_ChiLun");
    click(u(0.35), 50);
    click(u(0.29), 50);
    click(u(0.19), 50);
    click(u(0.09), 50);
    const Mechanism& m = h->m;
    QCOMPARE(m.Bars.count(), 3);
    QCOMPARE(m.Sliders.count(), 1);
    QCOMPARE(int(m.Sliders[1].Guide), 1);
    QCOMPARE(m.Gears.count(), 2);
    QCOMPARE(m.GearMeshes.count(), 1);  // drawn nearly touching: meshed
    QVERIFY(m.GearMeshes[1].External);
    const double h12 = std::hypot(m.Points[m.Gears[2].Center].X - m.Points[m.Gears[1].Center].X,
                                  m.Points[m.Gears[2].Center].Y - m.Points[m.Gears[1].Center].Y);
    QVERIFY(std::abs(m.Gears[1].Radius + m.Gears[2].Radius - h12) < 1e-9);

    h->trigger("MS_LianGan");
    click(u(0.4), 75);
    move(u(0.55), 88);  // a bar being drawn: its green rubber band shows
}

QTEST_MAIN(TestCanvasInput)
#include "test_canvas_input.moc"
