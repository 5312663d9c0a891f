// The point and arbitrary-point windows.
#include "gui/dialogs/point_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/mainwindow/mechanism_edit.h"
#include "core/model/format.h"

namespace tavolin {

// ---- Point window ----

PointDialog::PointDialog(MainWindow& owner)
    : ParameterWindow(owner, "ShuRuPoint", tr("参数输入"), 4680, 3210, Border::Fixed,
                      OnDeactivation::Unload) {
    const QFont labelFont = DesignFont("楷体_GB2312", 14.25);
    const QFont boxFont = DesignFont("宋体", 12);
    // Label1 and text_[0] belong to X, Label2 and text_[1] to Y. load() fills the boxes and
    // confirm() hands them to ConfirmFixedPointFields in that same order.
    addLabel("Label1", tr("该点的横坐标："), 120, 720, 2175, 495, labelFont);
    text_[0] = addBox("Text1", 2400, 720, 1215, 495, boxFont);
    addLabel("Label2", tr(" 该点的纵坐标："), 0, 1680, 2295, 495, labelFont);
    text_[1] = addBox("Text2", 2400, 1680, 1215, 495, boxFont);
    auto* ok = addButton("Command1", tr("确 定"), 1680, 2520, 1215, 495,
                         DesignFont("隶书", 18));
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

// Keeps ShanDian in EditPoint, so confirm() still writes to the point the window was loaded on if
// the main window's choice changes meanwhile.
void PointDialog::load() {
    owner_.timer(3)->start();
    EditPoint = owner_.ShanDian;
    text_[0]->setText(ShownValue(m_.Points[EditPoint].X));
    text_[1]->setText(ShownValue(m_.Points[EditPoint].Y));
}

bool PointDialog::confirm() {
    // Lives until the function returns, so it spans both the edit and the closing.
    const MechanismEdit edit(owner_);
    // Only the point moves; the canvas shows it at the next redraw.
    if (ConfirmFixedPointFields(m_, EditPoint, text_[0]->text().toStdString(),
                                text_[1]->text().toStdString()) != EditResult::Done) {
        // Every result but Done ends here with one message, and the window stays open with the
        // typed text in its boxes.
        sayMissingInput();
        return false;
    }
    close();
    return true;
}

void PointDialog::unload() { owner_.timer(3)->stop(); }

// The order matters. Unloading the old window stops timer 3, so it must come before load() starts
// that timer for the new one, and ShanDian must be set before load() reads it. An unused point
// number still closes the old window.
PointDialog* OpenPointDialog(MainWindow& owner, int point) {
    UnloadOpenWindow(owner, "ShuRuPoint");
    if (!owner.model().Points.inUse(point)) return nullptr;
    owner.ShanDian = point;
    return LoadAndShow<PointDialog>(owner);
}

// ---- Arbitrary-point window ----

ArbPointDialog::ArbPointDialog(MainWindow& owner)
    : ParameterWindow(owner, "ShuRuRenYi", tr("输入任意点"), 3960, 3150,
                      Border::Sizable, OnDeactivation::Unload) {
    const QFont labelFont = DesignFont("楷体_GB2312", 13.5);
    addLabel("Label1", tr("输入距离："), 240, 360, 1452, 492,
             DesignFont("楷体_GB2312", 14.25));
    text_ = addBox("Text1", 1680, 360, 1692, 495, DesignFont("宋体", 12));
    addLabel("Label2", tr("它所在的杆的长度是:"), 720, 1080, 2772, 372, labelFont);
    // Created with no size, because the text is only known in load(), where adjustSize() gives the
    // label its extent.
    length_ = addLabel("Label3", QString(), 600, 1680, 0, 0, labelFont);
    auto* ok = addButton("Command1", tr("确 定"), 1320, 2280, 1215, 495,
                         DesignFont("隶书", 18));
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

void ArbPointDialog::load() {
    EditArbPoint = owner_.ShanGDian;
    const ArbPointRec& r = m_.ArbPoints[EditArbPoint];
    text_->setText(ShownValue(r.Distance));
    owner_.timer(3)->start();
    // The bar's length is for information only: it is shown in a label, and confirm() reads
    // nothing but the distance box.
    length_->setText(QString::fromStdString(FormatNumber(m_.Bars[r.Bar].Length, kReadOnlyPattern)));
    length_->adjustSize();  // the label sizes itself to its text
}

bool ArbPointDialog::confirm() {
    const MechanismEdit edit(owner_);
    switch (ConfirmArbPointFields(m_, EditArbPoint, text_->text().toStdString())) {
    case EditResult::Done:
        break;
    case EditResult::MissingInput:
        say(tr("你不需输入必要的参数"), tr("提醒！"), PromptIcon::Critical);
        return false;
    // Any result that is neither Done nor MissingInput counts as an unreasonable value, and the
    // window stays open.
    default:
        say(tr("你输入的参数是不合理的！"), tr("提醒！"), PromptIcon::Critical);
        return false;
    }
    close();
    // Unlike the point window, this one redraws at once.
    owner_.RedrawCanvas();
    return true;
}

void ArbPointDialog::unload() { owner_.timer(3)->stop(); }

ArbPointDialog* OpenArbPointDialog(MainWindow& owner, int arbRecord) {
    UnloadOpenWindow(owner, "ShuRuRenYi");
    if (!owner.model().ArbPoints.inUse(arbRecord)) return nullptr;
    // Both choices are set before LoadAndShow, since load() reads ShanGDian and starts the timer
    // straight away.
    owner.ShanGDian = arbRecord;
    owner.ShanDian = owner.model().ArbPoints[arbRecord].Point;
    return LoadAndShow<ArbPointDialog>(owner);
}

}  // namespace tavolin
