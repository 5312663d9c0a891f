// Pictures of the mechanism: the SVG holds every primitive of the drawing in
// its colour, the PNG has the pixels of a drawing worked out by hand, the
// export command writes what the canvas shows (or a chosen size) and says why
// when it cannot, the clipboard gets the canvas, and `tavolin --export` runs
// without a display with the exit statuses it documents.
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

#include "core/drawing/render.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/export/picture_export.h"
#include "core/model/mechanism_file.h"
#include "recording_surface.h"
#include "result_window_rig.h"

using namespace tavolin;
using tavolin::testing::MechanismBuilder;
using tavolin::testing::Primitive;
using tavolin::testing::RecordingSurface;
using tavolin::testing::ResultWindowRig;

namespace {

using Tally = std::map<std::pair<int, QString>, int>;  // (kind, stroke colour) -> count

QString Hex(Color c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

// The drawn elements of an SVG by kind and stroke colour, and the fills of
// its rectangles (both inherited from the enclosing groups, as SVG does).
Tally ReadSvg(const QByteArray& svg, QStringList& rectFills) {
    Tally t;
    QXmlStreamReader r(svg);
    std::vector<QString> strokes{QStringLiteral("none")}, fills{QStringLiteral("none")};
    auto inherit = [&r](std::vector<QString>& stack, const char* attribute) {
        const QStringView v = r.attributes().value(QLatin1String(attribute));
        stack.push_back(v.isEmpty() ? stack.back() : v.toString());
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            strokes.pop_back();
            fills.pop_back();
            continue;
        }
        if (!r.isStartElement()) continue;
        inherit(strokes, "stroke");
        inherit(fills, "fill");
        const QStringView name = r.name();
        if (name == QLatin1String("rect")) rectFills << fills.back();
        const int kind = name == QLatin1String("polyline") || name == QLatin1String("line") ? Primitive::Line
                         : name == QLatin1String("circle") || name == QLatin1String("ellipse") ? Primitive::Circle
                         : name == QLatin1String("path") ? Primitive::Arc
                                                         : -1;
        if (kind >= 0) ++t[{kind, strokes.back()}];
    }
    if (r.hasError()) t[{-1, r.errorString()}] = 1;
    return t;
}

}  // namespace

class TestPictureExport : public QObject, public ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(dir.isValid());
        setUp();
    }
    void cleanup() { tearDown(); }

    void svgHoldsEveryPrimitiveInItsColour();
    void pngHasThePixelsOfAKnownDrawing();
    void exportCommandWritesWhatTheCanvasShows();
    void failedExportSaysWhyAndChangesNothing();
    void copyPutsTheCanvasOnTheClipboard();
    void commandLineExportExitStatuses_data();
    void commandLineExportExitStatuses();
    void helpDocumentsTheExport();

private:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    template <class T>
    T* child(const char* name) const { return w->findChild<T*>(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

void TestPictureExport::svgHoldsEveryPrimitiveInItsColour() {
    buildFourBar();
    buildGearPair();
    m->RemarkText = "四杆和齿轮";
    const QSize size(800, 500);
    ViewRect view;
    QVERIFY(PictureView(*m, size, view));

    RecordingSurface rec;
    ApplyView(rec, view);
    RedrawMechanism(*m, rec);
    Tally expected;
    for (const Primitive& p : rec.primitives)
        if (p.kind != Primitive::Clear) ++expected[{p.kind, Hex(p.color)}];
    QVERIFY(expected.size() >= 3);

    const QString file = path("drawing.svg");
    QVERIFY(WritePicture(*m, view, size, kCanvasBackground, file).Ok);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    QStringList rects;
    const Tally got = ReadSvg(svg, rects);
    QCOMPARE(got, expected);
    QCOMPARE(rects, QStringList{QStringLiteral("#0a246a")});  // the canvas colour behind it all
    QVERIFY(svg.contains("viewBox=\"0 0 800 500\""));
    QVERIFY(svg.contains(QStringLiteral("四杆和齿轮").toUtf8()));

    // Rendered back, it is the picture the PNG export gives, antialiasing
    // aside: the two renderers blend edge pixels differently (measured: 1.4 %
    // of the pixels differ, by at most 124 of the 765 the three channels can
    // add up to, and 2 pixels by more than 120). The tally above holds every
    // primitive and its colour; this holds where they lie: a primitive a
    // pixel off differs by a colour's full contrast along its whole stroke,
    // hundreds of pixels, against the bound of a tenth of a percent (400).
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage back(size, QImage::Format_RGB32);
    QPainter painter(&back);
    renderer.render(&painter);
    painter.end();
    const QImage png = RenderPicture(*m, view, size, kCanvasBackground);
    int differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = back.pixel(x, y), b = png.pixel(x, y);
            differ += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)) > 120;
        }
    QVERIFY2(differ < size.width() * size.height() / 1000, qPrintable(QString::number(differ)));
}

// A bar of length 50 from joint (25, 50) to joint (75, 50) in the view
// x 0..100, y 0..100 on 200 x 200 pixels: 2 pixels a unit, y up, so the bar
// runs along pixel row 100 from column 50 to 150.
void TestPictureExport::pngHasThePixelsOfAKnownDrawing() {
    MechanismBuilder b(*m);
    b.AddBar(b.AddPoint(25, 50), b.AddPoint(75, 50));
    const QString file = path("bar.png");
    QVERIFY(WritePicture(*m, ViewRect{0, 100, 100, 0}, QSize(200, 200), kCanvasBackground, file).Ok);
    QImage img;
    QVERIFY(img.load(file, "PNG"));
    QCOMPARE(img.size(), QSize(200, 200));
    auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    QCOMPARE(rgb(100, 100), QRgb(0x00FF00));  // the bar's middle, in the bar colour
    QCOMPARE(rgb(100, 90), QRgb(kCanvasBackground));  // clear above it
    QCOMPARE(rgb(100, 110), QRgb(kCanvasBackground));
    QCOMPARE(rgb(50, 100), QRgb(0xFF0000));   // the joints' red discs
    QCOMPARE(rgb(150, 100), QRgb(0xFF0000));
    QCOMPARE(rgb(5, 5), QRgb(kCanvasBackground));
    QCOMPARE(rgb(195, 195), QRgb(kCanvasBackground));
}

void TestPictureExport::exportCommandWritesWhatTheCanvasShows() {
    buildFourBar();
    w->autoFit();
    // At the canvas's size (the size proposed): the canvas's picture.
    const QString file = path("canvas.png");
    prompt->fileNames = {file};
    child<QAction>("MS_Export")->trigger();
    QCOMPARE(prompt->dialogs, QStringList({QStringLiteral("save:导出图片"), QStringLiteral("text:导出图片")}));
    QVERIFY(prompt->asked.empty());
    QImage img;
    QVERIFY(img.load(file));
    const QImage shown = w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), shown.size());
    QCOMPARE(img.convertToFormat(QImage::Format_RGB32), shown);

    // A display copy on the canvas (a limit position, ...) is what is exported.
    Mechanism copy = *m;
    copy.Points[pointC].X += 15;
    w->showDisplayCopy(copy);
    prompt->clear();
    prompt->fileNames = {path("copy.png")};
    child<QAction>("MS_Export")->trigger();
    QVERIFY(img.load(path("copy.png")));
    QCOMPARE(img.convertToFormat(QImage::Format_RGB32),
             w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32));
    QVERIFY(img.convertToFormat(QImage::Format_RGB32) != shown);
    w->clearDisplayCopy();

    // A chosen size, after a size that is not one; the file exists: asked.
    prompt->clear();
    prompt->fileNames = {file};
    prompt->texts = {QStringLiteral("wide"), QStringLiteral("320x200")};
    prompt->answers = {PromptAnswer::Yes};
    child<QAction>("MS_Export")->trigger();
    QCOMPARE(prompt->transcript(),
             QStringList({QStringLiteral("警告！|图片尺寸应写成“宽x高”，例如 1920x1080。"),
                          QStringLiteral("注意|该文件已经存在，要覆盖吗？")}));
    QVERIFY(img.load(file));
    QCOMPARE(img.size(), QSize(320, 200));

    // SVG by its name.
    prompt->clear();
    prompt->fileNames = {path("canvas.svg")};
    child<QAction>("MS_Export")->trigger();
    QFile svg(path("canvas.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
}

void TestPictureExport::failedExportSaysWhyAndChangesNothing() {
    const QString kept = path("kept.png");
    {
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        const char* what;
        QString file;
        bool empty;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing to draw", kept, true, "机构中没有可以画出的内容。"},
        {"no such folder", path("no/such/dir.png"), false, "不能写入文件："},
        {"other kind", path("drawing.jpg"), false, "图片只能保存为 .png 或 .svg 文件："},
    };
    for (const Case& c : cases) {
        if (!c.empty && m->Points.empty()) buildFourBar();
        prompt->clear();
        prompt->fileNames = {c.file};
        prompt->answers = {PromptAnswer::Yes};  // overwrite kept.png
        child<QAction>("MS_Export")->trigger();
        const QString error = prompt->transcript().last();
        QVERIFY2(error.startsWith(QStringLiteral("警告！|导出图片失败：") + QString::fromUtf8(c.reason)),
                 c.what);
        QCOMPARE(prompt->asked.back().icon, PromptIcon::Critical);
        QVERIFY(!QFileInfo::exists(path("drawing.jpg")));
    }
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TestPictureExport::copyPutsTheCanvasOnTheClipboard() {
    buildFourBar();
    w->autoFit();
    child<QAction>("MS_CopyPicture")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32));
}

void TestPictureExport::commandLineExportExitStatuses_data() {
    QTest::addColumn<QStringList>("args");  // FILE stands for the mechanism, OUT for the folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written");  // the picture written, or empty
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << QStringList{"FILE", "OUT/a.png"} << 0 << "a.png" << QSize(1920, 1080);
    QTest::newRow("svg, sized") << QStringList{"FILE", "OUT/a.svg", "--size", "640x480"} << 0 << "a.svg"
                                << QSize(640, 480);
    QTest::newRow("upper-case png") << QStringList{"FILE", "OUT/b.PNG", "--size=300x100"} << 0 << "b.PNG"
                                    << QSize(300, 100);
    QTest::newRow("other extension") << QStringList{"FILE", "OUT/a.jpg"} << 1 << "" << QSize();
    QTest::newRow("no such file") << QStringList{"OUT/missing.KMA", "OUT/a.png"} << 1 << "" << QSize();
    QTest::newRow("not a mechanism") << QStringList{"OUT/junk.KMA", "OUT/a.png"} << 1 << "" << QSize();
    QTest::newRow("nothing to draw") << QStringList{"OUT/empty.KMA", "OUT/a.png"} << 1 << "" << QSize();
    QTest::newRow("cannot write") << QStringList{"FILE", "OUT/no/dir/a.png"} << 1 << "" << QSize();
    QTest::newRow("bad size") << QStringList{"FILE", "OUT/a.png", "--size", "big"} << 1 << "" << QSize();
    QTest::newRow("one name") << QStringList{"FILE"} << 1 << "" << QSize();
}

void TestPictureExport::commandLineExportExitStatuses() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    QTemporaryDir out;  // a folder of the row's own
    auto path = [&out](const char* name) { return out.filePath(QString::fromLatin1(name)); };
    {
        QFile junk(path("junk.KMA"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a mechanism\r\n");
    }
    QVERIFY(SaveMechanism(Mechanism{}, QFile::encodeName(path("empty.KMA")).toStdString()).Ok);
    for (QString& a : args) {
        a.replace(QStringLiteral("OUT"), out.path());
        if (a == QLatin1String("FILE")) a = QStringLiteral(TAVOLIN_EXAMPLES_DIR "/six_bar.KMA");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: the program finds its own way.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVOLIN_PROGRAM), QStringList{QStringLiteral("--export")} + args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    const QByteArray err = p.readAllStandardError();
    QVERIFY(p.readAllStandardOutput().isEmpty());
    if (status == 0) {
        const QString picture = out.filePath(written);
        if (written.endsWith(QLatin1String("svg"))) {
            QSvgRenderer svg(picture);
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBox().size(), size);
        } else {
            QImage img;
            QVERIFY(img.load(picture));
            QCOMPARE(img.size(), size);
            QCOMPARE(img.pixel(2, 2) & 0xFFFFFF, QRgb(kCanvasBackground));
        }
    } else {
        QVERIFY(err.contains("tavolin: "));
        QVERIFY(!QFileInfo::exists(path("a.png")) && !QFileInfo::exists(path("a.jpg")));
    }
}

void TestPictureExport::helpDocumentsTheExport() {
    QProcess p;
    p.start(QStringLiteral(TAVOLIN_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(help.contains(QStringLiteral("tavolin --export FILE.KMA OUT.png|OUT.svg [--size WxH]")));
    QVERIFY(help.contains(QStringLiteral("--size <WxH>")));
}

QTEST_MAIN(TestPictureExport)
#include "test_picture_export.moc"
