// The About window.
#include "gui/shell/about_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include "gui/common/close_on_deactivation.h"
#include "gui/common/prompt.h"
#include "gui/common/main_layout.h"
#include "gui/shell/artwork.h"

namespace tavolin {

namespace {

// Builds the About dialog from child widgets placed at fixed twip coordinates, and starts the
// platform's system-information tool on request. The static open reuses the owner's existing
// dialog or constructs one, and the constructor does all the layout and wiring. A click on the
// second button runs startSystemInfo, which asks one replaceable function for a program path and
// hands it to another, falling back to the prompt when either step fails. Child widgets belong to
// the dialog, and the dialog deletes itself on closing, so a pointer returned by open is good only
// until then.
QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// One line of the etched separator.
void Line(QWidget* parent, const char* name, QRect where, const QColor& colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(where);
    // A plain frame paints no background of its own, so without this the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
}

// Adapts QProcess to the one-argument signature of launch, with an empty argument list. The
// started program runs on independently of this process.
bool StartDetached(const QString& program) { return QProcess::startDetached(program, {}); }

}  // namespace

// Both function members get working defaults here and may be replaced afterwards. The prompt is
// kept by reference, so it must outlive the dialog.
AboutWindow::AboutWindow(QWidget* owner, Prompt& prompt)
    : QDialog(owner), findSystemInfo(&AboutWindow::SystemInfoProgram), launch(&StartDetached),
      prompt_(prompt) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("软件说明"));
    // CustomizeWindowHint switches off the default title bar controls, leaving just the title and
    // the close button that are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(5745), TwipsToPixels(3570));
    new CloseOnDeactivation(this);

    QLabel* icon = Label(this, "picIcon", QString());
    // The picture carries its device pixel ratio, so the label keeps its logical size on any
    // screen: at 15 twips a pixel, 540 twips are 36 logical pixels, painted as 72 device pixels at
    // a ratio of 2.
    icon->setPixmap(QPixmap::fromImage(ProgramIcon(TwipsToPixels(540), devicePixelRatioF())));
    icon->move(TwipsToPixels(240), TwipsToPixels(240));
    icon->adjustSize();

    QLabel* title = Label(this, "lblTitle", QStringLiteral("Tavolin"));
    QFont titleFont(QStringLiteral("楷体_GB2312"));
    titleFont.setPointSizeF(14.25);
    title->setFont(titleFont);
    QPalette black = title->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(black);
    title->move(TwipsToPixels(1050), TwipsToPixels(240));
    // Must follow setFont, because the size is measured from the text in the current font.
    title->adjustSize();

    QLabel* version = Label(this, "lblVersion", tr("版本 2.0版"));
    version->setGeometry(TwipsToPixels(QRect(1050, 780, 3885, 225)));

    QLabel* description = Label(this, "lblDescription",
                                tr("平面机构运动分析的教学程序：画出机构，给定主动件，"
                                   "观看它的运动，查看各点、各杆和各齿轮的运动曲线与轨迹。"));
    QFont descriptionFont(QStringLiteral("宋体"));
    descriptionFont.setPointSizeF(12);
    description->setFont(descriptionFont);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(TwipsToPixels(QRect(1050, 1125, 4455, 1245)));

    QLabel* disclaimer = Label(this, "lblDisclaimer",
                               tr("Tavolin 项目组编写，\n供机械原理课程教学使用。"));
    QFont disclaimerFont(QStringLiteral("楷体_GB2312"));
    disclaimerFont.setPointSizeF(13.5);
    disclaimerFont.setBold(true);
    disclaimer->setFont(disclaimerFont);
    disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    disclaimer->setGeometry(TwipsToPixels(QRect(255, 2625, 3750, 855)));

    // The licence, in small type under the credits.
    QLabel* licence = Label(this, "lblLicence", tr("许可证：GPL-3.0-or-later"));
    licence->setToolTip(tr("GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本，"
                           "全文见随程序发布的 LICENSE 文件。"));
    QFont licenceFont(QStringLiteral("宋体"));
    licenceFont.setPointSizeF(9);
    licence->setFont(licenceFont);
    // The box ends at 3300 + 240 = 3540 twips, just inside the window's 3570. It overlaps the
    // disclaimer's box, which reaches 3480, and lies on top because it is created later.
    licence->setGeometry(TwipsToPixels(QRect(255, 3300, 3750, 240)));

    // The etched separator: a white line two pixels wide under a grey one.
    Line(this, "Line1_1", TwipsToPixels(QRect(90, 2460, 5565, 30)), Qt::white);
    // Must come after the white line: later siblings are stacked higher, so this covers the upper
    // 15 of its 30 twips and leaves the lower half white.
    Line(this, "Line1_0", TwipsToPixels(QRect(90, 2460, 5565, 15)), QColor(0x80, 0x80, 0x80));

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(TwipsToPixels(QRect(4125, 2625, 1500, 345)));
    ok->setDefault(true);  // Enter; Esc rejects the dialog, which closes it too
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* sysInfo = new QPushButton(tr("系统信息(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(TwipsToPixels(QRect(4140, 3075, 1485, 345)));
    // Buttons in a dialog are auto-default, so with the focus here Enter would press this one;
    // switched off, Enter still goes to the default button.
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, [this] { startSystemInfo(); });
}

// The owner must not be null. When a dialog already exists it keeps the prompt it was built with,
// and the one passed in is ignored.
AboutWindow* AboutWindow::open(QWidget* owner, Prompt& prompt) {
    auto* w = owner->findChild<AboutWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w) w = new AboutWindow(owner, prompt);
    const QRect frame = owner->frameGeometry();
    // The fixed size makes width and height valid before the first show. With a 383 x 238 dialog
    // over an owner frame of 1000 x 700 at the origin, the centre (499, 349) gives the position
    // (308, 230).
    w->move(frame.center() - QPoint(w->width() / 2, w->height() / 2));
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool AboutWindow::startSystemInfo() {
    // An empty std::function throws when called, so both members are tested first, and a missing
    // finder counts as no program found.
    const QString program = findSystemInfo ? findSystemInfo() : QString();
    if (!program.isEmpty() && launch && launch(program)) return true;
    // Reached alike when no program is found, when launch is empty and when launching fails.
    prompt_.ask(this, tr("此时系统信息不可用"), QStringLiteral("Tavolin"), PromptIcon::None,
                PromptButtons::Ok);
    return false;
}

QString AboutWindow::SystemInfoProgram() {
#ifdef Q_OS_WIN
    const QSettings tools(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                          QSettings::NativeFormat);
    // This value is taken as the complete program path and returned without looking at the disk;
    // the second key below gives just a folder.
    const QString path = tools.value(QStringLiteral("PATH")).toString();
    if (!path.isEmpty()) return path;
    const QSettings location(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location"),
        QSettings::NativeFormat);
    const QString folder = location.value(QStringLiteral("MSINFO")).toString();
    // Without this check an empty folder would yield a path starting at the root of the current
    // drive.
    if (folder.isEmpty()) return QString();
    const QString exe = folder + QStringLiteral("\\MSINFO32.EXE");
    return QFileInfo::exists(exe) ? exe : QString();
#else
    // The order is the preference: the first name that resolves to an executable wins.
    for (const char* name : {"kinfocenter", "hardinfo2", "hardinfo"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return QString();
#endif
}


}  // namespace tavolin
