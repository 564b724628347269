// Windows and notices that stay on the screen's available area.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillora::ui {

// Lets GoogleTest print a failed Rect as "4,24 632x484" instead of raw bytes. It has to stay
// outside the unnamed namespace, because argument-dependent lookup searches the namespace of Rect
// and would not find it there.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
}

namespace {

// Left 4, top 24, and 4 each for right and bottom. On a 1024x768 area this leaves an inner
// rectangle of at most 1016x740.
constexpr FrameMargins frame{4, 24, 4, 4};

// Rectangles are given without the frame, yet the frame must fit on the area too. Past the bottom,
// y becomes 512 - 4 - 467 = 41. When the size does not fit, the left and top edges win and the
// rest is cut: 640 - 8 = 632 wide. Sizes stop at zero, as 6 - 8 would be negative.
TEST(FitToScreen, MovesOrCutsOnlyWhatWouldLeaveTheAvailableArea) {
    const struct {
        const char* name;
        Rect inner;
        Rect available;
        Rect placed;
    } cases[] = {
        {"the welcome window at 1x on 1024x768 stays",
         {76, 100, 556, 468},
         {0, 0, 1024, 768},
         {76, 100, 556, 468}},
        {"a frame touching every edge stays",
         {4, 24, 1016, 740},
         {0, 0, 1024, 768},
         {4, 24, 1016, 740}},
        {"a panel at the top: the title bar comes below it",
         {76, 10, 556, 468},
         {0, 30, 1024, 738},
         {76, 54, 556, 468}},
        {"past the bottom: moved up, size kept",
         {76, 222, 556, 467},
         {0, 0, 640, 512},
         {76, 41, 556, 467}},
        {"past the right edge: moved left, size kept",
         {600, 100, 300, 200},
         {0, 0, 800, 600},
         {496, 100, 300, 200}},
        {"off the left of a second screen",
         {1000, 100, 300, 200},
         {1280, 0, 1280, 1024},
         {1284, 100, 300, 200}},
        {"taller than the area: at its top, cut to it",
         {76, 101, 600, 700},
         {0, 0, 1280, 512},
         {76, 24, 600, 484}},
        {"larger both ways: top-left, cut to the area",
         {76, 101, 659, 667},
         {0, 0, 640, 512},
         {4, 24, 632, 484}},
        {"an area smaller than the frame leaves nothing",
         {0, 0, 100, 100},
         {0, 0, 6, 20},
         {4, 24, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitToScreen(c.inner, frame, c.available), c.placed) << c.name;
}

// Below the control is tried first, then above, then the screen's bottom edge. With the anchor at
// y 400 and 40 high, 440 + 60 passes 480, so the notice goes to 400 - 60 = 340. Sideways it is
// moved but never narrowed: a width of 700 starts at 0 and runs past the right edge.
TEST(PlaceNotice, StaysAtTheControlAndOnTheArea) {
    const Rect screen{0, 0, 640, 480};
    const struct {
        const char* name;
        Rect anchor;
        int width;
        int height;
        Rect placed;
    } cases[] = {
        {"under the control", {100, 100, 50, 40}, 300, 60, {100, 140, 300, 60}},
        {"no room below: above", {100, 400, 50, 40}, 300, 60, {100, 340, 300, 60}},
        {"no room either way: the bottom edge", {100, 20, 50, 440}, 300, 60, {100, 420, 300, 60}},
        {"past the right edge: moved left", {500, 100, 50, 40}, 300, 60, {340, 140, 300, 60}},
        {"wider than the screen: its left edge", {500, 100, 50, 40}, 700, 60, {0, 140, 700, 60}},
        {"a control partly off the left", {-30, 100, 50, 40}, 300, 60, {0, 140, 300, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeNotice(c.anchor, c.width, c.height, screen), c.placed) << c.name;
}

} // namespace
} // namespace quillora::ui
