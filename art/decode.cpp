/*
 * Turns BMP, ICO and GIF bytes held in memory into top-down 32-bit pixels. All three decoders read
 * through Reader, which notes a read past the end instead of performing it, so they check its flag
 * after a group of reads and give an empty image if it was cleared. The BMP and ICO decoders check
 * the whole pixel range once and then walk raw row pointers. The GIF decoder steps through the
 * file's blocks to the first image, expands its codes, fetched by CodeReader, into colour indices,
 * and maps these through the colour table.
 */
#include "art/decode.h"

#include <array>
#include <cstddef>

namespace quillora::art {
namespace {

// Reads little-endian numbers from a byte span, turning every read past the
// end into a flag instead of undefined behaviour.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool ok() const { return ok_; }
    std::size_t size() const { return data_.size(); }
    // A failed read gives 0 and clears ok_ for good, so callers may read several fields and test
    // ok() once afterwards.
    std::uint32_t u8(std::size_t at) {
        if (at >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return data_[at];
    }
    std::uint32_t u16(std::size_t at) { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) { return u16(at) | u16(at + 2) << 16; }
    std::int32_t s32(std::size_t at) { return static_cast<std::int32_t>(u32(at)); }
    // Compares n with the bytes left instead of computing at + n, which could wrap round. Also
    // false if an earlier read failed.
    bool has(std::size_t at, std::size_t n) {
        if (at > data_.size() || n > data_.size() - at)
            ok_ = false;
        return ok_;
    }
    // Makes no check of its own: callers must first cover the range with has().
    const std::uint8_t* ptr(std::size_t at) const { return data_.data() + at; }

  private:
    std::span<const std::uint8_t> data_;
    bool ok_ = true;
};

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Bounds what a BMP or GIF header can make the decoder allocate: at most 4096 x 4096 = 16,777,216
// pixels.
constexpr int kMaxSide = 4096;

std::size_t area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

} // namespace

DecodedImage decodeBmp(std::span<const std::uint8_t> file) {
    Reader r(file);
    if (r.u8(0) != 'B' || r.u8(1) != 'M' || r.u32(14) < 40)
        return {};
    const std::size_t offset = r.u32(10);
    const std::int32_t w = r.s32(18), h = r.s32(22);
    if (r.u16(26) != 1 || r.u16(28) != 24 || r.u32(30) != 0 || w <= 0 || w > kMaxSide || h == 0 ||
        h < -kMaxSide || h > kMaxSide || !r.ok())
        return {};
    // A positive height means the last row is stored first. The range test above has to come
    // before the negation, which would overflow for the smallest 32-bit value.
    const bool bottomUp = h > 0;
    const int height = bottomUp ? h : -h;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as (15 + 3) / 4 * 4
    // = 16.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    if (!r.has(offset, stride * static_cast<std::size_t>(height)))
        return {};
    DecodedImage img{w, height, std::vector<std::uint32_t>(area(w, height)), {}};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            r.ptr(offset + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y));
        std::uint32_t* out = img.pixels.data() + area(w, y);
        for (int x = 0; x < w; ++x, row += 3)
            out[x] = kOpaque | std::uint32_t{row[2]} << 16 | std::uint32_t{row[1]} << 8 | row[0];
    }
    return img;
}

DecodedImage decodeIco(std::span<const std::uint8_t> file, int width) {
    Reader r(file);
    if (r.u16(0) != 0 || r.u16(2) != 1 || !r.ok())
        return {};
    const std::uint32_t count = r.u16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        // The directory has one byte for the width, so 256 is stored as 0.
        const int w = r.u8(entry) == 0 ? 256 : static_cast<int>(r.u8(entry));
        if (!r.ok())
            return {};
        // The first entry of the wanted width decides: if its image is not of the supported kind,
        // the result is empty and later entries are not tried.
        if (w != width)
            continue;
        const std::size_t at = r.u32(entry + 12);
        const std::int32_t bw = r.s32(at + 4), bh = r.s32(at + 8);
        const std::uint32_t headerSize = r.u32(at);
        // The stored height counts the colour rows and the mask rows together, so a 32-pixel
        // square icon says 64.
        if (!r.ok() || headerSize < 40 || bw != w || bh != 2 * w || r.u16(at + 14) != 4 ||
            r.u32(at + 16) != 0)
            return {};
        // 0 means the full 16 colours; larger counts are cut to the size of the table.
        std::uint32_t colours = r.u32(at + 32);
        if (colours == 0 || colours > 16)
            colours = 16;
        const std::size_t palette = at + headerSize;
        std::array<std::uint32_t, 16> table{};
        for (std::size_t c = 0; c < colours; ++c)
            table[c] = r.u8(palette + 4 * c + 2) << 16 | r.u8(palette + 4 * c + 1) << 8 |
                       r.u8(palette + 4 * c);
        // Both strides round up to whole 32-bit words: at width 16, 64 colour bits take 8 bytes,
        // and 16 mask bits take 4.
        const std::size_t xorStride = (static_cast<std::size_t>(w) * 4 + 31) / 32 * 4;
        const std::size_t andStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
        const std::size_t xorAt = palette + 4 * colours;
        const std::size_t andAt = xorAt + xorStride * static_cast<std::size_t>(w);
        // The mask comes last, so a range check up to its end covers the colour rows before it
        // too.
        if (!r.ok() || !r.has(andAt, andStride * static_cast<std::size_t>(w)))
            return {};
        DecodedImage img{w, w, std::vector<std::uint32_t>(area(w, w)),
                         std::vector<std::uint8_t>(area(w, w))};
        for (int y = 0; y < w; ++y) {
            const std::size_t row = static_cast<std::size_t>(w - 1 - y); // stored bottom-up
            const std::uint8_t* colour = r.ptr(xorAt + xorStride * row);
            const std::uint8_t* mask = r.ptr(andAt + andStride * row);
            for (int x = 0; x < w; ++x) {
                const std::size_t ux = static_cast<std::size_t>(x);
                // Two pixels share a byte, the left one in the high four bits; the mask below
                // likewise starts at the highest bit.
                const unsigned index = (colour[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0x0F;
                const bool clear = (mask[ux / 8] >> (7 - ux % 8) & 1) != 0;
                // A transparent pixel loses only its alpha and keeps its palette colour in the low
                // 24 bits.
                img.pixels[area(w, y) + ux] = (clear ? 0 : kOpaque) | table[index];
                img.mask[area(w, y) + ux] = clear ? 1 : 0;
            }
        }
        return img;
    }
    return {};
}

namespace {

// The variable-width codes of a GIF image, read from its chain of
// sub-blocks, lowest bit first.
class CodeReader {
  public:
    CodeReader(Reader& r, std::size_t at) : r_(r), at_(at) {}

    // The next code, or -1 once the data ends.
    int next(int width) {
        // Codes may straddle bytes and sub-blocks, so leftover bits stay in acc_. At width 3 the
        // byte 0x8C gives 4, then 1, and its top two bits wait for the next byte.
        while (bits_ < width) {
            // Each sub-block starts with its length; a length of 0 ends the chain.
            if (left_ == 0) {
                left_ = r_.u8(at_++);
                if (left_ == 0 || !r_.ok())
                    return -1;
            }
            acc_ |= r_.u8(at_++) << bits_;
            --left_;
            bits_ += 8;
            if (!r_.ok())
                return -1;
        }
        const int code = static_cast<int>(acc_ & ((1u << width) - 1));
        acc_ >>= width;
        bits_ -= width;
        return code;
    }

  private:
    Reader& r_;
    std::size_t at_;
    std::uint32_t left_ = 0;
    std::uint32_t acc_ = 0;
    int bits_ = 0;
};

} // namespace

DecodedImage decodeGif(std::span<const std::uint8_t> file) {
    Reader r(file);
    static constexpr std::array<std::uint8_t, 6> magic87 = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::array<std::uint8_t, 6> magic89 = {'G', 'I', 'F', '8', '9', 'a'};
    // Covers the signature and screen descriptor, and must precede the direct indexing of file
    // below.
    if (!r.has(0, 13))
        return {};
    bool is87 = true, is89 = true;
    for (std::size_t i = 0; i < 6; ++i) {
        is87 = is87 && file[i] == magic87[i];
        is89 = is89 && file[i] == magic89[i];
    }
    if (!is87 && !is89)
        return {};
    std::array<std::uint32_t, 256> table{};
    std::size_t at = 13;
    const std::uint32_t screenFlags = r.u8(10);
    const auto readTable = [&](std::uint32_t flags) {
        // The low three bits give the table size: 0 means 2 colours, 7 means 256, so n never
        // exceeds the array.
        const std::size_t n = std::size_t{2} << (flags & 7);
        for (std::size_t i = 0; i < n; ++i)
            table[i] = r.u8(at + 3 * i) << 16 | r.u8(at + 3 * i + 1) << 8 | r.u8(at + 3 * i + 2);
        at += 3 * n;
    };
    if ((screenFlags & 0x80) != 0)
        readTable(screenFlags);
    // Stays -1 without a transparent entry, which no index byte can equal.
    int transparent = -1;
    while (r.ok()) {
        const std::uint32_t block = r.u8(at++);
        if (block == 0x21) { // extension: label, then sub-blocks
            const std::uint32_t label = r.u8(at++);
            // In this extension the length byte is followed by the flags, a two-byte delay and the
            // transparent index, hence at + 4.
            if (label == 0xF9 && r.u8(at) >= 4 && (r.u8(at + 1) & 1) != 0)
                transparent = static_cast<int>(r.u8(at + 4));
            // Steps over each sub-block and its length byte; the increment after the loop passes
            // the terminating zero.
            for (std::uint32_t n = r.u8(at); n != 0 && r.ok(); n = r.u8(at))
                at += n + 1;
            ++at;
            continue;
        }
        // Any other block, the file's trailer included, means that no image was found.
        if (block != 0x2C)
            return {};
        const int w = static_cast<int>(r.u16(at + 4)), h = static_cast<int>(r.u16(at + 6));
        const std::uint32_t flags = r.u8(at + 8);
        at += 9;
        // The image's own table overwrites the shared one from entry 0.
        if ((flags & 0x80) != 0)
            readTable(flags);
        const int minCode = static_cast<int>(r.u8(at++));
        // Interlaced images are not read: the program's own logo is not one.
        if (!r.ok() || (flags & 0x40) != 0 || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
            minCode < 2 || minCode > 8)
            return {};

        // The string table as prefix links: each code's last byte, the code
        // before it, and its first byte and length, so a string can be
        // written backwards straight into the output.
        std::array<std::uint16_t, 4096> prefix{};
        std::array<std::uint8_t, 4096> suffix{}, first{};
        std::array<std::uint16_t, 4096> length{};
        // The codes below clear stand for single indices, then come clear and end, and new strings
        // start at clear + 2. With minCode 8 these are 256, 257 and 258, read 9 bits wide.
        const int clear = 1 << minCode, end = clear + 1;
        for (int c = 0; c < clear; ++c) {
            suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            length[static_cast<std::size_t>(c)] = 1;
        }
        std::vector<std::uint8_t> indices(area(w, h));
        std::size_t written = 0;
        int width = minCode + 1, avail = clear + 2, previous = -1;
        CodeReader codes(r, at);
        while (written < indices.size()) {
            const int code = codes.next(width);
            if (code < 0)
                break;
            if (code == clear) {
                width = minCode + 1;
                avail = clear + 2;
                previous = -1;
                continue;
            }
            if (code == end)
                break;
            int emit = code;
            // A code may name the very entry that this step is about to add. Its string is then
            // the previous one plus that string's first byte, so the previous one is written here
            // and the byte is appended below.
            if (code >= avail) {
                if (code != avail || previous < 0)
                    return {}; // a code the table does not hold yet
                emit = previous;
            }
            if (previous < 0 && code >= clear)
                return {};
            const std::size_t len = length[static_cast<std::size_t>(emit)];
            // A string longer than the space left ends the loop with the image unfilled, which the
            // check after the loop rejects.
            if (written + len > indices.size())
                break;
            std::size_t pos = written + len;
            // The links run from last byte to first, so the output is filled backwards: a string
            // of 3 at position 10 sets 12, 11, then 10.
            for (int c = emit; pos > written; c = prefix[static_cast<std::size_t>(c)])
                indices[--pos] = suffix[static_cast<std::size_t>(c)];
            written += len;
            if (code == avail && previous >= 0) { // the string is previous + its own first byte
                if (written >= indices.size())
                    break;
                indices[written++] = first[static_cast<std::size_t>(previous)];
            }
            // Each code after the first since a clear adds the previous string plus the current
            // one's first byte. Once 4096 entries exist, nothing is added until the next clear.
            if (previous >= 0 && avail < 4096) {
                const std::size_t a = static_cast<std::size_t>(avail);
                prefix[a] = static_cast<std::uint16_t>(previous);
                suffix[a] = first[static_cast<std::size_t>(code == avail ? previous : code)];
                first[a] = first[static_cast<std::size_t>(previous)];
                length[a] =
                    static_cast<std::uint16_t>(length[static_cast<std::size_t>(previous)] + 1);
                ++avail;
                // Codes widen as soon as the next free one needs another bit. With minCode 2,
                // avail starts at 6 and width at 3; two additions make avail 8 and width 4.
                if (avail == (1 << width) && width < 12)
                    ++width;
            }
            previous = code;
        }
        // An end code or the end of the data before the last pixel gives an empty image, not a
        // partly drawn one.
        if (written != indices.size() || !r.ok())
            return {};
        DecodedImage img{w, h, std::vector<std::uint32_t>(indices.size()), {}};
        for (std::size_t i = 0; i < indices.size(); ++i)
            img.pixels[i] = (indices[i] == transparent ? 0 : kOpaque) | table[indices[i]];
        return img;
    }
    return {};
}

} // namespace quillora::art
