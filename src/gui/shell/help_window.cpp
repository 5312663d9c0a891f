// The help window with the shortcut list.
#include "gui/shell/help_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "gui/common/close_on_deactivation.h"
#include "gui/common/main_layout.h"

namespace tavolin {

// Shows the keyboard shortcuts as read-only text in a window that most typing closes. The static
// open reuses the owner's window or builds one, and the constructor fills the text box from
// shortcutList and makes the window the event filter of itself, the box and the button. Key
// presses therefore reach eventFilter first, which either closes the window or lets the key
// through to scroll or move the focus. Closing deletes the window, so the next open builds a fresh
// one.
QString HelpWindow::shortcutList() {
    // QT_TR_NOOP only marks these strings for the translation tools and leaves them untranslated,
    // so the static table does not fix a language.
    static const char* const kLines[] = {
        QT_TR_NOOP("快捷键大全："),
        QT_TR_NOOP("按 F1显示帮助界面"),
        QT_TR_NOOP("按 F2键保存当前机构"),
        QT_TR_NOOP("按 F3键打开已有的系统文件"),
        QT_TR_NOOP("按 F4键把当前的机构另存"),
        QT_TR_NOOP("按 F5键设置屏幕范围"),
        QT_TR_NOOP("按 F6键动态最优化屏幕范围"),
        QT_TR_NOOP("按 F7键显示/暂停动画"),
        QT_TR_NOOP("按 F8键是状态转换"),
        QT_TR_NOOP("按 F9键是开始计算"),
        QT_TR_NOOP("按 F11键是改变背景颜色"),
        QT_TR_NOOP("按 F12键是取屏幕坐标"),
        QT_TR_NOOP("按 Ctrl+A键是输入固定点"),
        QT_TR_NOOP("按 Ctrl+S键是输入杆件"),
        QT_TR_NOOP("按 Ctrl+D键是输入滑块"),
        QT_TR_NOOP("按 Ctrl+F键是输入滑道"),
        QT_TR_NOOP("按 Ctrl+G键是输入任意点"),
        QT_TR_NOOP("按 Ctrl+H键是输入齿轮"),
        QT_TR_NOOP("按 Ctrl+Z键是严格检测模式"),
        QT_TR_NOOP("按 Ctrl+X键是往返模式"),
        QT_TR_NOOP("按 Ctrl+B键是输入备注   "),
        QT_TR_NOOP("按 Ctrl+Q键是退出"),
        QT_TR_NOOP("按 Ctrl+N键是新建任务"),
        QT_TR_NOOP("按 Ctrl+F2键是显示/隐藏工具栏"),
        QT_TR_NOOP("按 Ctrl+J键是查看机构组成"),
        QT_TR_NOOP("按 Ctrl+L键是查看运动线图"),
        QT_TR_NOOP("按 Ctrl+M键是进行机构设计"),
        QT_TR_NOOP("按 Ctrl+1键是显示/隐藏速度矢量"),
        QT_TR_NOOP("按 Ctrl+2键是显示/隐藏加速度矢量"),
        QT_TR_NOOP("按 Ctrl+3键是显示/隐藏各杆的瞬心"),
        QT_TR_NOOP("按 Ctrl+4键是显示/隐藏选定回路的全部瞬心"),
        QT_TR_NOOP("按 Ctrl+5键是显示/隐藏选定杆组的速度多边形"),
        QT_TR_NOOP("按 Ctrl+6键是显示/隐藏整周轨迹"),
        QT_TR_NOOP("按 Ctrl+7键是显示/隐藏选定杆组的受力图"),
    };
    QString list;
    // Translation happens here on each call, looking the marked text up by its value. The line
    // ending is added afterwards and is no part of the translatable string.
    for (const char* line : kLines) list += tr(line) + QStringLiteral("\r\n");
    // Editing and the view.
    for (const QString& line :
         {tr("按 Alt+Backspace键是撤销"), tr("按 Ctrl+Y键是重做"), tr("按 Ctrl+E键是导出图片"),
          tr("按 Ctrl+Shift+E键是导出动画"), tr("按 Ctrl+P键是打印报告"), tr("按 Ctrl+K键是力分析"),
          tr("按 Ctrl+F6键是使整个运动适应画布"),
          tr("滚动鼠标滚轮是以鼠标处为中心缩放"), tr("按住中键（或空格键和左键）拖动是移动画面"),
          tr("按 F10键是拖动模式"), tr("按住 Ctrl 键和左键拖动点是修改机构，按 Esc 键取消"),
          tr("按住 Ctrl 键右键点击杆是锁定/解锁杆长")})
        list += line + QStringLiteral("\r\n");
    return list;
}

// Qt::Dialog makes this a separate window although it has a parent. The flags leave out the close
// button hint, so closing relies on the button, a key or the loss of focus.
HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmhelp"));
    setWindowTitle(tr("帮助"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(7380), TwipsToPixels(6510));
    new CloseOnDeactivation(this);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    QFont textFont(QStringLiteral("楷体_GB2312"));
    textFont.setPointSizeF(14.25);
    text_->setFont(textFont);
    text_->setGeometry(TwipsToPixels(QRect(120, 120, 7095, 5175)));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setPlainText(shortcutList());
    // Nothing can be typed into the list; the keys that type nothing move
    // through it.
    text_->setReadOnly(true);

    // The local name hides QWidget::close within this constructor, which is why the connection
    // below spells out the class.
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Command1"));
    QFont buttonFont(QStringLiteral("黑体"));
    buttonFont.setPointSizeF(14.25);
    close->setFont(buttonFont);
    close->setGeometry(TwipsToPixels(QRect(5040, 5760, 1215, 495)));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The window sees the keys before the list and the button.
    installEventFilter(this);
    text_->installEventFilter(this);
    close->installEventFilter(this);
    // With the focus on the list, arrow and page keys scroll it as soon as the window opens.
    text_->setFocus();
}

HelpWindow* HelpWindow::open(QWidget* owner) {
    auto* w = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w) w = new HelpWindow(owner);
    const QScreen* s = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Centres horizontally on the owner's screen with the top at 0. On a screen 1920 wide starting
    // at 0, the centre is 959, and a window 492 wide goes to x = 959 - 246 = 713.
    if (s) w->move(s->geometry().center().x() - w->width() / 2, 0);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// A key that types a character closes the window; Tab still moves between
// the list and the button, and Delete types nothing.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // These keys can carry a control character as text, so the test for empty text alone would
        // take them for typing. Escape and Enter also carry text but are not excepted, so they
        // close the window.
        const bool typesNothing = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                  key->key() == Qt::Key_Delete;
        if (!key->text().isEmpty() && !typesNothing) {
            close();
            // Swallows the key, so neither the list nor the button acts on it after the close.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}


// Puts the top edge back to 0 after a change of size and keeps the horizontal position.
void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    move(x(), 0);
}

}  // namespace tavolin
