// The file writers: Windows icon, 24-bit bitmap, GIF89a with its own LZW
// coder, and a plain PNG for the desktop's icon theme. All numbers are
// written little-endian except in PNG, which is big-endian throughout.

#include "images.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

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
void putBe32(Bytes& out, std::uint32_t v) {
    put8(out, v >> 24);
    put8(out, v >> 16);
    put8(out, v >> 8);
    put8(out, v);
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

// A GIF code stream: codes of varying width packed from the lowest bit up,
// cut into sub-blocks of at most 255 bytes.
class CodeWriter {
  public:
    void write(unsigned code, int width) {
        acc_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            data_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    Bytes finish() {
        if (bits_ > 0)
            data_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
        Bytes out;
        for (std::size_t i = 0; i < data_.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, data_.size() - i);
            put8(out, static_cast<unsigned>(n));
            out.insert(out.end(), data_.begin() + static_cast<std::ptrdiff_t>(i),
                       data_.begin() + static_cast<std::ptrdiff_t>(i + n));
        }
        put8(out, 0);
        return out;
    }

  private:
    Bytes data_;
    std::uint32_t acc_ = 0;
    int bits_ = 0;
};

Bytes lzwEncode(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    CodeWriter out;
    std::map<std::pair<unsigned, unsigned>, unsigned> table;
    int width = minCodeSize + 1;
    unsigned next = end + 1;
    out.write(clear, width);
    if (pixels.empty()) {
        out.write(end, width);
        return out.finish();
    }
    unsigned prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const unsigned c = pixels[i];
        if (auto it = table.find({prefix, c}); it != table.end()) {
            prefix = it->second;
            continue;
        }
        out.write(prefix, width);
        // A decoder learns each new string one code later than this coder, so
        // the code width grows once the code just assigned no longer fits.
        const unsigned assigned = next++;
        table[{prefix, c}] = assigned;
        if (assigned >= (1u << width) && width < 12)
            ++width;
        if (next == 4096) {
            out.write(clear, width);
            table.clear();
            width = minCodeSize + 1;
            next = end + 1;
        }
        prefix = c;
    }
    out.write(prefix, width);
    // A decoder widens its codes after every code it reads, whether or not it
    // learns a string from it, so the end code follows the same count.
    if (next >= (1u << width) && width < 12)
        ++width;
    out.write(end, width);
    return out.finish();
}

std::uint32_t crc32(const Bytes& data, std::size_t from) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void pngChunk(Bytes& out, std::string_view type, const Bytes& body) {
    putBe32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    for (char ch : type)
        put8(out, static_cast<unsigned char>(ch));
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out, crc32(out, start));
}

// The Adler-32 checksum that ends a zlib stream.
std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of stored deflate blocks: the window icons are tiny, and
// stored blocks keep their files as they have always been.
Bytes storedZlib(const Bytes& raw) {
    Bytes z;
    put8(z, 0x78);
    put8(z, 0x01);
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        put8(z, pos + len == raw.size() ? 1 : 0);
        put16(z, static_cast<unsigned>(len));
        put16(z, static_cast<unsigned>(~len & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    putBe32(z, adler32(raw));
    return z;
}

// Deflate's bits, packed from the lowest bit of each byte up.
class BitWriter {
  public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0)
                out_.push_back(0);
            out_.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << used_);
            used_ = (used_ + 1) % 8;
        }
    }
    // A Huffman code goes out from its highest bit down.
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1, 1);
    }
    Bytes take() { return std::move(out_); }

  private:
    Bytes out_;
    int used_ = 0;
};

// A symbol of the literal and length alphabet in deflate's fixed code.
void fixedSymbol(BitWriter& w, unsigned symbol) {
    if (symbol < 144)
        w.code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.code(symbol - 256, 7);
    else
        w.code(0xC0 + symbol - 280, 8);
}

// One deflate block in the fixed code. Matches are looked for one pixel back
// and one row back only: the icons are flat areas and smooth edges, which
// repeat there, and the search stays short and its output fixed.
Bytes fixedHuffmanZlib(const Bytes& raw, std::size_t rowBytes) {
    static constexpr std::array<unsigned, 29> lengthBase = {
        3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::array<unsigned, 30> distanceBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr std::array<int, 30> distanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                          4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                          9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    BitWriter w;
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed code
    const std::array<std::size_t, 2> distances = {4, rowBytes};
    std::size_t pos = 0;
    while (pos < raw.size()) {
        std::size_t bestLength = 0, bestDistance = 0;
        for (std::size_t d : distances) {
            if (d > pos || d > 32768)
                continue;
            std::size_t n = 0;
            while (n < 258 && pos + n < raw.size() && raw[pos + n] == raw[pos + n - d])
                ++n;
            if (n > bestLength) {
                bestLength = n;
                bestDistance = d;
            }
        }
        if (bestLength < 3) {
            fixedSymbol(w, raw[pos]);
            ++pos;
            continue;
        }
        std::size_t li = lengthBase.size() - 1;
        while (lengthBase[li] > bestLength)
            --li;
        fixedSymbol(w, static_cast<unsigned>(257 + li));
        w.bits(static_cast<std::uint32_t>(bestLength - lengthBase[li]), lengthExtra[li]);
        std::size_t di = distanceBase.size() - 1;
        while (distanceBase[di] > bestDistance)
            --di;
        w.code(static_cast<std::uint32_t>(di), 5);
        w.bits(static_cast<std::uint32_t>(bestDistance - distanceBase[di]), distanceExtra[di]);
        pos += bestLength;
    }
    fixedSymbol(w, 256); // end of block
    Bytes z = {0x78, 0x01};
    const Bytes body = w.take();
    z.insert(z.end(), body.begin(), body.end());
    putBe32(z, adler32(raw));
    return z;
}

// A PNG of 8-bit RGBA pixels around a finished zlib stream.
Bytes pngFile(int width, int height, const Bytes& zlib) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBe32(ihdr, static_cast<std::uint32_t>(width));
    putBe32(ihdr, static_cast<std::uint32_t>(height));
    put8(ihdr, 8); // bits a sample
    put8(ihdr, 6); // RGBA
    put8(ihdr, 0);
    put8(ihdr, 0);
    put8(ihdr, 0);
    pngChunk(out, "IHDR", ihdr);
    pngChunk(out, "IDAT", zlib);
    pngChunk(out, "IEND", {});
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

Bytes writeGif(const IndexedImage& image, const std::array<std::uint32_t, 16>& palette,
               std::uint8_t transparent) {
    Bytes out;
    for (char ch : std::string_view("GIF89a"))
        put8(out, static_cast<unsigned char>(ch));
    put16(out, static_cast<unsigned>(image.width));
    put16(out, static_cast<unsigned>(image.height));
    put8(out, 0x80 | 0x70 | 0x03); // global table, 8 bits a primary, 2^(3+1) entries
    put8(out, 0);                  // background: entry 0, black
    put8(out, 0);                  // square pixels
    for (std::uint32_t rgb : palette) {
        put8(out, rgb >> 16);
        put8(out, rgb >> 8);
        put8(out, rgb);
    }
    // Graphic control extension: no disposal, no delay, transparent entry.
    put8(out, 0x21);
    put8(out, 0xF9);
    put8(out, 4);
    put8(out, 0x01);
    put16(out, 0);
    put8(out, transparent);
    put8(out, 0);
    // Image descriptor: the whole screen, no local table, not interlaced.
    put8(out, 0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(image.width));
    put16(out, static_cast<unsigned>(image.height));
    put8(out, 0);
    constexpr int kMinCodeSize = 4;
    put8(out, kMinCodeSize);
    const Bytes data = lzwEncode(image.pixels, kMinCodeSize);
    out.insert(out.end(), data.begin(), data.end());
    put8(out, 0x3B);
    return out;
}

Bytes writePng(const IconImage& image) {
    const int n = image.size;
    Bytes raw;
    for (int y = 0; y < n; ++y) {
        put8(raw, 0); // filter: none
        for (int x = 0; x < n; ++x) {
            const std::uint32_t rgb = kWindowsPalette[image.index[image.at(x, y)]];
            put8(raw, rgb >> 16);
            put8(raw, rgb >> 8);
            put8(raw, rgb);
            put8(raw, image.mask[image.at(x, y)] != 0 ? 0 : 255);
        }
    }
    return pngFile(n, n, storedZlib(raw));
}

Bytes writePng(const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        put8(raw, 0); // filter: none
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return pngFile(image.width, image.height, fixedHuffmanZlib(raw, rowBytes + 1));
}

} // namespace quillora::artgen
