// The trajectory window.
#include "gui/results/trajectory_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "gui/common/engine_texts.h"
#include "gui/common/close_on_deactivation.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/main_layout.h"
#include "gui/mainwindow/main_window.h"
#include "core/plots/curve_samples.h"
#include "gui/results/cycle_button.h"
#include "gui/results/result_windows.h"
#include "core/plots/table_csv.h"
#include "gui/results/table_export.h"

namespace tavolin {

namespace {

constexpr int kWidth = 7755, kHeight = 6405;
const QRect kPicture(120, 120, 6000, 6000);
const char* const kHeader = QT_TRANSLATE_NOOP("tavolin::TrajectoryWindow", "X坐标，Y坐标:");
const char* const kPathCaption = QT_TRANSLATE_NOOP("tavolin::TrajectoryWindow", "轨迹图");
const char* const kTableCaption = QT_TRANSLATE_NOOP("tavolin::TrajectoryWindow", "数值解");

}  // namespace

TrajectoryWindow::TrajectoryWindow(MainWindow& main, int point)
    : QWidget(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main),
      m_(main.model()),
      element_(point) {
    setObjectName(QStringLiteral("yundongguiji"));
    setWindowTitle(tr("运动轨迹图"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Another window of the program getting the focus unloads the window.
    new CloseOnDeactivation(this);
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    buildControls();

    // Load.
    table_->setPlainText(tr(kHeader));
    table_->hide();
    double x, y;
    PointPosition(m_, element_, x, y);
    path_.start(x, y);
    timer_->setInterval(main_.timer(1)->interval());
    QtSurface& s = picture_->surface();
    s.setPenColor(colors::kRed);
    s.setPenWidth(2);
    const Surface& canvas = main_.canvas()->surface();
    ApplyView(s, TrajectoryStartView(canvas.scaleLeft(), canvas.scaleTop(), canvas.scaleWidth(),
                                     canvas.scaleHeight()));
    s.clear();
    s.flush();
    // No step chosen yet (none planned, or the animation paused): the fastest
    // driver turns one degree per tick.
    if (m_.TimeStep < 1e-6) main_.engine().setTimeStep(m_, 1.0);
    timer_->start();
}

QPushButton* TrajectoryWindow::addButton(const char* name, const char* caption, const QRect& twips,
                                         bool songFont) {
    auto* b = new QPushButton(tr(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    if (songFont) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(10.5);
        b->setFont(f);
    }
    b->setGeometry(TwipsToPixels(twips));
    b->setAutoDefault(false);
    return b;
}

void TrajectoryWindow::buildControls() {
    picture_ = new CanvasWidget(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setCursor(Qt::ArrowCursor);
    picture_->setGeometry(TwipsToPixels(kPicture));
    picture_->surface().setBackColor(colors::kWhite);
    picture_->surface().resize(picture_->size(), devicePixelRatioF());
    connect(picture_, &CanvasWidget::mouseMoved, this,
            [this](double x, double y, int, int) { pictureMouseMoved(x, y); });

    table_ = new QPlainTextEdit(this);
    table_->setObjectName(QStringLiteral("Text1"));
    table_->setGeometry(TwipsToPixels(QRect(120, 120, 6012, 6012)));
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddTableCsvExport(this, table_, main_.prompt(), [this](const ResultTable&) {
        // The element as the windows name it; the file keeps its own name.
        return m_.Points.inUse(element_) ? ElementDisplayName(m_.Points[element_].Name).toStdString()
                                         : std::string();
    }, m_, stamps_);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &QTimer::timeout, this, &TrajectoryWindow::tick);

    connect(addButton("Command1", QT_TR_NOOP("停止/运动"), QRect(6360, 120, 1215, 495), true),
            &QPushButton::clicked, this, [this] {
                if (timer_->isActive())
                    timer_->stop();
                else
                    timer_->start();
            });
    connect(addButton("Command3", QT_TR_NOOP("加粗轨迹"), QRect(6360, 924, 1215, 495), true),
            &QPushButton::clicked, this, [this] {
                QtSurface& s = picture_->surface();
                s.setPenWidth(s.penWidth() + 1);
            });
    connect(addButton("Command6", QT_TR_NOOP("细化轨迹"), QRect(6360, 1728, 1212, 492), true),
            &QPushButton::clicked, this, [this] {
                QtSurface& s = picture_->surface();
                if (s.penWidth() > 1) s.setPenWidth(s.penWidth() - 1);
            });
    connect(addButton("Command2", QT_TR_NOOP("关闭"), QRect(6360, 2532, 1215, 495), true),
            &QPushButton::clicked, this, [this] {
                timer_->stop();
                close();
            });
    connect(addButton("Command4", QT_TR_NOOP("速度曲线"), QRect(6360, 3336, 1335, 495), true),
            &QPushButton::clicked, this, [this] {
                OpenPointCurveWindow(main_, element_, PointQuantity::Velocity);
                close();
            });
    connect(addButton("Command5", QT_TR_NOOP("加速度曲线"), QRect(6240, 4152, 1455, 495), true),
            &QPushButton::clicked, this, [this] {
                OpenPointCurveWindow(main_, element_, PointQuantity::Acceleration);
                close();
            });
    viewToggle_ = addButton("Command7", QT_TR_NOOP("轨迹图"), QRect(6360, 4956, 1332, 492), false);
    connect(viewToggle_, &QPushButton::clicked, this, &TrajectoryWindow::toggleView);
    connect(addButton("Command8", QT_TR_NOOP("调  整"), QRect(6360, 5760, 1332, 492), false),
            &QPushButton::clicked, this, &TrajectoryWindow::fitView);
    // The buttons fill the column: the cycle diagram's lies on the picture's
    // lower right corner, as the tool frame lies on the main canvas.
    AddCycleButton(this, main_, QRect(4920, 5640, 1140, 420), false,
                   {{CycleElement::Point, element_, CycleQuantity::X}, {CycleElement::Point, element_, CycleQuantity::Y}});
}

void TrajectoryWindow::tick() {
    // A frame that failed to assemble is no position of the path: the segment
    // runs from the last frame that assembled to the next one.
    if (FrameIsData(m_)) PointPosition(m_, element_, path_.PrevX, path_.PrevY);
    if (m_.AssemblyFailed) {
        timer_->stop();
        return;
    }
    main_.Timer1_Timer();
    if (!FrameIsData(m_)) return;
    double x, y;
    PointPosition(m_, element_, x, y);
    path_.extend(x, y);
    if (!picture_->isHidden()) {
        QtSurface& s = picture_->surface();
        s.line(path_.PrevX, path_.PrevY, x, y);
        s.flush();
        return;
    }
    // The table is shown: the coordinates are listed, no segment is drawn.
    QTextCursor c(table_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QString::fromStdString(TableLine(x, y)).replace(QStringLiteral("\r\n"),
                                                                  QStringLiteral("\n")));
    stamps_.add(m_);
    table_->verticalScrollBar()->setValue(table_->verticalScrollBar()->maximum());
}

void TrajectoryWindow::toggleView() {
    if (viewToggle_->text() != tr(kTableCaption)) {
        viewToggle_->setText(tr(kTableCaption));
        picture_->hide();
        table_->show();
    } else {
        viewToggle_->setText(tr(kPathCaption));
        picture_->show();
        table_->hide();
        table_->setPlainText(tr(kHeader));
        stamps_.clear();
    }
}

void TrajectoryWindow::fitView() {
    QtSurface& s = picture_->surface();
    s.clear();
    ViewRect v;
    // Before the point has moved the box is empty: the view stays as it is.
    if (TrajectoryFitView(path_, v)) ApplyView(s, v);
    s.flush();
}

void TrajectoryWindow::pictureMouseMoved(double x, double y) {
    picture_->setToolTip(QString::fromStdString(
        CoordinateTip(static_cast<float>(x), static_cast<float>(y))));
}

void TrajectoryWindow::closeEvent(QCloseEvent* event) {
    timer_->stop();
    event->accept();
}

void TrajectoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picture_->surface().setPenWidth(2);
    move(x(), 0);
}

}  // namespace tavolin
