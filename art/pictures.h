#pragma once

#include <cstdint>
#include <span>

namespace quillora::art {

// The program's own images. The build reads each from its file in art/ and
// builds it into the program as an array of pixels, so nothing is read from
// disk or decoded at run time.
enum class PictureId : std::uint8_t {
    None,
    QuestionIcon, // question balloon: Form1, Form2 and the program itself
    InfoIcon,     // information balloon: the six lesson windows
    Banner,       // 300 x 50, Image1 on Form1 and Form2
    Logo,         // 172 x 142, Image2 on Form1
    WebPageIcon,  // 32 x 32 with mask, drawn inside the example objects
};

// An image: width x height pixels, row by row from the top, each pixel
// 0xAARRGGBB premultiplied. Alpha is 255 where the image is opaque; a
// transparent pixel is 0.
struct Image {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// An icon as drawn through its mask: for every pixel the AND-mask bit and the
// XOR colour, so a painter can combine it with what lies behind exactly as
// the desktop does (AND first, then XOR).
struct MaskedImage {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> andMask;    // one byte per pixel, 0 or 1, top row first
    std::span<const std::uint32_t> xorColour; // 0x00RRGGBB per pixel, top row first
};

// The picture of an Image control or the big image of an icon.
const Image& image(PictureId id);

// The small (16 x 16) image of an icon; for pictures the same as image().
const Image& smallImage(PictureId id);

// The web-page icon with its mask, for the example objects.
const MaskedImage& webPageIcon();

} // namespace quillora::art
