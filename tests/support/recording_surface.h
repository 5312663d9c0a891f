// A surface for tests: keeps the scale and pen state like a real canvas and
// lists every primitive drawn, with the state it was drawn in.
#pragma once

#include <string>
#include <vector>

#include "core/drawing/surface.h"

namespace tavolin::testing {

struct Primitive {
    enum Kind { Clear, Line, Circle, Arc, Text, Rect } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, or centre in (x1, y1)
    double r = 0;                            // circle and arc radius
    double start = 0, end = 0;               // arc angles as passed
    Color color = 0;                         // line or outline colour
    int width = 1;
    DashStyle dash = DashStyle::Solid;
    Color fillColor = 0;
    FillStyle fill = FillStyle::Transparent;
    double scaleWidth = 0;                   // scale width when it was drawn
    std::string text;                        // a text's words; its height in r
};

class RecordingSurface : public KeptStateSurface {
public:
    RecordingSurface();

    void clear() override;
    using Surface::line;
    using Surface::circle;
    void line(double xa, double ya, double xb, double yb, Color c) override;
    void circle(double cx, double cy, double r, Color outline) override;
    void arc(double cx, double cy, double r, double start, double end, Color outline) override;
    // A text at its corner (x1, y1); a filled rectangle between (x1, y1) and (x2, y2).
    void text(double x, double y, const std::string& utf8, double height, Color c) override;
    void fillRect(double x1, double y1, double x2, double y2, Color c) override;

    std::vector<Primitive> primitives;

    // Primitives of one kind, and of one kind in one colour.
    std::vector<Primitive> of(Primitive::Kind k) const;
    std::vector<Primitive> of(Primitive::Kind k, Color c) const;
    void reset() { primitives.clear(); }

private:
    Primitive stamp(Primitive::Kind k) const;
    // A primitive given by two ends or corners (a line, a filled rectangle).
    void between(Primitive::Kind k, double x1, double y1, double x2, double y2, Color c);
};

}  // namespace tavolin::testing
