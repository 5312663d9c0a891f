// What the desktop sees of the installed program: the MIME type of mechanism
// files as the shared-mime-info definition declares it, the packaged icon
// against the window icon the program paints, and the examples folder found
// relative to the executable.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/common/install_paths.h"
#include "gui/shell/artwork.h"

using namespace tavolin;

namespace {

const QString kMechanismType = QStringLiteral("application/x-tavolin-mechanism");

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

}  // namespace

class TestDesktopIntegration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mimeTypeFromNameAndFirstLine_data();
    void mimeTypeFromNameAndFirstLine();
    void packagedIconIsTheWindowIcon_data();
    void packagedIconIsTheWindowIcon();
    void examplesFolderBesideTheExecutable();

private:
    QTemporaryDir data_;   // holds share/mime/packages/tavolin.xml only
    QTemporaryDir files_;  // the files whose types are asked
};

void TestDesktopIntegration::initTestCase() {
    QVERIFY(data_.isValid() && files_.isValid());
    // The MIME database reads the definitions of the folders in
    // XDG_DATA_DIRS when it is first used: give it ours alone.
    const QString packages = data_.filePath(QStringLiteral("share/mime/packages"));
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(QStringLiteral(TAVOLIN_PACKAGING_DIR "/tavolin-mime.xml"),
                        packages + QStringLiteral("/tavolin.xml")));
    qputenv("XDG_DATA_DIRS", data_.filePath(QStringLiteral("share")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", data_.filePath(QStringLiteral("home")).toLocal8Bit());
}

void TestDesktopIntegration::mimeTypeFromNameAndFirstLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("mechanism");
    QFile example(QStringLiteral(TAVOLIN_EXAMPLES_DIR "/crank_rocker.KMA"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray saved = example.readAll();
    // An old file starts with its point count, not with a remark: the name
    // alone tells, in any case.
    const QByteArray old("4\r\n1,\"A\",0,0\r\n");
    QTest::newRow("saved file") << "crank_rocker.KMA" << saved << true;
    QTest::newRow("old file") << "old.KMA" << old << true;
    QTest::newRow("lower-case name") << "old.kma" << old << true;
    QTest::newRow("mixed-case name") << "Old.Kma" << old << true;
    QTest::newRow("remark line, no extension") << "lab3" << saved << true;
    QTest::newRow("other text, no extension") << "notes" << QByteArray("4 bars\n") << false;
}

void TestDesktopIntegration::mimeTypeFromNameAndFirstLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, mechanism);
    const QString path = files_.filePath(name);
    WriteFile(path, content);
    const QMimeDatabase db;
    QVERIFY(db.mimeTypeForName(kMechanismType).isValid());
    const QString type = db.mimeTypeForFile(path).name();
    QCOMPARE(type == kMechanismType, mechanism);
}

void TestDesktopIntegration::packagedIconIsTheWindowIcon_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 64, 256}) QTest::addRow("%dpx", size) << size;
}

// The SVG the desktop shows and the picture the windows carry are one
// drawing: rendered at the same size they differ only in antialiasing.
void TestDesktopIntegration::packagedIconIsTheWindowIcon() {
    QFETCH(int, size);
    QSvgRenderer svg(QStringLiteral(TAVOLIN_PACKAGING_DIR "/icons/tavolin.svg"));
    QVERIFY(svg.isValid());
    QImage packaged(size, size, QImage::Format_ARGB32_Premultiplied);
    packaged.fill(Qt::transparent);
    {
        QPainter p(&packaged);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, size, size));
    }
    const QImage painted = ProgramIcon(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(painted.size(), packaged.size());
    double total = 0;
    int far = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb a = painted.pixel(x, y), b = packaged.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            total += d;
            if (d > 96) ++far;
        }
    const double pixels = double(size) * size;
    QVERIFY2(total / pixels < 4, qPrintable(QString::number(total / pixels)));
    QVERIFY2(far < pixels / 100, qPrintable(QString::number(far)));
}

void TestDesktopIntegration::examplesFolderBesideTheExecutable() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir r(root.path());
    // An installed tree: PREFIX/bin and PREFIX/share/tavolin/examples.
    QVERIFY(r.mkpath(QStringLiteral("usr/bin")));
    QCOMPARE(ExamplesFolderFrom(r.filePath(QStringLiteral("usr/bin"))), QString());
    QVERIFY(r.mkpath(QStringLiteral("usr/share/tavolin/examples")));
    const QString installed =
        QFileInfo(r.filePath(QStringLiteral("usr/share/tavolin/examples"))).canonicalFilePath();
    QCOMPARE(ExamplesFolderFrom(r.filePath(QStringLiteral("usr/bin"))), installed);
    // A build folder inside the source tree finds the tree's examples/.
    QVERIFY(r.mkpath(QStringLiteral("src/build")));
    QVERIFY(r.mkpath(QStringLiteral("src/examples")));
    QCOMPARE(ExamplesFolderFrom(r.filePath(QStringLiteral("src/build"))),
             QFileInfo(r.filePath(QStringLiteral("src/examples"))).canonicalFilePath());
    // Installed data wins over a neighbouring examples/ folder.
    QVERIFY(r.mkpath(QStringLiteral("usr/examples")));
    QCOMPARE(ExamplesFolderFrom(r.filePath(QStringLiteral("usr/bin"))), installed);
}

QTEST_MAIN(TestDesktopIntegration)
#include "test_desktop_integration.moc"
