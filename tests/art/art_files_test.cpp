// The stored picture files: the sizes and header fields that the program,
// the desktop and the Windows resource compiler rely on.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

// A file kept in art/, read whole.
std::vector<std::uint8_t> fileBytes(const std::string& name) {
    // Binary mode keeps line-end bytes as stored on each platform. A file that cannot be opened
    // yields an empty vector, which the size assertion at the start of each test catches.
    std::ifstream in(std::string(QUILLORA_ART_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The low byte comes first: 0x2C, 0x01 gives 0x012C, or 300. Nothing checks the range, so a test
// must assert the file's size before reading fields.
std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// The standard 16-colour palette as stored in a bitmap: blue, green, red, 0.
constexpr std::array<std::uint32_t, 16> kStandardPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

class IconFile : public testing::TestWithParam<const char*> {};

TEST_P(IconFile, HoldsA32And16ImageOfFourBitsWithMask) {
    const auto b = fileBytes(GetParam());
    // 6 bytes of header, two directory entries of 16, then images of 744 and 296 bytes make 1078.
    // All later offsets are constants within that size, so this has to stop the test on a
    // mismatch.
    ASSERT_EQ(b.size(), 1078u);
    EXPECT_EQ(le16(b, 0), 0u); // reserved
    EXPECT_EQ(le16(b, 2), 1u); // icon
    ASSERT_EQ(le16(b, 4), 2u);

    // For the 32-pixel image, a colour row takes 16 bytes and a mask row 4, giving 512 and 128.
    // For the 16-pixel one, a colour row takes 8 bytes, and a mask row's 2 bytes are padded to 4,
    // giving 128 and 64.
    struct Entry {
        std::uint32_t size, bytes, offset;
    };
    // Header, palette, colour bitmap (rows padded to 4 bytes), mask.
    constexpr std::array<Entry, 2> expected = {
        {{32, 40 + 64 + 512 + 128, 6 + 2 * 16}, {16, 40 + 64 + 128 + 64, 6 + 2 * 16 + 744}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "image " << i);
        const std::size_t e = 6 + 16 * i;
        EXPECT_EQ(b[e], expected[i].size);
        EXPECT_EQ(b[e + 1], expected[i].size);
        EXPECT_EQ(b[e + 2], 16u); // colours
        EXPECT_EQ(le16(b, e + 4), 1u);
        EXPECT_EQ(le16(b, e + 6), 4u);
        EXPECT_EQ(le32(b, e + 8), expected[i].bytes);
        ASSERT_EQ(le32(b, e + 12), expected[i].offset);

        const std::size_t h = expected[i].offset;
        EXPECT_EQ(le32(b, h), 40u);
        EXPECT_EQ(le32(b, h + 4), expected[i].size);
        EXPECT_EQ(le32(b, h + 8), 2 * expected[i].size); // colours and mask
        EXPECT_EQ(le16(b, h + 12), 1u);
        EXPECT_EQ(le16(b, h + 14), 4u);
        EXPECT_EQ(le32(b, h + 16), 0u); // uncompressed
        for (std::size_t c = 0; c < 16; ++c) {
            const std::size_t p = h + 40 + 4 * c;
            // The bytes lie as blue, green, red, so the third becomes the top byte: 00 00 80 reads
            // as 0x800000.
            EXPECT_EQ(b[p + 2] << 16 | b[p + 1] << 8 | b[p], kStandardPalette[c]) << "entry " << c;
            EXPECT_EQ(b[p + 3], 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconFile,
                         testing::Values("question.ico", "info.ico", "webpage.ico"),
                         [](const auto& row) {
                             // Test names may not contain a dot, so the extension is cut:
                             // "question.ico" becomes "question".
                             const std::string name = row.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(BannerFile, IsA24BitBottomUpBitmapOf300By50) {
    const auto b = fileBytes("banner.bmp");
    ASSERT_EQ(b.size(), 45054u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), 45054u);
    EXPECT_EQ(le32(b, 10), 54u); // pixels straight after the two headers
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 300u);
    // The height is a signed field read here as unsigned; a top-down file's -50 would show up as
    // 4294967246.
    EXPECT_EQ(le32(b, 22), 50u); // positive: bottom-up
    EXPECT_EQ(le16(b, 26), 1u);
    EXPECT_EQ(le16(b, 28), 24u);
    EXPECT_EQ(le32(b, 30), 0u);
    // 300 pixels of 3 bytes make 900, already a multiple of 4, so the rows carry no padding.
    EXPECT_EQ(45054u - 54u, 50u * 900u);
}

TEST(LogoFile, IsAGif89aWithSixteenColoursAndUnusedTransparentWhite) {
    const auto b = fileBytes("logo.gif");
    // Header and screen descriptor, 16 palette entries of 3 bytes, the graphic control extension
    // and the image descriptor come to 79 bytes. The furthest fixed read below is at 78.
    ASSERT_GT(b.size(), 13u + 48u + 8u + 10u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
    EXPECT_EQ(le16(b, 6), 172u);
    EXPECT_EQ(le16(b, 8), 142u);
    EXPECT_EQ(b[10] & 0x80, 0x80); // a global table ...
    EXPECT_EQ(b[10] & 0x07, 3);    // ... of 2^(3+1) = 16 entries

    constexpr std::array<std::uint32_t, 4> used = {0x000000, 0xA0A000, 0xC0C000, 0xFFFFFF};
    for (std::size_t c = 0; c < used.size(); ++c) {
        const std::size_t p = 13 + 3 * c;
        EXPECT_EQ(b[p] << 16 | b[p + 1] << 8 | b[p + 2], used[c]) << "entry " << c;
    }

    // The extension must follow the palette directly, at 61, and the image descriptor must follow
    // it at 69. Another block in between, such as a comment, would fail the assertions even though
    // the GIF were valid.
    const std::size_t gce = 13 + 48;
    ASSERT_EQ(b[gce], 0x21);
    ASSERT_EQ(b[gce + 1], 0xF9);
    EXPECT_EQ(b[gce + 2], 4);
    EXPECT_EQ(b[gce + 3] & 0x01, 0x01); // transparency on
    EXPECT_EQ(b[gce + 6], 3);           // entry 3, the white one
    const std::size_t image = gce + 8;
    ASSERT_EQ(b[image], 0x2C);
    EXPECT_EQ(le16(b, image + 1), 0u);
    EXPECT_EQ(le16(b, image + 3), 0u);
    EXPECT_EQ(le16(b, image + 5), 172u);
    EXPECT_EQ(le16(b, image + 7), 142u);
    EXPECT_EQ(b[image + 9] & 0xC0, 0); // no local table, not interlaced
    // 0x3B is the GIF trailer, so the file must end there with no bytes after it.
    EXPECT_EQ(b.back(), 0x3B);
}

} // namespace
