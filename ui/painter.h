#pragma once

#include "ui/font_metrics.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"
#include "ui/system_colours.h"

#include <vector>

namespace quillora::ui {

// The client area's background and graphical layer at `dpi`, back to front:
// the window's BackColor, then the labels, lines, shapes and pictures from
// the last listed to the first. Buttons and example objects are windowed
// controls that the platform stacks above all of this. `fonts` measures at
// the same resolution. A list depends on the window's revision, the dpi and
// the desktop colours, and on nothing else; under high contrast it shows the
// desktop's colours by the table of ui/system_colours.h.
PaintList paintClientArea(const LiveWindow& window, FontMetricsSource& fonts,
                          const SystemColours& desktop, int dpi);

// One label: its fill when opaque, then its text broken into lines and placed
// by its alignment, clipped to its box.
void paintLabel(PaintList& out, const ControlDescription& label, Caption caption,
                FontMetricsSource& fonts, const SystemColours& desktop, int dpi);

// One line of a label's text as the label shows it: the characters of the
// caption it holds, without the blanks where it was broken, and its box in
// pixels relative to the client area, placed by the label's alignment.
// Lines below the label's lower edge are listed too: they are not shown,
// but a screen reader still reads them.
struct PlacedLine {
    std::size_t begin = 0;
    std::size_t length = 0;
    Rect box;
};
std::vector<PlacedLine> placeLines(const ControlDescription& label, Caption caption,
                                   const FontMetrics& font, int dpi);

} // namespace quillora::ui
