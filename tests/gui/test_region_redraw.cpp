// Region redraw of the canvas surface against full redraws: mechanisms
// animated tick by tick (examples, a chain of 100 dyads and the capacity
// scene), antialiased, at one and two device pixels per logical pixel, with
// blinks drawn over the picture between frames, a change of view and of
// background colour on the way. Every pixel within 4 levels of 255 per
// channel of the full redraw's: the rounding a rasteriser may take where a
// shape is cut by the clip, while a part missed or left stale by the damage
// tracking differs by the full contrast of what moved there. The pen state a
// blink reads back must be the one a full redraw leaves, and a small motion
// must redraw a small part of the picture only.
#include <QtTest>
#include <QBackingStore>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/analysis/engine.h"
#include "core/drawing/blink.h"
#include "core/drawing/render.h"
#include "core/drawing/view_scale.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/canvas/qt_surface.h"
#include "core/model/mechanism_file.h"

using tavolin::Mechanism;
using tavolin::QtSurface;
using tavolin::DashStyle;
using tavolin::FillStyle;
namespace colors = tavolin::colors;

namespace {

Mechanism Load(const std::string& path) {
    Mechanism m;
    const tavolin::FileResult r = tavolin::LoadMechanism(m, path);
    if (!r.Ok) qFatal("cannot load %s: %s", path.c_str(), r.Error.c_str());
    tavolin::ResetAnalysis(m);
    tavolin::PlanMotion(m);
    tavolin::SetTimeStep(m, 1.0);
    return m;
}

// How far a region redraw may stray from the full redraw, per channel.
constexpr int kLevels = 4;

// The first pixel where two pictures differ by more than kLevels in a
// channel, or (-1, -1).
QPoint FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(pa[x]) - qRed(pb[x])) > kLevels ||
                std::abs(qGreen(pa[x]) - qGreen(pb[x])) > kLevels ||
                std::abs(qBlue(pa[x]) - qBlue(pb[x])) > kLevels)
                return {x, y};
    }
    return {-1, -1};
}

// A canvas drawn with region redraw and one drawn whole, kept in step.
struct Pair {
    QtSurface region, full;
    Pair(QSize size, qreal dpr) : region(size, dpr), full(size, dpr) {
        region.setRegionRedraw(true);
        full.setRegionRedraw(false);
        for (QtSurface* s : {&region, &full}) s->setBackColor(0x0A246A);
    }
    template <typename F>
    void both(F f) {
        f(region);
        f(full);
    }
    void view(const Mechanism& m, double zoom = 1) {
        tavolin::ViewRect v;
        const QSize size = region.logicalSize();
        if (!tavolin::AutoFitView(m, double(size.width()) / size.height(), v)) return;
        const double cx = (v.Left + v.Right) / 2, cy = (v.Top + v.Bottom) / 2;
        v.Left = cx + (v.Left - cx) / zoom;
        v.Right = cx + (v.Right - cx) / zoom;
        v.Top = cy + (v.Top - cy) / zoom;
        v.Bottom = cy + (v.Bottom - cy) / zoom;
        both([&](QtSurface& s) { tavolin::ApplyView(s, v); });
    }
};

}  // namespace

class TestRegionRedraw : public QObject {
    Q_OBJECT

private slots:
    void regionRedrawEqualsFullRedraw_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("dpr");
        const std::pair<const char*, int> files[] = {
            {TAVOLIN_EXAMPLES_DIR "/six_bar.KMA", 60},
            {TAVOLIN_EXAMPLES_DIR "/quick_return.KMA", 40},
            {TAVOLIN_EXAMPLES_DIR "/planetary.KMA", 40},
            {TAVOLIN_EXAMPLES_DIR "/bent_crank.KMA", 40},
            {TAVOLIN_EXAMPLES_DIR "/slider_driven.KMA", 40},
            {TAVOLIN_BENCH_DATA "/chain100.KMA", 12},
            {TAVOLIN_BENCH_DATA "/capacity_plan.KMA", 8},
        };
        for (const auto& [file, ticks] : files)
            for (int dpr : {1, 2})
                QTest::newRow(qPrintable(QFileInfo(file).baseName() + QStringLiteral(" at %1x").arg(dpr)))
                    << QString::fromUtf8(file) << ticks << dpr;
    }
    void regionRedrawEqualsFullRedraw() {
        QFETCH(QString, file);
        QFETCH(int, ticks);
        QFETCH(int, dpr);
        Mechanism m = Load(file.toStdString());
        Pair p(QSize(1200, 700), dpr);
        p.view(m);
        int regionArea = 0;
        for (int t = 0; t < ticks; ++t) {
            if (t > 0) tavolin::StepMotion(m);
            if (t == ticks / 2) p.view(m, 1.7);  // zoomed in: a new view
            if (t == ticks / 2 + 2) p.both([](QtSurface& s) { s.setBackColor(0x203040); });
            p.both([&](QtSurface& s) { tavolin::RedrawMechanism(m, s); });
            // Blinks over the picture, as the blink timers draw between frames.
            if (t % 3 == 1)
                p.both([&](QtSurface& s) {
                    tavolin::BlinkBar(m, s, 1 + t % std::max(1, m.Bars.count()));
                    tavolin::BlinkPoint(m, s, 1 + t % std::max(1, m.Points.count()));
                    tavolin::BlinkGear(m, s, 1);
                    tavolin::BlinkSlider(m, s, 1);
                    s.flush();
                });
            const QImage& a = p.region.image();
            const QImage& b = p.full.image();
            QCOMPARE(a.size(), b.size());
            const QPoint d = FirstDifference(a, b);
            if (d.x() >= 0)
                QFAIL(qPrintable(QStringLiteral("tick %1: pixel (%2, %3) %4 against %5")
                                     .arg(t)
                                     .arg(d.x())
                                     .arg(d.y())
                                     .arg(a.pixel(d), 8, 16)
                                     .arg(b.pixel(d), 8, 16)));
            QCOMPARE(p.region.penColor(), p.full.penColor());
            QCOMPARE(p.region.penWidth(), p.full.penWidth());
            QCOMPARE(p.region.fillStyle(), p.full.fillStyle());
            for (const QRect& r : p.region.lastChange()) regionArea += r.width() * r.height();
        }
        qInfo("%d ticks, on average %.0f %% of the picture redrawn", ticks,
              100.0 * regionArea / ticks / (1200.0 * 700));
    }

    // A picture that does not change redraws nothing; a blink over it
    // redraws that place only; a crank turning one degree redraws far less
    // than the whole picture, and the fixed pivots far from it stay as they are.
    void onlyWhatChangesIsRedrawn() {
        Mechanism m = Load(TAVOLIN_EXAMPLES_DIR "/six_bar.KMA");
        QtSurface s(QSize(1200, 700));
        s.setRegionRedraw(true);
        tavolin::ViewRect v;
        QVERIFY(tavolin::AutoFitView(m, 1200.0 / 700, v));
        tavolin::ApplyView(s, v);
        tavolin::RedrawMechanism(m, s);
        QCOMPARE(s.lastChange().boundingRect(), QRect(0, 0, 1200, 700));
        tavolin::RedrawMechanism(m, s);
        QVERIFY(s.lastChange().isEmpty());

        tavolin::BlinkBar(m, s, 1);
        const QRegion blink = s.lastChange();
        QVERIFY(!blink.isEmpty());
        tavolin::RedrawMechanism(m, s);
        // The blink cleared again, and nothing far from it.
        QVERIFY(!s.lastChange().isEmpty());
        QVERIFY(blink.boundingRect().adjusted(-32, -32, 32, 32).contains(s.lastChange().boundingRect()));

        tavolin::StepMotion(m);
        tavolin::RedrawMechanism(m, s);
        qint64 area = 0;
        for (const QRect& r : s.lastChange()) area += qint64(r.width()) * r.height();
        QVERIFY2(area < 1200 * 700 / 3, qPrintable(QString::number(area)));
    }

    // Drawing added over a picture, as the trajectory view adds one segment
    // per tick, is shown alone: the change reported is that segment's place.
    void aSegmentAddedRepaintsItsPlaceOnly() {
        QtSurface s(QSize(400, 400));
        s.setRegionRedraw(true);
        s.setScale(0, 100, 100, 0);
        s.clear();
        s.flush();
        s.setPenWidth(2);
        for (int k = 0; k < 20; ++k) {
            const double a = 0.3 * k, b = 0.3 * (k + 1);
            s.line(50 + 30 * std::cos(a), 50 + 30 * std::sin(a), 50 + 30 * std::cos(b),
                   50 + 30 * std::sin(b), colors::kRed);
            s.flush();
            const QRect changed = s.lastChange().boundingRect();
            QVERIFY2(changed.width() < 50 && changed.height() < 50,
                     qPrintable(QStringLiteral("%1x%2").arg(changed.width()).arg(changed.height())));
        }
    }

    // The extra drawing runs at the end of every whole picture and is part of
    // it: it is redrawn where it moves and stays where it does not.
    void extraDrawingIsPartOfThePicture() {
        QtSurface s(QSize(300, 200)), full(QSize(300, 200));
        s.setRegionRedraw(true);
        full.setRegionRedraw(false);
        double x = 50;
        auto extra = [&x](tavolin::Surface& on) {
            on.setPenWidth(3);
            on.line(x, 20, x, 80, colors::kYellow);
        };
        s.setExtraDrawing(extra);
        for (QtSurface* each : {&s, &full}) each->setScale(0, 200, 300, 0);
        for (int t = 0; t < 5; ++t) {
            x = 50 + 20 * t;
            for (QtSurface* each : {&s, &full}) {
                each->clear();
                each->setPenWidth(5);
                each->line(10, 100, 290, 100, colors::kGreen);
            }
            s.flush();
            extra(full);
            full.flush();
            QCOMPARE(FirstDifference(s.image(), full.image()), QPoint(-1, -1));
            if (t > 0) {
                // The old and the new place of the stroke, not the green bar's whole length.
                const QRect changed = s.lastChange().boundingRect();
                QVERIFY(changed.width() < 150);
            }
        }
    }

    // Drawing under the picture lies beneath what the picture draws where
    // they cross, is redrawn where it moves, leaves the picture's pen as it
    // was, and with nothing to draw changes no pixel; with and without region
    // redraw alike, against a surface that draws the same by hand.
    void underDrawingLiesBeneathThePicture() {
        for (const bool region : {true, false}) {
            QtSurface s(QSize(300, 200)), byHand(QSize(300, 200));
            s.setRegionRedraw(region);
            byHand.setRegionRedraw(false);
            double x = 50;
            bool shown = true;
            auto under = [&](tavolin::Surface& on) {
                if (!shown) return;
                on.setPenWidth(7);
                on.setDashStyle(DashStyle::Dash);
                on.setFillStyle(FillStyle::Solid);
                on.line(x, 20, x, 180, colors::kYellow);
            };
            s.setUnderDrawing(under);
            for (QtSurface* each : {&s, &byHand}) each->setScale(0, 200, 300, 0);
            for (int t = 0; t < 6; ++t) {
                x = 50 + 20 * t;
                shown = t < 4;
                for (QtSurface* each : {&s, &byHand}) {
                    each->setPenWidth(1);  // the last picture's bar left 9
                    each->clear();
                    if (each == &byHand) {
                        under(byHand);
                        byHand.setPenWidth(1);
                        byHand.setDashStyle(DashStyle::Solid);
                        byHand.setFillStyle(FillStyle::Transparent);
                    }
                    // The picture's own drawing: a ring with the pen a bare
                    // clear leaves, then a wide green bar.
                    each->circle(150, 100, 20, colors::kRed);
                    each->setPenWidth(9);
                    each->line(10, 100, 290, 100, colors::kGreen);
                }
                s.flush();
                byHand.flush();
                QCOMPARE(FirstDifference(s.image(), byHand.image()), QPoint(-1, -1));
                // Where they cross the green bar is on top; away from it the
                // yellow stroke shows (or, with nothing under, the background).
                const QImage& img = s.image();
                auto at = [&](double ux, double uy) { return img.pixel(s.toPixels(ux, uy).toPoint()); };
                QCOMPARE(at(x, 100), at(280, 100));
                QCOMPARE(at(x, 150) != at(290, 190), shown);
            }
        }
    }

    // Wide bars cut by the edge of the changed part are drawn there as a
    // full redraw draws them, bit for bit: the clip cuts their pixels, never
    // their shapes.
    void barsAcrossTheChangedPartAreDrawnWhole() {
        for (const qreal dpr : {1.0, 2.0}) {
            Pair p(QSize(300, 200), dpr);
            p.both([](QtSurface& s) { s.setScale(0, 200, 300, 0); });
            for (int t = 0; t < 4; ++t) {
                p.both([t](QtSurface& s) {
                    s.clear();
                    for (int k = 0; k < 12; ++k) {
                        s.setPenWidth(3 + k % 4);
                        const double a = 0.27 * k + 0.1;
                        s.line(150 - 140 * std::cos(a), 100 - 90 * std::sin(a), 150 + 140 * std::cos(a),
                               100 + 90 * std::sin(a), k % 2 ? colors::kYellow : colors::kGreen);
                    }
                    s.setPenWidth(2);
                    s.circle(120 + 10 * t, 110, 15, colors::kWhite);
                    s.flush();
                });
                if (t > 0) QVERIFY(p.region.lastChange().boundingRect().width() < 150);
                QCOMPARE(p.region.image(), p.full.image());
            }
        }
    }

    // The canvas repaints only the part of itself that changed.
    void canvasRepaintsTheChangedPart() {
        tavolin::CanvasWidget w;
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QRegion painted;
        struct Spy : QObject {
            QRegion* out;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) *out += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } spy;
        spy.out = &painted;
        auto& s = w.surface();
        s.setScale(0, 300, 400, 0);
        s.clear();
        s.setPenWidth(3);
        s.line(20, 20, 60, 60, colors::kGreen);
        s.flush();
        QCoreApplication::processEvents();
        w.installEventFilter(&spy);
        s.clear();
        s.line(20, 20, 60, 70, colors::kGreen);
        s.flush();
        QTRY_VERIFY(!painted.isEmpty());
        QVERIFY(painted.boundingRect().width() < 200);
        QVERIFY(painted.boundingRect().bottom() > 300 - 80);
        QCOMPARE(w.grab().toImage().convertToFormat(QImage::Format_RGB32),
                 s.image().convertToFormat(QImage::Format_RGB32));
    }

    // The window's own pixels (its backing store) show the picture, for a
    // canvas placed inside its window and repainted in parts.
    void theWindowShowsThePicture() {
        QWidget top;
        top.resize(460, 350);
        auto* w = new tavolin::CanvasWidget(&top);
        w->setGeometry(23, 17, 400, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        auto& s = w->surface();
        s.setScale(0, 300, 400, 0);
        for (int k = 0; k < 4; ++k) {
            s.clear();
            s.setPenWidth(3);
            s.line(20, 20, 60 + 40 * k, 70 + 10 * k, colors::kGreen);
            s.circle(200, 150 - 20 * k, 12, colors::kRed);
            s.flush();
            w->repaint();
            QPaintDevice* device = top.backingStore()->paintDevice();
            QCOMPARE(device->devType(), int(QInternal::Image));
            const QImage shown = static_cast<QImage*>(device)->copy(QRect(w->pos(), w->size()));
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                     s.image().convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestRegionRedraw)
#include "test_region_redraw.moc"
