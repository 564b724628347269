#pragma once

#include "ui/font_metrics.h"
#include "ui/live_window.h"
#include "ui/units.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillora::ui {

enum class AccessibleRole : std::uint8_t {
    StaticText,    // a label: its caption is its text
    Button,        // a push button
    ExampleButton, // the example object, pressed to open its page
    Picture,       // an image, or a filled square of the colour chart
};

// One thing on a window that a screen reader can reach.
struct AccessibleItem {
    std::size_t control; // index in the window's description
    AccessibleRole role;
    std::string name;
    std::string description;
    Rect box; // in pixels, relative to the client area
};

// Every control a screen reader should reach, in reading order by screen
// position: top to bottom, and left to right along a row, with the windowed
// controls in their place among the labels. Lines and empty frames are left
// out; the texts are the live captions, and an example object's notice is
// its description.
std::vector<AccessibleItem> accessibleItems(const LiveWindow& window, int dpi);

// The name a control is read by. A button whose caption says nothing (the
// lesson menu's ".") takes the caption of the label on its row, to its right.
std::string accessibleName(const WindowDescription& window, std::size_t control);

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
std::vector<PlacedLine> placeLines(const ControlDescription& label, std::string_view caption,
                                   const FontMetrics& font, int dpi);

} // namespace quillora::ui
