// The windows' file commands against a file system that refuses them: every
// writer (the mechanism, the canvas picture, a table's CSV, the cycle
// diagram's PNG, SVG, PDF, data and position table) reports a write that
// failed and leaves the old file whole with no temporary file beside it; a
// FIFO is refused as a target and as a file to open (through the argument,
// "打开", a recent entry, a drop and the examples menu) without blocking; the
// installed examples stay read-only; the recent-files list is read up to the
// eight it shows; the dialogs start in the last folder that worked; and a
// settings file that cannot be written is reported.
//
// The failing write is a full disk when TAVOLIN_FULL_DISK names a small
// tmpfs (scripts/io-faults.sh mounts one in a private mount namespace);
// otherwise a file-size limit (RLIMIT_FSIZE) makes the same write(2) fail
// with EFBIG, so the test runs everywhere.
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "example_mechanisms.h"
#include "gui/common/safe_file.h"
#include "gui/results/cycle_window.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/table_export.h"
#include "result_window_rig.h"

using namespace tavolin;
using namespace tavolin::testing;

namespace {

const QByteArray kOld = "OLD";

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList Temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

bool IsFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// While alive, a FIFO that blocks its reader is released after a few seconds
// by opening its writing end, and the block is recorded: a test that would
// hang fails instead.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& fifo) : path_(QFile::encodeName(fifo)) {
        thread_ = std::thread([this] {
            for (int k = 0; k < 50 && !done_; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done_) return;
            blocked_ = true;
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
    }
    ~FifoWatchdog() {
        done_ = true;
        thread_.join();
    }
    bool blocked() const { return blocked_; }

private:
    QByteArray path_;
    std::atomic<bool> done_{false}, blocked_{false};
    std::thread thread_;
};

// A writer of the windows: writes `path`, true when it says it did.
struct Writer {
    const char* name;
    const char* file;
    std::function<bool(const QString&)> write;
};

}  // namespace

class TestIoFaults : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
    void init() {
        QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).clear();
        setUp();
        for (const auto& e : ClassicExamples())
            if (e.FileName == "crank_rocker.KMA") e.Build(*m);
        w->autoFit();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() {
        if (CycleWindow* c = w ? w->findChild<CycleWindow*>() : nullptr) delete c;
        tearDown();
    }

    void everyWriterReportsAFailedWriteAndKeepsTheOldFile();
    void everyWriterRefusesAFifoWithoutBlocking();
    void everyWayOfOpeningRefusesAFifoWithoutBlocking();
    void examplesStayReadOnly();
    void recentFilesAreReadUpToTheEightShown();
    void dialogsStartInTheLastFolderThatWorked();
    void settingsThatCannotBeWrittenAreReported();
    void aSafeFileReplacesTheFileOnlyWhenCommitted();

private:
    void makeWriters(std::vector<Writer>& out);
    QString lastMessage() const { return prompt->asked.empty() ? QString() : prompt->asked.back().text; }
    void drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &dropped);
    }

    QTemporaryDir settings;
    std::unique_ptr<QTemporaryDir> dir;  // one for each test
    QString tableError_;
};

void TestIoFaults::makeWriters(std::vector<Writer>& out) {
    w->Cmd_Finish_Click();
    w->timer(1)->stop();
    auto* cycle = w->findChild<CycleWindow*>();
    if (!cycle) {
        w->findChild<QAction*>(QStringLiteral("MS_XianTu"))->trigger();
        cycle = w->findChild<CycleWindow*>();
    }
    // A table as the point window shows it.
    PointCurveWindow* points = OpenPointCurveWindow(*w, m->Points.count(), PointQuantity::Velocity);
    QVERIFY(points);
    QTest::mouseClick(Button(points, "Command12"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(points->table()->toPlainText().count(QLatin1Char('\n')) >= 3, 5000);
    const QString table = points->table()->toPlainText();
    points->close();
    out = {
        {"mechanism", "m.KMA",
         [this](const QString& p) {
             prompt->fileNames = {p};
             prompt->answers = {PromptAnswer::Yes};  // overwrite
             return w->saveAsCommand();
         }},
        {"canvas PNG", "c.png", [this](const QString& p) { return w->exportPicture(p, QSize(400, 300)); }},
        {"canvas SVG", "c.svg", [this](const QString& p) { return w->exportPicture(p, QSize(400, 300)); }},
        {"table CSV", "t.csv",
         [this, table](const QString& p) { return SaveTableCsv(table, "点 3", p, tableError_); }},
        {"cycle PNG", "d.png", [cycle](const QString& p) { return cycle && cycle->exportPicture(p); }},
        {"cycle SVG", "d.svg", [cycle](const QString& p) { return cycle && cycle->exportPicture(p); }},
        {"cycle PDF", "d.pdf", [cycle](const QString& p) { return cycle && cycle->exportPicture(p); }},
        {"cycle data", "d.csv", [cycle](const QString& p) { return cycle && cycle->exportData(p); }},
        {"position table", "p.csv", [cycle](const QString& p) { return cycle && cycle->exportPositionTable(p, 12); }},
    };
}

void TestIoFaults::everyWriterReportsAFailedWriteAndKeepsTheOldFile() {
    const QString fullDisk = qEnvironmentVariable("TAVOLIN_FULL_DISK");
    const QString folder = fullDisk.isEmpty() ? dir->path() : fullDisk;
    const QString reason = fullDisk.isEmpty() ? QStringLiteral("文件太大") : QStringLiteral("磁盘空间不足");
    std::vector<Writer> all;
    makeWriters(all);
    if (QTest::currentTestFailed()) return;
    for (const Writer& wr : all) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(wr.file);
        // First it works: the writer is sound and the path writable.
        QVERIFY2(wr.write(path), wr.name);
        QVERIFY2(Put(path, kOld), wr.name);
    }
    // The fault.
    QString filler = folder + QStringLiteral("/filler");
    rlimit was{};
    struct sigaction ignore {}, saved {};
    if (fullDisk.isEmpty()) {
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &saved);
        ::getrlimit(RLIMIT_FSIZE, &was);
        rlimit limit = was;
        limit.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    } else {
        QFile f(filler);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    QStringList failures;
    for (const Writer& wr : all) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(wr.file);
        prompt->clear();
        tableError_.clear();
        const bool wrote = wr.write(path);
        const QString said = lastMessage() + tableError_;
        if (wrote) failures << QStringLiteral("%1: reported success").arg(wr.name);
        else if (!said.contains(reason)) failures << QStringLiteral("%1: said \"%2\"").arg(wr.name, said);
        if (Bytes(path) != kOld) failures << QStringLiteral("%1: the old file changed").arg(wr.name);
    }
    if (fullDisk.isEmpty()) {
        ::setrlimit(RLIMIT_FSIZE, &was);
        ::sigaction(SIGXFSZ, &saved, nullptr);
    } else {
        QFile::remove(filler);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QCOMPARE(Temporaries(folder), QStringList());
}

void TestIoFaults::everyWriterRefusesAFifoWithoutBlocking() {
    std::vector<Writer> all;
    makeWriters(all);
    if (QTest::currentTestFailed()) return;
    for (const Writer& wr : all) {
        const QString path = dir->filePath(QString::fromLatin1(wr.file));
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        prompt->clear();
        tableError_.clear();
        FifoWatchdog watchdog(path);
        QVERIFY2(!wr.write(path), wr.name);
        QVERIFY2(!watchdog.blocked(), wr.name);
        QVERIFY2(IsFifo(path), wr.name);
        QVERIFY2((lastMessage() + tableError_).contains(QStringLiteral("不是普通文件")), wr.name);
    }
    QCOMPARE(Temporaries(dir->path()), QStringList());
}

void TestIoFaults::everyWayOfOpeningRefusesAFifoWithoutBlocking() {
    const QString fifo = dir->filePath(QStringLiteral("fifo.KMA"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int points = m->Points.count();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"argument", [&] { w->openFile(fifo); }},
        {"打开", [&] {
             prompt->fileNames = {fifo};
             w->findChild<QAction*>(QStringLiteral("MS_Open"))->trigger();
         }},
        {"recent entry", [&] { w->openRecentFile(fifo); }},
        {"drop", [&] { drop(fifo); }},
        {"examples menu", [&] {
             w->setExampleFolders({dir->path()});
             emit w->findChild<QMenu*>(QStringLiteral("M_Examples"))->aboutToShow();
         }},
    };
    for (const auto& [name, open] : ways) {
        prompt->clear();
        prompt->answers = {PromptAnswer::No, PromptAnswer::Ok};  // unsaved work: go on
        FifoWatchdog watchdog(fifo);
        open();
        QVERIFY2(!watchdog.blocked(), name);
        QCOMPARE(m->Points.count(), points);
    }
    // The open commands name the reason.
    prompt->clear();
    prompt->answers = {PromptAnswer::No, PromptAnswer::Ok};
    w->openFile(fifo);
    QVERIFY(lastMessage().startsWith(QStringLiteral("打开文件失败：")));
    QVERIFY(lastMessage().contains(QStringLiteral("不是普通文件")));
}

void TestIoFaults::examplesStayReadOnly() {
    // An examples folder of the test's own, with a link into it from elsewhere.
    const QString folder = dir->filePath(QStringLiteral("examples"));
    QVERIFY(QDir().mkpath(folder));
    const QString example = folder + QStringLiteral("/four.KMA");
    QVERIFY(QFile::copy(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/crank_rocker.KMA"), example));
    const QByteArray original = Bytes(example);
    const QString link = dir->filePath(QStringLiteral("link.KMA"));
    QVERIFY(QFile::link(example, link));
    w->setExampleFolders({folder});
    // An old settings file may hold an example among the recent files.
    QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin"))
        .setValue(QStringLiteral("recentFiles"), QStringList{example});

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"argument", [&] { w->openFile(example); }},
        {"link", [&] { w->openFile(link); }},
        {"recent entry", [&] { w->openRecentFile(example); }},
        {"examples menu", [&] { w->openExample(example); }},
    };
    for (const auto& [name, open] : ways) {
        prompt->clear();
        prompt->answers = {PromptAnswer::No};
        open();
        QVERIFY2(m->Points.count() == 4, name);
        QVERIFY2(w->All_SaveFile.isEmpty(), name);
        QVERIFY2(!w->recentFiles().contains(example), name);
        // "保存" asks for a new name; cancelled, nothing is written.
        prompt->clear();
        prompt->fileNames = {QString()};
        QVERIFY2(!w->saveCommand(), name);
        QCOMPARE(prompt->dialogs, QStringList{QStringLiteral("save:保存")});
    }
    // Chosen by name in the save dialog, an example is refused too.
    prompt->clear();
    prompt->fileNames = {example};
    prompt->answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    QVERIFY(!w->saveAsCommand());
    QVERIFY(lastMessage().startsWith(QStringLiteral("示例机构不能被覆盖")));
    QCOMPARE(Bytes(example), original);
    QVERIFY(!w->recentFiles().contains(example));
}

void TestIoFaults::recentFilesAreReadUpToTheEightShown() {
    QStringList many;
    for (int k = 0; k < 200000; ++k) many << QStringLiteral("/nowhere/m%1.KMA").arg(k);
    QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).setValue(QStringLiteral("recentFiles"), many);
    QCOMPARE(w->recentFiles(), many.mid(0, 8));
    auto* recent = w->findChild<QMenu*>(QStringLiteral("M_Recent"));
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 8);
    // A single string, or a list of other values, reads as well as it can.
    QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin"))
        .setValue(QStringLiteral("recentFiles"), QStringLiteral("/one.KMA"));
    QCOMPARE(w->recentFiles(), QStringList{QStringLiteral("/one.KMA")});
}

void TestIoFaults::dialogsStartInTheLastFolderThatWorked() {
    const QString good = dir->filePath(QStringLiteral("good"));
    QVERIFY(QDir().mkpath(good));
    prompt->fileNames = {good + QStringLiteral("/m.KMA")};
    QVERIFY(w->saveAsCommand());
    QCOMPARE(DialogStartFolder(), good);
    // Failed exports (into a missing folder, onto a FIFO) leave it.
    const QString fifo = dir->filePath(QStringLiteral("pipe.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    prompt->answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    QVERIFY(!w->exportPicture(dir->filePath(QStringLiteral("missing/x.png")), QSize(100, 100)));
    QVERIFY(!w->exportPicture(fifo, QSize(100, 100)));
    QCOMPARE(DialogStartFolder(), good);
    // A picture written elsewhere moves it there.
    QVERIFY(w->exportPicture(dir->filePath(QStringLiteral("x.png")), QSize(100, 100)));
    QCOMPARE(DialogStartFolder(), dir->path());
    QVERIFY(w->openFile(good + QStringLiteral("/m.KMA")));
    QCOMPARE(DialogStartFolder(), good);
    // A folder that has gone: the home folder.
    QVERIFY(QFile::remove(good + QStringLiteral("/m.KMA")));
    QVERIFY(QDir(good).removeRecursively());
    QCOMPARE(DialogStartFolder(), QDir::homePath());
}

void TestIoFaults::settingsThatCannotBeWrittenAreReported() {
    // The settings' folder is a regular file: the file cannot be made (this
    // binds root too, unlike permissions).
    const QString blocker = dir->filePath(QStringLiteral("blocker"));
    QVERIFY(Put(blocker, "x"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker);
    prompt->fileNames = {dir->filePath(QStringLiteral("m.KMA"))};
    const bool saved = w->saveAsCommand();
    QVERIFY2(saved, qPrintable(prompt->transcript().join(QLatin1Char(';'))));  // saved all the same
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text().startsWith(QStringLiteral("无法保存程序的设置：")));
}

// The device Qt's writers stream into: the old file stays until commit(),
// a failed write makes commit() fail (the buffered-flush fault of QSaveFile
// cannot happen: the device is unbuffered and every write is checked), and a
// device dropped without commit() leaves nothing.
void TestIoFaults::aSafeFileReplacesTheFileOnlyWhenCommitted() {
    const QString path = dir->filePath(QStringLiteral("a.png"));
    QVERIFY(Put(path, kOld));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    {
        SafeFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&f, "PNG"));
        QCOMPARE(Bytes(path), kOld);  // not yet
    }
    QCOMPARE(Bytes(path), kOld);
    QCOMPARE(Temporaries(dir->path()), QStringList());
    {
        SafeFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&f, "PNG"));
        QVERIFY(f.commit());
        QVERIFY(!f.isOpen());
    }
    QCOMPARE(QImage(path).pixel(3, 3), image.pixel(3, 3));

    // A write refused by the file system (a file-size limit) part way.
    QVERIFY(Put(path, kOld));
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &saved);
    rlimit was{};
    ::getrlimit(RLIMIT_FSIZE, &was);
    rlimit limit = was;
    limit.rlim_cur = 100;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    SafeFile f(path);
    const bool opened = f.open(QIODevice::WriteOnly);
    const QByteArray big(1000, 'x');
    const qint64 written = f.write(big);
    const bool committed = f.commit();
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::sigaction(SIGXFSZ, &saved, nullptr);
    QVERIFY(opened);
    QVERIFY(written != big.size());
    QVERIFY(!committed);
    QVERIFY2(f.errorString().contains(QStringLiteral("文件太大")), qPrintable(f.errorString()));
    QCOMPARE(Bytes(path), kOld);
    QCOMPARE(Temporaries(dir->path()), QStringList());

    // Refused targets: read access, a FIFO.
    SafeFile reading(path);
    QVERIFY(!reading.open(QIODevice::ReadWrite));
    const QString fifo = dir->filePath(QStringLiteral("p.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SafeFile toFifo(fifo);
    QVERIFY(!toFifo.open(QIODevice::WriteOnly));
    QVERIFY(toFifo.errorString().contains(QStringLiteral("不是普通文件")));
    QVERIFY(IsFifo(fifo));
}

QTEST_MAIN(TestIoFaults)
#include "test_io_faults.moc"
