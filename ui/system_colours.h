#pragma once

#include "ui/colour.h"

#include <optional>

namespace quillora::ui {

// The colours a desktop keeps for what windows show, by name.
enum class SystemColour : std::uint8_t { Window, WindowText, ButtonFace, ButtonText, Highlight };

// Colours that come from the desktop rather than from a description, and
// whether it asks for high contrast. Under high contrast the windows show
// the desktop's colours in place of their own, by the table below; without
// it every described colour stands, and only lines and outlines that name no
// colour take the desktop's text colour.
struct SystemColours {
    Colour windowText = black;
    bool highContrast = false;
    Colour window = white;
    Colour buttonFace{0x00F0F0F0};
    Colour buttonText = black;
    Colour highlight{0x00D77800};

    Colour operator[](SystemColour c) const;
    friend constexpr bool operator==(const SystemColours&, const SystemColours&) = default;
};

// What a colour paints.
enum class ColourUse : std::uint8_t {
    WindowBackground, // a window's BackColor, also where an enlarged window grows
    LabelBackground,
    LabelText,
    Rule,       // a Line
    Frame,      // the outline of a Shape that is not filled
    Swatch,     // a filled Shape, one square of the colour chart: fill and outline
    Picture,    // an Image, and the example object's picture: the lesson's content
    ObjectBox,  // the example object's BackColor around its picture
    ButtonFace, // a push button, drawn by the toolkit in its own colours otherwise
    ButtonText,
    FocusRing,
    NoticeBackground, // the notice at the example object; the toolkit's tooltip otherwise
    NoticeText,
    MenuBackground, // the menu bar and its drop-down
    MenuText,
    MenuSelection,
};

// Under high contrast, each use takes the system colour named here, or
// keeps its own where none is named.
struct HighContrastRule {
    ColourUse use;
    std::optional<SystemColour> shown;
};

inline constexpr HighContrastRule highContrastTable[] = {
    {ColourUse::WindowBackground, SystemColour::Window},
    {ColourUse::LabelBackground, SystemColour::Window},
    {ColourUse::LabelText, SystemColour::WindowText},
    {ColourUse::Rule, SystemColour::WindowText},
    {ColourUse::Frame, SystemColour::WindowText},
    {ColourUse::Swatch, std::nullopt},
    {ColourUse::Picture, std::nullopt},
    {ColourUse::ObjectBox, SystemColour::Window},
    {ColourUse::ButtonFace, SystemColour::ButtonFace},
    {ColourUse::ButtonText, SystemColour::ButtonText},
    {ColourUse::FocusRing, SystemColour::Highlight},
    {ColourUse::NoticeBackground, SystemColour::Window},
    {ColourUse::NoticeText, SystemColour::WindowText},
    {ColourUse::MenuBackground, SystemColour::Window},
    {ColourUse::MenuText, SystemColour::WindowText},
    {ColourUse::MenuSelection, SystemColour::Highlight},
};

// The system colour that high contrast gives a use, if any.
std::optional<SystemColour> highContrastColour(ColourUse use);

// The colour shown where `own` paints `use`: under high contrast the system
// colour the table gives it, else `own`.
Colour shownColour(Colour own, ColourUse use, const SystemColours& desktop);

// Whether a desktop's colours are a high-contrast scheme: its window is
// black or white (19:1 or more against the other), and its text and its
// buttons' text stand out from what they lie on by 15:1 or more. The usual
// light and dark schemes measure 11 to 14:1, and the toolkit's own light
// grey is not white.
bool isHighContrastScheme(const SystemColours& colours);

} // namespace quillora::ui
