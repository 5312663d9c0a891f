// The slider and track windows.
#include "gui/dialogs/slider_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "gui/common/main_layout.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// The fixed sketch under the slider window's boxes: a guide, the block on
// it, its extension bar rising from the block to a pin, and the dimension of
// the extension bar. Drawn in twips of the window.
class SliderSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Takes window twips and subtracts the sketch's own position, because the painter's origin
        // is the sketch's corner. The sketch is placed at top 3000, so a point at y 3300 is drawn
        // 300 twips below its upper edge. Moving the sketch therefore shifts what is clipped, not
        // where the figure stands in the window.
        auto at = [&](int x, int y) {
            return QPointF(TwipsToPixels(x), TwipsToPixels(y)) - QPointF(pos());
        };
        QPen pen(Qt::green, 3);
        p.setPen(pen);
        p.drawLine(at(600, 4850), at(2300, 4850));  // the guide, left of the block
        p.drawLine(at(3100, 4850), at(6600, 4850));  // and right of it
        pen.setColor(Qt::yellow);
        p.setPen(pen);
        // The block spans 2300 to 3100 across and 4700 to 5000 down, so the guide at 4850 meets it
        // at mid-height and the extension bar at 2700 rises from its middle.
        p.drawRect(QRectF(at(2300, 4700), at(3100, 5000)));
        pen.setColor(Qt::magenta);
        p.setPen(pen);
        p.drawLine(at(2700, 4700), at(2700, 3300));  // the extension bar
        p.setPen(QPen(Qt::blue, 1));
        p.setBrush(Qt::blue);
        p.drawEllipse(at(2700, 3300), TwipsToPixels(60), TwipsToPixels(60));
        // Dimension line beside the extension bar, arrow heads at both ends.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        // The dimension has the same ends as the extension bar, 3300 and 4700: the length shown
        // runs from the pin to the block's upper edge, not to its centre.
        const QPointF top = at(3300, 3300), bottom = at(3300, 4700);
        p.drawLine(top, bottom);
        p.drawLine(at(2800, 3300), at(3400, 3300));
        p.drawLine(at(3150, 4700), at(3400, 4700));
        // Each arrow head has its tip on an end of the dimension line and its base 90 twips
        // inward, 45 to either side.
        const double a = TwipsToPixels(90), w = TwipsToPixels(45);
        p.drawPolygon(QPolygonF({top, top + QPointF(-w, a), top + QPointF(w, a)}));
        p.drawPolygon(QPolygonF({bottom, bottom + QPointF(-w, -a), bottom + QPointF(w, -a)}));
    }
};

}  // namespace

// ---- Slider window ----

SliderDialog::SliderDialog(MainWindow& owner)
    : ParameterWindow(owner, "ShuRuHuakuai", tr("输入滑块信息"), 7080, 6075,
                      Border::Fixed, OnDeactivation::Unload) {
    const QFont labelFont = DesignFont("楷体_GB2312", 14.25);
    const QFont motionFont = DesignFont("宋体", 13.5, true);
    const QFont buttonFont = DesignFont("楷体_GB2312", 13.5);

    // Created before the dimension label, which overlaps it: later siblings are stacked on top, so
    // the label stays in front of the drawing.
    auto* sketch = new SliderSketch(this);
    sketch->setObjectName(QStringLiteral("Sketch"));
    placeTwips(sketch, 0, 3000, 7080, 2100);
    auto* dimension = addLabel("Label2", tr("外伸杆长度"), 3480, 3600, 1800, 372,
                               labelFont);
    dimension->setStyleSheet(QStringLiteral("color: red"));

    // Index 0 is the extension length, 1 the velocity and 2 the acceleration. showMotion() relies
    // on this when it switches indices 1 and 2 together.
    label_[0] = addLabel("Label1_0", tr("滑块外伸杆的长度："), 240, 480, 2895, 495, labelFont);
    text_[0] = addBox("Text1", 3120, 480, 2175, 495, DesignFont("宋体", 14.25));
    label_[1] = addLabel("Label1_1", tr("滑块相对于参照点的速度："), 240, 1200, 3612, 492, labelFont);
    text_[1] = addBox("Text2", 4560, 1200, 2292, 492, motionFont);
    label_[2] = addLabel("Label1_2", tr("滑块相对于参照点的加速度："), 240, 2160, 3852, 492, labelFont);
    // The acceleration box has no key filter: any text can be typed there.
    text_[2] = addBox("Text3", 4560, 2160, 2292, 492, motionFont, false);
    auto* ok = addButton("Command1", tr("确 定"), 1440, 5160, 1452, 495, buttonFont);
    mode_ = addButton("Command2", tr("非主动件"), 4200, 5160, 1572, 492, buttonFont);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(mode_, &QPushButton::clicked, this, [this] { toggleMode(); });
}

// Hiding a box does not clear it, so values typed for a driver are still there after switching the
// mode off and on again.
void SliderDialog::showMotion(bool shown) {
    for (int i = 1; i < 3; ++i) {
        label_[i]->setVisible(shown);
        text_[i]->setVisible(shown);
    }
}

void SliderDialog::load() {
    // The mode cannot be switched while the animation timer runs. Nothing in this class enables
    // the button again, so it stays locked until the window is reopened, even if the animation
    // stops first.
    if (owner_.timer(1)->isActive()) mode_->setEnabled(false);
    owner_.timer(4)->start();
    ExtensionBar = owner_.ShanGan;
    EditSlider = owner_.ShanHuaKuai;
    const SliderRec& s = m_.Sliders[EditSlider];
    if (s.HasExtension) {
        text_[0]->setText(ShownValue(s.ExtLength));
    } else {
        // The hidden state also carries information: confirm() reads it to tell whether the slider
        // has an extension length to store.
        label_[0]->hide();
        text_[0]->hide();
    }
    DrivingMode = IsDriverSlider(m_, EditSlider);
    // For a slider that is no driver the motion boxes stay empty, so switching it to driver shows
    // blanks and not the record's values.
    if (DrivingMode) {
        text_[1]->setText(ShownValue(s.Velocity));
        text_[2]->setText(ShownValue(s.Accel));
        mode_->setText(tr("主动件"));
    } else {
        mode_->setText(tr("非主动件"));
    }
    showMotion(DrivingMode);
    // Only a slider on a fixed track can be a driver.
    if (!SliderCanDrive(m_, EditSlider)) mode_->setEnabled(false);
}

// Changes the window only. The slider in the model keeps its role until confirm() passes
// DrivingMode on.
void SliderDialog::toggleMode() {
    DrivingMode = !DrivingMode;
    showMotion(DrivingMode);
    mode_->setText(DrivingMode ? tr("主动件") : tr("非主动件"));
}

bool SliderDialog::confirm() {
    const MechanismEdit edit(owner_);
    // isHidden() tells whether the box itself was hidden by load(); isVisible() would also be
    // false whenever the window is not on screen. The motion texts are passed even when their
    // boxes are hidden, with DrivingMode beside them.
    const EditResult r = ConfirmSliderFields(
        m_, EditSlider, ExtensionBar, !text_[0]->isHidden(), DrivingMode,
        text_[0]->text().toStdString(), text_[1]->text().toStdString(),
        text_[2]->text().toStdString());
    if (r == EditResult::MissingInput) {
        sayMissingInput();
        return false;
    }
    // A full driver list has its own message. The window stays open, so the user can switch the
    // slider back to a non-driver and confirm again.
    if (r == EditResult::DriverListFull) {
        sayDriversFull();
        return false;
    }
    close();
    return true;
}

void SliderDialog::unload() { owner_.timer(4)->stop(); }

// The previous window goes first, because its unload() stops timer 4, which the new window's
// load() starts. ShanHuaKuai and ShanGan must both be set by then, as load() copies them into
// EditSlider and ExtensionBar.
SliderDialog* OpenSliderDialog(MainWindow& owner, int slider, int extensionBar) {
    UnloadOpenWindow(owner, "ShuRuHuakuai");
    if (!owner.model().Sliders.inUse(slider)) return nullptr;
    owner.ShanHuaKuai = slider;
    owner.ShanGan = extensionBar;
    return LoadAndShow<SliderDialog>(owner);
}

// ---- Track window ----

TrackDialog::TrackDialog(MainWindow& owner)
    : ParameterWindow(owner, "ShuRuHuadao", tr("输入滑道信息"), 7065, 4380,
                      Border::Fixed, OnDeactivation::Unload) {
    const QFont labelFont = DesignFont("楷体_GB2312", 14.25);
    const QFont boxFont = DesignFont("宋体", 14.25);
    addLabel("Label1", tr("输入该滑道上一点的位置："), 120, 360, 3855, 495, labelFont);
    addLabel("Label2", tr("  参考点的横坐标："), 480, 960, 2775, 495, labelFont);
    text_[0] = addBox("Text1", 3480, 960, 1695, 495, boxFont);
    addLabel("Label3", tr("  参考点的纵坐标："), 480, 1740, 2775, 495, labelFont);
    text_[1] = addBox("Text2", 3480, 1740, 1695, 495, boxFont);
    addLabel("Label4_0", tr("输入该滑道的倾角："), 480, 2520, 2775, 495, labelFont);
    text_[2] = addBox("Text3", 3480, 2520, 1695, 495, boxFont);
    addLabel("Label5", tr("度"), 5400, 2520, 732, 492, DesignFont("宋体", 22.5, true));
    addLabel("Label4_1", tr("输入该滑道的长度："), 480, 3360, 2772, 492, labelFont);
    text_[3] = addBox("Text4", 3480, 3360, 1692, 492, DesignFont("宋体", 13.5));
    auto* ok = addButton("Command1", tr("确 定"), 4680, 240, 1215, 495, labelFont);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

// A track is a record in Bars, so it is chosen through ShanGan like a bar. Its reference point is
// the bar's EndA, whose coordinates fill the first two boxes.
void TrackDialog::load() {
    owner_.timer(2)->start();
    EditBar = owner_.ShanGan;
    const BarRec& t = m_.Bars[EditBar];
    const PointRec& a = m_.Points[t.EndA];
    text_[0]->setText(ShownValue(a.X));
    text_[1]->setText(ShownValue(a.Y));
    // The model holds the angle in radians and the box shows degrees: kPi / 6 appears as 30.
    text_[2]->setText(ShownValue(t.Angle * 180 / kPi));
    text_[3]->setText(ShownValue(t.Length));
}

bool TrackDialog::confirm() {
    const MechanismEdit edit(owner_);
    // The texts go on as typed, so the angle is handed over in degrees; no conversion takes place
    // here.
    const EditResult r = ConfirmTrackFields(
        m_, EditBar, text_[0]->text().toStdString(), text_[1]->text().toStdString(),
        text_[2]->text().toStdString(), text_[3]->text().toStdString());
    if (r != EditResult::Done) {
        sayMissingInput();
        return false;
    }
    close();
    return true;
}

// Timer 2 runs from load() to this call. The point windows use timer 3 and the slider window timer
// 4, so unloading a track window does not stop theirs.
void TrackDialog::unload() { owner_.timer(2)->stop(); }

// Closes the old track window even when the number is not in use. ShanGan is set only after that
// check, so a refused call leaves the main window's choice alone.
TrackDialog* OpenTrackDialog(MainWindow& owner, int track) {
    UnloadOpenWindow(owner, "ShuRuHuadao");
    if (!owner.model().Bars.inUse(track)) return nullptr;
    owner.ShanGan = track;
    return LoadAndShow<TrackDialog>(owner);
}

}  // namespace tavolin
