// The curve window frame.
#include "gui/results/curve_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <cmath>

#include "gui/common/engine_texts.h"
#include "gui/common/close_on_deactivation.h"
#include "gui/common/text_fit.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/main_layout.h"
#include "gui/mainwindow/main_window.h"
#include "core/plots/curve_samples.h"
#include "core/plots/table_csv.h"
#include "gui/results/table_export.h"

namespace tavolin {

const char* const kTableShownCaption = QT_TRANSLATE_NOOP("tavolin::CurveWindow", "取消数值解");
const char* const kTableHiddenCaption = QT_TRANSLATE_NOOP("tavolin::CurveWindow", "数值解");

namespace {

QColor ToQColor(Color c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

void Paint(QLabel* swatch, Color c) {
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, ToQColor(c));
    pal.setColor(QPalette::WindowText, Qt::black);
    swatch->setPalette(pal);
}

QFont ButtonFont() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(12);
    return f;
}

// Chinese characters, which stand upright in a vertical legend.
bool HasCjk(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// A label one character wide whose text reads top to bottom, one character
// a row at the pitch of the font's size (a translated legend in letters, on
// its side).
class VerticalLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        if (!HasCjk(text())) {
            // Letters read top to bottom on their side, not stacked.
            p.translate(width(), 0);
            p.rotate(90);
            p.drawText(QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignVCenter, text());
            return;
        }
        const int pitch = QFontInfo(font()).pixelSize() + 1;
        const QString t = text();
        for (int i = 0; i < t.size(); ++i)
            p.drawText(QRect(0, i * pitch, width(), pitch), Qt::AlignHCenter | Qt::AlignVCenter,
                       t.mid(i, 1));
    }
};

}  // namespace

CurveWindow::CurveWindow(MainWindow& main, int element, const char* objectName,
                         const QRect& pictureTwips, int labelLeftTwips, Color pictureBackground,
                         bool sizable)
    : QWidget(&main, sizable ? Qt::Window : Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main),
      m_(main.model()),
      history_(main.Curves),
      element_(element),
      pictureTwips_(pictureTwips),
      labelLeft_(labelLeftTwips) {
    setObjectName(QString::fromLatin1(objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    // Another window of the program getting the focus unloads the window
    // (the colour dialog it opens itself does not count).
    new CloseOnDeactivation(this);

    picture_ = new CanvasWidget(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setCursor(Qt::ArrowCursor);
    // The plot moves as a whole every tick: it is drawn whole.
    picture_->setRegionRedraw(false);
    picture_->setGeometry(TwipsToPixels(pictureTwips));
    picture_->surface().setBackColor(pictureBackground);
    picture_->surface().resize(picture_->size(), devicePixelRatioF());
    // x 0 (left) to 70 (right), y 70 (top) to 0 (bottom).
    picture_->surface().setScale(0, 70, 70, 0);
    picture_->surface().clear();
    // A resize clears the picture; the plot is drawn again at once.
    connect(picture_, &CanvasWidget::resized, this, [this] {
        if (drawn_) redraw();
    });

    for (int k = 0; k < kValueLabelCount; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Lab_BZ(%1)").arg(k));
        KeepSize(l);  // placed and sized by the plot's scale
        l->hide();
        labels_[static_cast<std::size_t>(k)] = l;
    }

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &QTimer::timeout, this, &CurveWindow::tick);
}

CurveWindow::~CurveWindow() = default;

// ---- controls ----

QPushButton* CurveWindow::addButton(const char* name, const QString& caption, const QRect& twips) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(ButtonFont());
    b->setGeometry(TwipsToPixels(twips));
    b->setAutoDefault(false);
    return b;
}

void CurveWindow::addFrameButtons(const FrameButtons& b) {
    connect(addButton(b.more.name, tr("增加标注线"), b.more.twips), &QPushButton::clicked, this,
            [this] { plot_.moreGridLines(); });
    connect(addButton(b.fewer.name, tr("减少标注线"), b.fewer.twips), &QPushButton::clicked, this,
            [this] { plot_.fewerGridLines(); });
    connect(addButton(b.widen.name, tr("拉  宽"), b.widen.twips), &QPushButton::clicked, this,
            [this] { plot_.widen(); });
    connect(addButton(b.narrow.name, tr("变  窄"), b.narrow.twips), &QPushButton::clicked, this,
            [this] { plot_.narrow(); });
    connect(addButton(b.runPause.name, tr("运行/暂停"), b.runPause.twips), &QPushButton::clicked, this,
            [this] {
                if (timer_->isActive())
                    timer_->stop();
                else
                    timer_->start();
            });
    connect(addButton(b.close.name, tr("关闭"), b.close.twips), &QPushButton::clicked, this, [this] {
        timer_->stop();
        close();
    });
}

QLabel* CurveWindow::addSwatch(int channel, const char* name, Color initial, const QRect& twips) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipsToPixels(twips));
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    l->setLineWidth(1);
    l->setAutoFillBackground(true);
    Paint(l, initial);
    l->installEventFilter(this);
    swatches_[static_cast<std::size_t>(channel)] = l;
    plot_.Colors[static_cast<std::size_t>(channel)] = initial;
    return l;
}

QLabel* CurveWindow::addLegend(const char* name, const QString& text, const QRect& twips,
                               const QFont& font, bool vertical) {
    QLabel* l = vertical ? new VerticalLabel(text, this) : new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    QRect place = TwipsToPixels(twips);
    // A vertical legend in letters is turned on its side: as long as its text.
    if (vertical && !HasCjk(l->text()))
        place.setHeight(QFontMetrics(font).horizontalAdvance(l->text()) + 4);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    if (vertical) KeepSize(l);
    return l;
}

QPushButton* CurveWindow::addTableToggle(const char* name, const QRect& twips) {
    tableToggle_ = addButton(name, tr(kTableHiddenCaption), twips);
    connect(tableToggle_, &QPushButton::clicked, this, [this] {
        const bool show = !tableShown();
        table_->setVisible(show);
        tableToggle_->setText(tr(show ? kTableShownCaption : kTableHiddenCaption));
        tableToggled(show);
    });
    return tableToggle_;
}

void CurveWindow::addTable(const QRect& twips) {
    table_ = new QPlainTextEdit(this);
    table_->setObjectName(QStringLiteral("Text1"));
    table_->setGeometry(TwipsToPixels(twips));
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setLineWrapMode(QPlainTextEdit::NoWrap);
    table_->hide();
    table_->raise();  // it lies over the right part of the plot
    AddTableCsvExport(this, table_, main_.prompt(), [this](const ResultTable& t) {
        const int e = CurveElement();
        // The element as the windows name it; the file keeps its own name.
        const std::string name = t.Angular ? (m_.Bars.inUse(e) ? m_.Bars[e].Name : std::string())
                                           : (m_.Points.inUse(e) ? m_.Points[e].Name : std::string());
        return ElementDisplayName(name).toStdString();
    }, m_, stamps_);
}

bool CurveWindow::tableShown() const { return table_ && !table_->isHidden(); }

void CurveWindow::tableToggled(bool) {}

void CurveWindow::setTableText(const QString& text) {
    if (table_) table_->setPlainText(text);
    stamps_.clear();
}

void CurveWindow::appendTableLine(const std::string& line) {
    if (!table_) return;
    // The line starts with a carriage return and line feed: one new line of
    // the text box.
    QString text = QString::fromStdString(line);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor c(table_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    stamps_.add(m_);
    table_->verticalScrollBar()->setValue(table_->verticalScrollBar()->maximum());
}

// ---- life ----

void CurveWindow::load() {
    timer_->setInterval(main_.timer(1)->interval());
    history_.CurveSampleIndex = 0;
    plot_.GridLineCount = 5;
    plot_.PlotOriginX = 0;
    plot_.PlotOriginY = 35;
    plot_.PlotStepX = kNarrowestPlotStep;
    plot_.HistoryWrapped = false;
    // No step chosen yet (none planned, or the animation paused, which drops
    // the step): the fastest driver turns one degree per tick. The gear
    // window takes the same care: watch state is open to a paused animation,
    // and a window whose step is 0 would never move its gear.
    if (m_.TimeStep < 1e-6) main_.engine().setTimeStep(m_, 1.0);
    timer_->start();
}

void CurveWindow::tick() {
    // A frame that failed to assemble is no sample: on a reversal the plot
    // and its slot stay as they are for this tick, and the table lists only
    // frames that assembled.
    const bool stored = FrameIsData(m_);
    if (stored) {
        history_.store(sample());
        afterStore();
    }
    if (m_.AssemblyFailed) {
        timer_->stop();
        return;
    }
    main_.Timer1_Timer();
    if (stored) {
        newest_ = history_.slot();
        redraw();
        plot_.advanced(history_.advance());
    }
    if (FrameIsData(m_)) afterAdvance();
}

void CurveWindow::redraw() {
    drawn_ = true;
    DrawCurvePlot(picture_->surface(), history_, plot_, newest_);
    const std::vector<ValueLabel> captions =
        ValueLabels(plot_.Max, plot_.GridLineCount, pictureTwips_.top(), pictureTwips_.height());
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        QLabel* l = labels_[k];
        if (k >= captions.size()) {
            l->hide();
            continue;
        }
        l->setText(QString::fromStdString(captions[k].Caption));
        l->setGeometry(TwipsToPixels(QRect(labelLeft_, static_cast<int>(std::lround(captions[k].Top)),
                                           kValueLabelWidth, kValueLabelHeight)));
        l->show();
    }
}

void CurveWindow::chooseSwatchColor(int channel) {
    main_.prompt().chooseColor(this, chosenColor_);
    // Black (0) is never applied; a cancelled dialog applies the colour last
    // chosen here again.
    if (chosenColor_ == 0) return;
    plot_.Colors[static_cast<std::size_t>(channel)] = chosenColor_;
    Paint(swatches_[static_cast<std::size_t>(channel)], chosenColor_);
}

bool CurveWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int c = 0; c < 3; ++c) {
            if (watched != swatches_[static_cast<std::size_t>(c)]) continue;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) chooseSwatchColor(c);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CurveWindow::closeEvent(QCloseEvent* event) {
    timer_->stop();
    if (!unloaded_) {
        unloaded_ = true;
        history_.clear();
    }
    event->accept();
}

void CurveWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    move(x(), 0);
}

}  // namespace tavolin
