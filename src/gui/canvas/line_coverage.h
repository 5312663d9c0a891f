// Batches of thin or dashed lines that come back unchanged picture after
// picture (the curve windows' value lines), drawn again from the coverage
// QPainter gave each pixel the first time, instead of stroking every dash
// again. QPainter blends a solid colour into a pixel as
//     colour x c + pixel x (1 - c),  c the pixel's coverage in 1/255,
// once per pixel of a batch; the cache keeps c and blends the same way, in
// the same integer steps, so the picture is what QPainter would draw. Each
// batch is checked once against QPainter over patterned pictures before its
// coverage is used (which of QPainter's two roundings each run of pixels
// takes is found there); a batch that does not match (say, one pixel covered
// twice) stays with QPainter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QSize>

#include "gui/canvas/raster.h"

namespace tavolin {

class RepeatedLineCache {
public:
    // Draws the batch (device pixels) with the pen into the target from its
    // coverage, within the target's clip and spans; false when the batch has
    // no usable coverage, and the caller draws it with QPainter. `format`,
    // `size` and `imageRatio` are those of the target's image, `ratio` the
    // device pixels per logical pixel the painter is scaled back by.
    bool draw(const RasterTarget& t, QImage::Format format, QSize size, qreal imageRatio,
              double ratio, const std::vector<QLineF>& lines, const QPen& pen, bool antialiased);

    // (The pen's colour is part of what is recorded.)
    // Ends a picture: a batch met in two pictures in a row is recorded the
    // next time it is drawn.
    void endPicture();

    void clear();

private:
    struct Run {
        int y, x, len;
        std::size_t at;  // first coverage in `cover`
        bool once = false;  // which of QPainter's roundings it takes
    };
    struct Entry {
        std::size_t hash = 0;
        std::vector<QLineF> lines;
        QPen pen;
        bool antialiased = true;
        QImage::Format format = QImage::Format_RGB32;
        QSize size;
        qreal imageRatio = 1;
        double ratio = 1;
        bool usable = false;
        std::vector<Run> runs;
        std::vector<std::uint8_t> cover;
        unsigned lastUse = 0;
    };
    bool matches(const Entry& e, std::size_t hash, QImage::Format format, QSize size,
                 qreal imageRatio, double ratio, const std::vector<QLineF>& lines, const QPen& pen,
                 bool antialiased) const;
    void record(Entry& e) const;

    std::vector<Entry> entries_;
    std::vector<std::size_t> seen_, seenBefore_;
    unsigned clock_ = 0;
};

}  // namespace tavolin
