// The file helpers of "系统参数" beyond the design's commands: the eight most
// recent files (kept with QSettings), the examples submenu with each remark
// as its tooltip, and mechanism files dropped on the window, each with the
// unsaved-work question first and the open command's error for a file that
// is no mechanism.
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "core/model/mechanism_file.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::WindowHarness;

namespace {

// Title and text are joined by a bar, the form the prompt transcript uses. This wording goes with
// a mechanism that has no current file; once All_SaveFile is set, the question speaks of possible
// changes instead, as the recent-files test expects.
const QString kUnsaved = QStringLiteral("提醒|当前工程尚未保存,需要保存吗？");

}  // namespace

// Each test drives a fresh window from the harness, with its answers and file names scripted in
// h->prompt, then checks the model, All_SaveFile and the recent list. The temporary folder is
// shared by all tests, so the file names used in one must not clash with those in another.
class TestFileExtras : public QObject {
    Q_OBJECT

private slots:
    // The path applies only to QSettings objects constructed after the call, so it has to be set
    // here, before init() makes the first one.
    void initTestCase() {
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
    void init() {
        // Cleared before the window is built, so that files listed by one test do not show up in
        // the menu of the next.
        QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).clear();
        h = std::make_unique<WindowHarness>();
        QVERIFY(dir.isValid());
    }
    void cleanup() { h.reset(); }

    void openedAndSavedFilesListNewestFirstUpToEight();
    void recentFileThatIsGoneIsTakenOffWithAMessage();
    void examplesListEachWithItsRemark();
    void droppedFileOpensAfterTheUnsavedWorkQuestion();
    void droppedFileThatIsNoMechanismShowsTheOpenError();

private:
    // Writes a mechanism of unconnected joints at x 0, 10, 20 and so on, with y alternating
    // between 0 and 7. Tests tell files apart by the point count. A failed save yields an empty
    // string, because QVERIFY cannot be used in a function that returns a value.
    QString mechanismFile(const QString& name, int points = 3) const {
        Mechanism m;
        for (int i = 0; i < points; ++i) {
            PointRec p;
            p.Id = static_cast<Ref>(i + 1);
            p.X = 10 * i;
            p.Y = 7 * (i % 2);
            p.IsJoint = true;
            m.Points.append(p);
        }
        const QString path = dir.filePath(name);
        if (!SaveMechanism(m, QFile::encodeName(path).toStdString()).Ok) return QString();
        return path;
    }
    QMenu* menu(const char* name) const { return h->child<QMenu>(name); }
    QStringList captions(QMenu* m) const {
        // Sent by hand because the menu is never really popped up; whatever the window does to
        // fill it on showing has to happen before the actions are read.
        emit m->aboutToShow();
        QStringList out;
        for (QAction* a : m->actions()) out << a->text();
        return out;
    }
    // Sends the enter and drop events straight to the window. sendEvent is synchronous, so the
    // mime data on the stack outlives both. If the enter event is not accepted, QVERIFY returns
    // before the drop is sent.
    void drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h->w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h->w, &dropped);
    }

    QTemporaryDir settings;
    QTemporaryDir dir;
    std::unique_ptr<WindowHarness> h;
};

void TestFileExtras::openedAndSavedFilesListNewestFirstUpToEight() {
    QCOMPARE(captions(menu("M_Recent")), QStringList{QStringLiteral("（无）")});
    QStringList opened;
    // Nine files, one more than the list holds, so m1 has already fallen off when m9 is opened.
    // Prepending keeps opened newest first: opened[0] is m9 and opened[3] is m6.
    for (int i = 1; i <= 9; ++i) {
        opened.prepend(mechanismFile(QStringLiteral("m%1.KMA").arg(i)));
        QVERIFY(h->w.openFile(opened.first()));
    }
    // Saving under a new name puts it first too; opening one again moves it up.
    h->prompt.fileNames = {dir.filePath(QStringLiteral("saved.KMA"))};
    QVERIFY(h->w.saveAsCommand());
    QVERIFY(h->w.openFile(opened[3]));
    const QStringList list = h->w.recentFiles();
    QCOMPARE(list.size(), 8);
    QCOMPARE(list[0], opened[3]);
    QCOMPARE(list[1], dir.filePath(QStringLiteral("saved.KMA")));
    // After the save the list is saved, m9 down to m3. Opening m6 moves it to the front without a
    // second entry, leaving m6, saved, m9, m8, m7, m5, m4, m3; index 3 is therefore missing here.
    QCOMPARE(list.mid(2), (QStringList{opened[0], opened[1], opened[2], opened[4], opened[5], opened[6]}));
    // Kept for the next start.
    QCOMPARE(QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).value("recentFiles").toStringList(),
             list);
    const QStringList shown = captions(menu("M_Recent"));
    QCOMPARE(shown.size(), 8);
    QCOMPARE(shown[0], QStringLiteral("&1 m6.KMA"));
    QCOMPARE(shown[1], QStringLiteral("&2 saved.KMA"));

    // Choosing one opens it, after the question when there is unsaved work.
    h->w.recordEdit(Mechanism{});  // an edit: unsaved work
    h->prompt.clear();
    h->prompt.answers = {PromptAnswer::No};
    // The third entry is m9, which is opened[0]. The question mentions possible changes because m6
    // is still the current file at this point.
    menu("M_Recent")->actions()[2]->trigger();
    QCOMPARE(h->prompt.transcript(), QStringList{QStringLiteral("提醒|当前工程可能的改动尚未保存,需要保存吗？")});
    QCOMPARE(h->w.All_SaveFile, opened[0]);
}

void TestFileExtras::recentFileThatIsGoneIsTakenOffWithAMessage() {
    const QString kept = mechanismFile(QStringLiteral("kept.KMA"));
    const QString gone = mechanismFile(QStringLiteral("gone.KMA"));
    QVERIFY(h->w.openFile(kept));
    QVERIFY(h->w.openFile(gone));
    QVERIFY(QFile::remove(gone));
    // Called only for the signal it sends, so that the menu is up to date; the captions are not
    // needed. The entry triggered next is the newest, the deleted file.
    captions(menu("M_Recent"));
    menu("M_Recent")->actions()[0]->trigger();
    // Exactly one message: the mechanism is unchanged since it was opened, so no unsaved-work
    // question comes before it.
    QCOMPARE(h->prompt.asked.size(), std::size_t{1});
    QVERIFY(h->prompt.asked[0].text.startsWith(QStringLiteral("文件已不存在，已从最近打开的文件中去掉：")));
    QCOMPARE(h->w.recentFiles(), QStringList{kept});
    QCOMPARE(h->w.All_SaveFile, gone);  // the current mechanism stays
}

void TestFileExtras::examplesListEachWithItsRemark() {
    // The first folder does not exist and must be passed over without hiding the examples of the
    // second.
    h->w.setExampleFolders({dir.filePath(QStringLiteral("none")), QStringLiteral(TAVOLIN_EXAMPLES_DIR)});
    QMenu* examples = menu("M_Examples");
    const QStringList shown = captions(examples);
    QCOMPARE(shown.size(), 12);
    QVERIFY(shown.contains(QStringLiteral("曲柄摇杆机构")));
    // The action's data holds the file's path. The remark read back from that file must equal the
    // tooltip and begin with the caption followed by a full-width colon, so a changed remark in an
    // example can break this test.
    for (QAction* a : examples->actions()) {
        Mechanism m;
        QVERIFY(LoadMechanism(m, QFile::encodeName(a->data().toString()).toStdString()).Ok);
        QCOMPARE(a->toolTip(), QString::fromStdString(m.RemarkText));
        QVERIFY(a->toolTip().startsWith(a->text() + QStringLiteral("：")));
    }
    QVERIFY(examples->toolTipsVisible());
    const int crankRocker = static_cast<int>(shown.indexOf(QStringLiteral("曲柄摇杆机构")));
    examples->actions()[crankRocker]->trigger();
    QCOMPARE(h->m.Points.count(), 4);
    // Opened without a file of its own: "保存" asks for a name.
    QVERIFY(h->w.All_SaveFile.isEmpty());
    QVERIFY(!h->w.hasUnsavedWork());
    // Going back and forth through the history must not give the example a current file either, or
    // a plain save would write without asking for a name.
    h->w.undoCommand();
    h->w.redoCommand();
    QVERIFY(h->w.All_SaveFile.isEmpty());
    h->prompt.fileNames = {dir.filePath(QStringLiteral("mine.KMA"))};
    QVERIFY(h->w.saveCommand());
    QCOMPARE(h->prompt.dialogs, QStringList{QStringLiteral("save:保存")});

    // With no example to be found, the menu still shows one entry that says so, instead of being
    // empty.
    h->w.setExampleFolders({dir.filePath(QStringLiteral("none"))});
    QCOMPARE(captions(examples), QStringList{QStringLiteral("（没有找到示例）")});
}

void TestFileExtras::droppedFileOpensAfterTheUnsavedWorkQuestion() {
    h->addSmallMechanism();
    h->w.recordEdit(Mechanism{});
    // Five points against the three in memory, so the counts below show which mechanism is loaded.
    const QString file = mechanismFile(QStringLiteral("dropped.KMA"), 5);
    h->prompt.answers = {PromptAnswer::Cancel};
    drop(file);
    QCOMPARE(h->prompt.transcript(), QStringList{kUnsaved});
    QCOMPARE(h->m.Points.count(), 3);  // cancelled: kept

    h->prompt.clear();
    h->prompt.answers = {PromptAnswer::No};
    drop(file);
    QCOMPARE(h->prompt.transcript(), QStringList{kUnsaved});
    QCOMPARE(h->m.Points.count(), 5);
    QCOMPARE(h->w.All_SaveFile, file);
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of reading out of range.
    QCOMPARE(h->w.recentFiles().value(0), file);
}

void TestFileExtras::droppedFileThatIsNoMechanismShowsTheOpenError() {
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    {
        // The inner block closes the file, which flushes the bytes to disk before the window tries
        // to read it.
        QFile f(picture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n");
    }
    // The same message "打开" gives for that file.
    h->prompt.fileNames = {picture};
    h->trigger("MS_Open");
    QCOMPARE(h->prompt.asked.size(), std::size_t{1});
    // A copy, not a reference, because clearing the prompt below removes the entry it came from.
    const auto opened = h->prompt.asked[0];
    h->prompt.clear();
    // drop() also checks that the drag is accepted, so a file with another suffix is let in on
    // entering and refused only when it is loaded.
    drop(picture);
    QCOMPARE(h->prompt.asked.size(), std::size_t{1});
    QCOMPARE(h->prompt.asked[0].text, opened.text);
    QCOMPARE(h->prompt.asked[0].title, opened.title);
    QCOMPARE(h->prompt.asked[0].icon, PromptIcon::Critical);
    QVERIFY(opened.text.startsWith(QStringLiteral("打开文件失败：")));
    QVERIFY(h->m.Points.empty());
}

QTEST_MAIN(TestFileExtras)
#include "test_file_extras.moc"
