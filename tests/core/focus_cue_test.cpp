#include "ui/focus_cue.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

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

// The cue's paint laid on a grid of pixels, one letter a pixel: 'o' for the
// outer colour, 'i' for the inner one, '.' where the control shows through.
std::vector<std::string> rasterise(const PaintList& ops, const FocusCue& cue, int width,
                                   int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '.'));
    for (const PaintOp& op : ops) {
        const auto& fill = std::get<FillRect>(op);
        for (int y = fill.rect.y; y < fill.rect.bottom(); ++y)
            for (int x = fill.rect.x; x < fill.rect.right(); ++x) {
                char& pixel = rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
                EXPECT_EQ(pixel, '.') << "painted twice at " << x << "," << y;
                pixel = fill.colour == cue.outer ? 'o' : 'i';
            }
    }
    return rows;
}

TEST(FocusCue, TwoPixelRingsAlongTheEdges) {
    const FocusCue one{Colour{0x00D8711C}, Colour{0x00D8711C}, 2};
    EXPECT_EQ(rasterise(focusCuePaint({0, 0, 7, 6}, one), one, 7, 6),
              (std::vector<std::string>{"ooooooo", "ooooooo", "oo...oo", "oo...oo", "ooooooo",
                                        "ooooooo"}));
    const FocusCue two{white, black, 2};
    EXPECT_EQ(rasterise(focusCuePaint({0, 0, 9, 8}, two), two, 9, 8),
              (std::vector<std::string>{"ooooooooo", "ooooooooo", "ooiiiiioo", "ooiiiiioo",
                                        "ooiiiiioo", "ooiiiiioo", "ooooooooo", "ooooooooo"}));
    // Where the box lies on the surface; a box too small for a ring gets none.
    const PaintList moved = focusCuePaint({3, 4, 5, 5}, one);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(std::get<FillRect>(moved.front()).rect, (Rect{3, 4, 5, 2}));
    EXPECT_TRUE(focusCuePaint({0, 0, 3, 10}, one).empty());
}

// The cue follows the program's last input, whatever window it went to:
// each step is an input or a move of the focus, then whether the focused
// control shows the cue and whether that changed.
TEST(FocusCueRule, FollowsTheLastInputOfTheWholeProgram) {
    struct Step {
        const char* what;
        std::variant<InputKind, FocusReason> event;
        bool shown;
        bool changed;
    };
    const std::vector<Step> steps = {
        {"a window opens at start-up", FocusReason::Program, false, false},
        {"Return opens the next window", InputKind::Keyboard, true, true},
        {"its first control takes the focus", FocusReason::Program, true, false},
        {"another key", InputKind::Keyboard, true, false},
        {"a click", InputKind::Pointer, false, true},
        {"the focus comes with the click", FocusReason::Pointer, false, false},
        {"the window is activated again", FocusReason::Program, false, false},
        {"Tab, as a move of the focus alone", FocusReason::Keyboard, true, true},
        {"a click brings the focus without a press", FocusReason::Pointer, false, true},
    };
    FocusCueRule rule;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool changed = std::visit(
            [&](auto e) {
                if constexpr (std::is_same_v<decltype(e), InputKind>)
                    return rule.input(e);
                else
                    return rule.focusMoved(e);
            },
            step.event);
        EXPECT_EQ(rule.shown(), step.shown);
        EXPECT_EQ(changed, step.changed);
    }
}

} // namespace
} // namespace quillora::ui
