// The bar window.
#include "gui/dialogs/bar_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/mainwindow/mechanism_edit.h"
#include "core/model/queries.h"

namespace tavolin {

// Edits one bar through a small window whose boxes hold plain text until the user confirms. The
// bar number travels in the owner's ShanGan: OpenBarDialog() sets it, load() copies it and fills
// the boxes. The mode button changes just the window's own flag and layout; confirm() then hands
// that flag and the three texts to ConfirmBarFields(). Timer 2 runs from load() until unload().
BarDialog::BarDialog(MainWindow& owner)
    : ParameterWindow(owner, "ShuRugan", tr("输入杆长"), 5235, 3195, Border::Fixed,
                      OnDeactivation::Unload) {
    const QFont labelFont = DesignFont("楷体_GB2312", 14.25);
    const QFont boxFont = DesignFont("宋体", 14.25);
    label_[0] = addLabel("Label1", tr("输入该杆的长度："), 240, 240, 2535, 495, labelFont);
    text_[0] = addBox("Text1", 3240, 240, 1815, 495, boxFont);
    label_[1] = addLabel("Label2", tr("输入该杆的角速度："), 120, 960, 2775, 495, labelFont);
    text_[1] = addBox("Text2", 3240, 960, 1815, 495, boxFont);
    label_[2] = addLabel("Label3", tr("输入该杆的角加速度："), 120, 1680, 3135, 495, labelFont);
    text_[2] = addBox("Text3", 3240, 1680, 1815, 495, boxFont);
    auto* ok = addButton("Command1", tr("确 定"), 1200, 2400, 1215, 495,
                         DesignFont("楷体_GB2312", 15));
    mode_ = addButton("Command2", tr("一般杆"), 3000, 2400, 1215, 495, labelFont);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(mode_, &QPushButton::clicked, this, [this] { toggleMode(); });
}

void BarDialog::load() {
    owner_.timer(2)->start();
    // The number is copied, so a later change of ShanGan does not change which bar confirm()
    // writes.
    EditBar = owner_.ShanGan;
    const BarRec& b = m_.Bars[EditBar];
    PreviousLength = b.Length;
    text_[0]->setText(ShownValue(b.Length));
    if (IsDriverBar(m_, EditBar)) {
        Zhudong = true;
        drivingLayout();
        text_[1]->setText(ShownValue(b.Omega));
        text_[2]->setText(ShownValue(b.Alpha));
        mode_->setText(tr("主动杆"));
    } else {
        Zhudong = false;
        // The two speed boxes are not filled here, so they are blank when the user turns an
        // ordinary bar into a driver.
        ordinaryLayout();
        mode_->setText(tr("一般杆"));
    }
    // A bar's driver role cannot change while the mechanism moves.
    if (owner_.timer(1)->isActive()) mode_->setEnabled(false);
}

// The length row drops to 960 twips, the middle row's height. Hidden boxes keep their text, and
// confirm() still passes it on.
void BarDialog::ordinaryLayout() {
    placeTwips(label_[0], 240, 960, 2535, 495);
    placeTwips(text_[0], 3240, 960, 1815, 495);
    for (int i = 1; i < 3; ++i) {
        label_[i]->hide();
        text_[i]->hide();
    }
}

void BarDialog::drivingLayout() {
    placeTwips(label_[0], 240, 240, 2535, 495);
    placeTwips(text_[0], 3240, 240, 1815, 495);
    for (int i = 1; i < 3; ++i) {
        label_[i]->show();
        text_[i]->show();
    }
}

void BarDialog::toggleMode() {
    if (Zhudong) {
        ordinaryLayout();
        mode_->setText(tr("一般杆"));
    } else {
        drivingLayout();
        mode_->setText(tr("主动杆"));
    }
    Zhudong = !Zhudong;
}

bool BarDialog::confirm() {
    // Lives until the function returns, so it also spans the message boxes and close().
    const MechanismEdit edit(owner_);
    const EditResult r =
        ConfirmBarFields(m_, EditBar, Zhudong, text_[0]->text().toStdString(),
                         text_[1]->text().toStdString(), text_[2]->text().toStdString());
    if (r == EditResult::MissingInput) {
        sayMissingInput();
        return false;
    }
    if (r == EditResult::DriverListFull) {
        sayDriversFull();
        return false;
    }
    close();
    return true;
}

void BarDialog::unload() { owner_.timer(2)->stop(); }

BarDialog* OpenBarDialog(MainWindow& owner, int bar) {
    // The old window goes first: its unload() stops timer 2, which would end the new window's
    // blinking if it ran after load(). It goes even when the bar is not in use and null is
    // returned.
    UnloadOpenWindow(owner, "ShuRugan");
    if (!owner.model().Bars.inUse(bar)) return nullptr;
    owner.ShanGan = bar;
    return LoadAndShow<BarDialog>(owner);
}

}  // namespace tavolin
