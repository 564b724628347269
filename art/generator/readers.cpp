/*
 * Turns one picture file per call into a Pixels value and keeps nothing between calls. The bitmap
 * and icon readers load the whole file into a File and pick fields out by byte offset, so a
 * cut-off file or an offset past the end becomes an exception. The GIF reader leaves the parsing
 * to giflib and only maps palette indices to colours. The checks here report through fail(), which
 * puts the file's path before the reason.
 */
#include "readers.h"

#include <gif_lib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace quillora::artgen {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error(file.string() + ": " + why);
}

// A whole file, with little-endian reads that fail past its end.
class File {
  public:
    explicit File(const std::filesystem::path& path) : path_(path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            fail(path, "cannot open");
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Returns 32 bits so that the shifts in u16 and u32 work on unsigned values, even for a top
    // byte of 0x80 or more.
    std::uint32_t u8(std::size_t at) const {
        if (at >= bytes_.size())
            fail(path_, "ends early");
        return bytes_[at];
    }
    std::uint32_t u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    [[noreturn]] void bad(const std::string& why) const { fail(path_, why); }

  private:
    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
};

std::size_t area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

// Closes the handle on every way out of readGif, including a throw from fail(). A deleter cannot
// report an error, so the close result is dropped.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

} // namespace

Pixels readGif(const std::filesystem::path& file) {
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(file.c_str(), &error));
    if (!gif)
        fail(file, GifErrorString(error));
    if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
        fail(file, GifErrorString(gif->Error));
    const SavedImage& image = gif->SavedImages[0];
    // An image's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map || image.ImageDesc.Interlace)
        fail(file, "no colour table, or interlaced");
    GraphicsControlBlock control{};
    // Set beforehand because giflib leaves the block alone when the image has no graphic control;
    // the zero from the initialiser would make index 0 transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &control);
    Pixels out{image.ImageDesc.Width, image.ImageDesc.Height, {}, {}, {}};
    for (std::size_t i = 0; i < area(out.width, out.height); ++i) {
        const int index = image.RasterBits[i];
        if (index >= map->ColorCount)
            fail(file, "a pixel outside the colour table");
        const GifColorType& c = map->Colors[index];
        out.argb.push_back(index == control.TransparentColor
                               ? 0
                               : kOpaque | std::uint32_t{c.Red} << 16 |
                                     std::uint32_t{c.Green} << 8 | c.Blue);
    }
    return out;
}

Pixels readBmp(const std::filesystem::path& path) {
    const File f(path);
    if (f.u8(0) != 'B' || f.u8(1) != 'M' || f.u32(14) < 40 || f.u16(28) != 24 || f.u32(30) != 0)
        f.bad("not an uncompressed 24-bit bitmap");
    const std::size_t offset = f.u32(10);
    const int w = f.s32(18), h = f.s32(22);
    const int height = h < 0 ? -h : h;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    Pixels out{w, height, {}, {}, {}};
    for (int y = 0; y < height; ++y) {
        // A positive height means bottom-up storage: with 50 rows, y = 0 reads stored row 49. A
        // negative height means the rows are already top-down.
        const std::size_t row =
            offset + stride * static_cast<std::size_t>(h > 0 ? height - 1 - y : y);
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x) {
            const std::size_t p = row + 3 * x;
            out.argb.push_back(kOpaque | f.u8(p + 2) << 16 | f.u8(p + 1) << 8 | f.u8(p));
        }
    }
    return out;
}

Pixels readIco(const std::filesystem::path& path, int side) {
    const File f(path);
    if (f.u16(0) != 0 || f.u16(2) != 1)
        f.bad("not an icon file");
    for (std::size_t i = 0; i < f.u16(4); ++i) {
        // The directory follows a 6-byte header, 16 bytes an entry, with the width first. The
        // first entry of the right width decides: if it is not 4-bit the read fails, even if a
        // later one would fit.
        const std::size_t entry = 6 + 16 * i;
        if (f.u8(entry) != static_cast<std::uint32_t>(side))
            continue;
        const std::size_t at = f.u32(entry + 12);
        // The height in an icon's bitmap header counts the colour rows and the mask rows together,
        // so 32 pixels are stored as 64.
        if (f.s32(at + 4) != side || f.s32(at + 8) != 2 * side || f.u16(at + 14) != 4 ||
            f.u32(at + 16) != 0)
            f.bad("the image of " + std::to_string(side) + " pixels is not 4-bit");
        const std::size_t palette = at + f.u32(at);
        std::array<std::uint32_t, 16> table{};
        for (std::size_t c = 0; c < table.size(); ++c)
            table[c] = f.u8(palette + 4 * c + 2) << 16 | f.u8(palette + 4 * c + 1) << 8 |
                       f.u8(palette + 4 * c);
        const auto n = static_cast<std::size_t>(side);
        // Both strides round up to 32 bits: for 16 pixels, 8 bytes of colour and 4 of mask.
        const std::size_t xorStride = (n * 4 + 31) / 32 * 4, andStride = (n + 31) / 32 * 4;
        const std::size_t xorAt = palette + 4 * table.size(), andAt = xorAt + xorStride * n;
        Pixels out{side, side, {}, {}, {}};
        for (std::size_t y = 0; y < n; ++y) {
            const std::size_t row = n - 1 - y; // stored bottom-up
            for (std::size_t x = 0; x < n; ++x) {
                // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
                // byte 2.
                const std::uint32_t index =
                    f.u8(xorAt + xorStride * row + x / 2) >> (x % 2 ? 0 : 4);
                const std::uint32_t colour = table[index & 0x0F];
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
                const bool clear = (f.u8(andAt + andStride * row + x / 8) >> (7 - x % 8) & 1) != 0;
                out.argb.push_back(clear ? 0 : kOpaque | colour);
                out.andMask.push_back(clear ? 1 : 0);
                // Kept even where the mask is set, unlike argb, because the XOR step applies to
                // every pixel.
                out.xorColour.push_back(colour);
            }
        }
        return out;
    }
    f.bad("no image of " + std::to_string(side) + " pixels");
}

} // namespace quillora::artgen
