#pragma once

#include <cstdint>

namespace quillora::ui {

// A colour as the descriptions write it, &H00BBGGRR&: red in the lowest byte.
struct Colour {
    std::uint32_t bgr = 0;

    constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(bgr & 0xFF); }
    constexpr std::uint8_t green() const { return static_cast<std::uint8_t>((bgr >> 8) & 0xFF); }
    constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>((bgr >> 16) & 0xFF); }
    // The same colour as 0xRRGGBB, the order toolkits and image files use.
    constexpr std::uint32_t rgb() const {
        return (std::uint32_t{red()} << 16) | (std::uint32_t{green()} << 8) | blue();
    }
    friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour black{0x00000000};
inline constexpr Colour white{0x00FFFFFF};
inline constexpr Colour yellow{0x0000FFFF};
inline constexpr Colour magenta{0x00FF00FF};
inline constexpr Colour red{0x000000FF};
inline constexpr Colour darkRed{0x000000C0};
inline constexpr Colour green{0x0000FF00};
inline constexpr Colour blue{0x00FF0000};

} // namespace quillora::ui
