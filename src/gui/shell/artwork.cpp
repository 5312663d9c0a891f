// The splash and About pictures, painted with QPainter.
#include "gui/shell/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <optional>

namespace tavolin {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);

// The intersection of the circles (a, ra) and (b, rb) to the left of the
// direction a -> b, on the screen (y down), when the circles meet.
std::optional<QPointF> CircleMeet(QPointF a, double ra, QPointF b, double rb) {
    const QPointF d = b - a;
    const double dist = std::hypot(d.x(), d.y());
    if (dist <= 0 || dist > ra + rb || dist < std::abs(ra - rb)) return std::nullopt;
    const double along = (ra * ra - rb * rb + dist * dist) / (2 * dist);
    const double across = std::sqrt(std::max(0.0, ra * ra - along * along));
    const QPointF u = d / dist;
    const QPointF left(u.y(), -u.x());  // to the left of a -> b with y down
    return a + u * along + left * across;
}

// The linkage's geometry in picture pixels (y down): a crank-rocker four-bar
// O1 A B O2 whose coupler carries the point E, and a second dyad B C O3.
struct Linkage {
    QPointF O1{62, 138}, O2{208, 138}, O3{384, 138};
    double crank = 38, coupler = 128, rocker = 104;  // O1A, AB, O2B (ground 146)
    double bc = 150, o3c = 100;
    double eAlong = 0.75, eUp = 50;  // E on the coupler: share of AB, and off it

    struct Pose {
        QPointF A, B, C, E;
    };

    std::optional<Pose> at(double crankAngle) const {
        Pose p;
        p.A = O1 + QPointF(std::cos(crankAngle), -std::sin(crankAngle)) * crank;
        const auto b = CircleMeet(p.A, coupler, O2, rocker);
        if (!b) return std::nullopt;
        p.B = *b;
        const QPointF ab = (p.B - p.A) / coupler;
        p.E = p.A + ab * (coupler * eAlong) + QPointF(ab.y(), -ab.x()) * eUp;
        const auto c = CircleMeet(p.B, bc, O3, o3c);
        p.C = c ? *c : p.B;
        return p;
    }
};

// The canvas's ground pivot: a red disc of radius r on two legs, a base 8r
// wide 4r below it and five hatching strokes under the base.
void GroundPivot(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kRed, 2));
    p.setBrush(kRed);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    const double x = c.x(), y = c.y();
    p.drawLine(QPointF(x - r, y), QPointF(x - 2 * r, y + 4 * r));
    p.drawLine(QPointF(x + r, y), QPointF(x + 2 * r, y + 4 * r));
    p.drawLine(QPointF(x - 4 * r, y + 4 * r), QPointF(x + 4 * r, y + 4 * r));
    for (int i = -4; i <= 4; i += 2)
        p.drawLine(QPointF(x - i * r, y + 4 * r), QPointF(x - (i + 1) * r, y + 5 * r));
}

void Joint(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kRed, 2));
    p.setBrush(kRed);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
}

// An empty picture of `size` logical pixels at `dpr` device pixels each; a
// painter on it works in logical pixels.
QImage Canvas(QSize size, qreal dpr) {
    if (dpr <= 0) dpr = 1;
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

}  // namespace

QImage LinkagePicture(qreal dpr) {
    QImage image = Canvas(QSize(kLinkagePictureWidth, kLinkagePictureHeight), dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const Linkage linkage;
    // The path of the coupler point over a whole turn of the crank.
    QPainterPath path;
    bool first = true;
    for (int deg = 0; deg <= 360; deg += 2) {
        const auto pose = linkage.at(deg * 3.1415926535898 / 180);
        if (!pose) continue;
        if (first) path.moveTo(pose->E);
        else path.lineTo(pose->E);
        first = false;
    }
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.drawPath(path);

    const auto pose = linkage.at(115 * 3.1415926535898 / 180);
    if (!pose) return image;
    const double r = 4;
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(linkage.O1, pose->A);
    p.drawLine(pose->A, pose->B);
    p.drawLine(linkage.O2, pose->B);
    p.drawLine(pose->A, pose->E);
    p.drawLine(pose->B, pose->E);
    p.drawLine(pose->B, pose->C);
    p.drawLine(linkage.O3, pose->C);
    for (QPointF ground : {linkage.O1, linkage.O2, linkage.O3}) GroundPivot(p, ground, r);
    for (QPointF joint : {pose->A, pose->B, pose->C, pose->E}) Joint(p, joint, r);
    return image;
}

QImage CharacterTile(const QString& character, int size, qreal dpr) {
    QImage image = Canvas(QSize(size, size), dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("隶书"));
    font.setPixelSize(size * 4 / 5);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, character);
    return image;
}

QImage ProgramIcon(int size, qreal dpr) {
    QImage image = Canvas(QSize(size, size), dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(0.5 * s, 0.5 * s, 31 * s, 31 * s), 6 * s, 6 * s);

    // Crank O1 A, coupler A B, rocker B O2, drawn in white on the tile.
    const QPointF o1(8 * s, 23 * s), a(6 * s, 13 * s), b(22 * s, 8 * s), o2(25 * s, 23 * s);
    p.setPen(QPen(Qt::white, 2.4 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o1, a);
    p.drawLine(a, b);
    p.drawLine(b, o2);
    p.drawLine(QPointF(3 * s, 27 * s), QPointF(29 * s, 27 * s));
    p.setPen(QPen(Qt::white, 1.2 * s));
    for (double x = 6; x <= 28; x += 4)
        p.drawLine(QPointF(x * s, 27 * s), QPointF((x - 2) * s, 30 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 80, 80));
    for (QPointF j : {o1, a, b, o2}) p.drawEllipse(j, 2.2 * s, 2.2 * s);
    return image;
}

}  // namespace tavolin
