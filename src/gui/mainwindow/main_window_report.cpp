// The main window's report ("打印报告...", menu "系统参数", Ctrl+P): the
// analysis of the mechanism shown as an A4 PDF, with the curves of the cycle
// diagrams that are open.
#include <QAction>
#include <QMenu>

#include "gui/canvas/canvas_widget.h"
#include "gui/export/report_export.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/results/cycle_window.h"

namespace tavolin {

void MainWindow::addReportCommand(QMenu* start) {
    QAction* item = start->addAction(tr("打印报告..."));
    item->setObjectName(QStringLiteral("MS_Report"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(item, &QAction::triggered, this, &MainWindow::reportCommand);
}

bool MainWindow::writeReport(const QString& path) {
    ReportOptions options;
    options.Look.Background = canvas_->surface().backColor();
    if (overlays_) options.Look.Overlays = overlays_->settings();
    options.Look.Print = printStyle_ && printStyle_->isChecked();
    options.FileName = All_SaveFile;
    for (const CycleWindow* w : findChildren<CycleWindow*>())
        if (!w->channels().empty()) options.Diagrams.push_back(w->channels());
    const ReportResult r = WriteReport(displayed(), options, path);
    if (!r.Ok) {
        prompt_.ask(this, tr("打印报告失败：") + r.Error, tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
        return false;
    }
    BZT(tr("报告已保存：") + path);
    return true;
}

void MainWindow::reportCommand() {
    const QString name = prompt_.saveFileName(this, tr("打印报告"), tr("PDF 文件(*.pdf)|*.pdf"));
    if (name.isEmpty()) return;
    if (!IsReportPath(name)) {
        prompt_.ask(this, tr("打印报告失败：") + tr("报告只能保存为 .pdf 文件：") + name, tr("警告！"),
                    PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    if (!confirmOverwrite(name)) return;
    writeReport(name);
}

}  // namespace tavolin
