// The result windows' cycle diagram button.
#include "gui/results/cycle_button.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "gui/common/main_layout.h"
#include "gui/results/cycle_window.h"

namespace tavolin {

namespace {

// A push button whose caption runs down, one character a row.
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
        const int pitch = QFontInfo(font()).pixelSize() + 2;
        const int top = (height() - pitch * static_cast<int>(t.size())) / 2;
        for (int i = 0; i < t.size(); ++i)
            p.drawText(QRect(0, top + i * pitch, width(), pitch), Qt::AlignCenter, t.mid(i, 1));
    }
};

}  // namespace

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
