/*
 * Turns a window's description and its current captions into a paint list. paintClientArea fills
 * the background, then walks the controls and appends the operations for each; a label's text goes
 * through placeLines, which breaks it into lines and positions them before paintLabel emits them.
 * All helpers append to the same list, and later operations cover earlier ones, so the order of
 * the pushes is the stacking order.
 */
#include "ui/painter.h"

#include "ui/line_breaker.h"

#include <algorithm>

namespace quillora::ui {
namespace {

void paintShape(PaintList& out, const ControlDescription& shape, const SystemColours& desktop,
                int dpi) {
    const Rect box = pixelBox(shape, dpi);
    // A filled shape is a swatch of the colour chart, which keeps its
    // colours; an outline is a frame, drawn in the text colour under high
    // contrast.
    const bool filled = shape.effectiveBackStyle() == BackStyle::Opaque;
    // The fill goes in before the border strips, which are painted over its edges.
    if (filled)
        out.push_back(FillRect{box, shape.backColor.value_or(black)});
    // The outline grows inwards from the box's edges.
    const Colour c = shownColour(shape.borderColor.value_or(desktop.windowText),
                                 filled ? ColourUse::Swatch : ColourUse::Frame, desktop);
    // At least one pixel, but no thicker than the box: a border of 5 in a box 3 pixels high
    // becomes 3.
    const int w = std::min({std::max(1, shape.borderWidth), box.width, box.height});
    out.push_back(FillRect{{box.x, box.y, box.width, w}, c});
    out.push_back(FillRect{{box.x, box.bottom() - w, box.width, w}, c});
    out.push_back(FillRect{{box.x, box.y + w, w, box.height - 2 * w}, c});
    out.push_back(FillRect{{box.right() - w, box.y + w, w, box.height - 2 * w}, c});
}

} // namespace

std::vector<PlacedLine> placeLines(const ControlDescription& label, Caption caption,
                                   const FontMetrics& font, int dpi) {
    const Rect box = pixelBox(label, dpi);
    const int lineHeight = font.lineHeight();
    std::vector<PlacedLine> out;
    int y = box.y;
    for (const LineSpan& line : breakLines(caption, box.width, font)) {
        int x = box.x;
        // For a box at x 10, 100 wide, and a line of 60, right alignment gives x = 50 and centring
        // gives 30.
        if (label.alignment == Alignment::Right)
            x = box.right() - line.width;
        else if (label.alignment == Alignment::Centre)
            x = box.x + (box.width - line.width) / 2;
        out.push_back({line.begin, line.length, {x, y, line.width, lineHeight}});
        y += lineHeight;
    }
    return out;
}

void paintLabel(PaintList& out, const ControlDescription& label, Caption caption,
                FontMetricsSource& fonts, const SystemColours& desktop, int dpi) {
    const Rect box = pixelBox(label, dpi);
    if (label.effectiveBackStyle() == BackStyle::Opaque)
        out.push_back(FillRect{box, shownColour(label.backColor.value_or(black),
                                                ColourUse::LabelBackground, desktop)});
    const Colour text = shownColour(label.foreColor, ColourUse::LabelText, desktop);
    for (const PlacedLine& line : placeLines(label, caption, fonts.metrics(label.font), dpi)) {
        if (line.box.y >= box.bottom())
            break; // cut off at the box's lower edge
        out.push_back(TextLine{{line.box.x, line.box.y},
                               box,
                               caption.substr(line.begin, line.length),
                               label.font,
                               text});
    }
}

PaintList paintClientArea(const LiveWindow& window, FontMetricsSource& fonts,
                          const SystemColours& desktop, int dpi) {
    const WindowDescription& d = window.description();
    PaintList out;
    // Starts at 0, 0 rather than at the window's left and top, because the list's coordinates are
    // relative to the client area.
    out.push_back(FillRect{{0, 0, twipsToPixels(d.width, dpi), twipsToPixels(d.height, dpi)},
                           shownColour(d.backColor, ColourUse::WindowBackground, desktop)});
    // The test reads i before lowering it, so the body runs from size - 1 down to 0 and an empty
    // list is skipped without the unsigned index wrapping. The first listed control is painted
    // last and ends up on top.
    for (std::size_t i = d.controls.size(); i-- > 0;) {
        const ControlDescription& c = d.controls[i];
        switch (c.kind) {
        case Kind::Label:
            // Asks the window, not c.caption, so that a caption replaced by setCaption is the one
            // painted.
            paintLabel(out, c, window.caption(i), fonts, desktop, dpi);
            break;
        case Kind::Line:
            out.push_back(
                FillRect{pixelBox(c, dpi), shownColour(c.borderColor.value_or(desktop.windowText),
                                                       ColourUse::Rule, desktop)});
            break;
        case Kind::Shape:
            paintShape(out, c, desktop, dpi);
            break;
        case Kind::Image: {
            const Rect box = pixelBox(c, dpi);
            out.push_back(DrawImage{{box.x, box.y}, box, c.picture});
            break;
        }
        case Kind::CommandButton:
        case Kind::OLE:
            break; // windowed: drawn by their own widgets, in front
        }
    }
    return out;
}

} // namespace quillora::ui
