// The main window's layout at every resize.
#include "gui/common/main_layout.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

QRect Rect(double left, double top, double width, double height) {
    return QRect(Round(left), Round(top), Round(width), Round(height));
}

}  // namespace

MainLayout ComputeMainLayout(int w, int h, int textInfoHeight) {
    MainLayout L;
    const int canvasW = Round(w * 9.95 / 10);
    const int canvasH = Round(h * 37.0 / 40 - textInfoHeight);
    L.Canvas = QRect(0, 0, canvasW, canvasH);

    const double fw = Round(w * 0.32);
    const double fh = Round(h * 0.41);
    L.Frame = Rect(canvasW / 100.0 * 98 - fw, h * 0.01, fw, fh);

    // The width the vertical positions are proportional to: the frame's own,
    // but never so much that "固 连", the lowest control, reaches past the
    // frame's bottom (top fv x 3240 / 3900 plus its height fh x 4 / 39).
    const double fv = std::min(fw, fh * (35.0 / 39) * (3900.0 / 3240));

    L.FrameHuaKuai = Rect(fw * 11 / 39, fv * 8 / 39, fw / 3, fv * 4.5 / 13);
    const double toolTops[6] = {240, 740, 1240, 1740, 2240, 2740};
    for (int i = 0; i < 6; ++i)
        L.Tools[static_cast<std::size_t>(i)] =
            Rect(fw * 4 / 130, fv * toolTops[i] / 3900, fw * 95 / 390, fh * 4 / 39);
    // The slider variants keep their design places inside their frame.
    L.OptWG = Rect(120, 330, fw * 11 / 39, fh * 4 / 39);
    L.OptG = Rect(120, 840, fw * 11 / 39, fh * 4 / 39);
    L.CheckDel = Rect(fw * 4 / 13, fv * 2740 / 3900, fw * 95 / 390, fh * 4 / 39);
    L.CheckGuLian = Rect(fw * 4 / 130, fv * 3240 / 3900, fw * 95 / 390, fh * 4 / 39);
    const double commandTops[4] = {48, 128, 208, 288};
    for (int i = 0; i < 4; ++i)
        L.Commands[static_cast<std::size_t>(i)] =
            Rect(fw * 250 / 390, fv * commandTops[i] / 390, fw / 3, fv * 5 / 39);
    L.Label2 = Rect(fh * 0.3, fh * 35 / 38, fw * 16 / 39, fv * 25 / 390);

    L.TextInfo = QRect(0, canvasH, canvasW, textInfoHeight);
    return L;
}

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect TwipsToPixels(const QRect& t) {
    const int left = TwipsToPixels(t.left());
    const int top = TwipsToPixels(t.top());
    const int right = TwipsToPixels(t.left() + t.width());
    const int bottom = TwipsToPixels(t.top() + t.height());
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace tavolin
