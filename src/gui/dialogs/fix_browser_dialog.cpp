// The fixed-connection window.
#include "gui/dialogs/fix_browser_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/mainwindow/mechanism_edit.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// Walks the fixed connections at one point and stores an angle for the one on display. State holds
// the position: load() sets it from ShanDian and ShanGuLian, next() and previous() move it, and
// showConnection() copies it into NowGuLian and the box. Closing stops the timer and clears
// NowGuLian.
constexpr const char* kName = "ShuRuGuLian";

}  // namespace

FixBrowserDialog::FixBrowserDialog(MainWindow& owner)
    : ParameterWindow(owner, kName, tr("输入固联信息"), 5745, 3975, Border::Sizable,
                      OnDeactivation::Unload) {
    const QFont font = DesignFont("宋体", 13.5);
    addLabel("Label1", tr("输入固联杆之间的角度"), 1320, 480, 3492, 492,
             DesignFont("楷体_GB2312", 13.5));
    text_ = addBox("Text1", 1680, 1320, 2412, 492, font);
    auto* ok = addButton("Command1", tr("确  定"), 2040, 2160, 1572, 492, font);
    auto* previous = addButton("Command3", tr("前一个"), 1440, 3000, 972, 372, QFont());
    auto* next = addButton("Command2", tr("后一个"), 3120, 3000, 972, 372, QFont());
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(previous, &QPushButton::clicked, this, [this] { this->previous(); });
    connect(next, &QPushButton::clicked, this, [this] { this->next(); });
}

void FixBrowserDialog::load() {
    State = OpenFixBrowserAt(m_, owner_.ShanDian, owner_.ShanGuLian);
    showConnection();
    owner_.timer(2)->start();
}

void FixBrowserDialog::showConnection() {
    // Written on each move, so the blinking follows the connection whose angle the box shows.
    owner_.NowGuLian = State.Shown;
    text_->setText(QString::fromStdString(FixAngleText(State)));
}

// Both directions end here. Only a real move refreshes the box; at either end a message is shown
// and the typed text stays.
void FixBrowserDialog::step(FixStep result) {
    switch (result) {
    case FixStep::Moved:
        showConnection();  // an angle typed but not confirmed is dropped
        break;
    case FixStep::NoNext:
        say(tr("已经没有下一个了"), tr("提醒"), PromptIcon::Critical);
        break;
    case FixStep::IsFirst:
        say(tr("当前为第一个"), tr("提醒"), PromptIcon::Critical);
        break;
    }
}

void FixBrowserDialog::next() { step(NextFix(m_, State)); }

void FixBrowserDialog::previous() { step(PreviousFix(m_, State)); }

bool FixBrowserDialog::confirm() {
    const MechanismEdit edit(owner_);
    // Whatever the reason for a refusal, the user gets the missing-input message and the window
    // stays open with the text.
    if (ConfirmFixAngleField(m_, State, text_->text().toStdString()) != EditResult::Done) {
        sayMissingInput();
        return false;
    }
    close();
    return true;
}

void FixBrowserDialog::unload() {
    owner_.timer(2)->stop();
    owner_.NowGuLian = 0;  // the connection no longer blinks
}

FixBrowserDialog* OpenFixBrowser(MainWindow& owner, int point, int count) {
    // Must come before the new load(): the old window's unload() stops timer 2 and zeroes
    // NowGuLian, which would undo what the new one has just set.
    UnloadOpenWindow(owner, kName);
    if (!owner.model().Points.inUse(point) || count < 1 ||
        FindFixAtPoint(owner.model(), point, 0) < 1)
        return nullptr;
    owner.ShanDian = point;
    owner.ShanGuLian = count;
    return LoadAndShow<FixBrowserDialog>(owner);
}

}  // namespace tavolin
