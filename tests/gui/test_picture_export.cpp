// Pictures of the mechanism: the SVG holds every primitive of the drawing in
// its colour, the PNG has the pixels of a drawing worked out by hand, the
// export command writes what the canvas shows (or a chosen size) and says why
// when it cannot, the clipboard gets the canvas, and `tavolin --export` runs
// without a display with the exit statuses it documents.
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QFontDatabase>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

#include "core/analysis/engine.h"
#include "core/drawing/render.h"
#include "core/drawing/view_navigation.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/export/picture_export.h"
#include "gui/mainwindow/overlay_menu.h"
#include "core/model/mechanism_file.h"
#include "command_line_run.h"
#include "recording_surface.h"
#include "result_window_rig.h"

using namespace tavolin;
using tavolin::testing::MechanismBuilder;
using tavolin::testing::Primitive;
using tavolin::testing::RecordingSurface;
using tavolin::testing::ResultWindowRig;

namespace {

using Tally = std::map<std::pair<int, QString>, int>;  // (kind, stroke colour) -> count

// Pads to six lower-case hex digits, so 0x0000FF becomes "#0000ff" and not "#ff". The tallies
// compare colours as text, so this spelling must match the one in the SVG attributes.
QString Hex(Color c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

// The drawn elements of an SVG by kind and stroke colour, and the fills of
// its rectangles (both inherited from the enclosing groups, as SVG does).
Tally ReadSvg(const QByteArray& svg, QStringList& rectFills) {
    // Walks the SVG as a stream and keeps one stack of values for stroke and one for fill, because
    // a drawn element often carries no colour itself and takes that of the group around it.
    Tally t;
    QXmlStreamReader r(svg);
    // The bottom entry "none" keeps back() valid at the root element, which has no parent to
    // inherit from.
    std::vector<QString> strokes{QStringLiteral("none")}, fills{QStringLiteral("none")};
    auto inherit = [&r](std::vector<QString>& stack, const char* attribute) {
        const QStringView v = r.attributes().value(QLatin1String(attribute));
        // An element without the attribute pushes its parent's value again, so each start element
        // adds one entry to the stack whether or not it sets a colour.
        stack.push_back(v.isEmpty() ? stack.back() : v.toString());
    };
    while (!r.atEnd()) {
        r.readNext();
        // One pop for each push: the reader reports an end element for self-closing tags such as
        // <line/> too, so the stacks stay in step with the nesting.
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
        // Different tags that draw the same kind of primitive share one count. Groups, text and
        // rectangles get -1 and are left out of the tally; rectangles are checked through
        // rectFills instead.
        const int kind = name == QLatin1String("polyline") || name == QLatin1String("line") ? Primitive::Line
                         : name == QLatin1String("circle") || name == QLatin1String("ellipse") ? Primitive::Circle
                         : name == QLatin1String("path") ? Primitive::Arc
                                                         : -1;
        if (kind >= 0) ++t[{kind, strokes.back()}];
    }
    // Malformed XML ends the loop early. The extra entry under kind -1, which is never counted
    // above, makes the comparison with the expected tally fail and prints the reader's message.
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
    void cleanup() {
        tearDown();
        // Overlays and the print style are kept in the settings: each case starts afresh.
        QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")).clear();
    }

    void svgHoldsEveryPrimitiveInItsColour();
    void pngHasThePixelsOfAKnownDrawing();
    void exportCommandWritesWhatTheCanvasShows();
    void failedExportSaysWhyAndChangesNothing();
    void copyPutsTheCanvasOnTheClipboard();
    void exportWithOverlaysIsTheCanvasPicture();
    void exportWithPathsIsTheCanvasPicture();
    void printStyleIsWhitePaperWithDarkLines();
    void svgNamesFontListsEndingInAGenericFamily();
    void svgChineseIsDrawnByAnotherRenderer();
    void commandLineExportExitStatuses_data();
    void commandLineExportExitStatuses();
    void helpDocumentsTheExport();

private:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The result is null when no child has both this name and this type, and the callers use it
    // unchecked.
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
    // The view is given as left, top, right, bottom. A top of 100 above a bottom of 0 turns y
    // upwards: joint (75, 50) lands on column 75 * 2 = 150 and row (100 - 50) * 2 = 100.
    QVERIFY(WritePicture(*m, ViewRect{0, 100, 100, 0}, QSize(200, 200), kCanvasBackground, file).Ok);
    QImage img;
    QVERIFY(img.load(file, "PNG"));
    QCOMPARE(img.size(), QSize(200, 200));
    // Drops the alpha byte, which pixel() returns as 0xFF for an opaque image, so that the values
    // compare with plain 0xRRGGBB colours.
    auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    QCOMPARE(rgb(100, 100), QRgb(0x00FF00));  // the bar's middle, in the bar colour
    QCOMPARE(rgb(100, 90), QRgb(kCanvasBackground));  // clear above it
    QCOMPARE(rgb(100, 110), QRgb(kCanvasBackground));
    QCOMPARE(rgb(50, 100), QRgb(0xFF0000));   // the joints' red discs
    QCOMPARE(rgb(150, 100), QRgb(0xFF0000));
    // Two opposite corners show that the background reaches the edges of the picture and that
    // nothing is drawn out there.
    QCOMPARE(rgb(5, 5), QRgb(kCanvasBackground));
    QCOMPARE(rgb(195, 195), QRgb(kCanvasBackground));
}

void TestPictureExport::exportCommandWritesWhatTheCanvasShows() {
    buildFourBar();
    w->autoFit();
    // At the canvas's size (the size proposed): the canvas's picture.
    const QString file = path("canvas.png");
    // Only a file name is prepared and no text, so the size dialog keeps the size it proposes.
    prompt->fileNames = {file};
    child<QAction>("MS_Export")->trigger();
    // The order counts: the file is chosen first, then the size.
    QCOMPARE(prompt->dialogs, QStringList({QStringLiteral("save:导出图片"), QStringLiteral("text:导出图片")}));
    QVERIFY(prompt->asked.empty());
    QImage img;
    QVERIFY(img.load(file));
    // QImage's comparison is false for images of different formats, so both sides are brought to
    // RGB32 before their pixels are compared.
    const QImage shown = w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), shown.size());
    QCOMPARE(img.convertToFormat(QImage::Format_RGB32), shown);

    // A display copy on the canvas (a limit position, ...) is what is exported.
    Mechanism copy = *m;
    // Moving one joint by 15 units makes the copy's picture differ from the model's. The check
    // against `shown` further down proves that it does; without it, an export that ignored the
    // copy could pass.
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
    // Uses the canvas.png written at the start of this test, so the question about overwriting
    // comes up. This step must stay after the first export.
    prompt->fileNames = {file};
    // "wide" is refused with a warning and the size is asked for again, then 320x200 is taken. The
    // transcript also fixes the order: the size is settled before the overwrite question.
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
    // No format is chosen anywhere; the extension .svg alone decides it.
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
    // `empty` marks the case that needs a mechanism without points, and `reason` is only the
    // beginning of the message, which may go on with details such as the file name.
    struct Case {
        const char* what;
        QString file;
        bool empty;
        const char* reason;
    };
    // "nothing to draw" must stay first: the next case builds the four-bar into the shared
    // mechanism, and from then on it is no longer empty.
    const Case cases[] = {
        {"nothing to draw", kept, true, "机构中没有可以画出的内容。"},
        {"no such folder", path("no/such/dir.png"), false, "不能写入文件："},
        {"other kind", path("drawing.jpg"), false, "图片只能保存为 .png 或 .svg 文件："},
    };
    for (const Case& c : cases) {
        // Builds the linkage once; in the third case the points are already there.
        if (!c.empty && m->Points.empty()) buildFourBar();
        prompt->clear();
        prompt->fileNames = {c.file};
        prompt->answers = {PromptAnswer::Yes};  // overwrite kept.png
        child<QAction>("MS_Export")->trigger();
        // The last message is the one to check, because for kept.png the overwrite question may
        // come before it.
        const QString error = prompt->transcript().last();
        QVERIFY2(error.startsWith(QStringLiteral("警告！|导出图片失败：") + QString::fromUtf8(c.reason)),
                 c.what);
        QCOMPARE(prompt->asked.back().icon, PromptIcon::Critical);
        QVERIFY(!QFileInfo::exists(path("drawing.jpg")));
    }
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Overwriting was confirmed for this file, so its old bytes survive only if the export fails
    // before opening it for writing.
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TestPictureExport::copyPutsTheCanvasOnTheClipboard() {
    buildFourBar();
    w->autoFit();
    child<QAction>("MS_CopyPicture")->trigger();
    // The clipboard may hand the image back in another format, hence the conversion of both sides.
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32));
}

// Within 4 levels of 255 per channel, as a region redraw is of a full one.
static int PixelsApart(const QImage& a, const QImage& b) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            apart += std::abs(qRed(p) - qRed(q)) > 4 || std::abs(qGreen(p) - qGreen(q)) > 4 ||
                     std::abs(qBlue(p) - qBlue(q)) > 4;
        }
    return apart;
}

// Every overlay on, the coupler's loop and group selected (its free-body
// diagram too), the animation stepped away from the drawn position: the PNG
// export at the canvas's size is the canvas, overlays and all; the SVG holds
// their words.
void TestPictureExport::exportWithOverlaysIsTheCanvasPicture() {
    buildFourBar();
    m->Dyn.BarMasses.push_back({static_cast<Ref>(coupler), 1});  // the free-body diagram has forces to draw
    w->autoFit();
    watch();
    for (const char* name : {"MS_SuDu", "MS_JiaSuDu", "MS_ShunXin", "MS_SanXin", "MS_DuoBianXing", "MS_ShouLiTu"})
        child<QAction>(name)->setChecked(true);
    w->overlays()->setSelectedBar(coupler);
    for (int i = 0; i < 25; ++i) w->Timer1_Timer();
    const QImage shown = w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32);
    // The overlays are on the canvas: without them the picture differs.
    ViewRect view = CurrentView(w->canvas()->surface());
    const QImage bare = RenderPicture(*m, view, shown.size(), kCanvasBackground);
    QVERIFY(PixelsApart(bare, shown) > 500);

    prompt->fileNames = {path("overlays.png")};
    child<QAction>("MS_Export")->trigger();
    QVERIFY(prompt->asked.empty());
    QImage img;
    QVERIFY(img.load(path("overlays.png")));
    QCOMPARE(img.size(), shown.size());
    QCOMPARE(PixelsApart(img.convertToFormat(QImage::Format_RGB32), shown), 0);

    prompt->clear();
    prompt->fileNames = {path("overlays.svg")};
    child<QAction>("MS_Export")->trigger();
    QFile f(path("overlays.svg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Qt writes a text in runs of one script each: the words, joined.
    QString words;
    for (QXmlStreamReader r(f.readAll()); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::Characters && !r.isWhitespace()) words += r.text();
    const QString coupled = QStringLiteral("I13, ") + QString::fromStdString(m->Bars[coupler].Name);
    for (const QString& word : {QStringLiteral("I12"), QStringLiteral("I34"), coupled,
                                QStringLiteral("速度多边形"), QStringLiteral("速度 1 格 = "),
                                QStringLiteral("受力图："), QStringLiteral("力 1 格 = "), QStringLiteral("FI2")})
        QVERIFY2(words.contains(word), qPrintable(word));
}

// The whole-cycle paths ("整周轨迹", Ctrl+6) are on the canvas, under the
// mechanism: the export draws them there too, pixel for pixel.
void TestPictureExport::exportWithPathsIsTheCanvasPicture() {
    buildFourBar();
    w->autoFit();
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->timer(1)->stop();
    child<QAction>("MS_ZhengZhou")->setChecked(true);
    QVERIFY(w->livePaths());
    w->RedrawCanvas();
    const QImage shown = w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32);
    const ViewRect view = CurrentView(w->canvas()->surface());
    QVERIFY(PixelsApart(RenderPicture(*m, view, shown.size(), kCanvasBackground), shown) > 100);
    prompt->fileNames = {path("paths.png")};
    child<QAction>("MS_Export")->trigger();
    QVERIFY(prompt->asked.empty());
    QImage img;
    QVERIFY(img.load(path("paths.png")));
    QCOMPARE(PixelsApart(img.convertToFormat(QImage::Format_RGB32), shown), 0);
}

// "打印样式": the same view on white paper. A bar of length 50 across the
// middle of a 200 x 200 picture of the view 0..100 (as above): its middle in
// the bar's green darkened to a quarter lightness (255 * 0.25 / 0.7152 =
// 89 = 0x59), the red joints kept, the corners white; the copy to the
// clipboard is the same picture.
void TestPictureExport::printStyleIsWhitePaperWithDarkLines() {
    MechanismBuilder b(*m);
    b.AddBar(b.AddPoint(25, 50), b.AddPoint(75, 50));
    PictureLook look;
    look.Background = kCanvasBackground;
    look.Print = true;
    QVERIFY(WritePicture(*m, ViewRect{0, 100, 100, 0}, QSize(200, 200), look, path("print.png")).Ok);
    QImage img;
    QVERIFY(img.load(path("print.png")));
    auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    QCOMPARE(rgb(100, 100), QRgb(0x005900));
    QCOMPARE(rgb(50, 100), QRgb(0xFF0000));
    QCOMPARE(rgb(100, 90), QRgb(0xFFFFFF));
    QCOMPARE(rgb(5, 5), QRgb(0xFFFFFF));
    QCOMPARE(rgb(195, 195), QRgb(0xFFFFFF));

    w->autoFit();
    child<QAction>("MS_PrintStyle")->setChecked(true);
    child<QAction>("MS_CopyPicture")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    look.Overlays = w->overlays()->settings();
    look.FreeBody = w->overlays()->freeBodyShown();
    const QImage expected = RenderPicture(*m, CurrentView(w->canvas()->surface()), w->canvas()->size(), look);
    QCOMPARE(copied.size(), expected.size());
    QCOMPARE(PixelsApart(copied, expected), 0);
    int screenColoured = 0;
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x) screenColoured += (copied.pixel(x, y) & 0xFFFFFF) == kCanvasBackground;
    QCOMPARE(screenColoured, 0);
}

// The words of an SVG name a list of faces: the one asked for, the installed
// faces it maps to, then sans-serif, so that a viewer without the design's
// fonts draws them.
void TestPictureExport::svgNamesFontListsEndingInAGenericFamily() {
    useProgramFonts();
    buildFourBar();
    w->autoFit();
    watch();
    child<QAction>("MS_SanXin")->setChecked(true);
    w->overlays()->setSelectedBar(coupler);
    prompt->fileNames = {path("fonts.svg")};
    child<QAction>("MS_Export")->trigger();
    QFile f(path("fonts.svg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(f.readAll());
    const QStringList installed = QFontDatabase::families();
    int lists = 0;
    bool chineseFace = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const QString list = r.attributes().value(QStringLiteral("font-family")).toString();
        if (list.isEmpty()) continue;
        ++lists;
        QStringList faces = list.split(QLatin1Char(','));
        for (QString& face : faces) face = face.trimmed().remove(QLatin1Char('\''));
        QCOMPARE(faces.last(), QStringLiteral("sans-serif"));
        for (const QString& face : faces.mid(1, faces.size() - 2)) {
            QVERIFY2(installed.contains(face), qPrintable(face));  // by its own spelling
            chineseFace |= face == QStringLiteral("WenQuanYi Zen Hei");
        }
    }
    QVERIFY(!r.hasError());
    QVERIFY(lists > 0);
    QVERIFY(chineseFace);  // "黑体" of the labels maps to the Hei face
}

// librsvg draws the SVG's Chinese: the inset's title "速度多边形" leaves ink
// where the drawing put it, in a picture in the print style (white paper).
void TestPictureExport::svgChineseIsDrawnByAnotherRenderer() {
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) QSKIP("rsvg-convert (librsvg2-bin) is not installed");
    useProgramFonts();
    Mechanism four;
    QVERIFY(LoadMechanism(four, TAVOLIN_EXAMPLES_DIR "/crank_rocker.KMA").Ok);
    ResetAnalysis(four);
    PlanMotion(four);
    PictureLook look;
    look.Background = kCanvasBackground;
    look.Print = true;
    look.Overlays.VelocityPolygon = true;
    look.Overlays.SelectedBar = 3;
    const QSize size(900, 600);
    ViewRect view;
    QVERIFY(PictureView(four, size, view));
    QVERIFY(WritePicture(four, view, size, look, path("title.svg")).Ok);
    // Where the title is: its corner and height from a recording of the same drawing.
    RecordingSurface rec;
    ApplyView(rec, view);
    DrawOverlays(four, look.Overlays, rec);
    const Primitive* title = nullptr;
    for (const Primitive& p : rec.primitives)
        if (p.kind == Primitive::Text && QString::fromStdString(p.text).startsWith(QStringLiteral("速度多边形")))
            title = &p;
    QVERIFY(title);
    const double sx = size.width() / (view.Right - view.Left), sy = size.height() / (view.Top - view.Bottom);
    QRect box(static_cast<int>((title->x1 - view.Left) * sx), static_cast<int>((view.Top - title->y1) * sy),
                    static_cast<int>(5 * title->r * sx), static_cast<int>(title->r * sy));
    QProcess p;
    p.start(rsvg, {QStringLiteral("-o"), path("title_rsvg.png"), path("title.svg")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QImage back;
    QVERIFY(back.load(path("title_rsvg.png")));
    // The SVG gives its size in millimetres: librsvg renders at its own scale.
    const double k = static_cast<double>(back.width()) / size.width();
    box = QRect(static_cast<int>(box.left() * k), static_cast<int>(box.top() * k),
                static_cast<int>(box.width() * k), static_cast<int>(box.height() * k));
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ink += qGray(back.pixel(x, y)) < 128;
    QVERIFY2(ink > box.width() * box.height() / 20, qPrintable(QString::number(ink)));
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
    QTest::newRow("overlays, loop, print")
        << QStringList{"FILE", "OUT/o.png", "--overlays", "velocity,acceleration,centres", "--loop=3", "--print"}
        << 0 << "o.png" << QSize(1920, 1080);
    QTest::newRow("overlays, svg") << QStringList{"FILE", "OUT/o.svg", "--overlays=centres", "--size", "800x600"}
                                   << 0 << "o.svg" << QSize(800, 600);
    QTest::newRow("paths") << QStringList{"FILE", "OUT/p.png", "--overlays", "paths,velocity"} << 0 << "p.png"
                           << QSize(1920, 1080);
    QTest::newRow("paths, svg, print") << QStringList{"FILE", "OUT/p.svg", "--overlays=paths", "--print"} << 0
                                       << "p.svg" << QSize(1920, 1080);
    QTest::newRow("unknown overlay") << QStringList{"FILE", "OUT/a.png", "--overlays", "velocity,forces"} << 1
                                     << "" << QSize();
    QTest::newRow("loop of no bar") << QStringList{"FILE", "OUT/a.png", "--loop", "99"} << 1 << "" << QSize();
    QTest::newRow("loop not a number") << QStringList{"FILE", "OUT/a.png", "--loop", "x"} << 1 << "" << QSize();
}

void TestPictureExport::commandLineExportExitStatuses() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    QTemporaryDir out;  // a folder of the row's own
    auto path = [&out](const char* name) { return out.filePath(QString::fromLatin1(name)); };
    QVERIFY(tavolin::testing::WriteRefusedInputs(out.path()));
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
            const bool print = args.contains(QStringLiteral("--print"));
            QCOMPARE(img.pixel(2, 2) & 0xFFFFFF, print ? QRgb(0xFFFFFF) : QRgb(kCanvasBackground));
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
