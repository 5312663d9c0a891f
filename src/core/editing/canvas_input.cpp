#include "core/editing/canvas_input.h"

#include <charconv>
#include <cmath>

#include "core/drawing/render.h"
#include "core/editing/canvas_tools.h"
#include "core/editing/hit_tests.h"
#include "core/editing/pending.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

constexpr Color kGearPreview = 0x7B789B;  // RGB 123, 120, 155

ClickOutcome LeftClick(Mechanism& m, EditorState& e, const ToolSelection& tools, double x,
                       double y, double sw) {
    const double t50 = Tol50(sw);
    ClickOutcome out;
    switch (tools.Tool) {
    case InputTool::None:
        break;
    case InputTool::FixedPoint:
        ClickFixedPoint(m, e, x, y, t50);
        break;
    case InputTool::Bar:
        if (tools.FixMode)
            out.Hint = ClickFixBars(m, e, x, y, t50);
        else
            ClickBar(m, e, x, y, t50);
        break;
    case InputTool::Slider: {
        const int p = HitPoint(m, x, y, t50);
        if (p >= 1 && FindSliderAtPoint(m, p) > 0) {
            out.Redraw = false;  // a point takes one block
        } else if (p >= 1 && !e.AwaitingExtensionEnd) {
            ClickSlider(m, e, x, y, t50);  // a block on a point gets no extension bar
        } else if (tools.SliderWithBar) {
            ClickSliderWithBar(m, e, x, y, t50);
        } else {
            ClickSlider(m, e, x, y, t50);
        }
        break;
    }
    case InputTool::Track:
        ClickTrack(m, e, x, y, t50);
        break;
    case InputTool::ArbPoint:
        ClickArbPoint(m, e, x, y, t50);
        break;
    case InputTool::Gear:
        if (tools.FixMode)
            out.Hint = ClickFixGearBar(m, e, x, y, t50);
        else
            ClickGear(m, e, x, y, Tol100(sw));  // the finer tolerance
        break;
    }
    return out;
}

// The right button cancels what the selected tool has begun, then every
// point nothing uses goes.
ClickOutcome RightClick(Mechanism& m, EditorState& e, const ToolSelection& tools) {
    ClickOutcome out;
    switch (tools.Tool) {
    case InputTool::Bar:
    case InputTool::Track:
        DropPendingPoint(m, e);
        break;
    case InputTool::Slider:
        out.SliderVariantSwitched = true;
        e.AwaitingExtensionEnd = false;
        break;
    case InputTool::Gear:
        e.PendingGearCentre = 0;
        break;
    default:
        break;
    }
    PurgeOrphans(m);
    // The purge renumbers the points: a start point or gear centre that
    // another tool left pending would name a different point afterwards.
    e.PendingPoint = 0;
    e.PendingGearCentre = 0;
    return out;
}

// Delete mode: the point under the click (a slider with its pin), else the
// bar, else the gear whose pitch circle passes there; then the orphans.
void DeleteClick(Mechanism& m, EditorState& e, double x, double y, double sw) {
    const double t100 = Tol100(sw);
    const int p = HitPoint(m, x, y, t100);
    const int b = HitBar(m, x, y, t100);
    const int g = HitGear(m, x, y, t100);
    if (p >= 1) {
        const int s = FindSliderAtPoint(m, p);
        if (s > 0)
            DeleteSlider(m, s);
        else if (FindGearAtPoint(m, p) < 1)
            DeletePoint(m, p);  // refused while a bar ends there
    } else if (b >= 1) {
        if (!m.Bars[b].IsExtension) DeleteBar(m, b);  // an extension bar goes with its slider
    } else if (g >= 1) {
        DeleteGear(m, g);
    }
    PurgeOrphans(m);
    // Deletion renumbers points, bars and gears: every unfinished placement
    // and fix pick is abandoned rather than left naming another element.
    e.PendingPoint = 0;
    e.PendingGearCentre = 0;
    e.AwaitingExtensionEnd = false;
    e.FixFirstBar = 0;
    e.FixFirstPick = 0;
    e.FixFirstIsGear = false;
}

}  // namespace

ClickOutcome InputMouseDown(Mechanism& m, EditorState& e, const ToolSelection& tools, int button,
                            int shift, double xd, double yd, double scaleWidth) {
    const double x = static_cast<float>(xd), y = static_cast<float>(yd);
    if (tools.DeleteMode) shift = kAltMask;
    if (shift == 0 && button == kLeftButton) return LeftClick(m, e, tools, x, y, scaleWidth);
    if (shift == 0 && button == kRightButton) return RightClick(m, e, tools);
    if (shift == kAltMask) DeleteClick(m, e, x, y, scaleWidth);
    return ClickOutcome{};
}

bool PreviewMouseMove(Mechanism& m, const EditorState& e, const ToolSelection& tools, Surface& s,
                      double xd, double yd) {
    const double x = static_cast<float>(xd), y = static_cast<float>(yd);
    bool drew = false;
    const bool barTool = tools.Tool == InputTool::Bar, trackTool = tools.Tool == InputTool::Track;
    if ((barTool || trackTool) && m.Points.inUse(e.PendingPoint)) {
        RedrawMechanism(m, s);
        s.setPenWidth(2);
        const PointRec& p = m.Points[e.PendingPoint];
        s.line(p.X, p.Y, x, y, barTool ? colors::kGreen : colors::kMagenta);
        drew = true;
    }
    if (tools.Tool == InputTool::Slider && tools.SliderWithBar && e.AwaitingExtensionEnd)
        drew = PreviewExtensionBar(m, s, x, y) || drew;
    if (tools.Tool == InputTool::Gear && m.Points.inUse(e.PendingGearCentre)) {
        const PointRec& c = m.Points[e.PendingGearCentre];
        const double r = std::sqrt((x - c.X) * (x - c.X) + (y - c.Y) * (y - c.Y));
        RedrawMechanism(m, s);
        s.setPenWidth(3);
        s.circle(c.X, c.Y, r, kGearPreview);
        drew = true;
    }
    if (drew) s.flush();
    return drew;
}

namespace {

// A single-precision number as the canvas shows it: seven significant digits
// at most, no trailing zeros, a blank where a plus sign would stand.
std::string SignedSingle(double v) {
    const float f = static_cast<float>(v);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f == 0 ? 0.0f : f,
                                 std::chars_format::general, 7);
    std::string text(buf, r.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return f < 0 ? text : " " + text;
}

}  // namespace

std::string MousePositionTip(double x, double y) {
    return "(" + SignedSingle(x) + "," + SignedSingle(y) + ")";
}

}  // namespace tavolin
