// What the desktop sees of the installed program: the MIME type of mechanism
// files as the shared-mime-info definition declares it, the packaged icon
// against the window icon the program paints, and the examples folder found
// relative to the executable, and the CJK faces the package installs against
// the font names the windows ask for.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QRegularExpression>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/common/fonts.h"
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

// The families Debian 12's font packages install (fc-scan of their files).
QStringList FamiliesOf(const QString& package) {
    if (package == QLatin1String("fonts-arphic-ukai")) return {QStringLiteral("AR PL UKai CN")};
    if (package == QLatin1String("fonts-arphic-uming")) return {QStringLiteral("AR PL UMing CN")};
    if (package == QLatin1String("fonts-wqy-zenhei")) return {QStringLiteral("WenQuanYi Zen Hei")};
    if (package == QLatin1String("fonts-wqy-microhei")) return {QStringLiteral("WenQuanYi Micro Hei")};
    if (package == QLatin1String("fonts-noto-cjk"))
        return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")};
    return {};
}

// One field of the binary package's stanza of debian/control, continuation
// lines joined, as groups of alternatives: "a | b, c" gives {{a, b}, {c}}.
QList<QStringList> ControlRelations(const QString& field) {
    QFile f(QStringLiteral(TAVOLIN_PACKAGING_DIR "/../debian/control"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const QString binary = text.mid(text.indexOf(QStringLiteral("\nPackage: tavolin\n")));
    const QRegularExpression re(QStringLiteral("\n%1:((?:.*)(?:\n[ \t].*)*)").arg(field));
    const QRegularExpressionMatch m = re.match(binary);
    QList<QStringList> groups;
    if (!m.hasMatch()) return groups;
    for (const QString& group : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList alternatives;
        for (const QString& a : group.split(QLatin1Char('|')))
            if (!a.trimmed().isEmpty()) alternatives << a.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!alternatives.isEmpty()) groups << alternatives;
    }
    return groups;
}

// The same, lower-cased as Qt keeps substitutes.
QStringList FacesOf(const QString& package) {
    QStringList faces;
    for (const QString& f : FamiliesOf(package)) faces << f.toLower();
    return faces;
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
    void everyFontNameFindsAFaceThePackageInstalls();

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

void TestDesktopIntegration::everyFontNameFindsAFaceThePackageInstalls() {
    InstallFontSubstitutions();
    const QList<QStringList> depends = ControlRelations(QStringLiteral("Depends"));
    const QList<QStringList> recommends = ControlRelations(QStringLiteral("Recommends"));
    QVERIFY2(!depends.isEmpty(), "debian/control has no Depends for the package tavolin");
    const QStringList names = {QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"),
                               QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体")};
    // Whichever alternative of a hard font dependency is installed, every
    // name the windows use maps to one of its faces.
    int fontGroups = 0;
    for (const QStringList& group : depends) {
        if (!group.first().startsWith(QLatin1String("fonts-"))) continue;
        ++fontGroups;
        for (const QString& package : group) {
            const QStringList faces = FacesOf(package);
            QVERIFY2(!faces.isEmpty(), qPrintable(package + QStringLiteral(": which faces?")));
            for (const QString& name : names) {
                const QStringList mapped = QFont::substitutes(name);
                const bool found = std::any_of(faces.begin(), faces.end(),
                                               [&](const QString& f) { return mapped.contains(f); });
                QVERIFY2(found, qPrintable(name + QStringLiteral(" maps to no face of ") + package));
            }
        }
    }
    // A Song face and a sans face.
    QCOMPARE(fontGroups, 2);
    // The recommended Kai face comes before every other for the Kai names.
    QVERIFY(std::any_of(recommends.begin(), recommends.end(), [](const QStringList& g) {
        return g.contains(QStringLiteral("fonts-arphic-ukai"));
    }));
    for (const QString& name : {QStringLiteral("楷体_GB2312"), QStringLiteral("隶书")}) {
        const QStringList mapped = QFont::substitutes(name);
        const int kai = int(mapped.indexOf(FacesOf(QStringLiteral("fonts-arphic-ukai")).first()));
        QVERIFY2(kai >= 0, qPrintable(name));
        for (const QString& other : FacesOf(QStringLiteral("fonts-arphic-uming")) +
                                        FacesOf(QStringLiteral("fonts-noto-cjk")))
            QVERIFY2(kai < mapped.indexOf(other), qPrintable(name + QLatin1Char(' ') + other));
    }
}

QTEST_MAIN(TestDesktopIntegration)
#include "test_desktop_integration.moc"
