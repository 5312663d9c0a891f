// What every element parameter window shares: a small modeless window over
// the main window, controls placed in twips, the fonts the windows ask for,
// numbers shown as the user edits them, message boxes through the main
// window's prompt, and unloading (the window is deleted) when it is closed or,
// for most of them, as soon as it loses the focus.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "gui/common/prompt.h"
#include "core/editing/parameter_edits.h"
#include "core/model/mechanism.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavolin {

class MainWindow;

// Message boxes the parameter windows share.
inline const char* const kMissingInputText =
    QT_TRANSLATE_NOOP("tavolin::ParameterWindow", "缺少参数，你必须输入所有的参数！");
inline const char* const kWarningTitle = QT_TRANSLATE_NOOP("tavolin::ParameterWindow", "警告！");
// A driver list holds 100 elements; the window says so instead of writing past it.
inline const char* const kDriversFullText =
    QT_TRANSLATE_NOOP("tavolin::ParameterWindow", "主动件已达100个，不能再增加主动件！");

// A value in a box, shown with the pattern of editable values ("0.######").
QString ShownValue(double value);

class ParameterWindow : public QDialog {
    Q_OBJECT
public:
    enum class Border { Fixed, Sizable };
    enum class OnDeactivation { Unload, Stay };

    ParameterWindow(MainWindow& owner, const char* objectName, const QString& caption,
                    int widthTwips, int heightTwips, Border border, OnDeactivation deactivation);

    MainWindow& owner() const { return owner_; }

    // Shows the window above the main window, active.
    void showActive();

    // The font a control asks for, by its design name and size.
    static QFont DesignFont(const char* family, double points, bool bold = false);

protected:
    QLabel* addLabel(const char* name, const QString& text, int left, int top, int width,
                     int height, const QFont& font);
    QLineEdit* addBox(const char* name, int left, int top, int width, int height,
                      const QFont& font, bool keyFilter = true);
    QPushButton* addButton(const char* name, const QString& text, int left, int top, int width,
                           int height, const QFont& font);
    static void placeTwips(QWidget* w, int left, int top, int width, int height);

    // A message box over this window (it is no loss of the window's focus).
    void say(const QString& text, const QString& title, PromptIcon icon);
    // The window's answer to a refused edit that is not its own message.
    void sayMissingInput();
    void sayDriversFull();

    // Called once when the window unloads (closed by the user, by a confirmed
    // edit, or by losing the focus): stops the blinking it started.
    virtual void unload() {}

    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }  // Escape unloads as closing does

    MainWindow& owner_;
    Mechanism& m_;

private:
    bool unloaded_ = false;
};

// Every Open...Dialog function below unloads the window of its kind that is
// open, loads a new one on the element and shows it; it returns null, opening
// nothing, when the element does not exist.

// The window of this kind that is open over the main window, if any.
template <class W>
W* OpenWindow(const MainWindow& owner, const char* objectName);

// Closes (unloads) the window of this kind that is open, if any, so that a new
// one loads afresh.
void UnloadOpenWindow(MainWindow& owner, const char* objectName);

// Loads a new window of kind W over the main window, fills its fields from the
// element the main window has chosen, and shows it active.
template <class W>
W* LoadAndShow(MainWindow& owner) {
    auto* w = new W(owner);
    w->load();
    w->showActive();
    return w;
}

}  // namespace tavolin

#include "gui/mainwindow/main_window.h"

template <class W>
W* tavolin::OpenWindow(const MainWindow& owner, const char* objectName) {
    return owner.findChild<W*>(QString::fromLatin1(objectName), Qt::FindDirectChildrenOnly);
}
