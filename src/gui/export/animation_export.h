// Animations of a mechanism: the frames of one whole cycle (or a number of
// cycles) drawn as the canvas draws them, written as an animated GIF (giflib:
// one palette for the whole animation, only the changed rectangle of each
// frame stored, looping for ever) or as an MP4 (FFmpeg: H.264 in yuv420p, the
// index at the front so that it plays while loading).
//
// The cycle is the one the cycle diagrams use: a turn of the first driver, or
// the swing between the exact limit positions, here played there and back. A
// frame is one tick of the normal run.
//
// A file is written all or nothing, through the one writing path: a cancelled
// or failed export leaves no file and an existing one as it was.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/drawing/surface.h"
#include "core/drawing/view_scale.h"
#include "core/model/mechanism.h"
#include "gui/export/picture_export.h"

namespace tavolin {

enum class AnimationKind { Gif, Mp4, Unknown };

// By the file's extension, in any letter case.
AnimationKind AnimationKindOf(const QString& path);

constexpr int kMinAnimationRate = 10, kMaxAnimationRate = 60, kDefaultAnimationRate = 25;
constexpr int kMinAnimationCycles = 1, kMaxAnimationCycles = 20;
constexpr int kMaxAnimationSide = 4096;
constexpr int kDefaultAnimationWidth = 800, kDefaultAnimationHeight = 600;

struct AnimationOptions {
    QSize Size{kDefaultAnimationWidth, kDefaultAnimationHeight};
    int Rate = kDefaultAnimationRate;  // frames a second
    int Cycles = 1;
    // The canvas's background, the overlays and the print style, as the
    // picture export draws them.
    PictureLook Look;
};

// Why the options cannot be used (a size or rate out of range, an odd size
// for an MP4), in the windows' language; empty when they can.
QString AnimationOptionsError(const AnimationOptions& options, AnimationKind kind);

// The frames of the animation: which sample of the cycle each one shows.
struct AnimationFrames {
    CycleResult Cycle;
    std::vector<int> Order;  // sample indices, one per frame
    int count() const { return static_cast<int>(Order.size()); }
};

// One whole cycle from the mechanism's current frame, `cycles` times; false
// with the reason when the mechanism cannot be analysed or does not move.
bool AnimationCycle(const Mechanism& m, int cycles, AnimationFrames& out, QString& error);

// The view that holds every frame of the animation on a picture of `size`
// (each frame framed as "自动调整" frames it, the union widened to the
// picture's ratio). False when there is nothing to draw.
bool AnimationView(const AnimationFrames& frames, QSize size, ViewRect& view);

struct AnimationResult {
    bool Ok = true;
    bool Cancelled = false;
    QString Error;  // why nothing was written, in the program's words
};

// Called after each frame with (frames done, frames in all); returning false
// cancels the export.
using AnimationProgress = std::function<bool(int, int)>;

// A frame's picture; the default draws the mechanism in the view on the
// background, as the canvas does.
using FramePainter = std::function<QImage(const Mechanism&)>;

// Writes the frames to `path` (.gif or .mp4).
AnimationResult WriteAnimation(const AnimationFrames& frames, const ViewRect& view,
                               const AnimationOptions& options, const QString& path,
                               const AnimationProgress& progress = {},
                               const FramePainter& painter = {});

// The command line's export: loads `mechanismFile`, runs its cycle, frames
// every position and writes `path`.
AnimationResult ExportAnimationFile(const QString& mechanismFile, const QString& path,
                                    const AnimationOptions& options);

// "N" from lo to hi; false otherwise.
bool ParseBoundedInt(const QString& text, int lo, int hi, int& value);

// The GIF's delays in hundredths of a second for `frames` frames at `rate`,
// carried so that the total is right, none under 2 (players slow a shorter
// delay to a tenth of a second).
std::vector<int> GifDelays(int frames, int rate);

}  // namespace tavolin
