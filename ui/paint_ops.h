#pragma once

#include "art/pictures.h"
#include "ui/caption.h"
#include "ui/colour.h"
#include "ui/font.h"
#include "ui/units.h"

#include <string_view>
#include <variant>
#include <vector>

namespace quillora::ui {

// The drawing of a client area as a list of plain operations, back to front.
// The platform layer executes them; tests read them. All coordinates are
// pixels relative to the surface being painted.

struct FillRect {
    Rect rect;
    Colour colour;
};

// One line of label text. The origin is the top-left corner of the line; the
// text is Windows-1252 and is clipped to the label's box.
struct TextLine {
    Point origin;
    Rect clip;
    Caption text;
    Font font;
    Colour colour;
};

// A picture at its own size, never scaled, cut to clip.
struct DrawImage {
    Point origin;
    Rect clip;
    art::PictureId picture;
};

// The example objects' icon, combined with what lies beneath through its
// mask: AND with the mask first, then XOR with the colour image.
struct DrawMaskedIcon {
    Point origin;
    Rect clip;
};

using PaintOp = std::variant<FillRect, TextLine, DrawImage, DrawMaskedIcon>;
using PaintList = std::vector<PaintOp>;

} // namespace quillora::ui
