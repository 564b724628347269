#pragma once

namespace quillora::ui {

// Descriptions measure in twips, 1/1440 inch. The windows are laid out in the
// toolkit's logical pixels, which are 96 to the inch; the toolkit scales those
// to device pixels on denser screens, so the layout itself never changes.
inline constexpr int twipsPerInch = 1440;
inline constexpr int logicalDpi = 96;

constexpr int twipsToPixels(int twips, int dpi = logicalDpi) { return twips * dpi / twipsPerInch; }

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
