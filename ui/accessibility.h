#pragma once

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

} // namespace quillora::ui
