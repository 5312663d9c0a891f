// The About window "frmAbout" ("软件说明"): the program's icon, title,
// version and credits, "确定" (Enter and Esc press it) and "系统信息(&S)...",
// which starts the system's information program. It closes itself as soon as
// it loses the focus.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

namespace tavolin {

class Prompt;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(QWidget* owner, Prompt& prompt);

    // Shows the owner's About window, opening one when there is none.
    static AboutWindow* open(QWidget* owner, Prompt& prompt);

    // "系统信息(&S)...": starts the system-information program, or tells the
    // user "此时系统信息不可用". True when the program was started.
    bool startSystemInfo();

    // Finds the system-information program (empty when there is none) and
    // starts it (false on failure). Tests replace them.
    std::function<QString()> findSystemInfo;
    std::function<bool(const QString&)> launch;

    // The platform's system-information program: on Windows MSINFO32 as the
    // registry of the local machine names it, elsewhere the first desktop
    // information tool found on the PATH; empty when there is none.
    static QString SystemInfoProgram();

private:
    Prompt& prompt_;
};

}  // namespace tavolin
