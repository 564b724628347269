// Layout at the screen's resolution: at 96 dpi 15 twips make a pixel, at 120
// dpi 12 and at 144 dpi 10, so every box and font is 1.25 or 1.5 times its
// 96-dpi size.
#include "forms/forms.h"
#include "tests/support/fake_fonts.h"
#include "ui/example_object.h"
#include "ui/live_window.h"
#include "ui/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillora::ui {
namespace {

struct ResolutionCase {
    int dpi;
    int twipsPerPixel;
    Rect label;     // the 1440 x 720 twips label at (2880, 1440)
    Rect line;      // a 2-pixel horizontal line from (1440, 1440) to (2880, 1440)
    Rect form1;     // the welcome window's client area, 8340 x 6720 twips at (1140, 1800)
    int heights[3]; // 8.25, 9.75 and 12 pt
    Rect picture;   // the example object's standard picture, 1365 x 765 twips
    int iconX;      // where its icon starts
};

class AtResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(AtResolution, BoxesAndFontsScaleWithTheDpi) {
    const ResolutionCase& c = GetParam();
    EXPECT_EQ(twipsToPixels(c.twipsPerPixel, c.dpi), 1);
    EXPECT_EQ(twipsToPixels(c.twipsPerPixel - 1, c.dpi), 0);

    constexpr ControlDescription labelRow = label("L", 2880, 1440, 1440, 720, "text");
    constexpr ControlDescription lineRow = line("Line", 1440, 1440, 2880, 1440, BorderWidth{2});
    EXPECT_EQ(pixelBox(labelRow, c.dpi), c.label);
    EXPECT_EQ(pixelBox(lineRow, c.dpi), c.line);
    EXPECT_EQ(pixelBox(forms::form1, c.dpi), c.form1);

    const int centipoints[] = {825, 975, 1200};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((Font{"MS Sans Serif", centipoints[i], false}.pixelHeight(c.dpi)), c.heights[i])
            << centipoints[i];
}

// The paint lists use the same boxes: the background covers the client area
// at the resolution, every label's text is cut to its box at it, and the
// example object's picture has its natural size at it.
TEST_P(AtResolution, PaintListsAreLaidOutAtTheDpi) {
    const ResolutionCase& c = GetParam();
    testing::FixedFonts fonts(c.dpi);
    const LiveWindow form1(forms::form1);
    const PaintList ops = paintClientArea(form1, fonts, {}, c.dpi);
    EXPECT_EQ(std::get<FillRect>(ops.front()).rect, (Rect{0, 0, c.form1.width, c.form1.height}));
    const std::size_t active = *form1.find("active");
    const Rect activeBox = pixelBox(forms::form1.controls[active], c.dpi);
    int activeLines = 0;
    for (const PaintOp& op : ops)
        if (const auto* t = std::get_if<TextLine>(&op); t && t->clip == activeBox)
            ++activeLines;
    EXPECT_GT(activeLines, 1);

    const ExamplePage page{"homepage.html", ""};
    const PaintList object = paintExampleObject(page, 500, 500, fonts, c.dpi);
    EXPECT_EQ(std::get<DrawMaskedIcon>(object[0]).clip, c.picture);
    EXPECT_EQ(std::get<DrawMaskedIcon>(object[0]).origin.x, c.iconX);
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtResolution,
                         ::testing::Values(ResolutionCase{96,
                                                          15,
                                                          {192, 96, 96, 48},
                                                          {96, 95, 97, 2},
                                                          {76, 120, 556, 448},
                                                          {11, 13, 16},
                                                          {0, 0, 91, 51},
                                                          29},
                                           ResolutionCase{120,
                                                          12,
                                                          {240, 120, 120, 60},
                                                          {120, 119, 121, 2},
                                                          {95, 150, 695, 560},
                                                          {14, 16, 20},
                                                          {0, 0, 113, 63},
                                                          36},
                                           ResolutionCase{144,
                                                          10,
                                                          {288, 144, 144, 72},
                                                          {144, 143, 145, 2},
                                                          {114, 180, 834, 672},
                                                          {17, 20, 24},
                                                          {0, 0, 136, 76},
                                                          43}),
                         [](const auto& row) { return std::to_string(row.param.dpi) + "dpi"; });

} // namespace
} // namespace quillora::ui
