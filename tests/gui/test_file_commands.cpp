// The file commands of the main window: save, save as, open, the unsaved-work
// questions of new, open, exit and closing (asked when the change history
// says the mechanism differs from what was last saved or opened), and how
// file errors are shown.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "gui/canvas/canvas_widget.h"
#include "core/model/mechanism_file.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::WindowHarness;

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const PromptAnswer Yes = PromptAnswer::Yes;
const PromptAnswer No = PromptAnswer::No;
const PromptAnswer Cancel = PromptAnswer::Cancel;

const QString kUnsaved = QStringLiteral("提醒|当前工程尚未保存,需要保存吗？");
const QString kMaybeChanged = QStringLiteral("提醒|当前工程可能的改动尚未保存,需要保存吗？");
const QString kOverwrite = QStringLiteral("注意|该文件已经存在，要覆盖吗？");
const QString kInitialise = QStringLiteral("提示|初始化将放弃以前的计算结果，重新开始计算。真的要初始化吗？");
const QString kQuit = QStringLiteral("提醒！|真的要退出吗？");

// The questions of the file commands are plain message boxes: no icon.
bool AllWithoutIcon(const std::vector<tavolin::testing::ScriptedPrompt::Asked>& asked) {
    for (const auto& a : asked)
        if (a.icon != PromptIcon::None) return false;
    return true;
}

}  // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<WindowHarness>();
        h->addSmallMechanism();
        // Drawn by an edit: work not saved yet.
        h->w.recordEdit(Mechanism{});
        QVERIFY(dir.isValid());
    }
    void cleanup() { h.reset(); }

    void saveAsksForANameOnceThenWritesThere();
    void refusedOverwriteWritesNothingAndKeepsNoName();
    void acceptedOverwriteWritesTheFile();
    void cancelledSaveAsIsQuietAndNoSuccess();
    void saveErrorIsShownAndTheNameNotTaken();
    void openReplacesTheMechanismAndReturnsToInputState();
    void openErrorKeepsTheCurrentMechanism();
    void fileNamedAtStartOpensWhenTheWindowIsShown();
    void newTaskQuestions_data();
    void newTaskQuestions();
    void newTaskWithNothingChangedAsksOnlyTheInitialisation();
    void questionsFollowTheChangeHistory();
    void undoingANewTaskReturnsToTheOpenedFileWithoutAQuestion();
    void unsavedWorkYesWithACancelledDialogAbandonsTheCommand();
    void exitAsksAndEndsOnYes();
    void closingAsksOnceAndCloses();
    void closingKeepsTheWindowWhenTheAskedSaveFails();

private:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<WindowHarness> h;
    QTemporaryDir dir;
};

void TestFileCommands::saveAsksForANameOnceThenWritesThere() {
    const QString file = path("crank.KMA");
    h->prompt.fileNames = {file};
    QVERIFY(h->w.saveCommand());
    QCOMPARE(h->prompt.dialogs, QStringList({"save:保存"}));
    QCOMPARE(h->prompt.filters, QStringList({"机械运动分析文件(*.KMA)|*.KMA"}));
    QVERIFY(h->prompt.asked.empty());
    QCOMPARE(h->w.All_SaveFile, file);
    Mechanism back;
    QVERIFY(LoadMechanism(back, QFile::encodeName(file).toStdString()).Ok);
    QCOMPARE(back.Points.count(), 3);
    QCOMPARE(back.Bars[1].Name, std::string("杆 1"));

    // The next Save writes at once, without dialog or question.
    h->m.Points[2].X = 44;
    h->prompt.clear();
    h->trigger("MS_BaoCun");
    QVERIFY(h->prompt.dialogs.isEmpty());
    QVERIFY(h->prompt.asked.empty());
    QVERIFY(LoadMechanism(back, QFile::encodeName(file).toStdString()).Ok);
    QCOMPARE(back.Points[2].X, 44.0);
}

void TestFileCommands::refusedOverwriteWritesNothingAndKeepsNoName() {
    for (const char* command : {"MS_BaoCun", "MS_LingCun"}) {
        const QString file = path("kept.KMA");
        Write(file, "other content\r\n");
        h->prompt.clear();
        h->prompt.fileNames = {file};
        h->prompt.answers = {No};
        h->trigger(command);
        QCOMPARE(h->prompt.transcript(), QStringList({kOverwrite}));
        QCOMPARE(h->prompt.asked[0].buttons, PromptButtons::YesNo);
        QVERIFY(AllWithoutIcon(h->prompt.asked));
        QCOMPARE(Read(file), QByteArray("other content\r\n"));
        // The refused name does not become the current file, so a later Save
        // asks again instead of writing over it.
        QVERIFY(h->w.All_SaveFile.isEmpty());
        QVERIFY(!h->w.saveCommand());
        QCOMPARE(Read(file), QByteArray("other content\r\n"));
    }
}

void TestFileCommands::acceptedOverwriteWritesTheFile() {
    const QString file = path("old.KMA");
    Write(file, "other content\r\n");
    h->w.All_SaveFile = path("current.KMA");
    h->prompt.fileNames = {file};
    h->prompt.answers = {Yes};
    QVERIFY(h->w.saveAsCommand());
    QCOMPARE(h->prompt.dialogs, QStringList({"save:另存为"}));
    QCOMPARE(h->prompt.transcript(), QStringList({kOverwrite}));
    QVERIFY(Read(file).startsWith("\"@"));
    QCOMPARE(h->w.All_SaveFile, file);
}

void TestFileCommands::cancelledSaveAsIsQuietAndNoSuccess() {
    h->w.All_SaveFile = path("current.KMA");
    QVERIFY(!h->w.saveAsCommand());
    QVERIFY(h->prompt.asked.empty());
    QCOMPARE(h->w.All_SaveFile, path("current.KMA"));
    QVERIFY(!QFileInfo::exists(path("current.KMA")));
}

void TestFileCommands::saveErrorIsShownAndTheNameNotTaken() {
    const QString file = path("no-such-folder/crank.KMA");
    h->prompt.fileNames = {file};
    QVERIFY(!h->w.saveCommand());
    QCOMPARE(h->prompt.asked.size(), std::size_t{1});
    const auto& msg = h->prompt.asked[0];
    QCOMPARE(msg.title, QStringLiteral("警告！"));
    QCOMPARE(msg.icon, PromptIcon::Critical);
    QCOMPARE(msg.buttons, PromptButtons::Ok);
    QVERIFY(msg.text.startsWith(QStringLiteral("保存文件失败：")));
    QVERIFY(msg.text.size() > QStringLiteral("保存文件失败：").size());
    QVERIFY(h->w.All_SaveFile.isEmpty());

    // A current file that cannot be written any more reports the same way.
    h->prompt.clear();
    h->w.All_SaveFile = file;
    QVERIFY(!h->w.saveCommand());
    QCOMPARE(h->prompt.asked.size(), std::size_t{1});
    QVERIFY(h->prompt.asked[0].text.startsWith(QStringLiteral("保存文件失败：")));
}

void TestFileCommands::openReplacesTheMechanismAndReturnsToInputState() {
    // A file with two points more than the model in memory.
    Mechanism other;
    for (int i = 0; i < 5; ++i) {
        PointRec p;
        p.Id = static_cast<Ref>(i + 1);
        p.X = 100 + 10 * i;
        p.Y = 50 + (i % 2) * 20;
        p.IsJoint = true;
        other.Points.append(p);
    }
    other.RemarkText = "曲柄";
    const QString file = path("five.KMA");
    QVERIFY(SaveMechanism(other, QFile::encodeName(file).toStdString()).Ok);

    MainWindow& w = h->w;
    w.resize(900, 600);
    w.Cmd_Finish_Click();
    w.Cmd_Watch_Click();
    w.timer(2)->start();
    w.ShanGan = 1;
    w.Editor.PendingPoint = 3;
    w.All_SaveFile = path("crank.KMA");
    h->prompt.answers = {No};
    h->prompt.fileNames = {file};
    h->engine.calls.clear();
    h->trigger("MS_Open");

    QCOMPARE(h->prompt.transcript(), QStringList({kMaybeChanged}));
    QCOMPARE(h->prompt.dialogs, QStringList({"open:打开"}));
    QCOMPARE(h->m.Points.count(), 5);
    QCOMPARE(h->m.RemarkText, std::string("曲柄"));
    QCOMPARE(w.All_SaveFile, file);
    QCOMPARE(h->engine.calls, QStringList({"reset"}));
    for (int n = 1; n <= 6; ++n) QVERIFY(!w.timer(n)->isActive());
    // Input state, watch state left, the state button usable.
    QVERIFY(!w.FenXiStation);
    QVERIFY(!w.All_Watch);
    QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("输入状态"));
    QVERIFY(h->ownEnabled("Cmd_MoHu"));
    QVERIFY(h->ownEnabled("Opt_GuDing"));
    QCOMPARE(w.ShanGan, 0);
    QCOMPARE(w.Editor.PendingPoint, static_cast<Ref>(0));
    // The view frames the loaded points: x 100..140 is centred.
    const Surface& s = w.canvas()->surface();
    QVERIFY(std::abs(s.scaleLeft() + s.scaleWidth() / 2 - 120) < 1e-3);
    QVERIFY(std::abs(s.scaleTop() + s.scaleHeight() / 2 - 60) < 1e-3);
}

void TestFileCommands::openErrorKeepsTheCurrentMechanism() {
    const QString file = path("broken.KMA");
    Write(file, "\"@\"\r\n2\r\n1,\"点 1\",oops\r\n");
    h->w.All_SaveFile = path("crank.KMA");
    h->prompt.answers = {No};
    h->prompt.fileNames = {file, path("missing.KMA")};
    h->trigger("MS_Open");
    h->prompt.answers = {No};
    h->trigger("MS_Open");

    QCOMPARE(h->prompt.asked.size(), std::size_t{4});
    for (std::size_t i : {std::size_t{1}, std::size_t{3}}) {
        const auto& msg = h->prompt.asked[i];
        QCOMPARE(msg.title, QStringLiteral("警告！"));
        QCOMPARE(msg.icon, PromptIcon::Critical);
        QVERIFY(msg.text.startsWith(QStringLiteral("打开文件失败：")));
        QVERIFY(msg.text.size() > QStringLiteral("打开文件失败：").size());
    }
    QCOMPARE(h->m.Points.count(), 3);
    QCOMPARE(h->m.Bars[1].Name, std::string("杆 1"));
    QCOMPARE(h->w.All_SaveFile, path("crank.KMA"));
    QVERIFY(h->engine.calls.isEmpty());
}

void TestFileCommands::newTaskQuestions_data() {
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("never saved, cancel") << false << QList<PromptAnswer>{Cancel} << QStringList{kUnsaved} << false << false;
    QTest::newRow("never saved, no, yes") << false << QList<PromptAnswer>{No, Yes} << QStringList{kUnsaved, kInitialise} << false << true;
    QTest::newRow("never saved, no, no") << false << QList<PromptAnswer>{No, No} << QStringList{kUnsaved, kInitialise} << false << false;
    QTest::newRow("never saved, yes, cancel") << false << QList<PromptAnswer>{Yes, Cancel} << QStringList{kUnsaved, kInitialise} << true << false;
    QTest::newRow("saved, cancel") << true << QList<PromptAnswer>{Cancel} << QStringList{kMaybeChanged} << false << false;
    QTest::newRow("saved, yes, yes") << true << QList<PromptAnswer>{Yes, Yes} << QStringList{kMaybeChanged, kInitialise} << true << true;
    QTest::newRow("saved, no, no") << true << QList<PromptAnswer>{No, No} << QStringList{kMaybeChanged, kInitialise} << false << false;
}

void TestFileCommands::newTaskQuestions() {
    QFETCH(bool, hasFile);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, written);
    QFETCH(bool, cleared);
    const QString file = dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".KMA"));
    if (hasFile)
        h->w.All_SaveFile = file;
    else
        h->prompt.fileNames = {file};
    for (PromptAnswer a : answers) h->prompt.answers.push_back(a);
    h->trigger("MS_New");

    QCOMPARE(h->prompt.transcript(), asked);
    for (const auto& a : h->prompt.asked) QCOMPARE(a.buttons, PromptButtons::YesNoCancel);
    QVERIFY(AllWithoutIcon(h->prompt.asked));
    QCOMPARE(QFileInfo::exists(file), written);
    // A save with a file set asks for no name.
    QCOMPARE(h->prompt.dialogs.isEmpty(), hasFile || !written);
    QCOMPARE(h->m.Points.empty(), cleared);
    if (cleared) QVERIFY(h->w.All_SaveFile.isEmpty());
    if (!cleared) QCOMPARE(h->w.All_SaveFile, hasFile || written ? file : QString());
}

void TestFileCommands::newTaskWithNothingChangedAsksOnlyTheInitialisation() {
    h->w.history().markSaved(h->w.All_SaveFile.toStdString());
    h->prompt.answers = {Yes};
    h->trigger("MS_New");
    QCOMPARE(h->prompt.transcript(), QStringList({kInitialise}));
}

void TestFileCommands::unsavedWorkYesWithACancelledDialogAbandonsTheCommand() {
    // Yes to saving, then no name: the mechanism was not saved, so the open
    // that asked does not go on to replace it.
    h->prompt.answers = {Yes};
    h->trigger("MS_Open");
    QCOMPARE(h->prompt.dialogs, QStringList({"save:保存"}));
    QCOMPARE(h->prompt.transcript(), QStringList({kUnsaved}));
    QCOMPARE(h->m.Points.count(), 3);
}

void TestFileCommands::exitAsksAndEndsOnYes() {
    MainWindow& w = h->w;
    QSignalSpy exits(&w, &MainWindow::exitRequested);
    w.show();
    h->prompt.answers = {No, No};
    h->trigger("MS_TuiChu");
    QCOMPARE(h->prompt.transcript(), QStringList({kUnsaved, kQuit}));
    QCOMPARE(h->prompt.asked[1].buttons, PromptButtons::YesNo);
    QVERIFY(AllWithoutIcon(h->prompt.asked));
    QCOMPARE(exits.count(), 0);
    QVERIFY(w.isVisible());

    h->prompt.clear();
    h->prompt.answers = {Cancel};
    h->trigger("MS_TuiChu");
    QCOMPARE(h->prompt.transcript(), QStringList({kUnsaved}));
    QCOMPARE(exits.count(), 0);

    h->prompt.clear();
    h->prompt.answers = {No, Yes};
    h->trigger("MS_TuiChu");
    QCOMPARE(exits.count(), 1);
    // It ends at once: closing asks nothing more.
    QCOMPARE(h->prompt.asked.size(), std::size_t{2});
    QVERIFY(!w.isVisible());
}

void TestFileCommands::closingAsksOnceAndCloses() {
    MainWindow& w = h->w;
    // Nothing changed since the last save or open: nothing asked.
    h->w.history().markSaved(h->w.All_SaveFile.toStdString());
    w.show();
    QVERIFY(w.close());
    QVERIFY(h->prompt.asked.empty());

    h->w.takeSizeCommand();  // an edit: the bar takes its drawn length
    for (bool hasFile : {false, true}) {
        h->prompt.clear();
        w.All_SaveFile = hasFile ? path("crank.KMA") : QString();
        h->prompt.answers = {No};
        w.show();
        QVERIFY(w.close());
        QCOMPARE(h->prompt.transcript(), QStringList({hasFile ? kMaybeChanged : kUnsaved}));
        QCOMPARE(h->prompt.asked[0].buttons, PromptButtons::YesNo);
        QVERIFY(AllWithoutIcon(h->prompt.asked));
    }
    // Yes with a current file writes it without a dialog.
    h->prompt.clear();
    h->prompt.answers = {Yes};
    w.show();
    QVERIFY(w.close());
    QVERIFY(h->prompt.dialogs.isEmpty());
    QVERIFY(QFileInfo::exists(path("crank.KMA")));
}

void TestFileCommands::closingKeepsTheWindowWhenTheAskedSaveFails() {
    MainWindow& w = h->w;
    w.All_SaveFile = path("no-such-folder/crank.KMA");
    h->prompt.answers = {Yes};
    w.show();
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(h->prompt.asked.size(), std::size_t{2});
    QVERIFY(h->prompt.asked[1].text.startsWith(QStringLiteral("保存文件失败：")));
    // Answering No closes.
    h->prompt.clear();
    h->prompt.answers = {No};
    QVERIFY(w.close());
}

// A file named on the command line opens, without a question, once the
// window is shown, and becomes the current file.
void TestFileCommands::fileNamedAtStartOpensWhenTheWindowIsShown() {
    Mechanism other;
    for (int i = 0; i < 4; ++i) {
        PointRec p;
        p.Id = static_cast<Ref>(i + 1);
        p.X = 10 * i;
        p.Y = 5 * (i % 2);
        p.IsJoint = true;
        other.Points.append(p);
    }
    const QString file = path("start.KMA");
    QVERIFY(SaveMechanism(other, QFile::encodeName(file).toStdString()).Ok);
    MainWindow& w = h->w;
    w.resize(900, 600);
    const int before = h->m.Points.count();
    w.openFileWhenShown(file);
    QCOMPARE(h->m.Points.count(), before);  // nothing before the window shows
    w.show();
    QTRY_COMPARE(h->m.Points.count(), 4);
    QCOMPARE(w.All_SaveFile, file);
    QVERIFY(h->prompt.transcript().isEmpty());
}

// The questions come when, and only when, the mechanism differs from what was
// last saved or opened: motion is no change, an undo back to the saved state
// takes the change away, opening a file is a new saved state.
void TestFileCommands::questionsFollowTheChangeHistory() {
    MainWindow& w = h->w;
    const QString file = path("history.KMA");
    h->prompt.fileNames = {file};
    QVERIFY(w.saveCommand());
    auto asksOnNew = [this] {
        h->prompt.clear();
        h->prompt.answers = {No, No};
        h->trigger("MS_New");
        return h->prompt.transcript();
    };
    QCOMPARE(asksOnNew(), QStringList({kInitialise}));

    // The animation moves the points: no edit.
    h->m.Points[2].X += 3;
    h->m.Bars[1].Angle += 0.5;
    QCOMPARE(asksOnNew(), QStringList({kInitialise}));

    // "取屏幕参数" changes the bar's length: an edit.
    w.takeSizeCommand();
    QVERIFY(w.hasUnsavedWork());
    QCOMPARE(asksOnNew(), QStringList({kMaybeChanged, kInitialise}));
    // Undone, the mechanism is the saved one again; redone, it differs.
    w.undoCommand();
    QCOMPARE(asksOnNew(), QStringList({kInitialise}));
    w.redoCommand();
    QCOMPARE(asksOnNew(), QStringList({kMaybeChanged, kInitialise}));

    // Opening a file: the opened mechanism is the saved state; undoing the
    // opening brings back the edited mechanism, its file and its question.
    const double edited = h->m.Bars[1].Length;
    h->prompt.clear();
    h->prompt.answers = {No};
    QVERIFY(w.openFile(file));
    QVERIFY(!w.hasUnsavedWork());
    QCOMPARE(h->m.Bars[1].Length, 1.0);
    w.undoCommand();
    QCOMPARE(h->m.Bars[1].Length, edited);
    QCOMPARE(w.All_SaveFile, file);
    QVERIFY(w.hasUnsavedWork());
    w.redoCommand();
    QCOMPARE(h->m.Bars[1].Length, 1.0);
    QVERIFY(!w.hasUnsavedWork());
    QCOMPARE(asksOnNew(), QStringList({kInitialise}));
}

// Opened, a new task, undone: the mechanism is the file again and nothing
// asks to be saved; the new task redone is empty and asks nothing either,
// and an edit made after it does.
void TestFileCommands::undoingANewTaskReturnsToTheOpenedFileWithoutAQuestion() {
    MainWindow& w = h->w;
    const QString file = path("six_bar.KMA");
    QVERIFY(QFile::copy(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/six_bar.KMA"), file));
    h->prompt.clear();
    h->prompt.answers = {No};  // the drawn mechanism is not kept
    QVERIFY(w.openFile(file));
    const int points = h->m.Points.count();
    QVERIFY(points > 0);
    auto asksOnNew = [this](PromptAnswer initialise) {
        h->prompt.clear();
        h->prompt.answers = {initialise};
        h->trigger("MS_New");
        return h->prompt.transcript();
    };
    QCOMPARE(asksOnNew(Yes), QStringList({kInitialise}));
    QCOMPARE(h->m.Points.count(), 0);
    QVERIFY(!w.hasUnsavedWork());

    w.undoCommand();
    QCOMPARE(h->m.Points.count(), points);
    QCOMPARE(w.All_SaveFile, file);
    QVERIFY(!w.hasUnsavedWork());
    QCOMPARE(asksOnNew(No), QStringList({kInitialise}));

    w.redoCommand();
    QCOMPARE(h->m.Points.count(), 0);
    QVERIFY(!w.hasUnsavedWork());
    // Work drawn into the new task is unsaved work; undone, it is gone.
    const Mechanism empty = h->m;
    h->addSmallMechanism();
    w.recordEdit(empty);
    QCOMPARE(asksOnNew(No), QStringList({kUnsaved, kInitialise}));
    w.undoCommand();
    QCOMPARE(asksOnNew(No), QStringList({kInitialise}));
    // Back to the opened file through both steps: still the file.
    w.undoCommand();
    QCOMPARE(w.All_SaveFile, file);
    QCOMPARE(asksOnNew(No), QStringList({kInitialise}));
}

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
