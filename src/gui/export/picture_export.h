// Pictures of a mechanism: PNG through the canvas's own surface, SVG through
// the plain painter surface on Qt SVG's generator, in a chosen view and size,
// with the overlays that are on drawn where the canvas draws them, on the
// canvas colours or in the print style (white paper, dark lines). Used by the main window's export command and by
// `tavolin --export`, which needs no window.
//
// A picture is written all or nothing (through a temporary file renamed over
// the target): a failed export leaves an existing file as it was.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "core/drawing/free_body.h"
#include "core/drawing/overlays.h"
#include "core/drawing/view_scale.h"
#include "core/model/mechanism.h"

namespace tavolin {

struct LivePaths;

enum class PictureKind { Png, Svg, Unknown };

// By the file's extension, in any letter case.
PictureKind PictureKindOf(const QString& path);

struct PictureResult {
    bool Ok = true;
    QString Error;  // why nothing was written, in the program's words
};

// How a picture looks: the canvas's background, the overlays drawn over the
// mechanism (none while every one is off) and whether it is in the print
// style.
struct PictureLook {
    Color Background = 0;
    OverlaySettings Overlays;
    bool Print = false;
    // The whole-cycle paths, drawn faintly under the mechanism as the canvas
    // draws them ("整周轨迹"); none when null.
    std::shared_ptr<const LivePaths> Paths;
    // The command line's "paths": worked out from the mechanism when drawn.
    bool CyclePaths = false;
    // The free-body diagram as the canvas drew it last, over everything;
    // none when null (it belongs to the frame shown, so only the pictures of
    // the canvas carry it).
    std::shared_ptr<const FreeBodyShown> FreeBody;
    // The diagram worked out for the frame drawn, in its place (the frames
    // of an animation); none when empty.
    std::function<FreeBodyShown(const Mechanism&)> FreeBodyAt;
};

// The mechanism as "自动调整" frames it on a picture of the given size; a
// mechanism too small to frame (one or two points, all in one place) is
// centred in a view of the initial width. False when there is nothing to draw.
bool PictureView(const Mechanism& m, QSize size, ViewRect& view);

// The mechanism drawn in `view` on an image of `size` pixels.
QImage RenderPicture(const Mechanism& m, const ViewRect& view, QSize size, const PictureLook& look);
QImage RenderPicture(const Mechanism& m, const ViewRect& view, QSize size, Color background);

// Writes the picture of the mechanism in `view` to `path` (.png or .svg).
PictureResult WritePicture(const Mechanism& m, const ViewRect& view, QSize size,
                           const PictureLook& look, const QString& path);
PictureResult WritePicture(const Mechanism& m, const ViewRect& view, QSize size,
                           Color background, const QString& path);

// The command line's export: loads `mechanismFile`, frames it and writes
// `path` at `size`. Overlays that need the motion (vectors, centres, the
// polygon) are drawn at the mechanism's first position, as "完 成" puts it.
PictureResult ExportMechanismFile(const QString& mechanismFile, const QString& path, QSize size,
                                  const PictureLook& look);
PictureResult ExportMechanismFile(const QString& mechanismFile, const QString& path, QSize size,
                                  Color background);

// The command line's overlay names ("velocity", "acceleration", "centres":
// every bar's centre; comma-separated) switched on in `o`; "paths" sets
// `paths` (the whole-cycle paths, when the caller takes them); false, with
// the unknown name in `bad`, otherwise.
bool ParseOverlayList(const QString& text, OverlaySettings& o, QString& bad, bool* paths = nullptr);

// The command lines' options of a picture's look, shared by --export,
// --export-animation and --report: --print, --overlays LIST and --loop BAR
// (each value after a blank or "="). Taken: args[i] was one (i is on its
// value); NotThis: it was not; Refused: `error` says why.
enum class LookOption { NotThis, Taken, Refused };
LookOption TakeLookOption(const QStringList& args, int& i, PictureLook& look, QString& error);

// "WxH" with both from 1 to 20000; false otherwise.
bool ParsePictureSize(const QString& text, QSize& size);

}  // namespace tavolin
