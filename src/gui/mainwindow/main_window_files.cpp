// The main window's file helpers beyond the design's commands: the recent
// files and the installed examples (submenus of "系统参数"), mechanism files
// dropped on the window, and pictures of the canvas (export, clipboard).
//
// The recent files are kept with QSettings ("tavolin"/"tavolin", key
// "recentFiles"), newest first, eight at most.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include "gui/common/example_texts.h"
#include "gui/common/install_paths.h"
#include "gui/common/settings_file.h"
#include "core/drawing/view_navigation.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/export/picture_export.h"
#include "core/model/mechanism_file.h"

namespace tavolin {

namespace {

constexpr int kRecentFiles = 8;
const QString kRecentKey = QStringLiteral("recentFiles");
const QString kPrintStyleKey = QStringLiteral("export/printStyle");

QSettings ProgramSettings() { return QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")); }

// An example's name in the menu: its remark up to the first colon, or the
// file's name.
// The name before the remark's colon ("：", or ": " in a translated remark).
QString ExampleCaption(const QString& path, const QString& remark) {
    int colon = remark.indexOf(QChar(0xFF1A));
    if (colon < 0) colon = remark.indexOf(QLatin1String(": "));
    if (colon > 0 && colon <= 40) return remark.left(colon);
    return QFileInfo(path).completeBaseName();
}

}  // namespace

QStringList MainWindow::installedExampleFolders() {
    const QString folder = ExamplesFolder();
    return folder.isEmpty() ? QStringList() : QStringList{folder};
}

QStringList MainWindow::exampleFiles(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral("*.KMA")}, QDir::Files, QDir::Name);
        if (names.isEmpty()) continue;
        QStringList paths;
        for (const QString& n : names) paths << QDir::cleanPath(dir.absoluteFilePath(n));
        return paths;
    }
    return {};
}

void MainWindow::addFileExtras(QMenu* start) {
    recentMenu_ = start->addMenu(tr("最近打开的文件"));
    recentMenu_->setObjectName(QStringLiteral("M_Recent"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("MS_Recent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentMenu);
    rebuildRecentMenu();

    QMenu* examples = start->addMenu(tr("示例机构"));
    examples->setObjectName(QStringLiteral("M_Examples"));
    examples->menuAction()->setObjectName(QStringLiteral("MS_Examples"));
    examples->setToolTipsVisible(true);
    auto fill = [this, examples] {
        examples->clear();
        for (const QString& path : exampleFiles(exampleFolders_)) {
            Mechanism m;
            const bool ok = LoadMechanism(m, QFile::encodeName(path).toStdString()).Ok;
            // The examples' own remarks in the windows' language.
            const QString remark = ok ? ExampleRemarkShown(m.RemarkText) : QString();
            QAction* a = examples->addAction(ExampleCaption(path, remark));
            a->setToolTip(remark);
            a->setData(path);
            connect(a, &QAction::triggered, this, [this, path] { openExample(path); });
        }
        if (examples->isEmpty()) examples->addAction(tr("（没有找到示例）"))->setEnabled(false);
    };
    connect(examples, &QMenu::aboutToShow, this, fill);
    fill();

    QAction* exportItem = start->addAction(tr("导出图片..."));
    exportItem->setObjectName(QStringLiteral("MS_Export"));
    exportItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportItem, &QAction::triggered, this, &MainWindow::exportPictureCommand);
    QAction* copy = start->addAction(tr("复制图片"));
    copy->setObjectName(QStringLiteral("MS_CopyPicture"));
    connect(copy, &QAction::triggered, this, &MainWindow::copyPictureCommand);
    // Pictures for handouts: white paper, dark lines, the same symbols.
    printStyle_ = start->addAction(tr("打印样式"));
    printStyle_->setObjectName(QStringLiteral("MS_PrintStyle"));
    printStyle_->setCheckable(true);
    printStyle_->setChecked(ProgramSettings().value(kPrintStyleKey, false).toBool());
    printStyle_->setToolTip(tr("导出和复制的图片用白色背景、深色线条"));
    connect(printStyle_, &QAction::toggled, this,
            [](bool on) { ProgramSettings().setValue(kPrintStyleKey, on); });
    addAnimationCommand(start);
    addReportCommand(start);

    // Mechanism files dropped on the window open as with "打开".
    setAcceptDrops(true);
}

// ---- recent files ----

QStringList MainWindow::recentFiles() const {
    // At most the entries the menu shows, whatever the settings file holds;
    // an installed example that an older list kept is left out.
    const QVariant value = ProgramSettings().value(kRecentKey);
    QStringList list;
    auto take = [&](const QString& path) {
        if (!path.isEmpty() && !list.contains(path) && !isExampleFile(path)) list << path;
    };
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        const QVariantList items = value.toList();
        for (qsizetype k = 0; k < items.size() && list.size() < kRecentFiles; ++k) take(items[k].toString());
    } else {
        take(value.toString());
    }
    return list;
}

void MainWindow::storeRecentFiles(const QStringList& list) {
    QSettings settings = ProgramSettings();
    if (!StoreSetting(settings, kRecentKey, list))
        BZT(tr("无法保存程序的设置：%1").arg(settings.fileName()));
}

void MainWindow::addRecentFile(const QString& path) {
    // The installed examples stay out of the list: they open as new work.
    if (isExampleFile(path)) return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = recentFiles();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kRecentFiles) list.removeLast();
    storeRecentFiles(list);
}

void MainWindow::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList list = recentFiles();
    for (int i = 0; i < list.size(); ++i) {
        const QString path = list[i];
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    recentMenu_->setToolTipsVisible(true);
    if (list.isEmpty()) recentMenu_->addAction(tr("（无）"))->setEnabled(false);
}

void MainWindow::openExample(const QString& path) {
    if (!askToSaveWork()) return;
    openFile(path);
}

bool MainWindow::isExampleFile(const QString& path) const {
    // Compared as the real files, so a link to an example or a path through
    // a link to the folder counts too.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) return false;
    QStringList folders = exampleFolders_;
    folders << installedExampleFolders();
    for (const QString& folder : folders) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty() && file.startsWith(real + QLatin1Char('/'))) return true;
    }
    return false;
}

void MainWindow::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        QStringList list = recentFiles();
        if (list.removeAll(path) > 0) storeRecentFiles(list);
        prompt_.ask(this, tr("文件已不存在，已从最近打开的文件中去掉：") + path,
                    tr("警告！"), PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    if (!askToSaveWork()) return;
    openFile(path);
}

// ---- dropped files ----

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    // The unsaved-work question first; a file that is no mechanism file gets
    // the error "打开" shows for it.
    if (!askToSaveWork()) return;
    openFile(path);
}

// ---- pictures ----

void MainWindow::canvasViewChanged() { RedrawCanvas(); }

// What the canvas shows: its colours (or the print style), the overlays that
// are on with the scales and picks they are drawn with.
static PictureLook LookOf(const Surface& canvas, const OverlayControl* overlays, const QAction* print,
                          const LivePaths* paths) {
    PictureLook look;
    look.Background = canvas.backColor();
    if (overlays) {
        look.Overlays = overlays->settings();
        look.FreeBody = overlays->freeBodyShown();
    }
    look.Print = print && print->isChecked();
    if (paths) look.Paths = std::make_shared<const LivePaths>(*paths);
    return look;
}

bool MainWindow::exportPicture(const QString& path, QSize size) {
    const Surface& s = canvas_->surface();
    const QSize canvasSize = canvas_->size();
    if (!size.isValid() || size.isEmpty()) size = canvasSize;
    // What the canvas shows (a display copy when one is shown); another size
    // shows at least as much, centred as there.
    ViewRect view = CurrentView(s);
    if (size != canvasSize) view = ViewWithRatio(view, static_cast<double>(size.width()) / size.height());
    const PictureResult r = WritePicture(displayed(), view, size, LookOf(s, overlays_, printStyle_, livePathsShown() ? livePaths() : nullptr), path);
    if (r.Ok) return true;
    prompt_.ask(this, tr("导出图片失败：") + r.Error, tr("警告！"), PromptIcon::Critical,
                PromptButtons::Ok);
    return false;
}

void MainWindow::exportPictureCommand() {
    const QString name = prompt_.saveFileName(
        this, tr("导出图片"), tr("PNG 图片(*.png)|*.png|SVG 矢量图(*.svg)|*.svg"));
    if (name.isEmpty()) return;
    QString typed = QStringLiteral("%1x%2").arg(canvas_->width()).arg(canvas_->height());
    QSize size;
    for (;;) {
        if (!prompt_.askText(this, tr("导出图片"), tr("图片尺寸（宽x高，像素）："), typed)) return;
        if (ParsePictureSize(typed, size)) break;
        prompt_.ask(this, tr("图片尺寸应写成“宽x高”，例如 1920x1080。"), tr("警告！"),
                    PromptIcon::Exclamation, PromptButtons::Ok);
    }
    if (!confirmOverwrite(name)) return;
    exportPicture(name, size);
}

void MainWindow::copyPictureCommand() {
    const Surface& s = canvas_->surface();
    const PictureLook look = LookOf(s, overlays_, printStyle_, livePathsShown() ? livePaths() : nullptr);
    // The canvas as it is; in the print style drawn again, the same view.
    QApplication::clipboard()->setImage(
        look.Print ? RenderPicture(displayed(), CurrentView(s), canvas_->size(), look)
                   : canvas_->surface().image());
    BZT(tr("画面已复制到剪贴板。"));
}

}  // namespace tavolin
