#pragma once

// The pictures the generator draws and the file formats it stores them in.
// Everything here is plain data: an image is a grid of palette indices or of
// 0xRRGGBB colours, and a writer turns it into the bytes of one file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillora::artgen {

using Bytes = std::vector<std::uint8_t>;

// The sixteen colours of the standard Windows palette, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kWindowsPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Indices into kWindowsPalette under the names the drawings use.
enum Pal : std::uint8_t {
    Black = 0,
    Navy = 4,
    Silver = 7,
    Grey = 8,
    Yellow = 11,
    Blue = 12,
    Aqua = 14,
    White = 15,
};

// One image of an icon: palette indices plus the transparency mask, both row
// by row from the top. A set mask bit means "transparent"; the index there is 0
// so that drawing AND then XOR leaves the background untouched.
struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> mask;

    explicit IconImage(int s)
        : size(s), index(static_cast<std::size_t>(s * s), Black),
          mask(static_cast<std::size_t>(s * s), 1) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y * size + x); }
    void set(int x, int y, std::uint8_t colour) {
        if (inside(x, y)) {
            index[at(x, y)] = colour;
            mask[at(x, y)] = 0;
        }
    }
};

// A true-colour image, row by row from the top, each pixel 0xRRGGBB.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A paletted image, row by row from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The question balloon's circle and tail in the units of the 32 x 32 image,
// shared by the pixel icons and the drawn larger ones.
namespace balloon {
inline constexpr double centreX = 14.5, centreY = 13.0, radius = 13.0;
inline constexpr double tailLeftX = 8.0, tailLeftY = 20.0;
inline constexpr double tailRightX = 18.5, tailRightY = 20.0;
inline constexpr double tailTipX = 19.5, tailTipY = 30.5;
} // namespace balloon

// A true-colour image with coverage, row by row from the top, four bytes a
// pixel: red, green, blue, alpha (not premultiplied).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The drawings.
enum class Glyph { Question, Info };
IconImage drawBalloon(int size, Glyph glyph);
IconImage drawWebPage(int size);
// The question balloon drawn from shapes with smoothed edges, for the
// desktop's launcher sizes, and the same shapes as an SVG document.
RgbaImage drawSmoothBalloon(int size);
std::string balloonSvg();
RgbImage drawBanner();
IndexedImage drawLogo();

// The palette that drawLogo's indices refer to: black, the two olives, then
// white (the transparent entry, which no pixel uses) and unused black entries.
inline constexpr std::array<std::uint32_t, 16> kLogoPalette = {
    0x000000, 0xA0A000, 0xC0C000, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
inline constexpr std::uint8_t kLogoTransparent = 3;

// The writers.
Bytes writeIco(const std::vector<IconImage>& images);
// An icon file with the 16-colour images first, then true-colour ones with
// their coverage (Explorer's large icons): 256 pixels as PNG, smaller ones as
// 32-bit bitmaps.
Bytes writeIco(const std::vector<IconImage>& paletted, const std::vector<RgbaImage>& trueColour);
Bytes writeBmp24(const RgbImage& image);
Bytes writeGif(const IndexedImage& image, const std::array<std::uint32_t, 16>& palette,
               std::uint8_t transparent);
Bytes writePng(const IconImage& image);
Bytes writePng(const RgbaImage& image);

} // namespace quillora::artgen
