// The bar and gear angular curve windows.
#include "gui/results/angular_curve_window.h"

#include <QLabel>
#include <QPushButton>

#include "gui/common/main_layout.h"
#include "core/plots/curve_samples.h"
#include "gui/results/cycle_button.h"
#include "gui/results/cycle_window.h"

namespace tavolin {

namespace {

// Positions and sizes are in twips, given as left, top, width, height. The picture ends at 1200 +
// 7440 = 8640, where the legends begin.
const QRect kPicture(1200, 240, 7440, 6180);
constexpr int kLabelLeft = 180;
constexpr int kHeight = 8550;

QRect Button(int left, int top) { return QRect(left, top, 1332, 492); }
QRect ChannelButton(int left) { return QRect(left, 7920, 1692, 492); }

// One row per quantity. The row number is the channel number everywhere: in `plot_.Shown`, the
// swatch colours and `history_.Samples`, so the rows must keep the order of the values `sample`
// returns.
struct Channel {
    const char* button;      // object name
    const char* caption;     // button caption and legend
    const char* barTitle;    // window caption in the bar window
    const char* gearTitle;   // and in the gear window
    const char* header;      // the bar window's table header
    const char* swatch;
    const char* legend;
    int left;                // of the button
    int top;                 // of the swatch; the legend 480 twips lower
};

// QT_TRANSLATE_NOOP only marks the texts for translation; `tr` looks them up when used, so the
// context given here must stay this class's name.
const Channel kChannels[3] = {
    {"Command4", QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角位移曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "杆的角位移曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "齿轮的角位移曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角位移大小："), "LabF", "Label1", 840, 840},
    {"Command1", QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "杆的角速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "齿轮的角速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角速度大小："), "LabW", "Label2", 4260, 2040},
    {"Command3", QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角加速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "杆的角加速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "齿轮的角加速度曲线"),
     QT_TRANSLATE_NOOP("tavolin::AngularCurveWindow", "角加速度大小:"), "LabE", "Label3", 7680, 3240},
};

// Initial swatch colours.
constexpr Color kBarColors[3] = {0x00FF00, 0xC00000, 0x0000FF};
// Indexed by channel like `kBarColors`; the user can change the colour in use by clicking the
// swatch.
constexpr Color kGearColors[3] = {0x000000, 0xFF0000, 0x8080FF};

}  // namespace

// The order matters: `showChannel` enables and disables the channel buttons and writes the table
// header, so `buildControls` must have made them. `load` starts the timer, but its ticks arrive
// through the event loop, after the channel has been set.
AngularCurveWindow::AngularCurveWindow(MainWindow& main, int element, AngularElement kind)
    : CurveWindow(main, element, kind == AngularElement::Bar ? "JiaoWeiYiQuXian" : "ChiLunXinXi",
                  kPicture, kLabelLeft, colors::kWhite, true),
      kind_(kind) {
    setWindowTitle(kind == AngularElement::Bar ? QString() : tr("齿轮的信息"));
    resize(TwipsToPixels(kind == AngularElement::Bar ? 9750 : 9735), TwipsToPixels(kHeight));
    plot_.SingleScale = true;
    buildControls();
    load();
    showChannel(0);
}

void AngularCurveWindow::buildControls() {
    const bool bar = kind_ == AngularElement::Bar;
    // The table and its toggle go together: the toggle's click handler uses the table without a
    // null test, so neither is made for a gear.
    if (bar) addTable(QRect(6480, 240, 2172, 6132));
    addFrameButtons({{"Command8", Button(5316, 6720)},
                     {"Command9", Button(7200, 6720)},
                     {"Command10", Button(1560, 6720)},
                     {"Command11", Button(3444, 6720)},
                     {"Command6", Button(2520, 7320)},
                     {"Command2", Button(6240, 7320)}});
    if (bar) addTableToggle("Command12", Button(4440, 7320));

    QFont legendFont = font();
    for (int c = 0; c < 3; ++c) {
        const Channel& ch = kChannels[c];
        QPushButton* b = addButton(ch.button, tr(ch.caption), ChannelButton(ch.left));
        // `c` is captured by value, as the loop variable is gone by the time a button is clicked.
        connect(b, &QPushButton::clicked, this, [this, c] { showChannel(c); });
        channelButtons_[static_cast<std::size_t>(c)] = b;
        // This also sets the curve's colour in `plot_`, so swatch and curve start out alike.
        addSwatch(c, ch.swatch, (bar ? kBarColors : kGearColors)[c], QRect(8760, ch.top, 732, 372));
        // The legend sits 480 twips below the top of its swatch: for channel 1, at 2040 + 480 =
        // 2520.
        addLegend(ch.legend, tr(ch.caption), QRect(8640, ch.top + 480, 1092, 372), legendFont);
    }
    // Below the legends, the cycle diagram of the element.
    const CycleElement e = bar ? CycleElement::Bar : CycleElement::Gear;
    AddCycleButton(this, main_, QRect(8640, 4440, 1032, 492), false,
                   CycleWindow::DefaultChannels(e, CurveElement()));
}

// `showChannel` leaves exactly one flag set, so the first one found is the answer; 0 is the
// fallback when none is.
int AngularCurveWindow::shownChannel() const {
    for (int c = 0; c < 3; ++c)
        if (plot_.Shown[static_cast<std::size_t>(c)]) return c;
    return 0;
}

void AngularCurveWindow::showChannel(int channel) {
    const Channel& ch = kChannels[channel];
    setWindowTitle(tr(kind_ == AngularElement::Bar ? ch.barTitle : ch.gearTitle));
    // Setting the header replaces the whole text and clears the time stamps, so the table never
    // mixes two quantities. Without a table only the stamps are cleared.
    setTableText(tr(ch.header));
    for (int c = 0; c < 3; ++c) {
        plot_.Shown[static_cast<std::size_t>(c)] = c == channel;
        channelButtons_[static_cast<std::size_t>(c)]->setEnabled(c != channel);
    }
}

// All three quantities are sampled whichever is shown, so switching channel has the earlier
// samples of the new curve at hand.
std::array<double, 3> AngularCurveWindow::sample() const {
    return kind_ == AngularElement::Bar ? BarAngularSample(m_, CurveElement())
                                        : GearAngularSample(m_, CurveElement());
}

void AngularCurveWindow::afterStore() {
    // The bar window lists the sample just stored, before the failure test.
    if (!tableShown()) return;
    // `tick` calls this after storing and before advancing the history, so `slot()` still points
    // at the new sample. Samples taken while the table is hidden are not added to it later.
    const auto c = static_cast<std::size_t>(shownChannel());
    appendTableLine(TableLine(history_.Samples[c][static_cast<std::size_t>(history_.slot())]));
}

}  // namespace tavolin
