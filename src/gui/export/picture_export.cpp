// Picture export: framing, PNG and SVG writing, the command line's export.
#include "gui/export/picture_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>

#include "core/analysis/engine.h"
#include "core/drawing/print_style.h"
#include "core/drawing/render.h"
#include "core/plots/live_paths.h"
#include "gui/canvas/qt_surface.h"
#include "gui/canvas/painter_surface.h"
#include "gui/common/engine_texts.h"
#include "gui/common/fonts.h"
#include "gui/common/safe_file.h"
#include "core/model/mechanism_file.h"

namespace tavolin {

namespace {

// The longest side in pixels, itself allowed; WritePicture and ParsePictureSize both hold to it.
constexpr int kLargestSide = 20000;

// The mechanism and its overlays on `s`, in the look asked for: the same
// calls as the canvas makes, so that the picture has every symbol where the
// canvas has it.
// The paths under the picture, drawn on `target` (the print style's wrapper
// where there is one) right after the surface's clear.
void PathsUnder(Surface& s, const PictureLook& look, Surface& target) {
    // Has to run before RedrawMechanism, whose clear sets off the drawing registered here. The
    // function ignores the surface it is handed and draws on `target`, so that in the print style
    // the paths go through the wrapper too. It holds `look` and `target` by reference, so
    // PathsDone must drop it while both still exist.
    if (!look.Paths) return;
    std::function<void(Surface&)> under = [&look, &target](Surface&) {
        DrawLivePaths(*look.Paths, target, kLivePathColor);
    };
    if (auto* q = dynamic_cast<QtSurface*>(&s))
        q->setUnderDrawing(under);
    else if (auto* p = dynamic_cast<PainterSurface*>(&s))
        p->setUnderDrawing(under);
}

// Clearing is harmless when PathsUnder registered nothing, so DrawPicture calls this with or
// without paths.
void PathsDone(Surface& s) {
    if (auto* q = dynamic_cast<QtSurface*>(&s)) q->setUnderDrawing({});
    if (auto* p = dynamic_cast<PainterSurface*>(&s)) p->setUnderDrawing({});
}

// The free-body diagram of the look over everything, on `target`.
void FreeBodyOver(const Mechanism& m, const PictureLook& look, Surface& target) {
    // A diagram worked out for this very frame wins over the stored one, which belongs to a single
    // position and would be wrong on the other frames of an animation.
    if (look.FreeBodyAt) {
        const FreeBodyShown shown = look.FreeBodyAt(m);
        DrawFreeBody(shown.Diagram, shown.NewtonsPerCell, shown.Texts, target);
    } else if (look.FreeBody) {
        DrawFreeBody(look.FreeBody->Diagram, look.FreeBody->NewtonsPerCell, look.FreeBody->Texts, target);
    }
}

// The order of the calls is the stacking order: paths lowest, then the mechanism, the overlays,
// and the free-body diagram on top. The view is applied first because everything after it is drawn
// in user coordinates.
void DrawPicture(const Mechanism& m, const ViewRect& view, const PictureLook& look, Surface& s) {
    s.setBackColor(look.Background);
    if (look.Print) {
        // The wrapper lives only in this block, while `s` outlives it; PathsDone therefore comes
        // before the return, or `s` would keep a function that refers to a destroyed wrapper. The
        // hook is set on `s`, as PathsUnder recognises the two real surfaces and not the wrapper.
        PrintStyleSurface print(s, look.Background);
        ApplyView(print, view);
        PathsUnder(s, look, print);
        RedrawMechanism(m, print);
        DrawOverlays(m, look.Overlays, print);
        FreeBodyOver(m, look, print);
        PathsDone(s);
        return;
    }
    ApplyView(s, view);
    PathsUnder(s, look, s);
    RedrawMechanism(m, s);
    DrawOverlays(m, look.Overlays, s);
    FreeBodyOver(m, look, s);
    PathsDone(s);
}

QByteArray SvgBytes(const Mechanism& m, const ViewRect& view, QSize size, const PictureLook& look) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box equals the size, so one SVG unit is one pixel of the surface.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Tavolin"));
    svg.setDescription(QString::fromStdString(m.RemarkText));
    {
        // The inner block ends the painter before the buffer is read: the generator completes the
        // document only when painting ends, and bytes taken earlier would be cut short.
        QPainter painter(&svg);
        PainterSurface s(painter, size);
        DrawPicture(m, view, look, s);
    }
    return WithFontFallbacks(buffer.data());
}

PictureResult Failed(const QString& why) { return PictureResult{false, why}; }

// The context has to be the one given to QT_TRANSLATE_NOOP at the calls, or the lookup finds
// nothing and the source text is shown untranslated.
QString PictureText(const char* text) { return QCoreApplication::translate("PictureExport", text); }

}  // namespace

PictureKind PictureKindOf(const QString& path) {
    // Only what follows the last dot counts: "a.svg.PNG" is a PNG, and a name without a dot is
    // Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return PictureKind::Png;
    if (suffix == QLatin1String("svg")) return PictureKind::Svg;
    return PictureKind::Unknown;
}

bool PictureView(const Mechanism& m, QSize size, ViewRect& view) {
    // Refuses a zero or negative side before the division below. The cast there keeps the ratio a
    // fraction: 800 by 600 gives 1.333, where whole numbers would give 1.
    if (size.isEmpty()) return false;
    return PictureFrame(m, static_cast<double>(size.width()) / size.height(), view);
}

QImage RenderPicture(const Mechanism& m, const ViewRect& view, QSize size, const PictureLook& look) {
    QtSurface s(size);
    DrawPicture(m, view, look, s);
    // Flushed before the image is read, so that drawing still pending is in it. The conversion
    // then gives an image without an alpha channel.
    s.flush();
    return s.image().convertToFormat(QImage::Format_RGB32);
}

QImage RenderPicture(const Mechanism& m, const ViewRect& view, QSize size, Color background) {
    PictureLook look;
    look.Background = background;
    return RenderPicture(m, view, size, look);
}

PictureResult WritePicture(const Mechanism& m, const ViewRect& view, QSize size,
                           Color background, const QString& path) {
    PictureLook look;
    look.Background = background;
    return WritePicture(m, view, size, look, path);
}

PictureResult WritePicture(const Mechanism& m, const ViewRect& view, QSize size,
                           const PictureLook& look, const QString& path) {
    // The checks go from cheap to costly, and the whole picture is made in memory before the path
    // is touched, so a refusal or a failed rendering leaves an existing file alone.
    const PictureKind kind = PictureKindOf(path);
    if (kind == PictureKind::Unknown)
        return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "图片只能保存为 .png 或 .svg 文件：")) + path);
    if (m.Points.empty()) return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "机构中没有可以画出的内容。")));
    if (size.width() < 1 || size.height() < 1 || size.width() > kLargestSide ||
        size.height() > kLargestSide)
        return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "图片尺寸不合适。")));

    QByteArray bytes;
    if (kind == PictureKind::Svg) {
        bytes = SvgBytes(m, view, size, look);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!RenderPicture(m, view, size, look).save(&buffer, "PNG"))
            return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "生成图片失败。")));
    }
    if (bytes.isEmpty()) return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "生成图片失败。")));
    QString reason;
    if (!WriteFileBytes(path, bytes, nullptr, &reason))
        return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "不能写入文件：%1（%2）")).arg(path, reason));
    return {};
}

PictureResult ExportMechanismFile(const QString& mechanismFile, const QString& path, QSize size,
                                  Color background) {
    PictureLook look;
    look.Background = background;
    return ExportMechanismFile(mechanismFile, path, size, look);
}

PictureResult ExportMechanismFile(const QString& mechanismFile, const QString& path, QSize size,
                                  const PictureLook& look) {
    // The output's kind is checked before the mechanism is read, so that a
    // wrong name is reported as such whatever the input.
    if (PictureKindOf(path) == PictureKind::Unknown)
        return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "图片只能保存为 .png 或 .svg 文件：")) + path);
    Mechanism m;
    // Qt's encodeName turns the name into the bytes the system's file calls use, so that names
    // beyond ASCII can be opened.
    const FileResult r = LoadMechanism(m, QFile::encodeName(mechanismFile).toStdString());
    if (!r.Ok)
        return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "打开文件失败：")) + FileErrorText(r.Error));
    // A copy, because the caller's look is const while the paths and the overlay scales are filled
    // in for this mechanism. CyclePaths is only the wish; PathsUnder looks at Paths alone, so
    // without this step nothing would be drawn.
    PictureLook drawn = look;
    if (drawn.CyclePaths) drawn.Paths = std::make_shared<const LivePaths>(ComputeLivePaths(m));
    if (drawn.Overlays.anyShown()) {
        // The overlays read the motion: the first position, analysed as
        // "完 成" does; a mechanism that cannot be analysed is reported, not
        // drawn without them.
        UserMessage refused;
        if (!CheckStructure(m, refused))
            return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "不能画出叠加内容：")) + EngineText(refused.Text));
        // The analysis starts afresh, and both flags are looked at after PlanMotion, since a
        // mechanism whose structure passes may still fail to assemble at its first position.
        ResetAnalysis(m);
        PlanMotion(m);
        if (!m.AnalysisOk || m.AssemblyFailed)
            return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "不能画出叠加内容：机构在初始位置不能分析。")));
        // Bar 0 means that none is selected. TakeLookOption can only refuse numbers below 1, as no
        // mechanism is loaded there; the upper bound and gaps in the numbering are checked here,
        // with the range tested before inUse is asked.
        const int bar = drawn.Overlays.SelectedBar;
        if (bar != 0 && (bar < 1 || bar > m.Bars.count() || !m.Bars.inUse(bar)))
            return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "机构中没有这根杆：%1"))
                              .arg(drawn.Overlays.SelectedBar));
        SettleOverlayScales(m, drawn.Overlays);
    }
    ViewRect view;
    if (!PictureView(m, size, view)) return Failed(PictureText(QT_TRANSLATE_NOOP("PictureExport", "机构中没有可以画出的内容。")));
    return WritePicture(m, view, size, drawn, path);
}

// Names only switch overlays on, so repeated lists add up and an empty list changes nothing. Names
// before an unknown one stay on: "velocity,foo" returns false with Velocities already set. With a
// null `paths`, "paths" itself counts as unknown.
bool ParseOverlayList(const QString& text, OverlaySettings& o, QString& bad, bool* paths) {
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().toLower();
        if (name == QLatin1String("velocity"))
            o.Velocities = true;
        else if (name == QLatin1String("acceleration"))
            o.Accelerations = true;
        else if (name == QLatin1String("centres") || name == QLatin1String("centers"))
            o.BarCentres = true;
        else if (name == QLatin1String("paths") && paths)
            *paths = true;
        else {
            bad = item;
            return false;
        }
    }
    return true;
}

LookOption TakeLookOption(const QStringList& args, int& i, PictureLook& look, QString& error) {
    // Reads `option=V` or `option V`, moving i onto the value in the second form. It returns
    // false, with i unmoved, when the option is the last argument.
    auto value = [&args, &i](const QString& option, QString& out) {
        if (args[i].startsWith(option + QLatin1Char('='))) {
            out = args[i].mid(option.size() + 1);
            return true;
        }
        if (args[i] != option || i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    };
    // Recognises the option even without a value, so that a bare `--loop` at the end is refused
    // with its own message and not passed back as NotThis.
    auto named = [&args, &i](const char* option) {
        const QString o = QString::fromLatin1(option);
        return args[i] == o || args[i].startsWith(o + QLatin1Char('='));
    };
    QString v;
    if (args[i] == QLatin1String("--print")) {
        look.Print = true;
        return LookOption::Taken;
    }
    if (named("--overlays")) {
        QString bad;
        if (!value(QStringLiteral("--overlays"), v)) {
            error = QStringLiteral("--overlays needs a list: velocity,acceleration,centres,paths");
            return LookOption::Refused;
        }
        if (!ParseOverlayList(v, look.Overlays, bad, &look.CyclePaths)) {
            error = QStringLiteral("--overlays knows velocity, acceleration, centres and paths, not ") + bad;
            return LookOption::Refused;
        }
        return LookOption::Taken;
    }
    if (named("--loop")) {
        bool number = false;
        // `number` stays false both when the value is missing and when it is not a whole number,
        // so one test covers `--loop`, `--loop=abc` and `--loop=0`.
        const int bar = value(QStringLiteral("--loop"), v) ? v.toInt(&number) : 0;
        if (!number || bar < 1) {
            error = QStringLiteral("--loop needs a bar number: ") + v;
            return LookOption::Refused;
        }
        // One option sets the bar and both displays that use it; a second `--loop` replaces the
        // bar, so `--loop 2 --loop 5` leaves 5.
        look.Overlays.SelectedBar = bar;
        look.Overlays.LoopCentres = look.Overlays.VelocityPolygon = true;
        return LookOption::Taken;
    }
    return LookOption::NotThis;
}

bool ParsePictureSize(const QString& text, QSize& size) {
    // At most five digits a side, so toInt cannot overflow; 99999 still matches and is refused by
    // the range test below. Blanks around the numbers are allowed, as in "800 X 600". `size` is
    // written only on success, so the caller's value survives a bad text.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX×*]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    const int w = match.captured(1).toInt(), h = match.captured(2).toInt();
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return false;
    size = QSize(w, h);
    return true;
}

}  // namespace tavolin
