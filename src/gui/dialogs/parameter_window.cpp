// The shared frame of the parameter windows.
#include "gui/dialogs/parameter_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/common/close_on_deactivation.h"
#include "gui/common/numeric_key_filter.h"
#include "gui/common/main_layout.h"
#include "core/model/format.h"

namespace tavolin {

// Gives the parameter windows their common frame, widgets, messages and way of closing. Derived
// constructors lay out labels, boxes and buttons in twips through the add functions, and
// ShownValue() formats the numbers put in the boxes. Closing runs the derived unload() once and
// takes away the object name by which an open window is found; Qt deletes the window afterwards.
QString ShownValue(double value) {
    return QString::fromStdString(FormatNumber(value, kEditablePattern));
}

ParameterWindow::ParameterWindow(MainWindow& owner, const char* objectName,
                                 const QString& caption, int widthTwips, int heightTwips,
                                 Border border, OnDeactivation deactivation)
    : QDialog(&owner), owner_(owner), m_(owner.model()) {
    setObjectName(QString::fromLatin1(objectName));
    // Losing the focus to another window of the program unloads the window,
    // discarding what was typed; its own message boxes do not count.
    if (deactivation == OnDeactivation::Unload) new CloseOnDeactivation(this);
    setWindowTitle(caption);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // A twip is 1/1440 inch, so a width of 1440 stands for one inch.
    const QSize size(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    if (border == Border::Fixed) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(size);
    } else {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinMaxButtonsHint);
        resize(size);
    }
}

// show() alone does not bring an already visible window to the front or give it the focus.
void ParameterWindow::showActive() {
    show();
    raise();
    activateWindow();
}

QFont ParameterWindow::DesignFont(const char* family, double points, bool bold) {
    QFont f(QString::fromUtf8(family));
    // The designs use fractional sizes such as 14.25, which the integer setPointSize() cannot
    // hold.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void ParameterWindow::placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(QRect(left, top, width, height)));
}

QLabel* ParameterWindow::addLabel(const char* name, const QString& text, int left, int top,
                                  int width, int height, const QFont& font) {
    // The window is the parent and so deletes the label; callers keep a plain pointer that is
    // valid as long as the window.
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    placeTwips(l, left, top, width, height);
    return l;
}

QLineEdit* ParameterWindow::addBox(const char* name, int left, int top, int width, int height,
                                   const QFont& font, bool keyFilter) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    placeTwips(b, left, top, width, height);
    if (keyFilter) NumericKeyFilter::install(b);
    return b;
}

QPushButton* ParameterWindow::addButton(const char* name, const QString& text, int left, int top,
                                        int width, int height, const QFont& font) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    // Push buttons in a QDialog are auto-default, so without this Enter in a box could click one.
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

void ParameterWindow::say(const QString& text, const QString& title, PromptIcon icon) {
    owner_.prompt().ask(this, text, title, icon, PromptButtons::Ok);
}

void ParameterWindow::sayMissingInput() { say(tr(kMissingInputText), tr(kWarningTitle), PromptIcon::Critical); }

void ParameterWindow::sayDriversFull() { say(tr(kDriversFullText), tr(kWarningTitle), PromptIcon::Critical); }

void ParameterWindow::closeEvent(QCloseEvent* event) {
    // A window can get a second close before its deletion. Running unload() again then could stop
    // timers that a newer window has started.
    if (!unloaded_) {
        unloaded_ = true;
        unload();
        // Deleted later: not to be found as the open window any more.
        setObjectName(QString());
    }
    QWidget::closeEvent(event);  // accepted: QDialog's would go through reject()
}

void UnloadOpenWindow(MainWindow& owner, const char* objectName) {
    if (auto* open = OpenWindow<ParameterWindow>(owner, objectName)) {
        // Closing comes first because unload() runs from the close event, not from the destructor.
        open->close();
        // close() only schedules the deletion; this does it at once, so pointers to the old window
        // are invalid on return and its own methods must not call this.
        delete open;
    }
}

}  // namespace tavolin
