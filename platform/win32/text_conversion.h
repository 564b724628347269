#pragma once

#include "ui/path_text.h"

#include <string>
#include <string_view>

namespace quillora::win32 {

// The texts of the program as the wide Win32 calls take them. Captions and
// the lesson texts are kept in Windows-1252; paths and notices in UTF-8.
std::wstring cp1252ToWide(std::string_view cp1252);
std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);
// A path's text: the file system's bytes, UTF-8 in this program.
std::wstring toWide(const ui::PathText& text);

} // namespace quillora::win32
