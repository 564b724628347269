#pragma once

#include "ui/colour.h"
#include "ui/input.h"
#include "ui/paint_ops.h"
#include "ui/system_colours.h"
#include "ui/units.h"

namespace quillora::ui {

// The contrast of two colours as the web's accessibility guidelines measure
// it, from 1 (the same) to 21 (black on white).
double contrastRatio(Colour a, Colour b);

// The ring that marks the control with the keyboard focus: two rings of
// `width` pixels each along the control's edges, `outer` on the edge that
// meets the window and `inner` inside it, against the control's face. Each
// stands out from what it meets by at least 3:1; where one colour does that
// for both, the two rings have that colour.
struct FocusCue {
    Colour outer;
    Colour inner;
    int width = 2;
};

FocusCue focusCue(Colour face, Colour window);

// What the program's own menus show for the chosen title or item, outside
// high contrast: the ring's blue under white text, 4.8:1, where text needs
// 4.5:1 (a toolkit's own highlight can fall short of it).
struct MenuHighlight {
    Colour background;
    Colour text;
};
MenuHighlight menuHighlight();

// The same under the desktop's colours: where it asks for high contrast,
// each ring is its highlight colour where that stands out by 3:1 from what
// the ring meets, else black or white; otherwise as above.
FocusCue focusCue(Colour face, Colour window, const SystemColours& desktop);

// The cue drawn over a control of `box` (pixels of the surface it is painted
// on): the outer ring along the box's edges, the inner ring inside it where
// its colour differs. Nothing for a box too small to hold a ring.
PaintList focusCuePaint(Rect box, const FocusCue& cue);

// What the user did last in the program: pressed a key, or a pointer button.
enum class InputKind { Keyboard, Pointer };

// Whether the control with the keyboard focus shows the cue. This is the
// program's state, not a window's: the cue shows from a key press on and
// goes with a pointer press, in whichever window either happened, so a
// window that a key opened or brought back shows the ring on its focused
// control at once, and one opened by a click does not. Before the first
// input nothing shows.
class FocusCueRule {
  public:
    // A key or a pointer button went down. True when the cue changed, so
    // that the focused control is drawn again.
    bool input(InputKind kind);
    // The focus moved: by Tab it counts as keyboard input, by a click as
    // pointer input; moved by the program (a window opened, or activated
    // again) it leaves the cue as the last input left it.
    bool focusMoved(FocusReason reason);
    bool shown() const { return last_ == InputKind::Keyboard; }

  private:
    InputKind last_ = InputKind::Pointer;
};

} // namespace quillora::ui
