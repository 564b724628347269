// High contrast: the desktop's colours in place of the windows' own, by the
// table from each use of a colour to a system colour; the colour chart and
// the pictures keep theirs, and without high contrast nothing changes.
#include "app/form_table.h"
#include "forms/forms.h"
#include "tests/support/caption_print.h"
#include "tests/support/fake_fonts.h"
#include "ui/example_object.h"
#include "ui/focus_cue.h"
#include "ui/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillora::ui {
namespace {

// A high-contrast scheme: the window's colours, the buttons' alike, and
// the highlight.
SystemColours scheme(Colour window, Colour text, Colour highlight) {
    SystemColours c;
    c.highContrast = true;
    c.window = window;
    c.windowText = text;
    c.buttonFace = window;
    c.buttonText = text;
    c.highlight = highlight;
    return c;
}

// Windows' two high-contrast schemes.
SystemColours blackScheme() { return scheme(black, white, Colour{0x00FFEB1A}); } // RGB 1AEBFF
SystemColours whiteScheme() { return scheme(white, black, Colour{0x006E0037}); } // RGB 37006E

// Every operation as text, colours included, to compare lists by.
std::string describe(const PaintList& ops) {
    std::string out;
    const auto rect = [](const Rect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "x" + std::to_string(r.height);
    };
    for (const PaintOp& op : ops) {
        if (const auto* f = std::get_if<FillRect>(&op))
            out += "fill " + rect(f->rect) + " " + std::to_string(f->colour.bgr);
        else if (const auto* t = std::get_if<TextLine>(&op))
            out += "text " + std::string(t->text.bytes()) + " " + std::to_string(t->colour.bgr);
        else if (const auto* i = std::get_if<DrawImage>(&op))
            out += "image " + rect(i->clip) + " " + std::to_string(static_cast<int>(i->picture));
        else
            out += "icon " + rect(std::get<DrawMaskedIcon>(op).clip);
        out += "\n";
    }
    return out;
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

bool isSwatch(const ControlDescription& c) {
    return c.kind == Kind::Shape && c.effectiveBackStyle() == BackStyle::Opaque;
}

// Without high contrast the desktop's other colours play no part: every
// window paints exactly as with the standard colours.
TEST(HighContrast, OffLeavesEveryWindowAsItIs) {
    testing::FixedFonts fonts;
    SystemColours odd = blackScheme();
    odd.highContrast = false;
    odd.window = red;
    odd.windowText = black; // the default outlines' colour stays in force
    for (const app::WindowEntry& e : forms::programWindows()) {
        LiveWindow live(*e.description);
        EXPECT_EQ(describe(paintClientArea(live, fonts, {}, logicalDpi)),
                  describe(paintClientArea(live, fonts, odd, logicalDpi)))
            << e.description->name;
    }
}

// Under either scheme every fill and text of every window is the window or
// the text colour, but for the colour chart's swatches, which keep the
// colours they show, and the pictures, which are drawn as they are.
TEST(HighContrast, EveryWindowTakesTheSchemesColoursButTheChart) {
    testing::FixedFonts fonts;
    for (const SystemColours& scheme : {blackScheme(), whiteScheme()})
        for (const app::WindowEntry& e : forms::programWindows()) {
            const WindowDescription& d = *e.description;
            SCOPED_TRACE(std::string(d.name) + " on " + std::to_string(scheme.window.bgr));
            LiveWindow live(d);
            const PaintList ops = paintClientArea(live, fonts, scheme, logicalDpi);
            ASSERT_EQ(std::get<FillRect>(ops.front()).colour, scheme.window);
            std::vector<Rect> swatches;
            for (const ControlDescription& c : d.controls)
                if (isSwatch(c))
                    swatches.push_back(pixelBox(c, logicalDpi));
            const auto inSwatch = [&](const Rect& r) {
                for (const Rect& s : swatches)
                    if (within(r, s))
                        return true;
                return false;
            };
            for (const PaintOp& op : ops) {
                if (const auto* f = std::get_if<FillRect>(&op); f && !inSwatch(f->rect)) {
                    EXPECT_TRUE(f->colour == scheme.window || f->colour == scheme.windowText)
                        << std::hex << f->colour.bgr;
                }
                if (const auto* t = std::get_if<TextLine>(&op)) {
                    EXPECT_EQ(t->colour, scheme.windowText) << t->text;
                }
            }
            // Only colours change: the same operations, and the pictures as
            // they were.
            EXPECT_EQ(ops.size(), paintClientArea(live, fonts, {}, logicalDpi).size());
            const auto images = [](const PaintList& list) {
                PaintList out;
                for (const PaintOp& op : list)
                    if (std::holds_alternative<DrawImage>(op))
                        out.push_back(op);
                return describe(out);
            };
            EXPECT_EQ(images(ops), images(paintClientArea(live, fonts, {}, logicalDpi)));
        }
}

// The colour chart of `starting` keeps its six colours and outlines.
TEST(HighContrast, TheColourChartKeepsItsColours) {
    testing::FixedFonts fonts;
    LiveWindow starting(forms::starting);
    for (const SystemColours& scheme : {blackScheme(), whiteScheme()}) {
        const PaintList shown = paintClientArea(starting, fonts, scheme, logicalDpi);
        const PaintList own = paintClientArea(starting, fonts, {}, logicalDpi);
        int swatches = 0;
        for (const ControlDescription& c : forms::starting.controls) {
            if (!isSwatch(c))
                continue;
            // A swatch paints its fill, then its four edges.
            const Rect box = pixelBox(c, logicalDpi);
            std::size_t at = 0;
            while (at < own.size() && !(std::holds_alternative<FillRect>(own[at]) &&
                                        std::get<FillRect>(own[at]).rect == box))
                ++at;
            ASSERT_LT(at + 4, own.size()) << c.name;
            EXPECT_EQ(std::get<FillRect>(shown[at]).colour, *c.backColor) << c.name;
            // An outline of its own colour keeps it; one that names none
            // takes the desktop's text colour, as it always does.
            const Colour edge = c.borderColor.value_or(scheme.windowText);
            for (std::size_t k = at + 1; k < at + 5; ++k)
                EXPECT_EQ(std::get<FillRect>(shown[k]).colour, edge) << c.name;
            ++swatches;
        }
        EXPECT_EQ(swatches, 6);
    }
}

// The example object's box counts as the window colour (its focus ring is
// measured against it); the box itself is never filled, and its picture
// keeps its own colours (the painter tests).
TEST(HighContrast, TheExampleObjectsBoxIsTheWindowColour) {
    for (const SystemColours& scheme : {blackScheme(), whiteScheme()})
        EXPECT_EQ(shownColour(black, ColourUse::ObjectBox, scheme), scheme.window);
}

// The ring is the highlight colour wherever that stands out by 3:1; a
// highlight too close to what it meets gives way to black or white there.
TEST(HighContrast, TheFocusRingTakesTheHighlight) {
    struct Case {
        SystemColours scheme;
        Colour face, window, outer, inner;
    };
    SystemColours dull = blackScheme();
    dull.highlight = Colour{0x00800080}; // purple: 2.2:1 on black
    const Case cases[] = {
        {blackScheme(), black, black, blackScheme().highlight, blackScheme().highlight},
        {whiteScheme(), white, white, whiteScheme().highlight, whiteScheme().highlight},
        {dull, black, black, white, white},
        {dull, white, black, white, dull.highlight},
    };
    for (const Case& c : cases) {
        const FocusCue cue = focusCue(c.face, c.window, c.scheme);
        EXPECT_EQ(cue.outer, c.outer) << std::hex << cue.outer.bgr;
        EXPECT_EQ(cue.inner, c.inner) << std::hex << cue.inner.bgr;
        EXPECT_GE(contrastRatio(cue.outer, c.window), 3.0);
        EXPECT_GE(contrastRatio(cue.inner, c.face), 3.0);
    }
    // Without high contrast the program's own ring.
    SystemColours off = blackScheme();
    off.highContrast = false;
    EXPECT_EQ(focusCue(Colour{0x00EFEFEF}, black, off).outer.rgb(), 0x1C71D8u);
}

// A palette is a high-contrast scheme when its window is black or white and
// its text and its buttons' text both reach 15:1 on what they lie on; the
// desktops' usual light and dark schemes, and the toolkit's own, are not.
TEST(HighContrast, HighContrastSchemesAreToldFromTheUsualOnes) {
    const auto scheme = [](std::uint32_t window, std::uint32_t text, std::uint32_t face,
                           std::uint32_t faceText) {
        const auto bgr = [](std::uint32_t rgb) {
            return Colour{(rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16};
        };
        SystemColours c;
        c.window = bgr(window);
        c.windowText = bgr(text);
        c.buttonFace = bgr(face);
        c.buttonText = bgr(faceText);
        return c;
    };
    struct Case {
        const char* name;
        SystemColours colours;
        bool high;
    };
    const Case cases[] = {
        {"black", scheme(0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF), true},
        {"white", scheme(0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000), true},
        {"Breeze", scheme(0xEFF0F1, 0x232629, 0xFCFCFC, 0x232629), false},
        {"Breeze Dark", scheme(0x202326, 0xFCFCFC, 0x292C30, 0xFCFCFC), false},
        {"Adwaita", scheme(0xF6F5F4, 0x2E3436, 0xF6F5F4, 0x2E3436), false},
        {"Fusion", scheme(0xEFEFEF, 0x000000, 0xEFEFEF, 0x000000), false},
        {"yellow on black", scheme(0x000000, 0xFFFF00, 0x000000, 0xFFFF00), true},
        {"white, grey buttons", scheme(0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHighContrastScheme(c.colours), c.high) << c.name;
}

} // namespace
} // namespace quillora::ui
