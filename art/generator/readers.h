#pragma once

// Readers for the three kinds of file the program's pictures are kept in,
// used by the build to turn them into pixel arrays. Each gives the pixels
// row by row from the top, premultiplied 0xAARRGGBB (alpha 0 or 255, so a
// transparent pixel is 0), and throws std::runtime_error for a file it
// cannot read: the build stops there.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quillora::artgen {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    // Icons only: the AND mask (1 where the background stays) and the XOR
    // colour (0x00RRGGBB) of every pixel, as the desktop combines them.
    std::vector<std::uint8_t> andMask;
    std::vector<std::uint32_t> xorColour;
};

// The first image of a GIF file, through giflib; the transparent entry of
// its graphic control, if any, gives transparent pixels.
Pixels readGif(const std::filesystem::path& file);

// A 24-bit uncompressed bitmap, bottom-up or top-down; every pixel opaque.
Pixels readBmp(const std::filesystem::path& file);

// The 4-bit image of the given side from an icon file.
Pixels readIco(const std::filesystem::path& file, int side);

} // namespace quillora::artgen
