#include "ui/focus_cue.h"

#include <gtest/gtest.h>

namespace quillora::ui {
namespace {

TEST(ContrastRatio, MeasuresAsTheGuidelinesDo) {
    struct Case {
        Colour a, b;
        double ratio;
    };
    const Case cases[] = {
        {black, white, 21.0},
        {white, white, 1.0},
        {Colour{0x00767676}, white, 4.54}, // the lightest grey that reads on white
        {red, black, 5.25},
        {blue, black, 2.44},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a.bgr;
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
}

// Whatever the desktop's button face, both rings stand out by 3:1 from what
// they meet: the outer one from the window, the inner one from the face.
TEST(FocusCue, StandsOutFromTheFaceAndTheWindow) {
    const Colour faces[] = {
        Colour{0x00EFEFEF}, white, black, Colour{0x00303030}, Colour{0x00D8711C},
        Colour{0x00808080}, yellow};
    for (const Colour face : faces)
        for (const Colour window : {black, white}) {
            const FocusCue cue = focusCue(face, window);
            EXPECT_GE(contrastRatio(cue.outer, window), 3.0) << std::hex << face.bgr;
            EXPECT_GE(contrastRatio(cue.inner, face), 3.0) << std::hex << face.bgr;
            EXPECT_GE(cue.width, 2);
        }
}

// On the usual light face and the program's black windows one blue ring does.
TEST(FocusCue, OneColourWhereOneIsEnough) {
    const FocusCue cue = focusCue(Colour{0x00EFEFEF}, black);
    EXPECT_EQ(cue.outer, cue.inner);
    EXPECT_EQ(cue.outer.rgb(), 0x1C71D8u);
}

} // namespace
} // namespace quillora::ui
