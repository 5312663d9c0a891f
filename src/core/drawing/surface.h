// The drawing surface everything on a canvas is drawn through.
//
// A surface has a user coordinate system set by the world coordinates of its
// upper-left and lower-right corners (the main canvas has y growing upwards,
// so y1 > y2), persistent output, a pen (colour, width in pixels, dash style)
// and a fill (colour, solid or transparent) that applies to circles.
// Rendering code in the core is written against this interface only; the GUI
// paints into an image, tests record the primitives.
#pragma once

#include <cstdint>
#include <string>

namespace tavolin {

// 24-bit colour as 0xRRGGBB.
using Color = std::uint32_t;

namespace colors {
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0xFF0000;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0x0000FF;
constexpr Color kYellow = 0xFFFF00;
constexpr Color kMagenta = 0xFF00FF;
constexpr Color kCyan = 0x00FFFF;
}  // namespace colors

enum class DashStyle { Solid, Dot, Dash };
enum class FillStyle { Solid, Transparent };

class Surface {
public:
    virtual ~Surface() = default;

    // User coordinates of the upper-left (x1, y1) and lower-right (x2, y2)
    // corners, mapped linearly onto the client area.
    virtual void setScale(double x1, double y1, double x2, double y2) = 0;
    virtual double scaleLeft() const = 0;
    virtual double scaleTop() const = 0;
    virtual double scaleWidth() const = 0;   // x2 - x1
    virtual double scaleHeight() const = 0;  // y2 - y1 (negative with y up)

    // Fills the whole surface with the background colour.
    virtual void clear() = 0;
    virtual void setBackColor(Color c) = 0;
    virtual Color backColor() const = 0;

    virtual void setPenColor(Color c) = 0;
    virtual Color penColor() const = 0;
    virtual void setPenWidth(int pixels) = 0;
    virtual int penWidth() const = 0;
    virtual void setDashStyle(DashStyle s) = 0;
    virtual DashStyle dashStyle() const = 0;
    virtual void setFillColor(Color c) = 0;
    virtual Color fillColor() const = 0;
    virtual void setFillStyle(FillStyle s) = 0;
    virtual FillStyle fillStyle() const = 0;

    // Segment in the given colour and the current pen width and style.
    virtual void line(double xa, double ya, double xb, double yb, Color c) = 0;
    void line(double xa, double ya, double xb, double yb) { line(xa, ya, xb, yb, penColor()); }

    // Full circle of radius r (user units measured along x), outlined in the
    // given colour and filled with the fill colour when the fill is solid.
    virtual void circle(double cx, double cy, double r, Color outline) = 0;
    void circle(double cx, double cy, double r) { circle(cx, cy, r, penColor()); }

    // Arc from start to end, radians counter-clockwise from +x as seen on the
    // screen. A negative angle means the same angle with a radius drawn to that
    // end; two negative angles give a pie sector, filled when the fill is solid.
    virtual void arc(double cx, double cy, double r, double start, double end, Color outline) = 0;

    // Text in UTF-8, `height` user units tall along y, whose box has its
    // corner nearest the surface's upper-left corner at (x, y). Surfaces that
    // show no text leave it out.
    virtual void text(double x, double y, const std::string& utf8, double height, Color c) {}

    // A solid rectangle between the corners (x1, y1) and (x2, y2), in any
    // order, with no outline. Surfaces that cannot fill leave it out.
    virtual void fillRect(double x1, double y1, double x2, double y2, Color c) {}

    // Ends a batch of drawing: the surface may flush buffered primitives and
    // show the result. Drawing stays persistent across calls.
    virtual void flush() {}
};

// Runs `draw` on `s` and puts its pen and fill back as they were: for what a
// surface draws of its own accord in the middle of a picture (the paths
// under it), so that what follows is drawn as if it had not been there.
template <class Draw>
void DrawKeepingState(Surface& s, Draw draw) {
    const Color pen = s.penColor(), fill = s.fillColor();
    const int width = s.penWidth();
    const DashStyle dash = s.dashStyle();
    const FillStyle fillStyle = s.fillStyle();
    draw();
    s.setPenColor(pen);
    s.setFillColor(fill);
    s.setPenWidth(width);
    s.setDashStyle(dash);
    s.setFillStyle(fillStyle);
}

// A surface that keeps its scale, pen, fill and background just as they are
// set, for the surfaces that need nothing more of them (recording, bounds,
// painting through a QPainter).
class KeptStateSurface : public Surface {
public:
    void setScale(double x1, double y1, double x2, double y2) override {
        left_ = x1;
        top_ = y1;
        width_ = x2 - x1;
        height_ = y2 - y1;
    }
    double scaleLeft() const override { return left_; }
    double scaleTop() const override { return top_; }
    double scaleWidth() const override { return width_; }
    double scaleHeight() const override { return height_; }

    void setBackColor(Color c) override { back_ = c; }
    Color backColor() const override { return back_; }
    void setPenColor(Color c) override { penColor_ = c; }
    Color penColor() const override { return penColor_; }
    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    int penWidth() const override { return penWidth_; }
    void setDashStyle(DashStyle s) override { dash_ = s; }
    DashStyle dashStyle() const override { return dash_; }
    void setFillColor(Color c) override { fillColor_ = c; }
    Color fillColor() const override { return fillColor_; }
    void setFillStyle(FillStyle s) override { fill_ = s; }
    FillStyle fillStyle() const override { return fill_; }

protected:
    double left_ = 0, top_ = 0, width_ = 1, height_ = -1;
    Color back_ = colors::kWhite;
    Color penColor_ = colors::kBlack;
    int penWidth_ = 1;
    DashStyle dash_ = DashStyle::Solid;
    Color fillColor_ = colors::kBlack;
    FillStyle fill_ = FillStyle::Transparent;
};

}  // namespace tavolin
