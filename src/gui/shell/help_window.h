// The help window "frmhelp" ("帮助"): the list of keyboard shortcuts in a
// read-only box and the button "关闭". Any key that types a character closes
// it; keys that type nothing (arrows, page keys) scroll the list. It closes
// itself as soon as it loses the focus, and keeps to the top of the screen.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tavolin {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Shows the owner's help window, opening one when there is none.
    static HelpWindow* open(QWidget* owner);

    // The shortcut list, each line ended by CR LF, the last one included.
    static QString shortcutList();

    QPlainTextEdit* text() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace tavolin
