// The remarks window "BeiZhu" ("当前机构的备注"): shows and edits the
// mechanism's remark, the free text saved with it in the mechanism file.
// While it is open the animation is paused; when it closes the animation
// runs again if it was running. It closes itself, discarding what was typed,
// as soon as it loses the focus.
#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tavolin {

class MainWindow;
class Prompt;

class RemarksWindow : public QWidget {
    Q_OBJECT
public:
    RemarksWindow(MainWindow& owner, Prompt& prompt);

    // Shows the owner's remarks window, opening one when there is none.
    static RemarksWindow* open(MainWindow& owner, Prompt& prompt);

    // What the text box shows for an empty remark; storing it stores none.
    static QString placeholder() { return tr("当前机构无任何备注！"); }

    // "清  空": the text box emptied.
    void clearText();
    // "确  定": true when the text was stored as the remark (the window then
    // closes); a text beginning with "@" is refused and the window stays.
    bool accept();

    QPlainTextEdit* text() const { return text_; }
    bool animationWasRunning() const { return AnimationWasRunning; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();

    MainWindow& owner_;
    Prompt& prompt_;
    QPlainTextEdit* text_ = nullptr;
    QString catalogueShown_;  // an example's remark shown translated; empty otherwise
    QPushButton* clear_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* gotIt_ = nullptr;
    bool AnimationWasRunning = false;
    bool restored_ = false;  // the animation has been set back on closing
};

}  // namespace tavolin
