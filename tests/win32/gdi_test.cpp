// GDI fonts and the paint executor on a real device context: the fonts the
// descriptions name, text measured as it is drawn, clipping, pictures and
// the masked icon, read back pixel by pixel.
#include "art/pictures.h"
#include "platform/win32/gdi_fonts.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/icons.h"
#include "tests/win32/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quillora;
using quillora::testing::Surface;

TEST(GdiFonts, DescribedFontsGetTheBitmapFaceCells) {
    // "MS Sans Serif" at 8.25, 9.75 and 12 points has 13, 16 and 20 pixel
    // cells at 96 dpi; bold is simulated on the same cells.
    struct Case {
        int centipoints;
        bool bold;
        int cell;
    };
    win32::GdiFonts fonts(96);
    for (const Case c :
         {Case{825, false, 13}, Case{975, false, 16}, Case{975, true, 16}, Case{1200, false, 20}}) {
        SCOPED_TRACE(c.centipoints);
        const win32::GdiFont& f = fonts.get({"MS Sans Serif", c.centipoints, c.bold});
        EXPECT_EQ(f.lineHeight(), c.cell);
        EXPECT_EQ(f.faceChosen(), L"MS Sans Serif");
    }
    // Where a face is missing GDI chooses the closest one; here the font
    // substitutes of the desktop make the OCR-A face stand in for "OCR A
    // Extended", under the name asked for.
    const ui::Caption sample = "Links (text links, image links)";
    EXPECT_EQ(fonts.get({"OCR A Extended", 1575, false}).advance(sample),
              fonts.get({"OCRA", 1575, false}).advance(sample));
}

TEST(GdiFonts, TextIsDrawnWithinTheWidthItMeasures) {
    win32::GdiFonts fonts(96);
    const ui::Caption samples[] = {"Starting (HTML, head, titel, body)", "W", "l", "homepage1.html",
                                   "Version 1.0.0"};
    for (const ui::Font font :
         {ui::defaultFont, ui::Font{"MS Sans Serif", 975, true},
          ui::Font{"MS Sans Serif", 1200, false}, ui::Font{"OCR A Extended", 1575, false}}) {
        for (const ui::Caption text : samples) {
            SCOPED_TRACE(std::string(font.face) + " " + std::to_string(font.centipoints) +
                         (font.bold ? " bold: " : ": ") + std::string(text.bytes()));
            const int advance = fonts.get(font).advance(text);
            Surface s(advance + 20, 40);
            const ui::Rect all{0, 0, s.width(), s.height()};
            win32::execute(
                s.dc(),
                {ui::FillRect{all, ui::white}, ui::TextLine{{0, 0}, all, text, font, ui::black}},
                fonts);
            int rightmost = -1;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    if (s.at(x, y) != 0xFFFFFF && x > rightmost)
                        rightmost = x;
            // Every inked pixel lies inside the measured width, and the
            // last glyph reaches near its end.
            EXPECT_LT(rightmost, advance);
            EXPECT_GE(rightmost, advance - fonts.get(font).lineHeight() / 2);
        }
    }
}

// A caption's bytes above 0x7F are Windows-1252 and are drawn and measured
// as their characters: the text lesson's ellipsis (0x85) as U+2026, not as
// the control code of the same number.
TEST(GdiPainter, HighBytesAreDrawnAsTheirCharacters) {
    win32::GdiFonts fonts(96);
    const win32::GdiFont& font = fonts.get(ui::defaultFont);
    const std::wstring expected = L"Canada\u2026And";
    const ui::Rect all{0, 0, 120, 30};
    Surface drawn(all.width, all.height), reference(all.width, all.height);
    win32::execute(drawn.dc(),
                   {ui::FillRect{all, ui::white}, ui::TextLine{{4, 4},
                                                               all,
                                                               "Canada\x85"
                                                               "And",
                                                               ui::defaultFont,
                                                               ui::black}},
                   fonts);
    win32::execute(reference.dc(), {ui::FillRect{all, ui::white}}, fonts);
    const HGDIOBJ previous = SelectObject(reference.dc(), font.handle());
    SetTextColor(reference.dc(), RGB(0, 0, 0));
    SetBkMode(reference.dc(), TRANSPARENT);
    SetTextAlign(reference.dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(reference.dc(), 4, 4, expected.data(), static_cast<int>(expected.size()));
    SIZE size{};
    GetTextExtentPoint32W(reference.dc(), expected.data(), static_cast<int>(expected.size()),
                          &size);
    SelectObject(reference.dc(), previous);
    EXPECT_EQ(font.advance("Canada\x85"
                           "And"),
              size.cx);
    int differing = 0;
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x)
            differing += drawn.at(x, y) != reference.at(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(GdiPainter, TextIsCutAtItsBox) {
    win32::GdiFonts fonts(96);
    Surface s(120, 30);
    const ui::Rect clip{10, 5, 30, 8};
    win32::execute(s.dc(),
                   {ui::FillRect{{0, 0, 120, 30}, ui::black},
                    ui::TextLine{{10, 5}, clip, "WWWWWWWWWWWW", ui::defaultFont, ui::white}},
                   fonts);
    int inside = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const bool in = x >= clip.x && x < clip.right() && y >= clip.y && y < clip.bottom();
            if (s.at(x, y) != 0) {
                EXPECT_TRUE(in) << x << "," << y;
                ++inside;
            }
        }
    EXPECT_GT(inside, 0);
}

TEST(GdiPainter, PicturesAreCopiedPixelForPixelAndCut) {
    win32::GdiFonts fonts(96);
    const art::Image& banner = art::image(art::PictureId::Banner);
    Surface s(320, 70);
    const ui::Rect clip{5, 7, 200, 40}; // cuts the right and the bottom
    win32::execute(s.dc(),
                   {ui::FillRect{{0, 0, 320, 70}, ui::Colour{0x00123456}},
                    ui::DrawImage{{5, 7}, clip, art::PictureId::Banner}},
                   fonts);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const bool in = x >= clip.x && x < clip.right() && y >= clip.y && y < clip.bottom();
            const std::uint32_t want = in ? banner.at(x - 5, y - 7) & 0xFFFFFF : 0x563412;
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
}

TEST(GdiPainter, MaskedIconIsCombinedByAndThenXor) {
    win32::GdiFonts fonts(96);
    const art::MaskedImage& icon = art::webPageIcon();
    Surface s(40, 40);
    const std::uint32_t background = 0x3366CC; // 0xRRGGBB
    win32::execute(s.dc(),
                   {ui::FillRect{{0, 0, 40, 40}, ui::Colour{0x00CC6633}},
                    ui::DrawMaskedIcon{{4, 4}, {0, 0, 30, 40}}},
                   fonts);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const auto i = static_cast<std::size_t>(y * icon.width + x);
            const std::uint32_t mask = icon.andMask[i] ? 0xFFFFFF : 0;
            std::uint32_t want = (background & mask) ^ (icon.xorColour[i] & 0xFFFFFF);
            if (x + 4 >= 30)
                want = background; // beyond the clip
            ASSERT_EQ(s.at(x + 4, y + 4), want) << x << "," << y;
        }
}

} // namespace

namespace {

// The program file's icon, as Explorer picks an image from it: the 16 and
// 32 pixel images the windows show, and large ones for its bigger views.
TEST(ProgramIcon, HoldsImagesForEveryViewOfExplorer) {
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(QUILLORA_PROGRAM_ICON),
                                      MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, found)));
    ASSERT_NE(group, nullptr);
    // A group directory: six bytes, then fourteen a picture; width 0 is 256.
    const int count = group[4] | group[5] << 8;
    std::vector<std::pair<int, int>> sizes; // pixels, bits per pixel
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = group + 6 + 14 * i;
        const int bits = entry[6] | entry[7] << 8;
        sizes.emplace_back(entry[0] ? entry[0] : 256, bits);
    }
    // 32 and 16 pixels in 16 colours, 48 and 256 in true colour.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{32, 4}, {16, 4}, {48, 32}, {256, 32}}));
}

} // namespace
