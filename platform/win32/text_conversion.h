#pragma once

#include "ui/caption.h"
#include "ui/path_text.h"

#include <string>
#include <string_view>

namespace quillora::win32 {

// The texts of the program as the wide Win32 calls take them. A caption,
// in Windows-1252; nothing else in this layer decodes one.
std::wstring toWide(ui::Caption text);
// A path's text: the file system's bytes, UTF-8 in this program.
std::wstring toWide(const ui::PathText& text);
std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);
// A name of the descriptions (a window's, a font's face), which is ASCII:
// no text a user reads.
std::wstring asciiToWide(std::string_view name);

} // namespace quillora::win32
