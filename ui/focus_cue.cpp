/*
 * Picks focus ring colours by their contrast with what they touch, turns the ring into fill
 * operations, and records the last kind of input, which decides whether the ring shows. Both
 * focusCue overloads test candidates through contrastRatio against one threshold, and
 * focusCuePaint draws the FocusCue they return. Only FocusCueRule keeps state; the rest depends on
 * its arguments alone.
 */
#include "ui/focus_cue.h"

#include <algorithm>
#include <cmath>

namespace quillora::ui {
namespace {

// Undoes the sRGB transfer curve, giving linear light from 0 to 1; the weights in luminance hold
// only for linear values.
double channel(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Colour c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// A clear blue that stands out both from a light button face and from the
// black of the windows.
constexpr Colour ringBlue{0x00D8711C}; // RGB 1C71D8

constexpr double enough = 3.0;

// Black or white, whichever stands out more from the colour.
Colour blackOrWhite(Colour against) {
    return contrastRatio(black, against) >= contrastRatio(white, against) ? black : white;
}

} // namespace

double contrastRatio(Colour a, Colour b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

PaintList focusCuePaint(Rect box, const FocusCue& cue) {
    const int w = cue.width;
    PaintList ops;
    const auto ring = [&](const Rect& r, Colour colour) {
        // With w = 2, a box 7 pixels high leaves 3 for the inner ring, so only the outer one is
        // drawn.
        if (r.width < 2 * w || r.height < 2 * w)
            return;
        ops.push_back(FillRect{{r.x, r.y, r.width, w}, colour});
        ops.push_back(FillRect{{r.x, r.bottom() - w, r.width, w}, colour});
        ops.push_back(FillRect{{r.x, r.y + w, w, r.height - 2 * w}, colour});
        ops.push_back(FillRect{{r.right() - w, r.y + w, w, r.height - 2 * w}, colour});
    };
    ring(box, cue.outer);
    if (cue.inner != cue.outer)
        ring({box.x + w, box.y + w, box.width - 2 * w, box.height - 2 * w}, cue.inner);
    return ops;
}

MenuHighlight menuHighlight() { return {ringBlue, white}; }

FocusCue focusCue(Colour face, Colour window) {
    if (contrastRatio(ringBlue, face) >= enough && contrastRatio(ringBlue, window) >= enough)
        return {ringBlue, ringBlue};
    // The better of black and white reaches about 4.5:1 against any colour, so this fallback meets
    // the threshold too.
    return {blackOrWhite(window), blackOrWhite(face)};
}

FocusCue focusCue(Colour face, Colour window, const SystemColours& desktop) {
    if (!desktop.highContrast)
        return focusCue(face, window);
    const Colour ring = shownColour(ringBlue, ColourUse::FocusRing, desktop);
    const auto against = [&](Colour c) {
        return contrastRatio(ring, c) >= enough ? ring : blackOrWhite(c);
    };
    return {against(window), against(face)};
}

bool FocusCueRule::input(InputKind kind) {
    // Compared before last_ is overwritten; a second key press in a row returns false.
    const bool changed = kind != last_;
    last_ = kind;
    return changed;
}

bool FocusCueRule::focusMoved(FocusReason reason) {
    switch (reason) {
    case FocusReason::Keyboard:
        return input(InputKind::Keyboard);
    case FocusReason::Pointer:
        return input(InputKind::Pointer);
    case FocusReason::Program:
        break;
    }
    return false;
}

} // namespace quillora::ui
