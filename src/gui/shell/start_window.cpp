// The start-up splash.
#include "gui/shell/start_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "gui/common/main_layout.h"
#include "gui/shell/artwork.h"

namespace tavolin {

namespace {

// The seven character tiles along the bottom of the splash.
const QString kTileCharacters = QStringLiteral("机构运动学分析");
// Tiles stand 1050 twips apart, which is 70 pixels at 15 twips a pixel, so tiles 50 pixels wide
// leave gaps of 20. Both arrays are indexed together with the characters above, so all three must
// keep the same length.
const int kTileLefts[7] = {1500, 2550, 3600, 4650, 5700, 6750, 7800};
const int kTileTops[7] = {5422, 5430, 5426, 5422, 5430, 5426, 5422};

// A rectangle in twips on the splash's frame.
QRect Place(int left, int top, int width, int height) {
    // Callers that need just a position pass a zero width and height and take topLeft of the
    // result.
    return TwipsToPixels(QRect(left, top, width, height));
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Starts from the widget's current palette, so successive calls for different roles add up. The
// Window role shows only on widgets that fill their background.
void Colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

}  // namespace

// The main window is held through a QPointer, which turns null if that window is destroyed first.
StartWindow::StartWindow(QWidget* drawing, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), drawing_(drawing) {
    setObjectName(QStringLiteral("start"));
    setFixedSize(TwipsToPixels(10590), TwipsToPixels(6435));
    setAutoFillBackground(true);
    Colour(this, QPalette::Window, Qt::black);

    // Everything lies on one frame that fills the window, in the system's
    // window colour; places below are relative to it.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The frame runs from -120 to 6405 twips in a window 6435 high and is 15 twips narrower than
    // it, so thin black edges remain at the bottom and right. Children sit 120 twips higher in the
    // window than their own coordinates say.
    frame->setGeometry(Place(0, -120, 10575, 6525));
    frame->setAutoFillBackground(true);
    // Set explicitly, because the frame would otherwise inherit the black just given to the
    // window.
    Colour(frame, QPalette::Window, QGuiApplication::palette().color(QPalette::Window));

    QLabel* banner = Label(frame, "Label2", tr("        Orvane (一)"));
    QFont bannerFont(QStringLiteral("宋体"));
    bannerFont.setPointSizeF(18);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    banner->setAutoFillBackground(true);
    Colour(banner, QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    Colour(banner, QPalette::Window, QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    banner->move(Place(240, 90, 0, 0).topLeft());
    banner->adjustSize();

    QLabel* title = Label(frame, "Label1", QStringLiteral("  Tavolin"));
    QFont titleFont(QStringLiteral("楷体_GB2312"));
    titleFont.setPointSizeF(42);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAutoFillBackground(true);
    Colour(title, QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    Colour(title, QPalette::Window, Qt::white);
    title->setGeometry(Place(480, 1020, 8685, 885));

    QLabel* picture = Label(frame, "Picture1", QString());
    picture->setPixmap(QPixmap::fromImage(LinkagePicture(devicePixelRatioF())));
    picture->move(Place(1560, 2160, 0, 0).topLeft());
    picture->adjustSize();

    for (int i = 0; i < 7; ++i) {
        QLabel* tile = Label(frame, "", QString());
        // Replaces the empty name passed above. Numbering starts at 2 because the linkage picture
        // is Picture1, so the tiles run from Picture2 to Picture8.
        tile->setObjectName(QStringLiteral("Picture%1").arg(i + 2));
        tile->setPixmap(QPixmap::fromImage(CharacterTile(kTileCharacters.mid(i, 1), 50, devicePixelRatioF())));
        tile->move(Place(kTileLefts[i], kTileTops[i], 0, 0).topLeft());
        tile->adjustSize();
        tile->setVisible(true);
    }

    // The tiles are pictures of Chinese characters: an English window gives
    // their words as well, in a line just above them across their span.
    const QString tilesTitle = tr("机构运动学分析");
    // tr returns its source text when there is no translation, so equality means the tiles already
    // say it and no extra line is needed.
    if (tilesTitle != kTileCharacters) {
        QLabel* english = Label(frame, "Label3", tilesTitle);
        QFont englishFont(QStringLiteral("楷体_GB2312"));
        englishFont.setPointSizeF(14);
        englishFont.setBold(true);
        english->setFont(englishFont);
        Colour(english, QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
        english->setAlignment(Qt::AlignCenter);
        // The width is 7800 + 750 - 1500 = 7050 twips, from the left of the first tile to the
        // right of the last, 750 twips being one tile of 50 pixels. The box ends at 5300, above
        // the highest tile at 5422.
        english->setGeometry(Place(kTileLefts[0], 4800, kTileLefts[6] + 750 - kTileLefts[0], 500));
    }

    auto* enterButton = new QPushButton(tr("进 入"), frame);
    enterButton->setObjectName(QStringLiteral("Command1"));
    QFont buttonFont(QStringLiteral("楷体_GB2312"));
    buttonFont.setPointSizeF(14.25);
    buttonFont.setBold(true);
    enterButton->setFont(buttonFont);
    enterButton->setGeometry(Place(8880, 5520, 1335, 615));
    connect(enterButton, &QPushButton::clicked, this, &StartWindow::enter);

    // The splash sees every key before its controls (the button would take
    // Space and Enter for itself).
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // A plain QWidget takes no keyboard focus by default.
    setFocusPolicy(Qt::StrongFocus);
    placeOnScreen();
}

// Relies on the fixed size being set already. On a 1920 x 1080 screen a splash 706 wide goes to x
// = (1920 - 706) / 2 = 607 and y = 1080 / 6 = 180.
void StartWindow::placeOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + area.height() / 6);
}

void StartWindow::enter() {
    // Entering happens once; a second click or a key already handled does nothing.
    if (entered_) return;
    // Must be set before close, which runs closeEvent at once; with the flag still false that
    // would emit closedWithoutEntering.
    entered_ = true;
    close();
    if (drawing_) drawing_->show();
}

bool StartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Reporting the key as handled keeps it from the child widget, so the button is not
        // pressed as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Any key: the main window is shown first, then the splash goes.
void StartWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Auto-repeat or a second key may arrive after the first has entered.
    if (entered_) return;
    entered_ = true;
    if (drawing_) drawing_->show();
    close();
}

void StartWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Both ways of entering set the flag before closing, so the signal is left for a close that
    // came from elsewhere.
    if (!entered_) emit closedWithoutEntering();
}

}  // namespace tavolin
