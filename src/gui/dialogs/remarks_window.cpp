// The remarks window.
#include "gui/dialogs/remarks_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "gui/common/close_on_deactivation.h"
#include "gui/common/example_texts.h"
#include "gui/common/prompt.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/mechanism_edit.h"

namespace tavolin {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The remark keeps its line breaks as CR LF, the mechanism file's own line
// ending; the text box works with bare line feeds.
QString Shown(const std::string& remark) {
    return QString::fromStdString(remark).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string Stored(QString text) {
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

}  // namespace

RemarksWindow::RemarksWindow(MainWindow& owner, Prompt& prompt)
    : QWidget(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      owner_(owner), prompt_(prompt) {
    setObjectName(QStringLiteral("BeiZhu"));
    setWindowTitle(tr("当前机构的备注"));
    setAttribute(Qt::WA_DeleteOnClose);
    new CloseOnDeactivation(this);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QFont buttonFont(QStringLiteral("宋体"));
    buttonFont.setPointSizeF(12);
    buttonFont.setBold(true);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(buttonFont);
        return b;
    };
    clear_ = button("Command1", QT_TR_NOOP("清  空"));
    ok_ = button("Command2", QT_TR_NOOP("确  定"));
    gotIt_ = button("Command3", QT_TR_NOOP("知道了"));
    connect(clear_, &QPushButton::clicked, this, &RemarksWindow::clearText);
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(gotIt_, &QPushButton::clicked, this, &QWidget::close);

    // The animation pauses while the remark is read or edited.
    QTimer* animation = owner_.timer(1);
    AnimationWasRunning = animation->isActive();
    animation->stop();

    // Half the main window's width and two thirds of its height, a quarter of
    // its width from its left and a sixth of its height from its top.
    const QRect main = owner_.frameGeometry();
    setFixedSize(Round(main.width() / 2.0), Round(main.height() / 1.5));
    move(main.left() + Round(main.width() / 4.0), main.top() + Round(main.height() / 6.0));

    // An example's own remark, unchanged, in the windows' language; it stays
    // in the file as it was unless it is edited.
    const std::string& remark = owner_.model().RemarkText;
    if (IsCatalogueRemark(remark)) catalogueShown_ = ExampleRemarkShown(remark);
    text_->setPlainText(remark.empty() ? placeholder()
                        : !catalogueShown_.isEmpty() ? catalogueShown_
                                                     : Shown(remark));
    layoutControls();
}

RemarksWindow* RemarksWindow::open(MainWindow& owner, Prompt& prompt) {
    // A second load would find the animation already paused by the first.
    auto* w = owner.findChild<RemarksWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w) w = new RemarksWindow(owner, prompt);
    w->show();
    w->raise();
    w->activateWindow();
    w->text_->setFocus();
    return w;
}

// The text box fills most of the window; the three buttons share the strip
// under it, all sized from the window's width.
void RemarksWindow::layoutControls() {
    const double W = width(), H = height();
    const QRect box(Round(0.04 * W), Round(0.05 * H), Round(0.9 * W), Round(0.8 * H));
    text_->setGeometry(box);
    const int bw = Round(W / 6), bh = Round(W / 15);
    const int top = box.top() + box.height() + Round((0.15 * H - bh) / 4);
    clear_->setGeometry(Round(W / 8), top, bw, bh);
    ok_->setGeometry(Round(5 * W / 12), top, bw, bh);
    gotIt_->setGeometry(Round(17 * W / 24), top, bw, bh);
}

void RemarksWindow::clearText() { text_->clear(); }

bool RemarksWindow::accept() {
    const QString typed = text_->toPlainText();
    if (!catalogueShown_.isEmpty() && typed == catalogueShown_) {
        close();  // the example's remark as it came: the file keeps its own words
        return true;
    }
    const MechanismEdit edit(owner_);
    if (typed == placeholder()) {
        owner_.model().RemarkText.clear();
        close();
        return true;
    }
    // The file marks its remark line with a leading "@".
    if (typed.startsWith(QLatin1Char('@'))) {
        prompt_.ask(this, tr("备注开始的第一个字符不能为@"), tr("提醒"),
                    PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    owner_.model().RemarkText = Stored(typed);
    close();
    return true;
}


void RemarksWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (restored_) return;
    restored_ = true;
    // The animation is set back to what it was when the window opened.
    QTimer* animation = owner_.timer(1);
    if (AnimationWasRunning) animation->start();
    else animation->stop();
}

void RemarksWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

}  // namespace tavolin
