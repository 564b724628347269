// The image decoders against small hand-made files and damaged copies of
// the program's own.

#include "art/decode.h"
#include "art/pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quillora::art::decodeBmp;
using quillora::art::decodeGif;
using quillora::art::decodeIco;
using quillora::art::fileBytes;
using quillora::art::PictureId;

void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 2 x 2 bitmap: red and white on the top row, blue and green below, rows
// padded from 6 to 8 bytes. A negative height stores the rows top-down.
std::vector<std::uint8_t> twoByTwoBmp(bool bottomUp) {
    std::vector<std::uint8_t> b = {'B', 'M'};
    put32(b, 54 + 16);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, 2);
    put32(b, bottomUp ? 2u : static_cast<std::uint32_t>(-2));
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    const std::vector<std::uint8_t> top = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE};
    const std::vector<std::uint8_t> below = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xEE, 0xEE};
    for (const auto* row : bottomUp ? std::array{&below, &top} : std::array{&top, &below})
        b.insert(b.end(), row->begin(), row->end());
    return b;
}

TEST(DecodeBmp, ReadsRowsInEitherOrderAndSkipsPadding) {
    for (bool bottomUp : {true, false}) {
        SCOPED_TRACE(bottomUp);
        const auto img = decodeBmp(twoByTwoBmp(bottomUp));
        ASSERT_EQ(img.width, 2);
        ASSERT_EQ(img.height, 2);
        EXPECT_EQ(img.pixels,
                  (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
    }
}

TEST(DecodeBmp, RejectsOtherDepthsAndCompression) {
    struct Case {
        std::size_t at;
        std::uint8_t value;
    };
    for (const Case c : {Case{28, 8}, Case{28, 32}, Case{30, 1}, Case{0, 'X'}}) {
        auto b = twoByTwoBmp(true);
        b[c.at] = c.value;
        EXPECT_TRUE(decodeBmp(b).empty()) << c.at << "=" << int{c.value};
    }
}

// A 4 x 1 GIF, all pixels entry 1 (red), coded with 2-bit minimum codes as
// clear, 1, 6, 1, end: code 6 is the string the decoder is just learning,
// and the end code is read one bit wider, as the table has reached 8.
std::vector<std::uint8_t> fourRedGif(int transparent) {
    std::vector<std::uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    put16(b, 4);
    put16(b, 1);
    b.insert(b.end(), {0x81, 0, 0}); // 4-entry table
    b.insert(b.end(),
             {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF}); // black, red, green, white
    if (transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(transparent), 0});
    b.push_back(0x2C);
    put16(b, 0);
    put16(b, 0);
    put16(b, 4);
    put16(b, 1);
    b.insert(b.end(), {0, 2, 2, 0x8C, 0x53, 0, 0x3B});
    return b;
}

TEST(DecodeGif, DecodesCodesAndMarksOnlyTheTransparentEntry) {
    struct Case {
        int transparent;
        std::uint32_t pixel;
    };
    for (const Case c : {Case{-1, 0xFFFF0000}, Case{0, 0xFFFF0000}, Case{1, 0x00FF0000}}) {
        SCOPED_TRACE(c.transparent);
        const auto img = decodeGif(fourRedGif(c.transparent));
        ASSERT_EQ(img.width, 4);
        ASSERT_EQ(img.height, 1);
        EXPECT_EQ(img.pixels, std::vector<std::uint32_t>(4, c.pixel));
    }
}

TEST(Decoders, GiveNothingForCutFiles) {
    const auto bmp = fileBytes(PictureId::Banner);
    const auto gif = fileBytes(PictureId::Logo);
    const auto ico = fileBytes(PictureId::QuestionIcon);
    ASSERT_FALSE(decodeBmp(bmp).empty());
    ASSERT_FALSE(decodeGif(gif).empty());
    for (std::size_t n : {std::size_t{0}, std::size_t{10}, std::size_t{54}, bmp.size() - 1})
        EXPECT_TRUE(decodeBmp(bmp.first(n)).empty()) << n;
    // The trailer is not needed; anything cut from the image data is.
    EXPECT_FALSE(decodeGif(gif.first(gif.size() - 1)).empty());
    for (std::size_t n : {std::size_t{5}, std::size_t{13 + 48 + 4}, gif.size() / 2, gif.size() - 8})
        EXPECT_TRUE(decodeGif(gif.first(n)).empty()) << n;
    // The small image lies at the end: a cut file loses it and keeps the big one.
    EXPECT_TRUE(decodeIco(ico.first(ico.size() - 1), 16).empty());
    EXPECT_FALSE(decodeIco(ico.first(ico.size() - 1), 32).empty());
    EXPECT_TRUE(decodeIco(ico.first(500), 32).empty());
    EXPECT_TRUE(decodeIco(ico, 48).empty());
}

TEST(DecodeIco, MaskedPixelsAreTransparentAndBlack) {
    const auto img = decodeIco(fileBytes(PictureId::QuestionIcon), 32);
    ASSERT_EQ(img.mask.size(), 32u * 32u);
    int masked = 0;
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        if (img.mask[i] != 0) {
            ++masked;
            EXPECT_EQ(img.pixels[i], 0u);
        } else {
            EXPECT_EQ(img.pixels[i] >> 24, 0xFFu);
        }
    }
    EXPECT_GT(masked, 0);
}

} // namespace
