// The printed report of a mechanism's analysis: an A4 PDF through Qt's PDF
// writer with the drawing (as the picture export draws it), the remark, the
// elements with their parameters and drivers, the structure (degrees of
// freedom and the groups of the plan), the figures of the classic loops, the
// cycle diagrams and the table of 12 positions of the cycle; page numbers,
// the file name and the date in every page's footer, the fonts embedded so
// that the text can be selected and searched. Its words are in the windows'
// language.
//
// Used by the main window's "打印报告..." and by
//   tavolin --report FILE.KMA OUT.pdf [--overlays LIST] [--loop BAR] [--print]
// A report is written all or nothing through the one writing path: a failed
// report leaves no file (and an older file as it was).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/analysis/cycle.h"
#include "core/model/mechanism.h"
#include "gui/export/picture_export.h"

class QPagedPaintDevice;

namespace tavolin {

struct ReportOptions {
    PictureLook Look;
    // The curves of each cycle diagram shown; empty: one diagram of the
    // quantities the cycle diagram starts with for the mechanism's output.
    std::vector<std::vector<CycleChannel>> Diagrams;
    QString FileName;  // shown in the footer and the title ("未命名" when empty)
    QDateTime Date;    // the footer's date; now when not valid
};

struct ReportResult {
    bool Ok = true;
    QString Error;  // why nothing was written, in the program's words
    int Pages = 0;
};

// True for a path ending in .pdf, in any letter case.
bool IsReportPath(const QString& path);

// The curves the report shows of a mechanism with no diagram chosen: the
// angle and angular velocity of the last bar the drivers move (else a
// slider's position and velocity, a point's coordinates).
std::vector<CycleChannel> ReportDefaultChannels(const Mechanism& m);

// Writes the report of `m` (its positions as drawn) to `path`. A mechanism
// with nothing to draw or that cannot be analysed is refused.
ReportResult WriteReport(const Mechanism& m, const ReportOptions& options, const QString& path);

// The same pages on a printer (or any paged device): A4, the footer on
// every page; the device's own output is its business.
ReportResult PrintReport(const Mechanism& m, const ReportOptions& options, QPagedPaintDevice& device);

// The command line's report: loads the file and writes the report.
ReportResult ExportReportFile(const QString& mechanismFile, const QString& path, const PictureLook& look);

// tavolin --report FILE.KMA OUT.pdf [...]: exit status 0, or 1 with the
// message in `error`. `args` are the program's arguments.
int RunReportCommand(const QStringList& args, QString& error);

}  // namespace tavolin
