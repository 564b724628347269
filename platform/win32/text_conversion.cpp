/*
 * Converts the program's texts to and from the wide form; the UTF-8 conversions call the system
 * twice, first for the length, then to fill a string of that size.
 */
#include "platform/win32/text_conversion.h"

#include "platform/win32/windows_api.h"
#include "ui/cp1252.h"

namespace quillora::win32 {

std::wstring toWide(ui::Caption text) {
    const std::u16string wide = ui::cp1252ToUtf16(text);
    return {wide.begin(), wide.end()};
}

// Widens byte by byte, which is right only for ASCII.
std::wstring asciiToWide(std::string_view name) { return {name.begin(), name.end()}; }

std::wstring utf8ToWide(std::string_view utf8) {
    // The system call treats a length of zero as an error.
    if (utf8.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // The explicit input length leaves out a terminator, so n counts text alone: the bytes C3 A9
    // give 1.
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string wideToUtf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring toWide(const ui::PathText& text) { return utf8ToWide(text.bytes()); }

} // namespace quillora::win32
