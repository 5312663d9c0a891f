// Where the main window's controls go, computed from the window's outer size.
//
// Everything is in twips (15 twips per logical pixel) and rounded to whole
// twips: the canvas fills the window but for a thin margin and the hint line
// below it; the tool frame sits over the canvas's upper right corner at a
// fixed share of the window, and its contents keep the frame's design
// proportions (the design frame being 3900 twips wide).
#pragma once

#include <array>

#include <QRect>

namespace tavolin {

constexpr int kTwipsPerPixel = 15;
constexpr int kTextInfoHeightTwips = 264;

// Rectangles in twips. Frame contents are relative to the tool frame, the two
// slider variants relative to Frame_HuaKuai.
struct MainLayout {
    QRect Canvas;
    QRect TextInfo;
    QRect Frame;                       // gongjulan, relative to the canvas
    QRect FrameHuaKuai;
    std::array<QRect, 6> Tools;        // Opt_GuDing, Opt_LianGan, Opt_HuaKuai, Opt_HuaDao, Opt_RenYi, Opt_ChiLun
    QRect OptWG, OptG;                 // inside Frame_HuaKuai
    QRect CheckDel, CheckGuLian;
    std::array<QRect, 4> Commands;     // Cmd_MoHu, Cmd_Finish, cmd_Show, Cmd_Watch
    QRect Label2;
};

// The layout for a window of outer size w x h twips with a hint line of
// textInfoHeight twips.
//
// The tops of the tools and the command buttons grow with the frame's width.
// A frame wider than tall (any screen wider than 4:3) would push the lower
// controls out of the frame, "固 连" first; so those tops, and the heights
// tied to them, are taken from the largest width at which "固 连" still ends
// inside the frame whenever the frame is wider than that.
MainLayout ComputeMainLayout(int w, int h, int textInfoHeight = kTextInfoHeightTwips);

// Twips to logical pixels, rounded.
QRect TwipsToPixels(const QRect& twips);
int TwipsToPixels(int twips);

}  // namespace tavolin
