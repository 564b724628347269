#pragma once

#include "ui/font_metrics.h"
#include "ui/live_window.h"
#include "ui/units.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillora::ui {

enum class AccessibleRole : std::uint8_t {
    StaticText,    // a label: its caption is its text
    Button,        // a push button
    ExampleButton, // the example object, pressed to open its page
    Picture,       // an image, or a filled square of the colour chart
    Grouping,      // a heading and the buttons under it, named by the heading
};

// One thing on a window that a screen reader can reach.
struct AccessibleItem {
    std::size_t control; // index in the window's description
    AccessibleRole role;
    CaptionText name;
    CaptionText description;
    Rect box; // in pixels, relative to the client area
    // What a static text holds to be read by lines, words and characters:
    // a label's caption as it is; a swatch of the colour chart, its name.
    CaptionText text = {};
    // The text reads as one line over the whole box, not by the lines the
    // label shows: it stands on a row beside other items, and a reader that
    // goes by screen lines would otherwise cut it into pieces among theirs.
    bool oneLine = false;
    // The grouping that holds the item: its place in the list. A grouping
    // comes before the items it holds, which follow it one after another.
    std::optional<std::size_t> group = {};
    // The example object's notice, said after its description.
    PathText notice = {};
};

// Every control a screen reader should reach, in reading order by screen
// position: top to bottom, and left to right along a row, with the windowed
// controls in their place among the labels. Lines and empty frames are left
// out; the texts are the live captions, and an example object's notice is
// its description. Nothing is there twice: a label that names the button
// on its row is read as that button, and a swatch of the colour chart and
// the code beside it are one static text, its colour and its code. A label
// followed by the rows of buttons that their labels name (the lesson menu's
// lessons) is a heading: a grouping named by it, holding those buttons, so
// that a reader says the heading as the focus enters the group; the
// heading is not a static text of its own as well.
std::vector<AccessibleItem> accessibleItems(const LiveWindow& window, int dpi);

// Where each character of a static text's text is painted, in pixels of the
// client area at `dpi`: on its line, at its place along it, as the label
// shows its caption in `font`, the label's. A blank where the caption was
// broken stands at the end of its line with no width. A swatch's text, its
// colour and the code beside it, has the code where the code is painted and
// the colour's words over the swatch. Empty for anything but a static text.
std::vector<Rect> characterBoxes(const LiveWindow& window, const AccessibleItem& item,
                                 const FontMetrics& font, int dpi);

// The name a control is read by. A button whose caption says nothing (the
// lesson menu's ".") takes the caption of the label on its row, to its right.
CaptionText accessibleName(const WindowDescription& window, std::size_t control);

// The label whose caption names the button, if it takes one.
std::optional<std::size_t> namingLabel(const WindowDescription& window, std::size_t control);

} // namespace quillora::ui
