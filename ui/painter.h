#pragma once

#include "ui/font_metrics.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"

namespace quillora::ui {

// Colours that come from the desktop rather than from a description.
struct DesktopColours {
    Colour windowText = black;
    friend constexpr bool operator==(const DesktopColours&, const DesktopColours&) = default;
};

// The client area's background and graphical layer at `dpi`, back to front:
// the window's BackColor, then the labels, lines, shapes and pictures from
// the last listed to the first. Buttons and example objects are windowed
// controls that the platform stacks above all of this. `fonts` measures at
// the same resolution. A list depends on the window's revision, the dpi and
// the desktop colours, and on nothing else.
PaintList paintClientArea(const LiveWindow& window, FontMetricsSource& fonts,
                          const DesktopColours& desktop, int dpi);

// One label: its fill when opaque, then its text broken into lines and placed
// by its alignment, clipped to its box.
void paintLabel(PaintList& out, const ControlDescription& label, std::string_view caption,
                FontMetricsSource& fonts, int dpi);

} // namespace quillora::ui
