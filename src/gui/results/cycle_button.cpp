// The result windows' cycle diagram button.
#include "gui/results/cycle_button.h"

#include <QPainter>
#include <QRegularExpression>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

#include "gui/common/main_layout.h"
#include "gui/results/cycle_window.h"

namespace tavolin {

namespace {

// A push button whose caption runs down a narrow strip: Chinese one
// character a row, a Latin caption ("Cycle Diagram") turned a quarter round
// to read from top to bottom. Either way the font shrinks until the whole
// caption fits inside the button's frame, so that none of it is cut.
class VerticalButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        const QString t = text();
        const QRect inside = rect().adjusted(3, 6, -3, -6);
        if (t.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) {
            p.setFont(VerticalCaptionFont(font(), t, inside.size(), false));
            const int pitch = QFontInfo(p.font()).pixelSize() + 2;
            const int top = (height() - pitch * static_cast<int>(t.size())) / 2;
            for (int i = 0; i < t.size(); ++i)
                p.drawText(QRect(0, top + i * pitch, width(), pitch), Qt::AlignCenter, t.mid(i, 1));
            return;
        }
        p.setFont(VerticalCaptionFont(font(), t, inside.size(), true));
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(90);
        p.drawText(QRectF(-inside.height() / 2.0, -inside.width() / 2.0, inside.height(), inside.width()),
                   Qt::AlignCenter, t);
    }
};

}  // namespace

QFont VerticalCaptionFont(const QFont& font, const QString& caption, QSize inside, bool turned) {
    QFont f = font;
    auto fits = [&](const QFont& g) {
        const QFontMetrics m(g);
        if (turned) return m.horizontalAdvance(caption) <= inside.height() && m.height() <= inside.width();
        const int pitch = QFontInfo(g).pixelSize() + 2;
        int widest = 0;
        for (int i = 0; i < caption.size(); ++i) widest = std::max(widest, m.horizontalAdvance(caption.mid(i, 1)));
        return pitch * caption.size() <= inside.height() && widest <= inside.width();
    };
    for (int px = QFontInfo(f).pixelSize(); px > 6 && !fits(f); --px) f.setPixelSize(px - 1);
    return f;
}

QPushButton* AddCycleButton(QWidget* window, MainWindow& main, const QRect& twips, bool vertical,
                            const std::vector<CycleChannel>& channels) {
    const QString caption = QObject::tr("运动线图");
    QPushButton* b = vertical ? new VerticalButton(caption, window) : new QPushButton(caption, window);
    b->setObjectName(QStringLiteral("Cmd_XianTu"));
    b->setGeometry(TwipsToPixels(twips));
    b->setAutoDefault(false);
    b->setToolTip(QObject::tr("这个构件在一个运动周期中的运动线图"));
    QObject::connect(b, &QPushButton::clicked, window, [window, &main, channels] {
        CycleWindow::open(main, channels);
        window->close();
    });
    b->raise();
    return b;
}

}  // namespace tavolin
