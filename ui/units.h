#pragma once

namespace quillora::ui {

// Descriptions measure in twips, 1/1440 inch. Every conversion to pixels
// takes the resolution it lays out for: a toolkit that scales to device
// pixels itself (Qt) lays out at logicalDpi, 96 to the inch; a platform that
// does not (Win32) passes the screen's own, 120 or 144 on denser screens.
inline constexpr int twipsPerInch = 1440;
inline constexpr int logicalDpi = 96;

// At 96 dpi 15 twips make a pixel, at 120 dpi 12, at 144 dpi 10.
constexpr int twipsToPixels(int twips, int dpi) { return twips * dpi / twipsPerInch; }

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// A box in pixels: left, top, width, height.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quillora::ui
