// The Windows-1252 table, byte by byte, against the system's own converter
// (the C library's iconv, or Windows itself), which knows the code page
// independently of the program.
#include "ui/cp1252.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define QUILLORA_HAVE_REFERENCE 1
#elif __has_include(<iconv.h>)
#include <iconv.h>
#define QUILLORA_HAVE_REFERENCE 1
#endif

namespace {

using quillora::ui::cp1252ToCodePoint;
using quillora::ui::cp1252ToUtf16;

#ifdef QUILLORA_HAVE_REFERENCE
// What the system's own converter makes of one byte: its code point, or
// nothing where the converter leaves the byte undefined.
class SystemCp1252 {
  public:
#if defined(_WIN32)
    bool valid() const { return true; }
    std::optional<char32_t> operator()(unsigned char byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2] = {};
        if (MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1)
            return std::nullopt;
        return static_cast<char32_t>(out[0]);
    }
#else
    SystemCp1252() : cd_(iconv_open("UTF-32LE", "CP1252")) {}
    ~SystemCp1252() {
        if (valid())
            iconv_close(cd_);
    }
    SystemCp1252(const SystemCp1252&) = delete;
    SystemCp1252& operator=(const SystemCp1252&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<char32_t> operator()(unsigned char byte) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(byte)};
        std::array<unsigned char, 8> out{};
        char* inp = in;
        auto* outp = reinterpret_cast<char*>(out.data());
        std::size_t inLeft = 1, outLeft = out.size();
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) ||
            out.size() - outLeft != 4)
            return std::nullopt;
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

  private:
    iconv_t cd_;
#endif
};

TEST(Cp1252, EveryByteMapsAsTheSystemConverterMapsIt) {
    SystemCp1252 reference;
    if (!reference.valid())
        GTEST_SKIP() << "the system has no CP1252 converter";
    const std::set<int> holes{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (const std::optional<char32_t> expected = reference(byte))
            EXPECT_EQ(cp1252ToCodePoint(byte), *expected) << std::hex << "byte 0x" << b;
        else
            EXPECT_TRUE(holes.contains(b)) << std::hex << "byte 0x" << b << " is undefined";
    }
}
#endif

// The five bytes the code page leaves undefined (the C library refuses them).
// Captions never use them; the program keeps them as their C1 control code
// points, as Windows converts them, rather than dropping or replacing them.
TEST(Cp1252, UndefinedBytesBecomeTheirControlCodePoints) {
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(cp1252ToCodePoint(static_cast<unsigned char>(b)), static_cast<char32_t>(b))
            << std::hex << "byte 0x" << b;
}

// A whole text converts byte by byte, in order, including the bytes above
// 0x7F and an embedded zero byte.
constexpr std::array<char, 256> everyByte = [] {
    std::array<char, 256> bytes{};
    for (int b = 255; b >= 0; --b)
        bytes[static_cast<std::size_t>(255 - b)] = static_cast<char>(b);
    return bytes;
}();
constexpr quillora::ui::Caption everyByteCaption{std::string_view(everyByte.data(), 256)};

TEST(Cp1252, TextConvertsEachByteInPlace) {
    const std::string_view all = everyByteCaption.bytes();
    const std::u16string wide = cp1252ToUtf16(everyByteCaption);
    ASSERT_EQ(wide.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(static_cast<char32_t>(wide[i]),
                  cp1252ToCodePoint(static_cast<unsigned char>(all[i])))
            << "position " << i;
    EXPECT_EQ(cp1252ToUtf16("a\x85\x80"), u"a\u2026\u20AC");
}

} // namespace
