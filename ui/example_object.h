#pragma once

#include "ui/example_page.h"
#include "ui/font_metrics.h"
#include "ui/paint_ops.h"

namespace quillora::ui {

// Where the parts of an example object's picture lie. The picture is laid out
// on a grid of units that is stretched to the picture's natural size; at
// 96 dpi one unit is about one pixel.
struct ExamplePictureLayout {
    int gridWidth = 90;
    int gridHeight = 50;
    int naturalWidthTwips = 1365;
    int naturalHeightTwips = 765;
    Point icon{29, 0};       // in grid units
    int captionCentreX = 45; // in grid units
    int captionTop = 33;     // in grid units
};

ExamplePictureLayout examplePictureLayout(ExamplePicture picture);

// The caption's font: the picture asks for a character height of 8 units.
inline constexpr Font examplePictureFont{"MS Sans Serif", 600, false};

// The caption is drawn in the picture's own near-black, not in the window's
// white text colour, so on the lesson's black only the icon stands out.
inline constexpr Colour examplePictureTextColour{0x00000001};

// The object's drawing inside its own box of boxWidth x boxHeight pixels:
// its picture only (the icon, then the caption), at its natural size at
// `dpi` from the top-left corner, cut by the box and never scaled to it. The
// box itself is not filled: the labels and rules that a lesson places under
// it stay readable, and the platform draws the window's own content there
// first. `fonts` measures at the same resolution.
PaintList paintExampleObject(const ExamplePage& page, int boxWidth, int boxHeight,
                             FontMetricsSource& fonts, int dpi);

// The text lines of a window's paint list that lie in an example object's
// `box` (in the window's coordinates), moved into the box's own and cut by
// it. The object paints them over its picture, so that where its caption
// crosses a label the box meets, the label's words stay whole.
PaintList wordsInBox(const PaintList& window, const Rect& box);

} // namespace quillora::ui
