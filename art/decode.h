#pragma once

// Small decoders for the three file formats the program stores its images
// in. Each reads a whole file from memory and gives its pixels row by row from
// the top as 0xAARRGGBB; data it cannot read gives an empty image.

#include <cstdint>
#include <span>
#include <vector>

namespace quillora::art {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // For icons: 1 where the AND mask is set (transparent), 0 elsewhere.
    std::vector<std::uint8_t> mask;

    bool empty() const { return pixels.empty(); }
};

// A 24-bit uncompressed bitmap file (BITMAPFILEHEADER + BITMAPINFOHEADER),
// stored bottom-up or top-down. Every pixel is opaque.
DecodedImage decodeBmp(std::span<const std::uint8_t> file);

// The image of the given width from an icon file with 4-bit images. Pixels
// where the mask is set get alpha 0.
DecodedImage decodeIco(std::span<const std::uint8_t> file, int width);

// The first image of a GIF file, drawn through its colour table; the
// transparent entry, if any, gets alpha 0.
DecodedImage decodeGif(std::span<const std::uint8_t> file);

} // namespace quillora::art
