#pragma once

#include "ui/font_metrics.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"

namespace quillora::ui {

// Colours that come from the desktop rather than from a description.
struct DesktopColours {
    Colour windowText = black;
};

// The client area's background and graphical layer, back to front: the
// window's BackColor, then the labels, lines, shapes and pictures from the
// last listed to the first. Buttons and example objects are windowed controls
// that the platform stacks above all of this.
PaintList paintClientArea(const LiveWindow& window, FontMetricsSource& fonts,
                          const DesktopColours& desktop = {});

// One label: its fill when opaque, then its text broken into lines and placed
// by its alignment, clipped to its box.
void paintLabel(PaintList& out, const ControlDescription& label, std::string_view caption,
                FontMetricsSource& fonts);

} // namespace quillora::ui
