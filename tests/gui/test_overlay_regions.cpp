// The overlays in the canvas's region redraw: every overlay on, drawn as the
// extra drawing of each picture, tick after tick of the animation, gives the
// picture a full redraw gives, pixel for pixel, and so does a free-body
// diagram drawn from each frame's forces; a picture that did not change
// redraws nothing; without region redraw the extra drawing is drawn too; and
// with every overlay off the picture is the mechanism's alone.
#include <QtTest>

#include <cstring>
#include <string>

#include "core/analysis/engine.h"
#include "core/analysis/forces.h"
#include "core/drawing/free_body.h"
#include "core/drawing/group_diagram.h"
#include "core/drawing/overlays.h"
#include "core/drawing/render.h"
#include "core/drawing/view_scale.h"
#include "gui/canvas/qt_surface.h"
#include "core/model/mechanism_file.h"

using namespace tavolin;

namespace {

Mechanism Load(const char* name) {
    Mechanism m;
    const FileResult r = LoadMechanism(m, std::string(TAVOLIN_EXAMPLES_DIR "/") + name);
    if (!r.Ok) qFatal("cannot load %s: %s", name, r.Error.c_str());
    ResetAnalysis(m);
    PlanMotion(m);
    SetTimeStep(m, 1.0);
    return m;
}

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width()) * 4))
            return false;
    return true;
}

OverlaySettings Everything(const Mechanism& m, int bar) {
    OverlaySettings o;
    o.Velocities = o.Accelerations = o.AccelerationParts = true;
    o.BarCentres = o.LoopCentres = o.VelocityPolygon = true;
    o.SelectedBar = bar;
    SettleOverlayScales(m, o);
    return o;
}

}  // namespace

class TestOverlayRegions : public QObject {
    Q_OBJECT

private slots:
    void regionRedrawWithOverlaysEqualsFullRedraw_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("bar");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("crank-rocker") << "crank_rocker.KMA" << 2 << qreal(1);
        QTest::newRow("slider-crank") << "offset_slider_crank.KMA" << 3 << qreal(1);
        QTest::newRow("quick return, two device pixels") << "quick_return.KMA" << 1 << qreal(2);
        QTest::newRow("six-bar") << "six_bar.KMA" << 2 << qreal(1);
    }
    void regionRedrawWithOverlaysEqualsFullRedraw() {
        QFETCH(QString, file);
        QFETCH(int, bar);
        QFETCH(qreal, dpr);
        Mechanism m = Load(file.toLatin1().constData());
        const OverlaySettings o = Everything(m, bar);
        const QSize size(640, 420);
        QtSurface region(size, dpr), full(size, dpr);
        region.setRegionRedraw(true);
        full.setRegionRedraw(false);
        ViewRect v;
        QVERIFY(AutoFitView(m, double(size.width()) / size.height(), v));
        for (QtSurface* s : {&region, &full}) {
            s->setBackColor(0x0A246A);
            ApplyView(*s, v);
        }
        // The overlays as each picture's extra drawing, with and without the
        // region redraw.
        for (QtSurface* s : {&region, &full})
            s->setExtraDrawing([&](Surface& target) { DrawOverlays(m, o, target); });
        for (int tick = 0; tick < 90; ++tick) {
            RedrawMechanism(m, region);
            RedrawMechanism(m, full);
            QVERIFY2(SamePixels(region.image(), full.image()), qPrintable(QString::number(tick)));
            StepMotion(m);
        }
        // The same frame again: nothing of the picture changes.
        RedrawMechanism(m, region);
        RedrawMechanism(m, region);
        QVERIFY(region.lastChange().isEmpty());
    }

    // The free-body diagram of the press's rod and ram drawn as the extra
    // drawing from each frame's forces: its arrows, labels and corner move
    // tick by tick, and the region redraw still gives the full picture.
    void regionRedrawWithTheFreeBodyDiagramEqualsFullRedraw() {
        Mechanism m = Load("press_slider_crank.KMA");
        const ForceAnalysis fa(m, m.Dyn);
        QVERIFY(fa.ok());
        const QSize size(640, 420);
        QtSurface region(size), full(size);
        region.setRegionRedraw(true);
        full.setRegionRedraw(false);
        ViewRect v;
        QVERIFY(AutoFitView(m, double(size.width()) / size.height(), v));
        double perCell = 0;
        FreeBodyDiagram d;
        for (QtSurface* s : {&region, &full}) {
            s->setBackColor(0x0A246A);
            ApplyView(*s, v);
            s->setExtraDrawing([&](Surface& target) { DrawFreeBody(d, perCell, FreeBodyTexts{}, target); });
        }
        for (int tick = 0; tick < 120; ++tick) {
            d = DiagramOf(m, fa.freeBody(m, fa.groupOf({ForceElementKind::Bar, 3}), fa.solve(m)));
            QVERIFY(!d.Forces.empty());
            perCell = FitNewtonsPerCell(d, perCell);
            RedrawMechanism(m, region);
            RedrawMechanism(m, full);
            QVERIFY2(SamePixels(region.image(), full.image()), qPrintable(QString::number(tick)));
            StepMotion(m);
        }
    }

    // Without region redraw the extra drawing is the same as drawing the
    // overlays after the mechanism by hand.
    void fullRedrawDrawsTheExtraDrawingToo() {
        const Mechanism m = Load("offset_slider_crank.KMA");
        const OverlaySettings o = Everything(m, 3);
        const QSize size(500, 400);
        QtSurface hooked(size), byHand(size);
        ViewRect v;
        QVERIFY(AutoFitView(m, 1.25, v));
        for (QtSurface* s : {&hooked, &byHand}) {
            s->setRegionRedraw(false);
            s->setBackColor(0x0A246A);
            ApplyView(*s, v);
        }
        hooked.setExtraDrawing([&](Surface& s) { DrawOverlays(m, o, s); });
        RedrawMechanism(m, hooked);
        RedrawMechanism(m, byHand);
        DrawOverlays(m, o, byHand);
        byHand.flush();
        QVERIFY(SamePixels(hooked.image(), byHand.image()));
    }

    void overlaysOffLeaveTheMechanismAlone() {
        const Mechanism m = Load("crank_rocker.KMA");
        const QSize size(500, 400);
        QtSurface plain(size), hooked(size);
        ViewRect v;
        QVERIFY(AutoFitView(m, 1.25, v));
        for (QtSurface* s : {&plain, &hooked}) {
            s->setRegionRedraw(true);
            s->setBackColor(0x0A246A);
            ApplyView(*s, v);
        }
        const OverlaySettings off;
        hooked.setExtraDrawing([&](Surface& s) { DrawOverlays(m, off, s); });
        RedrawMechanism(m, plain);
        RedrawMechanism(m, hooked);
        QVERIFY(SamePixels(plain.image(), hooked.image()));
    }
};

QTEST_MAIN(TestOverlayRegions)
#include "test_overlay_regions.moc"
