// A curve's wide segments drawn as one shape, as the curve windows and the
// trajectories draw them: column by column or row by row (the canvas redraws
// a part of its picture row by row), within a clip, and against QPainter's
// round-capped polyline.
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

#include <QPainter>

#include "gui/canvas/raster.h"

using tavolin::Color;
using tavolin::RasterTarget;
using tavolin::SpanMask;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Curves of every kind the plots and trajectories draw, in device pixels.
std::vector<QLineF> Curve(int which, QSize size) {
    std::vector<QPointF> p;
    const double w = size.width(), h = size.height();
    switch (which) {
    case 0:  // a history: 720 samples across the picture, steep in places
        for (int j = 0; j <= 720; ++j)
            p.emplace_back(w * j / 720.0, h / 2 + 0.4 * h * std::cos(4 * kPi * j / 360.0 + 0.3));
        break;
    case 1:  // a trajectory: a loop of longer segments in every direction
        for (int j = 0; j <= 90; ++j) {
            const double t = 2 * kPi * j / 90;
            p.emplace_back(w / 2 + 0.37 * w * std::cos(t) + 13.3 * std::cos(3 * t),
                           h / 2 + 0.31 * h * std::sin(2 * t) + 0.1);
        }
        break;
    default:  // flat, vertical, repeated points and a part beyond the picture
        p = {{10.25, 20.5}, {200.5, 20.5}, {200.5, 20.5}, {200.5, 180.75}, {30.1, 181.4},
             {-40, 120}, {w + 30, 60.3}, {w / 3, h + 25}, {w / 3 + 0.2, 5.6}};
        break;
    }
    std::vector<QLineF> lines;
    for (std::size_t k = 1; k < p.size(); ++k) lines.emplace_back(p[k - 1], p[k]);
    return lines;
}

QImage Patterned(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x * y) & 0xFF, (255 - x + y * 5) & 0xFF));
    return img;
}

QImage Union(const std::vector<QLineF>& lines, double width, QSize size, const SpanMask* spans,
             QRect clip = QRect()) {
    QImage img = Patterned(size);
    RasterTarget t(img);
    if (!clip.isNull()) t.clip = clip;
    t.spans = spans;
    std::vector<std::uint16_t> scratch;
    tavolin::FillSegmentsUnion(t, lines.data(), static_cast<int>(lines.size()), width, 0x2060C0, scratch);
    return img;
}

int StrongDifferences(const QImage& a, const QImage& b) {
    int strong = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (m > 64) ++strong;
        }
    return strong;
}

}  // namespace

class TestCurveShapes : public QObject {
    Q_OBJECT

private slots:
    void aCurveIsTheSameShapeByColumnsAndByRows_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("width");
        for (double width : {2.0, 3.0, 4.0, 8.0}) {
            QTest::newRow(qPrintable(QStringLiteral("history %1").arg(width))) << 0 << width;
            QTest::newRow(qPrintable(QStringLiteral("trajectory %1").arg(width))) << 1 << width;
            QTest::newRow(qPrintable(QStringLiteral("odd segments %1").arg(width))) << 2 << width;
        }
    }
    void aCurveIsTheSameShapeByColumnsAndByRows() {
        QFETCH(int, which);
        QFETCH(double, width);
        const QSize size(467, 301);
        const std::vector<QLineF> lines = Curve(which, size);
        // A span mask over the whole picture takes the row-wise pass.
        SpanMask all;
        all.bandHeight = size.height();
        all.first = {0, 1};
        all.runs = {{0, size.width() - 1}};
        const QImage byColumns = Union(lines, width, size, nullptr);
        QVERIFY(byColumns != Patterned(size));
        QCOMPARE(Union(lines, width, size, &all), byColumns);
        // Drawn within a clip, the same pixels there and none outside.
        const QRect clip(97, 40, 151, 203);
        const QImage clipped = Union(lines, width, size, nullptr, clip);
        const QImage plain = Patterned(size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(clipped.pixel(x, y), clip.contains(x, y) ? byColumns.pixel(x, y) : plain.pixel(x, y));
    }

    // The shape against QPainter's round-capped, round-joined polyline:
    // they differ only faintly along the edges.
    void aCurveLooksLikeQPaintersPolyline() {
        const QSize size(467, 301);
        for (int which = 0; which < 3; ++which) {
            const std::vector<QLineF> lines = Curve(which, size);
            const QImage lean = Union(lines, 2, size, nullptr);
            QImage plain = Patterned(size);
            QPainter p(&plain);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF poly;
            for (const QLineF& l : lines) poly << l.p1();
            poly << lines.back().p2();
            p.drawPolyline(poly);
            p.end();
            QVERIFY2(StrongDifferences(lean, plain) <= 40, qPrintable(QString::number(which)));
        }
    }
};

QTEST_MAIN(TestCurveShapes)
#include "test_curve_shapes.moc"
