#include "ui/cp1252.h"

#include <array>

namespace quillora::ui {
namespace {

// 0x80 to 0x9F are where Windows-1252 differs from Latin-1. The five unused
// bytes map to their C1 control code points, as Windows itself maps them.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return high[byte - 0x80];
    return byte;
}

std::u16string cp1252ToUtf16(Caption text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text.bytes())
        out.push_back(static_cast<char16_t>(cp1252ToCodePoint(static_cast<unsigned char>(c))));
    return out;
}

} // namespace quillora::ui
