// The main window's report ("打印报告...", menu "系统参数", Ctrl+P): the
// analysis of the mechanism shown as an A4 PDF, with the curves of the cycle
// diagrams that are open.
#include <QAction>
#include <QMenu>
#include <QPrinter>

#include "gui/canvas/canvas_widget.h"
#include "gui/export/report_export.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/results/cycle_window.h"

namespace tavolin {

// Puts two report items in the menu and carries each through to its output, one a PDF file, the
// other a printer. The command slots only ask the user for a target and stop quietly on cancel;
// printReport and writeReport then gather the options afresh from the window, render displayed()
// and tell the outcome.
void MainWindow::addReportCommand(QMenu* start) {
    QAction* item = start->addAction(tr("打印报告..."));
    item->setObjectName(QStringLiteral("MS_Report"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(item, &QAction::triggered, this, &MainWindow::reportCommand);
    QAction* print = start->addAction(tr("打印报告到打印机..."));
    print->setObjectName(QStringLiteral("MS_PrintReport"));
    connect(print, &QAction::triggered, this, &MainWindow::printReportCommand);
}

namespace {

// The report's options from what the window shows: its colours, overlays,
// print style, file name and the curves of the open cycle diagrams.
ReportOptions OptionsShown(const MainWindow& w, Color background, const OverlayControl* overlays,
                           bool print, const QString& file) {
    ReportOptions options;
    options.Look.Background = background;
    // Without an overlay control the look keeps its default overlays.
    if (overlays) options.Look.Overlays = overlays->settings();
    options.Look.Print = print;
    options.FileName = file;
    // Diagrams are found by parentage, so a CycleWindow must descend from the main window to be
    // included. One without channels adds nothing: of two windows, one of them empty, a single
    // entry results.
    for (const CycleWindow* c : w.findChildren<CycleWindow*>())
        if (!c->channels().empty()) options.Diagrams.push_back(c->channels());
    return options;
}

}  // namespace

// The printer must be set up by the caller. False means the failure has already been shown, so
// callers need not report it again.
bool MainWindow::printReport(QPrinter& printer) {
    const ReportOptions options = OptionsShown(*this, canvas_->surface().backColor(), overlays_,
                                               printStyle_ && printStyle_->isChecked(), All_SaveFile);
    const ReportResult r = PrintReport(displayed(), options, printer);
    if (!r.Ok) {
        prompt_.ask(this, tr("打印报告失败：") + r.Error, tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
        return false;
    }
    BZT(tr("报告已送去打印，共 %1 页。").arg(r.Pages));
    return true;
}

void MainWindow::printReportCommand() {
    QPrinter printer(QPrinter::HighResolution);
    if (!prompt_.choosePrinter(this, tr("打印报告"), printer)) return;
    printReport(printer);
}

// Takes the path as given: the ending and the overwrite question are settled in reportCommand, and
// another caller must see to them itself.
bool MainWindow::writeReport(const QString& path) {
    // These options match those OptionsShown builds for the printer; change both together, or the
    // PDF and the printout will differ.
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
    // Checked before the overwrite question, so nobody is asked to replace a file that is then
    // refused.
    if (!IsReportPath(name)) {
        prompt_.ask(this, tr("打印报告失败：") + tr("报告只能保存为 .pdf 文件：") + name, tr("警告！"),
                    PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    if (!confirmOverwrite(name)) return;
    writeReport(name);
}

}  // namespace tavolin
