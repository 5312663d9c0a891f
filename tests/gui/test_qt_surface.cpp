// The Qt surface on real pixels: the user coordinate system with y up, the
// direction of arcs and pies, and the lean drawing (circle sprites, wide lines
// as flat bands with end discs, large rings and one-colour pies rasterised
// straight into the image) against plain QPainter drawing of the same
// primitives.
#include <QtTest>

#include <cmath>
#include <functional>

#include "core/drawing/render.h"
#include "gui/canvas/qt_surface.h"
#include "recording_surface.h"
#include "sample_mechanisms.h"

using tavolin::Color;
using tavolin::FillStyle;
using tavolin::QtSurface;
namespace colors = tavolin::colors;

namespace {

constexpr double kPi = 3.14159265358979323846;

QRgb Rgb(Color c) { return static_cast<QRgb>(c) | 0xFF000000u; }

// Colour of the image pixel under user point (x, y).
QRgb At(QtSurface& s, double x, double y) {
    const QPointF p = s.toPixels(x, y);
    const QImage& img = s.image();
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(static_cast<int>(p.x() * dpr), static_cast<int>(p.y() * dpr)) | 0xFF000000u;
}

// How two pictures of the same drawing differ: the largest channel difference
// and the number of pixels differing by more than a quarter of the range.
struct Difference {
    int largest = 0;
    int strong = 0;
    double mean = 0;
};

// The shapes a lean picture draws otherwise than QPainter does.
enum Shapes { kSame = 0, kSprites = 1, kRings = 2, kPies = 4, kBands = 8 };

// How far apart, in levels of 255, a pixel of a lean picture may lie from the
// plain one, from what each side is known to do with a shape of at most
// `radius` device pixels:
// - QPainter flattens a curve into chords that run within a quarter pixel
//   inside it (its raster engine's curve threshold), and builds a circle from
//   four cubic curves, which stray up to 2.7e-4 of the radius outside it;
// - its stroker offsets a curve (a pie's arc) to within a quarter pixel
//   before that;
// - a sprite is QPainter's own circle placed to a quarter pixel, up to an
//   eighth of a pixel from the centre asked for;
// - the rings and pies cover a pixel by how far its centre lies inside the
//   shape, over a ramp one pixel wide, where QPainter takes the area: at most
//   0.043 apart, for an edge at 45 degrees ((sqrt 2 - 1)^2 / 4);
// - a wide line's flat band and its end discs meet along the band's edges
//   near each end and both blend there, where the stroke blends once: a
//   pixel half covered by each takes 3/4 instead of 1/2, a quarter of the
//   range more at most (a (1 - a) at a = 1/2);
// - each side rounds its blend to a level.
// An edge displaced by e pixels changes a pixel across it by up to 255 e.
int LevelsApart(int shapes, double radius) {
    if (shapes == kSame) return 0;
    const double flattened = 0.25 + 2.7e-4 * radius;
    const double ramp = 0.043;
    double apart = 0;
    if (shapes & kSprites) apart = std::max(apart, 0.25 + 0.125);  // two flattenings, one shifted
    if (shapes & kRings) apart = std::max(apart, flattened + ramp);
    if (shapes & kPies) apart = std::max(apart, 0.25 + flattened + ramp);
    if (shapes & kBands) apart += 0.25;
    return static_cast<int>(std::ceil(255 * apart)) + 2;
}

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) {
        d.largest = 256;
        return d;
    }
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int m = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])),
                                    std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            d.largest = std::max(d.largest, m);
            if (m > 64) ++d.strong;
            sum += m;
        }
    }
    d.mean = sum / (double(a.width()) * a.height());
    return d;
}

// Draws lean at the given pixel density, and plainly on an image of as many
// plain pixels as the lean one has device pixels, with pens made as much wider
// (`draw` multiplies its pen widths by its second argument). Returns both
// pictures, pixel for pixel comparable.
std::pair<QImage, QImage> LeanAndPlain(QSize size, int dpr, double x1, double y1, double x2, double y2,
                                       const std::function<void(QtSurface&, int)>& draw) {
    QImage out[2];
    for (int lean = 0; lean < 2; ++lean) {
        QtSurface s(lean ? size : size * dpr, lean ? dpr : 1);
        s.setLeanDrawing(lean == 1);
        s.setBackColor(0x000000);
        s.setScale(x1, y1, x2, y2);
        s.clear();
        draw(s, lean ? 1 : dpr);
        s.flush();
        out[lean] = s.image().copy();
        out[lean].setDevicePixelRatio(1);
    }
    return {out[1], out[0]};
}

}  // namespace

class TestQtSurface : public QObject {
    Q_OBJECT

private slots:
    // With y1 > y2 the user y axis points up: a point near the user top-left
    // corner lands near the image's top-left corner.
    void userCoordinatesHaveYUp() {
        QtSurface s(QSize(200, 100));
        s.setScale(-10, 20, 30, 0);  // 5 pixels per unit
        QCOMPARE(s.toPixels(-10, 20), QPointF(0, 0));
        QCOMPARE(s.toPixels(30, 0), QPointF(200, 100));
        QCOMPARE(s.toPixels(0, 15), QPointF(50, 25));
        QCOMPARE(s.toUser(QPointF(50, 25)), QPointF(0, 15));
        QCOMPARE(s.scaleWidth(), 40.0);
        QCOMPARE(s.scaleHeight(), -20.0);

        s.setBackColor(colors::kWhite);
        s.clear();
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(colors::kRed);
        s.circle(0, 15, 2, colors::kRed);
        s.flush();
        QCOMPARE(At(s, 0, 15), Rgb(colors::kRed));
        QCOMPARE(At(s, 0, 5), Rgb(colors::kWhite));  // the mirror image below
    }

    // A pie from angle 0 to a quarter turn covers the quadrant above and to
    // the right of its centre on the screen, whichever way it is drawn.
    void pieRunsCounterClockwiseWithYUp() {
        for (bool lean : {true, false}) {
            QtSurface s(QSize(200, 200));
            s.setLeanDrawing(lean);
            s.setScale(0, 100, 100, 0);
            s.setBackColor(colors::kBlack);
            s.clear();
            s.setPenWidth(2);
            s.setFillStyle(FillStyle::Solid);
            s.setFillColor(colors::kYellow);
            s.arc(50, 50, 30, -1e-8, -kPi / 2, colors::kYellow);
            s.flush();
            const QByteArray what = lean ? "lean" : "plain";
            QVERIFY2(At(s, 60, 60) == Rgb(colors::kYellow), what);   // up and right
            QVERIFY2(At(s, 60, 40) == Rgb(colors::kBlack), what);    // down and right
            QVERIFY2(At(s, 40, 60) == Rgb(colors::kBlack), what);    // up and left
            QVERIFY2(At(s, 40, 40) == Rgb(colors::kBlack), what);
            QVERIFY2(At(s, 50 + 28 * std::cos(0.7), 50 + 28 * std::sin(0.7)) == Rgb(colors::kYellow), what);
            QVERIFY2(At(s, 50 + 33 * std::cos(0.7), 50 + 33 * std::sin(0.7)) == Rgb(colors::kBlack), what);
        }
    }

    // An arc without radii (positive angles) runs counter-clockwise too: from
    // 0 to a quarter turn it passes above and right of the centre only.
    void openArcRunsCounterClockwise() {
        QtSurface s(QSize(200, 200));
        s.setScale(0, 100, 100, 0);
        s.setBackColor(colors::kBlack);
        s.clear();
        s.setPenWidth(3);
        s.arc(50, 50, 30, 0, kPi / 2, colors::kGreen);
        s.flush();
        const double c = 30 * std::cos(kPi / 4);
        QCOMPARE(At(s, 50 + c, 50 + c), Rgb(colors::kGreen));
        QCOMPARE(At(s, 50 + c, 50 - c), Rgb(colors::kBlack));
        QCOMPARE(At(s, 50 - c, 50 + c), Rgb(colors::kBlack));
        QCOMPARE(At(s, 50, 50), Rgb(colors::kBlack));  // no radius drawn
    }

    // Every kind of primitive, lean and plain, at the scale of the canvas:
    // the pictures agree but for antialiased edge pixels, each within what
    // the shapes drawn otherwise (and the largest of them, in logical pixels
    // to the outer edge of its outline) can make of it.
    void leanPrimitivesMatchPlainOnes_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("dpr");
        QTest::addColumn<int>("shapes");
        QTest::addColumn<double>("radius");
        const struct {
            const char* name;
            int shapes;
            double radius;
        } cases[] = {
            {"wide lines", kSprites | kBands, 4},
            {"thin and dotted lines", kSame, 0},
            {"dots", kSprites, 4},
            {"discs", kSprites, 14},
            {"circles", kSprites | kRings, 58},
            {"large circle", kRings, 204},
            {"pies", kPies, 37},
            {"wide pie", kSame, 0},  // more than a half turn: QPainter's
            {"open arc", kSame, 0},
            {"far beyond the image", kSprites | kBands, 9},
            {"more sizes than the sprite cache holds", kSprites | kRings, 68},
        };
        for (int i = 0; i < 11; ++i) {
            const auto& c = cases[i];
            QTest::newRow(c.name) << i << 1 << c.shapes << c.radius;
            QTest::newRow(QByteArray(c.name) + " at twice the pixel density") << i << 2 << c.shapes << c.radius;
        }
    }
    void leanPrimitivesMatchPlainOnes() {
        QFETCH(int, which);
        QFETCH(int, dpr);
        QFETCH(int, shapes);
        QFETCH(double, radius);
        auto draw = [which](QtSurface& s, int k) {
            const Color palette[] = {colors::kGreen, colors::kYellow, colors::kMagenta, 0xC04000};
            for (int i = 0; i < 24; ++i) {
                const double x = 20 + (i * 37) % 360 + 0.37 * i, y = 20 + (i * 53) % 260 + 0.21 * i;
                const double a = 0.41 * i;
                const Color c = palette[i % 4];
                s.setPenWidth((2 + i % 4 * 2) * k);  // 2, 4, 6, 8
                switch (which) {
                case 0:
                    s.line(x, y, x + 60 * std::cos(a), y + 60 * std::sin(a), c);
                    break;
                case 1:
                    s.setPenWidth(k);
                    s.setDashStyle(i % 2 ? tavolin::DashStyle::Dot : tavolin::DashStyle::Solid);
                    s.line(x, y, x + 60 * std::cos(a), y + 60 * std::sin(a), c);
                    break;
                case 2:
                    s.line(x, y, x, y, c);
                    s.circle(x + 20, y, 0, c);
                    break;
                case 3:
                    s.setFillStyle(FillStyle::Solid);
                    s.setFillColor(colors::kRed);
                    s.circle(x, y, 8 + i % 3, c);
                    break;
                case 4:
                    s.setFillStyle(FillStyle::Transparent);
                    s.circle(x, y, 8 + 2 * i, c);
                    break;
                case 5:
                    s.setFillStyle(FillStyle::Transparent);
                    if (i < 3) s.circle(200, 150, 120 + 40 * i, c);
                    break;
                case 6:
                    s.setFillStyle(FillStyle::Solid);
                    s.setFillColor(c);
                    s.arc(x, y, 10 + i, -(a + 1e-8), -(a + 0.1 + 0.13 * i), c);
                    break;
                case 7:
                    // More than a half turn, and outline and fill in different colours.
                    s.setFillStyle(FillStyle::Solid);
                    s.setFillColor(i % 2 ? c : colors::kWhite);
                    s.arc(x, y, 15, -(a + 1e-8), -(a + 4.0), c);
                    break;
                case 8:
                    s.arc(x, y, 20, a, a + 2, c);
                    break;
                case 9:
                    // Zoomed far in: lines from far outside across the image,
                    // symbols far outside it.
                    s.line(-1e7, y - 1e7 * std::sin(a) / 50, 1e7, y + 1e7 * std::sin(a) / 50, c);
                    s.line(x, y, x + 1e9 * std::cos(a), y + 1e9 * std::sin(a), c);
                    s.setFillStyle(FillStyle::Solid);
                    s.circle(1e12 * std::cos(a), 1e12, 5, c);
                    break;
                case 10:
                    // Hundreds of sprites of about 100 KB each overflow the
                    // cache, which is emptied and refilled on the way.
                    if (i == 0)
                        for (int k = 0; k < 700; ++k)
                            s.circle(200 + 0.1 * k, 150, 60 + 0.01 * k, palette[k % 4]);
                    break;
                }
            }
        };
        const auto [lean, plain] = LeanAndPlain(QSize(400, 300), dpr, 0, 300, 400, 0, draw);
        const Difference d = Compare(lean, plain);
        // A sprite half a pixel out, a lost end disc or a shape drawn in the
        // wrong place moves an edge by half a pixel or more.
        const int bound = LevelsApart(shapes, radius * dpr);
        qInfo("largest %d (at most %d), %d strong, mean %.4f", d.largest, bound, d.strong, d.mean);
        QVERIFY2(d.largest <= bound, qPrintable(QStringLiteral("%1 > %2").arg(d.largest).arg(bound)));
        // Faint edge differences add up where hundreds of circles crowd.
        QVERIFY(d.mean < (which == 10 ? 3.0 : 1.5));
    }

    // The redraw of whole mechanisms, lean and plain, full-screen size.
    void leanRedrawMatchesPlainRedraw_data() {
        QTest::addColumn<bool>("capacity");
        QTest::newRow("capacity") << true;
        QTest::newRow("classroom") << false;
    }
    void leanRedrawMatchesPlainRedraw() {
        QFETCH(bool, capacity);
        const auto sample =
            capacity ? tavolin::testing::CapacityMechanism() : tavolin::testing::ClassroomMechanism();
        const auto& v = sample.view;
        const auto [lean, plain] = LeanAndPlain(QSize(1920, 1080), 1, v.x1, v.y1, v.x2, v.y2,
                                                [&](QtSurface& s, int) { tavolin::RedrawMechanism(sample.m, s); });
        const Difference d = Compare(lean, plain);
        // The largest circle or pie drawn, to the outer edge of its outline.
        tavolin::testing::RecordingSurface rec;
        rec.setScale(v.x1, v.y1, v.x2, v.y2);
        tavolin::RedrawMechanism(sample.m, rec);
        double radius = 0;
        for (const auto& p : rec.primitives)
            if (p.kind == tavolin::testing::Primitive::Circle || p.kind == tavolin::testing::Primitive::Arc)
                radius = std::max(radius, p.r * 1920 / std::fabs(v.x2 - v.x1) + p.width / 2.0);
        const int bound = LevelsApart(kSprites | kRings | kPies | kBands, radius);
        qInfo("largest %d (at most %d), %d strong, mean %.4f", d.largest, bound, d.strong, d.mean);
        QVERIFY2(d.largest <= bound, qPrintable(QString::number(d.largest)));
        QVERIFY(d.mean < 0.6);
    }

    // Coordinates that are no numbers at all draw nothing and do no harm.
    void nonFiniteCoordinatesDrawNothing() {
        QtSurface s(QSize(100, 100));
        s.setScale(0, 100, 100, 0);
        s.setBackColor(colors::kBlack);
        s.clear();
        const double nan = std::nan(""), inf = INFINITY;
        s.setPenWidth(5);
        s.line(nan, 10, 50, 50, colors::kGreen);
        s.line(10, 10, inf, 50, colors::kGreen);
        s.circle(nan, nan, 3, colors::kRed);
        s.circle(inf, 10, 3, colors::kRed);
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(colors::kYellow);
        s.arc(nan, 50, 10, -1e-8, -1, colors::kYellow);
        s.arc(50, 50, inf, -1e-8, -1, colors::kYellow);
        s.arc(50, 50, 10, -1e-8, -nan, colors::kYellow);
        s.flush();
        const QImage& img = s.image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) QCOMPARE(img.pixel(x, y) | 0xFF000000u, 0xFF000000u);
    }

    // Cached sprites follow the zoom: after a change of scale the symbols are
    // drawn at their new size, not from the old cache entries.
    void spritesFollowTheScale() {
        QtSurface s(QSize(300, 300));
        s.setBackColor(colors::kBlack);
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(colors::kRed);
        for (double width : {300.0, 100.0}) {
            s.setScale(0, width, width, 0);
            s.clear();
            s.circle(width / 2, width / 2, width / 30, colors::kRed);  // 10 pixels either way
            s.circle(width / 2, width / 2, width / 10, colors::kRed);  // 30 pixels
            s.flush();
            const QImage& img = s.image();
            QCOMPARE(img.pixel(150 + 28, 150) | 0xFF000000u, Rgb(colors::kRed));
            QCOMPARE(img.pixel(150 + 33, 150) | 0xFF000000u, Rgb(colors::kBlack));
        }
    }
};

QTEST_MAIN(TestQtSurface)
#include "test_qt_surface.moc"
