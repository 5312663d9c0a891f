/*
 * Records drawing calls as a list of Primitive values instead of painting them, so that a test can
 * inspect what was drawn. Each call copies the current pen, fill and scale state into a new
 * record, adds its own geometry and colour, and appends it to primitives. The list therefore keeps
 * drawing order, and later state changes do not alter earlier records.
 */
#include "recording_surface.h"

namespace tavolin::testing {

RecordingSurface::RecordingSurface() = default;

// Takes the state by value at the moment of the call; the caller still has to set geometry and
// colour.
Primitive RecordingSurface::stamp(Primitive::Kind k) const {
    Primitive p;
    p.kind = k;
    p.width = penWidth_;
    p.dash = dash_;
    p.fillColor = fillColor_;
    p.fill = fill_;
    p.scaleWidth = width_;
    return p;
}

void RecordingSurface::clear() {
    Primitive p = stamp(Primitive::Clear);
    // Clearing is recorded like any other call, with the background colour; earlier records stay
    // in the list.
    p.color = back_;
    primitives.push_back(p);
}

void RecordingSurface::between(Primitive::Kind k, double x1, double y1, double x2, double y2, Color c) {
    Primitive p = stamp(k);
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.color = c;
    primitives.push_back(p);
}

void RecordingSurface::line(double xa, double ya, double xb, double yb, Color c) {
    between(Primitive::Line, xa, ya, xb, yb, c);
}

void RecordingSurface::circle(double cx, double cy, double r, Color outline) {
    Primitive p = stamp(Primitive::Circle);
    p.x1 = cx;
    p.y1 = cy;
    p.r = r;
    p.color = outline;
    primitives.push_back(p);
}

void RecordingSurface::arc(double cx, double cy, double r, double start, double end, Color outline) {
    Primitive p = stamp(Primitive::Arc);
    p.x1 = cx;
    p.y1 = cy;
    p.r = r;
    p.start = start;
    p.end = end;
    p.color = outline;
    primitives.push_back(p);
}

void RecordingSurface::text(double x, double y, const std::string& utf8, double height, Color c) {
    Primitive p = stamp(Primitive::Text);
    p.x1 = x;
    p.y1 = y;
    // Text has no radius, so r carries its height.
    p.r = height;
    p.text = utf8;
    p.color = c;
    primitives.push_back(p);
}

void RecordingSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    between(Primitive::Rect, x1, y1, x2, y2, c);
}

// Returns copies in drawing order, empty when nothing matches.
std::vector<Primitive> RecordingSurface::of(Primitive::Kind k) const {
    std::vector<Primitive> out;
    for (const auto& p : primitives)
        if (p.kind == k) out.push_back(p);
    return out;
}

std::vector<Primitive> RecordingSurface::of(Primitive::Kind k, Color c) const {
    std::vector<Primitive> out;
    for (const auto& p : primitives)
        if (p.kind == k && p.color == c) out.push_back(p);
    return out;
}

}  // namespace tavolin::testing
