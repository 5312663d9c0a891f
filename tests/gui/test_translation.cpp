// The windows' English translation: the language chosen from `--lang`, the
// saved choice and the system locale; every window opened in English shows
// no Chinese text and its texts fit their controls; the core's messages,
// hints and element names shown in windows are translated; without the
// translation the texts are the Chinese source texts.
#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

#include <cmath>
#include <functional>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/structure.h"
#include "core/drawing/render.h"
#include "core/drawing/view_scale.h"
#include "gui/common/engine_texts.h"
#include "gui/common/example_texts.h"
#include "gui/common/language.h"
#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "gui/dialogs/gear_dialog.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/dialogs/remarks_window.h"
#include "gui/dialogs/slider_dialog.h"
#include "gui/canvas/canvas_widget.h"
#include "core/editing/canvas_tools.h"
#include "gui/dialogs/scale_dialog.h"
#include "example_mechanisms.h"
#include "limit_mechanisms.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism_file.h"
#include "every_window.h"
#include "recording_surface.h"
#include "result_window_rig.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/shell/start_window.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/cycle_plot.h"
#include "gui/results/cycle_window.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/structure_window.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using tavolin::testing::Button;
using tavolin::testing::MechanismBuilder;
using tavolin::testing::ResultWindowRig;

namespace {

const QRegularExpression kChineseText(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

bool HasChinese(const QString& s) { return s.contains(kChineseText); }

// Every text a window shows: its title, and the texts of its labels,
// buttons, group boxes, line edits, text boxes, menus and menu items, the
// items of its lists and the headers and cells of its tables, and the axis
// titles and curve names of a cycle diagram.
QStringList ShownTexts(QWidget* w) {
    QStringList texts{w->windowTitle()};
    for (auto* l : w->findChildren<QLabel*>()) texts << l->text();
    for (auto* b : w->findChildren<QAbstractButton*>()) texts << b->text();
    for (auto* g : w->findChildren<QGroupBox*>()) texts << g->title();
    for (auto* e : w->findChildren<QLineEdit*>()) texts << e->text();
    for (auto* t : w->findChildren<QPlainTextEdit*>()) texts << t->toPlainText();
    for (auto* m : w->findChildren<QMenu*>()) {
        texts << m->title();
        for (QAction* a : m->actions()) texts << a->text();
    }
    for (auto* c : w->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    for (auto* t : w->findChildren<QTableWidget*>()) {
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)) texts << t->horizontalHeaderItem(c)->text();
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c)) texts << t->item(r, c)->text();
    }
    for (auto* p : w->findChildren<CyclePlot*>()) {
        texts << p->xAxis->label() << p->yAxis->label() << p->yAxis2->label();
        for (int g = 0; g < p->graphCount(); ++g) texts << p->graph(g)->name();
    }
    return texts;
}

// A label the window sizes itself (a value label, a vertical legend).
bool KeptSize(const QWidget* w) { return w->property("tavolinKeepSize").toBool(); }

// The shown labels and buttons whose text does not fit in them.
QStringList TextsThatDoNotFit(QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->width() <= 1 || KeptSize(l)) continue;
        const QSize need = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width()))
                                         : l->sizeHint();
        // A single line may stand in a box lower than its font: the design's own.
        const bool lines = l->wordWrap() || l->text().contains(QLatin1Char('\n'));
        if (need.width() > l->width() + 1 || (lines && need.height() > l->height() + 2))
            out << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(l->objectName(), l->text())
                       .arg(need.width()).arg(need.height()).arg(l->width()).arg(l->height());
    }
    // A wrapping label breaks only between words.
    for (auto* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || !l->wordWrap() || KeptSize(l)) continue;
        for (const QString& word : l->text().split(QLatin1Char(' ')))
            if (l->fontMetrics().horizontalAdvance(word) > l->width())
                out << QStringLiteral("%1 \"%2\" is narrower than \"%3\"")
                           .arg(l->objectName(), l->text(), word);
    }
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
        const int need = b->fontMetrics().horizontalAdvance(b->text());
        // The button's own frame and margins: what its size hint adds to the text.
        const int frame = b->sizeHint().width() - need;
        if (need + std::min(frame, 8) > b->width())
            out << QStringLiteral("%1 \"%2\" needs %3, has %4")
                       .arg(b->objectName(), b->text()).arg(need).arg(b->width());
    }
    return out;
}

}  // namespace

class TestTranslation : public QObject, ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        InstallLanguage(kEnglish);
        setUp();
    }
    void cleanup() {
        tearDown();
        InstallLanguage(kChinese);
    }

    void languageComesFromTheCommandLine_data();
    void languageComesFromTheCommandLine();
    void systemLocaleChoosesEnglishOrChinese_data();
    void systemLocaleChoosesEnglishOrChinese();
    void aGivenLanguageIsSavedAndKept();
    void langEnMakesTheMainWindowsMenusEnglish();
    void theCoresTextsAreTranslatedWhereShown();
    void theFilesMessagesAboutTheWholeFileAreTranslated();
    void theCoresTextsInPartsAreTranslated();
    void theHintLineAtALimitIsEnglish();
    void elementNamesTakeTheirKindWord_data();
    void elementNamesTakeTheirKindWord();
    void elementNamesInATextTakeTheirKindWord_data();
    void elementNamesInATextTakeTheirKindWord();
    void everyTextDrawnOnTheCanvasIsEnglish();
    void theFreeBodyDiagramIsEnglish();
    void theExamplesAreListedAndRemarkedInEnglish();
    void theTitleWindowGivesTheTilesWordsInEnglish();
    void everyWindowShowsEnglishThatFits();
    void aChangedTextIsFittedAgainWithoutAddingUp();
    void withoutTheTranslationTheTextsStayChinese();
    void theStructureOfAPlanWithoutDriverFits();

private:
    // Opens each window of the program in turn on a mechanism that gives
    // every window its full set of controls, hands it to `visit` and closes it.
};

void TestTranslation::languageComesFromTheCommandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("refused");
    QTest::addRow("none") << QStringList{"tavolin", "a.KMA"} << QString() << false;
    QTest::addRow("en") << QStringList{"tavolin", "--lang", "en", "a.KMA"} << "en" << false;
    QTest::addRow("zh") << QStringList{"tavolin", "--lang", "zh"} << "zh" << false;
    QTest::addRow("joined") << QStringList{"tavolin", "--lang=en"} << "en" << false;
    QTest::addRow("last wins") << QStringList{"tavolin", "--lang", "zh", "--lang=en"} << "en" << false;
    QTest::addRow("unknown") << QStringList{"tavolin", "--lang", "fr"} << QString() << true;
    QTest::addRow("missing value") << QStringList{"tavolin", "--lang"} << QString() << true;
    QTest::addRow("empty joined") << QStringList{"tavolin", "--lang="} << QString() << true;
}

void TestTranslation::languageComesFromTheCommandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, language);
    QFETCH(bool, refused);
    QString error;
    QCOMPARE(LanguageArgument(args, &error), language);
    QCOMPARE(!error.isEmpty(), refused);
    // The value of --lang is never taken for the file to open.
    for (int i = 1; i < args.size(); ++i)
        QCOMPARE(IsLanguageValue(args, i), args[i - 1] == QStringLiteral("--lang"));
}

void TestTranslation::systemLocaleChoosesEnglishOrChinese_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addRow("en_US") << "en_US" << "en";
    QTest::addRow("en_GB") << "en_GB" << "en";
    QTest::addRow("zh_CN") << "zh_CN" << "zh";
    QTest::addRow("zh_TW") << "zh_TW" << "zh";
    QTest::addRow("de_DE, no translation") << "de_DE" << "zh";
    QTest::addRow("C") << "C" << "zh";
}

void TestTranslation::systemLocaleChoosesEnglishOrChinese() {
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(SystemLanguage(QLocale(locale)), language);
}

void TestTranslation::aGivenLanguageIsSavedAndKept() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("tavolin.conf")), QSettings::IniFormat);
    const QLocale chinese(QStringLiteral("zh_CN")), english(QStringLiteral("en_US"));
    QCOMPARE(ChooseLanguage(QString(), settings, chinese), kChinese);  // nothing saved: the locale
    QCOMPARE(ChooseLanguage(QString(), settings, english), kEnglish);
    QCOMPARE(ChooseLanguage(kEnglish, settings, chinese), kEnglish);
    QCOMPARE(ChooseLanguage(QString(), settings, chinese), kEnglish);  // the saved choice
    QCOMPARE(ChooseLanguage(kChinese, settings, english), kChinese);
    QCOMPARE(ChooseLanguage(QString(), settings, english), kChinese);
}

void TestTranslation::langEnMakesTheMainWindowsMenusEnglish() {
    tearDown();
    InstallLanguage(kChinese);
    // Qt's own buttons in Chinese first.
    QVERIFY(HasChinese(QCoreApplication::translate("QPlatformTheme", "&Yes")));
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("tavolin.conf")), QSettings::IniFormat);
    // As the program starts: the argument, the choice, the translations.
    const QString requested = LanguageArgument({"tavolin", "--lang", "en"}, nullptr);
    QVERIFY(InstallLanguage(ChooseLanguage(requested, settings, QLocale(QStringLiteral("zh_CN")))));
    QCOMPARE(CurrentLanguage(), kEnglish);
    setUp();
    const struct {
        const char* menu;
        const char* title;
        const char* firstItem;
    } menus[] = {
        {"M_Start", "System", "Toolbar"},
        {"M_Shuruxingshi", "Input", "Fixed Pivot"},
        {"M_ChanShuShuRu", "Parameters", "Run/pause animation"},
        {"M_ChaKanCanShu", "Settings", "Strict Checking Mode"},
        {"M_BangZhu", "Help", "Change Background Colour"},
    };
    for (const auto& expected : menus) {
        auto* menu = w->findChild<QMenu*>(QString::fromLatin1(expected.menu));
        QVERIFY2(menu, expected.menu);
        QCOMPARE(menu->title(), QString::fromLatin1(expected.title));
        QCOMPARE(menu->actions().first()->text(), QString::fromLatin1(expected.firstItem));
    }
    // Qt's own buttons speak the windows' language.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

void TestTranslation::theCoresTextsAreTranslatedWhereShown() {
    // Every message of the engine's table, with its title.
    for (const UserMessage& m : {NoDriverMessage(), MissingConditionsMessage(), PlanCapacityMessage(),
                                 ReciprocatingRefusedMessage(), SliderWithoutGuideMessage("滑块 2")}) {
        for (const std::string& text : {m.Text, m.Title}) {
            const QString shown = EngineText(text);
            QVERIFY2(!HasChinese(shown), text.c_str());
            QVERIFY2(!shown.isEmpty(), text.c_str());
        }
    }
    QCOMPARE(EngineText(SliderWithoutGuideMessage("滑块 2").Text),
             QStringLiteral("Which slide track is Slider 2 on?"));
    // The force analysis' refusal with the step's number in it.
    QCOMPARE(EngineText("第12步的杆组不是静定的，不能用本方法进行力分析！"),
             QStringLiteral("The group of step 12 is not statically determinate: this method cannot analyse its forces!"));
    // The fixing tools' hint-line texts.
    for (std::string_view hint :
         {hints::kBarPicked, hints::kBarsAlreadyFixed, hints::kBarsFixed, hints::kGearPicked,
          hints::kGearChanged, hints::kBarChanged, hints::kGearFirstAlreadyFixed,
          hints::kBarFirstAlreadyFixed, hints::kCentreNotOnBar, hints::kGearBarFixed})
        QVERIFY2(!HasChinese(EngineText(std::string(hint))), std::string(hint).c_str());
    // A text the table does not know (a file's error) is shown as it is.
    QCOMPARE(EngineText("第 3 行：应为数值"), QStringLiteral("第 3 行：应为数值"));

    // In the windows: the hint line after a bar is picked for a fixed
    // connection, and a message box of the engine.
    MechanismBuilder b(*m);
    const int p = b.AddFixedPoint(20, 20), q = b.AddPoint(50, 20), r = b.AddPoint(50, 50);
    b.AddBar(p, q);
    b.AddBar(q, r);
    w->RedrawCanvas();
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Opt_LianGan")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Check_GuLian")), Qt::LeftButton);
    const QPoint onBar = w->canvas()->surface().toPixels(35, 20).toPoint();
    QTest::mouseClick(w->canvas(), Qt::LeftButton, Qt::NoModifier, onBar);
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(),
             QStringLiteral("A bar is selected."));
    w->Cmd_Finish_Click();  // no driving member
    QCOMPARE(prompt->asked.size(), std::size_t{1});
    QCOMPARE(prompt->asked[0].text, QStringLiteral("No driving member."));
    QCOMPARE(prompt->asked[0].title, QStringLiteral("Warning"));
}

// The core's own messages, made by loading and saving where it must fail.
void TestTranslation::theFilesMessagesAboutTheWholeFileAreTranslated() {
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("empty.KMA", QByteArray());
    write("text.KMA", "hello\r\n");
    Mechanism scratch;
    auto load = [&](const std::string& path) { return LoadMechanism(scratch, path).Error; };
    const struct {
        std::string error;
        QString shown;
    } cases[] = {
        {load(base + "/missing.KMA"), "The file “" + dir.path() + "/missing.KMA” was not found."},
        {load(base), "“" + dir.path() + "” is a folder, not a file."},
        {load(base + "/empty.KMA"), "Line 1: the file is empty; it is not a mechanism file."},
        {load(base + "/text.KMA"),
         "Line 1: this is not a mechanism file: the first line must be a remark beginning with "
         "“@”, or the number of points."},
        {SaveMechanism(scratch, base + "/no/such/folder.KMA").Error,
         "Cannot save the file “" + dir.path() +
             "/no/such/folder.KMA”: the file or folder does not exist."},
    };
    for (const auto& c : cases) QCOMPARE(FileErrorText(c.error), c.shown);
    // A message about one line's contents: the message, the table's names
    // and the element's kind word translated, the text read kept.
    QCOMPARE(FileErrorText("第 3 行（点 1）：第 2 项应为数值，读到的是“x%1”。"),
             QStringLiteral("Line 3 (Point 1): item 2 should be a number; it reads “x%1”."));
    // Damaged copies of a saved file: every message about one of their lines
    // is English.
    MechanismBuilder b(scratch);
    b.AddBar(b.AddFixedPoint(10, 10), b.AddPoint(40, 10));
    QVERIFY(SaveMechanism(scratch, base + "/good.KMA").Ok);
    QFile good(dir.filePath(QStringLiteral("good.KMA")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = good.readAll().split('\n');
    auto damaged = [&](int line, const QByteArray& text) {
        QList<QByteArray> l = lines;
        l[line - 1] = text;
        write("damaged.KMA", l.join('\n'));
        return load(base + "/damaged.KMA");
    };
    // The first point's record with item n (from the end when negative) replaced.
    auto item = [&](int n, const QByteArray& text) {
        QList<QByteArray> items = lines[2].trimmed().split(',');
        items[n > 0 ? n - 1 : items.size() + n] = text;
        return items.join(',') + '\r';
    };
    const std::string errors[] = {
        damaged(2, "x\r"),                      // the point count
        damaged(2, "-1\r"),
        damaged(2, "999\r"),
        damaged(2, "2,3\r"),
        damaged(3, "\r"),                       // a blank point record
        damaged(3, "1,2\r"),                    // too few items
        damaged(3, lines[2].trimmed() + ",1\r"),  // too many
        damaged(3, item(3, "x")),               // not a number
        damaged(3, item(1, "y")),               // not a whole number
        damaged(3, item(-1, "maybe")),          // not a #TRUE# or #FALSE#
        damaged(3, "\"p"),                       // an open quote
        damaged(static_cast<int>(lines.size()) - 1, "7\r"),
    };
    // The same file with a damaged extension section after its driver tables.
    auto extended = [&](const QByteArray& section) {
        write("extended.KMA", lines.join('\n') + section);
        return load(base + "/extended.KMA");
    };
    const std::string sectionErrors[] = {
        extended("#EXTENSION,dynamics\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,0\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\n"),
        extended("#EXTENSION,dynamics,1\r\n#END\r\n#EXTENSION,dynamics,1\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\n#END\r\nmore\r\n"),
        extended("#EXTENSION,dynamics,1\r\nflywheel,1\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nslider,1\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nbar,7,1,#FALSE#,0,0,#FALSE#,0\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nmesh,1,0.3\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nbar,1,-1,#FALSE#,0,0,#FALSE#,0\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nbar,1,1,#FALSE#,0,0,#FALSE#,-2\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nunits,km,1,#FALSE#\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nunits,mm,0,#FALSE#\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nunits,mm,1,no\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\ntorque,wheel,1,2,#FALSE#,0,0\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nforce,x,0,1,0,#FALSE#,0,0\r\n#END\r\n"),
        extended("#EXTENSION,dynamics,1\r\nslider,1,2\r\n#END\r\n"),
    };
    for (const std::string& e : sectionErrors) {
        QVERIFY2(e.rfind("第 ", 0) == 0, e.c_str());
        const QString shown = FileErrorText(e);
        QVERIFY2(!HasChinese(shown), qPrintable(QString::fromStdString(e) + " -> " + shown));
    }
    for (const std::string& e : errors) {
        QVERIFY2(e.rfind("第 ", 0) == 0, e.c_str());
        const QString shown = FileErrorText(e);
        QVERIFY2(!HasChinese(shown), qPrintable(QString::fromStdString(e) + " -> " + shown));
    }
    // A reason outside the list keeps the system's words.
    QCOMPARE(FileErrorText("无法打开文件“a”：系统错误 71（Protocol error）。"),
             QStringLiteral("Cannot open the file “a”: system error 71 (Protocol error)."));
}

// The explanations, the structure and the cycle diagrams' texts are built by
// the core in parts: each part translated, the numbers as the core wrote
// them, the element names with their kind word, and never any Chinese left.
void TestTranslation::theCoresTextsInPartsAreTranslated() {
    buildFourBar();
    Mechanism planned = *m;
    PlanMotion(planned);
    QVERIFY(planned.AnalysisOk);
    // A bar that no longer fits its end points.
    planned.Bars[1].Length *= 1.5;
    RunFrameChecks(planned);
    QVERIFY(planned.AssemblyFailed);
    const Text failure = ExplainFrameFailure(planned);
    QVERIFY2(!HasChinese(CoreText(failure)), failure.str().c_str());
    QCOMPARE(CoreText(ExplainCheckFailure(planned)),
             QStringLiteral("Bar length check: the length 30.000 of Bar 1 and the distance 20.000 between its "
                            "end points differ by 50.00%, more than 0.1%"));
    QVERIFY(CoreText(failure).endsWith(QStringLiteral("; at that moment Bar 1 at 90.0000°")));
    // The structure: group kinds, element lists, what a plan without drivers lacks.
    const MechanismStructure s = AnalyseStructure(*m);
    QCOMPARE(CoreText(StepKindName(s.Groups.at(1).Kind)), QStringLiteral("RRR dyad"));
    QCOMPARE(CoreText(ElementList(*m, s.Groups.at(1).Determines)), QStringLiteral("Point 3, Bar 2, Bar 3"));
    Mechanism undriven = *m;
    undriven.DriverBars.clear();
    QCOMPARE(CoreText(ExplainPlan(undriven, AnalyseStructure(undriven))),
             QStringLiteral("Degrees of freedom: 1, driving members: 0; likely cause: No driving member: give "
                            "a bar, a slider or a gear its motion"));
    // An argument holding a % sign of its own is not read again.
    QCOMPARE(CoreText(Tr("%1 与%2 的导路接近平行：夹角正弦 %3 等于 %4",
                         {NameText("滑块 1"), NameText("%2"), Verbatim("0.0100"), Verbatim("0.01")})),
             QStringLiteral("the guides of Slider 1 and %2 are nearly parallel: the sine of their angle, "
                            "0.0100, equals 0.01"));
    // The gear's kind word too.
    QCOMPARE(ElementDisplayName("齿轮 2"), QStringLiteral("Gear 2"));
}

// The main window's hint line after the motion stops at a limit position.
void TestTranslation::theHintLineAtALimitIsEnglish() {
    // The non-Grashof four-bar whose crank stops where coupler and rocker
    // lie in line.
    tavolin::testing::DrawStoppingFourBar(*m);
    w->findChild<QAction*>(QStringLiteral("MS_JiSuan"))->trigger();
    QVERIFY(m->AnalysisOk);
    for (int i = 0; i < 1000 && w->timer(1)->isActive(); ++i) w->Timer1_Timer();
    QVERIFY(!w->timer(1)->isActive());
    const QString hint = w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text();
    const QString angle = QString::number(std::acos(4.75 / 24) * 180 / kPi, 'f', 4);
    QCOMPARE(hint, QStringLiteral("Limit position reached: Bar 1 at ") + angle +
                       QStringLiteral("°; RRR dyad (Bar 2, Bar 3): Bar 2 + Bar 3 = 45.000, equal to the "
                                      "end-to-end distance 45.000 (stretched in line)"));
}

void TestTranslation::elementNamesTakeTheirKindWord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addRow("point") << "点 3" << "Point 3";
    QTest::addRow("bar") << "杆 12" << "Bar 12";
    QTest::addRow("negative bar") << "杆-1" << "Bar-1";
    QTest::addRow("slider") << "滑块 1" << "Slider 1";
    QTest::addRow("track") << "道 4" << "Track 4";
    QTest::addRow("gear") << "齿轮 2" << "Gear 2";
    QTest::addRow("typed by hand") << "曲柄" << "曲柄";
    QTest::addRow("word only") << "点" << "点";
    QTest::addRow("more after the number") << "点 3a" << "点 3a";
}

void TestTranslation::elementNamesTakeTheirKindWord() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(ElementDisplayName(name.toStdString()), shown);
}

void TestTranslation::elementNamesInATextTakeTheirKindWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addRow("a group's title") << "杆 1 杆 2" << "Bar 1 Bar 2";
    QTest::addRow("joined names") << "p, 点 4" << "p, Point 4";
    QTest::addRow("centre and bar") << "I13, 杆 2 ∞" << "I13, Bar 2 ∞";
    QTest::addRow("slider and track") << "滑块 1 道 3" << "Slider 1 Track 3";
    QTest::addRow("two digits whole") << "杆 12" << "Bar 12";
    QTest::addRow("inside a word") << "滑道 1" << "滑道 1";
    QTest::addRow("after a Latin letter") << "x杆 2" << "x杆 2";
    QTest::addRow("after a digit") << "3杆 2" << "3杆 2";
    QTest::addRow("in brackets") << "（杆 2、滑块 1）" << "（Bar 2、Slider 1）";
    QTest::addRow("a number glued after") << "杆 2a 点 1" << "Bar 2a Point 1";
    QTest::addRow("by hand") << "曲柄 摇杆" << "曲柄 摇杆";
    QTest::addRow("nothing") << "" << "";
}

void TestTranslation::elementNamesInATextTakeTheirKindWord() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ElementNamesIn(text.toStdString()), shown);
}

// Every text the canvas draws over the examples (the mechanism, then every
// overlay with each bar selected in turn, as the canvas's extra drawing
// does) is in English: no Chinese character is left in any of them.
void TestTranslation::everyTextDrawnOnTheCanvasIsEnglish() {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    OverlayControl& overlays = *w->overlays();
    for (const char* name : {"MS_SuDu", "MS_JiaSuDu", "MS_FenJie", "MS_ShunXin", "MS_SanXin", "MS_DuoBianXing"})
        w->findChild<QAction*>(QString::fromLatin1(name))->setChecked(true);
    int texts = 0;
    for (const char* file : {"crank_rocker.KMA", "offset_slider_crank.KMA", "quick_return.KMA", "six_bar.KMA",
                             "scotch_yoke.KMA", "slider_driven.KMA"}) {
        Mechanism e;
        QVERIFY(LoadMechanism(e, std::string(TAVOLIN_EXAMPLES_DIR) + "/" + file).Ok);
        ResetAnalysis(e);
        PlanMotion(e);
        SetTimeStep(e, 1);
        for (int i = 0; i < 30; ++i) StepMotion(e);
        ViewRect view;
        QVERIFY(AutoFitView(e, 1.5, view));
        for (int bar = 1; bar <= e.Bars.count(); ++bar) {
            overlays.setSelectedBar(bar);
            tavolin::testing::RecordingSurface s;
            ApplyView(s, view);
            RedrawMechanism(e, s);
            overlays.draw(e, s);
            for (const auto& p : s.primitives) {
                if (p.kind != tavolin::testing::Primitive::Text) continue;
                ++texts;
                QVERIFY2(!QString::fromStdString(p.text).contains(han), (std::string(file) + ": " + p.text).c_str());
            }
        }
    }
    QVERIFY(texts > 100);
    QSettings().clear();
}

// The free-body diagram of every bar's group of the press, and its reasons
// for no numbers, in English: the corner, the key and the labels.
void TestTranslation::theFreeBodyDiagramIsEnglish() {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QVERIFY(w->openFile(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/press_slider_crank.KMA")));
    w->findChild<QAction*>(QStringLiteral("MS_ShouLiTu"))->setChecked(true);
    std::set<std::string> texts;
    auto draw = [&] {
        tavolin::testing::RecordingSurface s;
        ViewRect view;
        QVERIFY(AutoFitView(*m, 1.5, view));
        ApplyView(s, view);
        w->overlays()->draw(w->displayed(), s);
        for (const auto& p : s.of(tavolin::testing::Primitive::Text)) texts.insert(p.text);
    };
    draw();  // not analysed
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    for (int i = 0; i < 150; ++i) w->Timer1_Timer();
    for (int bar = 0; bar <= m->Bars.count(); ++bar) {
        w->overlays()->setSelectedBar(bar);
        draw();
    }
    QVERIFY(texts.count("Free-body diagram: RRP dyad (Bar 3, Slider 1)"));
    QVERIFY(texts.count("Force 1 cell = 500 N"));
    for (const std::string& t : texts) QVERIFY2(!QString::fromStdString(t).contains(han), t.c_str());
    QVERIFY(texts.size() > 15);
    QSettings().clear();
}

// Every installed example's remark is in the catalogue: the menu lists the
// examples by their English names with their English remarks; the remarks
// window shows an opened example's remark in English, and "确  定" without
// an edit keeps the file's Chinese remark, an edit stores the words typed.
void TestTranslation::theExamplesAreListedAndRemarkedInEnglish() {
    w->setExampleFolders({QStringLiteral(TAVOLIN_EXAMPLES_DIR)});
    QMenu* examples = w->findChild<QMenu*>(QStringLiteral("M_Examples"));
    QVERIFY(examples);
    emit examples->aboutToShow();
    QCOMPARE(examples->actions().size(), 12);
    int crankRocker = -1;
    for (QAction* a : examples->actions()) {
        Mechanism e;
        QVERIFY(LoadMechanism(e, QFile::encodeName(a->data().toString()).toStdString()).Ok);
        QVERIFY2(IsCatalogueRemark(e.RemarkText), qPrintable(a->data().toString()));
        QVERIFY2(!HasChinese(a->text()) && !HasChinese(a->toolTip()), qPrintable(a->toolTip()));
        QVERIFY(a->toolTip().startsWith(a->text() + QStringLiteral(": ")));
        if (a->text() == QStringLiteral("Crank-rocker")) crankRocker = static_cast<int>(examples->actions().indexOf(a));
    }
    QVERIFY(crankRocker >= 0);
    examples->actions()[crankRocker]->trigger();
    const std::string chinese = m->RemarkText;
    QVERIFY(IsCatalogueRemark(chinese));

    RemarksWindow* remarks = RemarksWindow::open(*w, *prompt);
    auto* text = remarks->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Crank-rocker: frame 60, crank 20")));
    QVERIFY(remarks->accept());
    QCOMPARE(m->RemarkText, chinese);  // the file keeps its own words
    QVERIFY(!w->hasUnsavedWork());

    remarks = RemarksWindow::open(*w, *prompt);
    text = remarks->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    text->setPlainText(text->toPlainText() + QStringLiteral(" Seen in class."));
    QVERIFY(remarks->accept());
    QVERIFY(QString::fromStdString(m->RemarkText).endsWith(QStringLiteral("Seen in class.")));
    // A remark of the user's own is shown as it is.
    remarks = RemarksWindow::open(*w, *prompt);
    QCOMPARE(remarks->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
             QString::fromStdString(m->RemarkText));
    remarks->close();
}

// The title window's tiles are pictures of Chinese characters: in English
// their words stand above them, fitting the tiles' span; in Chinese the
// tiles alone, as designed.
void TestTranslation::theTitleWindowGivesTheTilesWordsInEnglish() {
    useProgramFonts();
    InstallFontSubstitutions(true);
    {
        StartWindow splash(w.get());
        auto* words = splash.findChild<QLabel*>(QStringLiteral("Label3"));
        QVERIFY(words);
        QCOMPARE(words->text(), QStringLiteral("Kinematic Analysis of Mechanisms"));
        QVERIFY(words->sizeHint().width() <= words->width());
        const QRect first = splash.findChild<QLabel*>(QStringLiteral("Picture2"))->geometry();
        QVERIFY(words->geometry().bottom() < first.top());  // above the tiles, not over them
    }
    InstallLanguage(kChinese);
    StartWindow chinese(w.get());
    QVERIFY(!chinese.findChild<QLabel*>(QStringLiteral("Label3")));
}

void TestTranslation::everyWindowShowsEnglishThatFits() {
    int windows = 0;
    VisitEveryWindow(*this, [&](QWidget* win, const QString& name) {
        ++windows;
        // Sentences joined from parts keep a blank after each full stop
        // ("…, 361 positions. Start: …", not "positions.Start").
        static const QRegularExpression glued(QStringLiteral("[a-z]{2}\\.[A-Z][a-z]"));
        for (const QString& text : ShownTexts(win)) {
            QVERIFY2(!HasChinese(text), qPrintable(name + ": " + text));
            QVERIFY2(!glued.match(text).hasMatch(), qPrintable(name + ": " + text));
        }
        const QStringList misfits = TextsThatDoNotFit(win);
        QVERIFY2(misfits.isEmpty(), qPrintable(name + ": " + misfits.join(QStringLiteral("; "))));
    });
    QCOMPARE(windows, 21);
}

// The bar window's mode button switches between "Ordinary bar" and "Driving
// bar", showing and hiding two rows and moving the length row: every state
// fits, and the same state comes back at the same places.
void TestTranslation::aChangedTextIsFittedAgainWithoutAddingUp() {
    useProgramFonts();
    InstallFontSubstitutions(true);
    MechanismBuilder b(*m);
    b.AddBar(b.AddFixedPoint(10, 10), b.AddPoint(40, 10));
    auto* bar = OpenBarDialog(*w, 1);
    QVERIFY(QTest::qWaitForWindowExposed(bar));
    QCoreApplication::processEvents();
    auto places = [&] {
        QList<QRect> r{QRect(QPoint(), bar->size())};
        for (auto* c : bar->findChildren<QWidget*>()) r << c->geometry();
        return r;
    };
    const QList<QRect> ordinary = places();
    QCOMPARE(Button(bar, "Command2")->text(), QStringLiteral("Ordinary bar"));
    for (int round = 0; round < 3; ++round) {
        for (const char* mode : {"Driving bar", "Ordinary bar"}) {
            Button(bar, "Command2")->click();
            QCoreApplication::processEvents();
            QCOMPARE(Button(bar, "Command2")->text(), QString::fromLatin1(mode));
            const QStringList misfits = TextsThatDoNotFit(bar);
            QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
        }
        QCOMPARE(places(), ordinary);
    }
    bar->close();
}

void TestTranslation::withoutTheTranslationTheTextsStayChinese() {
    tearDown();
    InstallLanguage(kChinese);
    setUp();
    QCOMPARE(w->windowTitle(), QStringLiteral("图形输入 — 未命名[*]"));
    QCOMPARE(w->findChild<QMenu*>(QStringLiteral("M_Start"))->title(), QStringLiteral("系统参数"));
    QCOMPARE(EngineText(NoDriverMessage().Text), QStringLiteral("缺少原动件"));
    QCOMPARE(ElementDisplayName("滑块 1"), QStringLiteral("滑块 1"));
    // The bar window's mode button and a text compared with its own caption.
    MechanismBuilder b(*m);
    b.AddBar(b.AddFixedPoint(10, 10), b.AddPoint(40, 10));
    auto* bar = OpenBarDialog(*w, 1);
    QCOMPARE(Button(bar, "Command2")->text(), QStringLiteral("一般杆"));
    bar->close();
    // The core's texts in parts as the core renders them: the text of a
    // plan without drivers, with its element names.
    Mechanism undriven = *m;
    undriven.DriverBars.clear();
    const Text plan = ExplainPlan(undriven, AnalyseStructure(undriven));
    QVERIFY(!plan.empty());
    QCOMPARE(CoreText(plan), QString::fromStdString(plan.str()));
}

// The structure window of a mechanism without its driving member: what the
// plan lacks, under the table, fits in English too.
void TestTranslation::theStructureOfAPlanWithoutDriverFits() {
    useProgramFonts();
    InstallFontSubstitutions(true);
    w->resize(1000, 650);
    for (const auto& e : tavolin::testing::ClassicExamples())
        if (e.FileName == "crank_rocker.KMA") e.Build(*m);
    w->autoFit();
    auto* structure = StructureWindow::open(*w);
    QVERIFY(QTest::qWaitForWindowExposed(structure));
    m->DriverBars.clear();
    structure->refresh();
    QCoreApplication::processEvents();
    const QStringList misfits = TextsThatDoNotFit(structure);
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
    structure->close();
}

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
