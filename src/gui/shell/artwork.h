// The pictures of the start-up splash and the About window, drawn here rather
// than shipped as image files: a planar linkage in the canvas's own symbols,
// tiles of single calligraphic characters, and the program's icon. Sizes are
// in logical pixels; each picture is drawn at `dpr` device pixels per logical
// pixel, so that it stays sharp on a high-density screen.
#pragma once

#include <QImage>
#include <QString>

namespace tavolin {

// 447 x 181 pixels: a six-bar linkage on three ground pivots (red, hatched,
// hanging below their points), blue bars, red joints, and the path of its
// coupler point, on a transparent background.
QImage LinkagePicture(qreal dpr = 1);
constexpr int kLinkagePictureWidth = 447;
constexpr int kLinkagePictureHeight = 181;

// A square tile of `size` pixels holding one blue character in the "隶书" face.
QImage CharacterTile(const QString& character, int size = 50, qreal dpr = 1);

// The program's icon: a crank and rocker on two ground pivots in a teal tile.
QImage ProgramIcon(int size, qreal dpr = 1);

}  // namespace tavolin
