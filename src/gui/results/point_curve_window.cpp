// The point velocity and acceleration windows.
#include "gui/results/point_curve_window.h"

#include <QLabel>
#include <QPushButton>

#include "gui/common/main_layout.h"
#include "core/plots/curve_samples.h"
#include "gui/results/cycle_button.h"
#include "gui/results/result_windows.h"

namespace tavolin {

namespace {

// Window and plot, in twips.
constexpr int kWidth = 9420, kHeight = 8685;
// In twips, with its right edge at 1920 + 7000 = 8920. The cycle diagram's strip in buildControls
// starts at 8955, so widening the plot by more than 35 runs it under that button.
const QRect kPicture(1920, 120, 7000, 7000);
constexpr int kLabelLeft = 900;

// The callers set out two rows, at tops 7320 and 8040, and columns 1590 apart (240, 1830,
// 3420...), which leaves 258 twips between neighbours. The last column departs from that pitch to
// end inside the window's width.
QRect Button(int left, int top) { return QRect(left, top, 1332, 492); }

// The legend column: swatch places and the legend words, per window.
struct Legend {
    Color color;
    int swatchTop;
    // Read for the X and Y rows alone; the row of the resultant has no letter and keeps 0 here.
    int letterTop;
    int wordTop;
    // Kept untranslated; tr() is applied when the label is built, so the static tables do not
    // depend on the language in force when they are first initialised.
    const char* word;
};

}  // namespace

PointCurveWindow::PointCurveWindow(MainWindow& main, int point, PointQuantity quantity)
    : CurveWindow(main, point, quantity == PointQuantity::Velocity ? "suduquxian" : "jiasuduquxian",
                  kPicture, kLabelLeft, colors::kWhite, false),
      quantity_(quantity) {
    setWindowTitle(quantity == PointQuantity::Velocity ? tr("速度曲线图")
                                                       : tr("加速度曲线图"));
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    // Creates the table, so it has to come before the heading is written below.
    buildControls();
    load();
    setTableText(header());
}

QString PointCurveWindow::header() const {
    return quantity_ == PointQuantity::Velocity ? tr("X方向速度，Y方向速度:")
                                                : tr("X方向加速度，Y方向加速度:");
}

// Curve index 0 is X, 1 is Y and 2 the resultant. The toggles, the legend rows, the cycle channels
// and sample() all keep this order, so a change in one has to be made in the others.
void PointCurveWindow::buildControls() {
    const bool velocity = quantity_ == PointQuantity::Velocity;
    // Covers 6120 to 8892 across, within the plot's own area, so the table hides the right part of
    // the curves while it is shown.
    addTable(QRect(6120, 120, 2772, 6972));

    addFrameButtons({{"Command8", Button(240, 7320)},
                     {"Command9", Button(240, 8040)},
                     {"Command10", Button(6600, 7320)},
                     {"Command11", Button(6600, 8040)},
                     {"Command6", Button(5010, 8040)},
                     {"Command2", QRect(8160, 7320, 1215, 495)}});
    connect(addButton("Command1", tr("X方向运动"), Button(1830, 7320)), &QPushButton::clicked, this,
            [this] { plot_.Shown[0] = !plot_.Shown[0]; });
    connect(addButton("Command3", tr("Y方向运动"), Button(3420, 7320)), &QPushButton::clicked, this,
            [this] { plot_.Shown[1] = !plot_.Shown[1]; });
    connect(addButton("Command7", tr("合成运动"), Button(5010, 7320)), &QPushButton::clicked, this,
            [this] { plot_.Shown[2] = !plot_.Shown[2]; });
    connect(addButton("Command4", tr("位移曲线"), Button(1830, 8040)), &QPushButton::clicked, this,
            [this] { openOther(true); });
    // The caption names the opposite quantity, matching the choice openOther(false) makes.
    connect(addButton("Command5", velocity ? tr("加速度曲线") : tr("速度曲线"), Button(3420, 8040)),
            &QPushButton::clicked, this, [this] { openOther(false); });
    addTableToggle("Command12", Button(8040, 8040));
    // The strip right of the plot takes the cycle diagram's button.
    using Qy = CycleQuantity;
    // Read once: the channels handed to the cycle button stay with the point the window had when
    // it was built.
    const int p = CurveElement();
    const std::vector<CycleChannel> curves =
        velocity ? std::vector<CycleChannel>{{CycleElement::Point, p, Qy::Vx}, {CycleElement::Point, p, Qy::Vy},
                                             {CycleElement::Point, p, Qy::V}}
                 : std::vector<CycleChannel>{{CycleElement::Point, p, Qy::Ax}, {CycleElement::Point, p, Qy::Ay},
                                             {CycleElement::Point, p, Qy::A}};
    AddCycleButton(this, main_, QRect(8955, 120, 435, 1560), true, curves);

    static const Legend kVelocityLegends[3] = {{0x00FF00, 240, 600, 960, QT_TR_NOOP("方向的速度")},
                                               {0x0000FF, 2640, 3000, 3360, QT_TR_NOOP("方向的速度")},
                                               {0xFF0000, 4920, 0, 5400, QT_TR_NOOP("总的速度")}};
    static const Legend kAccelerationLegends[3] = {{0x0000C0, 240, 600, 960, QT_TR_NOOP("方向的加速度")},
                                                   {0xFFC080, 2760, 3120, 3600, QT_TR_NOOP("方向的加速度")},
                                                   {0xFF0000, 5520, 0, 5880, QT_TR_NOOP("总的速度")}};
    const Legend* legends = velocity ? kVelocityLegends : kAccelerationLegends;
    QFont letterFont(QStringLiteral("Arial"));
    letterFont.setPointSizeF(15.75);
    QFont wordFont(QStringLiteral("楷体_GB2312"));
    wordFont.setPointSizeF(14.25);
    const char* swatchNames[3] = {"LabX", "LabY", "LabAll"};
    const char* letters[2] = {"X", "Y"};
    for (int c = 0; c < 3; ++c) {
        const Legend& l = legends[c];
        addSwatch(c, swatchNames[c], l.color, QRect(360, l.swatchTop, 372, 372));
        if (c < 2)
            addLegend(c == 0 ? "LabelX" : "LabelY", QString::fromLatin1(letters[c]), QRect(420, l.letterTop, 372, 372),
                      letterFont);
        // A label one character wide: the words read top to bottom.
        const QString word = tr(l.word);
        // Height follows the translated text at 300 twips a character. The six characters of the X
        // acceleration words take 1800, from 960 to 2760, exactly where the Y swatch begins; a
        // longer word would run into it.
        const int rows = static_cast<int>(word.size());
        addLegend(c == 0 ? "Label1" : c == 1 ? "Label2" : "Label3", word,
                  QRect(360, l.wordTop, 372, rows * 300), wordFont, true);
    }
}

// Nothing is cached: the values belong to whatever position m_ holds at the call, which is why
// afterAdvance gets new ones by calling again.
std::array<double, 3> PointCurveWindow::sample() const {
    return quantity_ == PointQuantity::Velocity ? PointVelocitySample(m_, CurveElement())
                                                : PointAccelerationSample(m_, CurveElement());
}

void PointCurveWindow::afterAdvance() {
    if (!tableShown()) return;
    // The values after the step: one step later than the sample just drawn.
    const std::array<double, 3> now = sample();
    // Just the X and Y components go in, as the heading announces; the resultant in now[2] is left
    // out.
    appendTableLine(TableLine(now[0], now[1]));
}

void PointCurveWindow::tableToggled(bool shown) {
    // Hiding puts the bare heading back, and afterAdvance adds nothing while hidden, so the next
    // showing starts from the heading with no lines for the steps missed.
    if (!shown) setTableText(header());
}

void PointCurveWindow::openOther(bool trajectory) {
    const int point = CurveElement();
    if (trajectory)
        OpenTrajectoryWindow(main_, point);
    else
        OpenPointCurveWindow(main_, point,
                             quantity_ == PointQuantity::Velocity ? PointQuantity::Acceleration
                                                                  : PointQuantity::Velocity);
    // Last, once the replacement window has been opened from this one's members.
    close();
}

}  // namespace tavolin
