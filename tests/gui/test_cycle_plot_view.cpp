// The cycle diagram's plot as people expect one: the wheel zooms about the
// pointer, a right-button box zooms into it, the middle button pans, a double
// click fits the whole cycle again; the legend takes a place that covers no
// sample (extremes included) on the classic mechanisms, and can be moved or
// hidden; pictures at a chosen size and resolution, with a title, in the
// print style, the plot on the screen left as it was.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

#include "core/model/model_reset.h"
#include "example_mechanisms.h"
#include "gui/results/cycle_plot.h"
#include "gui/results/cycle_window.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestCyclePlotView : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp();
        w->resize(1600, 900);
    }
    void cleanup() { tearDown(); }

    void wheelBoxPanAndDoubleClickMoveTheView();
    void theLegendCoversNoSampleAndCanBeMovedOrHidden();
    void picturesTakeTheirSizeResolutionTitleAndStyle();

private:
    CyclePlot* open(const char* file) {
        ClearMechanism(*m);  // every table: the example is built on an empty model
        for (const auto& e : ClassicExamples())
            if (e.FileName == file) e.Build(*m);
        w->autoFit();
        w->Cmd_Finish_Click();
        w->timer(1)->stop();
        if (!m->AnalysisOk) return nullptr;
        CycleWindow* c = CycleWindow::open(*w, CycleWindow::DefaultChannels(*w));
        if (!c) return nullptr;
        QCoreApplication::processEvents();
        c->plot()->replot();
        return c->plot();
    }
    static QCPRange range(QCPAxis* a) { return a->range(); }
};

void TestCyclePlotView::wheelBoxPanAndDoubleClickMoveTheView() {
    CyclePlot* p = open("crank_rocker.KMA");
    QVERIFY(p);
    const std::vector<QCPAxis*> axes = p->shownAxes();
    QVERIFY(axes.size() >= 2);
    std::vector<QCPRange> home;
    for (QCPAxis* a : axes) home.push_back(a->range());
    const QPoint at = p->axisRect()->rect().center() + QPoint(40, -30);

    // Two wheel notches in: the point under the pointer stays, every range
    // shrinks by 1.15 squared.
    std::vector<double> under;
    for (QCPAxis* a : axes) under.push_back(a->pixelToCoord(a == p->xAxis ? at.x() : at.y()));
    QWheelEvent wheel(at, p->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(p, &wheel);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        QCPAxis* a = axes[i];
        QVERIFY(std::abs(a->range().size() - home[i].size() / (1.15 * 1.15)) < 1e-9 * home[i].size());
        QVERIFY(std::abs(a->pixelToCoord(a == p->xAxis ? at.x() : at.y()) - under[i]) < 1e-9 * home[i].size());
    }

    // A right-button box: the ranges become the box's edges.
    const QRect box(at - QPoint(60, 40), QSize(150, 90));
    std::vector<QCPRange> wanted;
    for (QCPAxis* a : axes) {
        const double u = a->pixelToCoord(a == p->xAxis ? box.left() : box.bottom());
        const double v = a->pixelToCoord(a == p->xAxis ? box.right() : box.top());
        wanted.emplace_back(std::min(u, v), std::max(u, v));
    }
    QTest::mousePress(p, Qt::RightButton, Qt::NoModifier, box.topLeft());
    QMouseEvent drag(QEvent::MouseMove, QPointF(box.bottomRight()), p->mapToGlobal(QPointF(box.bottomRight())),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &drag);
    QTest::mouseRelease(p, Qt::RightButton, Qt::NoModifier, box.bottomRight());
    for (std::size_t i = 0; i < axes.size(); ++i) {
        QVERIFY(std::abs(axes[i]->range().lower - wanted[i].lower) < 1e-9 * home[i].size());
        QVERIFY(std::abs(axes[i]->range().upper - wanted[i].upper) < 1e-9 * home[i].size());
    }
    const int cursorBefore = p->cursorSample();

    // The middle button drags the view: what was under the press is under
    // the release; the cursor stays where it was.
    const QPoint from = box.center(), to = from + QPoint(-70, 25);
    const double xFrom = p->xAxis->pixelToCoord(from.x()), yFrom = p->yAxis->pixelToCoord(from.y());
    QTest::mousePress(p, Qt::MiddleButton, Qt::NoModifier, from);
    QMouseEvent pan(QEvent::MouseMove, QPointF(to), p->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::MiddleButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(p, &pan);
    QTest::mouseRelease(p, Qt::MiddleButton, Qt::NoModifier, to);
    QVERIFY(std::abs(p->xAxis->pixelToCoord(to.x()) - xFrom) < 1e-9 * home[0].size());
    QVERIFY(std::abs(p->yAxis->pixelToCoord(to.y()) - yFrom) < 1e-9 * home[1].size());
    QCOMPARE(p->cursorSample(), cursorBefore);

    // A double click: the whole cycle again.
    QTest::mouseDClick(p, Qt::LeftButton, Qt::NoModifier, at);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        QCOMPARE(axes[i]->range().lower, home[i].lower);
        QCOMPARE(axes[i]->range().upper, home[i].upper);
    }
}

void TestCyclePlotView::theLegendCoversNoSampleAndCanBeMovedOrHidden() {
    int opened = 0;
    for (const auto& e : ClassicExamples()) {
        CyclePlot* p = open(e.FileName.c_str());
        if (!p) continue;
        ++opened;
        CycleWindow* c = w->findChild<CycleWindow*>();
        const CycleResult& cycle = c->cycle();
        const QRect legend = p->legendRect().adjusted(-2, -2, 2, 2);
        QVERIFY2(!legend.isEmpty(), e.FileName.c_str());
        // Every sample of every curve, from the cycle's own numbers, and each
        // curve's largest and smallest value, lies outside the legend.
        const std::vector<double>& xs = AxisValues(cycle, CycleAxis::Driver);
        for (std::size_t ch = 0; ch < cycle.Values.size(); ++ch) {
            const QCPGraph* g = p->curves()[ch];
            const std::vector<double>& ys = cycle.Values[ch];
            const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
            for (std::size_t k = 0; k < ys.size(); ++k) {
                const QPointF px(g->keyAxis()->coordToPixel(xs[k]), g->valueAxis()->coordToPixel(ys[k]));
                const bool extreme = &ys[k] == &*lo || &ys[k] == &*hi;
                QVERIFY2(!legend.contains(px.toPoint()),
                         qPrintable(QStringLiteral("%1 curve %2 sample %3%4")
                                        .arg(QString::fromStdString(e.FileName))
                                        .arg(ch)
                                        .arg(k)
                                        .arg(extreme ? QStringLiteral(" (extreme)") : QString())));
            }
        }
        c->close();
    }
    QVERIFY(opened >= 3);

    // The legend's menu: a right click without a drag.
    CyclePlot* p = open("crank_rocker.KMA");
    QVERIFY(p);
    const QPoint at = p->axisRect()->rect().center();
    QTest::mouseClick(p, Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = p->findChild<QMenu*>(QStringLiteral("LegendMenu"));
    QVERIFY(menu);
    menu->findChild<QAction*>(QStringLiteral("Legend5"))->trigger();  // hidden
    QCOMPARE(p->legendPlace(), LegendPlace::Hidden);
    QVERIFY(p->legendRect().isEmpty());
    p->setLegendPlace(LegendPlace::BottomLeft);
    const QRect r = p->legendRect(), area = p->axisRect()->rect();
    QVERIFY(!r.isEmpty());
    QVERIFY(std::abs(r.left() - area.left()) < 20 && std::abs(r.bottom() - area.bottom()) < 20);
}

void TestCyclePlotView::picturesTakeTheirSizeResolutionTitleAndStyle() {
    CyclePlot* p = open("crank_rocker.KMA");
    QVERIFY(p);
    p->setAnimationMark(100);
    p->replot();
    const QImage screenBefore = p->toPixmap().toImage();
    // PNG: the size times dpi / 96, and the resolution recorded.
    PictureOptions o;
    o.Size = QSize(480, 320);
    o.Dpi = 300;
    QImage png;
    QVERIFY(png.loadFromData(p->pictureBytes(PictureFormat::Png, o), "PNG"));
    QCOMPARE(png.size(), QSize(1500, 1000));
    QCOMPARE(png.dotsPerMeterX(), static_cast<int>(std::lround(300 / 0.0254)));
    // SVG: vectors at the size, the title among its texts.
    o.Title = QStringLiteral("摇杆的角位移");
    const QByteArray svg = p->pictureBytes(PictureFormat::Svg, o);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 480, 320));
    QVERIFY(QString::fromUtf8(svg).contains(o.Title));
    QVERIFY(!QString::fromUtf8(p->pictureBytes(PictureFormat::Svg, PictureOptions{o.Size, 96, {}, false}))
                 .contains(o.Title));
    // PDF: one page of 480 x 320 points.
    const QByteArray pdf = p->pictureBytes(PictureFormat::Pdf, o);
    QVERIFY(pdf.startsWith("%PDF"));
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch page = box.match(QString::fromLatin1(pdf));
    QVERIFY(page.hasMatch());
    QCOMPARE(page.captured(1).toDouble(), 480.0);
    QCOMPARE(page.captured(2).toDouble(), 320.0);
    // The print style: the curves bolder, the cursor's dots (white discs
    // ringed in the curve's colour) and the animation's mark left out; the
    // plot on the screen is as it was.
    p->setAnimationMark(100);
    QImage screen, print;
    QVERIFY(screen.loadFromData(p->pictureBytes(PictureFormat::Png, PictureOptions{o.Size, 96, {}, false})));
    QVERIFY(print.loadFromData(p->pictureBytes(PictureFormat::Png, PictureOptions{o.Size, 96, {}, true})));
    const QRgb curve = CurveColor(0).rgb();
    QVERIFY2(CountColour(print, curve) > CountColour(screen, curve) * 5 / 4,
             qPrintable(QStringLiteral("%1 %2").arg(CountColour(print, curve)).arg(CountColour(screen, curve))));
    // The animation's line and "动画位置" are the only green in the picture.
    auto green = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                n += qGreen(c) - std::max(qRed(c), qBlue(c)) > 30;
            }
        return n;
    };
    QVERIFY(green(screen) > 20);
    QCOMPARE(green(print), 0);
    p->replot();
    QCOMPARE(p->toPixmap().toImage(), screenBefore);
}

QTEST_MAIN(TestCyclePlotView)
#include "test_cycle_plot_view.moc"
