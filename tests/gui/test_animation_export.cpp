// Animations of the motion: the GIF read back with giflib (frame count, size,
// loop, delays, and every frame, composed as a player composes it, against
// the canvas picture of that position within the palette's error), the MP4
// read back with libavformat (frames, size, codec, duration, the index at
// the front), the cycle's frames (a turn once, a swing there and back), a
// cancel or a failure leaving no file, and `tavolin --export-animation`
// refusing every bad input with exit status 1.
//
// With TAVOLIN_SHOTS set, a few composed GIF frames and the first MP4 frame
// are saved there as PNG, and the dialog as animation_dialog.png.
//
// From the main window: "导出动画..." asks for a file, then the size, rate and
// cycles; the animation starts from the position the canvas shows, in its
// view; "取消" during the export stops it with no file written.
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <map>
#include <numeric>
#include <set>

extern "C" {
#include <gif_lib.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "core/analysis/cycle.h"
#include "core/model/mechanism_file.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/fonts.h"
#include "gui/common/overlay_texts.h"
#include "gui/export/animation_dialog.h"
#include "gui/export/animation_export.h"
#include "gui/export/picture_export.h"
#include "gui/mainwindow/main_window.h"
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

struct GifFrame {
    QImage Picture;  // composed over the frames before, as a player shows it
    int Delay = 0;   // hundredths of a second
};

struct GifRead {
    bool Ok = false;
    QSize Size;
    bool Loops = false;
    int LoopCount = -1;
    int Colours = 0;
    std::vector<GifFrame> Frames;
};

// Decodes the whole GIF with giflib and composes its frames (disposal "do
// not dispose", transparent pixels showing the frame before).
GifRead ReadGif(const QString& path) {
    GifRead out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif) return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.Size = QSize(gif->SWidth, gif->SHeight);
    const ColorMapObject* global = gif->SColorMap;
    out.Colours = global ? global->ColorCount : 0;
    QImage canvas(out.Size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GifFrame frame;
        int transparent = NO_TRANSPARENT_COLOR;
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                !std::memcmp(b.Bytes, "NETSCAPE2.0", 11) && e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
                if (sub.ByteCount == 3 && sub.Bytes[0] == 1) {
                    out.Loops = true;
                    out.LoopCount = sub.Bytes[1] | (sub.Bytes[2] << 8);
                }
            }
        }
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            frame.Delay = gcb.DelayTime;
            transparent = gcb.TransparentColor;
        }
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : global;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == transparent) continue;
                const GifColorType c = map->Colors[index];
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        frame.Picture = canvas.copy();
        out.Frames.push_back(frame);
    }
    DGifCloseFile(gif, &error);
    out.Ok = true;
    return out;
}

struct Mp4Read {
    bool Ok = false;
    QSize Size;
    AVCodecID Codec = AV_CODEC_ID_NONE;
    int PixelFormat = -1;
    int Packets = 0;
    double Duration = 0;  // seconds, from the stream
    double Rate = 0;
    QImage First;
};

// Reads the MP4 with libavformat: every packet counted, the first decoded.
Mp4Read ReadMp4(const QString& path) {
    Mp4Read out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return out;
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1) {
        avformat_close_input(&format);
        return out;
    }
    AVStream* st = format->streams[0];
    out.Size = QSize(st->codecpar->width, st->codecpar->height);
    out.Codec = st->codecpar->codec_id;
    out.PixelFormat = st->codecpar->format;
    out.Duration = st->duration * av_q2d(st->time_base);
    out.Rate = av_q2d(st->avg_frame_rate);
    const AVCodec* decoder = avcodec_find_decoder(out.Codec);
    AVCodecContext* c = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(c, st->codecpar);
    avcodec_open2(c, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(format, packet) >= 0) {
        ++out.Packets;
        if (out.First.isNull() && avcodec_send_packet(c, packet) >= 0 &&
            avcodec_receive_frame(c, frame) >= 0) {
            // Converted into a buffer of the scaler's own alignment (it may
            // write past a row's end), then copied row by row.
            uint8_t* dst[4] = {};
            int stride[4] = {};
            av_image_alloc(dst, stride, frame->width, frame->height, AV_PIX_FMT_BGRA, 64);
            SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                             frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                             nullptr, nullptr, nullptr);
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
            sws_freeContext(sws);
            out.First = QImage(frame->width, frame->height, QImage::Format_RGB32);
            for (int y = 0; y < frame->height; ++y)
                std::memcpy(out.First.scanLine(y), dst[0] + static_cast<std::ptrdiff_t>(y) * stride[0],
                            static_cast<std::size_t>(frame->width) * 4);
            av_freep(&dst[0]);
        }
        av_packet_unref(packet);
    }
    // The frames still in the decoder's delay are not needed: the first came out.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    avformat_close_input(&format);
    out.Ok = true;
    return out;
}

// Per-pixel comparison: the largest channel difference, and the share of
// pixels that differ by more than `tolerance` in some channel.
struct Difference {
    int Largest = 0;
    double ShareOver = 0;
    double Mean = 0;  // of the largest channel difference, over every pixel
};

Difference Compare(const QImage& a, const QImage& b, int tolerance) {
    Difference d;
    long over = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            d.Largest = std::max(d.Largest, m);
            d.Mean += m;
            if (m > tolerance) ++over;
        }
    d.Mean /= static_cast<double>(a.width()) * a.height();
    d.ShareOver = static_cast<double>(over) / (static_cast<double>(a.width()) * a.height());
    return d;
}

// The pixels of `reference` in one of the canvas's own colours (the
// background, the bars, the points: each colour covering a thousandth of the
// picture or more, where no edge tint comes near) that differ at all in
// `picture`.
long PureColourMisses(const QImage& reference, const QImage& picture) {
    std::map<QRgb, long> counts;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) ++counts[reference.pixel(x, y) & 0xFFFFFF];
    std::vector<std::pair<long, QRgb>> byCount;
    for (const auto& [c, n] : counts) byCount.emplace_back(n, c);
    std::sort(byCount.rbegin(), byCount.rend());
    std::set<QRgb> pure;
    const long least = static_cast<long>(reference.width()) * reference.height() / 1000;
    for (const auto& [n, c] : byCount)
        if (n >= least) pure.insert(c);
    long misses = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb r = reference.pixel(x, y) & 0xFFFFFF;
            if (pure.count(r) && (picture.pixel(x, y) & 0xFFFFFF) != r) ++misses;
        }
    return misses;
}

void Shot(const QImage& image, const QString& name) {
    const QByteArray dir = qgetenv("TAVOLIN_SHOTS");
    if (!dir.isEmpty()) image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

struct Prepared {
    AnimationFrames Frames;
    ViewRect View;
    AnimationOptions Options;
};

Prepared Prepare(const char* example, QSize size, int cycles = 1) {
    Prepared p;
    QString error;
    if (!AnimationCycle(LoadExampleFile(example), cycles, p.Frames, error)) qFatal("no cycle: %s", qPrintable(error));
    p.Options.Size = size;
    p.Options.Cycles = cycles;
    p.Options.Look.Background = kCanvasBackground;
    if (!AnimationView(p.Frames, size, p.View)) qFatal("no view");
    return p;
}

QImage Reference(const Prepared& p, int frame) {
    Mechanism at;
    if (!PositionCopy(p.Frames.Cycle, p.Frames.Order[static_cast<std::size_t>(frame)], at)) qFatal("no frame");
    return RenderPicture(at, p.View, p.Options.Size, p.Options.Look);
}

int RunExport(const QStringList& args, QByteArray* err = nullptr) {
    return RunProgramMode(QStringLiteral("--export-animation"), args, err);
}

}  // namespace

class TestAnimationExport : public QObject {
    Q_OBJECT
private slots:
    void cycleFrames_data();
    void cycleFrames();
    void gifDelaysCarryTheRate_data();
    void gifDelaysCarryTheRate();
    void gifReadsBackAsTheCanvasDrawsIt();
    void mp4ReadsBackWithItsFramesAndDuration();
    void cancelledOrFailedExportLeavesNoFile();
    void commandLineRefusesBadInput_data();
    void commandLineRefusesBadInput();
    void commandLineWritesCycles();
    void windowExportsWhatTheCanvasShows();
    void windowCancelAndRefusals();
};

namespace {

AnimationDialog* OpenDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<AnimationDialog*>(top); d && d->isVisible()) return d;
    return nullptr;
}

// Runs `then` on the dialog once it is open (the command waits in it).
void WhenDialogOpens(std::function<void(AnimationDialog*)> then) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, then] {
        if (AnimationDialog* d = OpenDialog()) {
            timer->stop();
            timer->deleteLater();
            then(d);
        }
    });
    timer->start();
}

}  // namespace

// A crank that turns round gives one frame a degree of its turn, the last
// (the first position again) left out; a driver between two limit positions
// swings there and back, each limit shown once.
void TestAnimationExport::cycleFrames_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("swing");  // between limits, else a turn
    QTest::newRow("six-bar, a crank turn") << "six_bar.KMA" << 1 << false;
    QTest::newRow("six-bar, three turns") << "six_bar.KMA" << 3 << false;
    QTest::newRow("crank-rocker") << "crank_rocker.KMA" << 1 << false;
    QTest::newRow("quick return") << "quick_return.KMA" << 2 << false;
    QTest::newRow("bent crank") << "bent_crank.KMA" << 1 << false;
    QTest::newRow("slider driven between its limits") << "slider_driven.KMA" << 2 << true;
}

void TestAnimationExport::cycleFrames() {
    QFETCH(QString, example);
    QFETCH(int, cycles);
    QFETCH(bool, swing);
    AnimationFrames frames;
    QString error;
    QVERIFY2(AnimationCycle(LoadExampleFile(example.toLatin1().constData()), cycles, frames, error), qPrintable(error));
    const CycleResult& c = frames.Cycle;
    const int n = c.count();
    QCOMPARE(c.End == CycleEnd::Limit, swing);
    if (c.End == CycleEnd::FullCycle && c.Driver.Rotary) {
        // One tick a frame: the driver's continuous angle grows by the same
        // step each frame, and the turn is 360 degrees whatever the step.
        const double step = c.Driver1[1] - c.Driver1[0];
        QCOMPARE(frames.count(), (n - 1) * cycles);
        QVERIFY(std::fabs(std::fabs(c.Driver1[static_cast<std::size_t>(n - 1)] - c.Driver1[0]) - 360) < 1e-6);
        QVERIFY(std::fabs(std::fabs(step) * (n - 1) - 360) < 1e-6);
        QCOMPARE(c.TicksPerSample, 1.0);
        for (int f = 0; f < frames.count(); ++f) QCOMPARE(frames.Order[static_cast<std::size_t>(f)], f % (n - 1));
    } else if (c.End == CycleEnd::Limit) {
        QCOMPARE(frames.count(), (2 * n - 2) * cycles);
        // There and back: frame f and frame (2n-2) - f show the same position.
        for (int f = 1; f < n - 1; ++f)
            QCOMPARE(frames.Order[static_cast<std::size_t>(f)], frames.Order[static_cast<std::size_t>(2 * n - 2 - f)]);
        QCOMPARE(frames.Order[static_cast<std::size_t>(n - 1)], n - 1);
    } else {
        QCOMPARE(frames.count(), n * cycles);
    }
}

void TestAnimationExport::gifDelaysCarryTheRate_data() {
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("total");  // hundredths, worked by hand
    QTest::addColumn<int>("smallest");
    QTest::newRow("25 a second") << 360 << 25 << 1440 << 4;
    QTest::newRow("30 a second") << 30 << 30 << 100 << 3;   // 3, 4, 3, 3, 4, 3, ...
    QTest::newRow("10 a second") << 7 << 10 << 70 << 10;
    QTest::newRow("60 a second plays at 50") << 60 << 60 << 120 << 2;
    QTest::newRow("50 a second") << 50 << 50 << 100 << 2;
}

void TestAnimationExport::gifDelaysCarryTheRate() {
    QFETCH(int, frames);
    QFETCH(int, rate);
    QFETCH(int, total);
    QFETCH(int, smallest);
    const std::vector<int> d = GifDelays(frames, rate);
    QCOMPARE(static_cast<int>(d.size()), frames);
    QCOMPARE(std::accumulate(d.begin(), d.end(), 0), total);
    QCOMPARE(*std::min_element(d.begin(), d.end()), smallest);
    // Carried: after any frame the time shown is within half a hundredth of
    // the time due (where no delay had to be raised to 2).
    if (rate <= 50) {
        long shown = 0;
        for (int k = 0; k < frames; ++k) {
            shown += d[static_cast<std::size_t>(k)];
            QVERIFY(std::fabs(shown - 100.0 * (k + 1) / rate) <= 0.5 + 1e-9);
        }
    }
}

void TestAnimationExport::gifReadsBackAsTheCanvasDrawsIt() {
    const Prepared p = Prepare("six_bar.KMA", QSize(400, 300));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("six.gif"));
    const AnimationResult r = WriteAnimation(p.Frames, p.View, p.Options, path);
    QVERIFY2(r.Ok, qPrintable(r.Error));
    const GifRead gif = ReadGif(path);
    QVERIFY(gif.Ok);
    QCOMPARE(gif.Size, QSize(400, 300));
    QCOMPARE(static_cast<int>(gif.Frames.size()), 360);  // a degree a frame of the crank's turn
    QVERIFY(gif.Loops);
    QCOMPARE(gif.LoopCount, 0);  // for ever
    QVERIFY(gif.Colours <= 256);
    int total = 0;
    for (const GifFrame& f : gif.Frames) total += f.Delay;
    QCOMPARE(total, 360 * 4);  // 14.4 s at 25 frames a second
    // Every sampled frame, composed from the changed rectangles, is the
    // canvas picture of its position: the canvas's own colours exactly, the
    // antialiased edges within the palette's error.
    for (int f : {0, 1, 2, 90, 179, 180, 359}) {
        const QImage reference = Reference(p, f);
        const QImage& shown = gif.Frames[static_cast<std::size_t>(f)].Picture;
        const long misses = PureColourMisses(reference, shown);
        QVERIFY2(misses == 0, qPrintable(QStringLiteral("frame %1: %2 pixels of the canvas's colours changed").arg(f).arg(misses)));
        const Difference d = Compare(reference, shown, 40);
        QVERIFY2(d.ShareOver < 0.002, qPrintable(QStringLiteral("frame %1: %2 of the pixels off").arg(f).arg(d.ShareOver)));
        // An edge tint far from every entry (a blend of two bright colours)
        // may be off by much, but such pixels are few.
        QVERIFY2(d.Mean < 0.5, qPrintable(QStringLiteral("frame %1: off by %2 on average").arg(f).arg(d.Mean)));
        if (f == 0 || f == 90 || f == 180) Shot(shown, QStringLiteral("animation_gif_%1.png").arg(f));
    }
}

void TestAnimationExport::mp4ReadsBackWithItsFramesAndDuration() {
    Prepared p = Prepare("six_bar.KMA", QSize(320, 240));
    p.Options.Rate = 30;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("six.mp4"));
    const AnimationResult r = WriteAnimation(p.Frames, p.View, p.Options, path);
    QVERIFY2(r.Ok, qPrintable(r.Error));
    const Mp4Read mp4 = ReadMp4(path);
    QVERIFY(mp4.Ok);
    QCOMPARE(mp4.Size, QSize(320, 240));
    QCOMPARE(mp4.Codec, AV_CODEC_ID_H264);
    QCOMPARE(mp4.PixelFormat, static_cast<int>(AV_PIX_FMT_YUV420P));
    QCOMPARE(mp4.Packets, 360);
    QVERIFY2(std::fabs(mp4.Duration - 12.0) < 1e-6, qPrintable(QString::number(mp4.Duration)));
    QVERIFY(std::fabs(mp4.Rate - 30) < 1e-6);
    // The index at the front: the "moov" box comes before the "mdat" box.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.indexOf("moov") > 0);
    QVERIFY(bytes.indexOf("moov") < bytes.indexOf("mdat"));
    // The first frame looks like the canvas (H.264 is lossy: on average
    // close, nowhere far off on the flat background).
    QVERIFY(!mp4.First.isNull());
    const QImage reference = Reference(p, 0);
    const Difference d = Compare(reference, mp4.First, 48);
    QVERIFY2(d.ShareOver < 0.02, qPrintable(QString::number(d.ShareOver)));
    Shot(mp4.First, QStringLiteral("animation_mp4_0.png"));
}

// A cancel part way, and every kind of failure, write nothing: no file, no
// temporary file beside it, and a file already there as it was.
void TestAnimationExport::cancelledOrFailedExportLeavesNoFile() {
    const Prepared p = Prepare("crank_rocker.KMA", QSize(160, 120));
    QTemporaryDir dir;
    for (const char* name : {"c.gif", "c.mp4"}) {
        const QString path = dir.filePath(QLatin1String(name));
        int calls = 0;
        const AnimationResult r = WriteAnimation(p.Frames, p.View, p.Options, path, [&](int done, int all) {
            ++calls;
            [&] { QVERIFY(done <= all); }();
            return done < 10;
        });
        QVERIFY(!r.Ok);
        QVERIFY(r.Cancelled);
        QCOMPARE(calls, 10);
        QVERIFY(!QFileInfo::exists(path));
        // An existing file stays as it was.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(!WriteAnimation(p.Frames, p.View, p.Options, path, [](int done, int) { return done < 3; }).Ok);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();
        QVERIFY(old.remove());
    }
    // Failures: a missing folder, a folder in the way, an odd size for an MP4,
    // a rate out of range.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.gif")));
    AnimationOptions odd = p.Options;
    odd.Size = QSize(161, 120);
    AnimationOptions slow = p.Options;
    slow.Rate = 9;
    const struct {
        QString Path;
        AnimationOptions Options;
    } failures[] = {
        {dir.filePath(QStringLiteral("no/such/folder.gif")), p.Options},
        {dir.filePath(QStringLiteral("taken.gif")), p.Options},
        {dir.filePath(QStringLiteral("odd.mp4")), odd},
        {dir.filePath(QStringLiteral("slow.gif")), slow},
        {dir.filePath(QStringLiteral("picture.png")), p.Options},
    };
    for (const auto& f : failures) {
        const AnimationResult r = WriteAnimation(p.Frames, p.View, f.Options, f.Path);
        QVERIFY2(!r.Ok && !r.Cancelled && !r.Error.isEmpty(), qPrintable(f.Path));
    }
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.gif"))).isDir());
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList{QStringLiteral("taken.gif")});
}

void TestAnimationExport::commandLineRefusesBadInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");  // a part of the message on stderr
    const QString six = ExampleFile("six_bar.KMA");
    QTest::newRow("no output") << QStringList{six} << "Usage";
    QTest::newRow("unknown extension") << QStringList{six, "OUT/a.avi"} << ".gif";
    QTest::newRow("missing file") << QStringList{"OUT/none.KMA", "OUT/a.gif"} << "";
    QTest::newRow("not a mechanism") << QStringList{"OUT/junk.KMA", "OUT/a.gif"} << "";
    QTest::newRow("nothing to draw") << QStringList{"OUT/empty.KMA", "OUT/a.gif"} << "";
    QTest::newRow("not analysable") << QStringList{"OUT/still.KMA", "OUT/a.gif"} << "";
    QTest::newRow("unwritable path") << QStringList{six, "OUT/no/such/a.gif"} << "";
    QTest::newRow("odd size for MP4") << QStringList{six, "OUT/a.mp4", "--size", "801x600"} << "";
    QTest::newRow("size too small") << QStringList{six, "OUT/a.gif", "--size", "8x8"} << "";
    QTest::newRow("size not a size") << QStringList{six, "OUT/a.gif", "--size=big"} << "--size";
    QTest::newRow("rate too low") << QStringList{six, "OUT/a.gif", "--fps", "9"} << "--fps";
    QTest::newRow("rate too high") << QStringList{six, "OUT/a.gif", "--fps=61"} << "--fps";
    QTest::newRow("rate missing") << QStringList{six, "OUT/a.gif", "--fps"} << "--fps";
    QTest::newRow("no cycles") << QStringList{six, "OUT/a.gif", "--cycles", "0"} << "--cycles";
    QTest::newRow("cycles not a number") << QStringList{six, "OUT/a.gif", "--cycles", "two"} << "--cycles";
    QTest::newRow("unknown overlay") << QStringList{six, "OUT/a.gif", "--overlays", "speed"} << "--overlays";
    QTest::newRow("loop not a bar") << QStringList{six, "OUT/a.gif", "--loop=x"} << "--loop";
}

void TestAnimationExport::commandLineRefusesBadInput() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString fault = RefusalFault(QStringLiteral("--export-animation"), args, message);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestAnimationExport::commandLineWritesCycles() {
    QTemporaryDir out;
    const QString gif = out.filePath(QStringLiteral("two.gif")), mp4 = out.filePath(QStringLiteral("two.mp4"));
    QByteArray err;
    QCOMPARE(RunExport({ExampleFile("six_bar.KMA"), gif, QStringLiteral("--size"), QStringLiteral("200x150"),
                        QStringLiteral("--cycles"), QStringLiteral("2"), QStringLiteral("--fps"), QStringLiteral("20")},
                       &err),
             0);
    const GifRead g = ReadGif(gif);
    QVERIFY(g.Ok);
    QCOMPARE(g.Size, QSize(200, 150));
    QCOMPARE(static_cast<int>(g.Frames.size()), 720);
    QCOMPARE(g.Frames[5].Delay, 5);
    // The second turn shows what the first did.
    QCOMPARE(g.Frames[360 + 17].Picture, g.Frames[17].Picture);
    // The print style and the overlays of the picture export apply: the
    // first frame is the picture export's own picture of that position.
    const QString print = out.filePath(QStringLiteral("print.gif")), still = out.filePath(QStringLiteral("print.png"));
    QCOMPARE(RunExport({ExampleFile("six_bar.KMA"), print, QStringLiteral("--size=200x150"), QStringLiteral("--print"),
                        QStringLiteral("--overlays=velocity")}),
             0);
    const GifRead p = ReadGif(print);
    QVERIFY(p.Ok);
    QCOMPARE(p.Frames[0].Picture.pixel(2, 2) & 0xFFFFFF, QRgb(0xFFFFFF));
    {
        Prepared six = Prepare("six_bar.KMA", QSize(200, 150));
        six.Options.Look.Print = true;
        QString bad;
        QVERIFY(ParseOverlayList(QStringLiteral("velocity"), six.Options.Look.Overlays, bad));
        six.Options.Look.Overlays.Texts = OverlayTextsShown();
        InstallFontSubstitutions();  // the faces the program writes the scale's words in
        const QImage reference = Reference(six, 0);
        QCOMPARE(PureColourMisses(reference, p.Frames[0].Picture), 0L);
        QVERIFY(Compare(reference, p.Frames[0].Picture, 40).ShareOver < 0.005);
        // The vectors are drawn: the plain picture differs.
        six.Options.Look.Overlays = OverlaySettings();
        QVERIFY(Compare(Reference(six, 0), p.Frames[0].Picture, 40).ShareOver > 0.001);
    }
    QCOMPARE(RunExport({ExampleFile("six_bar.KMA"), mp4, QStringLiteral("--size=200x150")}), 0);
    const Mp4Read m = ReadMp4(mp4);
    QVERIFY(m.Ok);
    QCOMPARE(m.Size, QSize(200, 150));
    QCOMPARE(m.Packets, 360);
    QVERIFY(std::fabs(m.Duration - 14.4) < 1e-6);
}

void TestAnimationExport::windowExportsWhatTheCanvasShows() {
    ResultWindowRig rig;
    rig.setUp();
    rig.buildFourBar();
    rig.w->autoFit();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("four.gif"));
    rig.prompt->fileNames = {file};
    const QSize canvas = rig.w->canvas()->size();
    bool sawDefaults = false;
    WhenDialogOpens([&](AnimationDialog* d) {
        sawDefaults = d->options().Size == QSize(800, 600) && d->options().Rate == 25 && d->options().Cycles == 1;
        const QString shots = qEnvironmentVariable("TAVOLIN_SHOTS");
        if (!shots.isEmpty()) d->grab().save(shots + QStringLiteral("/animation_dialog.png"));
        d->widthBox()->setValue(canvas.width());
        d->heightBox()->setValue(canvas.height());
        d->rateBox()->setValue(20);
        d->exportButton()->click();
    });
    rig.w->findChild<QAction*>(QStringLiteral("MS_ExportAnimation"))->trigger();
    QVERIFY(sawDefaults);
    QCOMPARE(rig.prompt->dialogs, QStringList{QStringLiteral("save:导出动画")});
    QVERIFY(rig.prompt->asked.empty());
    const GifRead gif = ReadGif(file);
    QVERIFY(gif.Ok);
    QCOMPARE(gif.Size, canvas);
    // The crank turns round at a degree a tick: 360 frames, each 5/100 s.
    QCOMPARE(static_cast<int>(gif.Frames.size()), 360);
    QCOMPARE(gif.Frames[0].Delay, 5);
    // The first frame is the canvas as it is shown, within the palette's error.
    const QImage shown = rig.w->canvas()->surface().image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(PureColourMisses(shown, gif.Frames[0].Picture), 0L);
    QVERIFY(Compare(shown, gif.Frames[0].Picture, 40).ShareOver < 0.002);
    QVERIFY(rig.w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text().contains(file));
    rig.tearDown();
}

void TestAnimationExport::windowCancelAndRefusals() {
    ResultWindowRig rig;
    rig.setUp();
    rig.buildFourBar();
    QTemporaryDir dir;
    QAction* command = rig.w->findChild<QAction*>(QStringLiteral("MS_ExportAnimation"));

    // "取消" part way through: no file, said on the hint line.
    const QString file = dir.filePath(QStringLiteral("four.mp4"));
    rig.prompt->fileNames = {file};
    int progressAtCancel = -1;
    WhenDialogOpens([&](AnimationDialog* d) {
        d->widthBox()->setValue(320);
        d->heightBox()->setValue(240);
        QObject::connect(d->progressBar(), &QProgressBar::valueChanged, d, [d, &progressAtCancel](int v) {
            if (v == 20 && progressAtCancel < 0) {
                progressAtCancel = v;
                d->cancelButton()->click();
            }
        });
        d->exportButton()->click();
    });
    command->trigger();
    QCOMPARE(progressAtCancel, 20);
    QVERIFY(rig.prompt->asked.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(rig.w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(),
             QStringLiteral("已取消导出动画，没有写入文件。"));

    // An odd width for an MP4 is refused in the dialog, which stays open
    // until it is mended.
    rig.prompt->clear();
    rig.prompt->fileNames = {file};
    QString refusal;
    WhenDialogOpens([&](AnimationDialog* d) {
        d->widthBox()->setValue(321);
        d->heightBox()->setValue(240);
        d->exportButton()->click();
        QVERIFY(d->isVisible());
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("偶数"))) refusal = l->text();
        d->widthBox()->setValue(320);
        d->rateBox()->setValue(60);
        d->exportButton()->click();
    });
    command->trigger();
    QCOMPARE(refusal, QStringLiteral("MP4 动画的宽和高应为偶数。"));
    const Mp4Read mp4 = ReadMp4(file);
    QVERIFY(mp4.Ok);
    QCOMPARE(mp4.Size, QSize(320, 240));
    QCOMPARE(mp4.Packets, 360);
    QVERIFY(std::fabs(mp4.Duration - 6.0) < 1e-6);

    // A folder that does not exist: the failure said, nothing written.
    rig.prompt->clear();
    rig.prompt->fileNames = {dir.filePath(QStringLiteral("none/four.gif"))};
    rig.prompt->answers = {PromptAnswer::Ok};
    WhenDialogOpens([](AnimationDialog* d) { d->exportButton()->click(); });
    command->trigger();
    QCOMPARE(static_cast<int>(rig.prompt->asked.size()), 1);
    QVERIFY(rig.prompt->asked[0].text.startsWith(QStringLiteral("导出动画失败：")));
    // A name that is no animation is refused before anything is asked.
    rig.prompt->clear();
    rig.prompt->fileNames = {dir.filePath(QStringLiteral("four.png"))};
    rig.prompt->answers = {PromptAnswer::Ok};
    command->trigger();
    QCOMPARE(static_cast<int>(rig.prompt->asked.size()), 1);
    QVERIFY(rig.prompt->asked[0].text.contains(QStringLiteral(".gif 或 .mp4")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("four.mp4")});
    rig.tearDown();
}

QTEST_MAIN(TestAnimationExport)
#include "test_animation_export.moc"
