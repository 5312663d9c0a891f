// The print style of a picture, for handouts: a white background and dark
// lines, every symbol as on the screen. A surface that passes everything on
// to another with the colours changed, so that the mechanism and the
// overlays draw once, in the style chosen.
#pragma once

#include "core/drawing/surface.h"

namespace tavolin {

// The colour a screen colour prints in: `screenBackground` white; a light
// grey its mirror towards black (white black, silver dark grey); another
// light colour darkened to a quarter of full lightness keeping its hue; a
// dark colour as it is, since it reads on white already.
Color PrintColor(Color c, Color screenBackground);

// Relative lightness of a colour, 0 (black) to 1 (white), by the sRGB weights
// of its channels.
double Lightness(Color c);

class PrintStyleSurface : public Surface {
public:
    // Draws on `target` in the print style of a drawing whose screen
    // background is `screenBackground`.
    PrintStyleSurface(Surface& target, Color screenBackground);

    void setScale(double x1, double y1, double x2, double y2) override;
    double scaleLeft() const override;
    double scaleTop() const override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    void clear() override;
    void setBackColor(Color c) override;
    Color backColor() const override;
    void setPenColor(Color c) override;
    Color penColor() const override;
    void setPenWidth(int pixels) override;
    int penWidth() const override;
    void setDashStyle(DashStyle s) override;
    DashStyle dashStyle() const override;
    void setFillColor(Color c) override;
    Color fillColor() const override;
    void setFillStyle(FillStyle s) override;
    FillStyle fillStyle() const override;
    using Surface::circle;
    using Surface::line;
    void line(double xa, double ya, double xb, double yb, Color c) override;
    void circle(double cx, double cy, double r, Color outline) override;
    void arc(double cx, double cy, double r, double start, double end, Color outline) override;
    void text(double x, double y, const std::string& utf8, double height, Color c) override;
    void fillRect(double x1, double y1, double x2, double y2, Color c) override;
    void flush() override;

private:
    Color print(Color c) const { return PrintColor(c, screenBack_); }

    Surface& target_;
    Color screenBack_;
    // The colours as the drawing set them, read back by the drawing (the
    // blink timers read the pen).
    Color back_, pen_, fill_;
};

}  // namespace tavolin
