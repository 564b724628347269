#pragma once

#include <string_view>

namespace quillora::ui {

// A font as a description names it. Sizes are in hundredths of a point, so
// 9.75 pt is 975 and every size the program uses is exact.
struct Font {
    std::string_view face = "MS Sans Serif";
    int centipoints = 825;
    bool bold = false;

    // Character height in pixels at the given resolution (points * dpi / 72,
    // rounded to the nearest pixel).
    constexpr int pixelHeight(int dpi) const { return (centipoints * dpi + 3600) / 7200; }
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

// The font of every control that sets none.
inline constexpr Font defaultFont{};

} // namespace quillora::ui
