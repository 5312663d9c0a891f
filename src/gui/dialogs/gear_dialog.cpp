// The gear window.
#include "gui/dialogs/gear_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/mainwindow/mechanism_edit.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// Edits a gear in a window that can hide, wait for a bar to be picked on the canvas and come back.
// refresh() is the centre: it reads the owner's ShanChiLun or, during a pick, ShanGan, and
// rebuilds the display from the model. Editor.PickingGearReference tells it which of the two to
// read. confirm() passes the texts, the mode and the reference to ConfirmGearFields().
constexpr const char* kName = "ShuRuChiLun";

// Bar numbers start at 1 and run up to count() itself, which leaves 0 free to mean the ground.
// With no bars the answer is false.
bool SomeBarCarries(const Mechanism& m, int point) {
    for (int b = 1; b <= m.Bars.count(); ++b)
        if (PointOnBar(m, point, b)) return true;
    return false;
}

}  // namespace

GearDialog::GearDialog(MainWindow& owner)
    : ParameterWindow(owner, kName, tr("输入齿轮"), 7140, 4605, Border::Sizable,
                      OnDeactivation::Stay) {
    const QFont font = DesignFont("宋体", 13.5);
    const QFont buttonFont = DesignFont("隶书", 13.5);
    label_[0] = addLabel("Label1", tr("齿轮的直径："), 480, 480, 2412, 612, font);
    text_[0] = addBox("Text1", 3240, 480, 2412, 492, font);
    label_[1] = addLabel("Label2", tr("齿轮的角速度："), 480, 1320, 2412, 492, font);
    text_[1] = addBox("Text2", 3240, 1320, 2412, 492, font);
    label_[2] = addLabel("Label3", tr("齿轮的角加速度："), 480, 2160, 2532, 372, font);
    text_[2] = addBox("Text3", 3240, 2160, 2412, 492, font);
    frame_ = addLabel("Label4", tr("当前齿轮相对的参照系是地面"), 720, 2760, 6132, 492,
                      DesignFont("宋体", 12));
    view_ = addButton("Command4", tr("查 看"), 6120, 2880, 732, 372, QFont());
    auto* ok = addButton("Command1", tr("确  定"), 1560, 3360, 1452, 612, buttonFont);
    mode_ = addButton("Command2", tr("非主动件"), 4080, 3360, 1452, 612, buttonFont);
    relative_ = addButton("Command3", tr("相对于》》"), 5880, 3480, 1092, 372, QFont());
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(mode_, &QPushButton::clicked, this, [this] { toggleMode(); });
    connect(relative_, &QPushButton::clicked, this, [this] { pickReference(); });
    connect(view_, &QPushButton::clicked, this, [this] { viewReference(); });
}

void GearDialog::load() {
    owner_.timer(5)->start();
    // The driver role and its reference cannot change while the mechanism moves.
    lockedAtLoad_ = owner_.timer(1)->isActive();
    refresh();
    if (lockedAtLoad_) mode_->setEnabled(false);
}

void GearDialog::setReferenceText(bool bar) {
    frame_->setText(bar ? tr("当前齿轮相对的参照系是一根杆")
                        : tr("当前齿轮相对的参照系是地面"));
}

void GearDialog::showMotion(bool shown) {
    for (int i = 1; i < 3; ++i) {
        label_[i]->setVisible(shown);
        text_[i]->setVisible(shown);
    }
}

bool GearDialog::refresh() {
    if (owner_.Editor.PickingGearReference) {
        // During a pick OI stays as it was and ShanGan is the answer: 3 makes bar 3 the reference,
        // 0 the ground. The flag stays set, so another refresh() before confirming reads ShanGan
        // again.
        ROI = owner_.ShanGan;
        setReferenceText(owner_.ShanGan > 0);
        view_->setEnabled(owner_.ShanGan > 0);
    } else {
        OI = owner_.ShanChiLun;
        // No pick under way: the reference is the ground unless the gear
        // already drives relative to a bar (below).
        ROI = 0;
        setReferenceText(false);
        view_->setEnabled(false);
    }
    // The window outlives canvas work; a new task or a loaded file may have
    // taken its gear away.
    if (!m_.Gears.inUse(OI)) {
        close();
        return false;
    }
    const GearRec& g = m_.Gears[OI];
    const bool driver = IsDriverGear(m_, OI);
    // A stored relative reference overrides a new pick.
    if (driver && g.IsRelative) {
        setReferenceText(true);
        ROI = g.RefBar;
        view_->setEnabled(true);
    }
    if (driver || owner_.Editor.PickingGearReference) {
        // A pick implies driving mode even when the model does not yet list the gear as a driver.
        DrivingMode = true;
        mode_->setText(tr("主动件"));
        relative_->show();
        showMotion(true);
        // The boxes show the relative pair for a relative gear: with Omega 10 and RelOmega 4 the
        // user sees 4.
        text_[1]->setText(ShownValue(g.IsRelative ? g.RelOmega : g.Omega));
        text_[2]->setText(ShownValue(g.IsRelative ? g.RelAlpha : g.Alpha));
    } else {
        DrivingMode = false;
        mode_->setText(tr("非主动件"));
        relative_->hide();
        showMotion(false);
    }
    // The model keeps the radius but the window works in diameters: a Radius of 25 is shown as 50.
    text_[0]->setText(ShownValue(2 * g.Radius));
    // Only a bar that carries the gear's centre can be its reference; the
    // window may have turned to another gear since the last refresh.
    relative_->setEnabled(!lockedAtLoad_ && SomeBarCarries(m_, g.Center));
    // Put back last, so that typed values win over the stored ones written above. They are cleared
    // afterwards and so serve one refresh only.
    if (!PendingOmegaText.isEmpty()) text_[1]->setText(PendingOmegaText);
    if (!PendingAlphaText.isEmpty()) text_[2]->setText(PendingAlphaText);
    PendingOmegaText.clear();
    PendingAlphaText.clear();
    return true;
}

void GearDialog::toggleMode() {
    // The button's text decides, not DrivingMode, so code that changes one must change the other.
    if (mode_->text() != tr("非主动件")) {
        showMotion(false);
        mode_->setText(tr("非主动件"));
        relative_->hide();
        DrivingMode = false;
    } else {
        showMotion(true);
        const GearRec& g = m_.Gears[OI];
        text_[1]->setText(ShownValue(g.Omega));
        text_[2]->setText(ShownValue(g.Alpha));
        mode_->setText(tr("主动件"));
        relative_->show();
        DrivingMode = true;
    }
}

void GearDialog::pickReference() {
    owner_.Editor.PickingGearReference = true;
    hide();
    // refresh() will overwrite the boxes, so typed text is set aside here. An empty box is not
    // kept, and the gear's stored value then appears in it on return.
    if (!text_[1]->text().isEmpty()) PendingOmegaText = text_[1]->text();
    if (!text_[2]->text().isEmpty()) PendingAlphaText = text_[2]->text();
}

void GearDialog::viewReference() {
    owner_.ShanGan = m_.Gears[OI].RefBar;
    owner_.timer(2)->start();
    owner_.timer(5)->stop();
}

bool GearDialog::confirm() {
    const MechanismEdit edit(owner_);
    if (!m_.Gears.inUse(OI)) {
        close();
        return false;
    }
    // A reference counts only for a driving gear: ROI 3 gives 3 in driving mode and 0 otherwise.
    const int refBar = DrivingMode && ROI > 0 ? ROI : 0;
    const EditResult r =
        ConfirmGearFields(m_, OI, DrivingMode, refBar, text_[0]->text().toStdString(),
                          text_[1]->text().toStdString(), text_[2]->text().toStdString());
    // Only Done goes on to close. After a refusal the window keeps its texts, ROI and the pick
    // flag for another try.
    switch (r) {
    case EditResult::Done:
        break;
    case EditResult::MissingInput:
        say(tr("n你必须输入所有的参数"), tr("提醒"), PromptIcon::None);
        return false;
    case EditResult::DriverListFull:
        sayDriversFull();
        return false;
    case EditResult::Unreasonable:
        say(tr("你输入的参数不合理，请重新输入:"), tr("提醒!"),
            PromptIcon::Critical);
        return false;
    }
    ROI = 0;
    owner_.Editor.PickingGearReference = false;
    close();
    return true;
}

void GearDialog::unload() {
    owner_.timer(5)->stop();
    owner_.timer(2)->stop();
    // If this stayed set, the next window's refresh() would take ShanGan for a pick and leave its
    // own OI at 0.
    owner_.Editor.PickingGearReference = false;
}

GearDialog* OpenGearDialog(MainWindow& owner, int gear) {
    // Checked before ShanChiLun changes, so a bad number leaves a window that is already open on
    // its gear.
    if (!owner.model().Gears.inUse(gear)) return nullptr;
    owner.ShanChiLun = gear;
    if (auto* open = OpenWindow<GearDialog>(owner, kName)) {
        if (!open->refresh()) return nullptr;
        open->showActive();
        return open;
    }
    return LoadAndShow<GearDialog>(owner);
}

void ReturnToGearWindow(MainWindow& owner) {
    if (auto* open = OpenWindow<GearDialog>(owner, kName))
        if (open->refresh()) open->showActive();
}

int GearWindowGear(const MainWindow& owner) {
    const auto* open = OpenWindow<GearDialog>(owner, kName);
    return open ? open->OI : 0;
}

}  // namespace tavolin
