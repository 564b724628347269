// The pictures as built into the program: what each one shows, checked
// where a wrong drawing or a wrong reading of its file would show.

#include "art/pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using quillora::art::image;
using quillora::art::Image;
using quillora::art::PictureId;
using quillora::art::smallImage;

constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF,
                        kRed = 0xFFFF0000, kDarkRed = 0xFFB30000, kOrange = 0xFFFFB300,
                        kYellow = 0xFFFFFF00, kOlive = 0xFFA0A000, kLightOlive = 0xFFC0C000,
                        kGrey = 0xFF808080, kSilver = 0xFFC0C0C0;

std::set<std::uint32_t> coloursOf(const Image& img) {
    return {img.pixels.begin(), img.pixels.end()};
}

TEST(Pictures, HaveTheirSizes) {
    struct Case {
        PictureId id;
        int width, height, smallSide;
    };
    for (const Case c :
         {Case{PictureId::QuestionIcon, 32, 32, 16}, Case{PictureId::InfoIcon, 32, 32, 16},
          Case{PictureId::WebPageIcon, 32, 32, 16}, Case{PictureId::Banner, 300, 50, 300},
          Case{PictureId::Logo, 172, 142, 172}}) {
        SCOPED_TRACE(static_cast<int>(c.id));
        const Image& big = image(c.id);
        EXPECT_EQ(big.width, c.width);
        EXPECT_EQ(big.height, c.height);
        EXPECT_EQ(big.pixels.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(smallImage(c.id).width, c.smallSide);
    }
    EXPECT_EQ(image(PictureId::None).pixels.size(), 0u);
}

TEST(Banner, HasTwentyFourOpaqueColoursOnBlack) {
    const Image& b = image(PictureId::Banner);
    const auto colours = coloursOf(b);
    EXPECT_EQ(colours.size(), 24u);
    for (std::uint32_t c : colours)
        EXPECT_EQ(c >> 24, 0xFFu) << std::hex << c;
    for (std::uint32_t named : {kBlack, kRed, kDarkRed, kOrange, kYellow})
        EXPECT_TRUE(colours.contains(named)) << std::hex << named;

    // Outside the badge (x 13 to 283, y 3 to 46) everything is black, so the
    // picture shows no edge against the black windows.
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (x < 13 || x > 283 || y < 3 || y > 46) {
                ASSERT_EQ(b.at(x, y), kBlack) << x << "," << y;
            }
}

TEST(Banner, ShowsABadgeWithARedRimAndDarkRedFill) {
    const Image& b = image(PictureId::Banner);
    // The rim at the left and right ends and at the bottom, the fill below the
    // lettering; a swapped byte order would turn these blue.
    EXPECT_EQ(b.at(14, 25), kRed);
    EXPECT_EQ(b.at(282, 25), kRed);
    EXPECT_EQ(b.at(148, 45), kRed);
    EXPECT_EQ(b.at(148, 40), kDarkRed);
    EXPECT_EQ(b.at(40, 25), kDarkRed);
    // A black gap separates the rim from the fill along the top.
    EXPECT_EQ(b.at(148, 6), kBlack);
    EXPECT_EQ(b.at(148, 4), kRed);
}

TEST(Banner, TitleIsRedAtFirstThenOrangeAndYellow) {
    const Image& b = image(PictureId::Banner);
    int orangeLeft = b.width, orangeRight = -1, top = b.height, bottom = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (const std::uint32_t c = b.at(x, y); c == kOrange || c == kYellow) {
                orangeLeft = std::min(orangeLeft, x);
                orangeRight = std::max(orangeRight, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The orange-yellow part starts about a third of the way along the
    // lettering (x 48 to 260) and runs to its end.
    EXPECT_GT(orangeLeft, 110);
    EXPECT_LT(orangeLeft, 140);
    EXPECT_GE(orangeRight, 255);
    EXPECT_LE(orangeRight, 261);
    EXPECT_GE(top, 11);
    EXPECT_LE(top, 13);
    EXPECT_LE(bottom, 33);
    EXPECT_GE(bottom, 30);
    // The red part: bright red inside the lettering's box left of the
    // orange, which the badge's fill alone would not give.
    int redInTitle = 0;
    for (int y = 12; y <= 32; ++y)
        for (int x = 48; x < orangeLeft; ++x)
            redInTitle += b.at(x, y) == kRed ? 1 : 0;
    EXPECT_GT(redInTitle, 150);
}

TEST(Logo, UsesOnlyBlackAndTheTwoOlivesAndIsOpaque) {
    const Image& l = image(PictureId::Logo);
    EXPECT_EQ(coloursOf(l), (std::set<std::uint32_t>{kBlack, kOlive, kLightOlive}));
}

TEST(Logo, ShowsTheBarrelBadge) {
    const Image& l = image(PictureId::Logo);
    struct Spot {
        int x, y;
        std::uint32_t colour;
    };
    for (const Spot s : {
             Spot{1, 70, kBlack},   // left of the badge
             Spot{166, 70, kBlack}, // right of it
             Spot{84, 6, kBlack},   // above it
             Spot{84, 135, kBlack}, // below it
             Spot{2, 70, kOlive},   // the band spans the full width
             Spot{165, 70, kOlive},
             Spot{3, 40, kOlive},        // two olive pixels at the end of each bar
             Spot{84, 40, kBlack},       // the upper bar
             Spot{84, 100, kBlack},      // the lower bar
             Spot{84, 34, kOlive},       // olive above the upper bar
             Spot{30, 25, kLightOlive},  // the upper cap
             Spot{84, 20, kOlive},       // its spindle
             Spot{30, 118, kLightOlive}, // the lower cap
             Spot{84, 122, kOlive},
             Spot{8, 8, kBlack}, // the caps narrow towards the top and bottom
             Spot{8, 133, kBlack},
         }) {
        EXPECT_EQ(l.at(s.x, s.y), s.colour) << s.x << "," << s.y;
    }
    // The brand name puts black between the bars, in the band's middle.
    int black = 0;
    for (int y = 50; y < 93; ++y)
        for (int x = 4; x < 164; ++x)
            black += l.at(x, y) == kBlack ? 1 : 0;
    EXPECT_GT(black, 1000);
}

// The balloons at both sizes: the same pixels everywhere except the glyph.
class Balloons : public testing::TestWithParam<bool> {
  protected:
    const Image& question() const {
        return GetParam() ? smallImage(PictureId::QuestionIcon) : image(PictureId::QuestionIcon);
    }
    const Image& info() const {
        return GetParam() ? smallImage(PictureId::InfoIcon) : image(PictureId::InfoIcon);
    }
};

TEST_P(Balloons, DifferOnlyInTheBlueGlyph) {
    const Image &q = question(), &i = info();
    ASSERT_EQ(q.width, i.width);
    int differing = 0;
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) {
            const std::uint32_t a = q.at(x, y), b = i.at(x, y);
            if (a == b)
                continue;
            ++differing;
            EXPECT_TRUE((a == kBlue && b == kWhite) || (a == kWhite && b == kBlue))
                << x << "," << y << std::hex << " " << a << " " << b;
        }
    EXPECT_GT(differing, 0);
}

TEST_P(Balloons, AreWhiteWithOutlineAndShadowOnTransparency) {
    for (const Image* img : {&question(), &info()}) {
        const int n = img->width;
        // The corners lie outside the round balloon.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{n - 1, 0}, std::pair{0, n - 1}})
            EXPECT_EQ(img->at(x, y) >> 24, 0u) << x << "," << y;
        const auto colours = coloursOf(*img);
        for (std::uint32_t c : {kWhite, kBlack, kGrey, kBlue})
            EXPECT_TRUE(colours.contains(c)) << std::hex << c;
        // The upper-left edge is grey, the lower right black, the shadow
        // grey beyond it.
        EXPECT_EQ(img->at(n / 2, 0), kGrey);
        const int mid = n * 13 / 32;
        int x = n - 1;
        while (x > 0 && img->at(x, mid) >> 24 == 0)
            --x;
        EXPECT_EQ(img->at(x, mid), kGrey) << "shadow at the right";
        while (x > 0 && img->at(x, mid) == kGrey)
            --x;
        EXPECT_EQ(img->at(x, mid), kBlack) << "outline at the right";
    }
    if (!GetParam()) {
        EXPECT_TRUE(coloursOf(question()).contains(kSilver));
    }
}

// The glyphs' blue ink: about fifteen pixels high in the large image; the
// question mark's dot stands apart below it, the "i" has its dot on top.
TEST_P(Balloons, GlyphsHaveTheirHeightAndSeparateDots) {
    for (const Image* img : {&question(), &info()}) {
        std::vector<int> rows;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x)
                if (img->at(x, y) == kBlue) {
                    rows.push_back(y);
                    break;
                }
        ASSERT_FALSE(rows.empty());
        const int height = rows.back() - rows.front() + 1;
        if (GetParam()) {
            EXPECT_GE(height, 6);
            EXPECT_LE(height, 9);
        } else {
            EXPECT_GE(height, 14);
            EXPECT_LE(height, 16);
        }
        EXPECT_LT(rows.size(), static_cast<std::size_t>(height)) << "no gap above the dot";
    }
}

INSTANTIATE_TEST_SUITE_P(LargeAndSmall, Balloons, testing::Bool(),
                         [](const auto& row) { return row.param ? "small" : "large"; });

TEST(WebPageIcon, MaskLeavesTheBackgroundWhereItIsSet) {
    const auto& m = quillora::art::webPageIcon();
    ASSERT_EQ(m.width, 32);
    ASSERT_EQ(m.height, 32);
    ASSERT_EQ(m.andMask.size(), 32u * 32u);
    ASSERT_EQ(m.xorColour.size(), 32u * 32u);
    std::set<std::uint32_t> shown;
    int clear = 0;
    for (std::size_t i = 0; i < m.andMask.size(); ++i) {
        ASSERT_LE(m.andMask[i], 1);
        ASSERT_LE(m.xorColour[i], 0xFFFFFFu);
        if (m.andMask[i] == 1) {
            ++clear;
            EXPECT_EQ(m.xorColour[i], 0u); // XOR with black changes nothing
        } else {
            shown.insert(m.xorColour[i]);
        }
    }
    EXPECT_GT(clear, 100);
    EXPECT_EQ(m.andMask[0], 1);                      // top-left corner, left of the sheet
    EXPECT_EQ(m.andMask[31 * 32 + 31], 1);           // bottom-right, below the sheet
    EXPECT_EQ(m.xorColour[10 * 32 + 20], 0xFFFFFFu); // the sheet is white
    EXPECT_TRUE(shown.contains(0x0000FF)) << "the globe is blue";
    // The globe crosses the sheet's left edge: blue on both sides of it.
    EXPECT_EQ(m.xorColour[19 * 32 + 5], 0x0000FFu);
    EXPECT_EQ(m.xorColour[19 * 32 + 12], 0x0000FFu);
}

} // namespace
