// Print colours, and the surface that draws in them.
#include "core/drawing/print_style.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

int Red(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>(c & 0xFF); }
// Each channel is clamped before the shift, so a value past 255 cannot spill into the channel
// beside it.
Color Rgb(int r, int g, int b) {
    auto k = [](int v) { return static_cast<Color>(std::clamp(v, 0, 255)); };
    return (k(r) << 16) | (k(g) << 8) | k(b);
}

// Lighter than this a line reads poorly on white paper.
constexpr double kLightest = 0.5;
constexpr double kDarkened = 0.25;

}  // namespace

double Lightness(Color c) {
    // The weights sum to 1, so white gives exactly the top of the range; they apply to the stored
    // channel values directly, with no gamma step.
    return (0.2126 * Red(c) + 0.7152 * Green(c) + 0.0722 * Blue(c)) / 255;
}

Color PrintColor(Color c, Color screenBackground) {
    c &= 0xFFFFFF;
    // Tested before lightness: a black background would otherwise count as a dark colour and stay
    // black.
    if (c == (screenBackground & 0xFFFFFF)) return colors::kWhite;
    const double l = Lightness(c);
    if (l <= kLightest) return c;
    const int r = Red(c), g = Green(c), b = Blue(c);
    // Channels less than 24 apart count as grey. Silver 0xC0C0C0 becomes 0x3F3F3F, and white
    // becomes black.
    if (std::max({r, g, b}) - std::min({r, g, b}) < 24) return Rgb(255 - r, 255 - g, 255 - b);
    // Here l is above 0.5, so k stays below 0.5 and no channel can overflow. For 0x40FFFF, l is
    // about 0.841 and k about 0.297, which gives 0x134C4C.
    const double k = kDarkened / l;
    return Rgb(static_cast<int>(std::lround(r * k)), static_cast<int>(std::lround(g * k)),
               static_cast<int>(std::lround(b * k)));
}

// Keeps a reference, so the target must outlive this surface. Pen and fill start from the target's
// current colours, unconverted.
PrintStyleSurface::PrintStyleSurface(Surface& target, Color screenBackground)
    : target_(target),
      screenBack_(screenBackground),
      back_(screenBackground),
      pen_(target.penColor()),
      fill_(target.fillColor()) {
    target_.setBackColor(colors::kWhite);
}

void PrintStyleSurface::setScale(double x1, double y1, double x2, double y2) {
    target_.setScale(x1, y1, x2, y2);
}
double PrintStyleSurface::scaleLeft() const { return target_.scaleLeft(); }
double PrintStyleSurface::scaleTop() const { return target_.scaleTop(); }
double PrintStyleSurface::scaleWidth() const { return target_.scaleWidth(); }
double PrintStyleSurface::scaleHeight() const { return target_.scaleHeight(); }
void PrintStyleSurface::clear() { target_.clear(); }
// The paper stays white whatever background the drawing asks for.
void PrintStyleSurface::setBackColor(Color c) { back_ = c; }
Color PrintStyleSurface::backColor() const { return back_; }
// Keeps the colour as asked and converts only what goes to the target. Conversion must happen
// once: a black background turns white, and converting that white again would give black.
// DrawSlider, for one, passes penColor() back in as a line colour.
void PrintStyleSurface::setPenColor(Color c) {
    pen_ = c;
    target_.setPenColor(print(c));
}
Color PrintStyleSurface::penColor() const { return pen_; }
void PrintStyleSurface::setPenWidth(int pixels) { target_.setPenWidth(pixels); }
int PrintStyleSurface::penWidth() const { return target_.penWidth(); }
void PrintStyleSurface::setDashStyle(DashStyle s) { target_.setDashStyle(s); }
DashStyle PrintStyleSurface::dashStyle() const { return target_.dashStyle(); }
void PrintStyleSurface::setFillColor(Color c) {
    fill_ = c;
    target_.setFillColor(print(c));
}
Color PrintStyleSurface::fillColor() const { return fill_; }
void PrintStyleSurface::setFillStyle(FillStyle s) { target_.setFillStyle(s); }
FillStyle PrintStyleSurface::fillStyle() const { return target_.fillStyle(); }
void PrintStyleSurface::line(double xa, double ya, double xb, double yb, Color c) {
    target_.line(xa, ya, xb, yb, print(c));
}
void PrintStyleSurface::circle(double cx, double cy, double r, Color outline) {
    target_.circle(cx, cy, r, print(outline));
}
void PrintStyleSurface::arc(double cx, double cy, double r, double start, double end, Color outline) {
    target_.arc(cx, cy, r, start, end, print(outline));
}
void PrintStyleSurface::text(double x, double y, const std::string& utf8, double height, Color c) {
    target_.text(x, y, utf8, height, print(c));
}
// A filled area (the polygon's inset) is paper already when light: only its
// ink changes.
void PrintStyleSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    // Does not go through print(), which would turn a white inset black on any screen background
    // but white.
    target_.fillRect(x1, y1, x2, y2, c == screenBack_ ? colors::kWhite : c);
}
void PrintStyleSurface::flush() { target_.flush(); }

}  // namespace tavolin
