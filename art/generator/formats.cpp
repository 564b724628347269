// The file writers: the headers of the Windows icon and the 24-bit bitmap,
// written here, little-endian; the GIF89a through giflib and the PNGs
// through libpng.

#include "images.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillora::artgen {
namespace {

void put8(Bytes& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
void put16(Bytes& out, unsigned v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Bytes per row of a bitmap with the given bits per row, padded to 32 bits.
std::uint32_t stride(int bits) { return static_cast<std::uint32_t>((bits + 31) / 32 * 4); }

// Pixels per metre at 96 dots per inch.
constexpr std::uint32_t kPixelsPerMetre = 3780;

Bytes iconImageBytes(const IconImage& img) {
    const int n = img.size;
    const std::uint32_t xorStride = stride(n * 4);
    const std::uint32_t andStride = stride(n);
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(n));
    put32(out, static_cast<std::uint32_t>(2 * n)); // colour bitmap and mask stacked
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, (xorStride + andStride) * static_cast<std::uint32_t>(n));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (std::uint32_t rgb : kWindowsPalette) {
        put8(out, rgb);
        put8(out, rgb >> 8);
        put8(out, rgb >> 16);
        put8(out, 0);
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(xorStride, 0);
        for (int x = 0; x < n; ++x) {
            const unsigned v = img.index[img.at(x, y)] & 0x0F;
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(andStride, 0);
        for (int x = 0; x < n; ++x) {
            if (img.mask[img.at(x, y)] != 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A PNG of 8-bit RGBA pixels, row by row from the top, written by libpng
// with its default filters and zlib's default compression.
Bytes pngFile(int width, int height, const Bytes& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("libpng: ") + image.message);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("libpng: ") + image.message);
    out.resize(size);
    return out;
}

} // namespace

namespace {

// One image of an icon file: its directory entry's values and its bytes.
struct IcoEntry {
    int size;
    unsigned colours; // 0 for more than 256
    unsigned bitsPerPixel;
    Bytes body;
};

Bytes icoFile(const std::vector<IcoEntry>& entries) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IcoEntry& e : entries) {
        // 256 pixels are written as 0.
        put8(out, static_cast<unsigned>(e.size & 0xFF));
        put8(out, static_cast<unsigned>(e.size & 0xFF));
        put8(out, e.colours);
        put8(out, 0);
        put16(out, 1);
        put16(out, e.bitsPerPixel);
        put32(out, static_cast<std::uint32_t>(e.body.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(e.body.size());
    }
    for (const IcoEntry& e : entries)
        out.insert(out.end(), e.body.begin(), e.body.end());
    return out;
}

// A true-colour image as an icon holds it: a 32-bit bitmap with its
// coverage as alpha, bottom-up, and a mask set where nothing is drawn.
Bytes trueColourIconBytes(const RgbaImage& img) {
    const int n = img.width;
    const std::uint32_t andStride = stride(n);
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(n));
    put32(out, static_cast<std::uint32_t>(2 * n));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, (static_cast<std::uint32_t>(n) * 4 + andStride) * static_cast<std::uint32_t>(n));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    const auto pixel = [&](int x, int y) {
        return &img.rgba[static_cast<std::size_t>((y * n + x) * 4)];
    };
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const std::uint8_t* p = pixel(x, y);
            put8(out, p[2]);
            put8(out, p[1]);
            put8(out, p[0]);
            put8(out, p[3]);
        }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(andStride, 0);
        for (int x = 0; x < n; ++x)
            if (pixel(x, y)[3] == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

Bytes writeIco(const std::vector<IconImage>& images) { return writeIco(images, {}); }

Bytes writeIco(const std::vector<IconImage>& paletted, const std::vector<RgbaImage>& trueColour) {
    std::vector<IcoEntry> entries;
    for (const IconImage& img : paletted)
        entries.push_back({img.size, 16, 4, iconImageBytes(img)});
    for (const RgbaImage& img : trueColour)
        // Images of 256 pixels are kept as PNG, as Windows reads them.
        entries.push_back(
            {img.width, 0, 32, img.width >= 256 ? writePng(img) : trueColourIconBytes(img)});
    return icoFile(entries);
}

Bytes writeBmp24(const RgbImage& image) {
    const std::uint32_t rowBytes = stride(image.width * 24);
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    Bytes out;
    put8(out, 'B');
    put8(out, 'M');
    put32(out, 14 + 40 + dataBytes);
    put32(out, 0);
    put32(out, 14 + 40);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height)); // positive: bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, dataBytes);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, 0);
    put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t rgb = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            put8(out, rgb);
            put8(out, rgb >> 8);
            put8(out, rgb >> 16);
        }
        while (out.size() - rowStart < rowBytes)
            put8(out, 0);
    }
    return out;
}

namespace {

// giflib writes through this, appending to the Bytes it was opened with.
int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void checkGif(int status, GifFileType* gif, const char* step) {
    if (status == GIF_OK)
        return;
    const int error = gif->Error;
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
    throw std::runtime_error(std::string("giflib: ") + step + ": " + GifErrorString(error));
}

} // namespace

Bytes writeGif(const IndexedImage& image, const std::array<std::uint32_t, 16>& palette,
               std::uint8_t transparent) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGif, &error);
    if (!gif)
        throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
    EGifSetGifVersion(gif, true);
    std::array<GifColorType, 16> colours{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {static_cast<GifByteType>(palette[i] >> 16),
                      static_cast<GifByteType>(palette[i] >> 8),
                      static_cast<GifByteType>(palette[i])};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    // Eight bits a primary; background entry 0, black.
    const int screen = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
    GifFreeMapObject(map);
    checkGif(screen, gif, "screen");
    // Graphic control: no disposal, no delay, the transparent entry.
    const GifByteType control[4] = {0x01, 0, 0, transparent};
    checkGif(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), gif, "control");
    checkGif(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), gif, "image");
    std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        std::copy(from, from + image.width, row.begin());
        checkGif(EGifPutLine(gif, row.data(), image.width), gif, "pixels");
    }
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error(std::string("giflib: close: ") + GifErrorString(error));
    return out;
}

Bytes writePng(const IconImage& image) {
    const int n = image.size;
    Bytes rgba;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t rgb = kWindowsPalette[image.index[image.at(x, y)]];
            put8(rgba, rgb >> 16);
            put8(rgba, rgb >> 8);
            put8(rgba, rgb);
            put8(rgba, image.mask[image.at(x, y)] != 0 ? 0 : 255);
        }
    }
    return pngFile(n, n, rgba);
}

Bytes writePng(const RgbaImage& image) { return pngFile(image.width, image.height, image.rgba); }

} // namespace quillora::artgen
