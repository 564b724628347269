/*
 * Builds paint lists for an example object, in pixels from the object's own top left corner. The
 * picture's layout is chosen first, its grid is scaled to the natural size at the given dpi, and
 * the icon and file name are placed on that grid. Separately, a window's text lines can be carried
 * over into a box's coordinates.
 */
#include "ui/example_object.h"

#include "ui/units.h"

#include <algorithm>
#include <variant>

namespace quillora::ui {
namespace {

Rect intersect(const Rect& a, const Rect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int r = std::min(a.right(), b.right());
    const int bt = std::min(a.bottom(), b.bottom());
    // Rectangles that don't meet give zero width or height, never a negative one; wordsInBox
    // relies on this when it tests for 0.
    return {x, y, std::max(0, r - x), std::max(0, bt - y)};
}

} // namespace

ExamplePictureLayout examplePictureLayout(ExamplePicture picture) {
    ExamplePictureLayout layout;
    if (picture == ExamplePicture::Wide) {
        // A longer name needs a wider picture; the icon moves to stay centred.
        layout.gridWidth = 97;
        layout.naturalWidthTwips = 1470;
        layout.icon = {33, 0};
        layout.captionCentreX = 49;
    }
    return layout;
}

PaintList paintExampleObject(const ExamplePage& page, int boxWidth, int boxHeight,
                             FontMetricsSource& fonts, int dpi) {
    const ExamplePictureLayout layout = examplePictureLayout(page.picture);
    const Rect box{0, 0, boxWidth, boxHeight};
    const Rect picture{0, 0, twipsToPixels(layout.naturalWidthTwips, dpi),
                       twipsToPixels(layout.naturalHeightTwips, dpi)};
    // The picture keeps its natural size whatever the box: a smaller box cuts it off, a larger one
    // doesn't stretch it.
    const Rect clip = intersect(box, picture);
    // Grid units to pixels of the picture at its natural size.
    const auto px = [&](int units) { return units * picture.width / layout.gridWidth; };
    const auto py = [&](int units) { return units * picture.height / layout.gridHeight; };

    PaintList out;
    out.push_back(DrawMaskedIcon{{px(layout.icon.x), py(layout.icon.y)}, clip});
    const int textWidth = fonts.metrics(examplePictureFont).advance(page.fileName);
    out.push_back(TextLine{{px(layout.captionCentreX) - textWidth / 2, py(layout.captionTop)},
                           clip,
                           page.fileName,
                           examplePictureFont,
                           examplePictureTextColour});
    return out;
}

PaintList wordsInBox(const PaintList& window, const Rect& box) {
    PaintList out;
    for (const PaintOp& op : window) {
        const auto* text = std::get_if<TextLine>(&op);
        if (!text)
            continue;
        const Rect clip = intersect(text->clip, box);
        if (clip.width == 0 || clip.height == 0)
            continue;
        TextLine moved = *text;
        // May go negative: text at x 50 in a box at 60 starts at -10, and the clip hides what lies
        // outside.
        moved.origin = {text->origin.x - box.x, text->origin.y - box.y};
        moved.clip = {clip.x - box.x, clip.y - box.y, clip.width, clip.height};
        out.push_back(std::move(moved));
    }
    return out;
}

} // namespace quillora::ui
