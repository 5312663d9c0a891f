// The printed report: its pages and texts read back with pdftotext, its
// fonts with pdffonts (poppler-utils), its figures against closed forms; the
// command line's refusals; the window's command with the diagrams open.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "core/model/mechanism_file.h"
#include "gui/common/language.h"
#include "gui/export/report_export.h"
#include "gui/mainwindow/main_window.h"
#include "gui/results/cycle_window.h"
#include "analysis_mechanisms.h"
#include "command_line_run.h"
#include "result_window_rig.h"

using namespace tavolin;
using tavolin::testing::ExampleFile;
using tavolin::testing::LoadExampleFile;
using tavolin::testing::RefusalFault;
using tavolin::testing::RunProgramMode;
using tavolin::testing::WriteRefusedInputs;
using tavolin::testing::ResultWindowRig;

namespace {

QString Run(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) qFatal("%s did not finish", qPrintable(program));
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF as text, in reading order.
QStringList PdfPages(const QString& pdf, bool layout = false) {
    QStringList args{pdf, QStringLiteral("-")};
    if (layout) args.prepend(QStringLiteral("-layout"));
    QStringList pages = Run(QStringLiteral("pdftotext"), args).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Words joined without the blanks pdftotext puts between glyph runs.
QString Squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

int RunReport(const QStringList& args, QByteArray* err = nullptr) {
    return RunProgramMode(QStringLiteral("--report"), args, err);
}

// Where the circles about b (radius rb) and d (radius rd) meet, the one
// nearer `near`.
QPointF Meet(QPointF b, double rb, QPointF d, double rd, QPointF near) {
    const double dx = d.x() - b.x(), dy = d.y() - b.y(), dist = std::hypot(dx, dy);
    const double along = (rb * rb - rd * rd + dist * dist) / (2 * dist), h = std::sqrt(rb * rb - along * along);
    const QPointF mid(b.x() + along * dx / dist, b.y() + along * dy / dist);
    const QPointF p1(mid.x() - h * dy / dist, mid.y() + h * dx / dist), p2(mid.x() + h * dy / dist, mid.y() - h * dx / dist);
    return std::hypot(p1.x() - near.x(), p1.y() - near.y()) < std::hypot(p2.x() - near.x(), p2.y() - near.y()) ? p1 : p2;
}

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void init() { InstallLanguage(kChinese); }
    void cleanupTestCase() { InstallLanguage(kChinese); }
    void reportHasItsPagesAndTexts_data();
    void reportHasItsPagesAndTexts();
    void loopFiguresAgreeWithTheClosedForm();
    void failureLeavesNoFile();
    void commandLineRefusesBadInput_data();
    void commandLineRefusesBadInput();
    void commandLineSpeaksTheLanguageAsked();
    void windowReportsTheOpenDiagrams();
    void thePrinterGetsTheSamePages();
    void aLongTableRepeatsItsHeadOnEveryPage();
};

// Every page has the footer with its number, the file name and the date; the
// sections are there with the mechanism's own texts, in the language chosen;
// every font is embedded with its Unicode map (the text can be selected).
void TestReport::reportHasItsPagesAndTexts_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");  // each on some page (blanks ignored)
    const QStringList zh{"机构分析报告", "机构简图", "备注", "构件与参数", "机构组成", "回路特性",
                         "运动线图", "12个位置的运动参数", "自由度F=3n−2PL−PH"};
    QTest::newRow("six-bar") << "six_bar.KMA" << kChinese
                             << (zh + QStringList{"六杆机构", "曲柄摇杆机构", "RRR二级杆组", "杆5角位移"});
    QTest::newRow("slider-crank") << "offset_slider_crank.KMA" << kChinese
                                  << (zh + QStringList{"曲柄滑块机构", "滑块行程H=", "RRP二级杆组"});
    QTest::newRow("six-bar in English")
        << "six_bar.KMA" << kEnglish
        << QStringList{"MechanismAnalysisReport", "Remark", "Elementsandparameters", "Structureofthemechanism",
                       "Loopfigures", "CycleDiagram", "Themotionat12positions", "crank-rocker", "RRRdyad"};
    QTest::newRow("gears") << "gear_train.KMA" << kChinese << QStringList{"齿轮啮合", "节圆半径", "没有可识别"};
}

void TestReport::reportHasItsPagesAndTexts() {
    QFETCH(QString, example);
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    InstallLanguage(language);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportOptions options;
    options.FileName = ExampleFile(qPrintable(example));
    options.Date = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
    const ReportResult r = WriteReport(LoadExampleFile(qPrintable(example)), options, pdf);
    QVERIFY2(r.Ok, qPrintable(r.Error));
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), r.Pages);
    QVERIFY(r.Pages >= 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = Squeezed(pages[p]);
        const QString number = language == kEnglish ? QStringLiteral("Page%1of%2") : QStringLiteral("第%1页，共%2页");
        QVERIFY2(page.contains(number.arg(p + 1).arg(pages.size())), qPrintable(pages[p]));
        QVERIFY(page.contains(example));
        QVERIFY(page.contains(QStringLiteral("2026-03-14")));
    }
    const QString all = Squeezed(pages.join(QString()));
    for (const QString& t : texts) QVERIFY2(all.contains(t), qPrintable(t));
    // Fonts: every one embedded and with its Unicode map.
    const QStringList fonts = Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& f : fonts) {
        const QStringList cols = f.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(cols.size() >= 7, qPrintable(f));
        QCOMPARE(cols[cols.size() - 5], QStringLiteral("yes"));  // emb
        QCOMPARE(cols[cols.size() - 3], QStringLiteral("yes"));  // uni
    }
    // A4 portrait.
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
}

// The six-bar's four-bar loop (frame 60, crank 20, coupler 60, rocker 52):
// the swing, θ and K the report gives are those of the triangles of the two
// limit positions, where crank and coupler lie in line; the 12 positions
// are the crank's, 30° apart from where it is drawn (at atan2(16, 12)).
void TestReport::loopFiguresAgreeWithTheClosedForm() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("six.pdf"));
    ReportOptions options;
    options.FileName = QStringLiteral("six_bar.KMA");
    QVERIFY(WriteReport(LoadExampleFile("six_bar.KMA"), options, pdf).Ok);
    const QString all = Squeezed(PdfPages(pdf).join(QString()));
    const double a = 20, b = 60, c = 52, d = 60;
    const auto angle = [](double p, double q, double r) {  // at the corner between p and q, facing r
        return std::acos((p * p + q * q - r * r) / (2 * p * q)) * 180 / M_PI;
    };
    const double outer = angle(b + a, d, c), inner = angle(b - a, d, c);
    const double theta = inner - outer, K = (180 + theta) / (180 - theta);
    const double swing = std::abs(angle(c, d, b - a) - angle(c, d, b + a));
    QVERIFY2(all.contains(QStringLiteral("θ=%1°").arg(theta, 0, 'f', 2)), qPrintable(QString::number(theta)));
    QVERIFY2(all.contains(QStringLiteral("K=%1").arg(K, 0, 'f', 3)), qPrintable(QString::number(K)));
    QVERIFY2(all.contains(QStringLiteral("ψ=%1°").arg(swing, 0, 'f', 2)), qPrintable(QString::number(swing)));
    const QString start = QString::number(std::atan2(16.0, 12.0) * 180 / M_PI, 'g', 6);
    for (int k = 0; k < 12; ++k) {
        const double at = std::atan2(16.0, 12.0) * 180 / M_PI + 30 * k;
        QVERIFY2(all.contains(QString::number(k) + QString::number(at, 'g', 6)), qPrintable(QString::number(at)));
    }
    QVERIFY(!start.isEmpty());
}

// A report that cannot be made writes nothing: an older file stays as it
// was, a folder in the way is left alone, and no temporary file is left.
void TestReport::failureLeavesNoFile() {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("the older report");
    f.close();
    Mechanism still = LoadExampleFile("crank_rocker.KMA");
    still.DriverBars.clear();
    const ReportResult refused = WriteReport(still, {}, old);
    QVERIFY(!refused.Ok && !refused.Error.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the older report"));
    f.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    const ReportResult blocked = WriteReport(LoadExampleFile("six_bar.KMA"), {}, dir.filePath(QStringLiteral("taken.pdf")));
    QVERIFY(!blocked.Ok && !blocked.Error.isEmpty());
    QVERIFY(!WriteReport(LoadExampleFile("six_bar.KMA"), {}, dir.filePath(QStringLiteral("no/such/a.pdf"))).Ok);
    QVERIFY(!WriteReport(LoadExampleFile("six_bar.KMA"), {}, dir.filePath(QStringLiteral("a.png"))).Ok);
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, (QStringList{QStringLiteral("old.pdf"), QStringLiteral("taken.pdf")}));
}

void TestReport::commandLineRefusesBadInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");  // a part of the message on stderr
    const QString six = ExampleFile("six_bar.KMA");
    QTest::newRow("no output") << QStringList{six} << "Usage";
    QTest::newRow("too many files") << QStringList{six, "OUT/a.pdf", "OUT/b.pdf"} << "Usage";
    QTest::newRow("unknown extension") << QStringList{six, "OUT/a.ps"} << ".pdf";
    QTest::newRow("missing file") << QStringList{"OUT/none.KMA", "OUT/a.pdf"} << "";
    QTest::newRow("not a mechanism") << QStringList{"OUT/junk.KMA", "OUT/a.pdf"} << "";
    QTest::newRow("nothing to draw") << QStringList{"OUT/empty.KMA", "OUT/a.pdf"} << "";
    QTest::newRow("not analysable") << QStringList{"OUT/still.KMA", "OUT/a.pdf"} << "";
    QTest::newRow("unwritable path") << QStringList{six, "OUT/no/such/a.pdf"} << "";
    QTest::newRow("unknown overlay") << QStringList{six, "OUT/a.pdf", "--overlays", "speed"} << "--overlays";
    QTest::newRow("overlays missing") << QStringList{six, "OUT/a.pdf", "--overlays"} << "--overlays";
    QTest::newRow("loop not a bar") << QStringList{six, "OUT/a.pdf", "--loop=x"} << "--loop";
    QTest::newRow("loop of no bar") << QStringList{six, "OUT/a.pdf", "--loop", "99"} << "99";
    QTest::newRow("unknown option") << QStringList{six, "OUT/a.pdf", "--colour"} << "--colour";
}

void TestReport::commandLineRefusesBadInput() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString fault = RefusalFault(QStringLiteral("--report"), args, message);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// --lang and --print apply: the report in English, its drawing on white.
void TestReport::commandLineSpeaksTheLanguageAsked() {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("en.pdf"));
    QByteArray err;
    QCOMPARE(RunReport({ExampleFile("crank_rocker.KMA"), pdf, QStringLiteral("--lang"), QStringLiteral("en"),
                        QStringLiteral("--print"), QStringLiteral("--overlays=velocity")},
                       &err),
             0);
    const QStringList pages = PdfPages(pdf);
    QVERIFY(!pages.isEmpty());
    QVERIFY2(Squeezed(pages.first()).contains(QStringLiteral("Page1of")), qPrintable(pages.first()));
    QVERIFY(Squeezed(pages.join(QString())).contains(QStringLiteral("crank_rocker.KMA")));
    QVERIFY(!pages.join(QString()).contains(QStringLiteral("页")));
}

// From the window the report has the curves of the cycle diagram that is
// open: here point C's coordinates, which the 12-position table gives as
// the four-bar's closed form does.
void TestReport::windowReportsTheOpenDiagrams() {
    ResultWindowRig rig;
    rig.setUp();
    rig.buildFourBar();
    rig.w->Cmd_Finish_Click();
    QVERIFY(rig.m->AnalysisOk);
    using Qy = CycleQuantity;
    QVERIFY(CycleWindow::open(*rig.w, {{CycleElement::Point, rig.pointC, Qy::X}, {CycleElement::Point, rig.pointC, Qy::Y}}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("four.pdf"));
    rig.prompt->fileNames = {pdf};
    QAction* item = rig.w->findChild<QAction*>(QStringLiteral("MS_Report"));
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    item->trigger();
    QVERIFY(QFileInfo::exists(pdf));
    const QStringList pages = PdfPages(pdf, true);
    const QString all = pages.join(QString());
    QVERIFY(Squeezed(all).contains(QStringLiteral("点3X坐标")));
    QVERIFY(Squeezed(all).contains(QStringLiteral("点3Y坐标")));
    // The table's rows: position, crank angle, X and Y of C.
    const QPointF A(20, 20), D(80, 20);
    const double b = std::hypot(50.0, 30.0), c = std::hypot(10.0, 50.0);
    QPointF C(70, 70);
    int rows = 0;
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s*$"));
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) continue;
        const int k = m.captured(1).toInt();
        QCOMPARE(k, rows);
        const double phi = (90 + 30 * k) * M_PI / 180;
        QCOMPARE(m.captured(2).toDouble(), 90.0 + 30 * k);
        C = Meet(QPointF(A.x() + 20 * std::cos(phi), A.y() + 20 * std::sin(phi)), b, D, c, C);
        QVERIFY2(std::abs(m.captured(3).toDouble() - C.x()) < 1e-4 * std::max(1.0, std::abs(C.x())), qPrintable(line));
        QVERIFY2(std::abs(m.captured(4).toDouble() - C.y()) < 1e-4 * std::max(1.0, std::abs(C.y())), qPrintable(line));
        ++rows;
    }
    QCOMPARE(rows, 12);
    // A name that is no PDF is refused with a message, and nothing written.
    const QString png = dir.filePath(QStringLiteral("four.png"));
    rig.prompt->fileNames = {png};
    item->trigger();
    QVERIFY(!QFileInfo::exists(png));
    QVERIFY(!rig.prompt->asked.empty());
    const QString shots = qEnvironmentVariable("TAVOLIN_SHOTS");
    if (!shots.isEmpty()) QFile::copy(pdf, shots + QStringLiteral("/report.pdf"));
    rig.tearDown();
}

// "打印报告到打印机..." paints the same pages on the printer the print dialog
// chose (here a PDF printer, so that they can be read back): as many pages
// as the PDF the report command writes, with the same texts; a cancelled
// dialog prints nothing.
void TestReport::thePrinterGetsTheSamePages() {
    ResultWindowRig rig;
    rig.setUp();
    rig.buildFourBar();
    rig.w->Cmd_Finish_Click();
    QVERIFY(rig.m->AnalysisOk);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("file.pdf"));
    QVERIFY(rig.w->writeReport(pdf));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(rig.w->printReport(printer));
    // The printer lays the tables out at its own resolution, so lines may
    // wrap otherwise: the pages and the texts that matter are the same.
    const QStringList a = PdfPages(pdf), b = PdfPages(printed);
    QCOMPARE(b.size(), a.size());
    const QString all = Squeezed(b.join(QString()));
    for (const char* text : {"机构分析报告", "机构简图", "构件与参数", "点1固定点(20,20)", "点3X坐标"})
        if (Squeezed(a.join(QString())).contains(QString::fromUtf8(text)))
            QVERIFY2(all.contains(QString::fromUtf8(text)), text);
    for (int page = 1; page <= b.size(); ++page)
        QVERIFY(Squeezed(b[page - 1]).contains(QStringLiteral("第%1页，共%2页").arg(page).arg(b.size())));
    QAction* item = rig.w->findChild<QAction*>(QStringLiteral("MS_PrintReport"));
    QVERIFY(item);
    const int before = rig.prompt->unscripted;
    item->trigger();  // the scripted prompt's print dialog is cancelled
    QCOMPARE(rig.prompt->unscripted, before);
}

QTEST_MAIN(TestReport)
// A chain of 40 dyads lists about 200 elements: the table runs over several
// pages, and each of them starts with the table's head, so that a reader of
// page 5 knows what its columns are.
void TestReport::aLongTableRepeatsItsHeadOnEveryPage() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chain.pdf"));
    const ReportResult r = WriteReport(tavolin::testing::DyadChain(40), ReportOptions{}, pdf);
    QVERIFY2(r.Ok, qPrintable(r.Error));
    int tablePages = 0;
    for (const QString& page : PdfPages(pdf)) {
        const QString text = Squeezed(page);
        if (!text.contains(QStringLiteral("活动点("))) continue;
        ++tablePages;
        QVERIFY2(text.contains(QStringLiteral("构件参数")), qPrintable(page.left(200)));
    }
    QVERIFY(tablePages >= 3);
}

#include "test_report.moc"
