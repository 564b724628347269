/*
 * Takes a colour's use through the table to a system colour and then to the desktop's value,
 * keeping the described colour outside high contrast; a separate test judges from contrast ratios
 * whether a scheme counts as high contrast.
 */
#include "ui/system_colours.h"

#include "ui/focus_cue.h"

namespace quillora::ui {

Colour SystemColours::operator[](SystemColour c) const {
    switch (c) {
    case SystemColour::Window:
        return window;
    case SystemColour::WindowText:
        return windowText;
    case SystemColour::ButtonFace:
        return buttonFace;
    case SystemColour::ButtonText:
        return buttonText;
    case SystemColour::Highlight:
        return highlight;
    }
    // Reached only by a value outside the enumerators.
    return windowText;
}

std::optional<SystemColour> highContrastColour(ColourUse use) {
    for (const HighContrastRule& rule : highContrastTable)
        if (rule.use == use)
            return rule.shown;
    // A use without a row ends like Swatch, whose row names no colour: shownColour keeps its own.
    return std::nullopt;
}

Colour shownColour(Colour own, ColourUse use, const SystemColours& desktop) {
    if (!desktop.highContrast)
        return own;
    const std::optional<SystemColour> system = highContrastColour(use);
    return system ? desktop[*system] : own;
}

bool isHighContrastScheme(const SystemColours& c) {
    constexpr double high = 15.0;
    constexpr double extreme = 19.0;
    // A high ratio against black means a near-white window; pure white gives 21, the maximum.
    const bool blackOrWhite =
        contrastRatio(c.window, black) >= extreme || contrastRatio(c.window, white) >= extreme;
    return blackOrWhite && contrastRatio(c.windowText, c.window) >= high &&
           contrastRatio(c.buttonText, c.buttonFace) >= high;
}

} // namespace quillora::ui
